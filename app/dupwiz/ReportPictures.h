#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "form/ImageList.h"

namespace velmora::dupwiz {

// The icons of the form's image list for a page that must hold them itself:
// each picture as a data: URI of a PNG image, drawn by the window's own art.
struct ReportPictures {
  std::map<std::string, std::string, std::less<>> byKey;  // every key of the image list
  std::string plainDocument;                              // for keys without an image

  // The URI key shows: "" for the empty key or a build without pictures.
  const std::string& ForKey(std::string_view key) const;
};

// The pictures of list; none when dupwiz is built without Qt's drawing.
ReportPictures DrawReportPictures(const ImageList& list);

}  // namespace velmora::dupwiz
