#include "fs/LocalFileServices.h"

#include <fmt/format.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>

#include "files/WindowsPath.h"
#include "fs/FileIdentityOf.h"
#include "fs/HostAttributes.h"
#include "fs/HostDescriptor.h"
#include "fs/HostTextFile.h"
#include "fs/NewFile.h"
#include "fs/OwnedFiles.h"
#include "fs/SiblingFile.h"

namespace velmora::fs {

namespace fsys = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const std::error_code& error) {
  throw FileError(fmt::format("{}: {}", what, error.message()));
}

// Runs a host call that reports through std::system_error and names the
// failed step in the message.
template <typename Call>
auto Guarded(const std::string& what, Call call) {
  try {
    return call();
  } catch (const std::system_error& failure) {
    Fail(what, failure.code());
  }
}

// Copies the content, the permissions and the stored attributes of the open
// regular file source into a new file that is put in its place only when
// whole. Throws std::system_error.
template <typename Target>
void CopyInto(int source, const struct stat& info, Target& copy, NewCopy attributes = NewCopy::AsSource) {
  copy.CopyFrom(source);
  // Extended attributes need a writable file: stored before the permissions,
  // which may make the copy read-only, apply at the commit. The copy is new
  // and has none of its own, so only the source is looked at.
  CopyStoredAttributes(source, copy.Descriptor());
  const fsys::perms permissions = static_cast<fsys::perms>(info.st_mode);
  // Read-only is the owner's missing write permission.
  copy.SetPermissions(attributes == NewCopy::Writable ? permissions | fsys::perms::owner_write : permissions);
}

// The source of a copy, opened for reading; only a regular file is copied.
// Throws std::system_error.
HostDescriptor OpenCopySource(const fsys::path& from, struct stat& info) {
  HostDescriptor source(from, O_RDONLY);
  if (::fstat(source.Get(), &info) != 0) throw std::system_error(errno, std::generic_category());
  if (!S_ISREG(info.st_mode))
    throw std::system_error(
        std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument));
  return source;
}

bool IsRegularFile(const PlaceBeneath& place) {
  struct stat info {};
  return place.entry && ::fstat(place.entry->Get(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const PlaceBeneath& place) {
  struct stat info {};
  return place.entry && ::fstat(place.entry->Get(), &info) == 0 && S_ISDIR(info.st_mode);
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw std::system_error(errno, std::generic_category());
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

// The lines of a text file in the code page; name is the file as the caller
// gave it.
std::vector<std::string> ReadLines(const fsys::path& host, const std::string& what, const CodePage& codePage,
                                   std::string_view name) {
  return SplitTextLines(codePage.Decode(Guarded(what, [&] { return ReadHostFile(host); }), name));
}

std::vector<std::string> ListRegularFiles(const fsys::path& host, const std::string& what) {
  std::vector<std::string> names;
  std::error_code error;
  for (fsys::directory_iterator it(host, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (it->is_regular_file(ignored)) names.push_back(it->path().filename().string());
  }
  if (error) Fail(what, error);
  return names;
}

}  // namespace

LocalFileServices::LocalFileServices(DriveMap driveMap, fsys::path tempFolder, CodePage codePage)
    : driveMap_(std::move(driveMap)),
      tempFolder_(std::move(tempFolder)),
      listings_(driveMap_.Listings()),
      resolver_(driveMap_),
      codePage_(std::move(codePage)) {}

fsys::path LocalFileServices::HostForReading(std::string_view path, const std::string& what) const {
  if (auto host = resolver_.ForReading(path)) return *host;
  throw FileError(fmt::format("{}: it {}", what, DriveMap::WhyNoHostFile(path)));
}

void LocalFileServices::RequireWritable(const PlaceBeneath& place, const std::string& what,
                                        std::string_view path) const {
  if (place.entry && Guarded(what, [&] { return IsReadOnlyHostFile(place.EntryPath()); }))
    throw FileError(fmt::format("{}: {} is read-only", what, path));
}

void LocalFileServices::Made(const PlaceBeneath& place) const {
  listings_.Added(place.directory.Get(), place.name);
  const int made = ::openat(place.directory.Get(), place.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (made < 0) return;
  HostDescriptor directory(made);
  listings_.MadeEmpty(directory.Get());
}

// Whether the host holds path as a file of the kind wanted (kind: S_IFREG or
// S_IFDIR), symlinks followed: as written first, which is one look whether
// it is there or not, and only then in another case.
bool LocalFileServices::IsThereAs(std::string_view path, unsigned kind) const {
  const auto written = driveMap_.HostTextAsWritten(path);
  if (!written) return false;
  // A name that the listing of its unchanged directory does not hold in any
  // case is not there: a look at the directory, which is there, costs less
  // than one at a missing name.
  if (const std::size_t slash = written->rfind('/'); slash != std::string::npos && slash > 0) {
    if (listings_.KnownAbsent(written->substr(0, slash), written->substr(slash + 1))) return false;
  }
  struct stat info {};
  if (::stat(written->c_str(), &info) == 0) return (info.st_mode & S_IFMT) == kind;
  if (errno != ENOENT) return false;
  const auto matched = driveMap_.ToHostInAnyCase(path);
  return matched && matched->native() != *written && ::stat(matched->c_str(), &info) == 0 &&
         (info.st_mode & S_IFMT) == kind;
}

bool LocalFileServices::FileExists(std::string_view path) const { return IsThereAs(path, S_IFREG); }

bool LocalFileServices::DirectoryExists(std::string_view path) const {
  return driveMap_.IsMappedServer(path) || IsThereAs(path, S_IFDIR);
}

bool LocalFileServices::HostCanName(std::string_view path) const {
  const auto host = driveMap_.HostTextAsWritten(path);
  return !host || host->size() < PATH_MAX;
}

void LocalFileServices::CreateDirectory(std::string_view path) {
  const std::string what = fmt::format("Cannot create the directory {}", path);
  if (driveMap_.IsMappedServer(path)) throw FileError(what + ": it is a server, not a directory");
  const PlaceBeneath place = resolver_.ForChange(path, what);
  if (IsDirectory(place)) return;
  if (place.taken) Fail(what, std::make_error_code(std::errc::file_exists));
  if (::mkdirat(place.directory.Get(), place.name.c_str(), 0777) != 0) {
    const int error = errno;
    struct stat info {};
    // Made by someone else meanwhile: there is the directory that was asked for.
    if (error == EEXIST && ::fstatat(place.directory.Get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(info.st_mode))
      return;
    Fail(what, std::error_code(error, std::generic_category()));
  }
  Made(place);
}

FileIdentity LocalFileServices::CreateNewDirectory(std::string_view path, const CreationWitness& made) {
  const std::string what = fmt::format("Cannot create the directory {}", path);
  if (driveMap_.IsMappedServer(path)) throw FileError(what + ": it is a server, not a directory");
  const PlaceBeneath place = resolver_.ForChange(path, what);
  const auto taken = [&] { return FileExistsError(fmt::format("{}: {} already exists", what, path)); };
  if (place.taken) throw taken();
  const int directory = place.directory.Get();
  if (::mkdirat(directory, place.name.c_str(), 0777) != 0) {
    if (errno == EEXIST) throw taken();
    Fail(what, std::error_code(errno, std::generic_category()));
  }
  Made(place);
  struct stat info {};
  if (::fstatat(directory, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    Fail(what, std::error_code(errno, std::generic_category()));
  const FileIdentity identity = fs::IdentityOf(info);
  if (made) {
    try {
      made(identity);
    } catch (...) {
      if (::unlinkat(directory, place.name.c_str(), AT_REMOVEDIR) == 0) {
        listings_.Removed(directory, place.name);
        listings_.Forget(info.st_dev, info.st_ino);
      }
      throw;
    }
  }
  return identity;
}

void LocalFileServices::CopyFile(std::string_view source, std::string_view destination) {
  const std::string what = fmt::format("Cannot copy {} to {}", source, destination);
  const fsys::path from = HostForReading(source, what);
  const PlaceBeneath to = resolver_.ForChange(destination, what);
  RequireWritable(to, what, destination);
  Guarded(what, [&] {
    struct stat info {};
    const HostDescriptor input = OpenCopySource(from, info);
    SiblingFile copy(to.directory.Get(), to.name, SiblingFile::Durability::Synced);
    CopyInto(input.Get(), info, copy);
    copy.Commit();
  });
  listings_.Added(to.directory.Get(), to.name);
}

void LocalFileServices::ReplaceFile(std::string_view source, std::string_view destination) {
  const std::string what = fmt::format("Cannot replace {} with {}", destination, source);
  const PlaceBeneath from = resolver_.ForChange(source, what);
  const PlaceBeneath to = resolver_.ForChange(destination, what);
  if (!IsRegularFile(from)) Fail(what, std::make_error_code(std::errc::no_such_file_or_directory));
  RequireWritable(to, what, destination);
  if (::renameat(from.directory.Get(), from.name.c_str(), to.directory.Get(), to.name.c_str()) != 0)
    Fail(what, std::error_code(errno, std::generic_category()));
  listings_.Removed(from.directory.Get(), from.name);
  listings_.Added(to.directory.Get(), to.name);
}

FileIdentity LocalFileServices::CopyNewFile(std::string_view source, std::string_view destination,
                                            const CreationWitness& made, NewCopy attributes) {
  const std::string what = fmt::format("Cannot copy {} to {}", source, destination);
  const fsys::path from = HostForReading(source, what);
  const PlaceBeneath to = resolver_.ForChange(destination, what);
  const auto taken = [&] { return FileExistsError(fmt::format("{}: {} already exists", what, destination)); };
  // A name taken already (in whatever case) is refused before anything is
  // copied; one taken while the copy runs is refused by the exclusive link.
  if (to.taken) throw taken();
  try {
    struct stat info {};
    const HostDescriptor input = OpenCopySource(from, info);
    NewFile copy(to.directory.Get(), to.name);
    CopyInto(input.Get(), info, copy, attributes);
    const FileIdentity identity = copy.Commit(made);
    listings_.Added(to.directory.Get(), to.name);
    return identity;
  } catch (const std::system_error& failure) {
    if (failure.code() == std::errc::file_exists) throw taken();
    Fail(what, failure.code());
  }
}

void LocalFileServices::RemoveDirectory(std::string_view path) {
  const std::string what = fmt::format("Cannot remove the directory {}", path);
  const PlaceBeneath place = resolver_.ForChange(path, what);
  struct stat info {};
  const bool there = ::fstatat(place.directory.Get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  // Removes only an empty directory, and never what a link points at.
  if (::unlinkat(place.directory.Get(), place.name.c_str(), AT_REMOVEDIR) != 0)
    Fail(what, std::error_code(errno, std::generic_category()));
  listings_.Removed(place.directory.Get(), place.name);
  if (there) listings_.Forget(info.st_dev, info.st_ino);
}

std::optional<FileIdentity> LocalFileServices::IdentityOf(std::string_view path) const {
  return IdentityAt(resolver_, path);
}

RemovalOutcome LocalFileServices::RemoveOwned(std::string_view path, const FileIdentity& identity) {
  return RemoveOwnedAt(resolver_, path, identity);
}

std::vector<HostSync> LocalFileServices::HostSyncsOf(const std::vector<std::string>& paths) const {
  std::vector<HostSync> items;
  items.reserve(paths.size());
  for (const std::string& path : paths) {
    std::string what = fmt::format("Cannot write {} through to the disk", path);
    fsys::path host = HostForReading(path, what);
    items.push_back({std::move(host), std::move(what)});
  }
  return items;
}

void LocalFileServices::BeginMakeDurable(const std::vector<std::string>& paths) {
  // One early sync at a time: the next is begun once the last is done.
  if (early_ && !early_->done) return;
  KeepEarlyFailure(FinishEarlySync());
  try {
    // The thread reaches nothing of these services: only the host paths
    // resolved here, and its own record of what failed.
    early_ = std::make_unique<EarlySync>(HostSyncsOf(paths));
    early_->worker = std::jthread([early = early_.get()] {
      early->syncs.Run();
      early->done = true;
    });
  } catch (const std::exception&) {
    // MakeDurable tells what keeps the paths from being synced.
    early_.reset();
  }
}

std::unique_ptr<LocalFileServices::EarlySync> LocalFileServices::FinishEarlySync() {
  if (early_ && early_->worker.joinable()) early_->worker.join();
  return std::move(early_);
}

void LocalFileServices::KeepEarlyFailure(std::unique_ptr<EarlySync> early) {
  if (early && early->syncs.Failed() && !earlyFailure_) earlyFailure_.emplace(std::move(early->syncs));
}

void LocalFileServices::MakeDurable(const std::vector<std::string>& paths) {
  // After early syncs of the same paths, what changed since is all that is
  // left to write.
  HostSyncs syncs(HostSyncsOf(paths));
  KeepEarlyFailure(FinishEarlySync());
  if (earlyFailure_) syncs.TakeFailure(*earlyFailure_);
  earlyFailure_.reset();
  syncs.Run();
  syncs.ThrowFailure();
}

void LocalFileServices::DeleteFile(std::string_view path) {
  const std::string what = fmt::format("Cannot delete {}", path);
  const PlaceBeneath place = resolver_.ForChange(path, what);
  if (!IsRegularFile(place)) Fail(what, std::make_error_code(std::errc::no_such_file_or_directory));
  RequireWritable(place, what, path);
  if (::unlinkat(place.directory.Get(), place.name.c_str(), 0) != 0)
    Fail(what, std::error_code(errno, std::generic_category()));
  listings_.Removed(place.directory.Get(), place.name);
}

int LocalFileServices::GetAttributes(std::string_view path) const {
  const std::string what = fmt::format("Cannot read the attributes of {}", path);
  const fsys::path host = HostForReading(path, what);
  return Guarded(what, [&] { return ReadHostAttributes(host); });
}

void LocalFileServices::SetAttributes(std::string_view path, int attributes) {
  const std::string what = fmt::format("Cannot set the attributes of {}", path);
  const PlaceBeneath place = resolver_.ForChange(path, what);
  if (!place.entry) Fail(what, std::make_error_code(std::errc::no_such_file_or_directory));
  Guarded(what, [&] { WriteHostAttributes(place.EntryPath(), attributes); });
}

std::vector<std::string> LocalFileServices::ReadTextLines(std::string_view path) const {
  const std::string what = fmt::format("Cannot read {}", path);
  return ReadLines(HostForReading(path, what), what, codePage_, path);
}

void LocalFileServices::WriteText(std::string_view path, std::string_view text, TextMode mode) {
  const std::string what = fmt::format("Cannot write {}", path);
  const PlaceBeneath place = resolver_.ForChange(path, what);
  const std::string bytes = codePage_.Encode(text, path);
  RequireWritable(place, what, path);
  const bool append = mode == TextMode::Append;
  if (place.entry) return Guarded(what, [&] { WriteHostFile(place.EntryPath(), bytes, append); });
  // A new file is made exclusively: a name there that leads nowhere (a
  // dangling symlink) is never followed.
  Guarded(what, [&] {
    HostDescriptor out(
        ::openat(place.directory.Get(), place.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    WriteAll(out.Get(), bytes);
    out.Close();
  });
  listings_.Added(place.directory.Get(), place.name);
}

bool LocalFileServices::HostFileExists(const HostPath& path) const {
  std::error_code ignored;
  return fsys::is_regular_file(path.Text(), ignored);
}

std::vector<std::string> LocalFileServices::ReadHostLines(const HostPath& path) const {
  return ReadLines(path.Text(), fmt::format("Cannot read {}", path.Text()), codePage_, path.Text());
}

void LocalFileServices::WriteHostText(const HostPath& path, std::string_view text, TextMode mode) {
  const std::string what = fmt::format("Cannot write {}", path.Text());
  const std::string bytes = codePage_.Encode(text, path.Text());
  std::error_code ignored;
  if (fsys::exists(path.Text(), ignored) && Guarded(what, [&] { return IsReadOnlyHostFile(path.Text()); }))
    throw FileError(fmt::format("{}: {} is read-only", what, path.Text()));
  Guarded(what, [&] { WriteHostFile(path.Text(), bytes, mode == TextMode::Append); });
}

std::vector<std::string> LocalFileServices::ListHostFolder(const HostPath& directory) const {
  return ListRegularFiles(directory.Text(), fmt::format("Cannot list the folder {}", directory.Text()));
}

HostPath LocalFileServices::TempFolder() const { return HostPath(tempFolder_.string()); }

}  // namespace velmora::fs
