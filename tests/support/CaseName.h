#pragma once

// Names for the cases of a parameterised test, taken from the case's own
// label, so that a test's name says its case:
//
//   struct Case { const char* what; ... };
//   void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }
//   INSTANTIATE_TEST_SUITE_P(Run, Failures, ::testing::Values(...), test::NameByWhat<Case>);

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace velmora::test {

// The label as a test name: its letters and digits, each run of anything
// else as one "_", apostrophes dropped ("the third row's target" gives
// "the_third_rows_target").
inline std::string CaseName(std::string_view label) {
  std::string name;
  bool gap = false;
  for (const char c : label) {
    if (c == '\'') continue;
    if (std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

// The name of a case with a label "what".
template <class Case>
std::string NameByWhat(const ::testing::TestParamInfo<Case>& info) {
  return CaseName(info.param.what);
}

}  // namespace velmora::test
