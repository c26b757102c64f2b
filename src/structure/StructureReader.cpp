#include "structure/StructureReader.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "files/DocumentType.h"
#include "form/WizardForm.h"
#include "pdm/BoundIdList.h"
#include "pdm/Database.h"
#include "pdm/DocumentRows.h"
#include "pdm/PhysicalNames.h"
#include "pdm/SqlIdentifier.h"
#include "structure/StructureCycle.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

// The kind of a document that is neither assembly, part nor drawing.
constexpr const char* kOtherKind = "G";

// The two statements a walk reads a level of the structure with, the level's
// unique IDs bound as one list: the rows of the documents (the columns the
// walk reads, then every column of the table for the run's shared rows), and
// the children rows of the documents.
class LevelStatements {
 public:
  explicit LevelStatements(const PhysicalNames& names) {
    const std::string& pc = RequireTableName(names.parentChildTable, "NAME_PARENT_CHILD_TABLE");
    const std::string& d = RequireTableName(names.documentTable, "NAME_DOCUMENT_TABLE");
    const std::string& c = RequireIdentifier(names.fieldChildUniqueId, "NAME_FIELD_CHILD_UNIQUE_ID");
    const std::string& x = RequireIdentifier(names.fieldParentChildIndex, "NAME_FIELD_PARENT_CHILD_INDEX");
    const std::string& p = RequireIdentifier(names.fieldParentUniqueId, "NAME_FIELD_PARENT_UNIQUE_ID");
    const std::string& u = RequireIdentifier(names.fieldUniqueId, "NAME_FIELD_UNIQUE_ID");
    const std::string& i = RequireIdentifier(names.fieldId, "NAME_FIELD_ID");
    // By parent, then as one parent's statement orders them: by ID, the same
    // child at several places by its place.
    childrenHead_ = "SELECT " + p + "," + c + "," + x + "," + "COUNT(" + c + ") AS QTY" + "," + i + " FROM " + pc +
                    "," + d + " WHERE " + pc + "." + c + "=" + d + "." + u + " AND " + p + " IN (";
    childrenTail_ = ") GROUP BY " + p + "," + c + "," + x + "," + i + " ORDER BY " + p + "," + i + "," + c + "," + x;
    recordHead_ = "SELECT " + u + "," + RequireIdentifier(names.fieldT, "NAME_FIELD_T") + "," + i + "," +
                  RequireIdentifier(names.fieldDescription, "NAME_FIELD_DESCRIPTION") + "," +
                  RequireIdentifier(names.fieldMaterial, "NAME_FIELD_MATERIAL") + "," +
                  RequireIdentifier(names.fieldConfiguration, "NAME_FIELD_CONFIGURATION") + "," +
                  RequireIdentifier(names.fieldFileName, "NAME_FIELD_FILE_NAME") + "," +
                  RequireIdentifier(names.fieldFileDirectory, "NAME_FIELD_FILE_DIRECTORY") + ",* FROM " + d +
                  " WHERE " + u + " IN (";
    recordTail_ = ")";
  }

  // Where a record's every column of the table begins.
  static constexpr std::size_t kWholeRow = 8;

  // The texts for a list of count IDs, padded to bound.
  const std::string& Children(std::size_t bound) { return Text(children_, childrenHead_, childrenTail_, bound); }
  const std::string& Records(std::size_t bound) { return Text(records_, recordHead_, recordTail_, bound); }

 private:
  static const std::string& Text(std::unordered_map<std::size_t, std::string>& texts, const std::string& head,
                                 const std::string& tail, std::size_t bound) {
    auto& text = texts[bound];
    if (text.empty()) text = head + IdListMarks(bound) + tail;
    return text;
  }

  std::string childrenHead_, childrenTail_, recordHead_, recordTail_;
  std::unordered_map<std::size_t, std::string> children_, records_;  // by the number of IDs bound
};

// What the walk has learnt of one document, kept for the rest of the walk:
// nothing a walk reads changes while it runs, so a document met again is
// answered from here, and the whole subtree of a reused sub-assembly is
// replayed from its first finished occurrence.
struct DocumentReading {
  bool recordRead = false;
  bool hasRecord = false;
  std::string kind;  // of the row kept
  bool childrenRead = false;
  std::vector<std::string> children;  // the unique IDs of the children rows, in row order
  // Host answers that succeeded; a failed command is sent again next time,
  // as the channel itself does.
  std::optional<std::string> fileName;
  std::optional<std::string> image;
  // An answer asked ahead of the walk that failed: it stands for the first
  // ask of the document's first occurrence.
  bool fileNameFailedAhead = false;
  bool imageFailedAhead = false;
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
      : ctx_(ctx), run_(run), statements_(ctx.physicalNames), top_(UniqueIdValue(ctx.TopDocumentUid)) {}

  // Reads the rows and children of every document the walk from uid will
  // meet, level by level: one statement for a level's rows and one for its
  // children (per kMostBoundIds documents), not one each per document.
  void ReadLevels(const std::string& uid) {
    std::vector<Pending> level{{UniqueIdValue(uid), &readings_[uid], &uid}};
    for (bool top = true; !level.empty(); top = false) {
      ReadRecords(level);
      std::vector<Pending> parents;
      std::vector<Shown>& shown = shownByLevel_.emplace_back();
      shown.reserve(level.size());
      for (const Pending& pending : level) {
        const DocumentReading& reading = *pending.reading;
        // The documents the walk gives nodes: every one with a row but a "G",
        // the top aside.
        if (reading.hasRecord && reading.kind != kOtherKind && pending.number != top_)
          shown.push_back({pending.uid, pending.reading});
        // The walk goes below the top and below every document but a "G".
        if (reading.hasRecord && !reading.childrenRead && (top || reading.kind != kOtherKind))
          parents.push_back(pending);
      }
      ReadChildren(parents);
      std::vector<Pending> next;
      for (const Pending& parent : parents) {
        for (const std::string& child : parent.reading->children) {
          const auto [entry, firstMet] = readings_.try_emplace(child);
          if (firstMet) next.push_back({UniqueIdValue(child), &entry->second, &entry->first});
        }
      }
      level = std::move(next);
    }
  }

  // Asks the host for the file name and the kind of every document the walk
  // will show, a level at a time: the level's file names, then its kinds.
  // Each is asked once, as the walk would at the document's first
  // occurrence, but the answers of one field follow one another, so that
  // the host's answer file seldom gets shorter from one answer to the next
  // (a shorter answer costs the host a truncation of its file).
  void AskLevels() {
    const PhysicalNames& names = ctx_.physicalNames;
    for (const std::vector<Shown>& level : shownByLevel_) {
      for (const auto& [uid, reading] : level)
        AskAhead(*uid, names.fieldFileName, reading->fileName, reading->fileNameFailedAhead);
      for (const auto& [uid, reading] : level) AskAhead(*uid, names.fieldT, reading->image, reading->imageFailedAhead);
    }
    shownByLevel_.clear();
    shownByLevel_.shrink_to_fit();
  }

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

  // A document of a level to read: its unique ID as a number (none for a
  // text that is no number, which names no row) and its reading.
  struct Pending {
    std::optional<std::int32_t> number;
    DocumentReading* reading;
    const std::string* uid;  // as read: the reading's key, the top's as given
  };

  // The readings of the documents by their unique IDs, in batches of at most
  // kMostBoundIds IDs; calls read(ids, byNumber) for each batch.
  template <typename ReadBatch>
  static void InBatches(const std::vector<Pending>& level, ReadBatch read) {
    std::unordered_map<std::int32_t, std::vector<DocumentReading*>> byNumber;
    std::vector<std::int32_t> ids;
    for (const Pending& pending : level) {
      if (!pending.number) continue;
      auto& readings = byNumber[*pending.number];
      if (readings.empty()) ids.push_back(*pending.number);
      readings.push_back(pending.reading);
    }
    InIdBatches(ids, [&](const std::vector<std::int32_t>& batch) { read(batch, byNumber); });
  }

  // The document rows of the level: whether each has one, and its kind. The
  // whole rows go to the run's shared rows, where the host answers from.
  void ReadRecords(const std::vector<Pending>& level) {
    for (const Pending& pending : level) pending.reading->recordRead = true;
    DocumentRows* const shared = ctx_.services.documentRows;
    const PhysicalNames& names = ctx_.physicalNames;
    InBatches(level, [&](const std::vector<std::int32_t>& ids, const auto& byNumber) {
      const std::vector<SqlValue> params = BoundIds(ids);
      const auto rows = run_.ReadOnce(statements_.Records(params.size()), params);
      std::unordered_set<std::int32_t> found;
      while (rows->Next()) {
        const std::optional<std::int32_t> number = UniqueIdValue(rows->Value(std::size_t{0}));
        const auto readings = number ? byNumber.find(*number) : byNumber.end();
        if (readings == byNumber.end()) continue;
        found.insert(*number);
        for (DocumentReading* reading : readings->second) {
          reading->hasRecord = true;
          reading->kind = rows->Value(1);
        }
        if (shared != nullptr)
          shared->Keep(names.documentTable, names.fieldUniqueId, *number, *rows, LevelStatements::kWholeRow);
      }
      if (shared != nullptr)
        for (std::int32_t id : ids)
          if (found.count(id) == 0) shared->KeepAbsent(names.documentTable, names.fieldUniqueId, id);
      ctx_.form.Pulse();  // a window repaints between the batches
    });
  }

  // The children rows of the level's documents, each document's in the order
  // its own statement gives them.
  void ReadChildren(const std::vector<Pending>& level) {
    for (const Pending& pending : level) pending.reading->childrenRead = true;
    InBatches(level, [&](const std::vector<std::int32_t>& ids, const auto& byNumber) {
      const std::vector<SqlValue> params = BoundIds(ids);
      const auto rows = run_.ReadOnce(statements_.Children(params.size()), params);
      while (rows->Next()) {
        const std::optional<std::int32_t> number = UniqueIdValue(rows->Value(std::size_t{0}));
        const auto readings = number ? byNumber.find(*number) : byNumber.end();
        if (readings == byNumber.end()) continue;
        std::string child = CanonicalUniqueId(rows->Value(1));
        for (DocumentReading* reading : readings->second) reading->children.push_back(child);
      }
      ctx_.form.Pulse();
    });
  }

  // The reading of uid, with its document row read when uid is first met
  // (ReadLevels has read every row the walk meets).
  std::pair<const std::string*, DocumentReading*> Read(const std::string& uid) {
    auto& [key, reading] = *readings_.try_emplace(uid).first;
    if (!reading.recordRead) ReadRecords({{UniqueIdValue(uid), &reading, &key}});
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
    if (!reading.childrenRead) ReadChildren({{number, &reading, &uid}});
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
    std::string name = Answer(uid, fileNameField, reading.fileName, reading.fileNameFailedAhead, answered);
    const std::size_t index = ctx_.form.AsmTree.AddNode(parentIndex, std::move(name), uid);
    std::string text = Answer(uid, fileNameField, reading.fileName, reading.fileNameFailedAhead, answered);
    std::string image = Answer(uid, ctx_.physicalNames.fieldT, reading.image, reading.imageFailedAhead, answered);
    ctx_.form.AsmTree1.AddNode(parentIndex, std::move(text), uid, std::move(image));
    return index;
  }

  // The host's value of field, asked only until it answered once.
  std::string Answer(const std::string& uid, const std::string& field, std::optional<std::string>& known,
                     bool& failedAhead, bool& answered) {
    if (known) return *known;
    if (failedAhead) {
      // The ask made ahead was this one: it failed, as a failed command reads "".
      failedAhead = false;
      answered = false;
      return {};
    }
    CommandChannel& channel = ctx_.channel;
    std::string value = channel.FetchByUid(uid, field);
    if (channel.LastCommandOk()) {
      known = value;
    } else {
      answered = false;
    }
    return value;
  }

  void AskAhead(const std::string& uid, const std::string& field, std::optional<std::string>& known,
                bool& failedAhead) {
    if (known || failedAhead) return;
    CommandChannel& channel = ctx_.channel;
    std::string value = channel.FetchByUid(uid, field);
    if (channel.LastCommandOk()) {
      known = std::move(value);
    } else {
      failedAhead = true;
    }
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
  LevelStatements statements_;
  const std::optional<std::int32_t> top_;
  std::unordered_map<std::string, DocumentReading> readings_;  // by the unique ID as read
  std::vector<Frame> path_;
  std::unordered_set<std::int32_t> onPath_;
  // What AskLevels asks for, found by ReadLevels: each document's unique ID
  // and reading, a level at a time.
  using Shown = std::pair<const std::string*, DocumentReading*>;
  std::vector<std::vector<Shown>> shownByLevel_;
};

}  // namespace

void ReadStructure(WizardContext& ctx, DatabaseConnection& run, const std::string& topUid) {
  StructureWalk walk(ctx, run);
  walk.ReadLevels(topUid);
  WizardForm& form = ctx.form;
  form.AsmTree.Clear();
  form.AsmTree1.Clear();
  const std::string fileName = ctx.channel.FetchByUid(topUid, ctx.physicalNames.fieldFileName);
  form.AsmTree.AddNode(0, fileName);
  // A top document of kind "G" keeps the key "G", which the image list has no
  // image for: its root shows no icon.
  form.AsmTree1.AddNode(0, fileName, topUid, GetDocumentType(fileName, ctx.channel).code);
  walk.AskLevels();
  ctx.StructureUids.Clear();
  AddStructureUid(ctx.StructureUids, topUid);
  walk.Walk(topUid, 1);
  form.AsmTree.SetExpanded(1, true);
  form.AsmTree1.SetExpanded(1, true);
}

}  // namespace velmora
