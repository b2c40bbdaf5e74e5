// SPDX-License-Identifier: GPL-3.0-or-later
// The document's export commands: CSV/TXT/BMP from the File menu and the export after
// every capture.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "document/BitmapFile.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "language/LanguageTable.h"

namespace {

// Writes the shown capture as a sample table, or a picture handed in, to a file the user picks,
// and the capture just taken to the next file of the export series. ExportCommand checks the kind
// and asks for the path, then passes tables to ExportSamples, which works out the size first so
// that it can ask about a large one and show progress. ExportAfterCapture asks nothing and writes
// from copies of the signals and rows. A failed write is reported as a message, while a declined
// question or a cancelled export ends quietly.
constexpr const char* kExportExtensions[] = {"CSV", "TXT", "BMP"};
constexpr const char* kExportFilterFormat = "Data File(*.%s)|*.%s|All Files(*.*)|*.*||";
constexpr std::uint64_t kAskBeforeExportBytes = 1000ull * 1000 * 1000;

}  // namespace

std::string ExportFileFilter(const std::string& extension) {
    char filter[128];
    std::snprintf(filter, sizeof filter, kExportFilterFormat, extension.c_str(), extension.c_str());
    return filter;
}

SampleTableSource CLADoc::ExportSource() const {
    const CaptureBuffer shown = ShownCapture();
    // The clamp keeps the index inside the rate names whatever rate the capture carries.
    const int rate = std::clamp<int>(shown.timing.rateIndex, 0, kRateCount - 1);
    return {shown, &signalTable, &rows, hardware.rateNames[rate]};
}

bool CLADoc::ExportSamples(const std::string& path) {
    const SampleTableSource source = ExportSource();
    std::unique_ptr<ExportProgress> progress;
    if (prompts) {
        const std::uint64_t size = SampleTableSize(source);
        std::string question = AdditionText(kTextLargeExport);
        if (const auto at = question.find("%1"); at != std::string::npos)
            question.replace(at, 2, ByteCountText(size));
        // A table of exactly 1000000000 bytes is still written without asking.
        if (size > kAskBeforeExportBytes && !prompts->ConfirmLargeExport(question)) return false;
        progress = prompts->ShowExportProgress(size);
    }
    std::string error;
    if (::ExportSamples(path, source, error, progress.get())) return true;
    if (progress && progress->Cancelled()) return false;  // the user's own choice, no message
    ShowMessage(Text(kTextCouldNotSave) + " " + error);
    return false;
}

bool CLADoc::ExportCommand(int kind, const BitmapImage* picture, int screenDepth) {
    // The range check must come first because the kind indexes kExportExtensions below.
    if (kind < kExportKindCsv || kind > kExportKindBmp || !prompts) return false;
    if (kind == kExportKindBmp && !picture) return false;
    const char* extension = kExportExtensions[kind];
    const auto path =
        prompts->ChooseSaveFile(Text(kTextSaveFileTitle), extension, ExportFileFilter(extension));
    if (!path) return false;
    if (kind != kExportKindBmp) {
        if (!ExportSamples(*path)) return false;
        exportedPath = *path;
        return true;
    }
    std::string error;
    if (SaveBitmapFile(*path, *picture, screenDepth, error)) {
        exportedPath = *path;
        return true;
    }
    ShowMessage(Text(kTextCouldNotSave) + " " + error);
    return false;
}

bool CLADoc::ExportAfterCapture() {
    // Nothing due counts as success, and returning here spares the copies; the settings check
    // again under their own lock before writing.
    if (!exportOnTrigger.WantsExport()) return true;
    // The signals and rows the user-interface thread may be editing are copied under the
    // document's lock; the file is written from the copies, without holding it.
    SignalTable signals;
    DisplayList items;
    {
        std::lock_guard lock(editMutex);
        signals = signalTable;
        items = rows;
    }
    SampleTableSource source = ExportSource();
    source.capture = Capture().Snapshot();  // the capture just taken, whichever one is shown
    // ExportSource points at the document's live tables, so both pointers are moved to the local
    // copies, which outlive the write.
    source.signals = &signals;
    source.rows = &items;
    std::string error;
    if (exportOnTrigger.ExportAfterCapture(source, LocalTimeNow(), error)) return true;
    if (capturePrompts) capturePrompts->ShowMessage(Text(kTextCouldNotSave) + " " + error);
    return false;
}
