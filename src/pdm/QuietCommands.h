#pragma once

#include "pdm/CommandChannel.h"

namespace velmora {

// Switches the command channel's error reports off for as long as it lives,
// for commands whose failure the caller handles itself, and back as they
// were however the caller's block ends.
class QuietCommands {
 public:
  explicit QuietCommands(CommandChannel& channel) : channel_(channel), shown_(channel.ShowCommandErrors()) {
    channel_.SetShowCommandErrors(false);
  }
  ~QuietCommands() { channel_.SetShowCommandErrors(shown_); }
  QuietCommands(const QuietCommands&) = delete;
  QuietCommands& operator=(const QuietCommands&) = delete;

 private:
  CommandChannel& channel_;
  bool shown_;
};

}  // namespace velmora
