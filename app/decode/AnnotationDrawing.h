// Draws a placed annotation list: value boxes and idle lines in one pen.
#pragma once

#include <vector>

#include "decode/DecoderAnnotation.h"
#include "display/Canvas.h"

// Selects a solid 1-pixel pen in `colour`, then draws every item at its span in list order.
void DrawAnnotations(display::Canvas& canvas, const display::Rect& cell, const AnnotationList& items,
                     const std::vector<AnnotationSpan>& spans, display::Colour colour, double pixelsPerSample);
