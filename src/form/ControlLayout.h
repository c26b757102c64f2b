#pragma once

#include <cstddef>
#include <string>

namespace velmora {

// Red, green, blue, as the dialog's layout gives them.
struct Colour {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// The colours the form itself uses; the runs name their own.
namespace colours {
inline constexpr Colour Red{255, 0, 0};
inline constexpr Colour Green{0, 255, 0};
inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour White{255, 255, 255};
inline constexpr Colour ButtonFace{240, 240, 240};
inline constexpr Colour SectionGrey{64, 64, 64};
}  // namespace colours

// Left, top, width and height in points (1/72 inch), relative to the dialog's
// client area or, for a control on a page, to the page.
struct Geometry {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const Geometry&, const Geometry&) = default;
};

struct FontSpec {
  std::string family = "Tahoma";
  double size = 7.8;  // points
  bool bold = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The page a control sits on: the page control's name and the page's index.
struct PagePlace {
  std::string control;
  std::size_t index = 0;
  friend bool operator==(const PagePlace&, const PagePlace&) = default;
};

enum class TextAlign { Left, Centre, Right };

// How a control follows a window made larger than laid out: the shares (0 to
// 1) of the extra width and height by which its left and top edges move and
// by which it grows. A control on a page follows the extra size of its page
// control instead of the window's. A window of the laid-out size shows every
// control where the layout puts it.
struct Growth {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const Growth&, const Growth&) = default;
};

}  // namespace velmora
