/*
 * Stores the rows together with indexes that lead from a tag or a sub-item text to a row number.
 * The tag index is filled as rows arrive, while the two sub-item indexes, one exact and one
 * case-folded, wait until FindBySubItem first needs them. Changes to tags and sub-items must go
 * through the methods here, which update the row and its index entries together; otherwise
 * look-ups would answer from old texts.
 */
#include "form/ListView.h"

#include <fmt/format.h>

#include <stdexcept>

#include "text/UpperCaseKey.h"

namespace velmora {

void ListView::AddColumn(std::string header) {
  columns_.push_back(std::move(header));
  Notify(Aspect::Columns);
}

void ListView::ClearColumns() {
  if (columns_.empty()) return;
  columns_.clear();
  Notify(Aspect::Columns);
}

const ListRow& ListView::Row(std::size_t k) const {
  if (k == 0 || k > rows_.size()) {
    throw std::out_of_range(fmt::format("{}: no row {} (the list holds {})", Name(), k, rows_.size()));
  }
  return rows_[k - 1];
}

// Borrows the range check of Row. The cast is allowed because this method is not const, so the
// rows it reaches are not const either.
ListRow& ListView::MutableRow(std::size_t k) { return const_cast<ListRow&>(Row(k)); }

const std::string& ListView::SubItem(std::size_t k, std::size_t n) const {
  // The result is a reference, so the empty text has to outlive the call.
  static const std::string empty;
  const auto& subItems = Row(k).subItems;
  return (n == 0 || n > subItems.size()) ? empty : subItems[n - 1];
}

void ListView::IndexSubItem(const std::string& text, std::size_t k) {
  // An index not built yet is skipped: its first look-up reads the rows as they then stand, and an
  // entry added now would be added a second time.
  if (subItemsIndexed_) bySubItem_.Add(text, k);
  if (subItemsFoldedIndexed_) bySubItemFolded_.Add(UpperCaseKey(text), k);
}

void ListView::UnindexSubItem(const std::string& text, std::size_t k) {
  if (subItemsIndexed_) bySubItem_.Remove(text, k);
  if (subItemsFoldedIndexed_) bySubItemFolded_.Remove(UpperCaseKey(text), k);
}

std::size_t ListView::AddRow(ListRow row) {
  rows_.push_back(std::move(row));
  const std::size_t k = rows_.size();
  // The tag is read from the stored row because the parameter has been moved from.
  byTag_.Add(rows_.back().tag, k);
  for (const auto& subItem : rows_.back().subItems) IndexSubItem(subItem, k);
  Notify(Aspect::RowAdded, k);
  return k;
}

void ListView::SetRowText(std::size_t k, std::string text) {
  auto& row = MutableRow(k);
  if (row.text == text) return;
  row.text = std::move(text);
  Notify(Aspect::RowChanged, k);
}

void ListView::SetRowTag(std::size_t k, std::string tag) {
  auto& row = MutableRow(k);
  if (row.tag == tag) return;
  // The old tag is the key of the index entry, so the entry has to go before the tag is
  // overwritten.
  byTag_.Remove(row.tag, k);
  row.tag = std::move(tag);
  byTag_.Add(row.tag, k);
  Notify(Aspect::RowChanged, k);
}

void ListView::SetSubItem(std::size_t k, std::size_t n, std::string text) {
  if (n == 0) throw std::out_of_range(fmt::format("{}: sub-items count from 1", Name()));
  auto& row = MutableRow(k);
  // Setting sub-item 3 of a row that has one adds two empty ones. Each is indexed as it is added,
  // so the removal below finds an entry for the empty text.
  while (row.subItems.size() < n) {
    row.subItems.emplace_back();
    IndexSubItem(row.subItems.back(), k);
  }
  auto& subItem = row.subItems[n - 1];
  if (subItem == text) return;
  UnindexSubItem(subItem, k);
  subItem = std::move(text);
  IndexSubItem(subItem, k);
  Notify(Aspect::RowChanged, k);
}

void ListView::ClearRows() {
  if (rows_.empty()) return;
  rows_.clear();
  byTag_.Clear();
  bySubItem_.Clear();
  bySubItemFolded_.Clear();
  // Returns to the unbuilt state, so refilling the list costs no sub-item indexing until the next
  // search.
  subItemsIndexed_ = false;
  subItemsFoldedIndexed_ = false;
  Notify(Aspect::RowsCleared);
}

std::size_t ListView::FindByTag(const std::string& tag) const { return byTag_.First(tag); }

std::size_t ListView::FindBySubItem(const std::string& text, LetterCase letterCase) const {
  const bool exact = letterCase == LetterCase::Exact;
  // Each letter case has its own flag and index, so an exact search never builds the folded one.
  // The members are mutable, which lets this const look-up fill them.
  bool& indexed = exact ? subItemsIndexed_ : subItemsFoldedIndexed_;
  RowIndex& index = exact ? bySubItem_ : bySubItemFolded_;
  if (!indexed) {
    for (std::size_t k = 1; k <= rows_.size(); ++k) {
      for (const std::string& subItem : rows_[k - 1].subItems) index.Add(exact ? subItem : UpperCaseKey(subItem), k);
    }
    indexed = true;
  }
  return index.First(exact ? text : UpperCaseKey(text));
}

bool ListView::EditLabel(std::size_t k, std::string newText) {
  if (!labelEdit_ || !TakesInput() || k == 0 || k > rows_.size()) return false;
  bool cancel = false;
  if (onAfterLabelEdit) {
    // The copy keeps the running handler alive if it assigns a new one to onAfterLabelEdit.
    auto handler = onAfterLabelEdit;
    handler(k, newText, cancel);
  }
  // The handler may have cleared the list; the edit then has no row to land on.
  if (cancel || k > rows_.size()) return false;
  // Text equal to the old one still counts as an accepted edit: SetRowText reports nothing, yet
  // the result is true.
  SetRowText(k, std::move(newText));
  return true;
}

void ListView::SetImageListName(std::string name) {
  if (name == imageList_) return;
  imageList_ = std::move(name);
  Notify(Aspect::ImageList);
}

}  // namespace velmora
