#include "fs/LocalFileServices.h"

#include <fmt/format.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>

#include "files/WindowsPath.h"
#include "fs/HostAttributes.h"
#include "fs/HostDescriptor.h"
#include "fs/HostTextFile.h"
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

bool Exists(const fsys::path& host) {
  std::error_code ignored;
  return fsys::exists(host, ignored);
}

enum class CopyTarget { Replace, New };

// Copies a host file with the kernel's copy into a sibling of the destination,
// gives it the source's permissions and stored attributes, and only then puts
// it in the destination's place: a copy that fails at any step leaves no file
// of its own. A new file is not synced here: MakeDurable syncs many at once.
// Throws std::system_error.
void CopyHostFile(const fsys::path& from, const fsys::path& to, CopyTarget target) {
  HostDescriptor source(from, O_RDONLY);
  struct stat info {};
  if (::fstat(source.Get(), &info) != 0) throw std::system_error(errno, std::generic_category());
  if (!S_ISREG(info.st_mode))
    throw std::system_error(std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory
                                                                       : std::errc::invalid_argument));
  SiblingFile copy(to, target == CopyTarget::New ? SiblingFile::Durability::Deferred : SiblingFile::Durability::Synced);
  copy.CopyFrom(source.Get());
  // Extended attributes need a writable file: stored before the permissions,
  // which may make the copy read-only, apply at the commit.
  WriteHostAttributes(copy.Path(), ReadHostAttributes(from) & ~FileAttribute::ReadOnly);
  copy.SetPermissions(static_cast<fsys::perms>(info.st_mode));
  if (target == CopyTarget::New)
    copy.CommitNew();
  else
    copy.Commit();
}

// Why a document path names no host file, after the path or "it".
std::string_view NoHostFile(std::string_view path) {
  if (PathRoot(path).empty()) return "is not a path on a drive or share";
  if (DriveMap::HoldsNoHostName(path)) return "holds a character that no file name may hold";
  return "is on a drive that is not mapped";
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
    : driveMap_(std::move(driveMap)), tempFolder_(std::move(tempFolder)), codePage_(std::move(codePage)) {}

fsys::path LocalFileServices::HostFor(std::string_view path) const {
  if (auto host = driveMap_.ToHost(path)) return *host;
  throw FileError(fmt::format("{} {}", path, NoHostFile(path)));
}

fsys::path LocalFileServices::HostForReading(std::string_view path, const std::string& what) const {
  if (auto host = driveMap_.ToHost(path)) return *host;
  throw FileError(fmt::format("{}: it {}", what, NoHostFile(path)));
}

void LocalFileServices::RequireWritable(const fsys::path& host, std::string_view what, std::string_view path) const {
  if (Exists(host) && Guarded(std::string(what), [&] { return IsReadOnlyHostFile(host); }))
    throw FileError(fmt::format("{}: {} is read-only", what, path));
}

bool LocalFileServices::FileExists(std::string_view path) const {
  const auto host = driveMap_.ToHost(path);
  std::error_code ignored;
  return host && fsys::is_regular_file(*host, ignored);
}

bool LocalFileServices::DirectoryExists(std::string_view path) const {
  if (driveMap_.IsMappedServer(path)) return true;
  const auto host = driveMap_.ToHost(path);
  std::error_code ignored;
  return host && fsys::is_directory(*host, ignored);
}

void LocalFileServices::CreateDirectory(std::string_view path) {
  const std::string what = fmt::format("Cannot create the directory {}", path);
  if (driveMap_.IsMappedServer(path)) throw FileError(what + ": it is a server, not a directory");
  const fsys::path host = HostFor(path);
  std::error_code error;
  fsys::create_directory(host, error);
  if (error) Fail(what, error);
  if (!fsys::is_directory(host, error)) Fail(what, std::make_error_code(std::errc::file_exists));
}

void LocalFileServices::CopyFile(std::string_view source, std::string_view destination) {
  const std::string what = fmt::format("Cannot copy {} to {}", source, destination);
  const fsys::path from = HostFor(source);
  const fsys::path to = HostFor(destination);
  RequireWritable(to, what, destination);
  Guarded(what, [&] { CopyHostFile(from, to, CopyTarget::Replace); });
}

void LocalFileServices::ReplaceFile(std::string_view source, std::string_view destination) {
  const std::string what = fmt::format("Cannot replace {} with {}", destination, source);
  const fsys::path from = HostFor(source);
  const fsys::path to = HostFor(destination);
  if (!FileExists(source)) Fail(what, std::make_error_code(std::errc::no_such_file_or_directory));
  RequireWritable(to, what, destination);
  std::error_code error;
  fsys::rename(from, to, error);
  if (error) Fail(what, error);
}

void LocalFileServices::CopyNewFile(std::string_view source, std::string_view destination) {
  const std::string what = fmt::format("Cannot copy {} to {}", source, destination);
  const fsys::path from = HostFor(source);
  const fsys::path to = HostFor(destination);
  const auto taken = [&] { return FileExistsError(fmt::format("{}: {} already exists", what, destination)); };
  // A name taken already is refused before anything is copied; one taken
  // while the copy runs is refused by the exclusive commit.
  std::error_code ignored;
  if (fsys::exists(fsys::symlink_status(to, ignored))) throw taken();
  try {
    CopyHostFile(from, to, CopyTarget::New);
  } catch (const std::system_error& failure) {
    if (failure.code() == std::errc::file_exists) throw taken();
    Fail(what, failure.code());
  }
}

void LocalFileServices::RemoveDirectory(std::string_view path) {
  const fsys::path host = HostFor(path);
  // rmdir removes only an empty directory, and never what a link points at.
  if (::rmdir(host.c_str()) != 0)
    Fail(fmt::format("Cannot remove the directory {}", path), std::error_code(errno, std::generic_category()));
}

void LocalFileServices::MakeDurable(const std::vector<std::string>& paths) {
  // One sync of each file system the paths lie on writes everything they
  // hold, names included, in one go; it costs far less than a sync of each
  // file and its directory. Every path is still looked at, so that one that
  // names no file is an error.
  std::set<dev_t> synced;
  for (const std::string& path : paths) {
    const std::string what = fmt::format("Cannot write {} through to the disk", path);
    const fsys::path host = HostForReading(path, what);
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0) Fail(what, std::error_code(errno, std::generic_category()));
    if (synced.count(info.st_dev) > 0) continue;
    Guarded(what, [&] {
      // The descriptor opened here is told of every write error of its file
      // system that no one has heard of yet.
      HostDescriptor file(host, O_RDONLY);
      if (::syncfs(file.Get()) != 0) throw std::system_error(errno, std::generic_category());
    });
    synced.insert(info.st_dev);
  }
}

void LocalFileServices::DeleteFile(std::string_view path) {
  const std::string what = fmt::format("Cannot delete {}", path);
  const fsys::path host = HostFor(path);
  if (!FileExists(path)) Fail(what, std::make_error_code(std::errc::no_such_file_or_directory));
  RequireWritable(host, what, path);
  std::error_code error;
  fsys::remove(host, error);
  if (error) Fail(what, error);
}

int LocalFileServices::GetAttributes(std::string_view path) const {
  const std::string what = fmt::format("Cannot read the attributes of {}", path);
  const fsys::path host = HostForReading(path, what);
  return Guarded(what, [&] { return ReadHostAttributes(host); });
}

void LocalFileServices::SetAttributes(std::string_view path, int attributes) {
  const fsys::path host = HostFor(path);
  Guarded(fmt::format("Cannot set the attributes of {}", path), [&] { WriteHostAttributes(host, attributes); });
}

std::vector<std::string> LocalFileServices::ReadTextLines(std::string_view path) const {
  const std::string what = fmt::format("Cannot read {}", path);
  return ReadLines(HostForReading(path, what), what, codePage_, path);
}

void LocalFileServices::WriteText(std::string_view path, std::string_view text, TextMode mode) {
  const std::string what = fmt::format("Cannot write {}", path);
  const fsys::path host = HostFor(path);
  const std::string bytes = codePage_.Encode(text, path);
  RequireWritable(host, what, path);
  Guarded(what, [&] { WriteHostFile(host, bytes, mode == TextMode::Append); });
}

std::vector<std::string> LocalFileServices::ListFolder(std::string_view directory) const {
  const std::string what = fmt::format("Cannot list the folder {}", directory);
  return ListRegularFiles(HostForReading(directory, what), what);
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
  RequireWritable(path.Text(), what, path.Text());
  Guarded(what, [&] { WriteHostFile(path.Text(), bytes, mode == TextMode::Append); });
}

std::vector<std::string> LocalFileServices::ListHostFolder(const HostPath& directory) const {
  return ListRegularFiles(directory.Text(), fmt::format("Cannot list the folder {}", directory.Text()));
}

HostPath LocalFileServices::TempFolder() const { return HostPath(tempFolder_.string()); }

}  // namespace velmora::fs
