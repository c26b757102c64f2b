#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "wizard/NumberSet.h"

namespace velmora {

struct ComponentTable;
void ResetComponentTable(ComponentTable& table);

// The elements of one sequence of the component table, in the order they were
// appended. Indexed from 0; holds exactly its elements.
class TextSequence {
 public:
  std::size_t size() const { return elements_.size(); }
  bool empty() const { return elements_.empty(); }
  const std::string& operator[](std::size_t index) const { return elements_.at(index); }
  std::vector<std::string>::const_iterator begin() const { return elements_.begin(); }
  std::vector<std::string>::const_iterator end() const { return elements_.end(); }
  const std::vector<std::string>& Elements() const { return elements_; }

  // A sequence only grows at its end; ResetComponentTable is the only way back.
  void Append(std::string element) { elements_.push_back(std::move(element)); }

 private:
  friend void ResetComponentTable(ComponentTable& table);
  template <typename Index>
  friend class IndexedSequence;
  void Clear() { elements_.clear(); }

  std::vector<std::string> elements_;
};

// A sequence with an index kept beside it on every append, so that a
// membership test need not walk every element: a run appends and asks once per
// document, and a linear search would make a large structure quadratic.
// Index has Add(elements, i) for the element just appended, Clear() and
// Contains(elements, text).
template <typename Index>
class IndexedSequence : private TextSequence {
 public:
  using TextSequence::begin;
  using TextSequence::Elements;
  using TextSequence::empty;
  using TextSequence::end;
  using TextSequence::operator[];
  using TextSequence::size;

  void Append(std::string element) {
    TextSequence::Append(std::move(element));
    index_.Add(Elements(), size() - 1);
  }

 protected:
  bool IndexContains(std::string_view text) const { return index_.Contains(Elements(), text); }

 private:
  friend void ResetComponentTable(ComponentTable& table);
  void Clear() {
    TextSequence::Clear();
    index_.Clear();
  }

  Index index_;
};

// Unique IDs as 32-bit numbers; an element that is no number is not indexed.
class UidIndex {
 public:
  void Add(const std::vector<std::string>& elements, std::size_t i);
  void Clear() { numbers_.Clear(); }
  bool Contains(const std::vector<std::string>& elements, std::string_view uid) const;

 private:
  NumberSet numbers_;
};

// File names without regard to case (ASCII letters fold, as everywhere in
// the form): each element's number by the hash of its name in upper case,
// the elements themselves telling the names of one hash apart, so that a
// large plan does not hold every name a second time.
class UpperCaseIndex {
 public:
  void Add(const std::vector<std::string>& elements, std::size_t i);
  void Clear() { numbers_.clear(); }
  bool Contains(const std::vector<std::string>& elements, std::string_view name) const;

 private:
  std::unordered_multimap<std::uint64_t, std::uint32_t> numbers_;
};

class UidSequence : public IndexedSequence<UidIndex> {
 public:
  // Whether an element and uid are both non-empty and equal as 32-bit
  // integers ("00123" equals "123"); see ContainsUid.
  bool ContainsUid(std::string_view uid) const { return IndexContains(uid); }
};

class FileNameSequence : public IndexedSequence<UpperCaseIndex> {
 public:
  // True when an element equals text once both are in upper case.
  bool ContainsIgnoreCase(std::string_view text) const { return IndexContains(text); }
};

// Why a row is in the plan: a component of the structure or the selection, a
// drawing of one, or a document a component references in context.
enum class RowReason { Component, Drawing, InContext };

// Why a document of the structure is not duplicated.
enum class KeptReason { Filter, LibraryFolder, NotSelected };

// One row as the simulation planned it, whether its checks passed or not.
struct PlanRow {
  std::string uid;         // the source document's unique ID
  std::string kind;        // "A", "P", "D" or "G"
  std::string sourcePath;  // directory and file name as the database has them
  std::string newPath;
  RowReason reason = RowReason::Component;
  std::string conflict;  // the first failing check's message; "" when every check passed
};

// A row of the plan whose checks failed: its row (from 1, components first,
// then drawings; 0 for a conflict of the plan as a whole), its new path ("" for
// the plan as a whole) and the failing check's message.
struct PlanConflict {
  std::size_t row = 0;
  std::string path;
  std::string message;
};

// The data model of one simulation run: who takes part, who was kept out,
// who came in through in-context references, the new path of every named
// component and the drawings copied with them. Filled by the run, kept until
// the next one.
struct ComponentTable {
  // Components that are duplicated: the kept part of the run's source list,
  // then the in-context children not yet present.
  UidSequence KeptUids;
  // Components kept out by the filters, in the order of the source list.
  TextSequence FilteredUids;
  // Documents referenced in context by a kept component, repeats included;
  // "" when the referenced file is not registered.
  TextSequence InContextUids;
  // The full path of each in-context child as the PDM host named it, parallel
  // to InContextUids, so that a child without a unique ID can still be named.
  TextSequence InContextPaths;
  // New full path of each named component, in the order of KeptUids.
  TextSequence NewPaths;
  // File name before duplication, parallel to NewPaths.
  FileNameSequence SourceFileNames;
  // Drawings of the named components, by component, then in the order the
  // database gives them; a drawing of two components is here once, at the
  // first of them.
  UidSequence DrawingUids;
  // New full path of each drawing, parallel to DrawingUids.
  TextSequence DrawingNewPaths;
  // The component each drawing was planned with, parallel to DrawingUids.
  TextSequence DrawingModelUids;

  // Why each of FilteredUids is kept out, parallel to it.
  std::vector<KeptReason> FilteredReasons;
  // How many of KeptUids came from the candidates; those after them came in
  // context.
  std::size_t CandidateCount = 0;
  // Every component row and every drawing row the run planned, in plan
  // order, the conflicting ones included: a failed simulation shows no rows,
  // but the user learns every name that needs changing. A run whose every
  // row passed releases them before the result list takes its rows
  // (ReleasePlannedRows).
  std::vector<PlanRow> PlannedComponents;
  std::vector<PlanRow> PlannedDrawings;
  // The unique IDs of PlannedDrawings, so that each drawing is planned once.
  UidSequence PlannedDrawingUids;
  // Conflicts of the plan as a whole (two rows with one target or one ID).
  std::vector<std::string> WholePlanConflicts;
};

// Empties every sequence of the table. A run calls it before it appends anything.
void ResetComponentTable(ComponentTable& table);

// Frees PlannedComponents and PlannedDrawings of a run whose every row passed:
// the result list shows its rows, and a large plan would otherwise hold each
// path twice more.
void ReleasePlannedRows(ComponentTable& table);

// Every conflict the last run found, rows first, in plan order.
std::vector<PlanConflict> PlanConflicts(const ComponentTable& table);

}  // namespace velmora
