// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas drawing into a QImage: 1-pixel lines (slanted ones inside the image too) and
// fills written straight into the pixels, everything else through QPainter; or into any other
// paint device through QPainter alone. An image with a device pixel ratio of 2 (a HiDPI
// screen) is drawn at its full resolution: coordinates stay those of the window, a line one
// pixel wide stays one device pixel wide, and text is drawn at the finer resolution.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Canvas.h"

namespace display {

// The pixels of cached areas (the ruler, the name column) kept from one paint to the next,
// each with the calls that drew it: redrawing their text costs far more than copying them.
// Belongs to one window; areas are matched in the order a paint begins them.
class PaintCache {
  public:
    // Areas put back instead of drawn, since the cache was made.
    std::uint64_t Hits() const { return hits_; }

  private:
    friend class QPainterCanvas;
    struct Area {
        std::vector<std::uint32_t> calls;  // the recorded calls, state at the start included
        Rect device;                       // device pixels kept
        std::vector<std::uint32_t> pixels;
    };
    std::vector<Area> areas_;
    std::vector<std::uint32_t> recording_;  // lent to each paint for its calls: no new block per paint
    std::uint64_t hits_ = 0;
};

class QPainterCanvas : public Canvas {
  public:
    // The image must be Format_RGB32 and stay alive while the canvas exists. With
    // fastSpans false every call goes through QPainter (the reference picture). Its device
    // pixel ratio, rounded to a whole number, is the canvas's scale.
    // With a cache, the areas the drawing marks are put back from it when they are unchanged.
    explicit QPainterCanvas(QImage& image, bool fastSpans = true, PaintCache* cache = nullptr);
    // Any other device (a PDF page): every call goes through QPainter, clipped to `area`.
    QPainterCanvas(QPaintDevice& device, const Rect& area);
    ~QPainterCanvas() override;
    QPainterCanvas(const QPainterCanvas&) = delete;
    QPainterCanvas& operator=(const QPainterCanvas&) = delete;

    void SetPen(Colour colour, PenStyle style) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawPolyline(const Point* points, std::size_t count) override;
    void DrawRectOutline(const Rect& r) override;
    void FillRect(const Rect& r, Colour colour) override;
    void SetPixel(int x, int y, Colour colour) override;
    void SetFont(const Font& font) override;
    Font CurrentFont() const override { return font_; }
    TextSize MeasureText(const std::string& text) override;
    void SetTextColour(Colour colour) override;
    void DrawText(const Rect& r, const std::string& text, unsigned align) override;
    void PushClip(const Rect& r) override;
    void PopClip() override;
    void SetOrigin(int dx, int dy) override;
    void BeginCachedArea(const Rect& area) override;
    void EndCachedArea() override;

    static QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
    int Scale() const { return scale_; }

  private:
    // Absolute coordinates from here on.
    void HSpan(int x0, int x1, int y, std::uint32_t pixel);  // x0 … x1 inclusive
    void VSpan(int x, int y0, int y1, std::uint32_t pixel);
    void DottedH(int xStart, int xEnd, int y, int step);  // from xStart toward xEnd (excluded)
    void DottedV(int x, int yStart, int yEnd, int step);
    void Line(int x1, int y1, int x2, int y2);
    void SyncPainterClip();
    void PainterInDevicePixels();  // QPainter's coordinates: device pixels
    void PainterInWindowPixels();  // QPainter's coordinates: the canvas's own (text)
    void Outline(const Rect& r);   // absolute
    void SyncPainterPen();
    const QFont& CurrentQFont();

    void Begin(QPaintDevice& device, const Rect& area);

    // Inside a cached area the drawing calls are recorded, not carried out; the state calls
    // are both. At its end the area is put back from the cache or drawn by replaying them.
    struct State {
        Rect clip;
        std::vector<Rect> clipStack;
        int ox = 0, oy = 0;
        Colour pen = 0;
        PenStyle penStyle = PenStyle::Solid;
        Font font;
        Colour textColour = 0;
    };
    enum class Call : std::uint32_t {
        Pen,
        Line,
        Polyline,
        Outline,
        Fill,
        Pixel,
        Font,
        TextColour,
        Text,
        Push,
        Pop,
        Origin
    };
    void Record(Call call, std::initializer_list<std::uint32_t> args, bool withCall = true);
    void RecordText(const std::string& text);
    void NoteDrawing();  // the first drawing call must fill the whole area
    State SaveState() const;
    void RestoreState(const State& s);
    void Replay(const std::vector<std::uint32_t>& calls, std::size_t from);

    QPainter painter_;
    bool fast_;
    std::uint32_t* bits_ = nullptr;
    int stride_ = 0;                        // pixels per line
    int scale_ = 1;                         // device pixels per canvas pixel, each way
    int imageWidth_ = 0, imageHeight_ = 0;  // device pixels
    // Where slanted lines are written as spans: inside the image, and within what their 16.16
    // fixed point steps hold.
    bool InsideImage(int x, int y) const {
        constexpr int kFixedPointLimit = 1 << 15;
        return x >= 0 && y >= 0 && x < std::min(imageWidth_, kFixedPointLimit) &&
               y < std::min(imageHeight_, kFixedPointLimit);
    }
    bool painterInDevicePixels_ = false;
    Rect clip_;
    std::vector<Rect> clipStack_;
    bool painterClipDirty_ = true;
    int ox_ = 0;
    int oy_ = 0;

    Colour pen_ = 0;
    PenStyle penStyle_ = PenStyle::Solid;
    std::uint32_t penPixel_ = 0xFF000000u;
    bool painterPenDirty_ = true;
    Font font_;
    QFont qfont_;
    bool fontDirty_ = true;
    std::unordered_map<std::string, TextSize>* fontSizes_ = nullptr;  // measured texts of font_
    Colour textColour_ = 0;

    PaintCache* cache_ = nullptr;
    std::size_t nextArea_ = 0;  // this paint's next cached area
    bool recording_ = false;
    bool drewInArea_ = false;
    bool areaFilled_ = false;  // the area's first drawing call filled it all
    Rect area_;                // the area within the clip, absolute
    State areaStart_;
    std::size_t callsStart_ = 0;  // where the calls begin after the state header
    std::vector<std::uint32_t> calls_;
};

}  // namespace display
