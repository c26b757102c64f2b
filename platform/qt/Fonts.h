#pragma once

#include <QFont>

#include "form/ControlLayout.h"

namespace velmora::qt {

// The layout names the fonts of the toolkit it was made for ("Tahoma",
// "Microsoft Sans Serif", "Arial"). Where a family is missing, Qt is told to
// draw it with the nearest present one (DejaVu Sans Condensed keeps the
// captions about as narrow). Safe to call more than once.
void InstallFontSubstitutes();

// The Qt font of a layout font, sized in pixels at 96 dpi like the geometry,
// so that texts fit their controls whatever dpi the screen reports.
QFont ToQFont(const FontSpec& spec);

// font, made smaller (to three quarters at most) until text fits in width
// pixels: a substitute may be wider than the face the layout was made for.
QFont FitToWidth(QFont font, const QString& text, int width);

}  // namespace velmora::qt
