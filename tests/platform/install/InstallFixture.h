#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "install/InstallationConfig.h"
#include "install/InstallationDatabase.h"
#include "pdm/ForwardingConnection.h"

namespace velmora::install::testing {

// The example manifests of the documentation, which the tests build on.
inline std::filesystem::path ExampleManifest(const std::string& name) {
  const char* source = std::getenv("VELMORA_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "docs" / "examples" / name;
}

inline std::string ReadBytes(const std::filesystem::path& file);

// A small product: an assembly with a part used twice, a sub-assembly, a
// drawing, an in-context reference, a second project and a directory name
// with blanks.
inline std::string SmallProduct() { return ReadBytes(ExampleManifest("small-product.json")); }

inline std::vector<std::map<std::string, std::string>> Query(const std::filesystem::path& folder,
                                                             const std::string& sql) {
  const InstallationConfig config = LoadInstallationConfig(folder);
  InstallationDatabase database(config);
  auto rows = database.Connection().Execute(sql);
  std::vector<std::map<std::string, std::string>> result;
  while (rows->Next()) {
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < rows->Columns().size(); ++i) row[rows->Columns()[i].name] = rows->Value(i);
    result.push_back(row);
  }
  return result;
}

inline void Execute(const std::filesystem::path& folder, const std::string& sql) {
  const InstallationConfig config = LoadInstallationConfig(folder);
  InstallationDatabase database(config);
  database.Connection().Execute(sql);
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A connection that lets another session write once a statement on a table
// has been run, as a registration beside a reader would.
class WriteBesideReads : public ForwardingConnection {
 public:
  WriteBesideReads(DatabaseConnection& reader, std::string table, std::function<void()> write)
      : ForwardingConnection(reader), table_("FROM " + std::move(table)), write_(std::move(write)) {}

  std::unique_ptr<RowSet> Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) override {
    std::unique_ptr<RowSet> rows = ForwardingConnection::Execute(sql, params);
    if (write_ && sql.find(table_) != std::string_view::npos) std::exchange(write_, nullptr)();
    return rows;
  }

 private:
  std::string table_;
  std::function<void()> write_;
};

}  // namespace velmora::install::testing
