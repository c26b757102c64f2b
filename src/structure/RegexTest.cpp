/*
 * Tests text against PCRE2 patterns without regard to letter case. Test gets the compiled form
 * from Compile, which finds it by the pattern's text or compiles and stores it, then matches under
 * the limits held by the cache's one Limits object. An entry's match block is overwritten by each
 * test of that pattern, so one cache must not run tests on two threads at once. A pattern that
 * does not compile and a match that stops with an error both end in PatternError.
 */
#include "structure/RegexTest.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <fmt/format.h>

#include "text/BoundedQuote.h"

namespace velmora {

namespace {

// Enough for any sensible ID pattern; a pattern that backtracks
// catastrophically stops after a few milliseconds instead of hanging the wizard.
constexpr std::uint32_t kMatchLimit = 100000;
// Bounds how deeply backtracking may nest, where kMatchLimit bounds the work done.
constexpr std::uint32_t kDepthLimit = 10000;

// The JavaScript flavour: \u0041 and \u{41}, an empty class [] that matches
// nothing, a back reference to an unset group that matches the empty text.
constexpr std::uint32_t kCompileOptions =
    PCRE2_CASELESS | PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF;

std::string EngineMessage(int code) {
  PCRE2_UCHAR buffer[256];
  // A negative result means an unknown code or a message too long for the buffer; the number is
  // reported instead.
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return fmt::format("error {}", code);
  return reinterpret_cast<const char*>(buffer);
}

}  // namespace

struct PatternCache::Compiled {
  // The match block is sized from code, so code must stay declared before match: fields are
  // initialised in declaration order.
  explicit Compiled(pcre2_code* compiledCode)
      : code(compiledCode), match(pcre2_match_data_create_from_pattern(code, nullptr)) {}
  ~Compiled() {
    pcre2_match_data_free(match);
    pcre2_code_free(code);
  }
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;

  pcre2_code* code;
  pcre2_match_data* match;
};

struct PatternCache::Limits {
  Limits() : compile(pcre2_compile_context_create(nullptr)), match(pcre2_match_context_create(nullptr)) {
    pcre2_set_compile_extra_options(compile, PCRE2_EXTRA_ALT_BSUX);
    pcre2_set_match_limit(match, kMatchLimit);
    pcre2_set_depth_limit(match, kDepthLimit);
  }
  ~Limits() {
    pcre2_match_context_free(match);
    pcre2_compile_context_free(compile);
  }
  Limits(const Limits&) = delete;
  Limits& operator=(const Limits&) = delete;

  pcre2_compile_context* compile;
  pcre2_match_context* match;
};

PatternCache::PatternCache() : limits_(std::make_unique<Limits>()) {}

PatternCache::~PatternCache() = default;

const PatternCache::Compiled& PatternCache::Compile(const std::string& pattern) {
  if (const auto found = compiled_.find(pattern); found != compiled_.end()) return *found->second;
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), kCompileOptions,
                                   &error, &offset, limits_->compile);
  if (code == nullptr) {
    throw PatternError(fmt::format("The filter pattern \"{}\" is not a valid regular expression: {} (at offset {})",
                                   BoundedQuote(pattern), EngineMessage(error), offset));
  }
  auto compiled = std::make_unique<Compiled>(code);
  // The new object already owns code, so this throw frees it.
  if (compiled->match == nullptr) throw std::bad_alloc();
  return *compiled_.emplace(pattern, std::move(compiled)).first->second;
}

bool PatternCache::Test(const std::string& pattern, std::string_view text) {
  const Compiled& compiled = Compile(pattern);
  const int result = pcre2_match(compiled.code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                                 compiled.match, limits_->match);
  // An empty match counts too: "a*" is found in "xyz" at offset 0.
  if (result >= 0) return true;
  if (result == PCRE2_ERROR_NOMATCH) return false;
  throw PatternError(fmt::format("The filter pattern \"{}\" could not be tested against \"{}\": {}",
                                 BoundedQuote(pattern), BoundedQuote(text), EngineMessage(result)));
}

bool RegexTest(const std::string& pattern, std::string_view text) { return PatternCache().Test(pattern, text); }

}  // namespace velmora
