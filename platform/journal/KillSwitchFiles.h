#pragma once

#include <memory>

#include "files/ForwardingFileServices.h"
#include "journal/KillSwitch.h"

namespace velmora::journal {

// File services that pass the kill switch before every call (and count
// MakeDurable as a sync) and then do what the wrapped services do; only an
// armed kill switch puts them in place.
class KillSwitchFiles : public ForwardingFileServices {
 public:
  KillSwitchFiles(std::unique_ptr<FileServices> files, KillSwitch& killSwitch)
      : ForwardingFileServices(*files), files_(std::move(files)), kill_(killSwitch) {}

  void MakeDurable(const std::vector<std::string>& paths) override {
    kill_.BeforeSync();
    ForwardingFileServices::MakeDurable(paths);
  }

 protected:
  void BeforeEachCall() const override { kill_.Pass(); }

 private:
  std::unique_ptr<FileServices> files_;
  KillSwitch& kill_;
};

}  // namespace velmora::journal
