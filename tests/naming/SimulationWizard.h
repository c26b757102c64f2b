#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "WizardFixture.h"
#include "form/ListView.h"
#include "form/TreeView.h"
#include "form/WizardForm.h"
#include "pdm/Database.h"
#include "pdm/ForwardingConnection.h"
#include "startup/Startup.h"

namespace velmora::test {

// The wizard's SQL client with a watch on it: how many connections were
// opened and are still open, and a statement that fails on demand.
class WatchedDatabase : public Database {
 public:
  explicit WatchedDatabase(Database& inner) : inner_(inner) {}

  std::unique_ptr<DatabaseConnection> Open(const std::string& source, const std::string& user,
                                           const std::string& password) override {
    auto connection = std::make_unique<Connection>(inner_.Open(source, user, password), *this);
    ++opened;
    ++open;
    return connection;
  }

  int opened = 0;
  int open = 0;
  // A statement holding this text throws DatabaseError ("" for none).
  std::string failOn;

 private:
  class Connection : public ForwardingConnection {
   public:
    Connection(std::unique_ptr<DatabaseConnection> inner, WatchedDatabase& watch)
        : ForwardingConnection(std::move(inner)), watch_(watch) {}
    ~Connection() override { --watch_.open; }
    std::unique_ptr<RowSet> Execute(std::string_view sql, const std::vector<SqlValue>& params) override {
      if (!watch_.failOn.empty() && sql.find(watch_.failOn) != std::string_view::npos) {
        throw DatabaseError("The connection to the database was lost");
      }
      return ForwardingConnection::Execute(sql, params);
    }

   private:
    WatchedDatabase& watch_;
  };

  Database& inner_;
};

// A wizard opened on selection in an installation, as the PDM environment
// starts it, with its SQL client watched.
class SimulationWizard {
 public:
  SimulationWizard(const std::filesystem::path& installation, const std::string& selection)
      : wizard_(installation, selection, {.database = Keep<Database>(database_)}) {
    if (wizard_.Start() != StartupOutcome::FormOpened) throw std::runtime_error("the wizard did not open");
  }

  WizardContext& ctx() { return wizard_.ctx; }
  WizardForm& form() { return wizard_.ctx.form; }
  ScriptedUi& ui() { return wizard_.ui; }
  WatchedDatabase& database() { return *database_; }
  host::LocalPlatform& platform() { return wizard_.platform; }

  // The user presses "Simulate Duplication".
  void Simulate() {
    if (!form().testcopy.Click()) throw std::runtime_error("testcopy takes no click");
  }
  // The user edits the text of the ListViewSel row of the document uid.
  bool EditRow(const std::string& uid, const std::string& newText) {
    return form().ListViewSel.EditLabel(form().ListViewSel.FindByTag(uid), newText);
  }

 private:
  WatchedDatabase* database_ = nullptr;  // the wizard's, set as it is made
  LocalWizard wizard_;
};

// Rows and nodes as one line of text each, so that a failure shows them whole.
inline std::vector<std::string> RowLines(const ListView& list) {
  std::vector<std::string> lines;
  for (const ListRow& row : list.Rows()) {
    std::string line = row.text + " | " + row.tag + " | " + row.smallIcon;
    for (const std::string& item : row.subItems) line += " | " + item;
    lines.push_back(line);
  }
  return lines;
}

// "text (image)" of every node, indented two blanks a level below its parent.
inline std::vector<std::string> NodeLines(const TreeView& tree) {
  std::vector<std::string> lines;
  for (const TreeNode& node : tree.Nodes()) {
    std::size_t depth = 0;
    for (std::size_t p = node.parent; p != 0; p = tree.Node(p).parent) ++depth;
    lines.push_back(std::string(2 * depth, ' ') + node.text + " (" + node.image + ")");
  }
  return lines;
}

}  // namespace velmora::test
