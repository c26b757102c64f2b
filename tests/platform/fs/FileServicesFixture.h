#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "fs/LocalFileServices.h"

namespace velmora::fs {

namespace fsys = std::filesystem;

// File services on drive C: of a fresh temporary folder.
class LocalFileServicesTest : public ::testing::Test {
 protected:
  LocalFileServicesTest() { fsys::create_directories(dir_ / "C"); }

  // The message of the FileError that call throws; "" when it throws none.
  template <typename Call>
  static std::string ErrorOf(Call call) {
    try {
      call();
    } catch (const FileError& error) {
      return error.what();
    }
    return "";
  }

  test::TempDir dir_;
  LocalFileServices files_{DriveMap({{"C:", dir_ / "C"}}), dir_ / "tmp"};
};

}  // namespace velmora::fs
