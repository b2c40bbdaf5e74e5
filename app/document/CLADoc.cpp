// The one document: every part of a project, reset or refilled in place, and its lifecycle.
#include "document/CLADoc.h"

#include "document/ProjectFile.h"
#include "shell/LanguageTable.h"

namespace {

constexpr uint64_t kAllSignalsMask = kSignalBitsMask;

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
    Capture().RecountSamples();
    signalTable.ResetDefaults();
    rows.Reset();
    marks.SetSources(&Capture(), &signalTable);
    marks.Reset();
    decoders.ResetDefaults();
    untitled = 1;
}

void CLADoc::NewDocumentDefaults() {
    ResetDocument();
    signalTable.ClearBuses();
    SignalTable::AddBus(signalTable.buses, kAllSignalsMask, kLsbOnTop, kStyleAnalog, kFormatHex);
    SyncRowsWithBuses();
    if (!rows.items.empty()) {
        rows.items.front().colour = kNewProjectRowColour;
        rows.items.front().height = kNewProjectRowHeight;
    }
}

void CLADoc::SyncRowsWithBuses() { rows.SyncWithBuses(signalTable, display.newRowColour); }

void CLADoc::SetCompressed(int on) {
    // Under the buffer's lock: the acquisition thread reads the flag and writes the buffer.
    std::lock_guard lock(Capture().mutex);
    Capture().SetCompressed(on);
    if (Capture().compressed) hardware.preTriggerPercent = 0;
}

std::string CLADoc::Text(int id) const { return (language ? *language : BuiltInTexts()).GetText(id); }

bool CLADoc::NewProject() {
    if (untitled && prompts) {
        const DocumentPrompts::Answer a = prompts->AskYesNoCancel(Text(kTextAskSaveProject));
        if (a == DocumentPrompts::Answer::kCancel) return false;
        if (a == DocumentPrompts::Answer::kYes) SaveProject();
    }
    if (stopAcquisition) stopAcquisition();
    ResetDocument();
    return true;
}

bool CLADoc::LoadProject() {
    if (!prompts) return false;
    if (untitled) {
        const DocumentPrompts::Answer a = prompts->AskYesNoCancel(Text(kTextAskSaveProject));
        if (a == DocumentPrompts::Answer::kCancel) return false;
        if (a == DocumentPrompts::Answer::kYes) SaveProject();
    }
    const auto path = prompts->ChooseOpenFile(Text(kTextOpenFileTitle), kProjectExtension, kProjectFilter);
    if (!path) return false;
    if (stopAcquisition) stopAcquisition();
    if (!ReadProject(*this, *path)) return false;
    untitled = 0;
    return true;
}

bool CLADoc::SaveProject() {
    if (measurementBarShown) display.showMeasurement = measurementBarShown() ? 1 : 0;
    std::string path = savedPath.empty() ? projectPath : savedPath;
    if (untitled) {
        if (!prompts) return false;
        const auto chosen = prompts->ChooseSaveFile(Text(kTextSaveFileTitle), kProjectExtension, kProjectFilter);
        if (!chosen) return false;
        path = *chosen;
    }
    if (!WriteProject(*this, path)) return false;
    untitled = 0;
    return true;
}
