// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface the waveform window renders on: pens, lines, fills, text, clipping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace display {

// Colours are 0x00BBGGRR: red in the low byte, then green, then blue.
using Colour = std::uint32_t;

constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Colour c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(Colour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(Colour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// A rectangle whose right and bottom edges lie just outside it.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    Rect Intersected(const Rect& o) const;
    Rect Translated(int dx, int dy) const { return Rect{left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Rect&) const = default;
};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

enum class PenStyle : std::uint8_t {
    Solid,
    Dot,  // every second pixel, counted from the line's start
};

constexpr int kFontWeightNormal = 400;
constexpr int kFontWeightBold = 700;

struct Font {
    std::string face;
    int height = 0;  // character height in pixels
    int weight = kFontWeightNormal;
    bool operator==(const Font&) const = default;
};

struct TextSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextSize&) const = default;
};

// Text placement inside DrawText's rectangle; always one line, background left as is.
enum TextAlign : unsigned {
    kAlignLeft = 0,
    kAlignHCenter = 1u << 0,
    kAlignVCenter = 1u << 1,
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    // Width-one pen for lines and outlines.
    virtual void SetPen(Colour colour, PenStyle style = PenStyle::Solid) = 0;
    // From (x1, y1) to (x2, y2); the end point itself is not drawn, so chained lines
    // meet without drawing a pixel twice.
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // Chained DrawLine calls through the points.
    virtual void DrawPolyline(const Point* points, std::size_t count) = 0;
    // Outline along the rectangle's inner edge (left … right − 1, top … bottom − 1), no fill.
    virtual void DrawRectOutline(const Rect& r) = 0;
    virtual void FillRect(const Rect& r, Colour colour) = 0;
    virtual void SetPixel(int x, int y, Colour colour) = 0;

    virtual void SetFont(const Font& font) = 0;
    virtual Font CurrentFont() const = 0;
    // Size of one line of UTF-8 text in the current font.
    virtual TextSize MeasureText(const std::string& text) = 0;
    virtual void SetTextColour(Colour colour) = 0;
    // One line of text placed by `align` inside r and clipped to it.
    virtual void DrawText(const Rect& r, const std::string& text, unsigned align) = 0;

    // Drawing is clipped to r (intersected with the clip in force) until PopClip.
    virtual void PushClip(const Rect& r) = 0;
    virtual void PopClip() = 0;
    // Shifts every later coordinate by (dx, dy), clip rectangles included.
    virtual void SetOrigin(int dx, int dy) = 0;

    // The calls from here to EndCachedArea draw the area `area` of the picture: they start
    // by filling all of it and draw nothing outside it (the caller clips to it). A canvas may
    // keep the area's pixels and, when a later paint makes the same calls in the same state,
    // put those pixels back instead of drawing again. Areas do not nest.
    virtual void BeginCachedArea(const Rect& /*area*/) {}
    virtual void EndCachedArea() {}
};

// Restores the pen-independent state a drawing routine changes: the font.
class FontScope {
  public:
    explicit FontScope(Canvas& c) : canvas_(c), saved_(c.CurrentFont()) {}
    ~FontScope() { canvas_.SetFont(saved_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

  private:
    Canvas& canvas_;
    Font saved_;
};

}  // namespace display
