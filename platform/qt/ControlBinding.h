#pragma once

#include <exception>
#include <functional>
#include <vector>

#include <QDeadlineTimer>
#include <QObject>
#include <QPalette>
#include <QWidget>

#include "form/Control.h"

namespace velmora::qt {

// One model control and the widget that shows it. The binding mirrors every
// change of the control into the widget, and its kind turns what the user
// does in the widget into calls on the control, so that the control's events
// fire as they would without a window.
class ControlBinding {
 public:
  ControlBinding(Control& control, QWidget* widget);
  // Cuts the connections first: a widget may signal while it is destroyed.
  virtual ~ControlBinding();
  ControlBinding(const ControlBinding&) = delete;
  ControlBinding& operator=(const ControlBinding&) = delete;

  Control& Model() const { return control_; }
  QWidget* Widget() const { return widget_; }

  // Where the control's place lands in pixels; by default at 96 dpi. A page
  // control may pack the controls of its pages closer.
  using Placer = std::function<QRect(const Geometry&)>;
  void SetPlacer(Placer placer) { placer_ = std::move(placer); }

  // Brings the widget in line with every property of the control.
  void MirrorAll();
  // Brings the widget in line with one change of the control.
  void Mirror(Aspect aspect, std::size_t index);

  // While a run goes, a list or a tree keeps its new rows back and shows
  // them a batch at a time when told to Flush (which the view does whenever
  // the window gets to repaint), as many as it makes until the deadline;
  // work that a whole batch of changes needs once (fitting columns) waits
  // until EndBatch.
  void BeginBatch() { batching_ = true; }
  void EndBatch() {
    batching_ = false;
    Flush();
    if (fitAfterBatch_) {
      fitAfterBatch_ = false;
      FitColumnsLater();
    }
  }
  virtual void Flush(QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever)) { (void)until; }

 protected:
  // The aspects of the kind (value, text, rows...); index as the change gives it.
  virtual void MirrorKind(Aspect aspect, std::size_t index) = 0;
  // The kind's aspects that MirrorAll brings over, in order.
  virtual std::vector<Aspect> KindAspects() const = 0;
  virtual void MirrorCaption() {}
  // The pixels the caption has across, for shrinking a substitute font that
  // is too wide; 0 for a control whose text is not fitted.
  virtual int CaptionRoom() const { return 0; }
  virtual void MirrorAlign() {}
  // After the widget was shown or hidden as the control is.
  virtual void MirrorVisible() {}
  // The palette roles the control's back and fore colours go to.
  virtual QPalette::ColorRole BackRole() const { return QPalette::Window; }
  virtual QPalette::ColorRole ForeRole() const { return QPalette::WindowText; }
  // Whether the widget paints its own background; labels and the like show
  // their container through unless given a colour of their own.
  virtual bool FillsBackground() const { return false; }

  // True while the binding writes into its widget: the widget's signals
  // are then echoes, not user actions.
  bool Mirroring() const { return mirroring_ > 0; }
  // Whether a run goes (BeginBatch).
  bool Batching() const { return batching_; }
  // Columns are fitted to their texts once the changes of the moment are
  // over, not for every change (fitting measures every item); while a run
  // goes, once it has ended.
  void FitColumnsLater();
  virtual void FitColumns() {}

  // Connects a signal of one of the binding's widgets to a user action; the
  // action is skipped while the binding mirrors. The action is the edge of
  // the user's step: what fails in it is shown, and the window goes on.
  template <typename Sender, typename Signal, typename Action>
  void OnUser(Sender* sender, Signal signal, Action action) {
    connections_.push_back(QObject::connect(sender, signal, widget_, [this, action](auto&&... args) {
      if (Mirroring()) return;
      try {
        action(args...);
      } catch (const std::exception& error) {
        ShowFailure(error.what());
      }
    }));
  }

  // Marks a stretch of code as mirroring.
  class MirrorScope {
   public:
    explicit MirrorScope(ControlBinding& binding) : binding_(binding) { ++binding_.mirroring_; }
    ~MirrorScope() { --binding_.mirroring_; }
    MirrorScope(const MirrorScope&) = delete;
    MirrorScope& operator=(const MirrorScope&) = delete;

   private:
    ControlBinding& binding_;
  };

 private:
  void MirrorColours();
  void MirrorFont();
  void ShowFailure(const char* what) const;

  Control& control_;
  QWidget* widget_;
  Placer placer_;
  int mirroring_ = 0;
  bool batching_ = false;
  bool fitPending_ = false;
  bool fitAfterBatch_ = false;
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace velmora::qt
