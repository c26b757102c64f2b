/*
 * Carries a control's state into its widget: Mirror writes one aspect, MirrorAll runs it over the
 * common aspects and then the kind's own, and kind-specific work goes to virtual hooks. The same
 * object reports failed user actions and puts off column fitting until the event loop runs again
 * or a batch ends.
 */
#include "qt/ControlBinding.h"

#include <QMessageBox>
#include <QTimer>

#include "form/WizardForm.h"
#include "qt/Fonts.h"
#include "qt/Units.h"

namespace velmora::qt {

ControlBinding::ControlBinding(Control& control, QWidget* widget) : control_(control), widget_(widget) {
  widget_->setObjectName(QString::fromStdString(control.Name()));
}

// The connected lambdas hold this binding, and FormView destroys the bindings before their
// widgets, so no connection may outlive it.
ControlBinding::~ControlBinding() {
  for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
}

void ControlBinding::MirrorAll() {
  for (Aspect aspect : {Aspect::Place, Aspect::Font, Aspect::BackColour, Aspect::ToolTip, Aspect::Align,
                        Aspect::Caption, Aspect::Enabled, Aspect::Visible}) {
    Mirror(aspect, 0);
  }
  for (Aspect aspect : KindAspects()) Mirror(aspect, 0);
}

void ControlBinding::Mirror(Aspect aspect, std::size_t index) {
  // Setters below can emit the widget's signals; while this scope lives, OnUser drops them instead
  // of passing them back to the model.
  MirrorScope scope(*this);
  switch (aspect) {
    case Aspect::Caption:
      MirrorCaption();
      MirrorFont();
      break;
    case Aspect::ToolTip: widget_->setToolTip(QString::fromStdString(control_.ToolTip())); break;
    case Aspect::Place:
      widget_->setGeometry(placer_ ? placer_(control_.Place()) : ToPixels(control_.Place()));
      // A new width changes the caption's room, so the font is fitted again.
      MirrorFont();
      break;
    case Aspect::Font: MirrorFont(); break;
    case Aspect::BackColour:
    case Aspect::ForeColour: MirrorColours(); break;
    case Aspect::Visible:
      widget_->setVisible(control_.Visible());
      MirrorVisible();
      break;
    case Aspect::Enabled: widget_->setEnabled(control_.Enabled()); break;
    case Aspect::Align: MirrorAlign(); break;
    default: MirrorKind(aspect, index); break;
  }
}

void ControlBinding::MirrorFont() {
  // Starts from the control's font, not the widget's, so that an earlier shrink is undone once
  // there is room. A command button 80 pixels wide leaves 74 for its caption.
  QFont font = ToQFont(control_.Font());
  const int room = CaptionRoom();
  if (room > 0 && !control_.Caption().empty())
    font = FitToWidth(font, QString::fromStdString(control_.Caption()), room);
  widget_->setFont(font);
}

void ControlBinding::MirrorColours() {
  QPalette palette = widget_->palette();
  palette.setColor(BackRole(), ToQColor(control_.BackColour()));
  // A disabled control keeps its back colour (DupAssembly stays red) but
  // shows its text greyed, as the style draws disabled text.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, ForeRole(), ToQColor(control_.ForeColour()));
  }
  widget_->setPalette(palette);
  widget_->setAutoFillBackground(FillsBackground());
}

}  // namespace velmora::qt

namespace velmora::qt {

void ControlBinding::ShowFailure(const char* what) const {
  QMessageBox::warning(widget_->window(), QString::fromUtf8(WizardForm::Title.data(), WizardForm::Title.size()),
                       QString::fromUtf8(what));
}

void ControlBinding::FitColumnsLater() {
  // One queued fit serves all requests made before it runs.
  if (fitPending_) return;
  if (Batching()) {
    fitAfterBatch_ = true;
    return;
  }
  fitPending_ = true;
  QTimer::singleShot(0, widget_, [this] {
    fitPending_ = false;
    FitColumns();
  });
}

}  // namespace velmora::qt
