// Tree views: nodes with their images, expansion and selection.
#include <vector>

#include <QHeaderView>
#include <QTreeWidget>

#include "qt/KindBindings.h"

namespace velmora::qt {

namespace {

class TreeBinding : public ControlBinding {
 public:
  TreeBinding(TreeView& tree, QTreeWidget* widget, BindingSite site)
      : ControlBinding(tree, widget), tree_(tree), widget_(widget), iconsOf_(std::move(site.iconsOf)) {
    widget_->setHeaderHidden(true);
    widget_->setColumnCount(1);
    widget_->setUniformRowHeights(true);
    widget_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    widget_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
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
      case Aspect::NodeAdded: AddItem(tree_.Node(index)); break;
      case Aspect::NodeChanged: FillItem(*items_[index - 1], tree_.Node(index)); break;
      case Aspect::NodesCleared:
        widget_->clear();
        items_.clear();
        break;
      case Aspect::Selection: MirrorSelection(); break;
      case Aspect::ImageList: MirrorNodes(); break;
      default: break;
    }
  }
  std::vector<Aspect> KindAspects() const override { return {Aspect::ImageList}; }

  void MirrorNodes() {
    widget_->clear();
    items_.clear();
    for (const TreeNode& node : tree_.Nodes()) AddItem(node);
    MirrorSelection();
  }
  void AddItem(const TreeNode& node) {
    auto* item = new QTreeWidgetItem();
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(node.index));
    if (node.parent == 0) {
      widget_->addTopLevelItem(item);
    } else {
      items_[node.parent - 1]->addChild(item);
    }
    items_.push_back(item);
    FillItem(*item, node);
  }
  void FillItem(QTreeWidgetItem& item, const TreeNode& node) {
    item.setText(0, QString::fromStdString(node.text));
    const IconSet* icons = iconsOf_ ? iconsOf_(tree_.ImageListName()) : nullptr;
    item.setIcon(0, icons ? icons->ForKey(node.image) : QIcon());
    item.setExpanded(node.expanded);
  }
  void MirrorSelection() {
    const std::size_t selected = tree_.SelectedIndex();
    if (selected == 0) {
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
};

}  // namespace

std::unique_ptr<ControlBinding> BindTreeView(TreeView& tree, const BindingSite& site) {
  return std::make_unique<TreeBinding>(tree, new QTreeWidget(site.parent), site);
}

}  // namespace velmora::qt
