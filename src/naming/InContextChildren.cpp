/*
 * Finds the documents that the kept components reference in context and reports the first one the
 * database does not know. For each component the host is asked by command and replies through a
 * text file, whose entries are split into paths and looked up by path. IDs and paths go into two
 * parallel lists of the component table, which the final check reads, so collecting must come
 * first.
 */
#include "naming/InContextChildren.h"

#include <algorithm>

#include "files/FileOperations.h"
#include "text/UpperCaseKey.h"
#include "naming/SourceFiles.h"
#include "pdm/QuietCommands.h"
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

void SplitAtCommas(std::string_view entry, std::vector<std::string>& pieces) {
  for (std::size_t start = 0;;) {
    const auto comma = entry.find(',', start);
    // For "A,B" the first pass adds "A" (start 0, comma 1); the second finds no comma, and substr
    // clips the huge count to the rest, "B". An empty entry still adds one empty piece.
    pieces.emplace_back(entry.substr(start, comma - start));
    if (comma == std::string_view::npos) return;
    start = comma + 1;
  }
}

}  // namespace

bool QueryInContextChildren(WizardContext& ctx, std::string_view path, std::vector<std::string>& children) {
  children.clear();
  FileServices& files = ctx.services.files;
  if (!FileExists(files, path)) return false;
  // The path travels as one word.
  std::string argument(path);
  // "|" cannot occur in a Windows file name, so it can stand for a space without ambiguity.
  std::replace(argument.begin(), argument.end(), ' ', '|');
  ctx.channel.SendCommand("GetInContextChildren " + argument);
  if (!ctx.channel.LastCommandOk()) return false;

  const HostPath answer = files.TempFolder().Join(CommandChannel::kResultFile);
  // With no answer file, an empty one is created, so the loop reads no lines and the call succeeds
  // without children.
  if (!files.HostFileExists(answer)) files.WriteHostText(answer, "", TextMode::Append);
  for (const std::string& line : files.ReadHostLines(answer)) {
    if (const auto entry = ChildEntry(line)) SplitAtCommas(*entry, children);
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
      // The scope ends the quiet period before the database lookups.
      QuietCommands quiet(ctx.channel);
      const std::string directory = ctx.channel.FetchByUid(uid, names.fieldFileDirectory);
      const std::string fileName = ctx.channel.FetchByUid(uid, names.fieldFileName);
      answered = QueryInContextChildren(ctx, directory + fileName, children);
    }
    if (!answered) continue;
    for (const std::string& child : children) {
      found = true;
      // Both appends belong together: index i must mean the same child in both lists. A child of
      // two components is entered twice.
      table.InContextUids.Append(FindUidByPath(ctx, run, child));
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
