// Drawing of decoded items with the bus rows' value box and idle line.
#include "decode/AnnotationDrawing.h"

#include "display/ValueBox.h"

// Draws each decoded item across the pixel span with the same index, as a box with its text or as
// an idle line, all within one cell.
void DrawAnnotations(display::Canvas& canvas, const display::Rect& cell, const AnnotationList& items,
                     const std::vector<AnnotationSpan>& spans, display::Colour colour, double pixelsPerSample) {
    canvas.SetPen(colour, display::PenStyle::Solid);
    // The shorter list sets the count, so an item without a span is not drawn.
    const std::size_t n = items.size() < spans.size() ? items.size() : spans.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& item = items[i];
        if (item.kind == AnnotationKind::Box)
            display::DrawValueBox(canvas, spans[i].xStart, spans[i].xEnd, cell, item.text, colour, pixelsPerSample);
        else
            display::DrawIdleLine(canvas, spans[i].xStart, spans[i].xEnd, cell);
    }
}
