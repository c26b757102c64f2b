#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileIdentity.h"
#include "files/HostPath.h"

namespace velmora {

// Attribute bits of a file, as the wizard's rules name them.
namespace FileAttribute {
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int Archive = 32;
}  // namespace FileAttribute

// The attributes a new copy gets: the source's, or those without the
// read-only bit.
enum class NewCopy { AsSource, Writable };

// How a text file is opened for writing: created or emptied, or appended to
// (created when missing).
enum class TextMode { Write = 2, Append = 8 };

// A file-system call that failed. The text names the path and the reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that was to be created exclusively is already there.
class FileExistsError : public FileError {
 public:
  using FileError::FileError;
};

// The file services the wizard uses. Document paths are Windows path text
// ("C:\A\B.SLDPRT", "\\server\share\x"), which the implementation maps to host
// files through the drive map; text that is no Windows path on a mapped drive
// or share names no file. The installation's own files (message files, the
// answer and script files of the temporary folder) are reached only through
// the Host methods, which take a HostPath. Queries never throw: a path that
// names no file gives false. Changes throw FileError with a message naming
// the path.
class FileServices {
 public:
  virtual ~FileServices() = default;

  virtual bool FileExists(std::string_view path) const = 0;
  virtual bool DirectoryExists(std::string_view path) const = 0;
  // Whether the host can name a file at path at all: false when the host
  // path it maps to is longer than the host's longest path. True for a path
  // on no mapped drive, which names no file for other reasons.
  virtual bool HostCanName(std::string_view path) const = 0;

  // Creates one directory level; its parent must exist. An existing
  // directory is left as it is.
  virtual void CreateDirectory(std::string_view path) = 0;
  // Creates one directory level exclusively: something already at path
  // (whatever the case of its name) is FileExistsError. made is told the new
  // directory's identity (size -1) as soon as it exists: a directory cannot
  // be made without its name, so others may see it just before. A witness
  // that throws has the directory removed again, and the error propagates.
  virtual FileIdentity CreateNewDirectory(std::string_view path, const CreationWitness& made) = 0;
  // Copies a file, replacing an existing destination file.
  virtual void CopyFile(std::string_view source, std::string_view destination) = 0;
  // Copies a file to a destination that must not exist yet; the destination is
  // created exclusively, so a file that appears there meanwhile is never
  // overwritten (FileExistsError). made is told the copy's identity (its
  // object, and the size and modification time of the copied content) before
  // the copy can be seen under destination's name; callers that keep no
  // record pass {}. A file system that numbers its files by their names
  // (sshfs) gives the copy another inode number under its name: made is then
  // told again, with that number, once the name is given (until then a
  // record holds the first number, which names nothing there: the copy is
  // never taken for someone else's, only not found as the run's). The
  // identity returned is the one the name has. A copy that fails part-way
  // leaves no file. The copy is
  // not made durable one by one: a crash of the machine may lose it until
  // MakeDurable names it. A Writable copy has the source's attributes
  // without the read-only bit from the start.
  virtual FileIdentity CopyNewFile(std::string_view source, std::string_view destination, const CreationWitness& made,
                                   NewCopy attributes = NewCopy::AsSource) = 0;
  // Renames source over destination in one step (both in one directory).
  virtual void ReplaceFile(std::string_view source, std::string_view destination) = 0;
  virtual void DeleteFile(std::string_view path) = 0;
  // Removes a directory that is empty; one that is not stays and is an error.
  virtual void RemoveDirectory(std::string_view path) = 0;
  // The identity of the file or directory at path, a symlink there being
  // itself the object; no value when nothing is there or the path leads
  // through a symlink. Unlike the other queries, a level that cannot be
  // looked at (no permission) throws FileError: nothing is not the answer.
  virtual std::optional<FileIdentity> IdentityOf(std::string_view path) const = 0;
  // Removes the file (read-only or not) or the empty directory at path only
  // while it is the object identity names, reached without following any
  // symlink: NotThere when nothing is at path or it leads through a symlink,
  // NotOurs when another object is there or the directory is not empty.
  // A failing system call throws FileError.
  virtual RemovalOutcome RemoveOwned(std::string_view path, const FileIdentity& identity) = 0;
  // Makes the files and directories at paths (directories ending with "\"
  // or not) durable in one go: their contents and their names in their
  // directories survive a crash of the machine once it returns. Many new
  // files made durable at once cost far less than a sync of each as it is
  // made. A path that names no file, or a sync that fails, is an error.
  virtual void MakeDurable(const std::vector<std::string>& paths) = 0;
  // Starts making the paths durable while the caller goes on; a later
  // MakeDurable of the same paths is still what makes them durable, also
  // after changes made meanwhile, and finds less left to do. Tells no
  // failure: MakeDurable does. Services that cannot start it early do
  // nothing.
  virtual void BeginMakeDurable(const std::vector<std::string>& /*paths*/) {}

  // Attribute word of a file: FileAttribute bits.
  virtual int GetAttributes(std::string_view path) const = 0;
  virtual void SetAttributes(std::string_view path, int attributes) = 0;

  // The lines of a text file, without their line ends (CR LF or LF). The file
  // is single-byte text in the installation's code page; the lines are UTF-8.
  // A byte the code page cannot read is a FileError naming it.
  virtual std::vector<std::string> ReadTextLines(std::string_view path) const = 0;
  // Writes UTF-8 text in the code page (the caller supplies the line ends). A
  // character the code page cannot hold is a FileError naming it, and nothing
  // is written.
  virtual void WriteText(std::string_view path, std::string_view text, TextMode mode) = 0;

  // The installation's own files on the host, as the document-path
  // operations of the same names do them.
  virtual bool HostFileExists(const HostPath& path) const = 0;
  virtual std::vector<std::string> ReadHostLines(const HostPath& path) const = 0;
  // The lines of ReadHostLines, each given to line in turn until it returns
  // false, for a reader that looks for one entry and keeps no copy of every
  // line (the answers of the PDM host). A view lasts for its call only.
  using LineVisitor = std::function<bool(std::string_view line)>;
  virtual void VisitHostLines(const HostPath& path, const LineVisitor& line) const {
    for (const std::string& text : ReadHostLines(path))
      if (!line(text)) return;
  }
  virtual void WriteHostText(const HostPath& path, std::string_view text, TextMode mode) = 0;
  virtual std::vector<std::string> ListHostFolder(const HostPath& directory) const = 0;

  // The temporary folder in which the PDM host and the wizard exchange files.
  virtual HostPath TempFolder() const = 0;
};

}  // namespace velmora
