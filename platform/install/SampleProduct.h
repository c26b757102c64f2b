#pragma once

#include "install/Manifest.h"

namespace velmora::install {

// The sample product of `dupwiz-vault init DIR --sample`: a pump station with
// its top assembly at unique ID 1000. It is a manifest like any fixture's.
Manifest SampleManifest();
// The same as JSON text.
const char* SampleManifestJson();

}  // namespace velmora::install
