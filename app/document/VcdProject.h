// SPDX-License-Identifier: GPL-3.0-or-later
// A value change dump or a sigrok session as a new project: its capture, the rate it was
// sampled at, its names.
#pragma once

#include "document/VcdFile.h"

class CLADoc;

// The document's defaults with the dump's 2048 plain samples at rate `rateIndex` (0 … 17)
// and each read wire's name on its signal.
void LoadVcdCapture(CLADoc& doc, const VcdCapture& vcd, int rateIndex);

// The Sample Rate list's rate nearest to `hertz` (by ratio), for a capture that names its rate.
int NearestRateIndex(const CLADoc& doc, double hertz);

// The document's capture as a dump source (the current rate's period, or an external clock).
VcdSource VcdSourceOf(const CLADoc& doc, bool vectors = false);
