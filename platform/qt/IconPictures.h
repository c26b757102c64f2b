#pragma once

#include <string_view>

#include <QImage>

#include "form/ImageList.h"

namespace velmora::qt {

// The pictures of the image list, drawn on an image with QtGui alone: no
// application object and no window system, so that a report written on the
// command line shows the very icons of the window. Pixels of the list's mask
// colour come out transparent.

// The picture of one image of the list, at the entry's size.
QImage DrawImagePicture(const ImageEntry& entry, Colour maskColour);

// The plain document shown for keys without an image ("G", "GR", "DR").
QImage DrawPlainDocumentPicture(Colour maskColour);

}  // namespace velmora::qt
