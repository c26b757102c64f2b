/*
 * Wraps the drawn images as pixmaps, which need a running QGuiApplication, and keeps them as icons
 * for lookup by key.
 */
#include "qt/Icons.h"

#include "qt/IconPictures.h"

namespace velmora::qt {

QPixmap DrawImage(const ImageEntry& entry, Colour maskColour) {
  return QPixmap::fromImage(DrawImagePicture(entry, maskColour));
}

QPixmap DrawPlainDocument(Colour maskColour) { return QPixmap::fromImage(DrawPlainDocumentPicture(maskColour)); }

IconSet::IconSet(const ImageList& list) : plainDocument_(DrawPlainDocument(list.MaskColour())) {
  for (const ImageEntry& entry : list.Images()) {
    // emplace does not overwrite, so a repeated key keeps its first icon.
    icons_.emplace(entry.key, QIcon(DrawImage(entry, list.MaskColour())));
  }
}

// The reference points into this set and must not outlive it.
const QIcon& IconSet::ForKey(std::string_view key) const {
  if (key.empty()) return none_;
  const auto it = icons_.find(key);
  return it == icons_.end() ? plainDocument_ : it->second;
}

}  // namespace velmora::qt
