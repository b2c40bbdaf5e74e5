// The export after every capture: settings and the numbered series of sample tables.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "document/ExportSamples.h"

enum ExportFileType : int32_t { kExportCsv = 0, kExportTxt = 1 };

class ExportOnTriggerSettings {
public:
    static constexpr int32_t kDefaultMaxFiles = 10;
    static constexpr const char* kDefaultFileName = "Korvix.CSV";

    // fileName starts as programFolder + "/Korvix.CSV".
    explicit ExportOnTriggerSettings(const std::string& programFolder = std::string());

    // "Enable": switch on or off and start a new series.
    void ToggleExportOnTrigger();
    // The setup dialog's OK: the new values, and a new series.
    void ApplySetup(int32_t newMaxFiles, int32_t newFileType, const std::string& newFileName);

    // Whether the next capture writes a file: enabled and fewer than maxFiles written.
    bool WantsExport() const { return enabled && exportedCount < maxFiles; }
    // The path of the next file of the series; a new series takes its stamp from `now`
    // (local time) as "-YYYYMMDD-hhmmss-". Names the series "<base><stamp><n>.csv|.txt",
    // base being fileName without the extension of its last path component.
    std::string NextExportPath(const std::tm& now);

    // Called after every completed capture: writes the next file of the series when
    // WantsExport; the counter advances only when the file was written. Returns false and
    // sets `error` (the system's description) when the file could not be written; true
    // otherwise, also when nothing was due.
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
};

// The local time now, for ExportAfterCapture.
std::tm LocalTimeNow();
