// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas drawing into a QImage: 1-pixel horizontal and vertical lines and fills written
// straight into the pixels as spans, everything else through QPainter; or into any other
// paint device through QPainter alone. An image with a device pixel ratio of 2 (a HiDPI
// screen) is drawn at its full resolution: coordinates stay those of the window, a line one
// pixel wide stays one device pixel wide, and text is drawn at the finer resolution.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Canvas.h"

namespace display {

class QPainterCanvas : public Canvas {
  public:
    // The image must be Format_RGB32 and stay alive while the canvas exists. With
    // fastSpans false every call goes through QPainter (the reference picture). Its device
    // pixel ratio, rounded to a whole number, is the canvas's scale.
    explicit QPainterCanvas(QImage& image, bool fastSpans = true);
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
    void SetTextColour(Colour colour) override { textColour_ = colour; }
    void DrawText(const Rect& r, const std::string& text, unsigned align) override;
    void PushClip(const Rect& r) override;
    void PopClip() override;
    void SetOrigin(int dx, int dy) override;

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

    QPainter painter_;
    bool fast_;
    std::uint32_t* bits_ = nullptr;
    int stride_ = 0;  // pixels per line
    int scale_ = 1;   // device pixels per canvas pixel, each way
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
};

}  // namespace display
