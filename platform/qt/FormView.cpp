#include "qt/FormView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QResizeEvent>

#include "qt/Fonts.h"
#include "qt/KindBindings.h"
#include "qt/Units.h"

namespace velmora::qt {

namespace {

// Milliseconds on a clock that is cheap to read, fine enough for intervals
// of FormView::kEventsEveryMs: the form pulses after each of its changes,
// hundreds of thousands of times in a large run.
qint64 CoarseMilliseconds() {
#ifdef CLOCK_MONOTONIC_COARSE
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);  // cannot fail for this clock
  return static_cast<qint64>(now.tv_sec) * 1000 + static_cast<qint64>(now.tv_nsec / 1000000);
#else
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
#endif
}

}  // namespace

FormView::FormView(WizardForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  InstallFontSubstitutes();
  setObjectName("UserForm1");
  setWindowTitle(QString::fromUtf8(WizardForm::Title.data(), static_cast<qsizetype>(WizardForm::Title.size())));
  // The window opens as laid out and may be made larger, never smaller.
  const QSize laidOut(PointsToPixels(WizardForm::ClientWidth), PointsToPixels(WizardForm::ClientHeight));
  setMinimumSize(laidOut);
  resize(laidOut);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(colours::ButtonFace));
  setPalette(palette);
  setAutoFillBackground(true);

  for (Control* control : form_.Controls()) {
    if (control->Kind() == ControlKind::ImageList) {
      iconSets_.emplace(control->Name(), std::make_unique<IconSet>(static_cast<const ImageList&>(*control)));
    }
  }
  for (Control* control : form_.Controls()) Bind(*control);
  observer_ = form_.AddObserver([this](const ControlChange& change) { OnChange(change); });
  form_.SetRunPulse([this] { KeepLive(); });
  lastEvents_ = CoarseMilliseconds();
  if (form_.IsShown()) show();
}

FormView::~FormView() {
  form_.SetRunPulse(nullptr);
  form_.RemoveObserver(observer_);
  // The bindings go before the widgets they watch, and the widgets before
  // the icons their items show.
  byControl_.clear();
  pageControls_.clear();
  bindings_.clear();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QWidget* FormView::WidgetOf(std::string_view name) const {
  const Control* control = form_.Find(name);
  const auto it = byControl_.find(control);
  return it == byControl_.end() ? nullptr : it->second->Widget();
}

const IconSet* FormView::IconsOf(const std::string& name) const {
  const auto it = iconSets_.find(name);
  return it == iconSets_.end() ? nullptr : it->second.get();
}

ControlBinding* FormView::Bind(Control& control) {
  if (const auto it = byControl_.find(&control); it != byControl_.end()) return it->second;
  const BindingSite site{ParentOf(control), [this](const std::string& name) { return IconsOf(name); }};
  std::unique_ptr<ControlBinding> binding;
  if (control.Kind() == ControlKind::PageControl) {
    std::unique_ptr<PageBinding> pages = BindPageControl(static_cast<PageControl&>(control), site.parent);
    pages->onPageResized = [this, &control](int height) { FitPages(control, height); };
    pageControls_.emplace(&control, pages.get());
    binding = std::move(pages);
  } else {
    binding = BindControl(control, site);
  }
  if (!binding) return nullptr;
  if (control.Page()) {
    const Control* owner = form_.Find(control.Page()->control);
    binding->SetPlacer([this, owner, &control](const Geometry& place) {
      return Grown(PlaceOnPage(*owner, place), control, Extra(*owner));
    });
  } else {
    binding->SetPlacer([this, &control](const Geometry& place) { return Grown(ToPixels(place), control, extra_); });
  }
  binding->MirrorAll();
  ControlBinding* bound = binding.get();
  byControl_.emplace(&control, bound);
  bindings_.push_back(std::move(binding));
  return bound;
}

// The dialog, or the page the control sits on (its page control is made
// first when it is not there yet).
QWidget* FormView::ParentOf(const Control& control) {
  if (!control.Page()) return this;
  const PagePlace& place = *control.Page();
  Control* owner = form_.Find(place.control);
  if (!owner || owner->Kind() != ControlKind::PageControl || owner == &control) {
    throw std::invalid_argument(
        fmt::format("{}: sits on \"{}\", which is no page control of the form", control.Name(), place.control));
  }
  Bind(*owner);
  QWidget* page = pageControls_.at(owner)->PageWidget(place.index);
  if (!page) {
    throw std::invalid_argument(
        fmt::format("{}: sits on page {} of {}, which has no such page", control.Name(), place.index, place.control));
  }
  return page;
}

QRect FormView::PlaceOnPage(const Control& pageControl, const Geometry& place) const {
  const QRect laidOut = ToPixels(place);
  const auto it = pageScale_.find(&pageControl);
  if (it == pageScale_.end()) return laidOut;
  const int top = static_cast<int>(std::lround(laidOut.top() * it->second));
  // Scales both edges instead of the height, so touching controls still touch. At 0.8, a control
  // with top 100 and height 20 gets top 80, lower edge 96 and height 16. The + 1 is there because
  // QRect::bottom() is the last row inside.
  const int bottom = static_cast<int>(std::lround((laidOut.bottom() + 1) * it->second));
  return QRect(laidOut.left(), top, laidOut.width(), bottom - top);
}

// The layout's pages may reach below the page area that the tabs leave;
// their controls then move up and shrink in height, all by one factor, so
// that nothing on a page is cut off.
void FormView::FitPages(const Control& pageControl, int pageHeight) {
  int bottom = 0;
  std::vector<ControlBinding*> onPages;
  for (const auto& binding : bindings_) {
    const Control& control = binding->Model();
    if (!control.Page() || control.Page()->control != pageControl.Name()) continue;
    // Measures the places as laid out, not as scaled, so the result does not depend on the factor
    // in force.
    bottom = std::max(bottom, ToPixels(control.Place()).bottom() + 1);
    onPages.push_back(binding.get());
  }
  // Only ever shrinks: controls reaching down to 400 on a page 360 high get 0.9, while those that
  // fit, or a page without height, get 1.
  const double scale = bottom > pageHeight && pageHeight > 0 ? static_cast<double>(pageHeight) / bottom : 1.0;
  const auto it = pageScale_.find(&pageControl);
  if (it != pageScale_.end() && it->second == scale) return;
  // Stored before the loop, because mirroring Place comes back through PlaceOnPage, which reads
  // it.
  pageScale_[&pageControl] = scale;
  for (ControlBinding* binding : onPages) binding->Mirror(Aspect::Place, 0);
}

QSize FormView::Extra(const Control& pageControl) const {
  const Growth& growth = pageControl.Grows();
  return QSize(static_cast<int>(std::lround(extra_.width() * growth.width)),
               static_cast<int>(std::lround(extra_.height() * growth.height)));
}

QRect FormView::Grown(const QRect& laidOut, const Control& control, const QSize& extra) {
  const Growth& growth = control.Grows();
  const auto share = [](int pixels, double part) { return static_cast<int>(std::lround(pixels * part)); };
  return QRect(laidOut.left() + share(extra.width(), growth.left), laidOut.top() + share(extra.height(), growth.top),
               laidOut.width() + share(extra.width(), growth.width),
               laidOut.height() + share(extra.height(), growth.height));
}

void FormView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSize extra = (size() - minimumSize()).expandedTo(QSize(0, 0));
  if (extra == extra_) return;
  extra_ = extra;
  // Page controls first: their pages' size is what the controls on them follow.
  for (const auto& binding : bindings_)
    if (binding->Model().Kind() == ControlKind::PageControl) binding->Mirror(Aspect::Place, 0);
  for (const auto& binding : bindings_)
    if (binding->Model().Kind() != ControlKind::PageControl) binding->Mirror(Aspect::Place, 0);
}

void FormView::OnChange(const ControlChange& change) {
  if (change.control == nullptr) {
    switch (change.aspect) {
      case Aspect::FormShown: show(); break;
      case Aspect::FormClosed: close(); break;
      case Aspect::RunBegun:
        for (const auto& binding : bindings_) binding->BeginBatch();
        lastEvents_ = CoarseMilliseconds();
        break;
      case Aspect::RunEnded:
        for (const auto& binding : bindings_) binding->EndBatch();
        // Not in the middle of the handler that ended the run.
        if (closeAfterRun_) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        closeAfterRun_ = false;
        break;
      default: break;
    }
    return;
  }
  const auto it = byControl_.find(change.control);
  if (it != byControl_.end()) it->second->Mirror(change.aspect, change.index);
}

void FormView::KeepLive() {
  if (handlingEvents_ || CoarseMilliseconds() - lastEvents_ < kEventsEveryMs) return;
  handlingEvents_ = true;
  // What the run changed is shown as far as a share of the interval goes:
  // the rest waits for the next time.
  const QDeadlineTimer until(kEventsEveryMs / 2);
  for (const auto& binding : bindings_) binding->Flush(until);
  QCoreApplication::processEvents();
  handlingEvents_ = false;
  lastEvents_ = CoarseMilliseconds();
}

// cppcheck-suppress unusedFunction ; Qt calls it
void FormView::closeEvent(QCloseEvent* event) {
  if (form_.IsRunning()) {
    // Closing the window while a duplication runs stops the run; the
    // wizard ends when it has. A simulation cannot be stopped: the window
    // closes when it is over.
    if (form_.CancelRun.Visible()) {
      form_.CancelRun.Click();
    } else {
      closeAfterRun_ = true;
    }
    event->ignore();
    return;
  }
  if (!form_.IsClosed()) {
    // The window's close box does what "Exit" does; a form without a
    // handler for it is simply closed.
    form_.ExitForm.Click();
    if (!form_.IsClosed()) form_.Close();
  }
  event->accept();
}

}  // namespace velmora::qt
