#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QWidget>

#include "form/WizardForm.h"
#include "qt/ControlBinding.h"
#include "qt/Icons.h"

class QCloseEvent;
class QResizeEvent;

namespace velmora::qt {

class PageBinding;

// The window of a wizard form: one widget per control, made from the
// control's kind and its layout data, each named like its control. The view
// follows every change of the form and hands every user action to it; it
// keeps no state of its own. The form must outlive the view.
class FormView : public QWidget {
 public:
  explicit FormView(WizardForm& form, QWidget* parent = nullptr);
  ~FormView() override;

  // The widget of the control named name, or null (an image list has none).
  QWidget* WidgetOf(std::string_view name) const;
  template <typename W>
  W* WidgetAs(std::string_view name) const {
    return qobject_cast<W*>(WidgetOf(name));
  }
  // The icons of the image list named name, or null.
  const IconSet* IconsOf(const std::string& name) const;

  // While a run of the wizard goes: handles the window's events (it
  // repaints, takes the click on "Cancel" or the close box) when the last
  // time is kEventsEveryMs ago, else does nothing. The form calls it after
  // each of its changes; a run may call it between its steps too.
  void KeepLive();
  static constexpr qint64 kEventsEveryMs = 40;

 protected:
  // Closing the window is the user leaving the wizard, as "Exit" is.
  void closeEvent(QCloseEvent* event) override;
  // A window made larger than laid out: each control follows it as its
  // growth says.
  void resizeEvent(QResizeEvent* event) override;

 private:
  ControlBinding* Bind(Control& control);
  QWidget* ParentOf(const Control& control);
  void OnChange(const ControlChange& change);
  QRect PlaceOnPage(const Control& pageControl, const Geometry& place) const;
  void FitPages(const Control& pageControl, int pageHeight);
  // The extra size the pages of a page control have in the window as it is.
  QSize Extra(const Control& pageControl) const;
  // Where a control laid out at laidOut goes when its window or page has extra pixels.
  static QRect Grown(const QRect& laidOut, const Control& control, const QSize& extra);

  WizardForm& form_;
  std::map<std::string, std::unique_ptr<IconSet>, std::less<>> iconSets_;
  std::vector<std::unique_ptr<ControlBinding>> bindings_;
  std::unordered_map<const Control*, ControlBinding*> byControl_;
  std::map<const Control*, PageBinding*> pageControls_;
  // How much closer the controls on the pages of a page control are packed
  // vertically so that they fit below its tabs; 1 where they fit as laid out.
  std::map<const Control*, double> pageScale_;
  // How much larger than laid out the window is.
  QSize extra_{0, 0};
  int observer_ = 0;
  // When the window last handled its events, in CoarseMilliseconds.
  qint64 lastEvents_ = 0;
  bool handlingEvents_ = false;
  // The close box was clicked while a run that cannot be stopped went on:
  // the window closes once it is over.
  bool closeAfterRun_ = false;
};

}  // namespace velmora::qt
