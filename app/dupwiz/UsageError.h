#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

namespace velmora::dupwiz {

// The one line that tells a command-line error, starting with "dupwiz: ".
// An unknown option or command is named, with the nearest known one of its
// place when there is one (--sufix: "did you mean --suffix?"); an option of
// the commands given before the command's name is told as such. Any other
// error keeps the parser's own words.
std::string UsageErrorText(CLI::App& app, const CLI::ParseError& error, const std::vector<std::string>& args);

// The candidate nearest to text by edit distance (letter case counts), or
// nothing when none is near enough to be what was meant.
std::string NearestName(std::string_view text, const std::vector<std::string>& candidates);

}  // namespace velmora::dupwiz
