#pragma once

#include <cmath>

#include <QColor>
#include <QRect>

#include "form/ControlLayout.h"

namespace velmora::qt {

// The layout is in points; the window is drawn at 96 pixels an inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

inline int PointsToPixels(double points) { return static_cast<int>(std::lround(points * kPixelsPerPoint)); }

// Edges are rounded, not sizes, so that controls that touch in points touch
// in pixels too.
inline QRect ToPixels(const Geometry& place) {
  const int left = PointsToPixels(place.left);
  const int top = PointsToPixels(place.top);
  return QRect(left, top, PointsToPixels(place.left + place.width) - left,
               PointsToPixels(place.top + place.height) - top);
}

inline QColor ToQColor(Colour colour) { return QColor(colour.r, colour.g, colour.b); }

}  // namespace velmora::qt
