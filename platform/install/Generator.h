#pragma once

#include <cstdint>
#include <filesystem>

#include "install/Manifest.h"

namespace velmora::install {

struct GeneratorOptions {
  std::int64_t documents = 0;    // all documents of the product, drawings included
  int depth = 4;                 // levels below the top assembly
  int fanout = 10;               // components of each assembly
  double drawings = 0.2;         // drawings for this share of the assemblies and parts
  std::size_t payload = 256;     // payload bytes of each document file
  std::int64_t unrelated = 0;    // rows outside the product, without files
  std::uint32_t seed = 1;        // chooses the drawn documents and the components used twice
};

// A synthetic product with its top assembly at unique ID 1000, breadth first:
// every assembly has fanout components, the last level holds parts. Throws
// InstallationError when the options cannot give that many documents.
Manifest GenerateManifest(const GeneratorOptions& options);
// CreateInstallation of GenerateManifest(options).
void GenerateInstallation(const std::filesystem::path& folder, const GeneratorOptions& options);

}  // namespace velmora::install
