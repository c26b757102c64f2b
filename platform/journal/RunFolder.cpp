/*
 * Stores run records as numbered files and finds them again by listing the folder. AddRun and
 * ReplaceRun both have WrittenWhole put the text into a synced temporary file, then give it its
 * final name and sync the folder; AddRun links to a name that must be free, ReplaceRun renames
 * over the old one. ReadRuns and MarkUndone build on ReadRun, which takes the number from the file
 * name because the text does not hold it.
 */
#include "journal/RunFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "journal/JournalFile.h"
#include "journal/JournalRecord.h"

namespace velmora::journal {

namespace {

namespace fsys = std::filesystem;

constexpr std::string_view kPrefix = "run-";
constexpr std::string_view kSuffix = ".record";

[[noreturn]] void Fail(const std::string& what, int error) {
  throw JournalError(fmt::format("{}: {}", what, std::strerror(error)));
}

fsys::path RecordPath(const fsys::path& folder, int number) {
  return folder / fmt::format("{}{}{}", kPrefix, number, kSuffix);
}

// The run's number of a record's file name.
std::optional<int> NumberOf(const std::string& name) {
  // The length check leaves at least one character between prefix and suffix, so *first below can
  // be read.
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.rfind(kPrefix, 0) != 0 ||
      name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
    return std::nullopt;
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size() - kSuffix.size();
  int number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  // A leading zero is refused because RecordPath never writes one: "run-07.record" would count as
  // 7 and then be looked for as "run-7.record".
  if (error != std::errc() || end != last || number < 1 || *first == '0') return std::nullopt;
  return number;
}

std::vector<int> Numbers(const fsys::path& folder) {
  std::vector<int> numbers;
  std::error_code error;
  for (fsys::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (const std::optional<int> number = NumberOf(it->path().filename().string())) numbers.push_back(*number);
  // A folder that does not exist yet gives an empty list; any other listing error throws, so that
  // records are not silently missed.
  if (error && error != std::errc::no_such_file_or_directory)
    Fail(fmt::format("Cannot list the run records in {}", folder.string()), error.value());
  // Directory order is arbitrary; AddRun relies on the last number being the largest.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// A new file in folder holding text, synced; its path. The caller gives it
// its name, or removes it.
fsys::path WrittenWhole(const fsys::path& folder, const std::string& text) {
  std::error_code error;
  // create_directory returns true only when it made the folder, and only then does the parent have
  // a new entry to sync.
  if (fsys::create_directory(folder, error)) SyncFolder(folder.parent_path());
  if (error) Fail(fmt::format("Cannot make the folder {}", folder.string()), error.value());
  std::string name = (folder / ".run-XXXXXX.new").string();
  // The 4 is the length of ".new", which follows the replaced X marks. The leading dot keeps these
  // files out of NumberOf, which wants "run-" at the start.
  const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
  if (fd < 0) Fail(fmt::format("Cannot make a run record in {}", folder.string()), errno);
  std::string_view rest = text;
  int failure = 0;
  // write may take only part of the text or be interrupted; both go round again with what is left.
  while (!rest.empty() && failure == 0) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno != EINTR) failure = errno;
    if (n > 0) rest.remove_prefix(static_cast<std::size_t>(n));
  }
  // The content is synced before the caller gives the file its name, so a power loss cannot leave
  // a run's name on unwritten content.
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    ::unlink(name.c_str());
    Fail(fmt::format("Cannot write the run record {}", name), failure);
  }
  return name;
}

}  // namespace

fsys::path RunFolder(const fsys::path& installation) { return installation / "runs"; }

int AddRun(const fsys::path& folder, const RunRecord& record) {
  const fsys::path written = WrittenWhole(folder, RunText(record));
  const std::vector<int> numbers = Numbers(folder);
  // Starts after the highest number and does not fill gaps: with 1, 2 and 5 present it tries 6.
  // When another process links 6 first, EEXIST moves on to 7.
  for (int number = numbers.empty() ? 1 : numbers.back() + 1;; ++number) {
    if (::link(written.c_str(), RecordPath(folder, number).c_str()) == 0) {
      ::unlink(written.c_str());
      SyncFolder(folder);
      return number;
    }
    if (errno != EEXIST) {
      // Saved first, since unlink may change errno.
      const int error = errno;
      ::unlink(written.c_str());
      Fail(fmt::format("Cannot name the run record {}", RecordPath(folder, number).string()), error);
    }
  }
}

RunRecord ReadRun(const fsys::path& folder, int number) {
  const fsys::path path = RecordPath(folder, number);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw JournalError(fmt::format("There is no run {} in {}", number, folder.string()));
  std::ostringstream text;
  text << in.rdbuf();
  try {
    RunRecord record = ParseRunRecord(text.str());
    record.number = number;
    return record;
  } catch (const JournalError& error) {
    throw JournalError(fmt::format("The run record {} cannot be read: {}", path.string(), error.what()));
  }
}

std::vector<RunRecord> ReadRuns(const fsys::path& folder) {
  std::vector<RunRecord> runs;
  for (const int number : Numbers(folder)) runs.push_back(ReadRun(folder, number));
  return runs;
}

// rename swaps the file in one step, so a reader finds the old record or the new one, never a
// mixture. Unlike AddRun it does not mind whether the name exists.
void ReplaceRun(const fsys::path& folder, const RunRecord& record) {
  const fsys::path written = WrittenWhole(folder, RunText(record));
  if (::rename(written.c_str(), RecordPath(folder, record.number).c_str()) != 0) {
    const int error = errno;
    ::unlink(written.c_str());
    Fail(fmt::format("Cannot replace the run record {}", RecordPath(folder, record.number).string()), error);
  }
  SyncFolder(folder);
}

void MarkUndone(const fsys::path& folder, int number) {
  RunRecord record = ReadRun(folder, number);
  // A second call keeps the time of the first undo.
  if (!record.undone.empty()) return;
  record.undone = UtcNow();
  ReplaceRun(folder, record);
}

}  // namespace velmora::journal
