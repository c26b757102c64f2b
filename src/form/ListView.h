#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "form/Control.h"
#include "form/RowIndex.h"

namespace velmora {

// One row of a report-style list view. subItems[0] is SubItems(1).
struct ListRow {
  std::string text;
  std::string tag;
  std::string smallIcon;  // an image key
  std::vector<std::string> subItems;
};

enum class LetterCase { Exact, Ignore };

// A report-style list: column headers and rows. Rows are numbered from 1 in
// list order; 0 means "no row". Finding a row by tag or by sub-item gives
// the first row in list order whose tag (or one of whose sub-items) equals the
// text as a whole; both are look-ups in an index, kept up to date by every
// change of a row.
class ListView : public Control {
 public:
  explicit ListView(std::string name) : Control(std::move(name), ControlKind::ListView) {}

  const std::vector<std::string>& Columns() const { return columns_; }
  void AddColumn(std::string header);
  void ClearColumns();

  std::size_t RowCount() const { return rows_.size(); }
  // All rows in list order; element 0 is row 1.
  const std::vector<ListRow>& Rows() const { return rows_; }
  // Row k, from 1; a number outside the list throws std::out_of_range.
  const ListRow& Row(std::size_t k) const;
  // SubItems(n) of row k, from 1; "" when the row has no such sub-item.
  const std::string& SubItem(std::size_t k, std::size_t n) const;

  // Appends a row and returns its number.
  std::size_t AddRow(ListRow row);
  void SetRowText(std::size_t k, std::string text);
  void SetRowTag(std::size_t k, std::string tag);
  // Sets SubItems(n) of row k (from 1), adding empty sub-items before it.
  void SetSubItem(std::size_t k, std::size_t n, std::string text);
  void ClearRows();

  std::size_t FindByTag(const std::string& tag) const;
  // Letter case is compared unless told otherwise (file names from the host
  // and from a document's references may differ in case).
  std::size_t FindBySubItem(const std::string& text, LetterCase letterCase = LetterCase::Exact) const;

  // Whether the user may edit the text of a row.
  bool LabelEdit() const { return labelEdit_; }
  void SetLabelEdit(bool labelEdit) { labelEdit_ = labelEdit; }
  // The user has edited the text of row k to newText: onAfterLabelEdit runs
  // with the row still holding its old text; unless it sets cancel, the row
  // then takes newText (as the handler left it). False when the list takes no
  // label edits or input, k names no row, or the edit was cancelled.
  bool EditLabel(std::size_t k, std::string newText);
  std::function<void(std::size_t row, std::string& newText, bool& cancel)> onAfterLabelEdit;

  // The name of the image list the row icons come from ("" for none).
  const std::string& ImageListName() const { return imageList_; }
  void SetImageListName(std::string name);

 private:
  ListRow& MutableRow(std::size_t k);
  void IndexSubItem(const std::string& text, std::size_t k);
  void UnindexSubItem(const std::string& text, std::size_t k);

  std::vector<std::string> columns_;
  std::vector<ListRow> rows_;
  RowIndex byTag_;
  // The sub-item indexes are made at their first look-up and kept up to date
  // from then on: a plan of ten thousand rows that is only shown never pays
  // for them.
  mutable RowIndex bySubItem_;
  mutable RowIndex bySubItemFolded_;
  mutable bool subItemsIndexed_ = false;
  mutable bool subItemsFoldedIndexed_ = false;
  bool labelEdit_ = false;
  std::string imageList_;
};

}  // namespace velmora
