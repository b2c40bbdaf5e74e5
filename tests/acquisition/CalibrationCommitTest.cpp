// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration dialog's Ok on the user-interface thread while the acquisition thread
// still configures the thresholds (a command that outlasted the dialog's wait): the new
// values and the threshold correction that reads them meet without a data race.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AcquisitionHarness.h"
#include "acquisition/CalibrationDialogModel.h"
#include "probelink/ScriptedBackend.h"

namespace {

TEST(CalibrationCommit, MeetsAThresholdStepOnTheAcquisitionThread) {
    probelink::testing::InstallScriptedBackend({});  // nothing attached: the step is refused
    {
        AcquisitionHarness h;
        h.flow.Queue(CMD_SET_LEVELS);
        ASSERT_EQ(h.flow.Dispatch(), CMD_SET_LEVELS);
        // The uncalibrated instrument's values: 1.5 V then needs the raw setting 2.05 − 0.75.
        CommitCalibration(h.session, {2.0f, 0.0f, 2.0f, 0.0f});
        ASSERT_TRUE(AcquisitionHarness::WaitFor([&] { return h.run.Idle(); }));
        EXPECT_NEAR(h.session.RawThreshold(0), 1.3f, 1e-5);
        EXPECT_NEAR(h.session.RawThreshold(1), 1.3f, 1e-5);
    }
    probelink::InstallBackend(nullptr);
}

// The dialog shows the values while the acquisition thread reads them from the instrument
// again (a search after a replug): the dialog's copy is taken in one step, whole.
TEST(CalibrationCommit, TheDialogsCopyMeetsAnEepromReadOnTheAcquisitionThread) {
    auto script = probelink::testing::InstallScriptedBackend({1});
    script->eeprom = {{0, 1}, {1, 1700}, {2, 700}, {3, 1600}, {4, 650}};
    HardwareSession session;
    ASSERT_EQ(session.SearchInstrument(), 1);
    session.SetCalibration({1.7f, 0.7f, 1.7f, 0.7f});
    std::atomic<bool> reading{true};
    std::thread acquisition([&] {
        for (int i = 0; i < 200; ++i) session.ReadCalibration();
        reading = false;
    });
    int copies = 0;
    while (reading || copies == 0) {
        const HardwareSession::CalibrationValues shown = session.Calibration();
        // Either the values set here or the instrument's, never a mixture.
        const bool ideal = shown.calibration[2] == 1.7f && shown.calibration[3] == 0.7f;
        const bool read = shown.calibration[2] == 1600 * 0.001f && shown.calibration[3] == 650 * 0.001f;
        EXPECT_TRUE(ideal || read) << shown.calibration[2] << " " << shown.calibration[3];
        ++copies;
    }
    acquisition.join();
    EXPECT_TRUE(session.Calibrated());
    probelink::InstallBackend(nullptr);
}

}  // namespace
