// Real names through the whole wizard: simulation, duplication with
// registration and carried fields, the vault tool's tree and verify, on
// SQLite and PostgreSQL, with values another client wrote in Unicode. Under
// the default code page (Windows-1252) every character it holds is carried
// exactly and one it cannot hold is refused by name; under UTF-8 every
// character is carried exactly.
#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DatabaseBackends.h"
#include "DuplicationInstallation.h"
#include "Executables.h"
#include "HostInstallation.h"
#include "install/Manifest.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::DatabaseBackend;
using test::ProcessResult;
using Rows = std::vector<std::vector<std::string>>;

// 92 characters, each of blanks, "#", ",", "–", "€", "™", "×", "ä" among them.
const std::string kLongName =
    "Mounting bracket, left-hand #4 \u2013 stainless A4 (\u00e4), 2 mm \u00d7 40 mm, 5 \u20ac a piece, chipKIT\u2122 "
    "rev B";

// Two products: the first names only characters Windows-1252 holds, the
// second an Ω and CJK; they share a part.
std::string ManifestJson() {
  const json manifest = {
      {"projects", {"LAB"}},
      {"documents",
       {
           {{"uid", 1000},
            {"id", "Relay \u2013 G5LE #2, chipKIT\u2122"},
            {"path", "C:\\Lab\\Relay \u2013 G5LE #2, chipKIT\u2122.SLDASM"},
            {"components", {"C:\\Lab\\Gr\u00f6\u00dfe 5 \u20ac (\u00e4).SLDPRT", "C:\\Lab\\" + kLongName + ".SLDPRT"}}},
           {{"uid", 1001},
            {"id", "Gr\u00f6\u00dfe 5 \u20ac (\u00e4)"},
            {"path", "C:\\Lab\\Gr\u00f6\u00dfe 5 \u20ac (\u00e4).SLDPRT"},
            {"fields", {{"DESCRIPTION", "M\u00e4rklin \u2013 5 \u20ac"}}}},
           {{"uid", 1002}, {"id", kLongName}, {"path", "C:\\Lab\\" + kLongName + ".SLDPRT"}},
           {{"uid", 1003},
            {"id", "Relay \u2013 G5LE #2, chipKIT\u2122"},
            {"path", "C:\\Lab\\Relay \u2013 G5LE #2, chipKIT\u2122.SLDDRW"},
            {"views", {"C:\\Lab\\Relay \u2013 G5LE #2, chipKIT\u2122.SLDASM"}}},
           {{"uid", 2000},
            {"id", "\u8ef8\u53d7 \u30d9\u30a2\u30ea\u30f3\u30b0 board"},
            {"path", "C:\\Lab\\\u8ef8\u53d7 \u30d9\u30a2\u30ea\u30f3\u30b0 board.SLDASM"},
            {"components",
             {"C:\\Lab\\220 \u03a9 Resistor.SLDPRT", "C:\\Lab\\Gr\u00f6\u00dfe 5 \u20ac (\u00e4).SLDPRT"}}},
           {{"uid", 2001}, {"id", "220 \u03a9 Resistor"}, {"path", "C:\\Lab\\220 \u03a9 Resistor.SLDPRT"}},
       }},
  };
  return manifest.dump();
}

// What another client stores: statements of its own, characters in their text.
const char* const kOtherClientSql =
    "UPDATE DOCUMENTS SET DESCRIPTION = 'Relay \u2013 G5LE, chipKIT\u2122, 5 \u20ac, Gr\u00f6\u00dfe' "
    "WHERE UNIQUE_ID = 1000; "
    "UPDATE DOCUMENTS SET DESCRIPTION = '220 \u03a9 \u00b15 %, \u8ef8\u53d7' WHERE UNIQUE_ID = 2001;";

void SetCodePage(const std::filesystem::path& folder, const std::string& codePage) {
  const std::filesystem::path file = folder / "installation.toml";
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  const std::string changed =
      std::regex_replace(text.str(), std::regex("code_page = '[^']*'"), "code_page = '" + codePage + "'");
  ASSERT_NE(changed, text.str());
  std::ofstream(file, std::ios::trunc) << changed;
}

class UnicodeNames : public ::testing::TestWithParam<DatabaseBackend> {
 protected:
  void SetUp() override {
    if (GetParam() == DatabaseBackend::Postgres) {
      server_ = test::PostgresTestServerOrSkip();
      if (!server_) return;
      scratch_.emplace(*server_);
    }
    installation_.emplace(install::ParseManifest(ManifestJson()), [&](const std::filesystem::path& folder) {
      if (scratch_) test::MoveDatabaseToPostgres(folder, scratch_->Login());
      AnotherClient(folder, kOtherClientSql);
    });
  }

  // The statements run by the command-line client of the back end, not the
  // wizard's SQL client; what they print, a line a row.
  std::string AnotherClient(const std::filesystem::path& folder, const std::string& sql) {
    ProcessResult run;
    if (scratch_) {
      const test::PostgresLogin& login = scratch_->Login();
      run = test::RunProcess("/usr/bin/psql", {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-c", sql},
                             {{"PGHOST", login.source.host},
                              {"PGPORT", std::to_string(login.source.port)},
                              {"PGDATABASE", login.source.database},
                              {"PGUSER", login.user},
                              {"PGPASSWORD", login.password},
                              {"PGCLIENTENCODING", "UTF8"}},
                             scratchDir_.path());
    } else {
      run = test::RunProcess("/usr/bin/sqlite3", {(folder / "velmora.db").string(), sql}, {}, scratchDir_.path());
    }
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    return run.out;
  }

  test::DuplicationInstallation& Installation() { return *installation_; }

  // The copy's row of each registered copy: ID, file name, directory, description.
  Rows Registered(const json& duplication) {
    Rows rows;
    for (const json& registered : duplication["registered"]) {
      const Rows row =
          Installation().Rows("SELECT ID, FILE_NAME, FILE_DIRECTORY, DESCRIPTION FROM DOCUMENTS WHERE UNIQUE_ID = ?",
                              {std::int64_t{std::stoll(registered["unique_id"].get<std::string>())}});
      rows.insert(rows.end(), row.begin(), row.end());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  void ExpectVerified() {
    const ProcessResult verify = Installation().Vault("verify");
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
  }

  std::optional<test::PostgresLogin> server_;
  std::optional<test::ScratchPostgresDatabase> scratch_;
  test::TempDir scratchDir_;
  std::optional<test::DuplicationInstallation> installation_;
};

TEST_P(UnicodeNames, TheDefaultCodePageCarriesWhatItHoldsAndRefusesByNameWhatItCannot) {
  if (!installation_) return;
  const std::string relay = "Relay \u2013 G5LE #2, chipKIT\u2122";
  const std::string grosse = "Gr\u00f6\u00dfe 5 \u20ac (\u00e4)";

  const ProcessResult simulate = Installation().Run({"--select", "1000", "simulate", "--suffix", "_B"});
  ASSERT_EQ(simulate.status, 0) << simulate.err;
  // The plan table pads by what a terminal shows: "–" and "™" take one column each.
  // The widest new name has 108 columns (the 92 characters of the long one
  // and C:\Lab\, _B and .SLDPRT); this one has 29.
  EXPECT_NE(simulate.out.find("  C:\\Lab\\" + grosse + "_B.SLDPRT" + std::string(108 - 29 + 2, ' ') + grosse + "  "),
            std::string::npos)
      << simulate.out;

  const ProcessResult run =
      Installation().Duplicate("1000", {"--suffix", "_B", "--register", "--carry", "DESCRIPTION"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json duplication = json::parse(run.out)["duplication"];
  EXPECT_EQ(Registered(duplication),
            (Rows{{grosse + "_B", grosse + "_B.SLDPRT", "C:\\Lab\\", "M\u00e4rklin \u2013 5 \u20ac"},
                  {kLongName + "_B", kLongName + "_B.SLDPRT", "C:\\Lab\\", ""},
                  {relay + "_B", relay + "_B.SLDASM", "C:\\Lab\\",
                   "Relay \u2013 G5LE, chipKIT\u2122, 5 \u20ac, Gr\u00f6\u00dfe"},
                  {relay + "_B", relay + "_B.SLDDRW", "C:\\Lab\\", ""}}));
  const ProcessResult tree = Installation().Vault("tree", {duplication["top_document"]["unique_id"]});
  EXPECT_EQ(tree.out, relay + "_B  " + relay + "_B.SLDASM\n  " + grosse + "_B  " + grosse + "_B.SLDPRT\n  " +
                          kLongName + "_B  " + kLongName + "_B.SLDPRT\n")
      << tree.err;
  ExpectVerified();

  // A source named with an Ω: the host cannot answer it in the answer file.
  const test::FileTree before = Installation().Files();
  const std::size_t rows = Installation().DocumentRowCount();
  const ProcessResult omega = Installation().Duplicate("2000", {"--suffix", "_B", "--register"});
  EXPECT_NE(omega.status, 0);
  EXPECT_NE(omega.err.find("U+03A9 '\u03a9', which the code page Windows-1252 cannot hold"), std::string::npos)
      << omega.err;
  EXPECT_EQ(Installation().Files(), before);
  EXPECT_EQ(Installation().DocumentRowCount(), rows);

  // A new name with an Ω: the script file cannot hold its ID, so the copies
  // are named as not registered, with the reason.
  const ProcessResult script = Installation().Duplicate("1001", {"--suffix", "_\u03a9", "--register"});
  EXPECT_EQ(script.status, 1) << script.err;
  EXPECT_NE(script.err.find("C:\\Lab\\" + grosse + "_\u03a9.SLDPRT : Cannot write "), std::string::npos) << script.err;
  EXPECT_NE(script.err.find("vlmscrpt.out: the line \"ID=" + grosse + "_\u03a9\" holds U+03A9 '\u03a9'"),
            std::string::npos)
      << script.err;
  EXPECT_EQ(Installation().DocumentRowCount(), rows);

  // A carried value with an Ω: the host cannot answer it, and the copy is not
  // registered rather than registered without its description.
  AnotherClient(Installation().Folder(), "UPDATE DOCUMENTS SET DESCRIPTION = '220 \u03a9' WHERE UNIQUE_ID = 1001;");
  const ProcessResult carried =
      Installation().Duplicate("1001", {"--suffix", "_C", "--register", "--carry", "DESCRIPTION"});
  EXPECT_EQ(carried.status, 1) << carried.err;
  EXPECT_NE(carried.err.find("the line \"DESCRIPTION=220 \u03a9\" holds U+03A9 '\u03a9'"), std::string::npos)
      << carried.err;
  EXPECT_NE(carried.err.find("Cannot register C:\\Lab\\" + grosse + "_C.SLDPRT: the PDM gave no value of DESCRIPTION"),
            std::string::npos)
      << carried.err;
  EXPECT_EQ(Installation().DocumentRowCount(), rows);
}

TEST_P(UnicodeNames, UnderUtf8EveryCharacterIsCarriedExactly) {
  if (!installation_) return;
  SetCodePage(Installation().Folder(), "UTF-8");
  const std::string board = "\u8ef8\u53d7 \u30d9\u30a2\u30ea\u30f3\u30b0 board";
  const std::string resistor = "220 \u03a9 Resistor";
  const std::string grosse = "Gr\u00f6\u00dfe 5 \u20ac (\u00e4)";

  const ProcessResult simulate = Installation().Run({"--select", "2000", "simulate", "--suffix", "_\u03a9"});
  ASSERT_EQ(simulate.status, 0) << simulate.err;
  // Each CJK character takes two columns of the plan table, "Ω" one.
  // Each CJK character takes two columns of the plan table: the board's new
  // name has 37, the resistor's 30.
  EXPECT_NE(simulate.out.find("  C:\\Lab\\" + board + "_\u03a9.SLDASM  " + board + "  "), std::string::npos)
      << simulate.out;
  EXPECT_NE(
      simulate.out.find("  C:\\Lab\\" + resistor + "_\u03a9.SLDPRT" + std::string(37 - 30 + 2, ' ') + resistor + "  "),
      std::string::npos)
      << simulate.out;

  const ProcessResult run =
      Installation().Duplicate("2000", {"--suffix", "_\u03a9", "--register", "--carry", "DESCRIPTION"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json duplication = json::parse(run.out)["duplication"];
  EXPECT_EQ(
      Registered(duplication),
      (Rows{{resistor + "_\u03a9", resistor + "_\u03a9.SLDPRT", "C:\\Lab\\", "220 \u03a9 \u00b15 %, \u8ef8\u53d7"},
            {grosse + "_\u03a9", grosse + "_\u03a9.SLDPRT", "C:\\Lab\\", "M\u00e4rklin \u2013 5 \u20ac"},
            {board + "_\u03a9", board + "_\u03a9.SLDASM", "C:\\Lab\\", ""}}));
  EXPECT_TRUE(std::filesystem::is_regular_file(Installation().Host("C:\\Lab\\" + resistor + "_\u03a9.SLDPRT")));
  // What the wizard wrote, every other client reads as it is.
  EXPECT_EQ(AnotherClient(Installation().Folder(), "SELECT FILE_NAME FROM DOCUMENTS WHERE ID = '" + resistor +
                                                       "_\u03a9' AND DESCRIPTION = '220 "
                                                       "\u03a9 \u00b15 %, \u8ef8\u53d7';"),
            resistor + "_\u03a9.SLDPRT\n");
  const ProcessResult tree = Installation().Vault("tree", {duplication["top_document"]["unique_id"]});
  EXPECT_EQ(tree.out, board + "_\u03a9  " + board + "_\u03a9.SLDASM\n  " + resistor + "_\u03a9  " + resistor +
                          "_\u03a9.SLDPRT\n  " + grosse + "_\u03a9  " + grosse + "_\u03a9.SLDPRT\n")
      << tree.err;
  ExpectVerified();
}

INSTANTIATE_TEST_SUITE_P(Backends, UnicodeNames, ::testing::Values(DatabaseBackend::Sqlite, DatabaseBackend::Postgres),
                         test::BackendTestName);

}  // namespace
}  // namespace velmora
