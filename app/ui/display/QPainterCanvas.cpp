// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas drawing into a QImage: 1-pixel lines (slanted ones inside the image too) and
// fills written straight into the pixels, everything else through QPainter.
#include "ui/display/QPainterCanvas.h"

#include <QFontMetrics>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace display {

namespace {

// Windows fonts are asked for by cell height; Qt sizes a font by its em square.
constexpr double kArialCellPerEm = 1.149;
constexpr int kDefaultFontHeight = 16;
constexpr std::size_t kMeasureCacheLimit = 4096;  // per font, and fonts in all

std::uint32_t PixelOf(Colour c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(c)) << 16) |
           (static_cast<std::uint32_t>(GreenOf(c)) << 8) | static_cast<std::uint32_t>(BlueOf(c));
}

// Text widths by font and text: measuring with a font engine is the slowest part of
// drawing many value boxes, and their texts repeat.
std::unordered_map<std::string, std::unordered_map<std::string, TextSize>>& MeasureCache() {
    static std::unordered_map<std::string, std::unordered_map<std::string, TextSize>> cache;
    return cache;
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// A run of equal pixels: a few stored one by one, the rest copied from them in doubling
// blocks, which the library's copy does many pixels at a time.
void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t pixel) {
    constexpr std::size_t kSeed = 16;
    const std::size_t seed = std::min(n, kSeed);
    for (std::size_t i = 0; i < seed; ++i) p[i] = pixel;
    for (std::size_t done = seed; done < n;) {
        const std::size_t chunk = std::min(done, n - done);
        std::memcpy(p + done, p, chunk * sizeof *p);
        done += chunk;
    }
}

// The image's pixels and the clip, copied for one drawing call: a pixel store could change
// the canvas's own members as far as the compiler knows, so through the canvas every step
// of a span would load them again. Coordinates and clip are canvas pixels; at a scale of 2 a
// canvas pixel is a 2 × 2 block of the image, and a line through it takes the block's top
// device row (horizontal) or left device column (vertical) over the block's whole length, so
// that lines stay one device pixel wide and meet where they meet at scale 1.
struct Pixels {
    std::uint32_t* bits;
    std::ptrdiff_t stride;  // image pixels per line
    Rect clip;
    int scale;

    void HSpan(int x0, int x1, int y, std::uint32_t pixel) const {  // x0 … x1 inclusive
        if (y < clip.top || y >= clip.bottom) return;
        if (x0 > x1) std::swap(x0, x1);
        x0 = std::max(x0, clip.left);
        x1 = std::min(x1, clip.right - 1);
        if (x0 > x1) return;
        FillPixels(bits + static_cast<std::ptrdiff_t>(y) * scale * stride + x0 * scale,
                   static_cast<std::size_t>(x1 - x0 + 1) * scale, pixel);
    }
    void VSpan(int x, int y0, int y1, std::uint32_t pixel) const {  // y0 … y1 inclusive
        if (x < clip.left || x >= clip.right) return;
        if (y0 > y1) std::swap(y0, y1);
        y0 = std::max(y0, clip.top);
        y1 = std::min(y1, clip.bottom - 1);
        std::uint32_t* p = bits + static_cast<std::ptrdiff_t>(y0) * scale * stride + x * scale;
        for (int n = (y1 - y0 + 1) * scale; n > 0; --n, p += stride) *p = pixel;
    }
    // A slanted line one pixel wide, both end points drawn, placed as QPainter's aliased
    // cosmetic pen places it: along the longer axis pixel by pixel, the other coordinate
    // stepped in 16.16 fixed point from half a pixel before the first end point. Coordinates
    // are image pixels (scale 1) and lie inside the image, where QPainter clips nothing
    // before stepping; the clip only drops pixels.
    void Slant(int x1, int y1, int x2, int y2, std::uint32_t pixel) const {
        const bool alongY = std::abs(x2 - x1) < std::abs(y2 - y1);
        int a1 = alongY ? y1 : x1, b1 = alongY ? x1 : y1;
        int a2 = alongY ? y2 : x2, b2 = alongY ? x2 : y2;
        if (a1 == a2) return;
        if (a1 > a2) {
            std::swap(a1, a2);
            std::swap(b1, b2);
        }
        // 26.6 fixed point deltas divided into a 16.16 step, truncated as integer division does.
        const auto step = static_cast<int>(static_cast<std::int64_t>(b2 - b1) * 64 * 65536 /
                                           (static_cast<std::int64_t>(a2 - a1) * 64));
        int b = b1 * 65536 - (step >> 1);  // the cap: half a pixel before the first end point
        b += ((32 + (step > 0 ? 32 : 0)) * step) >> 6;
        const int aLo = alongY ? clip.top : clip.left, aHi = alongY ? clip.bottom : clip.right;
        const int bLo = alongY ? clip.left : clip.top, bHi = alongY ? clip.right : clip.bottom;
        for (int a = a1; a <= a2; ++a, b += step) {
            const int pb = b >> 16;
            if (a < aLo || a >= aHi || pb < bLo || pb >= bHi) continue;
            const int x = alongY ? pb : a, y = alongY ? a : pb;
            bits[static_cast<std::ptrdiff_t>(y) * stride + x] = pixel;
        }
    }
    // Whole blocks: a fill covers every device pixel of its canvas pixels.
    void Fill(const Rect& r, std::uint32_t pixel) const {  // r inside the clip
        const std::size_t width = static_cast<std::size_t>(r.Width()) * scale;
        for (int y = r.top * scale; y < r.bottom * scale; ++y)
            FillPixels(bits + static_cast<std::ptrdiff_t>(y) * stride + r.left * scale, width, pixel);
    }
};

// A recorded call's argument.
std::uint32_t U(int v) {
    return static_cast<std::uint32_t>(v);
}
std::uint32_t U(std::uint32_t v) {
    return v;
}

int ScaleOf(const QImage& image) {
    return std::max(1, static_cast<int>(std::lround(image.devicePixelRatio())));
}

}  // namespace

QPainterCanvas::QPainterCanvas(QImage& image, bool fastSpans, PaintCache* cache)
    : fast_(fastSpans), scale_(ScaleOf(image)), cache_(cache) {
    bits_ = reinterpret_cast<std::uint32_t*>(image.bits());
    stride_ = static_cast<int>(image.bytesPerLine() / 4);
    imageWidth_ = image.width();
    imageHeight_ = image.height();
    if (cache_) calls_.swap(cache_->recording_);
    Begin(image, Rect{0, 0, image.width() / scale_, image.height() / scale_});
    PainterInDevicePixels();
}

QPainterCanvas::QPainterCanvas(QPaintDevice& device, const Rect& area) : fast_(false) {
    Begin(device, area);
}

void QPainterCanvas::Begin(QPaintDevice& device, const Rect& area) {
    clip_ = area;
    painter_.begin(&device);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setBackgroundMode(Qt::TransparentMode);
    // The font a fresh surface holds: value boxes measure their texts in it (a bold 16-pixel
    // face like a system font, so a text that passes fits the box font of ordinary rows).
    font_ = Font{"Arial", kDefaultFontHeight, kFontWeightBold};
}

QPainterCanvas::~QPainterCanvas() {
    painter_.end();
    if (cache_) cache_->recording_.swap(calls_);
}

void QPainterCanvas::SetPen(Colour colour, PenStyle style) {
    if (recording_) Record(Call::Pen, {U(colour), U(static_cast<int>(style))});
    if (colour == pen_ && style == penStyle_ && !painterPenDirty_) return;
    pen_ = colour;
    penStyle_ = style;
    penPixel_ = PixelOf(colour);
    painterPenDirty_ = true;
}

void QPainterCanvas::SyncPainterPen() {
    if (!painterPenDirty_) return;
    QPen pen(ToQColor(pen_));
    pen.setWidth(0);                 // cosmetic: one pixel whatever the transform
    pen.setCapStyle(Qt::SquareCap);  // both ends drawn; the caller shortens
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painterPenDirty_ = false;
}

// At scale 1 both are the painter's own coordinates and nothing changes. Otherwise the
// lines are placed device pixel by device pixel as the spans place them, and text is laid out
// in the canvas's coordinates and drawn at the device's resolution.
void QPainterCanvas::PainterInDevicePixels() {
    if (scale_ == 1 || painterInDevicePixels_) return;
    painter_.setWorldTransform(QTransform::fromScale(1.0 / scale_, 1.0 / scale_));
    painterInDevicePixels_ = true;
}

void QPainterCanvas::PainterInWindowPixels() {
    if (scale_ == 1 || !painterInDevicePixels_) return;
    painter_.setWorldTransform(QTransform());
    painterInDevicePixels_ = false;
}

void QPainterCanvas::SyncPainterClip() {
    PainterInDevicePixels();
    if (!painterClipDirty_) return;
    const int s = scale_;
    painter_.setClipRect(QRect(clip_.left * s, clip_.top * s, clip_.Width() * s, clip_.Height() * s));
    painterClipDirty_ = false;
}

void QPainterCanvas::HSpan(int x0, int x1, int y, std::uint32_t pixel) {
    Pixels{bits_, stride_, clip_, scale_}.HSpan(x0, x1, y, pixel);
}

void QPainterCanvas::VSpan(int x, int y0, int y1, std::uint32_t pixel) {
    Pixels{bits_, stride_, clip_, scale_}.VSpan(x, y0, y1, pixel);
}

void QPainterCanvas::DottedH(int xStart, int xEnd, int y, int step) {
    if (y < clip_.top || y >= clip_.bottom) return;
    const int s = scale_;
    for (int x = xStart; step > 0 ? x < xEnd : x > xEnd; x += 2 * step) {
        if (x >= clip_.left && x < clip_.right) {
            std::uint32_t* p = bits_ + static_cast<std::ptrdiff_t>(y) * s * stride_ + x * s;
            for (int i = 0; i < s; ++i) p[i] = penPixel_;
        }
    }
}

void QPainterCanvas::DottedV(int x, int yStart, int yEnd, int step) {
    if (x < clip_.left || x >= clip_.right) return;
    const int lo = clip_.top, hi = clip_.bottom;
    const int s = scale_;
    int y = yStart;
    if (step > 0 && y < lo) y += ((lo - y + 1) / 2) * 2;  // skip to the first dot inside, same phase
    if (step > 0 && s == 1) {  // the grid's lines: every second pixel down to the clip's end
        const int end = std::min(yEnd, hi);
        const std::ptrdiff_t skip = 2 * static_cast<std::ptrdiff_t>(stride_);
        std::uint32_t* p = bits_ + static_cast<std::ptrdiff_t>(y) * stride_ + x;
        for (; y < end; y += 2, p += skip) *p = penPixel_;
        return;
    }
    for (; step > 0 ? y < yEnd : y > yEnd; y += 2 * step) {
        if (step > 0 && y >= hi) break;
        if (y >= lo && y < hi) {
            std::uint32_t* p = bits_ + static_cast<std::ptrdiff_t>(y) * s * stride_ + x * s;
            for (int i = 0; i < s; ++i, p += stride_) *p = penPixel_;
        }
    }
}

void QPainterCanvas::Line(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2) return;  // the end point is never drawn
    // Entirely outside the clip: nothing to draw.
    if (std::max(x1, x2) < clip_.left || std::min(x1, x2) >= clip_.right || std::max(y1, y2) < clip_.top ||
        std::min(y1, y2) >= clip_.bottom)
        return;
    if (x1 == x2 || y1 == y2) {
        // The last pixel drawn is the one before the end point, whichever way the line runs.
        const int ex = x2 - Sign(x2 - x1);
        const int ey = y2 - Sign(y2 - y1);
        if (fast_) {
            if (penStyle_ == PenStyle::Dot) {
                if (y1 == y2)
                    DottedH(x1, x2, y1, Sign(x2 - x1));
                else
                    DottedV(x1, y1, y2, Sign(y2 - y1));
            } else if (y1 == y2) {
                HSpan(x1, ex, y1, penPixel_);
            } else {
                VSpan(x1, y1, ey, penPixel_);
            }
            return;
        }
        SyncPainterClip();
        SyncPainterPen();
        const int s = scale_;
        if (penStyle_ == PenStyle::Dot) {
            // Qt restarts dash patterns at clip edges; place the dots one by one instead.
            const int sx = Sign(x2 - x1), sy = Sign(y2 - y1);
            const int n = std::abs(x2 - x1) + std::abs(y2 - y1);
            for (int k = 0; k < n; k += 2) {
                const int x = (x1 + k * sx) * s, y = (y1 + k * sy) * s;
                if (s == 1)
                    painter_.drawPoint(x, y);
                else
                    painter_.drawLine(x, y, x + std::abs(sx) * (s - 1), y + std::abs(sy) * (s - 1));
            }
            return;
        }
        if (s != 1) {
            // The spans' blocks: from the first block's start to the last block's end.
            if (y1 == y2)
                painter_.drawLine(std::min(x1, ex) * s, y1 * s, std::max(x1, ex) * s + s - 1, y1 * s);
            else
                painter_.drawLine(x1 * s, std::min(y1, ey) * s, x1 * s, std::max(y1, ey) * s + s - 1);
            return;
        }
        if (ex == x1 && ey == y1)
            painter_.drawPoint(x1, y1);
        else
            painter_.drawLine(x1, y1, ex, ey);
        return;
    }
    const int s = scale_;
    if (fast_ && InsideImage(x1 * s, y1 * s) && InsideImage(x2 * s, y2 * s)) {
        const Pixels device{bits_, stride_,
                            Rect{clip_.left * s, clip_.top * s, clip_.right * s, clip_.bottom * s}, 1};
        device.Slant(x1 * s, y1 * s, x2 * s, y2 * s, penPixel_);
        return;
    }
    SyncPainterClip();
    SyncPainterPen();
    painter_.drawLine(x1 * s, y1 * s, x2 * s, y2 * s);
}

void QPainterCanvas::DrawLine(int x1, int y1, int x2, int y2) {
    if (recording_) {
        NoteDrawing();
        Record(Call::Line, {U(x1), U(y1), U(x2), U(y2)});
        return;
    }
    Line(x1 + ox_, y1 + oy_, x2 + ox_, y2 + oy_);
}

namespace {

// The vertical edges of a trace, gathered into blocks: the edges of one pixel column
// joined while they touch, and neighbouring columns with the same extent joined into one
// rectangle, which is then written line by line as horizontal spans. A trace that changes
// level in every column becomes a few rectangles instead of a column-by-column walk down
// the image. One colour: the order in which pixels are written is invisible. For a canvas
// of one device pixel per pixel only: scaled, a span covers whole blocks of device pixels
// along its length but one device pixel across.
class EdgeBlocks {
  public:
    EdgeBlocks(const Pixels& pixels, std::uint32_t pen) : pixels_(pixels), pen_(pen) {}
    ~EdgeBlocks() { Flush(); }
    EdgeBlocks(const EdgeBlocks&) = delete;
    EdgeBlocks& operator=(const EdgeBlocks&) = delete;

    void Add(int x, int lo, int hi) {  // lo … hi inclusive
        if (column_ && x == cx_ && lo <= chi_ + 1 && hi >= clo_ - 1) {
            clo_ = std::min(clo_, lo);
            chi_ = std::max(chi_, hi);
            return;
        }
        CommitColumn();
        column_ = true;
        cx_ = x;
        clo_ = lo;
        chi_ = hi;
    }
    void Flush() {
        CommitColumn();
        WriteBlock();
    }

  private:
    void CommitColumn() {
        if (!column_) return;
        column_ = false;
        if (block_ && cx_ == bx1_ + 1 && clo_ == blo_ && chi_ == bhi_) {
            bx1_ = cx_;
            return;
        }
        WriteBlock();
        block_ = true;
        bx0_ = bx1_ = cx_;
        blo_ = clo_;
        bhi_ = chi_;
    }
    void WriteBlock() {
        if (!block_) return;
        block_ = false;
        // A narrow block is quicker written column by column than as many short lines.
        constexpr int kLineWiseWidth = 8;
        if (bx1_ - bx0_ + 1 < kLineWiseWidth) {
            for (int x = bx0_; x <= bx1_; ++x) pixels_.VSpan(x, blo_, bhi_, pen_);
            return;
        }
        const int top = std::max(blo_, pixels_.clip.top), bottom = std::min(bhi_, pixels_.clip.bottom - 1);
        for (int y = top; y <= bottom; ++y) pixels_.HSpan(bx0_, bx1_, y, pen_);
    }

    const Pixels& pixels_;
    std::uint32_t pen_;
    bool column_ = false;
    int cx_ = 0, clo_ = 0, chi_ = 0;
    bool block_ = false;
    int bx0_ = 0, bx1_ = 0, blo_ = 0, bhi_ = 0;
};

}  // namespace

void QPainterCanvas::DrawPolyline(const Point* points, std::size_t count) {
    if (recording_) {
        NoteDrawing();
        Record(Call::Polyline, {U(static_cast<std::uint32_t>(count))});
        for (std::size_t i = 0; i < count; ++i)
            Record(Call::Polyline, {U(points[i].x), U(points[i].y)}, false);
        return;
    }
    if (fast_ && penStyle_ == PenStyle::Solid) {
        // Traces are long chains of level and edge segments: write those directly, and
        // hand the slanted rest to QPainter in one call (one colour: the order is invisible).
        // An edge that runs back over the one before it (several level changes inside one
        // pixel column) writes only the pixels that one did not cover.
        static thread_local std::vector<QLine> slanted;
        slanted.clear();
        const Pixels pixels{bits_, stride_, clip_, scale_};
        const int ox = ox_, oy = oy_, s = scale_;
        const std::uint32_t pen = penPixel_;
        if (s == 1) {
            EdgeBlocks edges(pixels, pen);
            int x2 = points[0].x + ox, y2 = points[0].y + oy;
            for (std::size_t i = 1; i < count; ++i) {
                const int x1 = x2, y1 = y2;
                x2 = points[i].x + ox;
                y2 = points[i].y + oy;
                if (x1 == x2 && y1 == y2) continue;  // draws nothing
                if (x1 == x2) {
                    const int yEnd = y2 - Sign(y2 - y1);
                    edges.Add(x1, std::min(y1, yEnd), std::max(y1, yEnd));
                } else if (y1 == y2 && std::abs(x2 - x1) == 1) {
                    edges.Add(x1, y1, y1);  // one pixel, most often the foot of an edge's column
                } else if (y1 == y2) {
                    pixels.HSpan(x1, x2 - Sign(x2 - x1), y1, pen);
                } else if (!(std::max(x1, x2) < pixels.clip.left || std::min(x1, x2) >= pixels.clip.right ||
                             std::max(y1, y2) < pixels.clip.top || std::min(y1, y2) >= pixels.clip.bottom)) {
                    slanted.emplace_back(x1, y1, x2, y2);
                }
            }
        } else {
            bool lastWasEdge = false;
            int edgeX = 0, edgeLo = 0, edgeHi = 0;
            for (std::size_t i = 1; i < count; ++i) {
                const int x1 = points[i - 1].x + ox, y1 = points[i - 1].y + oy;
                const int x2 = points[i].x + ox, y2 = points[i].y + oy;
                if (x1 == x2 && y1 == y2) continue;  // draws nothing, and keeps the edge before it
                const bool edge = x1 == x2;
                if (edge) {
                    const int yEnd = y2 - Sign(y2 - y1);
                    const int lo = std::min(y1, yEnd), hi = std::max(y1, yEnd);
                    if (lastWasEdge && edgeX == x1) {
                        if (lo < edgeLo) pixels.VSpan(x1, lo, std::min(hi, edgeLo - 1), pen);
                        if (hi > edgeHi) pixels.VSpan(x1, std::max(lo, edgeHi + 1), hi, pen);
                    } else {
                        pixels.VSpan(x1, lo, hi, pen);
                    }
                    edgeX = x1;
                    edgeLo = lo;
                    edgeHi = hi;
                } else if (y1 == y2 && x1 != x2) {
                    pixels.HSpan(x1, x2 - Sign(x2 - x1), y1, pen);
                } else if (x1 != x2 &&
                           !(std::max(x1, x2) < pixels.clip.left || std::min(x1, x2) >= pixels.clip.right ||
                             std::max(y1, y2) < pixels.clip.top || std::min(y1, y2) >= pixels.clip.bottom)) {
                    slanted.emplace_back(x1 * s, y1 * s, x2 * s, y2 * s);
                }
                lastWasEdge = edge;
            }
        }
        if (!slanted.empty()) {
            // Inside the image the lines are written here; the rest goes to QPainter.
            const Pixels device{bits_, stride_,
                                Rect{clip_.left * s, clip_.top * s, clip_.right * s, clip_.bottom * s}, 1};
            std::size_t left = 0;
            for (const QLine& l : slanted) {
                if (InsideImage(l.x1(), l.y1()) && InsideImage(l.x2(), l.y2()))
                    device.Slant(l.x1(), l.y1(), l.x2(), l.y2(), pen);
                else
                    slanted[left++] = l;
            }
            slanted.resize(left);
        }
        if (!slanted.empty()) {
            SyncPainterClip();
            SyncPainterPen();
            painter_.drawLines(slanted.data(), static_cast<int>(slanted.size()));
        }
        return;
    }
    for (std::size_t i = 1; i < count; ++i)
        Line(points[i - 1].x + ox_, points[i - 1].y + oy_, points[i].x + ox_, points[i].y + oy_);
}

void QPainterCanvas::DrawRectOutline(const Rect& rect) {
    if (recording_) {
        NoteDrawing();
        Record(Call::Outline, {U(rect.left), U(rect.top), U(rect.right), U(rect.bottom)});
        return;
    }
    const Rect r = rect.Translated(ox_, oy_);
    if (r.IsEmpty()) return;
    if (scale_ != 1) {  // every style is drawn solid, as below
        Outline(r);
        return;
    }
    if (fast_ && penStyle_ == PenStyle::Solid) {
        HSpan(r.left, r.right - 1, r.top, penPixel_);
        HSpan(r.left, r.right - 1, r.bottom - 1, penPixel_);
        VSpan(r.left, r.top, r.bottom - 1, penPixel_);
        VSpan(r.right - 1, r.top, r.bottom - 1, penPixel_);
        return;
    }
    SyncPainterClip();
    SyncPainterPen();
    const int right = r.right - 1, bottom = r.bottom - 1;
    painter_.drawLine(r.left, r.top, right, r.top);
    painter_.drawLine(r.left, bottom, right, bottom);
    painter_.drawLine(r.left, r.top, r.left, bottom);
    painter_.drawLine(right, r.top, right, bottom);
}

// A box scaled up keeps its outer edges: the outline runs along the device pixels just inside
// them, so that a box filled and then outlined shows no fill outside its frame.
void QPainterCanvas::Outline(const Rect& r) {
    const int s = scale_;
    const int left = r.left * s, top = r.top * s, right = r.right * s - 1, bottom = r.bottom * s - 1;
    if (fast_) {
        const Pixels device{bits_, stride_,
                            Rect{clip_.left * s, clip_.top * s, clip_.right * s, clip_.bottom * s}, 1};
        device.HSpan(left, right, top, penPixel_);
        device.HSpan(left, right, bottom, penPixel_);
        device.VSpan(left, top, bottom, penPixel_);
        device.VSpan(right, top, bottom, penPixel_);
        return;
    }
    SyncPainterClip();
    SyncPainterPen();
    painter_.drawLine(left, top, right, top);
    painter_.drawLine(left, bottom, right, bottom);
    painter_.drawLine(left, top, left, bottom);
    painter_.drawLine(right, top, right, bottom);
}

void QPainterCanvas::FillRect(const Rect& rect, Colour colour) {
    if (recording_) {
        if (!drewInArea_) {
            const Rect f = rect.Translated(ox_, oy_).Intersected(clip_);
            areaFilled_ = f.left <= area_.left && f.top <= area_.top && f.right >= area_.right &&
                          f.bottom >= area_.bottom;
        }
        NoteDrawing();
        Record(Call::Fill, {U(rect.left), U(rect.top), U(rect.right), U(rect.bottom), U(colour)});
        return;
    }
    const Rect r = rect.Translated(ox_, oy_).Intersected(clip_);
    if (r.IsEmpty()) return;
    // Large areas go to QPainter's own fill, which stores many pixels per instruction.
    constexpr long kSpanFillLimit = 4096;
    if (fast_ && static_cast<long>(r.Width()) * r.Height() <= kSpanFillLimit) {
        const std::uint32_t pixel = PixelOf(colour);
        if (scale_ != 1) {
            Pixels{bits_, stride_, clip_, scale_}.Fill(r, pixel);
            return;
        }
        for (int y = r.top; y < r.bottom; ++y) HSpan(r.left, r.right - 1, y, pixel);
        return;
    }
    SyncPainterClip();
    const int s = scale_;
    painter_.fillRect(QRect(r.left * s, r.top * s, r.Width() * s, r.Height() * s), ToQColor(colour));
}

void QPainterCanvas::SetPixel(int x, int y, Colour colour) {
    if (recording_) {
        NoteDrawing();
        Record(Call::Pixel, {U(x), U(y), U(colour)});
        return;
    }
    x += ox_;
    y += oy_;
    if (!clip_.Contains(x, y)) return;
    if (fast_ && scale_ == 1) {
        bits_[static_cast<std::ptrdiff_t>(y) * stride_ + x] = PixelOf(colour);
        return;
    }
    if (fast_) {
        Pixels{bits_, stride_, clip_, scale_}.Fill(Rect{x, y, x + 1, y + 1}, PixelOf(colour));
        return;
    }
    SyncPainterClip();
    painter_.fillRect(QRect(x * scale_, y * scale_, scale_, scale_), ToQColor(colour));
}

void QPainterCanvas::SetFont(const Font& font) {
    if (recording_) {
        Record(Call::Font, {U(font.height), U(font.weight)});
        RecordText(font.face);
    }
    if (font == font_) return;
    font_ = font;
    fontDirty_ = true;
    fontSizes_ = nullptr;
}

const QFont& QPainterCanvas::CurrentQFont() {
    if (fontDirty_) {
        qfont_ = QFont(QString::fromStdString(font_.face));
        qfont_.setPixelSize(std::max(1, static_cast<int>(std::lround(font_.height / kArialCellPerEm))));
        qfont_.setWeight(font_.weight >= kFontWeightBold ? QFont::Bold : QFont::Normal);
        fontDirty_ = false;
    }
    return qfont_;
}

TextSize QPainterCanvas::MeasureText(const std::string& text) {
    if (!fontSizes_) {
        const std::string key =
            font_.face + '\x1f' + std::to_string(font_.height) + '\x1f' + std::to_string(font_.weight);
        auto& cache = MeasureCache();
        if (cache.size() >= kMeasureCacheLimit) cache.clear();
        fontSizes_ = &cache[key];
    }
    if (auto it = fontSizes_->find(text); it != fontSizes_->end()) return it->second;
    const QFontMetrics fm(CurrentQFont());
    const TextSize size{fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
    if (fontSizes_->size() >= kMeasureCacheLimit) fontSizes_->clear();
    fontSizes_->emplace(text, size);
    return size;
}

void QPainterCanvas::SetTextColour(Colour colour) {
    if (recording_) Record(Call::TextColour, {U(colour)});
    textColour_ = colour;
}

void QPainterCanvas::DrawText(const Rect& rect, const std::string& text, unsigned align) {
    if (recording_) {
        NoteDrawing();
        Record(Call::Text, {U(rect.left), U(rect.top), U(rect.right), U(rect.bottom), U(align)});
        RecordText(text);
        return;
    }
    const Rect r = rect.Translated(ox_, oy_);
    const Rect visible = r.Intersected(clip_);
    if (visible.IsEmpty() || text.empty()) return;
    int flags = Qt::TextSingleLine;
    flags |= (align & kAlignHCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= (align & kAlignVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
    PainterInWindowPixels();
    painter_.setClipRect(QRect(visible.left, visible.top, visible.Width(), visible.Height()));
    painterClipDirty_ = true;
    painter_.setFont(CurrentQFont());
    painter_.setPen(ToQColor(textColour_));
    painterPenDirty_ = true;
    painter_.drawText(QRect(r.left, r.top, r.Width(), r.Height()), flags, QString::fromStdString(text));
}

void QPainterCanvas::PushClip(const Rect& r) {
    if (recording_) Record(Call::Push, {U(r.left), U(r.top), U(r.right), U(r.bottom)});
    clipStack_.push_back(clip_);
    clip_ = clip_.Intersected(r.Translated(ox_, oy_));
    painterClipDirty_ = true;
}

void QPainterCanvas::PopClip() {
    if (recording_) Record(Call::Pop, {});
    if (clipStack_.empty()) return;
    clip_ = clipStack_.back();
    clipStack_.pop_back();
    painterClipDirty_ = true;
}

void QPainterCanvas::SetOrigin(int dx, int dy) {
    if (recording_) Record(Call::Origin, {U(dx), U(dy)});
    ox_ = dx;
    oy_ = dy;
}

void QPainterCanvas::Record(Call call, std::initializer_list<std::uint32_t> args, bool withCall) {
    if (withCall) calls_.push_back(static_cast<std::uint32_t>(call));
    calls_.insert(calls_.end(), args.begin(), args.end());
}

void QPainterCanvas::RecordText(const std::string& text) {
    calls_.push_back(static_cast<std::uint32_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, text.data() + i, std::min<std::size_t>(4, text.size() - i));
        calls_.push_back(word);
    }
}

void QPainterCanvas::NoteDrawing() {
    drewInArea_ = true;
}

QPainterCanvas::State QPainterCanvas::SaveState() const {
    return State{clip_, clipStack_, ox_, oy_, pen_, penStyle_, font_, textColour_};
}

void QPainterCanvas::RestoreState(const State& s) {
    clip_ = s.clip;
    clipStack_ = s.clipStack;
    ox_ = s.ox;
    oy_ = s.oy;
    pen_ = s.pen;
    penStyle_ = s.penStyle;
    penPixel_ = PixelOf(s.pen);
    font_ = s.font;
    textColour_ = s.textColour;
    painterClipDirty_ = true;
    painterPenDirty_ = true;
    fontDirty_ = true;
    fontSizes_ = nullptr;
}

void QPainterCanvas::BeginCachedArea(const Rect& area) {
    if (!cache_ || !fast_ || !bits_ || recording_) return;
    recording_ = true;
    drewInArea_ = false;
    areaFilled_ = false;
    areaStart_ = SaveState();
    area_ = area.Translated(ox_, oy_).Intersected(clip_);
    // The state the calls start from is part of what they draw.
    calls_.clear();
    Record(Call::Origin,
           {U(scale_), U(area_.left), U(area_.top), U(area_.right), U(area_.bottom), U(clip_.left),
            U(clip_.top), U(clip_.right), U(clip_.bottom), U(ox_), U(oy_), U(pen_),
            U(static_cast<int>(penStyle_)), U(textColour_), U(font_.height), U(font_.weight)},
           false);
    RecordText(font_.face);
    calls_.push_back(static_cast<std::uint32_t>(clipStack_.size()));
    for (const Rect& r : clipStack_)
        Record(Call::Push, {U(r.left), U(r.top), U(r.right), U(r.bottom)}, false);
    callsStart_ = calls_.size();
}

void QPainterCanvas::EndCachedArea() {
    if (!recording_) return;
    recording_ = false;
    if (nextArea_ >= cache_->areas_.size()) cache_->areas_.resize(nextArea_ + 1);
    PaintCache::Area& kept = cache_->areas_[nextArea_++];
    const int s = scale_;
    const Rect device{area_.left * s, area_.top * s, area_.right * s, area_.bottom * s};
    const bool cacheable = areaFilled_ && !device.IsEmpty();
    const auto width = static_cast<std::size_t>(device.Width());
    auto row = [&](int y) { return bits_ + static_cast<std::ptrdiff_t>(y) * stride_ + device.left; };
    if (cacheable && kept.device == device && kept.calls == calls_) {
        for (int y = device.top; y < device.bottom; ++y)
            std::memcpy(row(y), kept.pixels.data() + (y - device.top) * width, width * sizeof(std::uint32_t));
        ++cache_->hits_;
        return;  // the state calls have been carried out already
    }
    RestoreState(areaStart_);
    Replay(calls_, callsStart_);
    // The kept buffers are reused: an area that changes at every capture (the live levels)
    // is copied into the same memory each time.
    kept.calls.clear();
    kept.device = Rect{};
    if (!cacheable) return;
    kept.device = device;
    kept.pixels.resize(width * static_cast<std::size_t>(device.Height()));
    for (int y = device.top; y < device.bottom; ++y)
        std::memcpy(kept.pixels.data() + (y - device.top) * width, row(y), width * sizeof(std::uint32_t));
    kept.calls.swap(calls_);
}

void QPainterCanvas::Replay(const std::vector<std::uint32_t>& calls, std::size_t from) {
    std::size_t i = from;
    auto next = [&] { return calls[i++]; };
    auto nextInt = [&] { return static_cast<int>(calls[i++]); };
    auto nextRect = [&] {
        Rect r;
        r.left = nextInt();
        r.top = nextInt();
        r.right = nextInt();
        r.bottom = nextInt();
        return r;
    };
    auto nextText = [&] {
        const std::size_t size = next();
        std::string text(size, '\0');
        for (std::size_t k = 0; k < size; k += 4) {
            const std::uint32_t word = next();
            std::memcpy(text.data() + k, &word, std::min<std::size_t>(4, size - k));
        }
        return text;
    };
    std::vector<Point> points;
    while (i < calls.size()) {
        switch (static_cast<Call>(next())) {
            case Call::Pen: {
                const Colour c = next();
                SetPen(c, static_cast<PenStyle>(next()));
                break;
            }
            case Call::Line: {
                const Rect r = nextRect();
                DrawLine(r.left, r.top, r.right, r.bottom);
                break;
            }
            case Call::Polyline:
                points.resize(next());
                for (Point& p : points) {
                    p.x = nextInt();
                    p.y = nextInt();
                }
                DrawPolyline(points.data(), points.size());
                break;
            case Call::Outline:
                DrawRectOutline(nextRect());
                break;
            case Call::Fill: {
                const Rect r = nextRect();
                FillRect(r, next());
                break;
            }
            case Call::Pixel: {
                const int x = nextInt();
                const int y = nextInt();
                SetPixel(x, y, next());
                break;
            }
            case Call::Font: {
                Font f;
                f.height = nextInt();
                f.weight = nextInt();
                f.face = nextText();
                SetFont(f);
                break;
            }
            case Call::TextColour:
                SetTextColour(next());
                break;
            case Call::Text: {
                const Rect r = nextRect();
                const unsigned align = next();
                DrawText(r, nextText(), align);
                break;
            }
            case Call::Push:
                PushClip(nextRect());
                break;
            case Call::Pop:
                PopClip();
                break;
            case Call::Origin: {
                const int dx = nextInt();
                SetOrigin(dx, nextInt());
                break;
            }
        }
    }
}

}  // namespace display
