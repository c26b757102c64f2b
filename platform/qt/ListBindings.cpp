// List boxes and report-style list views.
#include <map>
#include <tuple>

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "qt/KindBindings.h"

namespace velmora::qt {

namespace {

// Binds a list box to a QListWidget both ways: row changes and double clicks go to the model, and
// the model's items and index are copied to the widget. The model is held by reference and must
// outlive the binding.
class ListBoxBinding : public ControlBinding {
 public:
  ListBoxBinding(ListBox& list, QListWidget* widget) : ControlBinding(list, widget), list_(list), widget_(widget) {
    widget_->setSelectionMode(QAbstractItemView::SingleSelection);
    widget_->setUniformItemSizes(true);
    // Qt reports row -1 when no row is current, and that value is passed on as it is.
    OnUser(widget_, &QListWidget::currentRowChanged, [this](int row) { list_.SetListIndex(row); });
    OnUser(widget_, &QListWidget::itemDoubleClicked,
           [this](QListWidgetItem* item) { list_.DblClickItem(static_cast<std::size_t>(widget_->row(item))); });
  }

 private:
  QPalette::ColorRole BackRole() const override { return QPalette::Base; }
  QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
  void MirrorKind(Aspect aspect, std::size_t) override {
    if (aspect == Aspect::Items) {
      widget_->clear();
      for (const std::string& item : list_.Items()) widget_->addItem(QString::fromStdString(item));
    }
    // clear() drops the current row, so a refill sets it again once the rows exist. A ListIndex of
    // -1 leaves no row current.
    if (aspect == Aspect::Items || aspect == Aspect::ListIndex) widget_->setCurrentRow(list_.ListIndex());
  }
  std::vector<Aspect> KindAspects() const override { return {Aspect::Items}; }

  ListBox& list_;
  QListWidget* widget_;
};

// Measures each distinct cell of a column once while the list's columns are
// fitted: the rows of a list differ only in their texts and icons (the same
// font, flags and style), so cells of one column with the same text and icon
// are as wide, and a plan's rows repeat their directories many times.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!fitting_) return QStyledItemDelegate::sizeHint(option, index);
    Cell cell{index.column(), qvariant_cast<QIcon>(index.data(Qt::DecorationRole)).cacheKey(),
              index.data(Qt::DisplayRole).toString()};
    const auto known = measured_.find(cell);
    if (known != measured_.end()) return known->second;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    measured_.emplace(std::move(cell), size);
    return size;
  }

  // While the columns are fitted.
  class Fitting {
   public:
    explicit Fitting(CellDelegate& delegate) : delegate_(delegate) { delegate_.fitting_ = true; }
    ~Fitting() {
      delegate_.fitting_ = false;
      delegate_.measured_.clear();
    }
    Fitting(const Fitting&) = delete;
    Fitting& operator=(const Fitting&) = delete;

   private:
    CellDelegate& delegate_;
  };

 private:
  using Cell = std::tuple<int, qint64, QString>;  // column, icon, text
  bool fitting_ = false;
  mutable std::map<Cell, QSize> measured_;
};

// Hands a finished label edit to the model instead of writing it into the
// item: the model's after-edit event decides, and the row shows its verdict.
class LabelEditDelegate : public CellDelegate {
 public:
  LabelEditDelegate(QObject* parent, std::function<void(int row, const QString& text)> edited)
      : CellDelegate(parent), edited_(std::move(edited)) {}

  // A null editor makes the view refuse the edit. The editable flag belongs to the whole item, so
  // the column can only be told apart here.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Only the row's own text is editable, not its sub-items.
    return index.column() == 0 ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
  }
  // cppcheck-suppress unusedFunction ; Qt calls it
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && edited_) edited_(index.row(), line->text());
  }
  // An editor still open when the window goes commits into nothing.
  void Detach() { edited_ = nullptr; }

 private:
  std::function<void(int, const QString&)> edited_;
};

// A row that shows its texts as the list has them now: they are read when
// the view draws or measures the row, not copied into the item (a run adds
// thousands of rows, of which a few are ever drawn).
class RowItem : public QTreeWidgetItem {
 public:
  RowItem(const ListView& list, std::size_t row) : list_(list), row_(row) {}
  QVariant data(int column, int role) const override {
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || column < 0 || row_ > list_.RowCount())
      return QTreeWidgetItem::data(column, role);
    const ListRow& row = list_.Row(row_);
    if (column == 0) return QString::fromStdString(row.text);
    const auto n = static_cast<std::size_t>(column) - 1;
    return n < row.subItems.size() ? QVariant(QString::fromStdString(row.subItems[n])) : QVariant();
  }
  // Its texts changed: the view draws the row again.
  using QTreeWidgetItem::emitDataChanged;

 private:
  const ListView& list_;
  std::size_t row_;
};

class ListViewBinding : public ControlBinding {
 public:
  ListViewBinding(ListView& list, QTreeWidget* widget, BindingSite site)
      : ControlBinding(list, widget), list_(list), widget_(widget), iconsOf_(std::move(site.iconsOf)) {
    widget_->setRootIsDecorated(false);
    widget_->setUniformRowHeights(true);
    widget_->setAllColumnsShowFocus(true);
    widget_->header()->setSectionsMovable(false);
    widget_->header()->setStretchLastSection(true);
    if (list.LabelEdit()) {
      delegate_ = new LabelEditDelegate(widget_, [this](int row, const QString& text) {
        if (!Mirroring()) list_.EditLabel(static_cast<std::size_t>(row) + 1, text.toStdString());
      });
      cells_ = delegate_;
      widget_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::SelectedClicked);
    } else {
      cells_ = new CellDelegate(widget_);
      widget_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    widget_->setItemDelegate(cells_);
    OnUser(widget_, &QTreeWidget::itemClicked, [this](QTreeWidgetItem*, int) { list_.Click(); });
    OnUser(widget_, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem*, int) { list_.DblClick(); });
  }
  ~ListViewBinding() override {
    if (delegate_) delegate_->Detach();
  }

 private:
  QPalette::ColorRole BackRole() const override { return QPalette::Base; }
  QPalette::ColorRole ForeRole() const override { return QPalette::Text; }

  void MirrorKind(Aspect aspect, std::size_t index) override {
    switch (aspect) {
      case Aspect::Columns: MirrorColumns(); break;
      case Aspect::RowAdded:
        if (!Batching()) Flush();  // else shown at the next Flush
        break;
      case Aspect::RowChanged:
        // A row kept back is shown as it is then.
        if (index <= Shown()) {
          auto& item = static_cast<RowItem&>(*widget_->topLevelItem(static_cast<int>(index) - 1));
          FillItem(item, list_.Row(index));
          item.emitDataChanged();
        }
        break;
      case Aspect::RowsCleared: widget_->clear(); break;
      case Aspect::ImageList: MirrorRows(); break;
      default: break;
    }
  }
  std::vector<Aspect> KindAspects() const override { return {Aspect::Columns, Aspect::ImageList}; }

  void MirrorColumns() {
    QStringList headers;
    for (const std::string& column : list_.Columns()) headers << QString::fromStdString(column);
    widget_->setColumnCount(std::max<int>(1, static_cast<int>(headers.size())));
    widget_->setHeaderLabels(headers);
    widget_->setHeaderHidden(headers.isEmpty());
    FitColumnsLater();
  }
  void MirrorRows() {
    widget_->clear();
    Flush();
  }
  std::size_t Shown() const { return static_cast<std::size_t>(widget_->topLevelItemCount()); }
  // The rows not shown yet, in one go (as many as the deadline lets).
  void Flush(QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever)) override {
    const std::size_t first = Shown() + 1;
    if (first > list_.RowCount()) return;
    MirrorScope scope(*this);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (list_.LabelEdit()) flags |= Qt::ItemIsEditable;
    QList<QTreeWidgetItem*> items;
    for (std::size_t k = first; k <= list_.RowCount(); ++k) {
      if (k % 256 == 0 && until.hasExpired()) break;
      auto* item = new RowItem(list_, k);
      item->setFlags(flags);
      FillItem(*item, list_.Row(k));
      items.push_back(item);
    }
    widget_->addTopLevelItems(items);
    FitColumnsLater();
  }
  // The row's icon; its texts it reads itself.
  void FillItem(QTreeWidgetItem& item, const ListRow& row) {
    const IconSet* icons = iconsOf_ ? iconsOf_(list_.ImageListName()) : nullptr;
    item.setIcon(0, icons ? icons->ForKey(row.smallIcon) : QIcon());
  }
  void FitColumns() override {
    const CellDelegate::Fitting fitting(*cells_);
    for (int c = 0; c + 1 < widget_->columnCount(); ++c) widget_->resizeColumnToContents(c);
  }

  ListView& list_;
  QTreeWidget* widget_;
  std::function<const IconSet*(const std::string&)> iconsOf_;
  CellDelegate* cells_ = nullptr;
  LabelEditDelegate* delegate_ = nullptr;
};

}  // namespace

// The widget is created as a child of parent, which ties its lifetime to the window's object tree.
std::unique_ptr<ControlBinding> BindListBox(ListBox& list, QWidget* parent) {
  return std::make_unique<ListBoxBinding>(list, new QListWidget(parent));
}

std::unique_ptr<ControlBinding> BindListView(ListView& list, const BindingSite& site) {
  return std::make_unique<ListViewBinding>(list, new QTreeWidget(site.parent), site);
}

}  // namespace velmora::qt
