/*
 * Turns a set of options into the manifest of a synthetic product and has an installation built
 * from it. CheckOptions refuses bad options first; then PlanStructure or, when levels are given,
 * PlanLevels lays the product out as a vector of Nodes with the top assembly at index 0. That
 * index ties the steps together: node i has unique ID kTopUid + i, paths[i] and
 * manifest.documents[i], and the drawings follow after the last node. ParseLevels and ShapeFamily
 * prepare options, so their results must be in place before GenerateManifest runs.
 */
#include "install/Generator.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <unordered_map>

#include "install/CreateInstallation.h"
#include "install/InstallationConfig.h"
#include "install/Manifest.h"

namespace velmora::install {
namespace {

constexpr std::int32_t kTopUid = 1000;
constexpr std::int64_t kMostDocuments = 10'000'000;

// A document of the planned structure before it has a path. Children are indexes into the vector
// of nodes, not pointers, because that vector grows while they are recorded; an index may occur
// more than once, which means several uses of one component.
struct Node {
  int depth = 0;
  bool assembly = false;
  std::vector<std::size_t> children;
};

void CheckOptions(const GeneratorOptions& options) {
  if (options.payload > (1u << 30)) throw InstallationError("--payload: at most 1073741824 bytes");
  if (options.unrelated < 0) throw InstallationError("--unrelated: expected 0 or more");
  if (!options.levels.empty()) {
    if (options.levels.size() > 50) throw InstallationError("--levels: at most 50 levels");
    for (int count : options.levels)
      if (count < 1 || count > 100000) throw InstallationError("--levels: expected counts from 1 to 100000");
    if (options.reuse < 1 || options.reuse > 100000) throw InstallationError("--reuse: expected 1 to 100000");
    if (options.drawingsPerAssembly < 0 || options.drawingsPerAssembly > 100)
      throw InstallationError("--drawings-per-assembly: expected 0 to 100");
    return;
  }
  if (options.reuse != 1) throw InstallationError("--reuse: give the product's shape with --levels");
  if (options.drawingsPerAssembly != 0)
    throw InstallationError("--drawings-per-assembly: give the product's shape with --levels or --family");
  if (options.documents < 1 || options.documents > kMostDocuments)
    throw InstallationError(fmt::format("--documents: expected 1 to {}", kMostDocuments));
  if (options.depth < 1 || options.depth > 50) throw InstallationError("--depth: expected 1 to 50");
  if (options.fanout < 1 || options.fanout > 100000) throw InstallationError("--fanout: expected 1 to 100000");
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(options.drawings >= 0 && options.drawings <= 1))
    throw InstallationError("--drawings: expected a share from 0 to 1");
}

// Breadth first, so that the upper levels are full before a lower one starts.
std::vector<Node> PlanStructure(const GeneratorOptions& options, std::size_t count) {
  std::vector<Node> nodes{{0, true, {}}};
  // The vector is its own queue: next walks over nodes that the body appends. With fanout 2, depth
  // 2 and a count of 4, the top gets nodes 1 and 2, node 1 gets node 3, and node 2 is left empty
  // to become a part.
  for (std::size_t next = 0; next < nodes.size() && nodes.size() < count; ++next) {
    if (!nodes[next].assembly) continue;
    const int depth = nodes[next].depth + 1;
    for (int i = 0; i < options.fanout && nodes.size() < count; ++i) {
      nodes[next].children.push_back(nodes.size());
      nodes.push_back({depth, depth < options.depth, {}});
    }
  }
  if (nodes.size() < count)
    throw InstallationError(fmt::format(
        "--documents: {} documents do not fit into depth {} and fanout {} ({} assemblies and parts at most); "
        "raise --depth or --fanout",
        options.documents, options.depth, options.fanout, nodes.size()));
  // An assembly that the count left without components becomes a part.
  for (std::size_t i = 1; i < nodes.size(); ++i)
    if (nodes[i].children.empty()) nodes[i].assembly = false;
  return nodes;
}

// Level by level: the components of a level's assemblies are handed out in
// turn over that level's documents, so that each assembly below the first
// level serves reuse parents and no parent gets one component twice while it
// has fewer components than the level has documents.
std::vector<Node> PlanLevels(const GeneratorOptions& options) {
  std::vector<Node> nodes{{0, true, {}}};
  std::vector<std::size_t> parents{0};
  for (std::size_t level = 0; level < options.levels.size(); ++level) {
    const auto count = static_cast<std::size_t>(options.levels[level]);
    const int depth = static_cast<int>(level) + 1;
    const bool assemblies = level + 1 < options.levels.size();
    // For 20x50x49 with reuse 5 the levels have 20, 1000 and 9800 slots, filled by 20, 1000 / 5 =
    // 200 and 9800 documents: with the top, 10,021 documents for 50,021 occurrences.
    const std::size_t slots = parents.size() * count;
    // Reuse applies neither to the first level, whose only parent is the top, nor to the last,
    // whose parts belong to one assembly each.
    const auto reuse = static_cast<std::size_t>(assemblies && depth > 1 ? options.reuse : 1);
    const std::size_t documents = (slots + reuse - 1) / reuse;
    if (nodes.size() + documents > static_cast<std::size_t>(kMostDocuments))
      throw InstallationError(fmt::format("--levels: more than {} documents", kMostDocuments));
    const std::size_t first = nodes.size();
    for (std::size_t i = 0; i < documents; ++i) nodes.push_back({depth, assemblies, {}});
    // Slots wrap around the level's documents: with 200 documents and 50 components, parent 0
    // takes documents 0 to 49 and parent 4, whose slots start at 200, takes the same again.
    for (std::size_t p = 0; p < parents.size(); ++p)
      // NOLINTNEXTLINE(clang-analyzer-core.DivideZero): CheckOptions keeps reuse in 1..100000, so documents >= 1.
      for (std::size_t j = 0; j < count; ++j) nodes[parents[p]].children.push_back(first + (p * count + j) % documents);
    parents.resize(documents);
    std::iota(parents.begin(), parents.end(), first);
  }
  return nodes;
}

std::string NodePath(const Node& node, std::int32_t uid) {
  if (uid == kTopUid) return fmt::format("C:\\VAULT\\SHARED\\Generated\\TOP-{}.SLDASM", uid);
  return fmt::format("C:\\VAULT\\SHARED\\Generated\\Level {}\\{}-{}.{}", node.depth, node.assembly ? "ASM" : "PRT", uid,
                     node.assembly ? "SLDASM" : "SLDPRT");
}

// The assemblies and parts that get a drawing, in the order of their drawings.
std::vector<std::size_t> DrawnNodes(const GeneratorOptions& options, const std::vector<Node>& nodes,
                                    std::size_t drawingCount, std::mt19937& random) {
  std::vector<std::size_t> drawn;
  if (!options.levels.empty()) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].assembly) drawn.insert(drawn.end(), static_cast<std::size_t>(options.drawingsPerAssembly), i);
    return drawn;
  }
  drawn.resize(nodes.size());
  // Shuffling all indexes and keeping the first drawingCount picks without repetition. That count
  // is at most half of all documents, so the resize only shortens; sorting then puts the drawings
  // in the order of their nodes.
  std::iota(drawn.begin(), drawn.end(), 0);
  std::shuffle(drawn.begin(), drawn.end(), random);
  drawn.resize(drawingCount);
  std::sort(drawn.begin(), drawn.end());
  return drawn;
}

}  // namespace

std::vector<int> ParseLevels(const std::string& text) {
  std::vector<int> levels;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('x', start), text.size());
    int count = 0;
    const auto [last, error] = std::from_chars(text.data() + start, text.data() + end, count);
    // from_chars must consume the whole piece, which refuses "2a" and numbers too large for int;
    // end == start refuses an empty piece, as in "20x" or an empty text. Zero and negative counts
    // pass here and are left to CheckOptions.
    if (error != std::errc() || last != text.data() + end || end == start)
      throw InstallationError(fmt::format("--levels: expected counts joined by \"x\" (20x50x49), not \"{}\"", text));
    levels.push_back(count);
    if (end == text.size()) return levels;
    start = end + 1;
  }
}

ProductFamily ParseFamily(const std::string& text) {
  if (text == "reused") return ProductFamily::kReused;
  if (text == "little-reuse") return ProductFamily::kLittleReuse;
  throw InstallationError(fmt::format("--family: expected reused or little-reuse, not \"{}\"", text));
}

void ShapeFamily(GeneratorOptions& options, ProductFamily family, std::int64_t occurrences) {
  // The upper bound also keeps the little-reuse family within kMostDocuments: 5,000,000 gives
  // 2000x50x49, which is 5,002,001 documents.
  if (occurrences < 1000 || occurrences > 5'000'000) throw InstallationError("--occurrences: expected 1000 to 5000000");
  constexpr std::int64_t kParts = 49;
  constexpr std::int64_t kParents = 5;
  constexpr std::int64_t kMostSubAssemblies = 50;
  // A use of a sub-assembly brings it and its parts: kParts + 1 occurrences.
  const std::int64_t uses = (occurrences + (kParts + 1) / 2) / (kParts + 1);
  // For 50,000 occurrences uses is 1000, which gives 20 assemblies with 50 sub-assemblies each.
  // For 1000 it is 20; one assembly could hold them, but the minimum makes 5 with 4 each, so that
  // reuse 5 finds 5 different parents.
  const std::int64_t assemblies = std::max(kParents, (uses + kMostSubAssemblies - 1) / kMostSubAssemblies);
  const std::int64_t subAssemblies = (uses + assemblies - 1) / assemblies;
  options.levels = {static_cast<int>(assemblies), static_cast<int>(subAssemblies), static_cast<int>(kParts)};
  options.reuse = family == ProductFamily::kReused ? static_cast<int>(kParents) : 1;
}

Manifest GenerateManifest(const GeneratorOptions& options) {
  CheckOptions(options);
  const bool shaped = !options.levels.empty();
  const auto total = static_cast<std::size_t>(options.documents);
  // The share is relative to the assemblies and parts, hence the division: 300 documents with
  // drawings 0.5 give 150 / 1.5 = 100 drawings for 200 nodes.
  const auto drawingCount =
      shaped ? 0 : static_cast<std::size_t>(static_cast<double>(total) * options.drawings / (1 + options.drawings));
  const std::vector<Node> nodes = shaped ? PlanLevels(options) : PlanStructure(options, total - drawingCount);
  // One generator serves the repeated components first and the choice of drawings second, so
  // another number of draws in the loop changes which documents are drawn for a given seed.
  std::mt19937 random(options.seed);

  Manifest manifest;
  manifest.source = "generator";
  manifest.projects = {"GENERATED"};
  manifest.currentProject = "GENERATED";
  manifest.users = {"designer"};
  manifest.unrelated = options.unrelated;
  manifest.documents.reserve(nodes.size() + drawingCount);
  std::vector<std::string> paths(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) paths[i] = NodePath(nodes[i], kTopUid + static_cast<std::int32_t>(i));

  std::map<std::size_t, int> uses;  // of each component in the assembly at hand
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    ManifestDocument document;
    document.uid = kTopUid + static_cast<std::int32_t>(i);
    document.path = paths[i];
    document.id = document.path.substr(document.path.rfind('\\') + 1);
    document.id = document.id.substr(0, document.id.rfind('.'));
    document.kind = node.assembly ? "A" : "P";
    document.state = "Checked in";
    document.configuration = "Default";
    document.payloadSize = options.payload;
    document.place = fmt::format("document {}", document.uid);
    document.fields["DESCRIPTION"] =
        fmt::format("Generated {} at level {}", node.assembly ? "assembly" : "part", node.depth);
    uses.clear();
    // The counter numbers the uses of one component within this assembly. With levels 2x3x1 and
    // reuse 5 only 2 sub-assemblies exist, so the first assembly takes the first, the second and
    // the first again, numbered 1, 1 and 2.
    for (std::size_t child : node.children) document.components.push_back({paths[child], ++uses[child], "Default"});
    // Now and then the first component is used twice, as real products do.
    if (!shaped && !node.children.empty() && random() % 4 == 0)
      document.components.push_back({paths[node.children[0]], 2, "Default"});
    manifest.documents.push_back(std::move(document));
  }

  const std::vector<std::size_t> drawn = DrawnNodes(options, nodes, drawingCount, random);
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    ManifestDocument drawing;
    drawing.uid = kTopUid + static_cast<std::int32_t>(nodes.size() + k);
    drawing.id = fmt::format("DRW-{}", drawing.uid);
    drawing.path = fmt::format("C:\\VAULT\\SHARED\\Generated\\Drawings\\DRW-{}.SLDDRW", drawing.uid);
    drawing.kind = "D";
    drawing.state = "Checked in";
    drawing.payloadSize = options.payload;
    drawing.place = fmt::format("drawing {}", drawing.uid);
    drawing.views = {paths[drawn[k]]};
    drawing.fields["DESCRIPTION"] = fmt::format("Drawing of {}", manifest.documents[drawn[k]].id);
    manifest.documents.push_back(std::move(drawing));
  }
  return manifest;
}

std::int64_t CountOccurrences(const Manifest& manifest) {
  std::unordered_map<std::string, const ManifestDocument*> byPath;
  const ManifestDocument* top = nullptr;
  for (const ManifestDocument& document : manifest.documents) {
    byPath.emplace(document.path, &document);
    if (document.uid == kTopUid) top = &document;
  }
  if (top == nullptr) return 0;
  // Generated structures have no cycles; each document's count is taken once.
  std::unordered_map<const ManifestDocument*, std::int64_t> counts;
  const std::function<std::int64_t(const ManifestDocument&)> count = [&](const ManifestDocument& document) {
    // A shared sub-assembly is expanded once and its count reused. For 20x50x49 with reuse 5, a
    // sub-assembly counts 50, an assembly 1 + 50 * 50 = 2501 and the top 1 + 20 * 2501 = 50,021.
    if (const auto known = counts.find(&document); known != counts.end()) return known->second;
    std::int64_t n = 1;
    // Only components are followed, not views, so drawings do not count, and a path without a
    // document adds nothing.
    for (const ManifestComponent& component : document.components)
      if (const auto child = byPath.find(component.path); child != byPath.end()) n += count(*child->second);
    counts.emplace(&document, n);
    return n;
  };
  return count(*top);
}

// The manifest is complete before CreateInstallation is entered, so refused options leave the
// folder untouched.
void GenerateInstallation(const std::filesystem::path& folder, const GeneratorOptions& options) {
  CreateInstallation(folder, GenerateManifest(options));
}

}  // namespace velmora::install
