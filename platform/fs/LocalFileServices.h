#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/FileServices.h"
#include "fs/CodePage.h"
#include "fs/DriveMap.h"
#include "fs/DriveResolver.h"
#include "fs/HostSyncs.h"

namespace velmora::fs {

// The wizard's file services on the host: document paths go through the drive
// map, and the installation's own files come as HostPath and are used as they
// are. A document path that is no Windows path, or lies on an unmapped drive
// or share, names no file, and a change there fails. The write permission is the
// read-only attribute and binds even for a user who could write anyway: a
// read-only file is never written, replaced or deleted. Messages name the
// path as the caller gave it and the system's reason. The text methods write
// and read their files in the code page (see CodePage).
//
// A Windows path names one file whatever its case (DriveResolver): a file is
// found under any case of its name, and a new file or directory whose name
// is taken in another case is refused as existing. Every change resolves its
// path beneath its root's host directory: a symlink that leads outside the
// root is refused with a message that names it, one that stays below the
// root works. Reads follow symlinks wherever they lead.
class LocalFileServices : public FileServices {
 public:
  LocalFileServices(DriveMap driveMap, std::filesystem::path tempFolder, CodePage codePage = CodePage());
  LocalFileServices(const LocalFileServices&) = delete;
  LocalFileServices& operator=(const LocalFileServices&) = delete;

  bool FileExists(std::string_view path) const override;
  // The server of a mapped share ("\\server\") exists; it cannot be created.
  bool DirectoryExists(std::string_view path) const override;
  // The host path is within PATH_MAX.
  bool HostCanName(std::string_view path) const override;

  // An existing directory is left as it is.
  void CreateDirectory(std::string_view path) override;
  FileIdentity CreateNewDirectory(std::string_view path, const CreationWitness& made) override;
  // Both copy the content with the kernel's copy, the permissions and the
  // stored attributes into a sibling of the destination with a unique name,
  // and then put it in the destination's place; a copy that fails leaves no
  // file of its own. CopyFile renames it over the destination, so a failed
  // copy leaves an earlier destination file whole.
  void CopyFile(std::string_view source, std::string_view destination) override;
  // CopyNewFile writes the copy unnamed in the destination's directory and
  // links it to the destination's name, which never replaces (a sibling
  // renamed without replacing, or linked, where the file system makes no
  // unnamed files). CopyFile syncs the copy and its directory; CopyNewFile
  // leaves that to MakeDurable.
  FileIdentity CopyNewFile(std::string_view source, std::string_view destination, const CreationWitness& made,
                           NewCopy attributes = NewCopy::AsSource) override;
  void ReplaceFile(std::string_view source, std::string_view destination) override;
  void DeleteFile(std::string_view path) override;
  // Only an empty directory; never what a link points at.
  void RemoveDirectory(std::string_view path) override;
  // Through IdentityAt and RemoveOwnedAt (fs/OwnedFiles.h).
  std::optional<FileIdentity> IdentityOf(std::string_view path) const override;
  RemovalOutcome RemoveOwned(std::string_view path, const FileIdentity& identity) override;
  // Syncs each file system the paths lie on once (HostSyncs), which the
  // kernel (since Linux 5.8) answers with the write errors of that file
  // system that no one was told of. Other processes' unwritten data there is
  // written too.
  void MakeDurable(const std::vector<std::string>& paths) override;
  // Runs the same syncs on a thread of their own, which MakeDurable waits
  // for (and so do these services' end); while one runs, another is not
  // begun.
  void BeginMakeDurable(const std::vector<std::string>& paths) override;

  // A missing file is an error for both.
  int GetAttributes(std::string_view path) const override;
  void SetAttributes(std::string_view path, int attributes) override;

  // A missing or unreadable file is an error.
  std::vector<std::string> ReadTextLines(std::string_view path) const override;
  void WriteText(std::string_view path, std::string_view text, TextMode mode) override;

  bool HostFileExists(const HostPath& path) const override;
  std::vector<std::string> ReadHostLines(const HostPath& path) const override;
  void WriteHostText(const HostPath& path, std::string_view text, TextMode mode) override;
  std::vector<std::string> ListHostFolder(const HostPath& directory) const override;
  HostPath TempFolder() const override;

  const DriveMap& Drives() const { return driveMap_; }

 private:
  // The host file of a document path for a read; what is named (the caller's
  // what) fails when it names none.
  std::filesystem::path HostForReading(std::string_view path, const std::string& what) const;
  // Refuses a change of an existing read-only file.
  void RequireWritable(const PlaceBeneath& place, const std::string& what, std::string_view path) const;
  bool IsThereAs(std::string_view path, unsigned kind) const;
  // The directory made at place is known to the listings.
  void Made(const PlaceBeneath& place) const;
  // What MakeDurable syncs for paths; a path on no mapped drive fails.
  std::vector<HostSync> HostSyncsOf(const std::vector<std::string>& paths) const;

  // The syncs BeginMakeDurable started, on their thread.
  struct EarlySync {
    explicit EarlySync(std::vector<HostSync> items) : syncs(std::move(items)) {}
    HostSyncs syncs;
    std::atomic<bool> done{false};
    std::jthread worker;
  };
  // The early sync once it is done, if one was begun.
  std::unique_ptr<EarlySync> FinishEarlySync();
  // Keeps the failure of a finished early sync for the next MakeDurable.
  void KeepEarlyFailure(std::unique_ptr<EarlySync> early);

  DriveMap driveMap_;
  std::filesystem::path tempFolder_;
  // The drive map's listings of the directories looked into, kept for the
  // life of the map (a run) and told of the changes made here.
  DirectoryListings& listings_;
  DriveResolver resolver_;
  CodePage codePage_;
  std::optional<HostSyncs> earlyFailure_;
  // Last: the services' end waits for its thread before anything else goes.
  std::unique_ptr<EarlySync> early_;
};

}  // namespace velmora::fs
