// SPDX-License-Identifier: GPL-3.0-or-later
// The mark and measurement commands of the view, the mark context menu and the measurement
// panel: each opens its dialog and writes the document under its edit lock on Ok.
#pragma once

#include <cstdint>

class CLADoc;
class QWidget;

// "New Mark...": name M<n>, red, at the window's centre (clamped to the last sample).
bool RunNewMarkDialog(QWidget* parent, CLADoc& doc, int64_t centre);
// The mark context menu's "Property"; nothing for an index outside the list.
bool RunEditMarkDialog(QWidget* parent, CLADoc& doc, int index, int64_t centre);
// The mark context menu's "Delete", with the measurements that named the mark.
void DeleteMarkCommand(CLADoc& doc, int index);
// "New Measurement..." and the panel's "New...": T to T, Interval, the first signal.
bool RunNewMeasurementDialog(QWidget* parent, CLADoc& doc);
// The panel's "Show Property...": the index is clamped to the list.
bool RunShowMeasurementDialog(QWidget* parent, CLADoc& doc, int index);
// The panel's "Delete".
void DeleteMeasurementCommand(CLADoc& doc, int index);
