// Input boxes: one-line and multi-line text boxes, and the combo box.
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "qt/KindBindings.h"

namespace velmora::qt {

namespace {

// The model separates lines with CR LF, Qt with LF.
QString ToWidgetText(const std::string& text) {
  return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
// Works on a copy, as replace changes the string in place. It expects LF alone, as toPlainText
// delivers it: "a\nb" becomes "a\r\nb".
std::string ToModelText(const QString& text) {
  return QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
}

// The bars are fixed on or off rather than shown as needed, so the model's setting alone decides.
Qt::ScrollBarPolicy Policy(bool shown) { return shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; }

// Gives the input kinds a common pair of palette roles, so that their colours go to the field's
// background and its text.
class InputBinding : public ControlBinding {
 public:
  using ControlBinding::ControlBinding;

 private:
  QPalette::ColorRole BackRole() const override { return QPalette::Base; }
  QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
};

class LineEditBinding : public InputBinding {
 public:
  LineEditBinding(TextBox& box, QLineEdit* widget) : InputBinding(box, widget), box_(box), widget_(widget) {
    // The model follows at each change of the text, not only when the field is left.
    OnUser(widget_, &QLineEdit::textChanged, [this](const QString& text) { box_.SetText(text.toStdString()); });
  }

 private:
  void MirrorAlign() override {
    const TextAlign align = Model().Align();
    // setAlignment replaces the horizontal and vertical parts together, so the vertical centring
    // is given along with each new alignment.
    widget_->setAlignment((align == TextAlign::Centre  ? Qt::AlignHCenter
                           : align == TextAlign::Right ? Qt::AlignRight
                                                       : Qt::AlignLeft) |
                          Qt::AlignVCenter);
  }
  void MirrorKind(Aspect aspect, std::size_t) override {
    // Only a text the handlers changed is written back, so typing keeps the cursor.
    const QString text = QString::fromStdString(box_.Text());
    if (aspect == Aspect::Text && widget_->text() != text) widget_->setText(text);
  }
  std::vector<Aspect> KindAspects() const override { return {Aspect::Text}; }

  TextBox& box_;
  QLineEdit* widget_;
};

// Binds a multi-line text box. The widget holds lines separated by LF and the model by CR LF, so
// text is converted in both directions. Wrapping and scroll bars are read once, at construction.
class TextEditBinding : public InputBinding {
 public:
  TextEditBinding(TextBox& box, QPlainTextEdit* widget) : InputBinding(box, widget), box_(box), widget_(widget) {
    widget_->setLineWrapMode(box.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const ScrollBars bars = box.Scrolling();
    widget_->setHorizontalScrollBarPolicy(Policy(bars == ScrollBars::Horizontal || bars == ScrollBars::Both));
    widget_->setVerticalScrollBarPolicy(Policy(bars == ScrollBars::Vertical || bars == ScrollBars::Both));
    // The signal carries no text, so the whole content is fetched and converted at each change.
    OnUser(widget_, &QPlainTextEdit::textChanged, [this] { box_.SetText(ToModelText(widget_->toPlainText())); });
  }

 private:
  void MirrorKind(Aspect aspect, std::size_t) override {
    const QString text = ToWidgetText(box_.Text());
    // Compared in the widget's LF form: against the model's CR LF, a text of several lines would
    // differ each time. Setting it again would move the cursor to the start and clear the undo
    // history.
    if (aspect == Aspect::Text && widget_->toPlainText() != text) widget_->setPlainText(text);
  }
  std::vector<Aspect> KindAspects() const override { return {Aspect::Text}; }

  TextBox& box_;
  QPlainTextEdit* widget_;
};

// Binds a combo box in one of two modes, fixed at construction. In an editable box the model's
// text decides what is shown; otherwise its list index does.
class ComboBoxBinding : public InputBinding {
 public:
  ComboBoxBinding(ComboBox& box, QComboBox* widget) : InputBinding(box, widget), box_(box), widget_(widget) {
    widget_->setEditable(box.Editable());
    // Without this, pressing Enter in an editable box would add the typed text to the widget's
    // entries, which the model would not know of.
    widget_->setInsertPolicy(QComboBox::NoInsert);
    if (box.Editable()) {
      if (box.CompletesEntries()) {
        // The completer reads the widget's own item model, so it follows when the entries are
        // refilled. With inline completion, typing "pa" can be filled up to an entry such as
        // "Panel".
        auto* completer = new QCompleter(widget_->model(), widget_);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        widget_->setCompleter(completer);
      } else {
        // An editable QComboBox comes with a completer of its own, so it has to be removed
        // explicitly.
        widget_->setCompleter(nullptr);
      }
      OnUser(widget_, &QComboBox::editTextChanged, [this](const QString& text) { box_.SetText(text.toStdString()); });
    }
    // activated reports a choice by the user, even of the entry already shown, and not a change
    // made by code.
    OnUser(widget_, &QComboBox::activated, [this](int index) {
      if (index >= 0) box_.ChooseItem(static_cast<std::size_t>(index));
    });
  }

 private:
  void MirrorKind(Aspect aspect, std::size_t) override {
    if (aspect == Aspect::Items) {
      widget_->clear();
      for (const std::string& item : box_.Items()) widget_->addItem(QString::fromStdString(item));
    }
    // Refilling the entries resets the box's text, so both aspects show it.
    if (aspect == Aspect::Items || aspect == Aspect::Text) {
      if (widget_->isEditable()) {
        const QString text = QString::fromStdString(box_.Text());
        // Setting an equal text again would move the cursor while the user is typing.
        if (widget_->currentText() != text) widget_->setEditText(text);
      } else {
        // Qt selects entry 0 by itself when entries are added to an empty fixed box, so the
        // model's index is set afterwards; -1 shows no entry.
        widget_->setCurrentIndex(box_.ListIndex());
      }
    }
  }
  std::vector<Aspect> KindAspects() const override { return {Aspect::Items, Aspect::Text}; }

  ComboBox& box_;
  QComboBox* widget_;
};

}  // namespace

std::unique_ptr<ControlBinding> BindTextBox(TextBox& box, QWidget* parent) {
  // The choice is made once: a box keeps its kind of widget for the life of the binding.
  if (box.MultiLine()) return std::make_unique<TextEditBinding>(box, new QPlainTextEdit(parent));
  return std::make_unique<LineEditBinding>(box, new QLineEdit(parent));
}

std::unique_ptr<ControlBinding> BindComboBox(ComboBox& box, QWidget* parent) {
  return std::make_unique<ComboBoxBinding>(box, new QComboBox(parent));
}

}  // namespace velmora::qt
