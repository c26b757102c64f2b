#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "install/Manifest.h"

namespace velmora::install {

struct GeneratorOptions {
  std::int64_t documents = 0;  // all documents of the product, drawings included
  int depth = 4;               // levels below the top assembly
  int fanout = 10;             // components of each assembly
  double drawings = 0.2;       // drawings for this share of the assemblies and parts
  std::size_t payload = 256;   // payload bytes of each document file
  std::int64_t unrelated = 0;  // rows outside the product, without files
  std::uint32_t seed = 1;      // chooses the drawn documents and the components used twice
  // When not empty, the product's shape instead of documents, depth and
  // fanout: the components of each assembly, level by level from the top
  // ("20x50x49": 20 assemblies, 50 components each, 49 parts each of those).
  std::vector<int> levels;
  int reuse = 1;                // with levels: parents of every assembly below the first level
  int drawingsPerAssembly = 0;  // with levels: drawings of every assembly, the top included
};

// The two families of products the benchmarks compare, of about the same
// occurrences: top -> assemblies -> sub-assemblies -> 49 parts each.
enum class ProductFamily {
  kReused,       // every sub-assembly under 5 parents: about 5 occurrences a document
  kLittleReuse,  // every sub-assembly under one parent: about one document an occurrence
};
// "reused" or "little-reuse" as a ProductFamily; throws InstallationError
// naming --family for anything else.
ProductFamily ParseFamily(const std::string& text);
// Sets the levels and the reuse of options to a product of the family with
// about occurrences occurrences (1,000 to 5,000,000): occurrences / 50 uses
// of a sub-assembly (rounded), each bringing 50 occurrences; max(5,
// ceil(uses / 50)) assemblies under the top, so that a sub-assembly can have
// 5 different parents, each with ceil(uses / assemblies) sub-assemblies. Both
// families of one size have the same levels and occurrences. Throws
// InstallationError naming --occurrences when out of range.
void ShapeFamily(GeneratorOptions& options, ProductFamily family, std::int64_t occurrences);

// "20x50x49" as the levels of GeneratorOptions; throws InstallationError
// naming the option for anything else.
std::vector<int> ParseLevels(const std::string& text);

// A synthetic product with its top assembly at unique ID 1000.
// Without levels, breadth first: every assembly has fanout components, the
// last level holds parts. With levels, every assembly of a level has that
// level's count of components; an assembly below the first level is shared by
// reuse parents, and the parts of the last level belong to one assembly each,
// so the structure has about reuse times as many occurrences as documents.
// Throws InstallationError when the options cannot give such a product.
Manifest GenerateManifest(const GeneratorOptions& options);
// CreateInstallation of GenerateManifest(options).
void GenerateInstallation(const std::filesystem::path& folder, const GeneratorOptions& options);
// The number of occurrences in the structure below and with the top
// document of a generated manifest (a component used twice counts twice).
std::int64_t CountOccurrences(const Manifest& manifest);

}  // namespace velmora::install
