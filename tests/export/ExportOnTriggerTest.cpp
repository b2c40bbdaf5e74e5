// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the export after every capture: series names, limits and restarts.
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "document/ExportOnTrigger.h"

namespace {

// Checks how a series of export files is named, counted and restarted. The tests that export give
// ExportOnTriggerSettings a folder or a setup, switch it on and pass ExportAfterCapture a fixed
// time from At(), so the stamps in the expected names are known. The first file written fixes the
// stamp of its series and later files raise the number; switching on again or applying a setup
// begins anew. At() takes calendar values and stores them as std::tm wants them: 2024 becomes 124
// and March becomes 2.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

const std::tm kFirst = At(2024, 3, 15, 14, 25, 30);
// 31 seconds after kFirst, so a stamp taken again within a series would show as 142601 instead of
// 142530.
const std::tm kLater = At(2024, 3, 15, 14, 26, 1);

TEST(ExportOnTrigger, Defaults) {
    ExportOnTriggerSettings s("/opt/korvix");
    EXPECT_EQ(s.enabled, 0);
    EXPECT_EQ(s.maxFiles, 10);
    EXPECT_EQ(s.fileType, 0);
    EXPECT_EQ(s.exportedCount, 0);
    EXPECT_EQ(s.seriesStamp, "");
    EXPECT_EQ(s.fileName, "/opt/korvix/Korvix.CSV");
}

TEST(ExportOnTrigger, SeriesNamesUpToMaxFiles) {
    ExportFixture f;
    TempFolder folder;
    ExportOnTriggerSettings s(folder.path.string());
    s.maxFiles = 3;
    std::string error;
    EXPECT_TRUE(s.ExportAfterCapture(f.Source(), kFirst, error));  // not enabled
    EXPECT_TRUE(folder.Names().empty());
    s.ToggleExportOnTrigger();
    // Five captures meet a limit of 3. The last two calls write nothing and still return true,
    // since a full series is no error. From the second capture on the time is kLater, yet the
    // three names share the stamp of the first.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(s.ExportAfterCapture(f.Source(), i ? kLater : kFirst, error)) << error;
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"Korvix-20240315-142530-1.csv", "Korvix-20240315-142530-2.csv",
                                        "Korvix-20240315-142530-3.csv"}));
    EXPECT_EQ(s.exportedCount, 3);
    // Source() and the default argument of Table() use the same rate text, so file and table must
    // match byte for byte.
    EXPECT_EQ(ReadAll(folder.File("Korvix-20240315-142530-2.csv")), f.Table());
}

// A limit of 0 means no files, not an endless series, and the call still succeeds.
TEST(ExportOnTrigger, MaxFilesZeroWritesNothing) {
    ExportFixture f;
    TempFolder folder;
    ExportOnTriggerSettings s(folder.path.string());
    s.ApplySetup(0, kExportCsv, folder.File("x.csv"));
    s.ToggleExportOnTrigger();
    std::string error;
    EXPECT_TRUE(s.ExportAfterCapture(f.Source(), kFirst, error));
    EXPECT_TRUE(folder.Names().empty());
    EXPECT_EQ(s.exportedCount, 0);
}

// The name is cut at the last dot of its file part, then stamp, number and the lower-case
// extension of the file type follow: a.b.c as TXT becomes a.b-20240315-142530-1.txt.
TEST(ExportOnTrigger, NextExportPathTable) {
    struct Case {
        std::string fileName;
        int32_t fileType;
        std::string first, second;
    } cases[] = {
        {"/d/Korvix.CSV", kExportCsv, "/d/Korvix-20240315-142530-1.csv", "/d/Korvix-20240315-142530-2.csv"},
        {"/d/capture", kExportCsv, "/d/capture-20240315-142530-1.csv", "/d/capture-20240315-142530-2.csv"},
        {"/d/a.b.c", kExportTxt, "/d/a.b-20240315-142530-1.txt", "/d/a.b-20240315-142530-2.txt"},
        // A '.' in a folder name is no extension: the files stay in the chosen folder.
        {"/srv/data/run.1/capture", kExportCsv, "/srv/data/run.1/capture-20240315-142530-1.csv",
         "/srv/data/run.1/capture-20240315-142530-2.csv"},
        {"x.", kExportCsv, "x-20240315-142530-1.csv", "x-20240315-142530-2.csv"},
    };
    for (const auto& c : cases) {
        ExportOnTriggerSettings s;
        s.ApplySetup(10, c.fileType, c.fileName);
        EXPECT_EQ(s.NextExportPath(kFirst), c.first);
        // Set by hand in place of a finished export. The number is the count plus one, so 1 leads
        // to file 2.
        s.exportedCount = 1;
        EXPECT_EQ(s.NextExportPath(kLater), c.second);  // the series keeps its stamp
    }
}

TEST(ExportOnTrigger, ToggleAndSetupStartNewSeries) {
    ExportFixture f;
    TempFolder folder;
    ExportOnTriggerSettings s(folder.path.string());
    s.ToggleExportOnTrigger();
    std::string error;
    ASSERT_TRUE(s.ExportAfterCapture(f.Source(), kFirst, error));
    // Off and on again: the next file has number 1 and the stamp of its own capture.
    s.ToggleExportOnTrigger();
    EXPECT_EQ(s.enabled, 0);
    s.ToggleExportOnTrigger();
    ASSERT_TRUE(s.ExportAfterCapture(f.Source(), kLater, error));
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"Korvix-20240315-142530-1.csv", "Korvix-20240315-142601-1.csv"}));
    s.ApplySetup(5, kExportTxt, folder.File("t.TXT"));
    EXPECT_EQ(s.exportedCount, 0);
    // Date and time parts below 10 are padded with a zero, so 0:00:09 appears as 000009.
    ASSERT_TRUE(s.ExportAfterCapture(f.Source(), At(2025, 12, 1, 0, 0, 9), error));
    EXPECT_TRUE(std::filesystem::exists(folder.File("t-20251201-000009-1.txt")));
}

TEST(ExportOnTrigger, FailedFileDoesNotAdvanceTheCounter) {
    ExportFixture f;
    TempFolder folder;
    ExportOnTriggerSettings s;
    // The folder doesn't exist yet, so the file can't be created.
    s.ApplySetup(10, kExportCsv, folder.File("missing/k.csv"));
    s.ToggleExportOnTrigger();
    std::string error;
    EXPECT_FALSE(s.ExportAfterCapture(f.Source(), kFirst, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.exportedCount, 0);
    // With the count still 0, the second attempt is again the first file of the series: it gets
    // number 1 and its own stamp, 142601, not that of the failed attempt.
    std::filesystem::create_directory(folder.File("missing"));
    EXPECT_TRUE(s.ExportAfterCapture(f.Source(), kLater, error));
    EXPECT_TRUE(std::filesystem::exists(folder.File("missing/k-20240315-142601-1.csv")));
}

// The setup name gets an upper-case extension, unlike the written files. A dot at the end counts
// as an empty extension, so "name." becomes name.CSV, while a name without a dot gains none.
TEST(ExportOnTrigger, RadioButtonExtensionRule) {
    EXPECT_EQ(ExportOnTriggerSettings::WithExportExtension("/d/Korvix.CSV", kExportTxt), "/d/Korvix.TXT");
    EXPECT_EQ(ExportOnTriggerSettings::WithExportExtension("/d/a.b.csv", kExportCsv), "/d/a.b.CSV");
    EXPECT_EQ(ExportOnTriggerSettings::WithExportExtension("/d/capture", kExportTxt), "/d/capture");
    EXPECT_EQ(ExportOnTriggerSettings::WithExportExtension("/d.x/capture", kExportTxt), "/d.x/capture");
    EXPECT_EQ(ExportOnTriggerSettings::WithExportExtension("name.", kExportCsv), "name.CSV");
}

}  // namespace
