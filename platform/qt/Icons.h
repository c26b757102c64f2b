#pragma once

#include <map>
#include <string>
#include <string_view>

#include <QIcon>
#include <QPixmap>

#include "form/ImageList.h"

namespace velmora::qt {

// The picture of one image of the list, at the entry's size. It is drawn on
// the list's mask colour, and pixels of that colour come out transparent.
QPixmap DrawImage(const ImageEntry& entry, Colour maskColour);

// The plain document shown for keys without an image ("G", "GR", "DR").
QPixmap DrawPlainDocument(Colour maskColour);

// The icons of one image list by key, drawn once.
class IconSet {
 public:
  explicit IconSet(const ImageList& list);

  // The icon of key; the plain document for a key the list has no image
  // for, and no icon for the empty key.
  const QIcon& ForKey(std::string_view key) const;

 private:
  std::map<std::string, QIcon, std::less<>> icons_;
  QIcon plainDocument_;
  QIcon none_;
};

}  // namespace velmora::qt
