#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdm/ConnectionValues.h"
#include "pdm/Database.h"
#include "pdm/PhysicalNames.h"

namespace velmora {

class CommandChannel;
class FieldNames;

// Whether a row of table has keyField equal to keyValue; value gets readField of
// the first such row ("" when none). A numeric key field compares the value as a
// number (a value that is not a number matches no row), any other as text. Runs
// on the run's open connection. Throws DatabaseError for a name that is not a
// plain identifier or a failing statement.
bool LookupFieldValue(DatabaseConnection& run, std::string_view table, std::string_view readField,
                      std::string_view keyField, std::string_view keyValue, std::string& value);
// The same on a connection of its own, opened for the call.
bool LookupFieldValue(Database& database, const ConnectionValues& connection, std::string_view table,
                      std::string_view readField, std::string_view keyField, std::string_view keyValue,
                      std::string& value);
// Reads what LookupFieldValue(run, table, readField, keyField, key, ...)
// reads for each key of keyValues, in a statement for up to 512 keys at a
// time when run is a run's snapshot, and keeps there the answers of the keys
// that match no row, so that their look-ups run no statement of their own.
// A key that matches a row is left to its own look-up, which reads its rows;
// so is every key when a statement fails. Keys compare as the look-up
// compares them: the database's own "=" on the key column. On any other
// connection it reads nothing.
void ReadLookups(DatabaseConnection& run, std::string_view table, std::string_view readField, std::string_view keyField,
                 const std::vector<std::string>& keyValues);

// The documents that use the document uniqueId (assemblies holding it, drawings
// showing it), limited to the kinds of typeList when it is not empty (the
// wizard's own constants such as "'D'" or "'A','D','P'"). Each parent adds 1 to
// counter and stores its unique ID at list[counter] (position 0 is never
// written; the list is sized to counter + 1); lastParentUid gets the last
// parent's unique ID. Returns the last parent's ID, or "" with counter 0 and
// list and lastParentUid untouched when there is none. Runs on the run's open
// connection. Throws DatabaseError when uniqueId is not a number.
std::string GetDocumentParents(DatabaseConnection& run, const PhysicalNames& names, std::string_view uniqueId,
                               std::string_view typeList, std::string& lastParentUid, int& counter,
                               std::vector<std::string>& list);

// GetDocumentParents for many documents with one kind list: the statement's
// text and the kinds are made once, at the first call, and checked as that
// call checks them.
class DocumentParentsQuery {
 public:
  DocumentParentsQuery(const PhysicalNames& names, std::string_view typeList) : names_(names), typeList_(typeList) {}

  std::string Get(DatabaseConnection& run, std::string_view uniqueId, std::string& lastParentUid, int& counter,
                  std::vector<std::string>& list);

 private:
  PhysicalNames names_;
  std::string typeList_;
  bool made_ = false;
  std::vector<std::string> kinds_;  // empty for every kind
  std::string sql_;
};

// Reads the parents of every document of uniqueIds, of every kind, in a few
// statements when run is a run's snapshot, and keeps them there as the
// statement of GetDocumentParents with a kind list reads them for each
// document, in its order, so that those calls run no statement of their own.
// On any other connection it reads nothing. Unique IDs that are no number
// are passed over.
void ReadDocumentParents(DatabaseConnection& run, const PhysicalNames& names,
                         const std::vector<std::string>& uniqueIds);

// The life-cycle state of a document (returned) and its revision, fetched from
// the PDM host in this order.
std::string GetStateAndRevision(CommandChannel& channel, const FieldNames& names, std::string_view uniqueId,
                                std::string& revision);

}  // namespace velmora
