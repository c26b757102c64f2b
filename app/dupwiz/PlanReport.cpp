/*
 * Builds the plan report as a single HTML page in one string, which every section method appends
 * to in page order. The content is read from the form, the settings, the component table, the
 * messages and, when given, the facts of a duplication; nothing in them is changed. Text from
 * these sources goes through Text, which escapes it, while Raw takes only markup and numbers made
 * here. Sections with nothing to tell are mostly left out, and Contents decides separately which
 * links to write, so its conditions and ids have to follow those of the sections.
 */
#include "PlanReport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "HtmlText.h"
#include "ReportTree.h"
#include "ResultLists.h"
#include "startup/SettingKeys.h"

namespace velmora::dupwiz {
namespace {

// The selectors name classes and ids that the methods below write as literals, so a rename has to
// be made in both places. The text goes into the style element unescaped.
constexpr std::string_view kStyle = R"(
body{font:13px/1.4 "DejaVu Sans",Tahoma,Arial,sans-serif;margin:16px 24px;color:#000;background:#fff}
h1{font-size:19px;margin:0 0 4px}
h2{font-size:15px;color:#004040;margin:22px 0 6px}
.document{font-size:15px;font-weight:bold;color:#f00;margin:0 0 10px}
.box{font:bold 12px Tahoma,"DejaVu Sans",sans-serif;white-space:pre-wrap;border:1px solid #a0a0a0;padding:6px 8px;margin:0;max-width:60em}
.failed{color:#f00}
table{border-collapse:collapse}
.list{content-visibility:auto;overflow-x:auto;max-width:100%}
nav ul{margin:0;padding-left:20px}
#new-documents{margin-top:8px}
th,td{border:1px solid #c8c8c8;padding:1px 8px;text-align:left;white-space:nowrap;vertical-align:middle}
th{background:#e6e6ff}
table.options td:first-child{font-weight:bold;color:#555}
table.options td{white-space:pre-wrap}
.none{color:#777;font-style:italic;margin:2px 0}
ul.tree,ul.tree ul{list-style:none;margin:0;padding:0 0 0 20px}
ul.tree{padding-left:0;overflow-x:auto}
.tree li{white-space:nowrap;line-height:20px}
.tree li>i{margin-left:16px}
.tree summary{cursor:pointer}
i.k{display:inline-block;width:22px;height:19px;vertical-align:-4px;margin-right:4px;background-repeat:no-repeat;background-position:left center}
.legend td{border:none;padding:0 10px 0 0}
footer{margin-top:28px;color:#777;font-size:11px}
)";

// Good for one report: Write moves the finished string out, and the input is held by reference, so
// it must outlive the writer.
class ReportWriter {
 public:
  explicit ReportWriter(const PlanReportInput& input) : in_(input), form_(input.ctx.form) {}

  // The calls fix the order of the page, and Contents lists its links in the same order. Head
  // opens the html and body elements that the footer text closes.
  std::string Write() {
    Head();
    Top();
    Contents();
    Outcome();
    Options();
    AppendTree(html_, form_.NewStructureLabel.Caption(), form_.AsmTree1, in_.pictures);
    for (const ResultList& result : ResultLists(form_)) List(result.title, result.list);
    Conflicts();
    Duplication();
    Messages();
    html_ += "<footer>Written by dupwiz " VELMORA_VERSION " on ";
    html_ += UtcNow();
    html_ += "</footer>\n</body>\n</html>\n";
    // The move is needed because a returned member, unlike a local variable, would be copied.
    return std::move(html_);
  }

 private:
  // Escapes for character data and for attribute values in double quotes, so it also serves for
  // ids and link targets.
  void Text(std::string_view text) { AppendHtml(html_, text); }
  // Adds its argument unescaped: pass no name, path or message through it.
  void Raw(std::string_view markup) { html_ += markup; }

  void Icon(std::string_view key) { AppendIcon(html_, in_.pictures, key); }

  void Head() {
    // Room for 1 MiB up front spares a usual report the repeated copying of a growing string; a
    // longer one still grows.
    html_.reserve(1 << 20);
    Raw("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    Text(std::string(WizardForm::Title) + ": " + form_.AssemblyName.Caption());
    Raw("</title>\n<style>");
    Raw(kStyle);
    AppendPictureRules(html_, in_.pictures);
    Raw("</style>\n</head>\n<body>\n");
  }

  void Top() {
    Raw("<h1>");
    Text(WizardForm::Title);
    Raw(": the plan</h1>\n<p class=\"document\" id=\"document\">");
    if (in_.ctx.TopDocumentUid.empty()) {
      Raw("No document selected");
    } else {
      Text(form_.AssemblyName.Caption());
      Raw(" <span style=\"color:#000;font-weight:normal\">");
      // The structure tree keeps the file names as read.
      if (form_.AsmTree.NodeCount() > 0) {
        // Nodes count from 1, so this is the tree's first node, and the count above must be
        // checked before it is read.
        Text(form_.AsmTree.Node(1).text);
        Raw(" ");
      }
      Raw("(unique ID ");
      Text(in_.ctx.TopDocumentUid);
      Raw(")</span>");
    }
    Raw("</p>\n");
  }

  // Links to every section that follows, so that the page sent to someone
  // opens on where to look.
  void Contents() {
    Raw("<nav id=\"contents\">\n<h2>Contents</h2>\n<ul>\n");
    // Outcome falls back to the messages of a failed run when the report box is empty, so the link
    // is needed in that case too. Here and below, a condition that drifts from the early return of
    // its section's method leaves a dead link or an unlisted section.
    if (!form_.ErrorBox.Text().empty() || (in_.failed && !in_.messages.empty())) ContentsEntry("ErrorBox", "Outcome");
    ContentsEntry("section-options", "Options");
    ContentsEntry("section-tree", form_.NewStructureLabel.Caption());
    // The id is built from the list's name exactly as List builds it for its heading.
    for (const ResultList& result : ResultLists(form_)) ContentsEntry("section-" + result.list.Name(), result.title);
    if (!PlanConflicts(in_.ctx.ComponentTable).empty()) ContentsEntry("section-conflicts", "Conflicts");
    const DuplicationFacts* facts = in_.duplication;
    if (facts != nullptr && facts->finished) ContentsEntry("section-duplication", "Duplication");
    if (!in_.messages.empty()) ContentsEntry("section-messages", "Messages");
    Raw("</ul>\n</nav>\n");
  }

  // The id must equal the id attribute of the target; the leading "#" is added here.
  void ContentsEntry(const std::string& id, std::string_view title) {
    Raw("<li><a href=\"#");
    Text(id);
    Raw("\">");
    Text(title);
    Raw("</a></li>\n");
  }

  // The report box as the dialog shows it, in its colour; a refused start
  // leaves it empty and its message box tells why instead.
  void Outcome() {
    std::string text = form_.ErrorBox.Text();
    // The messages stand in only for a failed run; a run that succeeded with an empty box gets no
    // outcome section.
    if (text.empty() && in_.failed) text = Joined(in_.messages, "\n");
    if (text.empty()) return;
    // A failure is red whatever colour the box has; otherwise the box keeps its own.
    const Colour colour = in_.failed ? colours::Red : form_.ErrorBox.ForeColour();
    // Three 32-bit numbers of the greatest length, 11 characters each, make 46 characters with the
    // fixed text, so 48 hold them and the closing null.
    char style[48];
    std::snprintf(style, sizeof style, "color:rgb(%d,%d,%d)", colour.r, colour.g, colour.b);
    Raw("<pre class=\"box");
    Raw(in_.failed ? " failed" : "");
    Raw("\" id=\"ErrorBox\" style=\"");
    Raw(style);
    Raw("\">");
    Text(text);
    Raw("</pre>\n");
  }

  void OptionRow(std::string_view name, std::string_view value) {
    Raw("<tr><td>");
    Text(name);
    Raw("</td><td>");
    Text(value);
    Raw("</td></tr>\n");
  }

  // Quotes make an empty text or blanks at its ends visible. Quotes inside are not escaped, as the
  // result is for reading only; Text makes them entities later.
  static std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
  }
  static std::string YesNo(bool on) { return on ? "yes" : "no"; }
  static std::string Joined(const std::vector<std::string>& values, std::string_view separator) {
    std::string joined;
    for (const std::string& value : values) {
      // The separator depends on what has been joined so far, not on the position: empty values at
      // the front leave no trace, while "a", "", "b" joined with ", " gives "a, , b".
      if (!joined.empty()) joined += separator;
      joined += value;
    }
    return joined;
  }
  static std::string Lines(const std::vector<std::string>& values, std::string_view none) {
    const std::string lines = Joined(values, "\n");
    // The substitute also appears for a list that holds a single empty string, since the joined
    // text is what is tested.
    return lines.empty() ? std::string(none) : lines;
  }

  // The settings the run used, under the dialog's own captions.
  void Options() {
    const WizardSettings& s = in_.ctx.Settings;
    Raw("<h2 id=\"section-options\">Options</h2>\n<table class=\"options\" id=\"options\">\n");
    OptionRow(form_.CopyLabel.Caption(), s.copyScope == CopyScope::SelectedComponents ? form_.CopySelected.Caption()
                                                                                      : form_.CopyComplete.Caption());
    OptionRow("Selection (unique IDs)", Joined(in_.ctx.SelectionList, ", "));
    std::string naming;
    if (s.namingMode == NamingMode::Replace) {
      naming = form_.replace.Caption() + " " + Quoted(s.replaceText) + " " + form_.WithLabel.Caption() + " " +
               Quoted(s.replaceWithText);
    } else {
      // Every mode other than Replace and Prefix is shown under the Suffix caption, so a new
      // naming mode needs its own branch.
      naming = (s.namingMode == NamingMode::Prefix ? form_.Prefix.Caption() : form_.Suffix.Caption()) + " " +
               Quoted(s.affixText);
    }
    OptionRow(form_.CreateNameLabel.Caption(), naming);
    std::string location = form_.OriginalDir.Caption();
    // The new root and the answer on directory levels matter only in this mode. The line break
    // between them shows on the page because the style sheet gives cells of an options table
    // pre-wrap; the other rows of several lines rely on that too.
    if (s.targetDirectories == TargetDirectories::NewRoot) {
      location = form_.NewDir.Caption() + ": " + s.newRootDirectory + "\n" + form_.Flat_Structure.Caption() + ": " +
                 YesNo(s.keepDirectoryLevels.On());
    }
    OptionRow(form_.LocationLabel.Caption(), location);
    const std::string& match =
        s.filterMatch == FilterMatch::KeepMatching ? form_.KeepComponents.Caption() : form_.RemoveComponents.Caption();
    OptionRow(match, Lines(s.filterPatterns, "(no pattern)"));
    OptionRow(form_.DBFilterCkeckBox.Caption(),
              s.useDatabaseFilter.On() ? s.databaseFilterField + " = " + Quoted(s.databaseFilterValue) : "no");
    OptionRow(form_.Label1.Caption(), Lines(s.fieldsToRead, "(none)"));
    OptionRow(form_.UseCheckedOut.Caption(), YesNo(s.useLocalCheckedOut.On()));
    // Registration is read from the form's controls, unlike most rows here, which read the
    // settings. The project is added only when registration is on and the box holds one.
    std::string registration = YesNo(form_.Register.Value());
    if (form_.Register.Value() && !form_.ProjectBox.Text().empty()) {
      registration += "\n" + form_.SelProject.Caption() + ": " + form_.ProjectBox.Text();
    }
    OptionRow(form_.Register.Caption(), registration);
    OptionRow(form_.OpenAsm.Caption(), YesNo(s.openAfterDuplication.On()));
    Raw("</table>\n<details><summary>The settings as the parameter file keeps them</summary>\n<pre>");
    // FILTER and FIELDTOREAD repeat, one line for each value, so they are written apart from the
    // scalar keys. Those come from the shared key table, and a key added there appears here
    // without a change.
    for (const std::string& pattern : s.filterPatterns) Text("FILTER=" + pattern + "\n");
    for (const SettingKey& key : ScalarSettingKeys()) {
      Text(std::string(key.key) + "=" + SettingValueText(s, key) + "\n");
    }
    for (const std::string& field : s.fieldsToRead) Text("FIELDTOREAD=" + field + "\n");
    Raw("</pre>\n</details>\n");
  }

  // Writes one list as a heading with its row count and a table. The height guessed for it is 24
  // pixels for the header and 21 for each row, so 100 rows reserve 2124; the guess should follow a
  // change of the table's font or padding.
  void List(const std::string& title, const ListView& list) {
    Raw("<h2 id=\"section-");
    Text(list.Name());
    Raw("\">");
    Text(title);
    // Off screen a list costs no layout until it is scrolled to; its height
    // is guessed meanwhile, so that the scroll bar is about right.
    Raw(" (" + std::to_string(list.RowCount()) + ")</h2>\n<div class=\"list\" style=\"contain-intrinsic-size:auto " +
        std::to_string(24 + 21 * list.RowCount()) + "px\">\n<table id=\"");
    Text(list.Name());
    Raw("\">\n<thead><tr>");
    // At least one column, because the row's own text fills the first cell even when the list
    // names no columns.
    const std::size_t columns = std::max<std::size_t>(list.Columns().size(), 1);
    for (std::size_t c = 0; c < columns; ++c) {
      Raw("<th>");
      if (c < list.Columns().size()) Text(list.Columns()[c]);
      Raw("</th>");
    }
    Raw("</tr></thead>\n<tbody>\n");
    for (const ListRow& row : list.Rows()) {
      Raw("<tr><td>");
      Icon(row.smallIcon);
      Text(row.text);
      Raw("</td>");
      // The first column is already written, so 4 columns take sub-items 0 to 2. Missing ones
      // leave empty cells, which keeps the columns aligned, and those beyond the header are
      // dropped.
      for (std::size_t n = 0; n + 1 < columns; ++n) {
        Raw("<td>");
        if (n < row.subItems.size()) Text(row.subItems[n]);
        Raw("</td>");
      }
      Raw("</tr>\n");
    }
    Raw("</tbody>\n</table>\n</div>\n");
    // The empty table stays above this note, so the id and the link to the section hold for an
    // empty list too.
    if (list.RowCount() == 0) Raw("<p class=\"none\">none</p>\n");
  }

  // Every row of the plan whose checks failed, so that one look tells every
  // name to change.
  void Conflicts() {
    const std::vector<PlanConflict> conflicts = PlanConflicts(in_.ctx.ComponentTable);
    if (conflicts.empty()) return;
    Raw("<h2 id=\"section-conflicts\" class=\"failed\">Conflicts (" + std::to_string(conflicts.size()) +
        ")</h2>\n<div class=\"list\">\n<table id=\"conflicts\">\n<thead><tr><th>Row</th><th>NEW FILE_NAME</th>"
        "<th>Conflict</th></tr></thead>\n<tbody>\n");
    for (const PlanConflict& conflict : conflicts) {
      Raw("<tr><td>");
      // Row 0 marks a conflict of the plan as a whole, whose row cell stays blank.
      if (conflict.row > 0) Raw(std::to_string(conflict.row));
      Raw("</td><td>");
      Text(conflict.path);
      Raw("</td><td class=\"failed\">");
      Text(conflict.message);
      Raw("</td></tr>\n");
    }
    Raw("</tbody>\n</table>\n</div>\n");
  }

  void Duplication() {
    const DuplicationFacts* facts = in_.duplication;
    // A report made without a duplication, or after one that did not finish, has no such section;
    // Contents tests the same two things.
    if (facts == nullptr || !facts->finished) return;
    Raw("<h2 id=\"section-duplication\">Duplication</h2>\n<table class=\"options\" id=\"duplication\">\n");
    OptionRow("Copied", std::to_string(facts->copies.size()) + " documents");
    OptionRow("Registered", std::to_string(facts->registered.size()) + " documents");
    OptionRow("Opened", facts->opened.empty() ? "nothing" : facts->opened);
    OptionRow("New top document", facts->topCopy);
    Raw("</table>\n");
    NewDocuments(*facts);
    // The three blocks from here on tell what went wrong after the copying, and each appears only
    // when it has something to tell.
    if (!facts->notRegistered.empty()) {
      Raw("<p class=\"failed\">Not registered:</p>\n<ul class=\"failed\">\n");
      for (const RegistrationFailure& failure : facts->notRegistered) {
        Raw("<li>");
        Text(failure.newPath + ": " + failure.reason);
        Raw("</li>\n");
      }
      Raw("</ul>\n");
    }
    if (!facts->linksNotWritten.empty()) {
      Raw("<p class=\"failed\">Registered without the parent-child row to a copy that is not registered:</p>\n"
          "<ul class=\"failed\">\n");
      for (const CopyLink& link : facts->linksNotWritten) {
        Raw("<li>");
        Text(link.parentPath + " -> " + link.childPath);
        Raw("</li>\n");
      }
      Raw("</ul>\n");
    }
    if (!facts->notOpened.empty()) {
      Raw("<p class=\"failed\">");
      Text(facts->notOpened);
      Raw("</p>\n");
    }
  }

  // Every registered copy with the unique ID and ID the PDM gave it.
  void NewDocuments(const DuplicationFacts& facts) {
    if (facts.registered.empty()) return;
    Raw("<div class=\"list\">\n<table id=\"new-documents\">\n<thead><tr><th>New document</th><th>Unique ID</th>"
        "<th>ID</th></tr></thead>\n<tbody>\n");
    for (const RegisteredCopy& copy : facts.registered) {
      Raw("<tr><td>");
      Text(copy.path);
      Raw("</td><td>");
      Text(copy.uniqueId);
      Raw("</td><td>");
      Text(copy.id);
      Raw("</td></tr>\n");
    }
    Raw("</tbody>\n</table>\n</div>\n");
  }

  void Messages() {
    // These may repeat the outcome: when a failed run left the report box empty, Outcome shows the
    // same messages joined into one text.
    if (in_.messages.empty()) return;
    Raw("<h2 id=\"section-messages\">Messages</h2>\n<ul id=\"messages\">\n");
    for (const std::string& message : in_.messages) {
      Raw("<li><pre class=\"box\">");
      Text(message);
      Raw("</pre></li>\n");
    }
    Raw("</ul>\n");
  }

  static std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r fills the local struct instead of the static one gmtime shares between callers.
    gmtime_r(&now, &utc);
    // A year of four digits gives 20 characters, well within the 32.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
  }

  // Both refer into the caller's input, form_ being a shorthand for the form inside its context;
  // nothing is copied.
  const PlanReportInput& in_;
  const WizardForm& form_;
  std::string html_;
};

}  // namespace

// The temporary writer lives until the end of this statement, and the string has been moved out of
// it by then.
std::string PlanReportHtml(const PlanReportInput& input) { return ReportWriter(input).Write(); }

}  // namespace velmora::dupwiz
