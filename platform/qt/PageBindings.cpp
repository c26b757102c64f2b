// Page controls and the progress bar.
#include <algorithm>
#include <functional>
#include <vector>

#include <QEvent>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>

#include "qt/KindBindings.h"

namespace velmora::qt {

namespace {

// Tabs as high as their text needs: the layout's pages are tall for their
// page control, and every pixel of the tab row is taken from them.
class CompactTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  // Only the height is capped, the width stays Qt's. With a font height of 15 the limit is 21, so
  // a 30-pixel tab shrinks to 21 while a 20-pixel one stays as it is.
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    size.setHeight(std::min(size.height(), fontMetrics().height() + 6));
    return size;
  }
};

class CompactTabWidget : public QTabWidget {
 public:
  // setTabBar is protected in QTabWidget, hence the subclass, and Qt wants it called before the
  // first tab is added.
  explicit CompactTabWidget(QWidget* parent) : QTabWidget(parent) { setTabBar(new CompactTabBar(this)); }
};

// Reports the new height of a page whenever its page area changes size. Only
// the page shown counts: the tab widget sizes a hidden page when it likes (a
// new page is 640 by 480 until first shown), which says nothing of the area.
class PageResizeWatcher : public QObject {
 public:
  PageResizeWatcher(QObject* parent, std::function<void(int)> resized)
      : QObject(parent), resized_(std::move(resized)) {}

 protected:
  // cppcheck-suppress unusedFunction ; Qt calls it
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* page = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Resize && !page->isHidden()) resized_(page->height());
    return false;
  }

 private:
  std::function<void(int)> resized_;
};

class PageControlBinding : public PageBinding {
 public:
  PageControlBinding(PageControl& pages, QTabWidget* widget)
      : PageBinding(pages, widget), pages_(pages), widget_(widget) {
    // The tab texts keep their blanks: " Name Options  " is not trimmed.
    auto* watcher = new PageResizeWatcher(widget_, [this](int height) {
      if (onPageResized) onPageResized(height);
    });
    for (const TabPage& page : pages.Pages()) {
      auto* pageWidget = new QWidget();
      pageWidget->installEventFilter(watcher);
      pageWidget->setObjectName(QString::fromStdString(page.name));
      pageWidget->setAutoFillBackground(true);
      widget_->addTab(pageWidget, QString::fromStdString(page.caption).replace('&', "&&"));
      pageWidgets_.push_back(pageWidget);
    }
    widget_->tabBar()->setExpanding(false);
    widget_->tabBar()->setElideMode(Qt::ElideNone);
    widget_->tabBar()->setUsesScrollButtons(true);
    OnUser(widget_, &QTabWidget::currentChanged, [this](int index) {
      if (index >= 0) pages_.SetValue(static_cast<std::size_t>(index));
    });
  }

  // Returns null for an index past the last page. The page widgets belong to the tab widget.
  QWidget* PageWidget(std::size_t index) const override {
    return index < pageWidgets_.size() ? pageWidgets_[index] : nullptr;
  }

 private:
  void MirrorKind(Aspect aspect, std::size_t) override {
    if (aspect == Aspect::Value) widget_->setCurrentIndex(static_cast<int>(pages_.Value()));
  }
  std::vector<Aspect> KindAspects() const override { return {Aspect::Value}; }

  PageControl& pages_;
  QTabWidget* widget_;
  std::vector<QWidget*> pageWidgets_;
};

class ProgressBarBinding : public ControlBinding {
 public:
  ProgressBarBinding(ProgressBar& bar, QProgressBar* widget) : ControlBinding(bar, widget), bar_(bar), widget_(widget) {
    widget_->setTextVisible(false);
    // The range is read once and has to be set before a value is mirrored: QProgressBar ignores
    // values outside its range.
    widget_->setRange(bar.Min(), bar.Max());
  }

 private:
  // While a run goes the bar shows its value when the window gets to
  // repaint: the bar draws itself there and then at each step it moves.
  void MirrorKind(Aspect aspect, std::size_t) override {
    if (aspect == Aspect::Value && !Batching()) Flush();
  }
  std::vector<Aspect> KindAspects() const override { return {Aspect::Value}; }
  void Flush(QDeadlineTimer = QDeadlineTimer(QDeadlineTimer::Forever)) override {
    if (widget_->value() != bar_.Value()) widget_->setValue(bar_.Value());
  }

  ProgressBar& bar_;
  QProgressBar* widget_;
};

}  // namespace

std::unique_ptr<PageBinding> BindPageControl(PageControl& pages, QWidget* parent) {
  return std::make_unique<PageControlBinding>(pages, new CompactTabWidget(parent));
}

std::unique_ptr<ControlBinding> BindProgressBar(ProgressBar& bar, QWidget* parent) {
  return std::make_unique<ProgressBarBinding>(bar, new QProgressBar(parent));
}

}  // namespace velmora::qt
