/*
 * Maps the layout's fonts to Qt fonts and shrinks them where a text is too wide. Substitutions are
 * state of the whole application, so FormView installs them before it makes its widgets.
 */
#include "qt/Fonts.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include "qt/Units.h"

namespace velmora::qt {

namespace {

// In order of likeness to the narrow sans-serif faces of the layout.
constexpr const char* kCandidates[] = {"DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans", "Noto Sans",
                                       "FreeSans"};

}  // namespace

void InstallFontSubstitutes() {
  QStringList present;
  for (const char* family : kCandidates) {
    if (QFontDatabase::hasFamily(family)) present << family;
  }
  if (present.isEmpty()) return;  // Qt's own fallback is all there is
  for (const char* family : {"Tahoma", "Microsoft Sans Serif", "Arial"}) {
    if (!QFontDatabase::hasFamily(family)) {
      // Drops earlier substitutes, so that the list holds just the present candidates in their
      // order.
      QFont::removeSubstitutions(family);
      QFont::insertSubstitutions(family, present);
    }
  }
}

QFont ToQFont(const FontSpec& spec) {
  QFont font(QString::fromStdString(spec.family));
  font.setPixelSize(std::max(1, PointsToPixels(spec.size)));
  font.setBold(spec.bold);
  return font;
}

QFont FitToWidth(QFont font, const QString& text, int width) {
  const int full = font.pixelSize();
  // A size of 16 goes down to 12 and 11 to 8; a text still too wide then overruns. A font sized in
  // points reports -1 and comes back unchanged.
  const int least = std::max(1, full * 3 / 4);
  while (font.pixelSize() > least && QFontMetrics(font).horizontalAdvance(text) > width) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  return font;
}

}  // namespace velmora::qt
