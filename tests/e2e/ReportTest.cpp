// The plan report opened in headless Chromium: what the page's DOM holds
// after the browser parsed it, against the JSON plan of the same run, and a
// screenshot of it in the artifacts folder for a person to look at.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Executables.h"
#include "FileBytes.h"
#include "RunProcess.h"
#include "TempDir.h"
#include "install/CreateInstallation.h"
#include "install/Manifest.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::ProcessResult;

// IDs that are markup, entities and quotes when taken as HTML, and file names
// with the characters of those that a file name may hold.
constexpr const char* kMarkupManifest = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP<b>&amp;\"'", "path": "C:\\R&D\\TOP.SLDASM", "components": ["C:\\R&D\\it's.SLDPRT"]},
    {"uid": 1001, "id": "<script>x</script>", "path": "C:\\R&D\\it's.SLDPRT"}
  ]
})json";

// The piece returned begins with `from` itself and ends just before `to`: in "a<p>b</p>", "<p>"
// and "</p>" give "<p>b". Without `from` it is empty, without `to` it runs to the end of the text.
// An empty piece makes every Count on it 0, so tests that compare counts first assert that the
// piece is there.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "";
  // The search starts behind `from`, so a `to` that also occurs inside `from` does not end the
  // piece at once.
  const std::size_t end = text.find(to, start + from.size());
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The targets of the page's links to itself that no element carries as its id.
std::vector<std::string> UnresolvedLinks(const std::string& dom) {
  std::vector<std::string> missing;
  const std::string href = "href=\"#";
  // For href="#x" the name x is cut out up to the closing quote and looked for as id="x". The
  // blank put before id keeps an attribute such as data-id from passing for it. A broken link that
  // occurs twice is listed twice.
  for (std::size_t at = dom.find(href); at != std::string::npos; at = dom.find(href, at + 1)) {
    const std::size_t start = at + href.size();
    const std::string id = dom.substr(start, dom.find('"', start) - start);
    if (dom.find(" id=\"" + id + "\"") == std::string::npos) missing.push_back(id);
  }
  return missing;
}

// Counts matches that do not overlap: "aa" is once in "aaa". `what` must not be empty, as the
// search would then stay at one place for ever. A tag given without its ">" matches with any
// attributes, so "<tr" also counts a row that has a class.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

// The report box's text as the page holds it: HTML keeps lines with LF.
std::string PageLines(std::string text) {
  // Erasing the CR leaves `at` on the LF, from where the search goes on: "a\r\nb" becomes "a\nb".
  // A CR with no LF behind it stays.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

// The two installations are made once and shared by the tests of the suite, so a test may only
// simulate on them. A test that really duplicates creates an installation of its own; otherwise
// its copies would take the new names that other tests plan.
class PlanReport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The directory has to exist before Sample() and Markup() are called, since both build their
    // paths from scratch_. They are valid only until TearDownTestSuite.
    scratch_ = new test::TempDir();
    install::CreateInstallation(Sample(), install::SampleManifest());
    install::CreateInstallation(Markup(), install::ParseManifest(kMarkupManifest));
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  static std::filesystem::path Sample() { return *scratch_ / "sample installation"; }
  static std::filesystem::path Markup() { return *scratch_ / "markup installation"; }

  // The selection is passed on even when it is empty, which is how a start with nothing selected
  // is tested. The command and its own options come in `args`, behind the global ones.
  ProcessResult Dupwiz(const std::filesystem::path& installation, const std::string& selection,
                       const std::vector<std::string>& args) {
    std::vector<std::string> all{"--installation", installation.string(), "--select", selection};
    all.insert(all.end(), args.begin(), args.end());
    return test::RunProcess(test::DupwizExecutable(), all, test::IsolatedEnvironment(home_.path()), home_.path());
  }

  // Chromium without a window on the page, in a profile of its own; as root
  // it runs only without its sandbox.
  ProcessResult Chromium(const std::vector<std::string>& args, const std::filesystem::path& page) {
    std::vector<std::string> all{"--headless", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
                                 "--user-data-dir=" + (home_.path() / "chromium profile").string()};
    if (::geteuid() == 0) all.push_back("--no-sandbox");
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("file://" + page.string());
    return test::RunProcess("/usr/bin/chromium", all, test::IsolatedEnvironment(home_.path()), home_.path());
  }

  // The page's DOM once Chromium has parsed it.
  std::string Dom(const std::filesystem::path& page) {
    // What comes back is the browser's own serialization, not the bytes of the file: in text, &, <
    // and > are written as entities while quotes stand as they are. Expected strings have to be in
    // that form. A failed run is recorded, but the test goes on with whatever was printed.
    const ProcessResult run = Chromium({"--dump-dom"}, page);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }

  static std::filesystem::path Artifacts() {
    std::filesystem::path artifacts = VELMORA_REPORT_ARTIFACT_DIR;
    std::filesystem::create_directories(artifacts);
    return artifacts;
  }

  static test::TempDir* scratch_;
  // GoogleTest makes a new fixture object for each test, so every test has its own pages and
  // browser profile here.
  test::TempDir home_;
};

test::TempDir* PlanReport::scratch_ = nullptr;

TEST_F(PlanReport, TheSamplePageHoldsTheJsonPlanAndNothingFromOutside) {
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/chromium")) << "Chromium is missing: run ./dev setup";
  const std::filesystem::path page = home_ / "sample plan.html";
  const ProcessResult run = Dupwiz(Sample(), "1000", {"simulate", "--json", "--report", page.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const json plan = json::parse(run.out);
  const json& controls = plan["controls"];

  // These checks read the file as written, before a browser has touched it. The ban on "http"
  // covers any text, so even a namespace address in the markup would fail the test.
  const std::string html = test::ReadBytes(page);
  EXPECT_EQ(Count(html, "<script"), 0u);
  EXPECT_EQ(Count(html, "<link"), 0u);
  EXPECT_EQ(Count(html, "<img"), 0u);
  EXPECT_EQ(Count(html, "http"), 0u);
  EXPECT_EQ(Count(html, "url("), Count(html, "url(data:image/png;base64,")) << "every picture is inline";
  EXPECT_GE(Count(html, "url(data:image/png;base64,"), 11u) << "the pictures of the image list";

  const std::string dom = Dom(page);
  const std::string contents = Between(dom, "<nav id=\"contents\">", "</nav>");
  for (const char* section : {"Outcome", "Options", "New document structure", "Documents to duplicate"})
    EXPECT_NE(contents.find(std::string(">") + section + "</a>"), std::string::npos) << section << "\n" << contents;
  EXPECT_EQ(Count(contents, "<a href=\"#"), 6u) << "the outcome, the options, the tree and three lists\n" << contents;
  EXPECT_EQ(UnresolvedLinks(dom), std::vector<std::string>{});
  // The tree is cut at the next heading, not at a closing list tag, because nested lists would end
  // the piece too early.
  const std::string tree = Between(dom, "id=\"AsmTree1\"", "<h2");
  ASSERT_FALSE(tree.empty()) << dom;
  EXPECT_EQ(Count(tree, "<li"), controls["AsmTree1"]["nodes"].size());
  std::map<std::string, std::size_t> keys;
  for (const json& node : controls["AsmTree1"]["nodes"]) ++keys[node["image"].get<std::string>()];
  // The closing quote belongs to the pattern: it ends the key, so a key A would not also count the
  // nodes marked AR.
  for (const auto& [key, count] : keys) EXPECT_EQ(Count(tree, "k k-" + key + "\""), count) << key;
  // The window has every node of the sample expanded; so has the page.
  EXPECT_EQ(Count(tree, "<details"), Count(tree, "<details open"));

  for (const char* list : {"ListViewSel", "ListViewRem", "ListViewCld"}) {
    const std::string table = Between(dom, std::string("id=\"") + list + "\"", "</table>");
    ASSERT_FALSE(table.empty()) << list;
    // Only the body of the table is counted, which leaves out the header row.
    EXPECT_EQ(Count(Between(table, "<tbody>", "</tbody>"), "<tr"), controls[list]["rows"].size()) << list;
    std::string headers;
    for (const json& column : controls[list]["columns"]) headers += "<th>" + column.get<std::string>() + "</th>";
    // The header cells are matched as one unbroken string, so a column that is missing, added or
    // in another place fails here.
    EXPECT_NE(table.find("<thead><tr>" + headers + "</tr></thead>"), std::string::npos) << list << "\n" << table;
  }
  // The loop above would also pass with 0 rows on both sides, so the list of documents to
  // duplicate must hold some.
  EXPECT_GT(controls["ListViewSel"]["rows"].size(), 0u);

  const std::string box = Between(dom, "<pre class=\"box\" id=\"ErrorBox\"", "</pre>");
  EXPECT_NE(box.find("color:rgb(128,128,128)"), std::string::npos) << box;
  // The ">" in front ties the text to the very start of the box, right behind the opening tag.
  EXPECT_NE(box.find(">" + PageLines(controls["ErrorBox"]["text"].get<std::string>())), std::string::npos) << box;
  EXPECT_NE(dom.find("Suffix \"_Rev1\""), std::string::npos) << "the options in force";

  const std::filesystem::path shot = Artifacts() / "sample-report.png";
  // The artifacts folder outlives the test, so a picture left by an earlier run could otherwise
  // pass for this one's.
  std::filesystem::remove(shot);
  const ProcessResult taken = Chromium({"--window-size=1330,1400", "--screenshot=" + shot.string()}, page);
  EXPECT_EQ(taken.status, 0) << taken.err;
  const std::string png = test::ReadBytes(shot);
  // The first eight bytes of every PNG file are this signature; the size checked next tells a
  // drawn page from a nearly blank one.
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_GT(png.size(), 20000u) << "a page with its texts and icons drawn";
}

TEST_F(PlanReport, AFailedSimulationShowsItsMessageInRedAndTheParentToAdd) {
  const std::filesystem::path page = home_ / "failed.html";
  const ProcessResult run =
      Dupwiz(Sample(), "1000,1210", {"simulate", "--selected-only", "--json", "--report", page.string()});
  // A plan that fails ends with status 1 but still prints its JSON and writes its report, and both
  // are read below.
  ASSERT_EQ(run.status, 1) << run.err;
  const json plan = json::parse(run.out);
  const std::string dom = Dom(page);
  const std::string box = Between(dom, "<pre class=\"box failed\" id=\"ErrorBox\"", "</pre>");
  EXPECT_NE(box.find("color:rgb(255,0,0)"), std::string::npos) << dom;
  EXPECT_NE(box.find("Duplcation error  :\nMOTOR-1200.SLDASM\n must be added to the selection"), std::string::npos)
      << box;
  const std::string tree = Between(dom, "id=\"AsmTree1\"", "<h2");
  EXPECT_EQ(Count(tree, "<li"), plan["controls"]["AsmTree1"]["nodes"].size());
  EXPECT_EQ(Count(tree, "k k-AR\""), 1u) << tree;
  EXPECT_NE(dom.find("assembly parent to add"), std::string::npos) << "the legend names the mark";
  const ProcessResult taken =
      Chromium({"--window-size=1330,1000", "--screenshot=" + (Artifacts() / "failed-report.png").string()}, page);
  EXPECT_EQ(taken.status, 0) << taken.err;
}

TEST_F(PlanReport, EveryConflictOfAFailedPlanIsListed) {
  test::TempDir installation;
  const std::filesystem::path folder = installation / "sample";
  install::CreateInstallation(folder, install::SampleManifest());
  // This run takes the 12 new names, so the simulation with the same suffix meets a conflict for
  // each of its documents.
  ASSERT_EQ(Dupwiz(folder, "1000", {"duplicate", "--suffix", "_C1"}).status, 0);
  // Every new name of a second run with the same suffix is taken.
  const std::filesystem::path page = home_ / "conflicts.html";
  EXPECT_EQ(Dupwiz(folder, "1000", {"simulate", "--suffix", "_C1", "--report", page.string()}).status, 1);
  const std::string dom = Dom(page);
  const std::string conflicts = Between(dom, "id=\"conflicts\"", "</table>");
  EXPECT_EQ(Count(Between(conflicts, "<tbody>", "</tbody>"), "<tr"), 12u) << conflicts;
  EXPECT_NE(conflicts.find("PUMP-1000_C1.SLDASM already exists "), std::string::npos) << conflicts;
  EXPECT_NE(Between(dom, "<nav id=\"contents\">", "</nav>").find("href=\"#section-conflicts\""), std::string::npos);
  EXPECT_EQ(UnresolvedLinks(dom), std::vector<std::string>{});
}

TEST_F(PlanReport, OutsideTextIsShownAsTextNeverAsMarkup) {
  const std::filesystem::path page = home_ / "markup.html";
  const ProcessResult run = Dupwiz(Markup(), "1000", {"simulate", "--report", page.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // Starting at "<body" leaves the head of the page out of the counts. The pattern "<b>" does not
  // match the body tag itself, because of its ">".
  std::string body = Between(Dom(page), "<body", "</html>");
  EXPECT_EQ(Count(body, "<b>"), 0u);
  EXPECT_EQ(Count(body, "<script"), 0u);
  // The ID holds the five characters &amp; as plain text. Escaped by the report and serialized by
  // the browser, they read &amp;amp; here; a single &amp; would mean that the report had passed
  // the ID through as markup.
  EXPECT_NE(body.find("TOP&lt;b&gt;&amp;amp;\"'"), std::string::npos) << body;
  EXPECT_NE(body.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(body.find("C:\\R&amp;D\\TOP_Rev1.SLDASM"), std::string::npos) << body;
  EXPECT_NE(body.find("it's_Rev1.SLDPRT"), std::string::npos);

  // A suffix the user typed: in the new names, or in the message that refuses it.
  const ProcessResult typed = Dupwiz(Markup(), "1000", {"simulate", "--suffix", "_<u>", "--report", page.string()});
  // Status 0 (planned) and 1 (refused with a message) are both accepted, as the suffix has to show
  // up as text either way.
  EXPECT_LE(typed.status, 1) << typed.err;
  body = Between(Dom(page), "<body", "</html>");
  EXPECT_EQ(Count(body, "<u>"), 0u) << body;
  EXPECT_NE(body.find("&lt;u&gt;"), std::string::npos) << body;
}

TEST_F(PlanReport, ARefusedStartIsReportedInRed) {
  const std::filesystem::path page = home_ / "refused.html";
  // A start refused for its empty selection has status 3, unlike the 1 of a failed plan, and still
  // leaves a report. The file is read directly, so the markup must match to the letter.
  const ProcessResult run = Dupwiz(Sample(), "", {"simulate", "--report", page.string()});
  EXPECT_EQ(run.status, 3);
  const std::string html = test::ReadBytes(page);
  EXPECT_NE(html.find("class=\"box failed\" id=\"ErrorBox\" style=\"color:rgb(255,0,0)\">Please select an "
                      "assembly,part or drawing</pre>"),
            std::string::npos)
      << html;
}

TEST_F(PlanReport, AReportThatCannotBeWrittenStopsTheCommandBeforeItRuns) {
  const std::filesystem::path page = home_ / "no such folder" / "plan.html";
  // Running duplicate on the shared sample is possible only because the command stops before it
  // copies anything. The empty output shows that neither command got as far as a result.
  for (const char* command : {"simulate", "duplicate"}) {
    const ProcessResult run = Dupwiz(Sample(), "1000", {command, "--report", page.string()});
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_EQ(run.out, "") << command;
    EXPECT_EQ(run.err, "dupwiz: cannot write the report \"" + page.string() + "\": No such file or directory\n")
        << command;
  }
}

TEST_F(PlanReport, ADuplicationReportsThePlanItCarriedOutAndWhatItDid) {
  test::TempDir installation;
  const std::filesystem::path folder = installation / "sample";
  install::CreateInstallation(folder, install::SampleManifest());
  const std::filesystem::path page = home_ / "duplicated.html";
  // An older file at the target makes the run replace a report, not just create one.
  std::ofstream(page) << "an older report";
  const ProcessResult run =
      Dupwiz(folder, "1000", {"duplicate", "--suffix", "_D1", "--register", "--report", page.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string dom = Dom(page);
  EXPECT_NE(dom.find("9 components and 3 drawings will be duplicated"), std::string::npos);
  const std::string facts = Between(dom, "id=\"duplication\"", "</table>");
  EXPECT_NE(facts.find("<td>Copied</td><td>12 documents</td>"), std::string::npos) << facts;
  EXPECT_NE(facts.find("PUMP-1000_D1.SLDASM"), std::string::npos) << facts;
  // This piece includes the table's header row, hence the 1 taken off; the 12 left are the 9
  // components and 3 drawings.
  EXPECT_EQ(Count(Between(dom, "id=\"ListViewSel\"", "</table>"), "<tr") - 1, 12u);
  // Each registered copy with the unique ID and ID the PDM gave it.
  const std::string created = Between(dom, "id=\"new-documents\"", "</table>");
  EXPECT_EQ(Count(Between(created, "<tbody>", "</tbody>"), "<tr"), 12u) << created;
  EXPECT_NE(created.find("PUMP-1000_D1.SLDASM</td><td>"), std::string::npos) << created;
  EXPECT_NE(Between(dom, "<nav id=\"contents\">", "</nav>").find("href=\"#section-duplication\""), std::string::npos);
  EXPECT_EQ(UnresolvedLinks(dom), std::vector<std::string>{});
  // Written whole beside the target, then put in its place: no sibling is left.
  EXPECT_EQ(Count(test::ReadBytes(page), "an older report"), 0u);
  for (const auto& entry : std::filesystem::directory_iterator(home_.path())) {
    // rfind with position 0 finds the name only at the very start, so this refuses names beginning
    // with ".duplicated.html". The report itself has no leading dot and passes.
    EXPECT_NE(entry.path().filename().string().rfind(".duplicated.html", 0), 0u) << entry.path();
  }
}

}  // namespace
}  // namespace velmora
