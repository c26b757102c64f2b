/*
 * Draws a recovery's percentage over itself with carriage returns and blanks the line when the
 * work is done.
 */
#include "journal/ProgressLine.h"

#include <fmt/format.h>

#include <memory>
#include <string>

namespace velmora::journal {

RecoveryProgress ProgressLine(std::ostream& terminal) {
  // 101 is never a computed percentage, so the first call draws even 0 %; copies of the callback
  // share it.
  auto shown = std::make_shared<std::size_t>(101);
  return [&terminal, shown](std::size_t done, std::size_t total) {
    const std::size_t percent = total == 0 ? 100 : done * 100 / total;
    if (done >= total) {
      terminal << '\r' << std::string(60, ' ') << '\r' << std::flush;
      *shown = 101;
      return;
    }
    if (percent == *shown) return;
    *shown = percent;
    terminal << fmt::format("\rCleaning up an interrupted duplication ..... {:3} %", percent) << std::flush;
  };
}

}  // namespace velmora::journal
