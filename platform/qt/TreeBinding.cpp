// Tree views: nodes with their images, expansion and selection.
#include <vector>

#include <QHeaderView>
#include <QTreeWidget>

#include "qt/KindBindings.h"

namespace velmora::qt {

namespace {

// A tree widget that can be told to lay its rows out afresh when next shown:
// expanding an item of a laid-out tree inserts its rows into the tree's
// list of shown rows there and then, one item at a time, while expanding
// many items before one fresh layout costs that layout alone.
class NodeTreeWidget : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  using QTreeWidget::scheduleDelayedItemsLayout;
};

// A node that shows its text and image as the tree has them now: they are
// read when the view draws or measures the item, not copied into it (a run
// adds and then renames tens of thousands of nodes, of which a few are ever
// drawn). Its data for Qt::UserRole is the node's number. The icons (null for
// none) outlive the item: the view's widgets go before its icons.
class NodeItem : public QTreeWidgetItem {
 public:
  NodeItem(const TreeView& tree, std::size_t node, const IconSet* icons) : tree_(tree), node_(node), icons_(icons) {}
  QVariant data(int column, int role) const override {
    if (column != 0 || node_ > tree_.NodeCount()) return QTreeWidgetItem::data(column, role);
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole: return QString::fromStdString(tree_.Node(node_).text);
      case Qt::DecorationRole: return icons_ ? icons_->ForKey(tree_.Node(node_).image) : QIcon();
      case Qt::UserRole: return static_cast<qulonglong>(node_);
      default: return QTreeWidgetItem::data(column, role);
    }
  }
  // Its text or image changed: the view draws the item again.
  using QTreeWidgetItem::emitDataChanged;

 private:
  const TreeView& tree_;
  std::size_t node_;
  const IconSet* icons_;
};

class TreeBinding : public ControlBinding {
 public:
  TreeBinding(TreeView& tree, NodeTreeWidget* widget, BindingSite site)
      : ControlBinding(tree, widget), tree_(tree), widget_(widget), iconsOf_(std::move(site.iconsOf)) {
    widget_->setHeaderHidden(true);
    widget_->setColumnCount(1);
    widget_->setUniformRowHeights(true);
    widget_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The column is as wide as the texts it shows, fitted once a batch of
    // changes is over: a header that fits itself to its contents measures
    // the shown nodes again for every node that changes.
    widget_->header()->setSectionResizeMode(QHeaderView::Fixed);
    widget_->header()->setStretchLastSection(false);
    OnUser(widget_, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item, int) { tree_.ClickNode(NodeOf(item)); });
    OnUser(widget_, &QTreeWidget::itemExpanded,
           [this](QTreeWidgetItem* item) { tree_.SetExpanded(NodeOf(item), true); });
    OnUser(widget_, &QTreeWidget::itemCollapsed,
           [this](QTreeWidgetItem* item) { tree_.SetExpanded(NodeOf(item), false); });
  }

 private:
  QPalette::ColorRole BackRole() const override { return QPalette::Base; }
  QPalette::ColorRole ForeRole() const override { return QPalette::Text; }

  void MirrorKind(Aspect aspect, std::size_t index) override {
    switch (aspect) {
      case Aspect::NodeAdded:
        if (Batching()) return;  // shown at the next Flush
        Flush();
        break;
      case Aspect::NodeChanged:
        if (index > items_.size()) return;  // kept back: shown as it is then
        if (Batching()) {
          changed_.push_back(index);
          return;
        }
        FillItem(index, tree_.Node(index));
        break;
      case Aspect::NodesCleared:
        widget_->clear();
        items_.clear();
        changed_.clear();
        break;
      case Aspect::Selection: MirrorSelection(); return;
      case Aspect::ImageList: MirrorNodes(); break;
      default: return;
    }
    FitColumnsLater();
  }
  std::vector<Aspect> KindAspects() const override { return {Aspect::ImageList}; }
  void FitColumns() override { widget_->header()->resizeSections(QHeaderView::ResizeToContents); }
  // A tree that is not shown (AsmTree) makes its items only once it is.
  void MirrorVisible() override {
    if (!tree_.Visible() || items_.size() == tree_.NodeCount()) return;
    Flush();
    MirrorSelection();
    FitColumnsLater();
  }

  void MirrorNodes() {
    widget_->clear();
    items_.clear();
    changed_.clear();
    Flush();
    MirrorSelection();
  }
  // The nodes not shown yet, in one go: the children of a new node go into
  // its item before that is in the tree, and the new children of a node
  // shown already are added to it together.
  void Flush(QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever)) override {
    FlushChanges();
    const std::size_t first = items_.size() + 1;
    if (!tree_.Visible() || first > tree_.NodeCount()) return;
    MirrorScope scope(*this);
    const IconSet* icons = Icons();
    QList<QTreeWidgetItem*> roots;
    std::vector<std::pair<std::size_t, QList<QTreeWidgetItem*>>> toShown;
    for (std::size_t i = first; i <= tree_.NodeCount(); ++i) {
      if (i % 256 == 0 && until.hasExpired()) break;
      const TreeNode& node = tree_.Node(i);
      auto* item = new NodeItem(tree_, i, icons);
      items_.push_back(item);
      if (node.parent == 0) {
        roots.push_back(item);
      } else if (node.parent >= first) {
        items_[node.parent - 1]->addChild(item);
      } else {
        if (toShown.empty() || toShown.back().first != node.parent)
          toShown.emplace_back(node.parent, QList<QTreeWidgetItem*>());
        toShown.back().second.push_back(item);
      }
    }
    widget_->addTopLevelItems(roots);
    for (auto& [parent, children] : toShown) items_[parent - 1]->addChildren(children);
    // An item takes its expansion only once it is in the tree.
    bool laidOutAfresh = false;
    for (std::size_t i = first; i <= items_.size(); ++i) {
      if (!tree_.Node(i).expanded) continue;
      if (!laidOutAfresh) widget_->scheduleDelayedItemsLayout();
      laidOutAfresh = true;
      items_[i - 1]->setExpanded(true);
    }
    FitColumnsLater();
  }
  // The nodes shown already that changed while the run went: the items
  // read their texts and images themselves, so the tree is drawn again once
  // (telling it of each item would make it look for the item among its
  // shown rows, one at a time), and the expansions that changed are made.
  void FlushChanges() {
    if (changed_.empty()) return;
    MirrorScope scope(*this);
    std::vector<std::size_t> expanding;
    for (std::size_t i : changed_)
      if (items_[i - 1]->isExpanded() != tree_.Node(i).expanded) expanding.push_back(i);
    changed_.clear();
    widget_->viewport()->update();
    if (!expanding.empty()) widget_->scheduleDelayedItemsLayout();
    for (std::size_t i : expanding) items_[i - 1]->setExpanded(tree_.Node(i).expanded);
    FitColumnsLater();
  }
  // A node shown already changed outside a run.
  void FillItem(std::size_t i, const TreeNode& node) {
    NodeItem& item = *items_[i - 1];
    item.emitDataChanged();
    if (item.isExpanded() != node.expanded) item.setExpanded(node.expanded);
  }
  const IconSet* Icons() const { return iconsOf_ ? iconsOf_(tree_.ImageListName()) : nullptr; }
  void MirrorSelection() {
    const std::size_t selected = tree_.SelectedIndex();
    if (selected > items_.size()) Flush();
    if (selected == 0 || selected > items_.size()) {
      widget_->setCurrentItem(nullptr);
      widget_->clearSelection();
    } else {
      widget_->setCurrentItem(items_[selected - 1]);
    }
  }
  std::size_t NodeOf(const QTreeWidgetItem* item) const {
    return item ? static_cast<std::size_t>(item->data(0, Qt::UserRole).toULongLong()) : 0;
  }

  TreeView& tree_;
  NodeTreeWidget* widget_;
  std::function<const IconSet*(const std::string&)> iconsOf_;
  // The item of node i is items_[i - 1]: nodes are numbered as they are added.
  std::vector<NodeItem*> items_;
  // Nodes shown already that changed while a run goes (some more than once).
  std::vector<std::size_t> changed_;
};

}  // namespace

std::unique_ptr<ControlBinding> BindTreeView(TreeView& tree, const BindingSite& site) {
  return std::make_unique<TreeBinding>(tree, new NodeTreeWidget(site.parent), site);
}

}  // namespace velmora::qt
