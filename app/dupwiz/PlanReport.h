#pragma once

#include <string>
#include <vector>

#include "DuplicationFacts.h"
#include "ReportPictures.h"
#include "wizard/WizardContext.h"

namespace velmora::dupwiz {

// What a plan report tells beside the form's own state.
struct PlanReportInput {
  const WizardContext& ctx;
  // Every message shown to the user, in order.
  const std::vector<std::string>& messages;
  // The start was refused, or the simulation or the duplication failed.
  bool failed = false;
  // After "Duplicate Document", what it did; null for a simulation.
  const DuplicationFacts* duplication = nullptr;
  const ReportPictures& pictures;
};

// The plan as one HTML page that holds everything it shows (no script, no
// outside file): its contents (a link to each section), the top document,
// the options in force, the report box's text in its colour (red on
// failure), the new document structure as a tree of collapsible nodes with
// the window's icons, the three result lists as tables under their column
// headers, and after a duplication what it did and the new documents' IDs.
// Each tree node is one li of the list with id "AsmTree1", each row one tr of
// the tbody of the table named like its list, so a page of 50,000 nodes needs
// no work beyond parsing.
std::string PlanReportHtml(const PlanReportInput& input);

}  // namespace velmora::dupwiz
