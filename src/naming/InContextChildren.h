#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct ComponentTable;
class DatabaseConnection;
struct WizardContext;

// Asks the PDM host for the documents the file at path references in context.
// False, with no children, when there is no file at path (nothing is sent) or
// the command failed. Otherwise true, with the paths of every "CHILD=" line
// of the answer in file order, a line holding several paths separated by ",";
// a line without "CHILD=" names no child. A path holding "," is told from
// several by the document's own in-context references (CadApplication).
bool QueryInContextChildren(WizardContext& ctx, std::string_view path, std::vector<std::string>& children);

// Appends to InContextUids the unique ID of every in-context child of the
// components in KeptUids when the call starts (one level deep), and its path
// to InContextPaths; "" for a child that is not registered (looked up on the
// run's connection). The host's failures for these queries are not shown to
// the user. True when at least one child was found.
bool CollectInContextChildren(WizardContext& ctx, DatabaseConnection& run);

// "0" when every in-context child is registered, else the message naming the
// file of the first child without a unique ID: such a child has no name to be
// copied under, so the run stops before naming.
std::string FindUnregisteredInContextChild(const ComponentTable& table);

}  // namespace velmora
