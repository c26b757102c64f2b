#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileIdentity.h"

namespace velmora::journal {

// One file or directory level a finished duplication made, as it was when
// the run ended (the reference replacement rewrites a copy in place, its
// registration saves it anew): what an undo finds there unchanged is still
// the run's.
struct RunObject {
  std::string path;
  std::string source;  // the copy's source; empty for a directory level
  FileIdentity identity;
  std::string uniqueId;  // a registered copy's; empty otherwise

  bool Directory() const { return source.empty(); }
};

// The record of one finished duplication (its copy run and reference
// replacement succeeded, whatever its registration did), kept in the
// installation for its undo. Text lines like a journal's: a heading, then a
// keyword and its TAB-separated fields a line, texts escaped as there.
struct RunRecord {
  int number = 0;    // given by the record's file name
  std::string user;  // the PDM user who ran it
  std::string when;  // when it ended, UTC (2027-01-02T10:55:00Z)
  std::string host;  // the machine it ran on
  std::string sourceTop;
  std::string newTop;
  std::vector<RunObject> objects;  // in the order they were made
  std::string undone;              // when it was undone, UTC; empty while it stands

  std::size_t Copies() const;
  std::size_t Registered() const;
};

std::string RunText(const RunRecord& record);
// Throws JournalError for a text that is not a whole run record.
RunRecord ParseRunRecord(std::string_view text);

// The journal of the undo of record (JournalRecord::undoOf): its objects as
// the plan, each made as it was when the run ended, its registered copies,
// and the reference replacement as done, so that a recovery removes what is
// still the run's and has no row.
std::string UndoJournalText(const RunRecord& record, std::string_view host);

// The time now, UTC, as a record writes it.
std::string UtcNow();

}  // namespace velmora::journal
