/*
 * Stores an input box's text and line settings. SetText ignores an equal text; SetLines stores its
 * settings without notifying.
 */
#include "form/TextBox.h"

namespace velmora {

void TextBox::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Notify(Aspect::Text);
  RaiseChange();
}

void TextBox::SetLines(bool multiLine, bool enterNewLine, bool wordWrap, ScrollBars scrollBars) {
  multiLine_ = multiLine;
  enterNewLine_ = enterNewLine;
  wordWrap_ = wordWrap;
  scrollBars_ = scrollBars;
}

}  // namespace velmora
