// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas that records every drawing call, so tests can check the geometry drawn.
#pragma once

#include <string>
#include <vector>

#include "base/Canvas.h"

namespace display {

class RecordingCanvas : public Canvas {
  public:
    enum class Op { Line, Rect, Fill, Pixel, Text };

    struct Call {
        Op op = Op::Line;
        Rect r;  // with the origin applied. Line: (x1, y1, x2, y2); Pixel: (x, y, x, y); Rect, Fill, Text:
                 // the rectangle
        Colour colour = 0;  // pen colour, fill colour, pixel colour or text colour
        PenStyle style = PenStyle::Solid;
        std::string text;
        unsigned align = 0;
        Font font;  // Text: the font in force
        Rect clip;  // the clip in force; like r, with the origin applied

        bool operator==(const Call&) const = default;
    };

    // Text measurement without a font engine: charWidth per character (UTF-8 code
    // points) scaled by height / 10, and the font height as line height.
    RecordingCanvas(int charWidth = 6, Font defaultFont = Font{"System", 13, kFontWeightNormal});

    void SetPen(Colour colour, PenStyle style) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawPolyline(const Point* points, std::size_t count) override;
    void DrawRectOutline(const Rect& r) override;
    void FillRect(const Rect& r, Colour colour) override;
    void SetPixel(int x, int y, Colour colour) override;
    void SetFont(const Font& font) override;
    Font CurrentFont() const override { return font_; }
    TextSize MeasureText(const std::string& text) override;
    void SetTextColour(Colour colour) override { textColour_ = colour; }
    void DrawText(const Rect& r, const std::string& text, unsigned align) override;
    void PushClip(const Rect& r) override;
    void PopClip() override;
    void SetOrigin(int dx, int dy) override;

    const std::vector<Call>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

    // Filters for the tests.
    std::vector<Call> Of(Op op) const;
    std::vector<Call> OfColour(Op op, Colour colour) const;
    std::vector<Call> TextsEqual(const std::string& text) const;
    Colour PenColour() const { return pen_; }

  private:
    Call Make(Op op, Rect r, Colour c) const;

    int charWidth_;
    Font font_;
    Colour pen_ = 0;
    PenStyle penStyle_ = PenStyle::Solid;
    Colour textColour_ = 0;
    int originX_ = 0;
    int originY_ = 0;
    std::vector<Rect> clips_;  // absolute coordinates
    std::vector<Call> calls_;
};

}  // namespace display
