// SPDX-License-Identifier: GPL-3.0-or-later
// The one document: every part of a project, reset or refilled in place, and its lifecycle.
#include "document/CLADoc.h"

#include "document/ProjectFile.h"
#include "language/LanguageTable.h"

namespace {

// Holds the project's parts together and runs the commands that replace or save them. New and Load
// first offer to save an untitled project, then stop the acquisition before the contents change;
// saving asks for a file name only when the project is untitled or the caller wants a new one. The
// capture shown comes from the history when an older one is chosen, else from the hardware
// session, and decoding and marks work on that choice.
constexpr uint64_t kAllSignalsMask = kSignalBitsMask;

// Built on first use and then shared, so a document without a language table still has texts.
const shell::LanguageTable& BuiltInTexts() {
    static const shell::LanguageTable table;
    return table;
}

}  // namespace

CLADoc::CLADoc() {
    decoders.SetSignalTable(&signalTable);
    ResetDocument();
    hardware.SetDocumentHook([this] { ExportAfterCapture(); });
}

void CLADoc::ResetDocument() {
    projectPath = kNoNamePath;
    savedPath.clear();
    display.ResetDisplay();
    hardware.Reset();
    signalTable.ResetDefaults();
    rows.Reset();
    // The marks get a callback rather than a capture, so each call sees whichever capture is shown
    // at that moment.
    marks.SetSources([this] { return ShownCapture(); }, &signalTable);
    marks.Reset();
    decoders.ResetDefaults();
    history.Clear();
    untitled = 1;
}

// The newest capture is copied even when an older one is shown, because its cursor is carried over
// to the older copy. The history's stored capture stays unchanged.
CaptureBuffer CLADoc::ShownCapture() const {
    CaptureBuffer shown = Capture().Snapshot();
    CaptureBuffer older;
    if (!history.CopyOlderShown(older)) return shown;
    older.cursor = shown.cursor;
    older.hasData = 1;
    return older;
}

int64_t CLADoc::ShownSampleCount() const {
    CaptureBuffer older;
    return history.CopyOlderShown(older) ? older.SampleCount() : Capture().SampleCount();
}

void CLADoc::DecodeShownCapture() {
    const CaptureBuffer shown = ShownCapture();
    decoded.DecodeRows(shown, decoders, rows, PeriodOf(shown));
}

void CLADoc::NewDocumentDefaults() {
    ResetDocument();
    // The default buses are removed first, so that the bus added next is the only one; the rows
    // are synchronised afterwards to give it the item that is then coloured and enlarged.
    signalTable.ClearBuses();
    SignalTable::AddBus(signalTable.buses, kAllSignalsMask, kLsbOnTop, kStyleAnalog, kFormatHex);
    SyncRowsWithBuses();
    if (!rows.items.empty()) {
        rows.items.front().colour = kNewProjectRowColour;
        rows.items.front().height = kNewProjectRowHeight;
    }
}

void CLADoc::SyncRowsWithBuses() {
    rows.SyncWithBuses(signalTable, display.newRowColour);
}

void CLADoc::SetCompressed(int on) {
    // In one step with the flag: the acquisition thread reads it and writes the capture.
    Capture().Edit([&](CaptureBuffer& c) {
        c.SetCompressed(on);
        // Tests the flag as the buffer holds it after the call, not the argument.
        if (c.compressed) hardware.preTriggerPercent = 0;
    });
}

std::string CLADoc::Text(int id) const {
    return Language().GetText(id);
}

std::string CLADoc::AdditionText(int id) const {
    return Language().TextOrEnglish(id);
}

const shell::LanguageTable& CLADoc::Language() const {
    return language ? *language : BuiltInTexts();
}

bool CLADoc::AskToSave() {
    // With no prompts set there is nobody to ask, and the command simply goes on.
    if (!untitled || !prompts) return true;
    const DocumentPrompts::Answer a = prompts->AskYesNoCancel(Text(kTextAskSaveProject));
    if (a == DocumentPrompts::Answer::kCancel) return false;
    // A cancelled save dialog lets the command go on; a save that failed (its message has
    // been shown) stops it, or the project the user asked to keep would be lost.
    if (a == DocumentPrompts::Answer::kYes) return SaveProjectChecked() != SaveOutcome::kFailed;
    return true;
}

bool CLADoc::NewProject() {
    if (!AskToSave()) return false;
    if (stopAcquisition) stopAcquisition();
    // Locked only after the acquisition was asked to stop: the export after a capture uses this
    // mutex on the acquisition thread, and waiting for that thread while holding it could stall
    // both.
    std::lock_guard lock(editMutex);
    ResetDocument();
    return true;
}

bool CLADoc::LoadProject() {
    if (!prompts) return false;
    if (!AskToSave()) return false;
    const auto path = prompts->ChooseOpenFile(Text(kTextOpenFileTitle), kProjectExtension, kProjectFilter);
    if (!path) return false;
    return ReadChosenProject(*path);
}

bool CLADoc::LoadProjectFile(const std::string& path, bool* tried) {
    if (tried) *tried = false;
    if (!AskToSave()) return false;
    if (tried) *tried = true;
    return ReadChosenProject(path);
}

// The document becomes titled only after a successful read; a failed one leaves the untitled flag
// as it was.
bool CLADoc::ReadChosenProject(const std::string& path) {
    if (stopAcquisition) stopAcquisition();
    if (!ReadProject(*this, path)) return false;
    untitled = 0;
    return true;
}

bool CLADoc::SaveProject() {
    return SaveProjectChecked() == SaveOutcome::kSaved;
}

bool CLADoc::SaveProjectAs() {
    return SaveProjectChecked(true) == SaveOutcome::kSaved;
}

CLADoc::SaveOutcome CLADoc::SaveProjectChecked(bool askForName) {
    // Fetched just before writing so that the file records the bar's present state; without the
    // callback the stored setting is kept.
    if (measurementBarShown) display.showMeasurement = measurementBarShown() ? 1 : 0;
    // The file last saved or loaded successfully comes first; projectPath serves only while there
    // is none.
    std::string path = savedPath.empty() ? projectPath : savedPath;
    if (untitled || askForName) {
        if (!prompts) return SaveOutcome::kCancelled;
        const auto chosen =
            prompts->ChooseSaveFile(Text(kTextSaveFileTitle), kProjectExtension, kProjectFilter);
        if (!chosen) return SaveOutcome::kCancelled;
        path = *chosen;
    }
    if (!WriteProject(*this, path)) return SaveOutcome::kFailed;
    untitled = 0;
    return SaveOutcome::kSaved;
}
