/*
 * Keeps a file's attribute word in two host places: read-only in the permission bits, hidden and
 * archive as decimal text in one extended attribute. Reading joins the two. Writing first compares
 * the wanted bits with the stored ones, so an unchanged extended attribute is not written again.
 * Where it does change, the owner gets write permission before it and the write bits are cleared
 * after it.
 */
#include "fs/HostAttributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <charconv>
#include <string>

#include "files/FileServices.h"

namespace velmora::fs {

namespace fsys = std::filesystem;

namespace {

constexpr int kStoredBits = FileAttribute::Hidden | FileAttribute::Archive;
constexpr fsys::perms kWriteBits = fsys::perms::owner_write | fsys::perms::group_write | fsys::perms::others_write;

[[noreturn]] void ThrowErrno() { throw std::system_error(errno, std::generic_category()); }

bool NoStoredAttributes(int error) { return error == ENODATA || error == ENOTSUP; }

// The stored bits in the text of the extended attribute, size bytes long or
// negative (errno) when there is none to read.
int StoredBitsOf(const char* text, ssize_t size) {
  // errno still has to be that of the caller's xattr call, so nothing that may change it can come
  // between the two.
  if (size < 0) {
    if (NoStoredAttributes(errno)) return 0;
    ThrowErrno();
  }
  int bits = 0;
  // Text that does not begin with a number leaves bits at 0. The mask then keeps hidden and
  // archive alone, whatever else the number holds.
  std::from_chars(text, text + size, bits);
  return bits & kStoredBits;
}

int ReadStoredBits(const fsys::path& file) {
  char text[16] = {};
  // A value longer than 15 bytes does not fit and fails with ERANGE, which is thrown rather than
  // read as no attributes.
  return StoredBitsOf(text, ::getxattr(file.c_str(), kAttributeXattr, text, sizeof text - 1));
}

// A file system without extended attributes simply has no hidden or archive
// bit; the file itself is unharmed.
void CheckStored(int result) {
  if (result != 0 && errno != ENOTSUP) ThrowErrno();
}

void WriteStoredBits(const fsys::path& file, int bits) {
  // No bits are stored as no attribute at all, so finding none to remove counts as success.
  if (bits == 0) {
    if (::removexattr(file.c_str(), kAttributeXattr) != 0 && !NoStoredAttributes(errno)) ThrowErrno();
    return;
  }
  const std::string text = std::to_string(bits);
  CheckStored(::setxattr(file.c_str(), kAttributeXattr, text.data(), text.size(), 0));
}

fsys::perms Permissions(const fsys::path& file) {
  std::error_code error;
  const fsys::file_status status = fsys::status(file, error);
  if (error) throw std::system_error(error);
  return status.permissions();
}

void ChangePermissions(const fsys::path& file, fsys::perms bits, fsys::perm_options how) {
  std::error_code error;
  fsys::permissions(file, bits, how, error);
  if (error) throw std::system_error(error);
}

}  // namespace

bool IsReadOnlyHostFile(const fsys::path& file) {
  return (Permissions(file) & fsys::perms::owner_write) == fsys::perms::none;
}

int ReadHostAttributes(const fsys::path& file) {
  const int readOnly = IsReadOnlyHostFile(file) ? FileAttribute::ReadOnly : 0;
  return readOnly | ReadStoredBits(file);
}

void WriteHostAttributes(const fsys::path& file, int attributes) {
  const bool wasReadOnly = IsReadOnlyHostFile(file);
  const int bits = attributes & kStoredBits;
  // Changing an extended attribute needs write permission, so a read-only
  // file is made writable first and made read-only again last.
  if (bits != ReadStoredBits(file)) {
    if (wasReadOnly) ChangePermissions(file, fsys::perms::owner_write, fsys::perm_options::add);
    try {
      WriteStoredBits(file, bits);
    } catch (const std::system_error&) {
      // A failed write must not leave the file writable, so the write bits go again before the
      // error is passed on.
      if (wasReadOnly) ChangePermissions(file, kWriteBits, fsys::perm_options::remove);
      throw;
    }
  } else if (wasReadOnly && (attributes & FileAttribute::ReadOnly) == 0) {
    ChangePermissions(file, fsys::perms::owner_write, fsys::perm_options::add);
  }
  // Mode 0664 becomes 0444 here; clearing read-only later gives 0644, as only the owner's write
  // bit is added back.
  if ((attributes & FileAttribute::ReadOnly) != 0) ChangePermissions(file, kWriteBits, fsys::perm_options::remove);
}

void CopyStoredAttributes(int source, int target) {
  char text[16] = {};
  const int bits = StoredBitsOf(text, ::fgetxattr(source, kAttributeXattr, text, sizeof text - 1));
  if (bits == 0) return;
  const std::string stored = std::to_string(bits);
  CheckStored(::fsetxattr(target, kAttributeXattr, stored.data(), stored.size(), 0));
}

}  // namespace velmora::fs
