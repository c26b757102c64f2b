#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "wizard/DuplicationJournal.h"

namespace velmora::journal {

// A journal that cannot be read as one.
class JournalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a duplication's journal says. Text lines, one record each: a keyword
// and its paths separated by TABs, "%" and control characters of a path
// written as %XX.
struct JournalRecord {
  std::vector<PlannedCreation> plan;
  bool planned = false;  // the plan is whole: the run may have made files
  std::set<std::string> copying;
  std::set<std::string> copied;
  bool references = false;
  bool registration = false;
  std::vector<std::string> registered;
  bool ended = false;  // the run finished or was undone: nothing to recover
};

// The first lines of a journal: its heading and the whole plan.
std::string PlanText(const std::vector<PlannedCreation>& plan);
// The line of one step.
std::string StepLine(JournalStep step, std::string_view path);
// The line that ends a run.
std::string EndLine();

// Reads a journal's text. A last line without its line end was cut short by
// the crash and does not count. Throws JournalError for anything else that
// is not a journal line.
JournalRecord ParseJournal(std::string_view text);

}  // namespace velmora::journal
