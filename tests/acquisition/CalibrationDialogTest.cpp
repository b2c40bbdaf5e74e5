// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument list and the calibration dialog on the real widgets; the calibration's
// device calls are checked in the emulated instrument's registers and EEPROM.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "Backend.h"
#include "CaptureControl.h"
#include "EmulatorBackend.h"
#include "ProtocolConstants.h"
#include "acquisition/HardwareSession.h"
#include "common/DialogTestSupport.h"
#include "common/GermanLocale.h"
#include "language/LanguageTable.h"
#include "ui/acquisition/CCalibrationDlg.h"
#include "ui/acquisition/CInstrumentListDlg.h"

namespace {

using namespace probelink;

// Simulated clicks and keys drive both dialogs. The list tests need no instrument: they build the
// dialog from two fixed locations and read back its lines, result and chosen index. The
// calibration tests go through the whole path: the dialog acts on a session that has already found
// the emulator, and the register fields or EEPROM words are then read straight from that emulator.
// The backend and sleep function are installed globally, so the calibration fixture must put them
// in place before the search and take them out afterwards.
struct InstrumentList : ::testing::Test, WithTestApp {
    shell::LanguageTable language;
    CInstrumentListDlg dialog{language, {0x1, 0xAB}};
};

TEST_F(InstrumentList, ShowsOneLinePerLocationInTableOrder) {
    EXPECT_EQ(dialog.windowTitle(), "Korvix List");
    EXPECT_EQ(dialog.OkButton()->text(), "Ok");
    ASSERT_EQ(dialog.List()->count(), 2);
    EXPECT_EQ(dialog.List()->item(0)->text(), "USB Location    1H");
    EXPECT_EQ(dialog.List()->item(1)->text(), "USB Location    ABH");
}

TEST_F(InstrumentList, OkWithoutASelectionChoosesTheFirst) {
    dialog.show();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen, 0);
}

// Item rectangles are in viewport coordinates, so the events go to the viewport, not to the list
// widget itself.
TEST_F(InstrumentList, DoubleClickChoosesThatLine) {
    dialog.show();
    QListWidget* list = dialog.List();
    const QRect r = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen, 1);
}

TEST_F(InstrumentList, EscapeIsCancel) {
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

struct Calibration : ::testing::Test {
    // The raw pointer is taken before the move, which empties the local owner; it stays usable
    // while the backend is installed. The empty sleep function keeps device delays from costing
    // real time.
    Calibration() {
        TestApp();
        std::string error;
        auto backend = emulator::EmulatorBackend::Create("", &error);
        emu = backend.get();
        InstallBackend(std::move(backend));
        InstallSleep([](std::uint32_t) {});
        EXPECT_EQ(session.SearchInstrument(), 1);
    }
    ~Calibration() override {
        InstallSleep(nullptr);
        InstallBackend(nullptr);
    }
    // Isolates one threshold field of the instrument register and shifts it down, so it compares
    // directly with a ThresholdCode result.
    std::uint64_t Threshold(RegisterField f) const {
        return (emu->Registers()[kRegInstrument] & f.Mask()) >> f.shift;
    }

    emulator::EmulatorBackend* emu = nullptr;
    HardwareSession session;
    shell::LanguageTable language;
};

// The lower voltage has the higher raw setting here: 1.7 for 1 V and 0.7 for 2 V. After Cancel the
// levels are expected at 2.0 V, the voltage chosen last.
TEST_F(Calibration, OpeningSendsTheRaw1VSettingAnd2VTheRaw2VSetting) {
    CCalibrationDlg dialog(language, session);
    EXPECT_EQ(dialog.windowTitle(), "Calibrate");
    EXPECT_TRUE(dialog.OneVolt()->isChecked());
    EXPECT_EQ(Threshold(kThresholdA), ThresholdCode(1.7f));
    EXPECT_EQ(Threshold(kThresholdB), ThresholdCode(1.7f));
    dialog.show();
    QTest::mouseClick(dialog.TwoVolts(), Qt::LeftButton);
    EXPECT_EQ(Threshold(kThresholdA), ThresholdCode(0.7f));
    EXPECT_EQ(Threshold(kThresholdB), ThresholdCode(0.7f));
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    for (int level = 0; level < kLevelCount; ++level) {
        EXPECT_EQ(session.GetLevel(level).first, kLevelUserIndex);
        EXPECT_FLOAT_EQ(session.GetLevel(level).second, 2.0f);
    }
}

struct WordsCase {
    const char* name;
    std::array<const char*, 4> typed;    // nullptr keeps the value shown
    std::array<std::uint16_t, 4> words;  // single-precision volts × 1000, truncated
};

// Calibration already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CalibrationWords : public Calibration, public ::testing::WithParamInterface<WordsCase> {};

// The calibration is set before the dialog is built, so untouched fields show these values. Field
// k belongs to EEPROM word 1 + k, after word 0, which must read 1.
TEST_P(CalibrationWords, OkWritesTheFourRawSettingsInMillivolts) {
    session.SetCalibration({1.1f, 2.2f, 1.15f, 2.25f});
    CCalibrationDlg dialog(language, session);
    for (int k = 0; k < 4; ++k)
        if (GetParam().typed[k]) dialog.Edit(k)->setText(GetParam().typed[k]);
    dialog.show();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(emu->EepromWord(0, 0), 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(emu->EepromWord(0, 1 + k), GetParam().words[k]) << "word " << 1 + k;
}

// 1.15f is really about 1.14999998, so times 1000 it truncates to 1149; likewise 1.3 gives 1299
// and 0.7 gives 699. The product must keep more than single precision: rounded to a float it would
// be 1150.
INSTANTIATE_TEST_SUITE_P(
    Edits, CalibrationWords,
    ::testing::Values(WordsCase{"Unchanged", {nullptr, nullptr, nullptr, nullptr}, {1100, 2200, 1149, 2250}},
                      WordsCase{"Typed", {"1.25", "2.5", "1.3", "2.45"}, {1250, 2500, 1299, 2450}},
                      WordsCase{"OneTyped", {nullptr, nullptr, "0.7", nullptr}, {1100, 2200, 699, 2250}},
                      WordsCase{"DecimalCommas", {"1,25", " 2,5 ", "1.3", "2,45"}, {1250, 2500, 1299, 2450}}),
    [](const auto& info) { return std::string(info.param.name); });

// 4321 is a marker that neither the edit (1500) nor the shown value would produce, so any write to
// the word is noticed.
TEST_F(Calibration, CancelStoresNothing) {
    emu->SetEepromWord(0, 1, 4321);
    CCalibrationDlg dialog(language, session);
    dialog.Edit(0)->setText("1.5");
    dialog.show();
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(emu->EepromWord(0, 1), 4321);
}

// The bad text is in field 1, but the word checked belongs to field 0, which is valid: a write
// made before all fields were checked would show. "1e39" is a number, yet beyond the float range
// of about 3.4e38.
TEST_F(Calibration, AFieldThatIsNoNumberKeepsTheDialogOpen) {
    // Also under German, where the C library would read "1.7" as 1 and "abc" as 0.
    GermanLocale german;
    for (const char* text : {"", "abc", "1.7V", "inf", "1e39"}) {
        DialogMessages messages;
        emu->SetEepromWord(0, 1, 4321);
        CCalibrationDlg dialog(language, session);
        dialog.Edit(1)->setText(text);
        dialog.show();
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << text;
        EXPECT_EQ(messages.texts.size(), 1) << text;
        EXPECT_EQ(emu->EepromWord(0, 1), 4321) << text;
    }
}

}  // namespace
