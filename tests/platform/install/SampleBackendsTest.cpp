#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DatabaseBackends.h"
#include "TempDir.h"
#include "WizardFixture.h"
#include "install/CreateInstallation.h"
#include "install/SampleProduct.h"

namespace velmora::test {
namespace {

using Lines = std::vector<std::string>;

void AddTree(Lines& lines, const std::string& name, const TreeView& tree) {
  for (const TreeNode& node : tree.Nodes())
    lines.push_back(name + " " + std::to_string(node.parent) + " " + node.text + " [" + node.tag + "] (" +
                    node.image + ")");
}

void AddList(Lines& lines, const std::string& name, const ListView& list) {
  for (const ListRow& row : list.Rows()) {
    std::string line = name + " " + row.text + " | " + row.tag + " | " + row.smallIcon;
    for (const std::string& item : row.subItems) line += " | " + item;
    lines.push_back(line);
  }
}

void AddItems(Lines& lines, const std::string& name, const std::vector<std::string>& items) {
  for (const std::string& item : items) lines.push_back(name + " " + item);
}

// The sample installation with its database on one back end, built the way
// an administrator builds it: the tables and rows written by the installation
// itself, the password in a file of its owner's alone.
class SampleInstallation {
 public:
  // Nothing is built when the back end is missing (the test is then skipped).
  explicit SampleInstallation(DatabaseBackend backend) {
    install::DatabaseTarget target;
    if (backend != DatabaseBackend::Sqlite) {
      std::filesystem::create_directories(Folder());
      database_ = MakeBackendDatabase(backend, Folder(), "velmora.db");
      if (!database_) return;
      target.source = database_->source;
      target.user = database_->user;
      target.passwordFile = dir_ / "db-password";
      std::ofstream(target.passwordFile) << database_->password << "\n";
      std::filesystem::permissions(target.passwordFile, std::filesystem::perms::owner_read);
    }
    install::CreateInstallation(Folder(), install::SampleManifest(), target);
    built_ = true;
  }
  bool Built() const { return built_; }
  std::filesystem::path Folder() const { return dir_ / "sample installation"; }

 private:
  TempDir dir_;
  std::unique_ptr<BackendDatabase> database_;  // outlives the wizards on it
  bool built_ = false;
};

// What the user sees of the sample's top assembly after the start and after
// a simulation, one line per item.
Lines StartAndSimulate(const std::filesystem::path& installation) {
  LocalWizard wizard(installation, "1000");
  Lines lines;
  lines.push_back("start " + std::to_string(static_cast<int>(wizard.Start())));
  const WizardForm& form = wizard.ctx.form;
  lines.push_back("AssemblyName " + form.AssemblyName.Caption());
  AddTree(lines, "AsmTree", form.AsmTree);
  AddItems(lines, "ProjectBox", form.ProjectBox.Items());
  AddItems(lines, "DBFieldList", form.DBFieldList.Items());
  AddItems(lines, "DBFilterList", form.DBFilterList.Items());
  AddItems(lines, "FieldsToRead", form.FieldsToRead.Items());

  if (!wizard.ctx.form.testcopy.Click()) lines.push_back("testcopy takes no click");
  lines.push_back("ErrorBox " + form.ErrorBox.Text());
  AddList(lines, "ListViewSel", form.ListViewSel);
  AddList(lines, "ListViewRem", form.ListViewRem);
  AddList(lines, "ListViewCld", form.ListViewCld);
  AddTree(lines, "AsmTree", form.AsmTree);
  AddTree(lines, "AsmTree1", form.AsmTree1);
  AddItems(lines, "message", wizard.ui.messages);
  return lines;
}

class SampleOnEveryBackend : public ::testing::TestWithParam<DatabaseBackend> {};

TEST_P(SampleOnEveryBackend, StartAndSimulationShowWhatTheEmbeddedDatabaseShows) {
  SampleInstallation reference(DatabaseBackend::Sqlite);
  const Lines expected = StartAndSimulate(reference.Folder());
  // The reference itself is the sample's plan, not an empty form.
  ASSERT_NE(std::find(expected.begin(), expected.end(),
                      "ErrorBox Duplcation info  :\r\n9 components and 3 drawings will be duplicated "),
            expected.end());
  ASSERT_NE(std::find(expected.begin(), expected.end(), "AsmTree1 5 BLADE-1110_Rev1.SLDPRT [1110] (PB)"),
            expected.end());

  SampleInstallation sample(GetParam());
  if (!sample.Built()) return;
  EXPECT_EQ(StartAndSimulate(sample.Folder()), expected);
}

INSTANTIATE_TEST_SUITE_P(Backends, SampleOnEveryBackend, ::testing::ValuesIn(kAllBackends), BackendTestName);

}  // namespace
}  // namespace velmora::test
