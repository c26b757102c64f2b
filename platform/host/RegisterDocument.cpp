#include "host/RegisterDocument.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include <fmt/format.h>

#include "files/PathParts.h"
#include "install/Manifest.h"
#include "install/Schema.h"
#include "text/UpperCaseKey.h"

namespace velmora::host {
namespace {

namespace schema = install::schema;

// The columns the host fills itself; script lines for them do not count.
constexpr std::string_view kHostColumns[] = {schema::UniqueId,      schema::Project, schema::Kind,     schema::FileName,
                                             schema::FileDirectory, schema::State,   schema::CreatedBy};

bool IsHostColumn(std::string_view name) {
  for (std::string_view own : kHostColumns)
    if (EqualsIgnoreCase(own, name)) return true;
  return false;
}

// A numeric column takes a number, or NULL for the empty text.
SqlValue NumericValue(const std::string& column, const std::string& text) {
  if (text.empty()) return std::monostate{};
  const char* begin = text.data();
  const char* end = begin + text.size();
  std::int64_t whole = 0;
  if (auto [at, error] = std::from_chars(begin, end, whole); error == std::errc() && at == end) return whole;
  double real = 0;
  if (auto [at, error] = std::from_chars(begin, end, real); error == std::errc() && at == end) return real;
  throw RegistrationRefused(fmt::format("the value \"{}\" of the numeric field {} is not a number", text, column));
}

struct Row {
  std::vector<std::string> columns;
  std::vector<SqlValue> values;
  std::set<std::string> taken;  // folded names, so that the first line of a field wins

  void Add(std::string_view column, SqlValue value) {
    if (!taken.insert(UpperCaseKey(column)).second) return;
    columns.emplace_back(column);
    values.push_back(std::move(value));
  }
};

// The row's fields from the script, each key checked against the catalogue.
Row ScriptFields(DocumentStore& store, const ScriptFile& script) {
  Row row;
  for (const AnswerLine& line : script.fields) {
    const Column* const column = store.FindColumn(line.key);
    if (column == nullptr)
      throw RegistrationRefused(
          fmt::format("the script file names the field \"{}\", which the document table {} "
                      "does not have",
                      line.key, schema::DocumentTable));
    if (IsHostColumn(column->name)) continue;
    // The wizard reads a NULL field of the source as the empty text: the
    // empty text is NULL again, in a text column as in a numeric one.
    row.Add(column->name, column->kind == ColumnKind::Numeric ? NumericValue(column->name, line.value)
                          : line.value.empty()                ? SqlValue(std::monostate{})
                                                              : SqlValue(line.value));
  }
  return row;
}

std::string TextOf(const Row& row, std::string_view column) {
  for (std::size_t i = 0; i < row.columns.size(); ++i)
    if (EqualsIgnoreCase(row.columns[i], column)) {
      const auto* text = std::get_if<std::string>(&row.values[i]);
      return text ? *text : "";
    }
  return "";
}

struct Link {
  std::int64_t child = 0;  // 0 while the child is not registered
  std::string childKey;
  int index = 1;
};

// The parent-child rows: one per component and one per view reference.
std::vector<Link> Links(DocumentStore& store, const std::vector<cad::Reference>& references) {
  std::vector<Link> links;
  std::map<std::string, std::int64_t> known;  // folded path -> unique ID, 0 when not registered
  int views = 0;
  for (const cad::Reference& reference : references) {
    if (reference.kind == cad::ReferenceKind::InContext) continue;
    const std::string key = UpperCaseKey(reference.path);
    auto found = known.find(key);
    if (found == known.end()) {
      const std::optional<std::int64_t> uid =
          store.FindUidByFile(FileNamePart(reference.path), DirectoryPart(reference.path));
      found = known.emplace(key, uid.value_or(0)).first;
    }
    // A component row carries its occurrence; a view row its place among the views.
    links.push_back(
        {found->second, key, reference.kind == cad::ReferenceKind::Component ? reference.occurrence : views++});
  }
  return links;
}

// A kind as the refusal names it.
std::string_view KindName(std::string_view kind) {
  if (kind == "A") return "an assembly";
  if (kind == "P") return "a part";
  if (kind == "D") return "a drawing";
  if (kind == kProjectKind) return "a project";
  return "a document";
}

// How often a registration is tried when its unique ID was taken meanwhile.
constexpr int kAttempts = 8;

// Whether a row holds the unique ID now; a database that does not answer
// leaves the first failure to report.
bool UniqueIdTaken(DocumentStore& store, std::int64_t uid) {
  try {
    return store.HoldsUniqueId(uid);
  } catch (const DatabaseError&) {
    return false;
  }
}

std::string Placeholders(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "?" : ", ?";
  return text;
}

// What one registration writes: the checked script fields and where the copy is.
struct NewDocument {
  const SavedDocument& document;
  Row fields;
  std::string id;
  std::string kind;
  std::string fileName;
  std::string directory;
};

// The checks and rows of a registration, in its write transaction. pending
// becomes what still waits once this is committed. tried is the unique ID
// whose document row could not be written, when that failed.
std::int64_t WriteRows(DocumentStore& store, const NewDocument& target, std::vector<PendingLink>& pending,
                       std::int64_t& tried) {
  DatabaseConnection& connection = store.Connection();
  // A drawing named like its model carries the model's ID, so the ID is
  // unique only among documents of one kind.
  if (const std::optional<std::string> holder = store.IdHolder(target.id, target.kind))
    throw RegistrationRefused(
        fmt::format("the {} {} is already registered for {}", schema::Id, target.id, KindName(*holder)));
  // A Windows path names one file whatever its case: a file two sessions
  // copied at once under names that differ only in case is registered once.
  if (const std::optional<std::int64_t> holder = store.FindUidByFile(target.fileName, target.directory))
    throw RegistrationRefused(
        fmt::format("{} is already registered, as unique ID {}", target.directory + target.fileName, *holder));
  const std::vector<Link> links = Links(store, target.document.references);
  const std::int64_t uid = store.NextUniqueId();
  if (uid > std::numeric_limits<std::int32_t>::max())
    throw RegistrationRefused("the document table has no unique ID left");

  Row row = target.fields;
  row.Add(schema::UniqueId, uid);
  row.Add(schema::Project, target.document.script.project);
  row.Add(schema::Kind, target.kind);
  row.Add(schema::FileName, target.fileName);
  row.Add(schema::FileDirectory, target.directory);
  row.Add(schema::State, std::string(schema::CheckedInState));
  row.Add(schema::CreatedBy, target.document.user);
  std::string columns;
  for (const std::string& column : row.columns) columns += (columns.empty() ? "" : ", ") + column;
  try {
    connection.Execute(fmt::format("INSERT INTO {} ({}) VALUES ({})", schema::DocumentTable, columns,
                                   Placeholders(row.columns.size())),
                       row.values);
  } catch (const DatabaseError&) {
    tried = uid;
    throw;
  }
  store.AddFoldedPath(target.fileName, target.directory);

  const std::string insertLink = fmt::format("INSERT INTO {} ({}, {}, {}) VALUES (?, ?, ?)", schema::ParentChildTable,
                                             schema::ParentUniqueId, schema::ChildUniqueId, schema::ParentChildIndex);
  std::vector<PendingLink> stillPending;
  for (const Link& link : links) {
    if (link.child != 0) {
      connection.Execute(insertLink, {uid, link.child, std::int64_t{link.index}});
    } else {
      stillPending.push_back({uid, link.childKey, link.index});
    }
  }
  const std::string key = UpperCaseKey(target.document.path);
  for (const PendingLink& waiting : pending) {
    if (waiting.childKey == key) {
      connection.Execute(insertLink, {waiting.parent, uid, std::int64_t{waiting.index}});
    } else {
      stillPending.push_back(waiting);
    }
  }
  pending = std::move(stillPending);
  return uid;
}

// The checked target of a registration. Throws RegistrationRefused.
NewDocument Target(DocumentStore& store, const SavedDocument& document) {
  NewDocument target{document, ScriptFields(store, document.script), "",
                     "",       FileNamePart(document.path),          DirectoryPart(document.path)};
  target.id = TextOf(target.fields, schema::Id);
  if (target.id.empty())
    throw RegistrationRefused(fmt::format("the script file gives no {} for the new document", schema::Id));
  if (target.directory.empty() || target.fileName.empty())
    throw RegistrationRefused(fmt::format("{} is not a full path of a file", document.path));
  target.kind = install::KindFromExtension(document.path, document.shortExtensionsOff);
  return target;
}

// The attempts of one registration, each between begin and commit, undone by
// rollback when it fails.
std::int64_t Attempt(DocumentStore& store, const NewDocument& target, std::vector<PendingLink>& pending,
                     const std::function<void()>& begin, const std::function<void()>& commit,
                     const std::function<void()>& rollback) {
  for (int attempt = 1;; ++attempt) {
    std::int64_t tried = 0;
    std::vector<PendingLink> waiting = pending;
    begin();
    try {
      const std::int64_t uid = WriteRows(store, target, waiting, tried);
      commit();
      pending = std::move(waiting);
      return uid;
    } catch (...) {
      try {
        rollback();
      } catch (...) {
        // The first failure is the one to report.
      }
      // A client that registers without the lock may have written the same
      // unique ID after this one read the highest: that is no refusal, and
      // the next attempt reads a fresh one. Any other failure is reported.
      if (tried != 0 && attempt < kAttempts && UniqueIdTaken(store, tried)) continue;
      throw;
    }
  }
}

constexpr const char* kSavepoint = "SAVEPOINT velmora_registration";
constexpr const char* kReleaseSavepoint = "RELEASE SAVEPOINT velmora_registration";
constexpr const char* kRollbackToSavepoint = "ROLLBACK TO SAVEPOINT velmora_registration";

}  // namespace

std::int64_t RegisterDocument(DocumentStore& store, const SavedDocument& document, std::vector<PendingLink>& pending) {
  const NewDocument target = Target(store, document);
  DatabaseConnection& connection = store.Connection();
  // One registration at a time on the database, from every session: the
  // ID check, the highest unique ID and the rows are one transaction.
  return Attempt(
      store, target, pending, [&] { connection.BeginWrite(); }, [&] { connection.Commit(); },
      [&] { connection.Rollback(); });
}

RegistrationBatch::RegistrationBatch(DocumentStore& store) : store_(store) {}

RegistrationBatch::~RegistrationBatch() {
  if (!open_) return;
  store_.ForgetFoldedPaths();
  try {
    store_.Connection().Rollback();
  } catch (...) {
    // Nothing of the batch is committed either way.
  }
}

std::int64_t RegistrationBatch::Register(const SavedDocument& document, std::vector<PendingLink>& pending) {
  if (savepointsTried_ && !savepoints_) return RegisterDocument(store_, document, pending);
  const NewDocument target = Target(store_, document);
  DatabaseConnection& connection = store_.Connection();
  if (!open_) {
    // One registration lock for the whole batch, from every session.
    connection.BeginWrite();
    open_ = true;
    pendingBefore_ = pending;
    try {
      if (!savepointsTried_) {
        savepointsTried_ = true;
        try {
          connection.Execute(kSavepoint);
          connection.Execute(kReleaseSavepoint);
          savepoints_ = true;
        } catch (const DatabaseError&) {
          // A database that knows no savepoints registers each save on its own.
        }
      }
      if (savepoints_) store_.KeepFoldedPaths();
    } catch (...) {
      Rollback(pending);
      throw;
    }
    if (!savepoints_) {
      Rollback(pending);
      return RegisterDocument(store_, document, pending);
    }
  }
  // Each document in a savepoint of its own: one that is refused or fails
  // leaves the others of the batch as they are.
  return Attempt(
      store_, target, pending, [&] { connection.Execute(kSavepoint); }, [&] { connection.Execute(kReleaseSavepoint); },
      [&] {
        connection.Execute(kRollbackToSavepoint);
        connection.Execute(kReleaseSavepoint);
      });
}

void RegistrationBatch::Commit(std::vector<PendingLink>& pending) {
  if (!open_) return;
  store_.ForgetFoldedPaths();
  try {
    store_.Connection().Commit();
  } catch (...) {
    Rollback(pending);
    throw;
  }
  open_ = false;
}

void RegistrationBatch::Rollback(std::vector<PendingLink>& pending) noexcept {
  if (!open_) return;
  open_ = false;
  store_.ForgetFoldedPaths();
  pending = std::move(pendingBefore_);
  pendingBefore_.clear();
  try {
    store_.Connection().Rollback();
  } catch (...) {
    // Nothing of the batch is committed either way.
  }
}

}  // namespace velmora::host
