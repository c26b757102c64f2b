#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class DatabaseConnection;
struct WizardContext;

// One duplicated component as the reference walk meets it: its place in
// KeptUids, its file name and source path, and the documents that contain
// or refer to it, in the order the parent query returns them.
struct WalkedComponent {
  std::size_t index = 0;
  std::string uid;
  std::string fileName;
  std::string oldPath;
  std::vector<std::string> parents;
};

// The document types that count as referring documents: assemblies and parts
// in simulation, drawings too in the duplication or when the top document is
// a drawing. The text goes into the parent query's type restriction.
std::string ReferenceParentTypes(WizardContext& ctx, bool simulate);

// Where the walk takes a component's file name and source path from: the
// PDM host, or the component's row of ListViewSel (KeptUids[k] is row k + 1),
// which is what the copy run copied.
enum class ComponentNames { FromHost, FromRows };

// Walks KeptUids in order and hands each component with its parents to
// visit, then advances the progress bar. The walk never stops early. Parents
// are read on the run's connection; database and host failures propagate.
void WalkKeptComponents(WizardContext& ctx, DatabaseConnection& run, std::string_view parentTypes, ComponentNames from,
                        const std::function<void(const WalkedComponent&)>& visit);

// Collects the parents that are left out of the duplication. Only while part
// of the structure is not copied (selected components only, or some
// filtered out) can a parent be left out; otherwise nothing is checked.
class MissingParentCheck {
 public:
  explicit MissingParentCheck(WizardContext& ctx);

  // A parent of component that is not duplicated: the component and its
  // parents are marked in AsmTree1 and the missing parents' names collected.
  // The marks and names of one component are the same every time, so they
  // are worked out once and the names repeated for its further parents.
  void ParentNotDuplicated(const WalkedComponent& component);

  // False once a missing parent was met; RunMessage then names them all.
  bool Result() const { return result_; }

 private:
  WizardContext& ctx_;
  bool partialCopy_;
  bool result_ = true;
  std::string missingParents_;
  std::size_t markedIndex_ = static_cast<std::size_t>(-1);
  std::string namesOfComponent_;
  int missing_ = 0;
};

// The simulation's walk: nothing is changed; every structure-tree parent of
// a duplicated component must be duplicated too. The parents that are not
// are marked in AsmTree1 and named in RunMessage, each followed by CR LF,
// then " must be added to the selection"; the result is then false.
bool CheckParentsDuplicated(WizardContext& ctx, DatabaseConnection& run);

}  // namespace velmora
