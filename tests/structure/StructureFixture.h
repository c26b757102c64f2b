#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "WizardFixture.h"
#include "form/TreeView.h"
#include "pdm/Database.h"
#include "pdm/ForwardingConnection.h"

namespace velmora::test {

// A started wizard on an installation of its own, with the run's connection
// open as the simulation run opens it.
struct StructureWizard {
  StructureWizard(const std::string& manifestJson, const std::string& selection)
      : installation(manifestJson), wizard(installation.folder(), selection) {
    EXPECT_EQ(wizard.Start(), StartupOutcome::FormOpened);
    run = OpenConnection(wizard.services.database, wizard.ctx.connection);
  }

  WizardContext& ctx() { return wizard.ctx; }

  ManifestInstallation installation;
  LocalWizard wizard;
  std::unique_ptr<DatabaseConnection> run;
};

// One line a node: "index parent text tag image", blanks marking empty fields.
inline std::vector<std::string> TreeLines(const TreeView& tree) {
  std::vector<std::string> lines;
  for (const TreeNode& node : tree.Nodes())
    lines.push_back(fmt::format("{} {} {} {} {}", node.index, node.parent, node.text, node.tag, node.image));
  return lines;
}

// The run's connection, keeping the text of every statement it runs, its
// whole-number parameters after it in brackets.
class RecordingConnection : public ForwardingConnection {
 public:
  explicit RecordingConnection(DatabaseConnection& inner) : ForwardingConnection(inner) {}
  std::unique_ptr<RowSet> Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) override {
    std::string text(sql);
    for (const SqlValue& param : params) {
      const auto* number = std::get_if<std::int64_t>(&param);
      text += number ? fmt::format(" [{}]", *number) : std::string(" [?]");
    }
    statements.push_back(text);
    return ForwardingConnection::Execute(sql, params);
  }

  std::vector<std::string> statements;
};

}  // namespace velmora::test
