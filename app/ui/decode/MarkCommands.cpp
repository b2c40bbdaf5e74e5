// SPDX-License-Identifier: GPL-3.0-or-later
// The mark and measurement commands.
#include "ui/decode/MarkCommands.h"

#include <mutex>

#include "decode/MarkDialogRules.h"
#include "document/CLADoc.h"
#include "ui/decode/CMarkDlg.h"
#include "ui/decode/CMeasurementDlg.h"
#include "ui/language/DialogText.h"

namespace {
// Runs the dialogs that create, edit and delete marks and measurements, and writes their results
// to the document. Each dialog is preset from the document, runs without the edit lock, and only
// after Ok is doc.editMutex taken for the write. Cancelling returns false and leaves the document
// as it was.
constexpr int kNewMeasurementTitle = 303;
constexpr char kShowMeasurementTitle[] = "Show Measurement";

MarkDialogValues ValuesFor(const CLADoc& doc, int64_t centre) {
    MarkDialogValues v;
    v.centre = centre;
    const CaptureBuffer shown = doc.ShownCapture();
    v.trigger = shown.triggerSample;
    v.samplePeriod = doc.PeriodOf(shown);
    return v;
}

// Serves both measurement commands: a negative index appends a new measurement, any other
// overwrites the one at that place. The dialog works with positions in its endpoint lists, so mark
// ids are turned into positions on the way in and back into ids on the way out.
bool RunMeasurement(QWidget* parent, CLADoc& doc, const QString& title, const Measurement& m, int index) {
    MeasurementDialogValues values{EndpointListPosition(doc.marks, m.fromMark),
                                   EndpointListPosition(doc.marks, m.toMark), m.kind, m.signal};
    CMeasurementDlg dialog(doc.Language(), title, doc.marks, doc.signalTable, values, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const MeasurementDialogValues& r = dialog.result;
    // Taken after exec returns, so the lock is not held while the user thinks. The positions are
    // turned into ids under the same lock as the write.
    std::lock_guard lock(doc.editMutex);
    const int32_t from = EndpointIdAt(doc.marks, r.from);
    const int32_t to = EndpointIdAt(doc.marks, r.to);
    if (index < 0) {
        doc.marks.AddMeasurement(from, to, r.kind, r.signal);
    } else if (index < static_cast<int>(doc.marks.measurements.size())) {
        Measurement& target = doc.marks.measurements[index];
        target.fromMark = from;
        target.toMark = to;
        target.kind = r.kind;
        target.signal = r.signal;
    }
    return true;
}
}  // namespace

bool RunNewMarkDialog(QWidget* parent, CLADoc& doc, int64_t centre) {
    MarkDialogValues v = ValuesFor(doc, centre);
    v.name = doc.marks.NewMarkName();
    v.colour = kNewMarkColour;
    v.position = static_cast<int32_t>(centre);
    v.mode = kMarkAtCentre;
    CMarkDlg dialog(doc.Language(), v, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    std::lock_guard lock(doc.editMutex);
    doc.marks.AddMark(dialog.result.position, dialog.result.colour, dialog.result.name);
    return true;
}

bool RunEditMarkDialog(QWidget* parent, CLADoc& doc, int index, int64_t centre) {
    if (index < 0 || index >= static_cast<int>(doc.marks.marks.size())) return false;
    MarkDialogValues v = ValuesFor(doc, centre);
    // This reference is used only to fill the dialog; the write below looks the mark up again,
    // since the vector may have changed by then.
    const Mark& m = doc.marks.marks[index];
    v.name = m.name;
    v.colour = m.colour;
    v.position = m.position;
    v.mode = kMarkAtSample;
    CMarkDlg dialog(doc.Language(), v, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    std::lock_guard lock(doc.editMutex);
    // The index is tested a second time because the list may have become shorter while the dialog
    // was open.
    if (index >= static_cast<int>(doc.marks.marks.size())) return false;
    Mark& target = doc.marks.marks[index];
    target.position = dialog.result.position;
    target.colour = dialog.result.colour;
    target.name = dialog.result.name;
    return true;
}

void DeleteMarkCommand(CLADoc& doc, int index) {
    std::lock_guard lock(doc.editMutex);
    doc.marks.DeleteMark(index);
}

bool RunNewMeasurementDialog(QWidget* parent, CLADoc& doc) {
    return RunMeasurement(parent, doc, ui::TableText(doc.Language(), kNewMeasurementTitle), Measurement{},
                          -1);
}

bool RunShowMeasurementDialog(QWidget* parent, CLADoc& doc, int index) {
    if (doc.marks.measurements.empty()) return false;
    index = doc.marks.ClampMeasurementIndex(index);
    // Copied, so the values passed on do not depend on the vector staying in place.
    const Measurement m = doc.marks.measurements[index];
    return RunMeasurement(parent, doc, kShowMeasurementTitle, m, index);
}

void DeleteMeasurementCommand(CLADoc& doc, int index) {
    std::lock_guard lock(doc.editMutex);
    doc.marks.DeleteMeasurement(index);
}
