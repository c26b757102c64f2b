/*
 * Sends both kinds of message down one path, so they share a single order.
 */
#include "ConsoleUi.h"

#include "TerminalText.h"
namespace velmora::dupwiz {

void ConsoleUi::MessageBox(std::string_view text) { Emit(text); }

void ConsoleUi::UserMessage(std::string_view text) { Emit(text); }

std::string ConsoleUi::ChooseDirectory(std::string_view /*startDirectory*/, std::string_view /*title*/) {
  return directoryAnswer_;
}

void ConsoleUi::Emit(std::string_view text) {
  // Kept as it came; only the printed text passes through TerminalText.
  messages_.emplace_back(text);
  err_ << TerminalText(text) << '\n';
  err_.flush();
}

}  // namespace velmora::dupwiz
