#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DatabaseBackends.h"
#include "InstallFixture.h"
#include "TempDir.h"
#include "WizardFixture.h"
#include "form/WizardForm.h"
#include "install/CreateInstallation.h"
#include "install/InstallationDatabase.h"
#include "install/SampleProduct.h"
#include "install/VerifyInstallation.h"
#include "pdm/ConnectionValues.h"
#include "pdm/DocumentRows.h"
#include "structure/StructureReader.h"
#include "wizard/DuplicationReport.h"

namespace velmora::test {
namespace {

using Lines = std::vector<std::string>;

void AddTree(Lines& lines, const std::string& name, const TreeView& tree) {
  for (const TreeNode& node : tree.Nodes())
    lines.push_back(name + " " + std::to_string(node.parent) + " " + node.text + " [" + node.tag + "] (" + node.image +
                    ")");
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
    // For the embedded database the target keeps its defaults, and the installation makes its own
    // database.
    install::DatabaseTarget target;
    if (backend != DatabaseBackend::Sqlite) {
      // The back end's database is set up with this folder, before CreateInstallation gets to run,
      // so the folder has to be made here.
      std::filesystem::create_directories(Folder());
      database_ = MakeBackendDatabase(backend, Folder(), "velmora.db");
      // Leaves built_ false, which the test must check before it uses the folder.
      if (!database_) return;
      target.source = database_->source;
      target.user = database_->user;
      target.passwordFile = dir_ / "db-password";
      // The temporary stream is closed at the end of this statement, before the mode is reduced to
      // reading by the owner. The order matters: a read-only file could not be opened for writing,
      // and a password file that others can read is refused when loaded.
      std::ofstream(target.passwordFile) << database_->password << "\n";
      std::filesystem::permissions(target.passwordFile, std::filesystem::perms::owner_read);
    }
    install::CreateInstallation(Folder(), install::SampleManifest(), target);
    built_ = true;
  }
  bool Built() const { return built_; }
  std::filesystem::path Folder() const { return dir_ / "sample installation"; }

 private:
  // Members are destroyed in reverse order, so the database goes before the folder that holds its
  // files.
  TempDir dir_;
  std::unique_ptr<BackendDatabase> database_;  // outlives the wizards on it
  bool built_ = false;
};

// The query runs once, in the loop's first clause; an empty result adds no lines. Values are
// joined by position without column names, so the order of the SELECT list is part of the expected
// text.
void AddRows(Lines& lines, const std::string& name, DatabaseConnection& connection, const std::string& sql) {
  for (const auto rows = connection.Execute(sql); rows->Next();) {
    std::string line = name;
    for (std::size_t i = 0; i < rows->Columns().size(); ++i) line += " | " + rows->Value(i);
    lines.push_back(line);
  }
}

// What the user sees of the sample's top assembly after the start, a
// simulation and a duplication with registration, and what the duplication
// left in the database; one line per item.
Lines StartSimulateAndDuplicate(const std::filesystem::path& installation) {
  LocalWizard wizard(installation, "1000");
  Lines lines;
  lines.push_back("start " + std::to_string(static_cast<int>(wizard.Start())));
  WizardForm& form = wizard.ctx.form;
  lines.push_back("AssemblyName " + form.AssemblyName.Caption());
  AddTree(lines, "AsmTree", form.AsmTree);
  AddItems(lines, "ProjectBox", form.ProjectBox.Items());
  AddItems(lines, "DBFieldList", form.DBFieldList.Items());
  AddItems(lines, "DBFilterList", form.DBFilterList.Items());
  AddItems(lines, "FieldsToRead", form.FieldsToRead.Items());

  form.Register.SetValue(true);
  form.OpenAsm.SetValue(true);
  if (!form.testcopy.Click()) lines.push_back("testcopy takes no click");
  lines.push_back("ErrorBox " + form.ErrorBox.Text());
  AddList(lines, "ListViewSel", form.ListViewSel);
  AddList(lines, "ListViewRem", form.ListViewRem);
  AddList(lines, "ListViewCld", form.ListViewCld);
  AddTree(lines, "AsmTree", form.AsmTree);
  AddTree(lines, "AsmTree1", form.AsmTree1);

  auto connection = OpenConnection(wizard.platform.SqlDatabase(), wizard.platform.Connection());
  const std::string lastUid = [&] {
    const auto rows = connection->Execute("SELECT MAX(UNIQUE_ID) FROM DOCUMENTS");
    return rows->Next() ? rows->Value(0) : std::string();
  }();
  if (!form.DupAssembly.Click()) lines.push_back("DupAssembly takes no click");
  const DuplicationReport& report = wizard.ctx.Duplication;
  lines.push_back("finished " + std::to_string(report.finished));
  for (const CopiedDocument& copy : report.copies)
    lines.push_back("copied " + copy.sourcePath + " > " + copy.newPath + " | " + copy.sourceUid);
  AddItems(lines, "registered", report.registered);
  for (const RegistrationFailure& failure : report.notRegistered)
    lines.push_back("not registered " + failure.newPath + ": " + failure.reason);
  lines.push_back("opened " + report.opened);
  AddItems(lines, "message", wizard.ui.messages);

  // The registered rows and what checks them.
  AddRows(lines, "document", *connection,
          "SELECT UNIQUE_ID, ID, T, CONFIGURATION, FILE_NAME, FILE_DIRECTORY, DESCRIPTION, STATE, REVISION,"
          " CHECK_OUT_BY, PROJECT, COST FROM DOCUMENTS WHERE UNIQUE_ID > " +
              lastUid + " ORDER BY UNIQUE_ID");
  AddRows(lines, "link", *connection,
          "SELECT PARENT_UNIQUE_ID, CHILD_UNIQUE_ID, LINK_INDEX FROM PARENT_CHILD WHERE PARENT_UNIQUE_ID > " + lastUid +
              " ORDER BY PARENT_UNIQUE_ID, LINK_INDEX, CHILD_UNIQUE_ID");
  const install::VerifyReport verified = install::VerifyInstallation(wizard.platform.Config(), *connection);
  AddItems(lines, "problem", verified.problems);
  lines.push_back(verified.Summary());
  return lines;
}

class SampleOnEveryBackend : public ::testing::TestWithParam<DatabaseBackend> {};

TEST_P(SampleOnEveryBackend, StartSimulationAndDuplicationGiveWhatTheEmbeddedDatabaseGives) {
  SampleInstallation reference(DatabaseBackend::Sqlite);
  const Lines expected = StartSimulateAndDuplicate(reference.Folder());
  // The reference itself is the sample's plan and its registered copies, not an empty form.
  for (const char* line : {"ErrorBox Duplcation info  :\r\n9 components and 3 drawings will be duplicated ",
                           "AsmTree1 5 BLADE-1110_Rev1.SLDPRT [1110] (PB)", "finished 1",
                           "opened C:\\VAULT\\SHARED\\Pump Station\\PUMP-1000_Rev1.SLDASM"})
    ASSERT_NE(std::find(expected.begin(), expected.end(), line), expected.end()) << line;
  // The 9 components and 3 drawings announced by the simulation must each have a registered row.
  // Calling rfind with position 0 tests whether the line starts with the prefix.
  ASSERT_EQ(std::count_if(expected.begin(), expected.end(),
                          [](const std::string& line) { return line.rfind("document | ", 0) == 0; }),
            12);

  SampleInstallation sample(GetParam());
  // Reached without an installation when the back end is missing; there is then no folder for the
  // wizard to open.
  if (!sample.Built()) return;
  EXPECT_EQ(StartSimulateAndDuplicate(sample.Folder()), expected);
}

// Verify reads one snapshot where its driver gives one that keeps no writer
// out (SQLite's write-ahead log, PostgreSQL's repeatable read): a document
// removed with its rows while it reads is there for all of its statements.
// It finds the identities held twice as registration's look-up compares them
// ("base-1300" is not "BASE-1300").
TEST_P(SampleOnEveryBackend, VerifyReadsOneSnapshotAndFindsIdentitiesHeldTwice) {
  SampleInstallation sample(GetParam());
  if (!sample.Built()) return;
  const install::InstallationConfig config = install::LoadInstallationConfig(sample.Folder());
  install::InstallationDatabase database(config);
  if (GetParam() == DatabaseBackend::Sqlite || GetParam() == DatabaseBackend::Postgres) {
    install::testing::WriteBesideReads reader(database.Connection(), "PARENT_CHILD", [&] {
      install::InstallationDatabase other(config);
      DatabaseConnection& writer = other.Connection();
      writer.BeginWrite();
      writer.Execute("DELETE FROM PARENT_CHILD WHERE PARENT_UNIQUE_ID = 1200 OR CHILD_UNIQUE_ID = 1200");
      writer.Execute("DELETE FROM DOCUMENTS WHERE UNIQUE_ID = 1200");
      writer.Commit();
    });
    const install::VerifyReport whole = install::VerifyInstallation(config, reader);
    EXPECT_TRUE(whole.Ok()) << ::testing::PrintToString(whole.problems);
    EXPECT_EQ(whole.documents, 12u);
  }

  // The document table as a back end without its key holds it.
  for (const char* sql :
       {"UPDATE DOCUMENTS SET ID = 'BASE-1300' WHERE UNIQUE_ID = 1400",
        "UPDATE DOCUMENTS SET ID = 'base-1300' WHERE UNIQUE_ID = 1210",
        "UPDATE DOCUMENTS SET ID = 'HUB-1120' WHERE UNIQUE_ID = 2212",
        "CREATE TABLE KEYLESS AS SELECT * FROM DOCUMENTS", "DROP TABLE DOCUMENTS",
        "ALTER TABLE KEYLESS RENAME TO DOCUMENTS",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement in two literals
        "INSERT INTO DOCUMENTS (UNIQUE_ID, ID, T, FILE_NAME, FILE_DIRECTORY) VALUES (1110, 'NUT', 'P', 'NUT.SLDPRT', "
        "'C:\\VAULT\\')"})
    database.Connection().Execute(sql);
  EXPECT_EQ(
      install::VerifyInstallation(config, database.Connection()).problems,
      (Lines{"unique ID 1110 is held twice: C:\\VAULT\\NUT.SLDPRT and C:\\VAULT\\SHARED\\Pump Station\\Impeller\\"
             "BLADE-1110.SLDPRT",
             "ID BASE-1300 is held twice among parts: unique IDs 1300 (C:\\VAULT\\SHARED\\Pump Station\\"
             "BASE-1300.SLDPRT) and 1400 (C:\\VAULT\\SHARED\\Standard Parts\\BOLT-M8-1400.SLDPRT)",
             "ID HUB-1120 of a project is held by other rows too: unique IDs 2212 (the project HUB-1120) and 1120 "
             "(C:\\VAULT\\SHARED\\Pump Station\\Impeller\\HUB-1120.SLDPRT)"}));
}

// Within a run the host answers every field of every document, NULLs and
// numbers included, from the row it or the structure's level read once, as a
// statement of that field alone answers it outside a run.
TEST_P(SampleOnEveryBackend, TheHostAnswersEveryFieldWithinARunAsOutsideOne) {
  SampleInstallation sample(GetParam());
  if (!sample.Built()) return;
  LocalWizard wizard(sample.Folder(), "1000");
  ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);
  auto connection = OpenConnection(wizard.platform.SqlDatabase(), wizard.platform.Connection());
  Lines uids{"999999"};
  for (const auto rows = connection->Execute("SELECT UNIQUE_ID FROM DOCUMENTS"); rows->Next();)
    uids.push_back(rows->Value(0));
  const std::vector<Column> columns = connection->TableColumns("DOCUMENTS");
  ASSERT_GT(columns.size(), 30u);
  CommandChannel& channel = wizard.ctx.channel;
  const auto answers = [&] {
    Lines lines;
    for (const std::string& uid : uids)
      for (const Column& column : columns) {
        const std::string value = channel.FetchByUid(uid, column.name);
        lines.push_back(uid + " " + column.name + (channel.LastCommandOk() ? "=" + value : " failed"));
      }
    return lines;
  };
  const Lines outside = answers();
  ASSERT_NE(std::find(outside.begin(), outside.end(), "1110 FILE_NAME=BLADE-1110.SLDPRT"), outside.end());
  const DocumentRows::Run run(*wizard.services.documentRows);
  ReadStructure(wizard.ctx, *connection, "1000");  // the structure's rows first, the others by the host
  EXPECT_EQ(answers(), outside);
}

// Makes one test for each back end, named after it. The reference is built anew in each of them.
INSTANTIATE_TEST_SUITE_P(Backends, SampleOnEveryBackend, ::testing::ValuesIn(kAllBackends), BackendTestName);

}  // namespace
}  // namespace velmora::test
