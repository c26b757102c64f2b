#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

// A filter pattern that is not a valid regular expression, or whose test
// needed more work than the engine is allowed. The text names the pattern and
// the engine's reason, for example
//   "The filter pattern \"ab(c\" is not a valid regular expression: missing
//    closing parenthesis (at offset 4)".
class PatternError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Regular expressions in the JavaScript syntax, letters compared without regard
// to case, unanchored unless the pattern anchors itself. Each pattern is
// compiled once, on its first test, and kept for the cache's life (a run).
class PatternCache {
 public:
  PatternCache();
  ~PatternCache();
  PatternCache(const PatternCache&) = delete;
  PatternCache& operator=(const PatternCache&) = delete;

  // Whether pattern finds a match in text. Throws PatternError.
  bool Test(const std::string& pattern, std::string_view text);

 private:
  struct Compiled;
  const Compiled& Compile(const std::string& pattern);

  std::map<std::string, std::unique_ptr<Compiled>, std::less<>> compiled_;
  struct Limits;
  std::unique_ptr<Limits> limits_;
};

// One test with a pattern of its own. Throws PatternError.
bool RegexTest(const std::string& pattern, std::string_view text);

}  // namespace velmora
