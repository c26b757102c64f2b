#pragma once

#include <QColor>
#include <QPainter>

namespace velmora::qt {

// The three tones an icon part is drawn in.
struct Tones {
  QColor light;
  QColor face;
  QColor edge;
};

namespace tones {
inline constexpr Tones Yellow{QColor(255, 240, 150), QColor(236, 196, 36), QColor(128, 96, 0)};
inline constexpr Tones Green{QColor(130, 220, 130), QColor(40, 168, 60), QColor(0, 88, 24)};
inline constexpr Tones Blue{QColor(176, 204, 252), QColor(84, 136, 228), QColor(16, 40, 128)};
inline constexpr Tones DeepBlue{QColor(120, 160, 240), QColor(36, 84, 196), QColor(8, 24, 96)};
inline constexpr Tones Red{QColor(252, 150, 150), QColor(216, 36, 36), QColor(112, 0, 0)};
}  // namespace tones

// The pieces the icons are made of, for an image about 21 by 19 pixels with
// its left edge at x. Drawn without smoothing: the images are pixel art.
void PaintBracket(QPainter& p, int x, const Tones& tones, bool holes);
void PaintBlock(QPainter& p, int x, const Tones& tones);
void PaintDrawingSheet(QPainter& p, int x);
// A sheet with a folded corner and four text lines.
void PaintTextSheet(QPainter& p, int x, const QColor& lines);
void PaintLetterP(QPainter& p, int x);
// The shortcut mark: a white box with a curved arrow, lower left.
void PaintShortcutArrow(QPainter& p);

}  // namespace velmora::qt
