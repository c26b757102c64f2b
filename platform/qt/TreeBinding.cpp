// Tree views: nodes with their images, expansion and selection.
#include <vector>

#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>

#include "qt/KindBindings.h"

namespace velmora::qt {

namespace {

// What an item was last given: the image key, and the icons it came from.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kIconsRole = Qt::UserRole + 2;

class TreeBinding : public ControlBinding {
 public:
  TreeBinding(TreeView& tree, QTreeWidget* widget, BindingSite site)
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
        FillItem(*items_[index - 1], tree_.Node(index));
        break;
      case Aspect::NodesCleared:
        widget_->clear();
        items_.clear();
        break;
      case Aspect::Selection: MirrorSelection(); return;
      case Aspect::ImageList: MirrorNodes(); break;
      default: return;
    }
    FitColumnLater();
  }
  std::vector<Aspect> KindAspects() const override { return {Aspect::ImageList}; }
  // Once the changes of the moment (or the wizard's run) are over.
  void FitColumnLater() {
    if (fitPending_) return;
    if (Batching()) {
      fitAfterBatch_ = true;
      return;
    }
    fitPending_ = true;
    QTimer::singleShot(0, widget_, [this] {
      fitPending_ = false;
      widget_->header()->resizeSections(QHeaderView::ResizeToContents);
    });
  }
  void BatchEnded() override {
    if (!fitAfterBatch_) return;
    fitAfterBatch_ = false;
    FitColumnLater();
  }
  // A tree that is not shown (AsmTree) makes its items only once it is.
  void MirrorVisible() override {
    if (!tree_.Visible() || items_.size() == tree_.NodeCount()) return;
    Flush();
    MirrorSelection();
    FitColumnLater();
  }

  void MirrorNodes() {
    widget_->clear();
    items_.clear();
    Flush();
    MirrorSelection();
  }
  // The nodes not shown yet, in one go: the children of a new node go into
  // its item before that is in the tree, and the new children of a node
  // shown already are added to it together.
  void Flush() override {
    const std::size_t first = items_.size() + 1;
    if (!tree_.Visible() || first > tree_.NodeCount()) return;
    MirrorScope scope(*this);
    QList<QTreeWidgetItem*> roots;
    std::vector<std::pair<std::size_t, QList<QTreeWidgetItem*>>> toShown;
    for (std::size_t i = first; i <= tree_.NodeCount(); ++i) {
      const TreeNode& node = tree_.Node(i);
      auto* item = new QTreeWidgetItem();
      item->setData(0, Qt::UserRole, static_cast<qulonglong>(node.index));
      FillItem(*item, node);
      if (node.parent == 0) {
        roots.push_back(item);
      } else if (node.parent >= first) {
        items_[node.parent - 1]->addChild(item);
      } else {
        if (toShown.empty() || toShown.back().first != node.parent)
          toShown.emplace_back(node.parent, QList<QTreeWidgetItem*>());
        toShown.back().second.push_back(item);
      }
      items_.push_back(item);
    }
    widget_->addTopLevelItems(roots);
    for (auto& [parent, children] : toShown) items_[parent - 1]->addChildren(children);
    // An item takes its expansion only once it is in the tree.
    for (std::size_t i = first; i <= items_.size(); ++i)
      if (tree_.Node(i).expanded) items_[i - 1]->setExpanded(true);
  }
  // Only what differs is written: each write of an item shown makes the
  // tree look the item up among its shown rows.
  void FillItem(QTreeWidgetItem& item, const TreeNode& node) {
    const QString text = QString::fromStdString(node.text);
    if (item.text(0) != text) item.setText(0, text);
    const QString image = QString::fromStdString(node.image);
    const IconSet* icons = iconsOf_ ? iconsOf_(tree_.ImageListName()) : nullptr;
    const auto iconsId = static_cast<qulonglong>(reinterpret_cast<quintptr>(icons));
    if (item.data(0, kImageRole).toString() != image || item.data(0, kIconsRole).toULongLong() != iconsId) {
      item.setData(0, kImageRole, image);
      item.setData(0, kIconsRole, iconsId);
      item.setIcon(0, icons ? icons->ForKey(node.image) : QIcon());
    }
    if (item.isExpanded() != node.expanded) item.setExpanded(node.expanded);
  }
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
  QTreeWidget* widget_;
  std::function<const IconSet*(const std::string&)> iconsOf_;
  // The item of node i is items_[i - 1]: nodes are numbered as they are added.
  std::vector<QTreeWidgetItem*> items_;
  bool fitPending_ = false;
  bool fitAfterBatch_ = false;
};

}  // namespace

std::unique_ptr<ControlBinding> BindTreeView(TreeView& tree, const BindingSite& site) {
  return std::make_unique<TreeBinding>(tree, new QTreeWidget(site.parent), site);
}

}  // namespace velmora::qt
