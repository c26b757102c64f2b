/*
 * Prints the document, the selection and the settings as plain lines, with the two list settings
 * around the scalar ones. Escaping for a terminal is left to the stream it is given.
 */
#include "StateSummary.h"

#include "form/WizardForm.h"
#include "startup/SettingKeys.h"

namespace velmora::dupwiz {
namespace {

// An empty list still gets a line, as in "FILTER: (none)"; two values give two lines with the same
// key.
void PrintList(std::ostream& out, std::string_view key, const std::vector<std::string>& values) {
  if (values.empty()) out << "  " << key << ": (none)\n";
  for (const std::string& value : values) out << "  " << key << "=" << value << '\n';
}

}  // namespace

void PrintStateSummary(const WizardContext& ctx, std::ostream& out) {
  out << "Document: " << ctx.form.AssemblyName.Caption() << " (unique ID " << ctx.TopDocumentUid << ")\n";
  out << "Selection:";
  // An empty ID is shown as "" so that it is not lost among the blanks.
  for (const std::string& uid : ctx.SelectionList) out << ' ' << (uid.empty() ? "\"\"" : uid);
  out << '\n';
  out << "Settings:\n";
  PrintList(out, "FILTER", ctx.Settings.filterPatterns);
  for (const SettingKey& key : ScalarSettingKeys()) {
    out << "  " << key.key << "=" << SettingValueText(ctx.Settings, key) << '\n';
  }
  PrintList(out, "FIELDTOREAD", ctx.Settings.fieldsToRead);
}

}  // namespace velmora::dupwiz
