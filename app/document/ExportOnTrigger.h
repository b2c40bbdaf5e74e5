// SPDX-License-Identifier: GPL-3.0-or-later
// The export after every capture: settings and the numbered series of sample tables.
#pragma once

#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

#include "document/ExportSamples.h"

enum ExportFileType : int32_t { kExportCsv = 0, kExportTxt = 1 };

// Threads: the user-interface thread changes the settings through ToggleExportOnTrigger and
// ApplySetup, the acquisition thread runs ExportAfterCapture; both lock `mutex`. The fields
// only the user interface writes (maxFiles, fileType, fileName) may be read by it directly.
class ExportOnTriggerSettings {
  public:
    static constexpr int32_t kDefaultMaxFiles = 10;
    static constexpr const char* kDefaultFileName = "Korvix.CSV";

    // fileName starts as programFolder + "/Korvix.CSV".
    explicit ExportOnTriggerSettings(const std::string& programFolder = std::string());
    ExportOnTriggerSettings(const ExportOnTriggerSettings&) = delete;
    ExportOnTriggerSettings& operator=(const ExportOnTriggerSettings&) = delete;

    // fileName := programFolder + "/Korvix.CSV" (the program's folder, known at start-up).
    void SetProgramFolder(const std::string& programFolder);

    // "Enable": switch on or off and start a new series.
    void ToggleExportOnTrigger();
    // The setup dialog's OK: the new values, and a new series.
    void ApplySetup(int32_t newMaxFiles, int32_t newFileType, const std::string& newFileName);

    // Whether the next capture writes a file: enabled and fewer than maxFiles written.
    bool WantsExport() const {
        std::lock_guard lock(mutex);
        return enabled && exportedCount < maxFiles;
    }
    // The path of the next file of the series; a new series takes its stamp from `now`
    // (local time) as "-YYYYMMDD-hhmmss-". Names the series "<base><stamp><n>.csv|.txt",
    // base being fileName without the extension of its last path component.
    std::string NextExportPath(const std::tm& now);

    // Called after every completed capture: writes the next file of the series when
    // WantsExport; the counter advances only when the file was written. Returns false and
    // sets `error` (the system's description) when the file could not be written; true
    // otherwise, also when nothing was due. The file is written without holding the lock; a
    // series restarted meanwhile is not advanced by it.
    bool ExportAfterCapture(const SampleTableSource& source, const std::tm& now, std::string& error);

    // The export-name rule of the setup dialog's radio buttons: the text after the last '.'
    // of the last path component becomes "CSV" or "TXT"; a name without one is unchanged.
    static std::string WithExportExtension(const std::string& name, int32_t fileType);

    int32_t enabled = 0;
    int32_t maxFiles = kDefaultMaxFiles;
    int32_t fileType = kExportCsv;
    int32_t exportedCount = 0;
    std::string seriesStamp;
    std::string fileName;

    mutable std::mutex mutex;

  private:
    std::string NextExportPathLocked(const std::tm& now);

    uint64_t series = 0;  // advanced by every restart of the series
};

// The local time now, for ExportAfterCapture.
std::tm LocalTimeNow();
