#pragma once

#include <map>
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
// and its fields separated by TABs, "%" and control characters of a path
// written as %XX. Version 2 adds the host that ran the duplication and the
// identity of every object it made; a version 1 journal has neither.
struct JournalRecord {
  int version = 0;
  std::string host;  // empty in a version 1 journal
  std::vector<PlannedCreation> plan;
  bool planned = false;  // the plan is whole: the run may have made files
  // What the run made, by the exact path it made it at: device and inode
  // when it was made, and for a copy its size and modification time once
  // written, when the journal got that far.
  std::map<std::string, FileIdentity> made;
  std::set<std::string> copying;
  std::set<std::string> copied;
  bool references = false;
  bool registration = false;
  std::vector<std::string> registered;
  bool ended = false;  // the run finished or was undone: nothing to recover
  // A journal of the undo of a finished run (its number) rather than of a
  // duplication: its plan and objects are that run's as it ended, and
  // committed says that the run's rows are deleted.
  int undoOf = 0;
  bool committed = false;
};

// The first lines of a journal: its heading, the host and the whole plan.
std::string PlanText(const std::vector<PlannedCreation>& plan, std::string_view host);
// The line of one step: identity is recorded for Made (device and inode)
// and for Copied (size and modification time, when known).
std::string StepLine(JournalStep step, std::string_view path, const FileIdentity& identity = {});
// The line that ends a run.
std::string EndLine();
// The line that makes a journal the undo of the finished run with that
// number (after the plan), and the line that says its rows are deleted.
std::string UndoLine(int run);
std::string CommittedLine();

// Reads a journal's text, of version 1 or 2. A last line without its line
// end was cut short by the crash and does not count. Throws JournalError for
// anything else that is not a journal line.
JournalRecord ParseJournal(std::string_view text);

}  // namespace velmora::journal
