/*
 * Runs the vault and wizard programs as separate processes against a scratch PostgreSQL database
 * and compares their exit status and output. Each test first creates an installation, so what
 * later commands know of it comes from its folder, its database and the password in their
 * environment. Two tests take an installation on the embedded database as the reference and
 * require the same simulated plan; the third goes through ODBC.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Executables.h"
#include "OdbcTestSources.h"
#include "PostgresTestServer.h"
#include "RunProcess.h"
#include "TempDir.h"

namespace velmora::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// An administrator's two commands: dupwiz-vault init with the database on a
// server, then the wizard on it; each a process of its own with nothing of
// the machine's ODBC configuration.
class ServerInit : public ::testing::Test {
 protected:
  // Without a server scratch_ stays empty. Each test returns at once in that case, because the
  // helpers below dereference scratch_ unchecked.
  void SetUp() override {
    server_ = PostgresTestServerOrSkip();
    if (!server_) return;
    scratch_.emplace(*server_);
  }

  // The password travels in the environment and not among the arguments, so a test can pass a
  // different one without changing the command.
  ProcessResult Run(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::string& password) {
    std::map<std::string, std::string> environment = IsolatedEnvironment(home_.path());
    environment["VELMORA_DB_PASSWORD"] = password;
    return RunProcess(program, args, environment, home_.path());
  }
  ProcessResult Vault(const std::vector<std::string>& args) {
    return Run(VaultExecutable(), args, scratch_->Login().password);
  }
  // The sample's plan as the wizard prints it.
  ProcessResult Simulate(const std::filesystem::path& installation) {
    return Run(DupwizExecutable(), {"--installation", installation.string(), "--select", "1000", "simulate"},
               scratch_->Login().password);
  }
  std::filesystem::path Folder(const std::string& name) const { return dir_ / name; }
  const PostgresLogin& Login() const { return scratch_->Login(); }

  TempDir home_;
  TempDir dir_;
  std::optional<PostgresLogin> server_;
  // Declared last and so destroyed first, while the login it was made from and both folders still
  // exist.
  std::optional<ScratchPostgresDatabase> scratch_;
};

constexpr const char* kVerified = "23 document files, 34 references, 12 document rows and 16 parent-child rows agree\n";

TEST_F(ServerInit, TheSampleOnAPostgresServerPlansAsOnTheEmbeddedDatabase) {
  if (!scratch_) return;
  // No database options are given, so this installation uses the embedded database and serves as
  // the reference for the plan below.
  const ProcessResult embedded = Vault({"init", Folder("embedded").string(), "--sample"});
  ASSERT_EQ(embedded.status, 0) << embedded.err;

  const std::filesystem::path installation = Folder("on the server");
  const ProcessResult init =
      Vault({"init", installation.string(), "--sample", "--database-driver", "QPSQL", "--database-host",
             Login().source.host, "--database-port", std::to_string(Login().source.port), "--database-name",
             Login().source.database, "--database-user", Login().user});
  ASSERT_EQ(init.status, 0) << init.err;
  EXPECT_EQ(init.out, "created the installation " + installation.string() + " with 12 documents\n");
  // The rows must be on the server alone, with no embedded database file beside the configuration.
  EXPECT_FALSE(std::filesystem::exists(installation / "velmora.db"));
  std::ifstream config(installation / "installation.toml");
  // Reads the whole file, the empty braces being the end-of-stream iterator. A file that did not
  // open gives an empty text, which the driver check then catches.
  const std::string configText((std::istreambuf_iterator<char>(config)), {});
  EXPECT_THAT(configText, HasSubstr("driver = 'QPSQL'"));
  EXPECT_THAT(configText, Not(HasSubstr(Login().password)));

  const ProcessResult verify = Vault({"verify", installation.string()});
  EXPECT_EQ(verify.status, 0) << verify.err;
  EXPECT_EQ(verify.out, kVerified);

  const ProcessResult expected = Simulate(Folder("embedded"));
  ASSERT_EQ(expected.status, 0) << expected.err;
  const ProcessResult plan = Simulate(installation);
  EXPECT_EQ(plan.status, 0) << plan.err;
  EXPECT_EQ(plan.out, expected.out);
}

// A generated product, the benchmarks' way of comparing the databases: the
// same rows on the server plan as on the embedded file.
TEST_F(ServerInit, AGeneratedProductOnAPostgresServerPlansAsOnTheEmbeddedDatabase) {
  if (!scratch_) return;
  // Both installations get the same arguments, so a difference between the plans can only come
  // from where the rows are kept.
  const std::vector<std::string> family = {"--family", "reused", "--occurrences", "1000"};
  std::vector<std::string> embedded = {"generate", Folder("embedded").string()};
  embedded.insert(embedded.end(), family.begin(), family.end());
  const ProcessResult local = Vault(embedded);
  ASSERT_EQ(local.status, 0) << local.err;

  const std::filesystem::path installation = Folder("generated on the server");
  std::vector<std::string> server = {
      "generate",        installation.string(),   "--database-driver", "QPSQL",
      "--database-host", Login().source.host,     "--database-port",   std::to_string(Login().source.port),
      "--database-name", Login().source.database, "--database-user",   Login().user};
  server.insert(server.end(), family.begin(), family.end());
  const ProcessResult generate = Vault(server);
  ASSERT_EQ(generate.status, 0) << generate.err;
  // The 1000 occurrences asked for are not met exactly: this family comes to 1006, spread over 216
  // documents.
  EXPECT_EQ(generate.out, "generated the installation " + installation.string() +
                              " with 216 documents and 0 unrelated rows (1006 occurrences)\n");
  EXPECT_FALSE(std::filesystem::exists(installation / "velmora.db"));

  const ProcessResult expected = Simulate(Folder("embedded"));
  ASSERT_EQ(expected.status, 0) << expected.err;
  const ProcessResult plan = Simulate(installation);
  EXPECT_EQ(plan.status, 0) << plan.err;
  EXPECT_EQ(plan.out, expected.out);
}

// The installation's own odbcinst.ini names the driver; its odbc.ini the DSN.
TEST_F(ServerInit, TheSampleThroughAnOdbcDsnOfTheInstallation) {
  if (!scratch_) return;
  const auto driver = OdbcDriverOrSkip(kPostgresOdbcDriver);
  if (!driver) return;
  const std::filesystem::path installation = Folder("through odbc");
  // The folder and its two ODBC files have to exist before init runs, since init already connects
  // through them. Each stream is a temporary that closes at the end of its statement, so the text
  // is on disk by then. The section name in odbcinst.ini must match the Driver entry in odbc.ini.
  std::filesystem::create_directories(installation);
  std::ofstream(installation / "odbcinst.ini") << "[Velmora PostgreSQL]\nDriver = " << driver->string() << "\n";
  std::ofstream(installation / "odbc.ini")
      << "[PDM]\nDriver = Velmora PostgreSQL\nServername = " << Login().source.host
      << "\nPort = " << Login().source.port << "\nDatabase = " << Login().source.database << "\n";

  // For QODBC the database name is the DSN. Host, port and the real database name come from
  // odbc.ini and are therefore not passed.
  const ProcessResult init = Vault({"init", installation.string(), "--sample", "--database-driver", "QODBC",
                                    "--database-name", "PDM", "--database-user", Login().user});
  ASSERT_EQ(init.status, 0) << init.err;
  const ProcessResult verify = Vault({"verify", installation.string()});
  EXPECT_EQ(verify.status, 0) << verify.err;
  EXPECT_EQ(verify.out, kVerified);
  const ProcessResult tree = Vault({"tree", installation.string(), "1200"});
  EXPECT_EQ(tree.out,
            "MOTOR-1200  MOTOR-1200.SLDASM\n  SHAFT-1210  SHAFT-1210.SLDPRT\n  HOUSING-1220  HOUSING-1220.SLDPRT\n"
            "  BOLT-M8-1400  BOLT-M8-1400.SLDPRT\n");
  EXPECT_EQ(Simulate(installation).status, 0);

  // A wrong password is refused without being shown, and the ODBC files stay.
  const std::filesystem::path second = Folder("wrong password");
  std::filesystem::create_directories(second);
  std::filesystem::copy_file(installation / "odbcinst.ini", second / "odbcinst.ini");
  std::filesystem::copy_file(installation / "odbc.ini", second / "odbc.ini");
  // Calls Run directly because Vault always passes the right password. The semicolon in this one
  // separates attributes in an ODBC connection string, so the check that it is not shown covers
  // that character too.
  const ProcessResult refused = Run(VaultExecutable(),
                                    {"init", second.string(), "--sample", "--database-driver", "QODBC",
                                     "--database-name", "PDM", "--database-user", Login().user},
                                    "Wr0ng;secret");
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.err, HasSubstr("Cannot connect to data source 'VELMORA' (ODBC data source PDM of "));
  EXPECT_THAT(refused.err, Not(HasSubstr("Wr0ng;secret")));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(second)) left.push_back(entry.path().filename());
  // A directory is listed in no particular order, so the names are sorted before comparing.
  // Exactly the two copied files may remain: a refused init leaves nothing of its own and removes
  // nothing it was given.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"odbc.ini", "odbcinst.ini"}));
}

}  // namespace
}  // namespace velmora::test
