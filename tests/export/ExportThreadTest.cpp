// SPDX-License-Identifier: GPL-3.0-or-later
// The export after each capture runs on the acquisition thread while the user switches the
// series on and off and changes its setup.
#include <gtest/gtest.h>

#include <thread>

#include "ExportFixture.h"
#include "document/CLADoc.h"

namespace {

TEST(ExportThread, SeriesChangesWhileCapturesExport) {
    CLADoc doc;
    TempFolder folder;
    doc.exportOnTrigger.SetProgramFolder(folder.path.string());
    doc.ToggleExportOnTrigger();
    constexpr int kCaptures = 40;
    std::thread acquisition([&doc] {
        for (int i = 0; i < kCaptures; ++i) {
            doc.Capture().Edit([i](CaptureBuffer& c) { c.words[0] = static_cast<uint64_t>(i); });
            doc.ExportAfterCapture();
        }
    });
    for (int i = 0; i < 20; ++i) {
        if (i % 2)
            doc.ToggleExportOnTrigger();
        else
            doc.exportOnTrigger.ApplySetup(3 + i, kExportTxt, folder.File("s.txt"));
        std::this_thread::yield();
    }
    acquisition.join();
    std::lock_guard lock(doc.exportOnTrigger.mutex);
    EXPECT_LE(doc.exportOnTrigger.exportedCount, doc.exportOnTrigger.maxFiles);
    for (const auto& name : folder.Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

}  // namespace
