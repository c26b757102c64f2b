/*
 * Turns the JSON text of a manifest into a Manifest and stops at the first thing wrong with an
 * InstallationError that names its place. LoadManifest reads the file and ParseManifest does the
 * work: a Reader fetches typed values out of the JSON tree, ReadDocument and ReadComponents fill
 * one document at a time, and the rules of ManifestRules judge paths and columns. Options and
 * added columns are read before the documents, because a document's kind, local copy and fields
 * depend on them. CheckDocuments then compares the finished documents with each other, and the
 * links come last.
 */
#include "install/Manifest.h"

#include <fmt/core.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "files/DocumentType.h"
#include "files/OptionSource.h"
#include "install/InstallationConfig.h"
#include "install/InstallationLayout.h"
#include "install/ManifestRules.h"
#include "install/Schema.h"

namespace velmora::install {
namespace {

using nlohmann::json;

// Reads values out of the JSON tree and names the place of every complaint.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // Callers count on this not returning: Scalar ends with it instead of a return, and the Complain
  // lambdas below end the checks of ManifestRules through it at the first complaint.
  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw InstallationError(fmt::format("{}: {}: {}", source_, place, what));
  }

  void Only(const json& object, const std::string& place, std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : object.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end()) Fail(Join(place, key), "unknown field");
    }
  }

  const json& Object(const json& value, const std::string& place) const {
    if (!value.is_object()) Fail(place, "expected an object");
    return value;
  }

  // Gives null only for an absent key. A key whose value is a JSON null is found, so the typed
  // readers refuse it instead of taking their fallback. The pointer leads into the tree and lasts
  // as long as the tree does.
  const json* Find(const json& object, std::string_view key) const {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  std::string Text(const json& object, const std::string& place, std::string_view key,
                   std::optional<std::string> fallback) const {
    const json* value = Find(object, key);
    if (value == nullptr) {
      if (!fallback) Fail(Join(place, key), "missing");
      return *fallback;
    }
    if (!value->is_string()) Fail(Join(place, key), "expected a text");
    return value->get<std::string>();
  }

  // A text, or a number taken as it is written.
  std::string Scalar(const json& value, const std::string& place) const {
    if (value.is_string()) return value.get<std::string>();
    // The parsed number is written back as text: 7 gives "7" and 1.50 gives "1.5".
    if (value.is_number()) return value.dump();
    Fail(place, "expected a text or a number");
  }

  // The fallback is not held against low and high, so a caller can pass one outside the range as a
  // mark for "not given"; ReadComponents does so with 0 for an occurrence that starts at 1.
  std::int64_t Integer(const json& object, const std::string& place, std::string_view key,
                       std::optional<std::int64_t> fallback, std::int64_t low, std::int64_t high) const {
    const json* value = Find(object, key);
    if (value == nullptr) {
      if (!fallback) Fail(Join(place, key), "missing");
      return *fallback;
    }
    if (!value->is_number_integer()) Fail(Join(place, key), "expected a whole number");
    // A whole number above the signed 64-bit range turns negative here; since the callers pass a
    // low of 0 or 1, the next check refuses it.
    const std::int64_t number = value->get<std::int64_t>();
    if (number < low || number > high) Fail(Join(place, key), fmt::format("expected {} to {}", low, high));
    return number;
  }

  bool Flag(const json& object, const std::string& place, std::string_view key, bool fallback) const {
    const json* value = Find(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) Fail(Join(place, key), "expected true or false");
    return value->get<bool>();
  }

  std::vector<std::string> Texts(const json& object, const std::string& place, std::string_view key) const {
    std::vector<std::string> texts;
    const json* value = Find(object, key);
    if (value == nullptr) return texts;
    const std::string here = Join(place, key);
    if (!value->is_array()) Fail(here, "expected a list");
    for (std::size_t i = 0; i < value->size(); ++i) {
      if (!(*value)[i].is_string()) Fail(fmt::format("{}[{}]", here, i), "expected a text");
      texts.push_back((*value)[i].get<std::string>());
    }
    return texts;
  }

  std::map<std::string, std::string> TextMap(const json& object, const std::string& place, std::string_view key) const {
    std::map<std::string, std::string> map;
    const json* value = Find(object, key);
    if (value == nullptr) return map;
    const std::string here = Join(place, key);
    Object(*value, here);
    for (const auto& [name, item] : value->items()) map[name] = Scalar(item, Join(here, name));
    return map;
  }

  // An empty place stands for the top of the document: "" and "drives" give "drives", while
  // "documents[0]" and "uid" give "documents[0].uid".
  static std::string Join(const std::string& place, std::string_view key) {
    return place.empty() ? std::string(key) : fmt::format("{}.{}", place, key);
  }

 private:
  std::string source_;
};

// Line and column of a byte offset, for a parse error a person can find.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// An entry is a plain path or an object with path, occurrence and configuration. The entries are
// read in list order, since the occurrence of an entry without an index depends on those before
// it.
std::vector<ManifestComponent> ReadComponents(const Reader& reader, const json& document, const std::string& place) {
  std::vector<ManifestComponent> components;
  const json* list = reader.Find(document, "components");
  if (list == nullptr) return components;
  const std::string here = place + ".components";
  if (!list->is_array()) reader.Fail(here, "expected a list");
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = fmt::format("{}[{}]", here, i);
    const json& item = (*list)[i];
    ManifestComponent component;
    if (item.is_string()) {
      component.path = item.get<std::string>();
      // 0 marks an index not given; the manifest cannot write it itself, because the range of the
      // field starts at 1.
      component.occurrence = 0;
    } else {
      reader.Object(item, at);
      reader.Only(item, at, {"path", "occurrence", "configuration"});
      component.path = reader.Text(item, at, "path", std::nullopt);
      component.occurrence = static_cast<int>(reader.Integer(item, at, "occurrence", 0, 1, 1'000'000));
      component.configuration = reader.Text(item, at, "configuration", "");
    }
    CheckDocumentPath(component.path, [&](const std::string& what) { reader.Fail(at, what); });
    // Without an index the n-th use of a component is occurrence n.
    if (component.occurrence == 0) {
      // Every earlier entry of the same path counts, whatever its own index. The paths A, B, A get
      // 1, 1, 2; if the first A states occurrence 5, the second A still gets 2.
      int uses = 1;
      for (const ManifestComponent& earlier : components) uses += SamePath(earlier.path, component.path) ? 1 : 0;
      component.occurrence = uses;
    }
    components.push_back(component);
  }
  return components;
}

// Reads what the item says by itself. Without a stated kind or local_copy, ParseManifest completes
// these two afterwards. addedColumns must already be complete, or a field for an added column
// would be refused as unknown.
ManifestDocument ReadDocument(const Reader& reader, const json& item, const std::string& place,
                              const std::vector<std::string>& addedColumns) {
  reader.Object(item, place);
  reader.Only(item, place,
              {"uid", "id", "path", "kind", "fields", "state", "checked_out_by", "configuration", "project",
               "components", "views", "in_context", "row", "file", "shared_copy", "local_copy", "payload_size"});
  ManifestDocument document;
  document.place = place;
  document.uid = static_cast<std::int32_t>(
      reader.Integer(item, place, "uid", std::nullopt, 1, std::numeric_limits<std::int32_t>::max()));
  document.id = reader.Text(item, place, "id", std::nullopt);
  document.kind = reader.Text(item, place, "kind", "");
  if (!document.kind.empty() && document.kind != "A" && document.kind != "P" && document.kind != "D" &&
      document.kind != "G" && document.kind != "0")
    reader.Fail(place + ".kind",
                fmt::format("unknown document kind \"{}\" (A, P, D, G, or 0 for a project)", document.kind));
  // Only a stated "0" makes a project here: its path may then be missing, and its file defaults to
  // none.
  const bool project = document.kind == "0";
  document.path = reader.Text(item, place, "path", project ? std::optional<std::string>("") : std::nullopt);
  if (!document.path.empty())
    CheckDocumentPath(document.path, [&](const std::string& what) { reader.Fail(place + ".path", what); });

  document.fields = reader.TextMap(item, place, "fields");
  // A named entry, not a structured binding: clang before 16 cannot capture one in the lambda.
  for (const auto& field : document.fields)
    CheckFieldValue(field.first, field.second, addedColumns, [&](const std::string& what) {
      reader.Fail(fmt::format("{}.fields.{}", place, field.first), what);
    });

  document.state = reader.Text(item, place, "state", std::string(schema::CheckedInState));
  document.checkedOutBy = reader.Text(item, place, "checked_out_by", "");
  // Left without a value when absent, so that an absent configuration stays apart from an empty
  // one.
  if (reader.Find(item, "configuration")) document.configuration = reader.Text(item, place, "configuration", "");
  document.project = reader.Text(item, place, "project", "");
  document.components = ReadComponents(reader, item, place);
  document.views = reader.Texts(item, place, "views");
  document.inContext = reader.Texts(item, place, "in_context");
  for (std::size_t i = 0; i < document.views.size(); ++i)
    CheckDocumentPath(document.views[i],
                      [&](const std::string& w) { reader.Fail(fmt::format("{}.views[{}]", place, i), w); });
  for (std::size_t i = 0; i < document.inContext.size(); ++i)
    CheckDocumentPath(document.inContext[i],
                      [&](const std::string& w) { reader.Fail(fmt::format("{}.in_context[{}]", place, i), w); });

  document.row = reader.Flag(item, place, "row", true);
  document.file = reader.Flag(item, place, "file", !project);
  // Catches a project that asks for a file without a path, and any other document whose path is
  // given as "" unless it sets file to false.
  if (document.file && document.path.empty()) reader.Fail(place + ".file", "a document without a path has no file");
  document.sharedCopy = reader.Flag(item, place, "shared_copy", false);
  if (reader.Find(item, "local_copy")) document.localCopy = reader.Flag(item, place, "local_copy", false);
  document.payloadSize = static_cast<std::size_t>(reader.Integer(item, place, "payload_size", 256, 0, 1 << 30));
  return document;
}

void CheckDocuments(const Reader& reader, const Manifest& manifest) {
  std::map<std::int32_t, std::string> uids;
  std::map<std::string, std::string> paths;
  for (const ManifestDocument& document : manifest.documents) {
    // emplace leaves an entry that is already there alone and returns it, so the message can name
    // both documents: with uid 7 in documents[0] and documents[2] it reads "documents[2].uid: 7 is
    // the unique ID of documents[0] too".
    auto [uid, fresh] = uids.emplace(document.uid, document.place);
    if (!fresh)
      reader.Fail(document.place + ".uid", fmt::format("{} is the unique ID of {} too", document.uid, uid->second));
    // Documents without a path do not clash with each other; only stated paths have to be unique.
    if (document.path.empty()) continue;
    auto [path, unique] = paths.emplace(PathKey(document.path), document.place);
    if (!unique)
      reader.Fail(document.place + ".path", fmt::format("{} is the path of {} too", document.path, path->second));
  }
}

}  // namespace

std::string KindFromExtension(std::string_view path, bool shortExtensionsOff) {
  // The wizard's own classing, with the option's answer known in advance.
  class KnownOption : public OptionSource {
   public:
    explicit KnownOption(bool off) : off_(off) {}
    // The name is not looked at: every option asked for gets this answer. "-1" is the value
    // ParseManifest takes as set, and no value stands for an option that is not set.
    std::optional<std::string> GetOption(std::string_view) override {
      return off_ ? std::optional<std::string>("-1") : std::nullopt;
    }

   private:
    bool off_;
  };
  KnownOption option(shortExtensionsOff);
  return GetDocumentType(path, option).code;
}

Manifest ParseManifest(std::string_view jsonText, const std::string& source) {
  json root;
  try {
    // parse_error has to be caught first, since json::exception is its base and would take it
    // without line and column.
    root = json::parse(jsonText.begin(), jsonText.end());
  } catch (const json::parse_error& failure) {
    // The library counts bytes from 1, so byte 1 is offset 0; a 0 stays 0, as the subtraction
    // would wrap around to a huge unsigned value.
    const auto [line, column] = LineAndColumn(jsonText, failure.byte == 0 ? 0 : failure.byte - 1);
    throw InstallationError(fmt::format("{}:{}:{}: not JSON: {}", source, line, column, failure.what()));
  } catch (const json::exception& failure) {
    // A number too large for a double is no parse error to the library, but no manifest either.
    throw InstallationError(fmt::format("{}: not JSON: {}", source, failure.what()));
  }
  Reader reader(source);
  reader.Object(root, "(top)");
  reader.Only(root, "",
              {"documents", "projects", "options", "drives", "users", "current_project", "links", "added_columns",
               "unrelated", "library_folders", "library_folder_example"});

  Manifest manifest;
  manifest.source = source;
  manifest.options = reader.TextMap(root, "", "options");
  manifest.drives = reader.TextMap(root, "", "drives");
  manifest.projects = reader.Texts(root, "", "projects");
  manifest.addedColumns = reader.Texts(root, "", "added_columns");
  for (std::size_t i = 0; i < manifest.addedColumns.size(); ++i)
    CheckAddedColumn(manifest.addedColumns[i],
                     [&](const std::string& what) { reader.Fail(fmt::format("added_columns[{}]", i), what); });
  manifest.currentProject =
      reader.Text(root, "", "current_project", manifest.projects.empty() ? "" : manifest.projects.front());
  manifest.unrelated = reader.Integer(root, "", "unrelated", 0, 0, 100'000'000);
  manifest.libraryFolders = reader.Texts(root, "", "library_folders");
  manifest.libraryFolderExample = reader.Text(root, "", "library_folder_example", "");

  const std::string user =
      manifest.options.count("USER_NAME") ? manifest.options.at("USER_NAME") : std::string(layout::DefaultUser);
  // An absent list gives the one user named by the options or the default; a list given as []
  // stays empty.
  manifest.users = reader.Find(root, "users") ? reader.Texts(root, "", "users") : std::vector<std::string>{user};
  const bool shortExtensionsOff = manifest.options.count("DONT_ASSOCIATE_PRT_ASM_DRW_EXTENSIONS_TO_SW") &&
                                  manifest.options.at("DONT_ASSOCIATE_PRT_ASM_DRW_EXTENSIONS_TO_SW") == "-1";

  if (const json* documents = reader.Find(root, "documents")) {
    if (!documents->is_array()) reader.Fail("documents", "expected a list");
    for (std::size_t i = 0; i < documents->size(); ++i) {
      // The item is still needed after ReadDocument, because a localCopy of false does not tell a
      // stated false from an absent field.
      const json& item = (*documents)[i];
      ManifestDocument document = ReadDocument(reader, item, fmt::format("documents[{}]", i), manifest.addedColumns);
      if (document.kind.empty()) document.kind = KindFromExtension(document.path, shortExtensionsOff);
      // The user's own document being modified has its working copy in the local check-out directory.
      if (!reader.Find(item, "local_copy"))
        document.localCopy = document.state == schema::BeingModifiedState && document.checkedOutBy == user;
      manifest.documents.push_back(std::move(document));
    }
  }
  CheckDocuments(reader, manifest);

  if (const json* links = reader.Find(root, "links")) {
    if (!links->is_array()) reader.Fail("links", "expected a list");
    for (std::size_t i = 0; i < links->size(); ++i) {
      const std::string at = fmt::format("links[{}]", i);
      const json& item = reader.Object((*links)[i], at);
      reader.Only(item, at, {"parent", "child", "index"});
      const std::int64_t most = std::numeric_limits<std::int32_t>::max();
      // Both ends are checked for range only, so a link may name a uid no document carries. The
      // index may be 0 here, while the occurrence of a component starts at 1.
      manifest.links.push_back({static_cast<std::int32_t>(reader.Integer(item, at, "parent", std::nullopt, 1, most)),
                                static_cast<std::int32_t>(reader.Integer(item, at, "child", std::nullopt, 1, most)),
                                static_cast<int>(reader.Integer(item, at, "index", 1, 0, 1'000'000))});
    }
  }
  return manifest;
}

Manifest LoadManifest(const std::filesystem::path& file) {
  // Binary mode keeps each CR, so the byte offset of a parse error fits the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw InstallationError(fmt::format("{}: cannot read the manifest", file.string()));
  std::ostringstream text;
  text << in.rdbuf();
  return ParseManifest(text.str(), file.string());
}

}  // namespace velmora::install
