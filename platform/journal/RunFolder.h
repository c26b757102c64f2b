#pragma once

#include <filesystem>
#include <vector>

#include "journal/RunRecord.h"

namespace velmora::journal {

// Where an installation keeps the records of its finished duplications,
// beside its journals: one file a run, run-N.record. A record is written
// whole into a file of its own and then given its name, so that a crash
// never leaves half a record under a run's name. Failures throw JournalError
// naming the file and the system's reason.
std::filesystem::path RunFolder(const std::filesystem::path& installation);

// Adds record under the next free number, which it returns: the name is
// given with link(), which fails rather than take a name that exists, so
// that wizards finishing at once each get a number of their own.
int AddRun(const std::filesystem::path& folder, const RunRecord& record);

// Every record in folder, by number; a record that cannot be read is an
// error naming it. No folder holds no record.
std::vector<RunRecord> ReadRuns(const std::filesystem::path& folder);
// The record of run number; throws JournalError when there is none.
RunRecord ReadRun(const std::filesystem::path& folder, int number);

// Writes record anew over its number's file.
void ReplaceRun(const std::filesystem::path& folder, const RunRecord& record);
// Marks run number undone now, unless it is already.
void MarkUndone(const std::filesystem::path& folder, int number);

}  // namespace velmora::journal
