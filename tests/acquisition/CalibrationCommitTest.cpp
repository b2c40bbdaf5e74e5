// The calibration dialog's Ok on the user-interface thread while the acquisition thread
// still configures the thresholds (a command that outlasted the dialog's wait): the new
// values and the threshold correction that reads them meet without a data race.
#include <gtest/gtest.h>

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

}  // namespace
