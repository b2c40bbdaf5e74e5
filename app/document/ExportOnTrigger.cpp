// SPDX-License-Identifier: GPL-3.0-or-later
// The export after every capture: settings and the numbered series of sample tables.
#include "document/ExportOnTrigger.h"

#include <cstdio>

namespace {

// Names and writes a numbered series of sample tables, one for each capture until the maximum is
// reached. Toggling the export or applying the setup restarts the series by clearing the count and
// advancing the series number. ExportAfterCapture picks the path under the lock, writes without
// it, then locks again to count the file, using the series number to notice a restart in between.
constexpr int kTmYearBase = 1900;
constexpr const char* kStampFormat = "-%4d%02d%02d-%02d%02d%02d-";

// Position of the '.' that starts the extension of the last path component, or npos.
std::size_t ExtensionDot(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    // A dot before the last slash belongs to a folder: in "out.d/run" the dot is at 3 and the
    // slash at 5, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string::npos;
    return dot;
}

std::string DefaultExportName(const std::string& programFolder) {
    const std::string name = ExportOnTriggerSettings::kDefaultFileName;
    return programFolder.empty() ? name : programFolder + "/" + name;
}

}  // namespace

ExportOnTriggerSettings::ExportOnTriggerSettings(const std::string& programFolder)
    : fileName(DefaultExportName(programFolder)) {}

void ExportOnTriggerSettings::SetProgramFolder(const std::string& programFolder) {
    std::lock_guard lock(mutex);
    fileName = DefaultExportName(programFolder);
}

void ExportOnTriggerSettings::ToggleExportOnTrigger() {
    std::lock_guard lock(mutex);
    enabled = !enabled;
    exportedCount = 0;
    ++series;
}

void ExportOnTriggerSettings::ApplySetup(int32_t newMaxFiles, int32_t newFileType,
                                         const std::string& newFileName) {
    std::lock_guard lock(mutex);
    maxFiles = newMaxFiles;
    fileType = newFileType == kExportTxt ? kExportTxt : kExportCsv;
    fileName = newFileName;
    exportedCount = 0;
    ++series;
}

std::string ExportOnTriggerSettings::NextExportPath(const std::tm& now) {
    std::lock_guard lock(mutex);
    return NextExportPathLocked(now);
}

std::string ExportOnTriggerSettings::NextExportPathLocked(const std::tm& now) {
    // The stamp is taken while nothing has been counted and then reused, so the files of a series
    // share it; if the first write fails, the next attempt takes a new stamp.
    if (exportedCount == 0) {
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, kStampFormat, now.tm_year + kTmYearBase, now.tm_mon + 1,
                      now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
        seriesStamp = stamp;
    }
    const std::size_t dot = ExtensionDot(fileName);
    const std::string base = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    // With "/data/run.CSV", two files counted and the stamp "-20240305-140709-", this gives
    // "/data/run-20240305-140709-3.csv". Widening before adding 1 keeps the largest count from
    // overflowing.
    return base + seriesStamp + std::to_string(static_cast<int64_t>(exportedCount) + 1) +
           (fileType == kExportTxt ? ".txt" : ".csv");
}

bool ExportOnTriggerSettings::ExportAfterCapture(const SampleTableSource& source, const std::tm& now,
                                                 std::string& error) {
    std::string path;
    uint64_t startedSeries = 0;
    {
        std::lock_guard lock(mutex);
        if (!enabled || exportedCount >= maxFiles) return true;
        path = NextExportPathLocked(now);
        startedSeries = series;
    }
    if (!ExportSamples(path, source, error)) return false;
    std::lock_guard lock(mutex);
    // A restart during the write has already set the count to 0, and counting this file would make
    // the new series begin at 2 without a fresh stamp.
    if (series == startedSeries) ++exportedCount;
    return true;
}

std::string ExportOnTriggerSettings::WithExportExtension(const std::string& name, int32_t type) {
    const std::size_t dot = ExtensionDot(name);
    if (dot == std::string::npos) return name;
    return name.substr(0, dot + 1) + (type == kExportTxt ? "TXT" : "CSV");
}

std::tm LocalTimeNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct, where localtime would return storage shared between threads.
    localtime_r(&t, &local);
    return local;
}
