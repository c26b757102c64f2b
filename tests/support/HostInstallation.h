#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "PostgresTestServer.h"
#include "TempDir.h"
#include "host/LocalPlatform.h"
#include "host/PdmHost.h"
#include "install/CreateInstallation.h"
#include "install/InstallationConfig.h"
#include "install/Manifest.h"
#include "install/SchemaSql.h"
#include "pdm/HostProtocol.h"
#include "sql/QtSqlDatabase.h"

namespace velmora::test {

// A small product in a folder whose name holds blanks: an assembly using one
// part twice and another once, with an in-context reference; a drawing of it;
// two projects.
inline constexpr const char* kHostManifest = R"({
  "projects": ["PRJ-1", "PRJ-2"],
  "options": {"USER_NAME": "designer"},
  "documents": [
    {"uid": 1000, "id": "PUMP", "path": "C:\\VAULT\\Pump Assembly\\PUMP.SLDASM",
     "components": ["C:\\VAULT\\Pump Assembly\\SHAFT.SLDPRT", "C:\\VAULT\\Pump Assembly\\SHAFT.SLDPRT",
                    "C:\\VAULT\\Pump Assembly\\HOUSING.SLDPRT"],
     "in_context": ["C:\\VAULT\\Pump Assembly\\HOUSING.SLDPRT", "C:\\VAULT\\Pump Assembly\\SEAL A.SLDPRT"]},
    {"uid": 1001, "id": "SHAFT", "path": "C:\\VAULT\\Pump Assembly\\SHAFT.SLDPRT", "configuration": "Long",
     "fields": {"DESCRIPTION": "Drive shaft", "COST": "12.5"}},
    {"uid": 1002, "id": "HOUSING", "path": "C:\\VAULT\\Pump Assembly\\HOUSING.SLDPRT"},
    {"uid": 1003, "id": "SEAL A", "path": "C:\\VAULT\\Pump Assembly\\SEAL A.SLDPRT"},
    {"uid": 1004, "id": "PUMP-DRW", "path": "C:\\VAULT\\Pump Assembly\\PUMP.SLDDRW",
     "views": ["C:\\VAULT\\Pump Assembly\\PUMP.SLDASM"]}
  ]
})";

// Copies the rows of an installation's database to a PostgreSQL database and
// points the installation at it, its password in a file of the owner's alone.
inline void MoveDatabaseToPostgres(const std::filesystem::path& folder, const PostgresLogin& login) {
  install::InstallationConfig config = install::LoadInstallationConfig(folder);
  sql::QtSqlDatabase from(config.dataSources);
  sql::QtSqlDatabase to({{config.databaseSource, login.source}});
  auto source = from.Open(config.databaseSource, config.databaseUser, install::ReadDatabasePassword(config));
  auto target = to.Open(config.databaseSource, login.user, login.password);
  install::CreateSchema(*target, {}, true);
  for (const std::string table : {"DOCUMENTS", "PARENT_CHILD"}) {
    auto rows = source->Execute("SELECT * FROM " + table);
    std::string names, marks;
    for (const Column& column : rows->Columns()) {
      names += (names.empty() ? "" : ", ") + column.name;
      marks += marks.empty() ? "?" : ", ?";
    }
    while (rows->Next()) {
      std::vector<SqlValue> values;
      for (std::size_t i = 0; i < rows->Columns().size(); ++i) {
        const std::string text = rows->Value(i);
        if (text.empty()) values.emplace_back();
        else if (rows->Columns()[i].kind == ColumnKind::Text) values.emplace_back(text);
        else if (text.find_first_of(".eE") == std::string::npos) values.emplace_back(std::int64_t{std::stoll(text)});
        else values.emplace_back(std::stod(text));
      }
      target->Execute("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", values);
    }
  }
  config.dataSources[config.databaseSource] = login.source;
  config.databaseUser = login.user;
  config.passwordEnvironment = "";
  config.passwordFile = folder / "database password";
  {
    std::ofstream out(config.passwordFile);
    out << login.password << "\n";
  }
  std::filesystem::permissions(config.passwordFile,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  install::WriteInstallationConfig(config);
}

enum class Backend { Sqlite, Postgres };

// GoogleTest finds this by argument-dependent lookup and uses it when it prints the parameter.
inline void PrintTo(Backend backend, std::ostream* out) {
  *out << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}

// GoogleTest accepts only letters, digits and underscores in such a name, and each must be unique
// within the suite.
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// An installation built from a manifest, with the whole local platform on it;
// its database on SQLite, or moved to the PostgreSQL test server.
class HostInstallation {
 public:
  // The default selection holds the uids of PUMP and SHAFT in kHostManifest; another manifest
  // needs a selection to match. With Backend::Postgres and no server this throws instead of
  // skipping, so check for the server beforehand.
  explicit HostInstallation(Backend backend = Backend::Sqlite, const std::string& manifest = kHostManifest,
                            const std::string& selection = "1000,1001")
      : folder_(temp_ / "installation") {
    install::CreateInstallation(folder_, install::ParseManifest(manifest));
    if (backend == Backend::Postgres) {
      const std::optional<PostgresLogin> server = FindPostgresTestServer();
      if (!server) throw std::runtime_error("no PostgreSQL test server");
      scratch_.emplace(*server);
      MoveDatabaseToPostgres(folder_, scratch_->Login());
    }
    // The callback keeps this; that is sound because the TempDir member makes the class neither
    // copyable nor movable.
    platform_ = std::make_unique<host::LocalPlatform>(folder_, selection,
                                                      [this](const std::string& text) { messages_.push_back(text); });
  }

  host::LocalPlatform& Platform() { return *platform_; }
  cad::LocalCadApplication& Cad() { return platform_->Cad(); }
  const std::vector<std::string>& Messages() const { return messages_; }
  void ClearMessages() { messages_.clear(); }

  long Call(const std::string& command) {
    return Cad().CallBack(std::string(hostprotocol::kCallbackTarget), 0, command);
  }

  std::filesystem::path TempFile(std::string_view name) const { return platform_->Config().tempFolder / name; }
  // The bytes of a file of the temporary folder; "<missing>" when there is none.
  std::string TempFileBytes(std::string_view name) const {
    std::ifstream in(TempFile(name), std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The answer in a host's answer file: its bytes without the line of
  // blanks that fills an answer shorter than the one before it to the
  // file's length.
  std::string TempFileAnswer(std::string_view name) const {
    const std::string bytes = TempFileBytes(name);
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) return bytes;
    const std::size_t end = bytes.size() - 2;
    const std::size_t before = end == 0 ? std::string::npos : bytes.rfind('\n', end - 1);
    if (before == std::string::npos) return bytes;
    const std::size_t start = before + 1;
    if (bytes.find_first_not_of(' ', start) != end) return bytes;
    return bytes.substr(0, start);
  }
  void WriteTempFile(std::string_view name, const std::string& bytes) const {
    std::ofstream(TempFile(name), std::ios::binary) << bytes;
  }

  // The path must be one that the platform's drives can map, since the result is dereferenced
  // directly.
  std::filesystem::path HostPath(const std::string& windowsPath) const {
    return *platform_->Drives().ToHost(windowsPath);
  }

  // Rows of a query as "a|b|c" texts, on a connection of the test's own.
  std::vector<std::string> Rows(const std::string& sql) {
    // A new connection for each call sees what the platform has committed, not its open
    // transactions.
    auto connection = OpenConnection(platform_->SqlDatabase(), platform_->Connection());
    auto rows = connection->Execute(sql);
    std::vector<std::string> result;
    while (rows->Next()) {
      std::string row;
      // The bar goes before every value but the first, so 1001 and Long give "1001|Long"; a bar
      // inside a value is not escaped.
      for (std::size_t i = 0; i < rows->Columns().size(); ++i) row += (i ? "|" : "") + rows->Value(i);
      result.push_back(row);
    }
    return result;
  }

 private:
  // Members are destroyed in reverse order: the platform goes first, while its message list,
  // database and folder still exist, and the directory goes last. Keep temp_ ahead of folder_,
  // which is initialized from it.
  TempDir temp_;
  std::optional<ScratchPostgresDatabase> scratch_;  // dropped after the platform's logins end
  std::filesystem::path folder_;
  std::vector<std::string> messages_;
  std::unique_ptr<host::LocalPlatform> platform_;
};

}  // namespace velmora::test
