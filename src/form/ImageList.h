#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "form/Control.h"

namespace velmora {

// The icon keys of the trees and lists. A key is a document type code alone,
// or followed by "B" for a document that takes part in the duplication, or by
// "R" for one that is missing from it.
struct ImageKey {
  static constexpr std::string_view AB = "AB";
  static constexpr std::string_view GB = "GB";
  static constexpr std::string_view A = "A";
  static constexpr std::string_view PB = "PB";
  static constexpr std::string_view P = "P";
  static constexpr std::string_view D = "D";
  static constexpr std::string_view PP = "PP";
  static constexpr std::string_view DS = "DS";
  static constexpr std::string_view AR = "AR";
  static constexpr std::string_view DB = "DB";
  static constexpr std::string_view PR = "PR";
  // The keys in image-list order.
  static constexpr std::array<std::string_view, 11> All{AB, GB, A, PB, P, D, PP, DS, AR, DB, PR};
};

// What the icons of the trees and lists tell, as one text to show beside them.
inline constexpr std::string_view IconLegend =
    "Blue: duplicated under its new name.\n"
    "Red: a parent to add: it contains a duplicated component but is not duplicated itself.\n"
    "Yellow or grey: kept, not duplicated.";

// What an icon key says of its document: "part copied: duplicated under its
// new name", "assembly kept: not duplicated", ...
std::string ImageMeaning(std::string_view key);

struct ImageEntry {
  std::string key;
  int width = 0;   // pixels
  int height = 0;  // pixels
};

// The icons of the trees and lists, by key. The model holds no pixels: a view
// draws each image for its key.
class ImageList : public Control {
 public:
  explicit ImageList(std::string name);

  const std::vector<ImageEntry>& Images() const { return images_; }
  // The position (from 1) of key in the list, or 0: several keys that the
  // wizard produces ("G", "GR", "DR") have no image.
  std::size_t IndexOf(std::string_view key) const;
  // Pixels of this colour are drawn transparent.
  Colour MaskColour() const { return {192, 192, 192}; }

 private:
  std::vector<ImageEntry> images_;
};

}  // namespace velmora
