/*
 * Writes the lines of a journal and reads them back into a JournalRecord. PlanText gives the
 * opening, from the heading to "planned"; the other writers give single lines to append after it.
 * ParseJournal takes the version from the heading and passes each whole line, split into fields,
 * to Read, which fills the record in line order, so a line can depend on those before it. A
 * changed line format has to change on both the writing and the reading side.
 */
#include "journal/JournalRecord.h"

#include <fmt/format.h>

#include "journal/JournalFields.h"

namespace velmora::journal {

namespace {

constexpr std::string_view kHeadingStem = "velmora duplication journal ";
// The version PlanText writes. ParseJournal compares the heading with its own literals, so a
// higher number here needs a branch there, or new journals are refused.
constexpr int kVersion = 2;

std::string_view Keyword(JournalStep step) {
  switch (step) {
    case JournalStep::Made: return "made";
    case JournalStep::Copying: return "copying";
    case JournalStep::Copied: return "copied";
    case JournalStep::References: return "references";
    case JournalStep::Registration: return "registration";
    case JournalStep::Registered: return "registered";
  }
  return "";
}

// Applies one line to the record and throws JournalError when the line does not fit what was read
// before it. The keyword is not counted by wants: wants(2) asks for three fields in all.
void Read(JournalRecord& record, const std::vector<std::string>& fields) {
  const std::string& keyword = fields[0];
  const auto wants = [&](std::size_t count) {
    if (fields.size() != count + 1) throw JournalError(fmt::format("\"{}\" takes {} fields", keyword, count));
  };
  // Nothing is made before the plan is whole, so a step before it is damage.
  if (keyword != "dir" && keyword != "copy" && keyword != "planned" && keyword != "host" && !record.planned)
    throw JournalError(fmt::format("\"{}\" before the plan", keyword));
  // The records a version 1 journal does not know.
  if (record.version < 2 && (keyword == "host" || keyword == "made"))
    throw JournalError(fmt::format("\"{}\" in a version 1 journal", keyword));
  if (keyword == "host") {
    wants(1);
    if (!record.plan.empty()) throw JournalError("\"host\" inside the plan");
    record.host = UnescapedField(fields[1]);
  } else if (keyword == "dir") {
    wants(1);
    // An empty source is what marks a directory, here as in PlanText.
    record.plan.push_back({UnescapedField(fields[1]), ""});
  } else if (keyword == "copy") {
    wants(2);
    record.plan.push_back({UnescapedField(fields[1]), UnescapedField(fields[2])});
  } else if (keyword == "planned") {
    wants(0);
    record.planned = true;
  } else if (keyword == "copying") {
    wants(1);
    record.copying.insert(UnescapedField(fields[1]));
  } else if (keyword == "made") {
    // What a copy held when it was made may follow its object.
    if (fields.size() != 6) wants(3);
    // A second "made" of the same path replaces the first.
    FileIdentity& made = record.made[UnescapedField(fields[1])];
    made = {NumberField<std::uint64_t>(fields[2]), NumberField<std::uint64_t>(fields[3])};
    if (fields.size() == 6) {
      made.size = NumberField<std::int64_t>(fields[4]);
      made.modifiedNs = NumberField<std::int64_t>(fields[5]);
    }
  } else if (keyword == "copied") {
    // Version 2 adds what the copy holds, when it was known.
    if (fields.size() != 2) wants(record.version < 2 ? 1 : 3);
    const std::string path = UnescapedField(fields[1]);
    record.copied.insert(path);
    if (fields.size() == 4) {
      // Only size and time are replaced; device and inode stay those of the "made" line, which
      // therefore has to come first.
      const auto made = record.made.find(path);
      if (made == record.made.end()) throw JournalError(fmt::format("\"copied\" of {} before its \"made\"", path));
      made->second.size = NumberField<std::int64_t>(fields[2]);
      made->second.modifiedNs = NumberField<std::int64_t>(fields[3]);
    }
  } else if (keyword == "references") {
    wants(0);
    record.references = true;
  } else if (keyword == "registration") {
    wants(0);
    record.registration = true;
  } else if (keyword == "registered") {
    wants(1);
    record.registered.push_back(UnescapedField(fields[1]));
  } else if (keyword == "undo") {
    wants(1);
    record.undoOf = NumberField<int>(fields[1]);
  } else if (keyword == "committed") {
    wants(0);
    // An undoOf of 0 means no undo, so the "undo" line has to stand before this one.
    if (record.undoOf == 0) throw JournalError("\"committed\" outside an undo");
    record.committed = true;
  } else if (keyword == "ended") {
    wants(0);
    record.ended = true;
  } else {
    throw JournalError(fmt::format("an unknown record \"{}\"", keyword));
  }
}

}  // namespace

// "planned" comes last, so a plan cut short by a crash is read as not planned, and RecoverDeadRuns
// then removes the journal without undoing anything. An empty host still writes its TAB, which
// gives the two fields Read asks for.
std::string PlanText(const std::vector<PlannedCreation>& plan, std::string_view host) {
  std::string text = fmt::format("{}{}\nhost\t{}\n", kHeadingStem, kVersion, EscapedField(host));
  for (const PlannedCreation& entry : plan) {
    text += entry.source.empty() ? fmt::format("dir\t{}\n", EscapedField(entry.path))
                                 : fmt::format("copy\t{}\t{}\n", EscapedField(entry.path), EscapedField(entry.source));
  }
  return text + "planned\n";
}

// A negative size means that size and time are not known, and both are then left out. A "made"
// line thus has six fields or four and a "copied" line four or two, the counts Read accepts for
// version 2.
std::string StepLine(JournalStep step, std::string_view path, const FileIdentity& identity) {
  if (step == JournalStep::References || step == JournalStep::Registration) return fmt::format("{}\n", Keyword(step));
  if (step == JournalStep::Made && identity.size >= 0)
    return fmt::format("made\t{}\t{}\t{}\t{}\t{}\n", EscapedField(path), identity.device, identity.inode, identity.size,
                       identity.modifiedNs);
  if (step == JournalStep::Made)
    return fmt::format("made\t{}\t{}\t{}\n", EscapedField(path), identity.device, identity.inode);
  if (step == JournalStep::Copied && identity.size >= 0)
    return fmt::format("copied\t{}\t{}\t{}\n", EscapedField(path), identity.size, identity.modifiedNs);
  // Reached by "copying", "registered" and a "copied" of unknown size.
  return fmt::format("{}\t{}\n", Keyword(step), EscapedField(path));
}

std::string EndLine() { return "ended\n"; }

// Read accepts this line only after "planned".
std::string UndoLine(int run) { return fmt::format("undo\t{}\n", run); }

std::string CommittedLine() { return "committed\n"; }

JournalRecord ParseJournal(std::string_view text) {
  JournalRecord record;
  // A file the crash left before its heading was whole holds no plan.
  if (text.find('\n') == std::string_view::npos) return record;
  const std::string_view heading = text.substr(0, text.find('\n'));
  // The whole heading is compared, so one ending in "10" is not taken for version 1.
  if (heading == std::string(kHeadingStem) + "1") record.version = 1;
  else if (heading == std::string(kHeadingStem) + "2") record.version = 2;
  else throw JournalError("it is not a duplication journal");
  std::size_t start = text.find('\n') + 1;
  // Only text closed by a newline is read: after "planned\ncopying\tA" the unfinished "copying" is
  // dropped, as a crash may have cut the last append. A whole line that is damaged throws instead,
  // wherever it stands.
  for (std::size_t end = text.find('\n', start); end != std::string_view::npos; end = text.find('\n', start)) {
    Read(record, SplitFields(text.substr(start, end - start)));
    start = end + 1;
  }
  return record;
}

}  // namespace velmora::journal
