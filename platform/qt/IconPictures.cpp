/*
 * Draws small icons with QPainter on an in-memory image and then turns the mask colour into
 * transparency. Both public functions hand a paint callback to one helper, which fills the
 * background, runs the callback and cuts the mask out. Icons with a key are composed from shared
 * pieces, chosen by comparing the key.
 */
#include "qt/IconPictures.h"

#include <functional>

#include <QPainter>

#include "qt/IconArt.h"

namespace velmora::qt {

namespace {

// Draws the image of key with its left edge at x (wider images centre the
// 21-pixel art). The one place that says which key shows which picture.
void PaintKey(QPainter& p, std::string_view key, int x) {
  if (key == ImageKey::A || key == ImageKey::AB || key == ImageKey::AR) {
    PaintBracket(p, x, key == ImageKey::AB ? tones::Blue : key == ImageKey::AR ? tones::Red : tones::Yellow, false);
    PaintBlock(p, x, key == ImageKey::AB ? tones::DeepBlue : tones::Green);
  } else if (key == ImageKey::P || key == ImageKey::PB || key == ImageKey::PR) {
    PaintBracket(p, x, key == ImageKey::PB ? tones::Blue : key == ImageKey::PR ? tones::Red : tones::Yellow, true);
  } else if (key == ImageKey::D || key == ImageKey::DS) {
    PaintDrawingSheet(p, x);
    if (key == ImageKey::DS) PaintShortcutArrow(p);
  } else if (key == ImageKey::DB) {
    // Undoes the centring to cover the margins too: x = 5 gives a width of 5 * 2 + 21 = 31.
    p.fillRect(QRect(0, 0, x * 2 + 21, 19), tones::Blue.face);
    PaintDrawingSheet(p, x);
  } else if (key == ImageKey::GB) {
    PaintTextSheet(p, x, tones::Blue.face);
  } else if (key == ImageKey::PP) {
    PaintLetterP(p, x);
  }
}

QImage Masked(int width, int height, Colour maskColour, const std::function<void(QPainter&)>& paint) {
  const QColor mask(maskColour.r, maskColour.g, maskColour.b);
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(mask);
  {
    // The painter ends with this block, before the pixels are read and written directly.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    paint(painter);
  }
  // The match is exact, so it relies on unsmoothed painting: a blended edge pixel would differ
  // from the mask and stay visible.
  const QRgb masked = mask.rgb();
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (line[x] == masked) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return image;
}

}  // namespace

QImage DrawImagePicture(const ImageEntry& entry, Colour maskColour) {
  // A width of 31 gives x = 5, a width of 21 gives 0, and a narrower image starts the art one
  // pixel outside its left edge.
  const int x = entry.width > 21 ? (entry.width - 21) / 2 : (entry.width < 21 ? -1 : 0);
  return Masked(entry.width, entry.height, maskColour, [&](QPainter& p) { PaintKey(p, entry.key, x); });
}

QImage DrawPlainDocumentPicture(Colour maskColour) {
  return Masked(21, 19, maskColour, [](QPainter& p) { PaintTextSheet(p, 0, QColor(96, 96, 96)); });
}

}  // namespace velmora::qt
