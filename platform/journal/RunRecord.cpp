/*
 * Turns a finished run into text and back, and into the journal from which it can be undone.
 * RunText writes a heading, one line for each header value and object, and a closing "end";
 * ParseRunRecord accepts only text that reaches that "end". The two must change together, as
 * keywords and field counts are spelled out in both. The run's number is not in the text, so it
 * has to be set on the record before UndoJournalText uses it.
 */
#include "journal/RunRecord.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "journal/JournalFields.h"
#include "journal/JournalRecord.h"

namespace velmora::journal {

namespace {

// Compared as a whole line when reading, so any change to it makes records already written
// unreadable.
constexpr std::string_view kHeading = "velmora duplication run 1";

}  // namespace

std::size_t RunRecord::Copies() const {
  return static_cast<std::size_t>(
      std::count_if(objects.begin(), objects.end(), [](const RunObject& object) { return !object.Directory(); }));
}

std::size_t RunRecord::Registered() const {
  return static_cast<std::size_t>(
      std::count_if(objects.begin(), objects.end(), [](const RunObject& object) { return !object.uniqueId.empty(); }));
}

std::string RunText(const RunRecord& record) {
  std::string text = fmt::format("{}\nuser\t{}\nwhen\t{}\nhost\t{}\nsource\t{}\ntop\t{}\n", kHeading,
                                 EscapedField(record.user), EscapedField(record.when), EscapedField(record.host),
                                 EscapedField(record.sourceTop), EscapedField(record.newTop));
  for (const RunObject& object : record.objects) {
    const FileIdentity& id = object.identity;
    // The parser checks these counts: 3 fields after "dir", 7 after "copy". A directory's size and
    // modification time are not kept.
    text += object.Directory() ? fmt::format("dir\t{}\t{}\t{}\n", EscapedField(object.path), id.device, id.inode)
                               : fmt::format("copy\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", EscapedField(object.path),
                                             EscapedField(object.source), id.device, id.inode, id.size, id.modifiedNs,
                                             EscapedField(object.uniqueId));
  }
  // Written only for a run that was undone; an absent line reads back as an empty value.
  if (!record.undone.empty()) text += fmt::format("undone\t{}\n", EscapedField(record.undone));
  return text + "end\n";
}

RunRecord ParseRunRecord(std::string_view text) {
  RunRecord record;
  std::size_t start = 0;
  bool headed = false;
  // Only lines with a line end are seen, so an "end" that lost its own is ignored and the text is
  // refused below.
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!headed) {
      if (line != kHeading) throw JournalError("it is not a duplication's run record");
      headed = true;
      continue;
    }
    const std::vector<std::string> fields = SplitFields(line);
    const std::string& keyword = fields[0];
    const auto wants = [&](std::size_t count) {
      // The keyword is itself a field, hence the one more: a "dir" line splits into 4.
      if (fields.size() != count + 1) throw JournalError(fmt::format("\"{}\" takes {} fields", keyword, count));
    };
    if (keyword == "end") {
      wants(0);
      // start is already past this line's end, so it equals the size only when nothing follows.
      if (start != text.size()) throw JournalError("lines after \"end\"");
      return record;
    }
    // These lines may come in any order; a repeated one overwrites the value, and a missing one is
    // not reported.
    std::string* value = keyword == "user"     ? &record.user
                         : keyword == "when"   ? &record.when
                         : keyword == "host"   ? &record.host
                         : keyword == "source" ? &record.sourceTop
                         : keyword == "top"    ? &record.newTop
                         : keyword == "undone" ? &record.undone
                                               : nullptr;
    if (value) {
      wants(1);
      *value = UnescapedField(fields[1]);
    } else if (keyword == "dir") {
      wants(3);
      record.objects.push_back({UnescapedField(fields[1]),
                                "",
                                {NumberField<std::uint64_t>(fields[2]), NumberField<std::uint64_t>(fields[3])},
                                ""});
    } else if (keyword == "copy") {
      wants(7);
      record.objects.push_back({UnescapedField(fields[1]),
                                UnescapedField(fields[2]),
                                {NumberField<std::uint64_t>(fields[3]), NumberField<std::uint64_t>(fields[4]),
                                 NumberField<std::int64_t>(fields[5]), NumberField<std::int64_t>(fields[6])},
                                UnescapedField(fields[7])});
      // An empty source is what marks a plan entry as a directory, so such a copy would be taken
      // for one.
      if (record.objects.back().source.empty()) throw JournalError("a copy without its source");
    } else {
      throw JournalError(fmt::format("an unknown record \"{}\"", keyword));
    }
  }
  // Records are written whole and then renamed into place.
  throw JournalError("it does not end with \"end\"");
}

// Rebuilds the journal as the run would have left it: the whole plan first, then the line naming
// the run, then what was made and registered. Objects keep the record's order, which becomes the
// order of the plan.
std::string UndoJournalText(const RunRecord& record, std::string_view host) {
  std::vector<PlannedCreation> plan;
  for (const RunObject& object : record.objects) plan.push_back({object.path, object.source});
  std::string text = PlanText(plan, host) + UndoLine(record.number);
  for (const RunObject& object : record.objects) {
    text += StepLine(JournalStep::Made, object.path, object.identity);
    if (!object.uniqueId.empty()) text += StepLine(JournalStep::Registered, object.path);
  }
  // The copies' references were replaced during the run, so their bytes need no longer match their
  // sources; this step records that.
  return text + StepLine(JournalStep::References, {});
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  // The result has 20 characters and its terminator, which fits; strftime leaves the buffer
  // unspecified when it does not.
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace velmora::journal
