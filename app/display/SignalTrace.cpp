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
    explicit TracePath(bool mergeColumns) : merge_(mergeColumns), points_(Buffer()) { points_.clear(); }

    void Add(Point p) {
        if (!points_.empty()) {
            const Point& last = points_.back();
            if (last == p) return;  // a zero-length line draws nothing
            if (last.x != p.x) {
                inColumn_ = 0;
            } else if (merge_ && inColumn_ >= kMaxPointsPerColumn) {
                points_.pop_back();  // ... a, b, a, b + a → a, b, a
                --inColumn_;
                return;
            }
        }
        points_.push_back(p);
        ++inColumn_;
    }
    const std::vector<Point>& Points() const { return points_; }

  private:
    // One buffer per thread, kept between paints: no allocation per trace.
    static std::vector<Point>& Buffer() {
        static thread_local std::vector<Point> buffer;
        return buffer;
    }

    bool merge_;
    std::vector<Point>& points_;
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
    TracePath path(ctx.mergeColumns);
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
    const auto& pts = path.Points();
    if (pts.size() == 1) return;  // one zero-length run draws nothing
    canvas.DrawPolyline(pts.data(), pts.size());
}

}  // namespace display
