// The marks of the document as the waveform window reads and drags them.
#include "display/MarkAccess.h"

#if __has_include("decode/MarkManager.h")
#include "decode/MarkManager.h"
#define KORVIX_HAVE_MARKS 1
#else
#include <cmath>
#include <cstdio>
#endif

namespace display {

#ifdef KORVIX_HAVE_MARKS
int MarkCount(const MarkManager* marks) { return marks ? static_cast<int>(marks->marks.size()) : 0; }
std::int64_t MarkPosition(const MarkManager& marks, int i) { return marks.marks[i].position; }
void SetMarkPosition(MarkManager& marks, int i, std::int64_t position) {
    marks.marks[i].position = static_cast<decltype(marks.marks[i].position)>(position);
}
Colour MarkColour(const MarkManager& marks, int i) { return marks.marks[i].colour; }
std::string MarkName(const MarkManager& marks, int i) { return marks.marks[i].name; }
std::string TimeText(double seconds) { return FormatTime(seconds); }
#else
int MarkCount(const MarkManager*) { return 0; }
std::int64_t MarkPosition(const MarkManager&, int) { return 0; }
void SetMarkPosition(MarkManager&, int, std::int64_t) {}
Colour MarkColour(const MarkManager&, int) { return 0; }
std::string MarkName(const MarkManager&, int) { return {}; }
std::string TimeText(double t) {
    char buf[64];
    double a = std::fabs(t);
    if (a < 1e-6) std::snprintf(buf, sizeof buf, "%.2fns", t * 1e9);
    else if (a < 1e-3) std::snprintf(buf, sizeof buf, "%.2fus", t * 1e6);
    else if (a < 1) std::snprintf(buf, sizeof buf, "%.2fms", t * 1e3);
    else std::snprintf(buf, sizeof buf, "%.2fs", t);
    return t >= 0 ? "+" + std::string(buf) : std::string(buf);
}
#endif

}  // namespace display
