// SPDX-License-Identifier: GPL-3.0-or-later
// The export after every capture runs on the acquisition thread while the user-interface
// thread edits the buses, names and rows it reads: both sides go through the document's
// lock, and every file written is whole.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "acquisition/AcquisitionRun.h"
#include "common/TempFolder.h"
#include "document/CLADoc.h"
#include "document/ViewEdits.h"
#include "probelink/ScriptedBackend.h"

namespace {

namespace fs = std::filesystem;

TEST(ExportAfterCapture, EditsOnTheUiThreadDoNotMeetTheExportHalfway) {
    probelink::testing::InstallScriptedBackend({});  // demo captures
    const TempFolder temp;
    const fs::path& folder = temp.path;

    CLADoc doc;
    doc.NewDocumentDefaults();
    doc.exportOnTrigger.ApplySetup(1000, 0, (folder / "series.csv").string());
    doc.ToggleExportOnTrigger();
    AcquisitionRun run(doc.hardware);
    CLADoc* d = &doc;
    run.SetCaptureHook([d] { d->ExportAfterCapture(); });
    run.Start();
    ASSERT_EQ(run.StartUp(), 0);
    run.Flow().Start();

    // The user-interface thread: dispatch and edit buses, names and rows meanwhile, for
    // 800 ms and until two files are written (a save waits for the disk, which a busy
    // machine makes slow).
    const auto start = std::chrono::steady_clock::now();
    auto written = [&] { return std::distance(fs::directory_iterator(folder), fs::directory_iterator()); };
    for (int n = 0; std::chrono::steady_clock::now() < start + std::chrono::milliseconds(800) ||
                    (written() < 3 && std::chrono::steady_clock::now() < start + std::chrono::seconds(60));
         ++n) {
        run.Dispatch();
        {
            std::lock_guard lock(doc.editMutex);
            doc.signalTable.SetSignalName(2, "D" + std::to_string(n));
            if (n % 2)
                SignalTable::AddBus(doc.signalTable.buses, 0x3C, 0, 0, 2);
            else if (doc.signalTable.buses.size() > 1)
                doc.signalTable.buses.pop_back();
            doc.rows.SyncWithBuses(doc.signalTable, 0xFFFFFF);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.Shutdown();

    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::string header, settings, columns, line;
        std::getline(in, header);
        std::getline(in, settings);
        std::getline(in, columns);
        EXPECT_EQ(header, "Sample Period,Trigger Sample,CompressData\r");
        int lines = 0;
        while (std::getline(in, line)) ++lines;
        EXPECT_EQ(lines, 2048) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 2);
    probelink::InstallBackend(nullptr);
}

// Demo captures with the export after each one, while `edit` (step n) runs on the test
// thread, the user-interface thread, until three files are written; every file is whole.
void EditDuringExports(CLADoc& doc, const std::function<void(int)>& edit) {
    probelink::testing::InstallScriptedBackend({});
    const TempFolder temp;
    const fs::path& folder = temp.path;
    doc.exportOnTrigger.ApplySetup(1000, 0, (folder / "series.csv").string());
    doc.ToggleExportOnTrigger();
    AcquisitionRun run(doc.hardware);
    CLADoc* d = &doc;
    run.SetCaptureHook([d] { d->ExportAfterCapture(); });
    run.Start();
    ASSERT_EQ(run.StartUp(), 0);
    run.Flow().Start();
    auto written = [&] { return std::distance(fs::directory_iterator(folder), fs::directory_iterator()); };
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int n = 0; written() < 3 && std::chrono::steady_clock::now() < limit; ++n) {
        run.Dispatch();
        edit(n);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.Shutdown();
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::string line;
        int lines = 0;
        while (std::getline(in, line)) ++lines;
        EXPECT_EQ(lines, 3 + 2048) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 3);
    probelink::InstallBackend(nullptr);
}

// Bus Setup open during Auto with the export on: Add, Delete, rename and signal clicks on
// its working list, and Ok, each step while the export copies the signal table.
TEST(ExportAfterCapture, BusSetupStepsDoNotMeetTheExportHalfway) {
    CLADoc doc;
    doc.NewDocumentDefaults();
    int selected = 0;
    EditDuringExports(doc, [&](int n) {
        // One step at a time, so that each meets the export on its own.
        switch (n % 6) {
            case 0:
                if (n % 60 == 0) BeginBusSetup(doc);
                break;
            case 1:
                selected = AddBusSetupBus(doc, 0);
                break;
            case 2:
                RenameBusSetupBus(doc, selected, "Bus" + std::to_string(n));
                break;
            case 3:
                EditBusSetup(doc,
                             [&](BusList& list) { SignalTable::SetMaskBit(list.back().mask, n % 34, 1); });
                break;
            case 4:
                if (n % 12 == 4) DeleteBusSetupBus(doc, selected);
                break;
            default:
                if (n % 60 == 59) CommitBusSetup(doc);
                break;
        }
    });
}

// Row drags, expands and height drags in the window against the same export.
TEST(ExportAfterCapture, RowDragsAndExpandsDoNotMeetTheExportHalfway) {
    CLADoc doc;
    doc.NewDocumentDefaults();
    SignalTable::AddBus(doc.signalTable.buses, 0x3C, 0, 0, 2);
    doc.SyncRowsWithBuses();
    EditDuringExports(doc, [&](int n) {
        // One edit per step, so that each meets the export on its own.
        switch (n % 3) {
            case 0:
                ToggleItemExpanded(doc, n % 2);
                break;
            case 1:
                MoveItem(doc, 0, 1);
                break;
            default:
                ToggleItemExpanded(doc, (n + 1) % 2);
                break;
        }
    });
}

}  // namespace
