// Labels and the three kinds of button.
#include <type_traits>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "qt/KindBindings.h"

namespace velmora::qt {

namespace {

// Button captions are plain text: an "&" is not a mnemonic.
QString ButtonText(const std::string& caption) { return QString::fromStdString(caption).replace('&', "&&"); }

Qt::Alignment ToQtAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Centre: return Qt::AlignHCenter;
    case TextAlign::Right: return Qt::AlignRight;
    case TextAlign::Left: break;
  }
  return Qt::AlignLeft;
}

// A label or a button that stands on its container draws its background only
// when given a colour of its own.
bool HasOwnBackColour(const Control& control) { return control.BackColour() != colours::ButtonFace; }

class LabelBinding : public ControlBinding {
 public:
  LabelBinding(Label& label, QLabel* widget) : ControlBinding(label, widget), widget_(widget) {
    widget_->setTextFormat(Qt::PlainText);
  }

 private:
  void MirrorCaption() override { widget_->setText(QString::fromStdString(Model().Caption())); }
  void MirrorAlign() override { widget_->setAlignment(ToQtAlign(Model().Align()) | Qt::AlignTop); }
  int CaptionRoom() const override { return widget_->width(); }
  bool FillsBackground() const override { return HasOwnBackColour(Model()); }
  void MirrorKind(Aspect, std::size_t) override {}
  std::vector<Aspect> KindAspects() const override { return {}; }

  QLabel* widget_;
};

class CommandButtonBinding : public ControlBinding {
 public:
  CommandButtonBinding(CommandButton& button, QPushButton* widget) : ControlBinding(button, widget), widget_(widget) {
    OnUser(widget_, &QPushButton::clicked, [this](bool) { Model().Click(); });
  }

 private:
  void MirrorCaption() override { widget_->setText(ButtonText(Model().Caption())); }
  int CaptionRoom() const override { return widget_->width() - 6; }
  QPalette::ColorRole BackRole() const override { return QPalette::Button; }
  QPalette::ColorRole ForeRole() const override { return QPalette::ButtonText; }
  void MirrorKind(Aspect, std::size_t) override {}
  std::vector<Aspect> KindAspects() const override { return {}; }

  QPushButton* widget_;
};

// Option buttons and check boxes keep no state of their own: a click is
// handed to the model, which decides the value (an option button of an
// exclusive group selects itself and deselects the others), and the widget
// then shows the model's value.
template <typename ToggleT, typename WidgetT>
class ToggleBinding : public ControlBinding {
 public:
  ToggleBinding(ToggleT& model, WidgetT* widget) : ControlBinding(model, widget), model_(model), widget_(widget) {
    if constexpr (std::is_same_v<WidgetT, QRadioButton>) widget_->setAutoExclusive(false);
    OnUser(widget_, &WidgetT::clicked, [this](bool) {
      model_.Click();
      Mirror(Aspect::Value, 0);
    });
  }

 private:
  void MirrorCaption() override { widget_->setText(ButtonText(Model().Caption())); }
  // The box or circle and its gap come before the text.
  int CaptionRoom() const override {
    const QStyle* style = widget_->style();
    const bool radio = std::is_same_v<WidgetT, QRadioButton>;
    return widget_->width() -
           style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth) -
           style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing) - 2;
  }
  bool FillsBackground() const override { return HasOwnBackColour(Model()); }
  void MirrorKind(Aspect aspect, std::size_t) override {
    if (aspect == Aspect::Value) widget_->setChecked(model_.Value());
  }
  std::vector<Aspect> KindAspects() const override { return {Aspect::Value}; }

  ToggleT& model_;
  WidgetT* widget_;
};

}  // namespace

std::unique_ptr<ControlBinding> BindLabel(Label& label, QWidget* parent) {
  return std::make_unique<LabelBinding>(label, new QLabel(parent));
}

std::unique_ptr<ControlBinding> BindCommandButton(CommandButton& button, QWidget* parent) {
  return std::make_unique<CommandButtonBinding>(button, new QPushButton(parent));
}

std::unique_ptr<ControlBinding> BindOptionButton(OptionButton& button, QWidget* parent) {
  return std::make_unique<ToggleBinding<OptionButton, QRadioButton>>(button, new QRadioButton(parent));
}

std::unique_ptr<ControlBinding> BindCheckBox(CheckBox& box, QWidget* parent) {
  return std::make_unique<ToggleBinding<CheckBox, QCheckBox>>(box, new QCheckBox(parent));
}

}  // namespace velmora::qt
