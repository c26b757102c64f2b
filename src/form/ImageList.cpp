#include "form/ImageList.h"

namespace velmora {

ImageList::ImageList(std::string name) : Control(std::move(name), ControlKind::ImageList) {
  SetVisible(false);
  // Most images are 21 by 19 pixels; the red variants and the drawing on blue
  // are wider, and the plain letter is square.
  for (std::string_view key : ImageKey::All) {
    int width = 21;
    if (key == ImageKey::AR || key == ImageKey::DB || key == ImageKey::PR) width = 22;
    if (key == ImageKey::PP) width = 19;
    images_.push_back(ImageEntry{std::string(key), width, 19});
  }
}

std::size_t ImageList::IndexOf(std::string_view key) const {
  for (std::size_t i = 0; i < images_.size(); ++i) {
    if (images_[i].key == key) return i + 1;
  }
  return 0;
}

std::string ImageMeaning(std::string_view key) {
  std::string kind = "document";
  if (!key.empty()) {
    if (key.front() == 'A') kind = "assembly";
    if (key.front() == 'P') kind = "part";
    if (key.front() == 'D') kind = "drawing";
  }
  if (key.size() == 2 && key.back() == 'B') return kind + " copied: duplicated under its new name";
  if (key.size() == 2 && key.back() == 'R') {
    return kind + " parent to add: it contains a duplicated component but is not duplicated itself";
  }
  return kind + " kept: not duplicated";
}

}  // namespace velmora
