/*
 * Passes a run's plan, steps and end to ctx.services.journal; with no journal set each call does
 * nothing, so callers need no check.
 */
#pragma once

#include <string_view>
#include <vector>

#include "wizard/DuplicationJournal.h"
#include "wizard/WizardContext.h"

namespace velmora {

// The duplication's steps in the platform's journal, when it keeps one.

inline void BeginJournal(WizardContext& ctx, const std::vector<PlannedCreation>& plan) {
  if (ctx.services.journal) ctx.services.journal->Begin(plan);
}

// A step without a file passes an empty path and an identity of size -1.
inline void MarkJournal(WizardContext& ctx, JournalStep step, std::string_view path = {},
                        const FileIdentity& identity = {}) {
  if (ctx.services.journal) ctx.services.journal->Mark(step, path, identity);
}

inline void EndJournal(WizardContext& ctx) {
  if (ctx.services.journal) ctx.services.journal->End();
}

}  // namespace velmora
