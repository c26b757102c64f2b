#include "structure/StructureReader.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "files/DocumentType.h"
#include "pdm/Database.h"
#include "pdm/PhysicalNames.h"
#include "pdm/SqlIdentifier.h"
#include "wizard/WizardContext.h"
#include "structure/StructureCycle.h"

namespace velmora {

namespace {

// The kind of a document that is neither assembly, part nor drawing.
constexpr const char* kOtherKind = "G";

// The two statements, built once for a walk; the unique ID is their one
// parameter.
struct StructureStatements {
  std::string children;
  std::string record;
};

StructureStatements BuildStatements(const PhysicalNames& names) {
  const std::string& pc = RequireTableName(names.parentChildTable, "NAME_PARENT_CHILD_TABLE");
  const std::string& d = RequireTableName(names.documentTable, "NAME_DOCUMENT_TABLE");
  const std::string& c = RequireIdentifier(names.fieldChildUniqueId, "NAME_FIELD_CHILD_UNIQUE_ID");
  const std::string& x = RequireIdentifier(names.fieldParentChildIndex, "NAME_FIELD_PARENT_CHILD_INDEX");
  const std::string& p = RequireIdentifier(names.fieldParentUniqueId, "NAME_FIELD_PARENT_UNIQUE_ID");
  const std::string& u = RequireIdentifier(names.fieldUniqueId, "NAME_FIELD_UNIQUE_ID");
  const std::string& i = RequireIdentifier(names.fieldId, "NAME_FIELD_ID");
  StructureStatements statements;
  statements.children = "SELECT " + c + "," + x + "," + "COUNT(" + c + ") AS QTY" + "," + i + " FROM " + pc + "," +
                        d + " WHERE " + pc + "." + c + "=" + d + "." + u + " AND " + p + "=?" + " GROUP BY " + c +
                        "," + x + "," + i + " ORDER BY " + i;
  statements.record = "SELECT " + i + "," + RequireIdentifier(names.fieldDescription, "NAME_FIELD_DESCRIPTION") +
                      "," + RequireIdentifier(names.fieldMaterial, "NAME_FIELD_MATERIAL") + "," +
                      RequireIdentifier(names.fieldT, "NAME_FIELD_T") + "," +
                      RequireIdentifier(names.fieldConfiguration, "NAME_FIELD_CONFIGURATION") + "," +
                      RequireIdentifier(names.fieldFileName, "NAME_FIELD_FILE_NAME") + "," +
                      RequireIdentifier(names.fieldFileDirectory, "NAME_FIELD_FILE_DIRECTORY") + " FROM " + d +
                      " WHERE " + u + "=?";
  return statements;
}

bool ReadRecord(DatabaseConnection& run, const StructureStatements& statements, const std::string& uid,
                DocumentRecord& record) {
  // The ID is the statement's one parameter; anything but a number names no row.
  const std::optional<std::int32_t> number = UniqueIdValue(uid);
  if (!number) return false;
  const auto rows = run.Execute(statements.record, {std::int64_t{*number}});
  bool found = false;
  while (rows->Next()) {
    found = true;
    record = DocumentRecord{rows->Value(std::size_t{0}), rows->Value(1), rows->Value(2), rows->Value(3),
                            rows->Value(4),             rows->Value(5), rows->Value(6)};
  }
  return found;
}

// The walk keeps its own stack of open children row sets in place of the
// call stack, so a deep structure cannot exhaust it; the order of statements,
// nodes and entries is that of the recursive walk. The stack is also the
// current path from the top, which is how a cycle is seen.
class StructureWalk {
 public:
  StructureWalk(WizardContext& ctx, DatabaseConnection& run)
      : ctx_(ctx), run_(run), statements_(BuildStatements(ctx.physicalNames)),
        top_(UniqueIdValue(ctx.TopDocumentUid)) {}

  void Walk(const std::string& uid, std::size_t parentIndex) {
    Enter(uid, parentIndex);
    while (!path_.empty()) {
      Frame& frame = path_.back();
      if (!frame.rows->Next()) {
        onPath_.erase(frame.number);
        path_.pop_back();
        continue;
      }
      const std::string child = frame.rows->Value(std::size_t{0});
      const std::size_t parent = frame.nodeIndex;
      DocumentRecord record;
      if (ReadRecord(run_, statements_, child, record) && record.kind != kOtherKind) {
        AddStructureUid(ctx_.StructureUids, child);
        Enter(child, parent);
      }
    }
  }

 private:
  struct Frame {
    std::int32_t number;
    CycleMember member;
    std::unique_ptr<RowSet> rows;
    std::size_t nodeIndex;  // the node the components go under
  };

  // The start of one document's walk: its row, its children statement and
  // its nodes. False when it has no row.
  bool Enter(const std::string& uid, std::size_t parentIndex) {
    DocumentRecord record;
    if (!ReadRecord(run_, statements_, uid, record)) return false;
    const std::int32_t number = *UniqueIdValue(uid);
    if (onPath_.count(number) != 0) ThrowCycle(number);

    auto rows = run_.Execute(statements_.children, {std::int64_t{number}});
    std::size_t nodeIndex = parentIndex;
    if (number != top_) nodeIndex = AddNodes(uid, parentIndex);
    path_.push_back(Frame{number, CycleMember{uid, ctx_.form.AsmTree.Node(nodeIndex).text}, std::move(rows), nodeIndex});
    onPath_.insert(number);
    return true;
  }

  std::size_t AddNodes(const std::string& uid, std::size_t parentIndex) {
    CommandChannel& channel = ctx_.channel;
    const std::string& fileNameField = ctx_.physicalNames.fieldFileName;
    const std::size_t index = ctx_.form.AsmTree.AddNode(parentIndex, channel.FetchByUid(uid, fileNameField), uid);
    std::string text = channel.FetchByUid(uid, fileNameField);
    std::string image = channel.FetchByUid(uid, ctx_.physicalNames.fieldT);
    ctx_.form.AsmTree1.AddNode(parentIndex, std::move(text), uid, std::move(image));
    return index;
  }

  [[noreturn]] void ThrowCycle(std::int32_t number) const {
    std::vector<CycleMember> members;
    bool inCycle = false;
    for (const Frame& frame : path_) {
      inCycle = inCycle || frame.number == number;
      if (inCycle) members.push_back(frame.member);
    }
    members.push_back(members.front());
    throw StructureCycle(std::move(members));
  }

  WizardContext& ctx_;
  DatabaseConnection& run_;
  const StructureStatements statements_;
  const std::optional<std::int32_t> top_;
  std::vector<Frame> path_;
  std::unordered_set<std::int32_t> onPath_;
};

}  // namespace

void ReadStructure(WizardContext& ctx, DatabaseConnection& run, const std::string& topUid) {
  StructureWalk walk(ctx, run);
  WizardForm& form = ctx.form;
  form.AsmTree.Clear();
  form.AsmTree1.Clear();
  const std::string fileName = ctx.channel.FetchByUid(topUid, ctx.physicalNames.fieldFileName);
  form.AsmTree.AddNode(0, fileName);
  // A top document of kind "G" keeps the key "G", which the image list has no
  // image for: its root shows no icon.
  form.AsmTree1.AddNode(0, fileName, topUid, GetDocumentType(fileName, ctx.channel).code);
  ctx.StructureUids.Clear();
  AddStructureUid(ctx.StructureUids, topUid);
  walk.Walk(topUid, 1);
  form.AsmTree.SetExpanded(1, true);
  form.AsmTree1.SetExpanded(1, true);
}

void WalkStructure(WizardContext& ctx, DatabaseConnection& run, const std::string& uid, std::size_t parentIndex) {
  StructureWalk(ctx, run).Walk(uid, parentIndex);
}

bool ReadDocumentRecord(DatabaseConnection& run, const PhysicalNames& names, const std::string& uid,
                        DocumentRecord& record) {
  return ReadRecord(run, BuildStatements(names), uid, record);
}

}  // namespace velmora
