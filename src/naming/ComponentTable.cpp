/*
 * Keeps lists of component ids and file names, with a set beside each list that answers membership
 * without a scan. Append and Clear update list and set together, which keeps the two in step.
 */
#include "naming/ComponentTable.h"

#include <charconv>

#include "form/UpperCaseKey.h"
#include "pdm/SqlIdentifier.h"
#include "pdm/TrimBlanks.h"

namespace velmora {

std::optional<std::int32_t> UidNumber(std::string_view uid) {
  std::string_view text = TrimBlanks(uid);
  if (!IsUniqueIdNumber(text)) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);  // from_chars takes "-" only
  std::int32_t number = 0;
  // The result is not examined, so this relies on IsUniqueIdNumber admitting just numbers that
  // fit. "+12" arrives here as "12" and gives 12.
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

void UidSequence::Append(std::string uid) {
  // An id that is no number is still listed as text, but ContainsUid will not find it.
  if (const auto number = UidNumber(uid)) numbers_.insert(*number);
  TextSequence::Append(std::move(uid));
}

bool UidSequence::ContainsUid(std::string_view uid) const {
  const auto number = UidNumber(uid);
  return number && numbers_.contains(*number);
}

void UidSequence::Clear() {
  TextSequence::Clear();
  numbers_.clear();
}

void FileNameSequence::Append(std::string name) {
  // The key is made before name is moved into the list.
  upperCased_.insert(UpperCaseKey(name));
  TextSequence::Append(std::move(name));
}

bool FileNameSequence::ContainsIgnoreCase(std::string_view text) const {
  return upperCased_.contains(UpperCaseKey(text));
}

void FileNameSequence::Clear() {
  TextSequence::Clear();
  upperCased_.clear();
}

void ResetComponentTable(ComponentTable& table) {
  table.KeptUids.Clear();
  table.FilteredUids.Clear();
  table.InContextUids.Clear();
  table.InContextPaths.Clear();
  table.NewPaths.Clear();
  table.SourceFileNames.Clear();
  table.DrawingUids.Clear();
  table.DrawingNewPaths.Clear();
}

}  // namespace velmora
