// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas that records every drawing call, so tests can check the geometry drawn.
#include "base/RecordingCanvas.h"

#include <climits>

namespace display {

namespace {
// Turns drawing calls into a list of self-contained Call records. Pen, font, text colour, origin
// and clip are kept as current state and copied into a record as it is made, so later changes
// leave earlier records alone. The filters copy matching records out in drawing order. This
// rectangle is recorded as the clip while none is pushed.
constexpr Rect kUnclipped{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

int CountCodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char ch : s) {
        // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
        if ((ch & 0xC0) != 0x80) ++n;
    }
    return n;
}
}  // namespace

RecordingCanvas::RecordingCanvas(int charWidth, Font defaultFont)
    : charWidth_(charWidth), font_(std::move(defaultFont)) {}

RecordingCanvas::Call RecordingCanvas::Make(Op op, Rect r, Colour c) const {
    Call call;
    call.op = op;
    call.r = r.Translated(originX_, originY_);
    call.colour = c;
    call.style = penStyle_;
    // Stored clips are already absolute; shifting them by the origin here would move them twice.
    call.clip = clips_.empty() ? kUnclipped : clips_.back();
    return call;
}

void RecordingCanvas::SetPen(Colour colour, PenStyle style) {
    pen_ = colour;
    penStyle_ = style;
}

void RecordingCanvas::DrawLine(int x1, int y1, int x2, int y2) {
    calls_.push_back(Make(Op::Line, Rect{x1, y1, x2, y2}, pen_));
}

void RecordingCanvas::DrawPolyline(const Point* points, std::size_t count) {
    // Recorded as separate Line calls: 4 points give 3 of them, and 0 or 1 point gives none.
    for (std::size_t i = 1; i < count; ++i)
        DrawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void RecordingCanvas::DrawRectOutline(const Rect& r) {
    calls_.push_back(Make(Op::Rect, r, pen_));
}

void RecordingCanvas::FillRect(const Rect& r, Colour colour) {
    calls_.push_back(Make(Op::Fill, r, colour));
}

void RecordingCanvas::SetPixel(int x, int y, Colour colour) {
    calls_.push_back(Make(Op::Pixel, Rect{x, y, x, y}, colour));
}

void RecordingCanvas::SetFont(const Font& font) {
    font_ = font;
}

TextSize RecordingCanvas::MeasureText(const std::string& text) {
    // Integer arithmetic: width 6 at height 13 gives 78 / 10 = 7, so three characters measure 21
    // by 13.
    int scaled = charWidth_ * font_.height / 10;
    if (scaled < 1) scaled = 1;
    return TextSize{CountCodePoints(text) * scaled, font_.height};
}

void RecordingCanvas::DrawText(const Rect& r, const std::string& text, unsigned align) {
    Call call = Make(Op::Text, r, textColour_);
    call.text = text;
    call.align = align;
    call.font = font_;
    calls_.push_back(std::move(call));
}

void RecordingCanvas::PushClip(const Rect& r) {
    Rect abs = r.Translated(originX_, originY_);
    // The origin counts as it is at the push, and a nested clip can only narrow the one around it.
    clips_.push_back(clips_.empty() ? abs : clips_.back().Intersected(abs));
}

void RecordingCanvas::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void RecordingCanvas::SetOrigin(int dx, int dy) {
    // Replaces the origin rather than adding to it; clips already pushed stay where they are.
    originX_ = dx;
    originY_ = dy;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::Of(Op op) const {
    std::vector<Call> out;
    for (const Call& c : calls_) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::OfColour(Op op, Colour colour) const {
    std::vector<Call> out;
    for (const Call& c : calls_) {
        if (c.op == op && c.colour == colour) out.push_back(c);
    }
    return out;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::TextsEqual(const std::string& text) const {
    std::vector<Call> out;
    for (const Call& c : calls_) {
        if (c.op == Op::Text && c.text == text) out.push_back(c);
    }
    return out;
}

}  // namespace display
