/*
 * Renders the same collected facts twice: as sections of plain text for a reader, and as one JSON
 * object for a program. The text leaves out the two failure sections when they have nothing to
 * tell, while the JSON carries the same members each time, empty or not. Neither form looks
 * anything up or changes the facts, so both rest on what was collected before.
 */
#include "DuplicationText.h"

#include "TextTable.h"

namespace velmora::dupwiz {
namespace {

using Json = nlohmann::ordered_json;

void PrintCopies(const DuplicationFacts& facts, std::ostream& out) {
  out << "Copied (" << facts.copies.size() << ")\n";
  std::vector<std::vector<std::string>> rows;
  for (const CopiedDocument& copy : facts.copies) rows.push_back({copy.sourcePath, "->", copy.newPath});
  PrintTable(rows, out);
}

void PrintRegistered(const DuplicationFacts& facts, const PhysicalNames& names, std::ostream& out) {
  out << "\nRegistered (" << facts.registered.size() << ")\n";
  // With nothing registered the heading stays, with its 0, and no table of column names follows
  // it.
  if (facts.registered.empty()) return;
  std::vector<std::vector<std::string>> rows{{names.fieldUniqueId, names.fieldId, "FILE"}};
  for (const RegisteredCopy& copy : facts.registered) rows.push_back({copy.uniqueId, copy.id, copy.path});
  PrintTable(rows, out);
}

void PrintNotRegistered(const DuplicationFacts& facts, std::ostream& out) {
  if (facts.notRegistered.empty()) return;
  out << "\nNot registered (" << facts.notRegistered.size() << ")\n";
  for (const RegistrationFailure& failure : facts.notRegistered) {
    out << "  " << failure.newPath << ": " << failure.reason << '\n';
  }
}

void PrintLinksNotWritten(const DuplicationFacts& facts, std::ostream& out) {
  if (facts.linksNotWritten.empty()) return;
  out << "\nLinks not written (" << facts.linksNotWritten.size() << ")\n";
  for (const CopyLink& link : facts.linksNotWritten) out << "  " << link.parentPath << " -> " << link.childPath << '\n';
}

Json RegisteredJson(const RegisteredCopy& copy) {
  return {{"path", copy.path}, {"unique_id", copy.uniqueId}, {"id", copy.id}};
}

}  // namespace

void PrintDuplication(const DuplicationFacts& facts, const PhysicalNames& names, std::ostream& out) {
  PrintCopies(facts, out);
  PrintRegistered(facts, names, out);
  PrintNotRegistered(facts, out);
  PrintLinksNotWritten(facts, out);
  // The text names only what was opened; the reason in notOpened goes into the JSON alone, as
  // "not_opened".
  out << "\nOpened: " << (facts.opened.empty() ? "nothing" : facts.opened) << '\n';
  out << "New top document: " << facts.topCopy;
  // topRegistered is filled only when a confirmed copy has the path of the top document. Otherwise
  // the line ends after the path.
  if (!facts.topRegistered.uniqueId.empty()) {
    out << " (" << names.fieldUniqueId << ' ' << facts.topRegistered.uniqueId << ", " << names.fieldId << ' '
        << facts.topRegistered.id << ')';
  }
  out << '\n';
}

Json DuplicationJson(const DuplicationFacts& facts) {
  // Json::array() makes an empty list print as [], where a default-constructed value would print
  // as null.
  Json copies = Json::array();
  for (const CopiedDocument& copy : facts.copies) {
    copies.push_back({{"source", copy.sourcePath}, {"copy", copy.newPath}, {"source_unique_id", copy.sourceUid}});
  }
  Json registered = Json::array();
  for (const RegisteredCopy& copy : facts.registered) registered.push_back(RegisteredJson(copy));
  Json notRegistered = Json::array();
  for (const RegistrationFailure& failure : facts.notRegistered) {
    notRegistered.push_back({{"path", failure.newPath}, {"reason", failure.reason}});
  }
  Json linksNotWritten = Json::array();
  for (const CopyLink& link : facts.linksNotWritten)
    linksNotWritten.push_back({{"parent", link.parentPath}, {"child", link.childPath}});
  Json json;
  json["finished"] = facts.finished;
  json["copies"] = std::move(copies);
  json["registered"] = std::move(registered);
  json["not_registered"] = std::move(notRegistered);
  json["links_not_written"] = std::move(linksNotWritten);
  json["opened"] = facts.opened;
  json["not_opened"] = facts.notOpened;
  json["open_documents"] = facts.openDocuments;
  // Without a confirmed row for the top document, a row holding only its planned path stands in,
  // so that "top_document" keeps its three members, with "unique_id" and "id" empty.
  json["top_document"] =
      RegisteredJson(facts.topRegistered.path.empty() ? RegisteredCopy{facts.topCopy, "", ""} : facts.topRegistered);
  return json;
}

}  // namespace velmora::dupwiz
