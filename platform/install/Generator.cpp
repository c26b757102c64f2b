#include "install/Generator.h"

#include <fmt/core.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "install/CreateInstallation.h"
#include "install/InstallationConfig.h"
#include "install/Manifest.h"

namespace velmora::install {
namespace {

constexpr std::int32_t kTopUid = 1000;
constexpr std::int64_t kMostDocuments = 10'000'000;

struct Node {
  int depth = 0;
  bool assembly = false;
  std::vector<std::size_t> children;
};

void CheckOptions(const GeneratorOptions& options) {
  if (options.documents < 1 || options.documents > kMostDocuments)
    throw InstallationError(fmt::format("--documents: expected 1 to {}", kMostDocuments));
  if (options.depth < 1 || options.depth > 50) throw InstallationError("--depth: expected 1 to 50");
  if (options.fanout < 1 || options.fanout > 100000) throw InstallationError("--fanout: expected 1 to 100000");
  if (!(options.drawings >= 0 && options.drawings <= 1)) throw InstallationError("--drawings: expected a share from 0 to 1");
  if (options.payload > (1u << 30)) throw InstallationError("--payload: at most 1073741824 bytes");
  if (options.unrelated < 0) throw InstallationError("--unrelated: expected 0 or more");
}

// Breadth first, so that the upper levels are full before a lower one starts.
std::vector<Node> PlanStructure(const GeneratorOptions& options, std::size_t count) {
  std::vector<Node> nodes{{0, true, {}}};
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

std::string NodePath(const Node& node, std::int32_t uid) {
  if (uid == kTopUid) return fmt::format("C:\\VAULT\\SHARED\\Generated\\TOP-{}.SLDASM", uid);
  return fmt::format("C:\\VAULT\\SHARED\\Generated\\Level {}\\{}-{}.{}", node.depth, node.assembly ? "ASM" : "PRT", uid,
                     node.assembly ? "SLDASM" : "SLDPRT");
}

}  // namespace

Manifest GenerateManifest(const GeneratorOptions& options) {
  CheckOptions(options);
  const auto total = static_cast<std::size_t>(options.documents);
  const auto drawingCount = static_cast<std::size_t>(static_cast<double>(total) * options.drawings / (1 + options.drawings));
  const std::vector<Node> nodes = PlanStructure(options, total - drawingCount);
  std::mt19937 random(options.seed);

  Manifest manifest;
  manifest.source = "generator";
  manifest.projects = {"GENERATED"};
  manifest.currentProject = "GENERATED";
  manifest.users = {"designer"};
  manifest.unrelated = options.unrelated;
  manifest.documents.reserve(total);
  std::vector<std::string> paths(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) paths[i] = NodePath(nodes[i], kTopUid + static_cast<std::int32_t>(i));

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
    document.fields["DESCRIPTION"] = fmt::format("Generated {} at level {}", node.assembly ? "assembly" : "part", node.depth);
    for (std::size_t child : node.children) document.components.push_back({paths[child], 1, "Default"});
    // Now and then the first component is used twice, as real products do.
    if (!node.children.empty() && random() % 4 == 0) document.components.push_back({paths[node.children[0]], 2, "Default"});
    manifest.documents.push_back(std::move(document));
  }

  std::vector<std::size_t> drawn(nodes.size());
  std::iota(drawn.begin(), drawn.end(), 0);
  std::shuffle(drawn.begin(), drawn.end(), random);
  drawn.resize(drawingCount);
  std::sort(drawn.begin(), drawn.end());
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

void GenerateInstallation(const std::filesystem::path& folder, const GeneratorOptions& options) {
  CreateInstallation(folder, GenerateManifest(options));
}

}  // namespace velmora::install
