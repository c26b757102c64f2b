#include "naming/InContextChildren.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include "files/FileOperations.h"
#include "naming/SourceFiles.h"
#include "pdm/CadApplication.h"
#include "pdm/HostProtocol.h"
#include "pdm/QuietCommands.h"
#include "text/UpperCaseKey.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

constexpr std::string_view kChildKey = "CHILD=";

// The text after the first "CHILD=" in any letter case; nothing without one.
std::optional<std::string_view> ChildEntry(std::string_view line) {
  // The offset found in the upper-cased key is applied to the original line, so the key must keep
  // every character's position.
  const auto at = UpperCaseKey(line).find(kChildKey);
  if (at == std::string::npos) return std::nullopt;
  return line.substr(at + kChildKey.size());
}

std::vector<std::string_view> SplitAtCommas(std::string_view entry) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const auto comma = entry.find(',', start);
    pieces.push_back(entry.substr(start, comma - start));
    if (comma == std::string_view::npos) return pieces;
    start = comma + 1;
  }
}

// The document's own in-context references, by their text in upper case,
// and the most commas one of them holds.
struct OwnReferences {
  std::unordered_set<std::string> keys;
  std::size_t mostCommas = 0;
};

OwnReferences ReadOwnReferences(CadApplication& cad, std::string_view path) {
  OwnReferences own;
  for (const std::string& reference : cad.InContextReferences(std::string(path))) {
    const auto commas = static_cast<std::size_t>(std::count(reference.begin(), reference.end(), ','));
    if (commas == 0) continue;
    own.mostCommas = std::max(own.mostCommas, commas);
    own.keys.insert(UpperCaseKey(reference));
  }
  return own;
}

// The host joins the paths of an entry with ",", and a Windows path may hold
// "," itself: the pieces are joined again wherever they spell one of the
// document's own in-context references, the longest first; any other piece
// is a path of its own.
void AppendPaths(std::string_view entry, const OwnReferences& own, std::vector<std::string>& children) {
  const std::vector<std::string_view> pieces = SplitAtCommas(entry);
  for (std::size_t i = 0; i < pieces.size();) {
    std::size_t last = i;
    for (std::size_t j = std::min(pieces.size() - 1, i + own.mostCommas); j > i; --j) {
      const std::string_view joined(pieces[i].data(), pieces[j].data() + pieces[j].size() - pieces[i].data());
      if (own.keys.contains(UpperCaseKey(joined))) {
        last = j;
        break;
      }
    }
    children.emplace_back(pieces[i].data(), pieces[last].data() + pieces[last].size() - pieces[i].data());
    i = last + 1;
  }
}

}  // namespace

bool QueryInContextChildren(WizardContext& ctx, std::string_view path, std::vector<std::string>& children) {
  children.clear();
  FileServices& files = ctx.services.files;
  if (!FileExists(files, path)) return false;
  // The path travels as one word.
  std::string argument(path);
  std::replace(argument.begin(), argument.end(), ' ', '|');
  ctx.channel.SendCommand("GetInContextChildren " + argument);
  if (!ctx.channel.LastCommandOk()) return false;

  const HostPath answer = files.TempFolder().Join(hostprotocol::kResultFile);
  if (!files.HostFileExists(answer)) files.WriteHostText(answer, "", TextMode::Append);
  const std::vector<std::string> lines = files.ReadHostLines(answer);
  // The document file is read only when an answer holds a ",".
  std::optional<OwnReferences> own;
  for (const std::string& line : lines) {
    const auto entry = ChildEntry(line);
    if (!entry) continue;
    if (!own && entry->find(',') != std::string_view::npos)
      own = ctx.CadApplication ? ReadOwnReferences(*ctx.CadApplication, path) : OwnReferences{};
    AppendPaths(*entry, own ? *own : OwnReferences{}, children);
  }
  return true;
}

bool CollectInContextChildren(WizardContext& ctx, DatabaseConnection& run) {
  ComponentTable& table = ctx.ComponentTable;
  const PhysicalNames& names = ctx.physicalNames;
  bool found = false;
  // Children appended to KeptUids later are not asked for: one level deep.
  const std::size_t components = table.KeptUids.size();
  for (std::size_t i = 0; i < components; ++i) {
    const std::string uid = table.KeptUids[i];
    std::vector<std::string> children;
    bool answered = false;
    {
      QuietCommands quiet(ctx.channel);
      const std::string directory = ctx.channel.FetchByUid(uid, names.fieldFileDirectory);
      const std::string fileName = ctx.channel.FetchByUid(uid, names.fieldFileName);
      answered = QueryInContextChildren(ctx, directory + fileName, children);
    }
    if (!answered) continue;
    for (const std::string& child : children) {
      found = true;
      table.InContextUids.Append(FindUidByPath(ctx.physicalNames, run, child));
      table.InContextPaths.Append(child);
    }
  }
  return found;
}

std::string FindUnregisteredInContextChild(const ComponentTable& table) {
  for (std::size_t i = 0; i < table.InContextUids.size(); ++i) {
    if (!table.InContextUids[i].empty()) continue;
    const std::string& path = i < table.InContextPaths.size() ? table.InContextPaths[i] : std::string();
    return "The file :  " + path + "  is referenced in context but is not registered in the database ";
  }
  return "0";
}

}  // namespace velmora
