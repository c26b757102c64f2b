// What syncing the registrations costs on SQLite: count transactions of one
// row each, as the host commits one registration each, on a new database
// file in the given folder; then the one sync of the database's files that
// the wizard makes before its journal ends; then the same transactions with
// every commit synced (synchronous=FULL), the alternative. Prints
// "commits=S", "sync=S" and "full=S" in seconds.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "sql/QtSqlDatabase.h"

namespace {

using velmora::DatabaseConnection;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Commits(DatabaseConnection& connection, int count, std::int64_t first) {
  for (std::int64_t uid = first; uid < first + count; ++uid) {
    connection.BeginWrite();
    connection.Execute("INSERT INTO DOCUMENTS (UNIQUE_ID, ID, FILE_NAME) VALUES (?, ?, ?)",
                       {uid, "PART-" + std::to_string(uid), "PART-" + std::to_string(uid) + ".SLDPRT"});
    connection.Commit();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bench_commit_sync FOLDER COUNT\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const int count = std::atoi(argv[2]);
  std::filesystem::create_directories(folder);
  std::filesystem::remove(folder / "commits.db");
  std::filesystem::remove(folder / "commits.db-wal");
  std::ofstream(folder / "commits.db").close();
  velmora::sql::DataSource source{"QSQLITE", "commits.db", "", 0, "", folder};
  velmora::sql::QtSqlDatabase database({{"BENCH", source}});
  const auto connection = database.Open("BENCH", "", "");
  connection->Execute("CREATE TABLE DOCUMENTS (UNIQUE_ID INTEGER PRIMARY KEY, ID TEXT, FILE_NAME TEXT)");
  connection->MakeCommitsDurable();

  auto start = std::chrono::steady_clock::now();
  Commits(*connection, count, 1);
  std::cout << "commits=" << Seconds(start) << "\n";
  start = std::chrono::steady_clock::now();
  connection->MakeCommitsDurable();
  std::cout << "sync=" << Seconds(start) << "\n";

  connection->Execute("PRAGMA synchronous=FULL");
  start = std::chrono::steady_clock::now();
  Commits(*connection, count, count + 1);
  std::cout << "full=" << Seconds(start) << "\n";
  return 0;
}
