#pragma once

#include <string>

#include "form/Control.h"

namespace velmora {

enum class ScrollBars { None, Horizontal, Vertical, Both };

// An input box. Lines of a multi-line text are separated by CR LF ("\r\n"), as
// the handlers read them; a view converts to and from its own line ends.
class TextBox : public Control {
 public:
  explicit TextBox(std::string name) : Control(std::move(name), ControlKind::TextBox) {}

  const std::string& Text() const { return text_; }
  // Fires onChange when the text actually changes (typing and code alike).
  void SetText(std::string text);

  bool MultiLine() const { return multiLine_; }
  bool EnterStartsNewLine() const { return enterNewLine_; }
  bool WordWrap() const { return wordWrap_; }
  ScrollBars Scrolling() const { return scrollBars_; }
  void SetLines(bool multiLine, bool enterNewLine, bool wordWrap, ScrollBars scrollBars);

 private:
  std::string text_;
  bool multiLine_ = false;
  bool enterNewLine_ = false;
  bool wordWrap_ = true;
  ScrollBars scrollBars_ = ScrollBars::None;
};

}  // namespace velmora
