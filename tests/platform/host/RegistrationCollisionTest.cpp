/*
 * Registers one part while a rival client keeps taking the unique ID that the host is about to
 * insert, and checks how the registration recovers. The host gets a wrapped database whose
 * connections pass statements on, but commit a rival row first when the statement inserts into
 * DOCUMENTS. The wrapper's counter decides which inserts meet a rival and afterwards tells the
 * tests how often the host tried. A few collisions must end in a fresh ID, endless ones in a
 * DatabaseError with no row for the new document.
 */
#include <gtest/gtest.h>

#include "HostInstallation.h"
#include "host/DocumentStore.h"
#include "host/RegisterDocument.h"
#include "pdm/ForwardingConnection.h"

namespace velmora::test {
namespace {

// The database as another PDM client meets it, one that registers without
// taking the wizards' lock: just before each of the host's first collisions
// inserts of a document row, it commits a row of its own with the same
// unique ID.
class UnlockedClientFirst : public Database {
 public:
  UnlockedClientFirst(Database& inner, ConnectionValues values, int collisions)
      : inner_(inner), values_(std::move(values)), collisions_(collisions) {}

  std::unique_ptr<DatabaseConnection> Open(const std::string& source, const std::string& user,
                                           const std::string& password) override {
    // The connection keeps a reference to this object for its settings and its counter, so this
    // object must outlive the connections it opens.
    return std::make_unique<Connection>(*this, inner_.Open(source, user, password));
  }

  int inserts = 0;  // the host's inserts of a document row

 private:
  class Connection : public ForwardingConnection {
   public:
    Connection(UnlockedClientFirst& owner, std::unique_ptr<DatabaseConnection> inner)
        : ForwardingConnection(std::move(inner)), owner_(owner) {}
    std::unique_ptr<RowSet> Execute(std::string_view sql, const std::vector<SqlValue>& params) override {
      // The prefix is tested first so that only document inserts count. The counter rises even
      // when the collisions are used up: with 3 collisions, inserts 1 to 3 meet a rival, the 4th
      // goes through, and inserts ends at 4.
      if (sql.starts_with("INSERT INTO DOCUMENTS (") && owner_.inserts++ < owner_.collisions_) {
        const std::int64_t uid = std::get<std::int64_t>(params.at(UniqueIdPosition(sql)));
        // The rival row goes through the inner database on a connection of its own, so it is
        // neither counted nor intercepted here.
        OpenConnection(owner_.inner_, owner_.values_)
            ->Execute("INSERT INTO DOCUMENTS (UNIQUE_ID, ID, T, FILE_NAME, FILE_DIRECTORY) VALUES (?, ?, 'P', ?, ?)",
                      {uid, "OTHER-" + std::to_string(uid), "OTHER-" + std::to_string(uid) + ".SLDPRT",
                       std::string("C:\\ELSEWHERE\\")});
      }
      return ForwardingConnection::Execute(sql, params);
    }

   private:
    // Where UNIQUE_ID stands in the statement's column list.
    static std::size_t UniqueIdPosition(std::string_view sql) {
      // The commas before UNIQUE_ID give the index of its parameter: for the list "ID, T,
      // UNIQUE_ID" that is 2. This needs one parameter per column, in column order.
      const std::string_view list = sql.substr(sql.find('(') + 1, sql.find(')') - sql.find('(') - 1);
      std::size_t position = 0;
      for (std::size_t at = 0; at < list.find("UNIQUE_ID"); ++at) position += list[at] == ',' ? 1 : 0;
      return position;
    }

    UnlockedClientFirst& owner_;
  };

  Database& inner_;
  ConnectionValues values_;
  int collisions_;
};

class RegistrationCollision : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FindPostgresTestServer()) {
      ReportNoPostgresServer();
      return;
    }
    // On SQLite no other client writes while a registration holds the write
    // lock; on PostgreSQL one that does not take the lock can.
    installation.emplace(Backend::Postgres);
  }

  // Calls the registration directly, without a CAD save or a script file, so that its store can be
  // given the colliding database.
  std::int64_t Register(UnlockedClientFirst& database) {
    host::DocumentStore store(database, installation->Platform().Connection());
    host::SavedDocument document;
    document.path = "C:\\VAULT\\Copies\\NEW.SLDPRT";
    document.script = {"PRJ-1", {{"ID", "NEW"}}};
    document.user = "designer";
    std::vector<host::PendingLink> pending;
    return host::RegisterDocument(store, document, pending);
  }

  std::optional<HostInstallation> installation;
};

TEST_F(RegistrationCollision, AUniqueIdTakenMeanwhileIsTakenAgainFresh) {
  const std::int64_t highest = std::stoll(installation->Rows("SELECT MAX(UNIQUE_ID) FROM DOCUMENTS").at(0));
  UnlockedClientFirst database(installation->Platform().SqlDatabase(), installation->Platform().Connection(), 3);
  // The rival takes highest + 1, + 2 and + 3, so the host's fourth try is the first to succeed.
  EXPECT_EQ(Register(database), highest + 4);
  EXPECT_EQ(database.inserts, 4);
  EXPECT_EQ(installation->Rows("SELECT UNIQUE_ID, ID FROM DOCUMENTS WHERE UNIQUE_ID > " + std::to_string(highest) +
                               " ORDER BY UNIQUE_ID"),
            (std::vector<std::string>{std::to_string(highest + 1) + "|OTHER-" + std::to_string(highest + 1),
                                      std::to_string(highest + 2) + "|OTHER-" + std::to_string(highest + 2),
                                      std::to_string(highest + 3) + "|OTHER-" + std::to_string(highest + 3),
                                      std::to_string(highest + 4) + "|NEW"}));
}

TEST_F(RegistrationCollision, ClientsThatAlwaysWinAreADatabaseFailureAfterAFewTries) {
  // 1000 is far more than the 8 tries the host makes, so each of them collides.
  UnlockedClientFirst database(installation->Platform().SqlDatabase(), installation->Platform().Connection(), 1000);
  try {
    Register(database);
    ADD_FAILURE() << "registered";
  } catch (const host::RegistrationRefused& refusal) {
    ADD_FAILURE() << "refused: " << refusal.what();
  } catch (const DatabaseError& error) {
    // PostgreSQL words a broken unique constraint this way, so the collision itself is what
    // reaches the caller.
    EXPECT_NE(std::string(error.what()).find("duplicate key"), std::string::npos) << error.what();
  }
  EXPECT_EQ(database.inserts, 8);
  EXPECT_TRUE(installation->Rows("SELECT UNIQUE_ID FROM DOCUMENTS WHERE ID = 'NEW'").empty());
}

}  // namespace
}  // namespace velmora::test
