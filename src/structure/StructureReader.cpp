#include "structure/StructureReader.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "files/DocumentType.h"
#include "form/WizardForm.h"
#include "pdm/Database.h"
#include "pdm/PhysicalNames.h"
#include "pdm/SqlIdentifier.h"
#include "structure/StructureCycle.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

// The kind of a document that is neither assembly, part nor drawing.
constexpr const char* kOtherKind = "G";

// The columns a walk reads from the document table for each document.
struct DocumentRecord {
  std::string id;
  std::string description;
  std::string material;
  std::string kind;  // NAME_FIELD_T: "A", "P", "D", "G", or "0" for a project
  std::string configuration;
  std::string fileName;
  std::string fileDirectory;
};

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
  statements.children = "SELECT " + c + "," + x + "," + "COUNT(" + c + ") AS QTY" + "," + i + " FROM " + pc + "," + d +
                        " WHERE " + pc + "." + c + "=" + d + "." + u + " AND " + p + "=?" + " GROUP BY " + c + "," + x +
                        "," + i + " ORDER BY " + i;
  statements.record = "SELECT " + i + "," + RequireIdentifier(names.fieldDescription, "NAME_FIELD_DESCRIPTION") + "," +
                      RequireIdentifier(names.fieldMaterial, "NAME_FIELD_MATERIAL") + "," +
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
    record = DocumentRecord{rows->Value(std::size_t{0}),
                            rows->Value(1),
                            rows->Value(2),
                            rows->Value(3),
                            rows->Value(4),
                            rows->Value(5),
                            rows->Value(6)};
  }
  return found;
}

// What the walk has learnt of one document, kept for the rest of the walk:
// nothing a walk reads changes while it runs, so a document met again is
// answered from here, and the whole subtree of a reused sub-assembly is
// replayed from its first finished occurrence.
struct DocumentReading {
  bool hasRecord = false;
  std::string kind;  // of the row kept
  bool childrenRead = false;
  std::vector<std::string> children;  // the unique IDs of the children rows, in row order
  // Host answers that succeeded; a failed command is sent again next time,
  // as the channel itself does.
  std::optional<std::string> fileName;
  std::optional<std::string> image;
  // The nodes of a finished occurrence whose every host answer succeeded:
  // [firstNode, firstNode + nodeCount) of both trees, the document's own
  // node first and its subtree after it in walk order.
  bool replayable = false;
  std::size_t firstNode = 0;
  std::size_t nodeCount = 0;
};

// The walk keeps its own stack of documents being walked in place of the call
// stack, so a deep structure cannot exhaust it; the order of nodes and entries
// is that of the recursive walk. The stack is also the current path from the
// top, which is how a cycle is seen.
class StructureWalk {
 public:
  StructureWalk(WizardContext& ctx, DatabaseConnection& run)
      : ctx_(ctx),
        run_(run),
        statements_(BuildStatements(ctx.physicalNames)),
        top_(UniqueIdValue(ctx.TopDocumentUid)) {}

  void Walk(const std::string& uid, std::size_t parentIndex) {
    const auto [key, reading] = Read(uid);
    if (!reading->hasRecord) return;
    Enter(*key, *reading, parentIndex);
    while (!path_.empty()) {
      Frame& frame = path_.back();
      if (frame.next == frame.reading->children.size()) {
        Leave();
        continue;
      }
      const std::size_t parent = frame.nodeIndex;
      const auto [childKey, child] = Read(frame.reading->children[frame.next++]);
      if (child->hasRecord && child->kind != kOtherKind) {
        AddStructureUid(ctx_.StructureUids, *childKey);
        Enter(*childKey, *child, parent);
      }
    }
  }

 private:
  struct Frame {
    std::int32_t number;
    const std::string* uid;
    DocumentReading* reading;
    std::size_t next;       // the next of the reading's children
    std::size_t nodeIndex;  // the node the components go under
    bool answered;          // every host answer of the subtree so far succeeded
  };

  // The reading of uid, with its document row read when uid is first met.
  std::pair<const std::string*, DocumentReading*> Read(const std::string& uid) {
    const auto [entry, firstMet] = readings_.try_emplace(uid);
    auto& [key, reading] = *entry;
    if (firstMet) {
      DocumentRecord record;
      reading.hasRecord = ReadRecord(run_, statements_, uid, record);
      reading.kind = std::move(record.kind);
    }
    return {&key, &reading};
  }

  // The start of one document's walk, the document having a row: its
  // children and its nodes, or the replay of a subtree finished before.
  void Enter(const std::string& uid, DocumentReading& reading, std::size_t parentIndex) {
    const std::int32_t number = *UniqueIdValue(uid);
    if (onPath_.count(number) != 0) ThrowCycle(number);
    // A finished subtree holds no document of the path above it (that would
    // have been a cycle within it), so it is the same under every parent.
    if (reading.replayable) {
      Replay(reading, parentIndex);
      return;
    }
    if (!reading.childrenRead) {
      const auto rows = run_.Execute(statements_.children, {std::int64_t{number}});
      while (rows->Next()) reading.children.push_back(CanonicalUniqueId(rows->Value(std::size_t{0})));
      reading.childrenRead = true;
    }
    std::size_t nodeIndex = parentIndex;
    bool answered = true;
    if (number != top_) nodeIndex = AddNodes(uid, reading, parentIndex, answered);
    path_.push_back(Frame{number, &uid, &reading, 0, nodeIndex, answered});
    onPath_.insert(number);
  }

  void Leave() {
    const Frame frame = path_.back();
    path_.pop_back();
    onPath_.erase(frame.number);
    if (!path_.empty()) path_.back().answered = path_.back().answered && frame.answered;
    // A reading whose occurrence is on the path is not yet replayable: the
    // document cannot occur again below itself without a cycle.
    if (frame.number == top_ || !frame.answered) return;
    frame.reading->replayable = true;
    frame.reading->firstNode = frame.nodeIndex;
    frame.reading->nodeCount = ctx_.form.AsmTree.NodeCount() - frame.nodeIndex + 1;
  }

  std::size_t AddNodes(const std::string& uid, DocumentReading& reading, std::size_t parentIndex, bool& answered) {
    const std::string& fileNameField = ctx_.physicalNames.fieldFileName;
    std::string name = Answer(uid, fileNameField, reading.fileName, answered);
    const std::size_t index = ctx_.form.AsmTree.AddNode(parentIndex, std::move(name), uid);
    std::string text = Answer(uid, fileNameField, reading.fileName, answered);
    std::string image = Answer(uid, ctx_.physicalNames.fieldT, reading.image, answered);
    ctx_.form.AsmTree1.AddNode(parentIndex, std::move(text), uid, std::move(image));
    return index;
  }

  // The host's value of field, asked only until it answered once.
  std::string Answer(const std::string& uid, const std::string& field, std::optional<std::string>& known,
                     bool& answered) {
    if (known) return *known;
    CommandChannel& channel = ctx_.channel;
    std::string value = channel.FetchByUid(uid, field);
    if (channel.LastCommandOk()) {
      known = value;
    } else {
      answered = false;
    }
    return value;
  }

  // The nodes of the reading's first finished occurrence, added again under
  // parentIndex in the same order with the same texts, tags and images.
  void Replay(const DocumentReading& reading, std::size_t parentIndex) {
    TreeView& tree = ctx_.form.AsmTree;
    TreeView& tree1 = ctx_.form.AsmTree1;
    const std::size_t first = reading.firstNode;
    const std::size_t shift = tree.NodeCount() + 1 - first;
    for (std::size_t i = first; i < first + reading.nodeCount; ++i) {
      const std::size_t parent = i == first ? parentIndex : tree.Node(i).parent + shift;
      tree.AddNode(parent, tree.Node(i).text, tree.Node(i).tag);
      const TreeNode& node1 = tree1.Node(i);
      tree1.AddNode(parent, node1.text, node1.tag, node1.image);
    }
  }

  [[noreturn]] void ThrowCycle(std::int32_t number) const {
    std::vector<CycleMember> members;
    bool inCycle = false;
    for (const Frame& frame : path_) {
      inCycle = inCycle || frame.number == number;
      if (inCycle) members.push_back(CycleMember{*frame.uid, ctx_.form.AsmTree.Node(frame.nodeIndex).text});
    }
    members.push_back(members.front());
    throw StructureCycle(std::move(members));
  }

  WizardContext& ctx_;
  DatabaseConnection& run_;
  const StructureStatements statements_;
  const std::optional<std::int32_t> top_;
  std::unordered_map<std::string, DocumentReading> readings_;  // by the unique ID as read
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

}  // namespace velmora
