// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sigrok rows through the library: decoded at the rate the capture shown was
// taken at, also after the rate list was set to another rate for the next capture.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/QtTestApp.h"
#include "common/WiredFrame.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "sigrok/SigrokLibrary.h"
#include "ui/display/CLAView.h"

namespace {

constexpr int kRx = 3;            // B0
constexpr int kCaptureRate = 10;  // 1.28 us a sample
constexpr int kBitSamples = 16;   // at 48828 baud

// One uart byte 0x4B ("K") on B0 from sample 100, idle high before and after.
CaptureBuffer UartCapture() {
    CaptureBuffer c;
    const std::uint64_t high = std::uint64_t{1} << kRx;
    for (auto& w : c.words) w = high;
    const int frameBits[10] = {0, 1, 1, 0, 1, 0, 0, 1, 0, 1};  // start, 0x4B LSB first, stop
    for (int bit = 0; bit < 10; ++bit)
        for (int k = 0; k < kBitSamples; ++k)
            c.words[static_cast<std::size_t>(100 + bit * kBitSamples + k)] = frameBits[bit] ? high : 0;
    c.hasData = 1;
    return c;
}

bool ShowsTheByte(const CLADoc& doc) {
    for (const auto& row : doc.decoded.SigrokRows())
        for (const DecoderAnnotation& a : row.items)
            if (a.kind == AnnotationKind::Box && a.text == "4B") return true;
    return false;
}

// The library, not the widget tests' stand-in name; the emulator as the instrument; a
// project of the uart capture with a uart stack. False when there is no uart decoder.
bool WriteUartProject(const std::filesystem::path& folder, std::string& project) {
    ::setenv("KORVIX_SIGROKDECODE_LIBRARY", kSigrokLibraryName, 1);
    ::setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
    TestApp();
    if (!SigrokLibrary::Instance().Available() || !SigrokLibrary::Instance().Decoder("uart")) return false;
    std::filesystem::create_directories(folder);
    project = (folder / "uart.kvx").string();
    CLADoc saved;
    saved.hardware.rateIndex = kCaptureRate;
    saved.Capture().Edit([&](CaptureBuffer& c) {
        c = UartCapture();
        c.timing = saved.hardware.CurrentTiming();
    });
    saved.decoders.sigrok = {SigrokStack{{SigrokLayer("uart", {{"rx", "B0"}, {"baudrate", "48828"}})}}};
    return WriteProject(saved, project);
}

bool WaitForTheByte(const CLADoc& doc) {
    QElapsedTimer waited;
    waited.start();
    while (!ShowsTheByte(doc) && waited.elapsed() < 20000) QTest::qWait(50);
    return ShowsTheByte(doc);
}

struct SigrokViewRows : ::testing::Test {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "sigrok-view-rows";
    std::string project;
    SigrokViewRows() { ::setenv("PROBELINK_BACKEND", "emulator", 1); }
    ~SigrokViewRows() override {
        ::unsetenv("PROBELINK_BACKEND");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

TEST_F(SigrokViewRows, DecodedAtTheRateOfTheCaptureShown) {
    if (!WriteUartProject(folder, project)) GTEST_SKIP() << "no sigrok uart decoder";
    CLADoc doc;
    WiredFrame frame(doc, true);
    frame.resize(900, 600);
    frame.show();
    frame.View()->Start(project);
    ASSERT_EQ(doc.Capture().Snapshot().timing.rateIndex, kCaptureRate);
    EXPECT_TRUE(WaitForTheByte(doc));

    // The rate list set for the next capture: the capture shown keeps its own rate, and its
    // rows stay as they were decoded (a decoding at the new rate reads no byte).
    doc.hardware.rateIndex = kCaptureRate + 2;
    QElapsedTimer waited;
    waited.start();
    while (ShowsTheByte(doc) && waited.elapsed() < 1500) QTest::qWait(50);
    EXPECT_TRUE(ShowsTheByte(doc));
    frame.close();
}

// Opening the project shown once more sets its rows up afresh, and they are decoded again,
// although capture, rate and stacks are those decoded last.
TEST_F(SigrokViewRows, AProjectOpenedAgainShowsItsRowsAgain) {
    if (!WriteUartProject(folder, project)) GTEST_SKIP() << "no sigrok uart decoder";
    CLADoc doc;
    WiredFrame frame(doc, true);
    frame.resize(900, 600);
    frame.show();
    frame.View()->Start(project);
    ASSERT_TRUE(WaitForTheByte(doc));
    frame.View()->LoadRecentProject(project);
    EXPECT_TRUE(WaitForTheByte(doc));
    frame.close();
}

}  // namespace
