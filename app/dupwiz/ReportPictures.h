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
};

// The pictures of list; none when dupwiz is built without Qt's drawing.
ReportPictures DrawReportPictures(const ImageList& list);

// A page names each picture by a CSS class whose rule holds it once, so an
// icon costs a few bytes however often it is shown. The rules of every
// picture, for the page's style sheet:
void AppendPictureRules(std::string& html, const ReportPictures& pictures);
// The icon of key (none for the empty key): the plain document for a key
// the image list does not hold, as in the window.
void AppendIcon(std::string& html, const ReportPictures& pictures, std::string_view key);

}  // namespace velmora::dupwiz
