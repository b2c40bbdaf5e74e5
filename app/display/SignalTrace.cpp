// SPDX-License-Identifier: GPL-3.0-or-later
// The trace of a signal row: a vertical edge at every level change, a level segment per run.
#include "display/SignalTrace.h"

#include <vector>

#include "base/PixelMath.h"
#include "base/ValueRun.h"

namespace display {

namespace {

constexpr double kHighFraction = 0.2;
constexpr double kLowFraction = 0.8;
constexpr std::size_t kMaxPointsPerColumn = 4;

// Collects the trace's points. With mergeColumns, several transitions inside one pixel
// column are folded into the fewest points that cover the same pixels: the column's
// points alternate between the two levels, and four of them already cover everything a
// longer alternation would, ending on the same level.
class TracePath {
  public:
    // Room for `most` points, written without a check per point.
    TracePath(bool mergeColumns, std::size_t most) : merge_(mergeColumns) {
        std::vector<Point>& buffer = Buffer();
        if (buffer.size() < most) buffer.resize(most);
        points_ = buffer.data();
    }

    void Add(Point p) {
        if (count_ != 0) {
            const Point last = points_[count_ - 1];
            if (last == p) return;  // a zero-length line draws nothing
            if (last.x != p.x) {
                inColumn_ = 0;
            } else if (merge_ && inColumn_ >= kMaxPointsPerColumn) {
                --count_;  // ... a, b, a, b + a → a, b, a
                --inColumn_;
                return;
            }
        }
        points_[count_++] = p;
        ++inColumn_;
    }
    const Point* Points() const { return points_; }
    std::size_t Count() const { return count_; }

  private:
    // One buffer per thread, kept between paints: no allocation per trace.
    static std::vector<Point>& Buffer() {
        static thread_local std::vector<Point> buffer;
        return buffer;
    }

    bool merge_;
    Point* points_ = nullptr;
    std::size_t count_ = 0;
    std::size_t inColumn_ = 0;  // trailing points in the last point's column
};

}  // namespace

void DrawSignalTrace(Canvas& canvas, const PaintContext& ctx, const DisplayRow& row, const Rect& band) {
    canvas.SetPen(row.colour);
    const double h = band.bottom - band.top;
    const int yHigh = TruncPixel(band.top + kHighFraction * h);
    const int yLow = TruncPixel(band.top + kLowFraction * h);

    // Kept between rows and paints: a fresh buffer is 64 KB cleared for every row.
    static thread_local ValueRunBuffer runs;
    int count = 0;
    BuildValueRuns(ctx.capture, 0, 0, row.subject, false, runs, count);

    const double pps = ctx.pixelsPerSample;
    TracePath path(ctx.mergeColumns, 2 * static_cast<std::size_t>(count));
    double x0 = ctx.x0;
    int px0 = TruncPixel(x0);
    for (int i = 0; i < count; ++i) {
        const double x1 = x0 + static_cast<double>(runs[i].length) * pps;
        const int px1 = TruncPixel(x1);
        if (x1 > band.left) {
            const int y = runs[i].value ? yHigh : yLow;
            path.Add({px0, y});
            path.Add({px1, y});
        }
        x0 = x1;
        px0 = px1;
        if (x1 > band.right) break;
    }
    if (path.Count() <= 1) return;  // one zero-length run draws nothing
    canvas.DrawPolyline(path.Points(), path.Count());
}

}  // namespace display
