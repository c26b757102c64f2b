#include "qt/Icons.h"

#include <functional>

#include <QBitmap>
#include <QPainter>

#include "qt/IconArt.h"
#include "qt/Units.h"

namespace velmora::qt {

namespace {

// Draws the image of key with its left edge at x (wider images centre the
// 21-pixel art).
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
    p.fillRect(QRect(0, 0, x * 2 + 21, 19), tones::Blue.face);
    PaintDrawingSheet(p, x);
  } else if (key == ImageKey::GB) {
    PaintTextSheet(p, x, tones::Blue.face);
  } else if (key == ImageKey::PP) {
    PaintLetterP(p, x);
  }
}

QPixmap Masked(int width, int height, Colour maskColour, const std::function<void(QPainter&)>& paint) {
  const QColor mask = ToQColor(maskColour);
  QPixmap pixmap(width, height);
  pixmap.fill(mask);
  {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    paint(painter);
  }
  pixmap.setMask(pixmap.createMaskFromColor(mask, Qt::MaskInColor));
  return pixmap;
}

}  // namespace

QPixmap DrawImage(const ImageEntry& entry, Colour maskColour) {
  const int x = entry.width > 21 ? (entry.width - 21) / 2 : (entry.width < 21 ? -1 : 0);
  return Masked(entry.width, entry.height, maskColour, [&](QPainter& p) { PaintKey(p, entry.key, x); });
}

QPixmap DrawPlainDocument(Colour maskColour) {
  return Masked(21, 19, maskColour, [](QPainter& p) { PaintTextSheet(p, 0, QColor(96, 96, 96)); });
}

IconSet::IconSet(const ImageList& list) : plainDocument_(DrawPlainDocument(list.MaskColour())) {
  for (const ImageEntry& entry : list.Images()) {
    icons_.emplace(entry.key, QIcon(DrawImage(entry, list.MaskColour())));
  }
}

const QIcon& IconSet::ForKey(std::string_view key) const {
  if (key.empty()) return none_;
  const auto it = icons_.find(key);
  return it == icons_.end() ? plainDocument_ : it->second;
}

}  // namespace velmora::qt
