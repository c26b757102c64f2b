#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Windows path text as the file system sees it, where PathParts takes it
// apart as plain text: "\" and "/" both separate, "." and ".." are resolved
// and ".." never climbs above the root, as on Windows.

// The root of a Windows path as written: "C:" for a drive, "\\server\share"
// for a share; "" when the path is neither on a drive nor on a share (a host
// path, a relative path, "\\server" alone).
std::string_view PathRoot(std::string_view path);

// The names below the root of a path (the text after PathRoot) with "." and
// ".." resolved; empty names ("C:\A\\B") are dropped.
std::vector<std::string_view> ResolvedNames(std::string_view rest);

// The path as the file system compares it: root and resolved names joined
// with "\", without regard to letter case. A path with no root is only case
// folded. Two paths with one key name one file.
std::string ComparablePath(std::string_view path);

// The path as Windows makes it of the text: "/" taken for "\", "." and ".."
// resolved and empty names dropped below the root, which stays as written
// ("C:/NEW/X\..\A.SLDPRT" is "C:\NEW\A.SLDPRT"). A path that ends with a
// separator keeps one "\" there ("C:/NEW/" is "C:\NEW\"). A path with no
// root is returned as it is.
std::string NormalWindowsPath(std::string_view path);

// The first character of name that no Windows file name may hold: "\", "/",
// ":", "*", "?", """, "<", ">", "|" or a control character (codes 1 to 31 and
// NUL); nothing when every character may stand in a name.
std::optional<char> ForbiddenNameCharacter(std::string_view name);

// The character as a message names it: "\"*\"" or "the control character 13".
std::string DescribeNameCharacter(char c);

}  // namespace velmora
