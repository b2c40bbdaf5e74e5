// SPDX-License-Identifier: GPL-3.0-or-later
// The Mark and Measurement dialogs on the real widgets, and the commands that open them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "common/DialogTestSupport.h"
#include "decode/MarkDialogRules.h"
#include "document/CLADoc.h"
#include "ui/decode/CMarkDlg.h"
#include "ui/decode/CMeasurementDlg.h"
#include "ui/decode/MarkCommands.h"
#include "ui/display/CColorButton.h"

namespace {

// Runs `act` on the next modal dialog of type D once it is shown.
template <class D>
void OnModal(std::function<void(D&)> act) {
    // Call this before opening the dialog: the zero timer fires once the dialog's own event loop
    // runs. `act` is captured by value because OnModal has returned by then. It has to close the
    // dialog, or the call that opened it keeps waiting. If another type of dialog is active, the
    // cast gives null and `act` does not run.
    QTimer::singleShot(0, [act] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) act(*d);
    });
}

struct Marks : ::testing::Test, WithTestApp {
    Marks() {
        // With the trigger at 1000, M1 at 1004 has a sample offset of 4, and offsets can't be
        // confused with absolute positions.
        doc.Capture().Edit([](CaptureBuffer& c) { c.triggerSample = 1000; });
    }
    DialogMessages messages;
    CLADoc doc;
};

TEST_F(Marks, NewMarkOffersTheFirstFreeNameInRedAtTheCentre) {
    // Renaming M2 leaves a gap in the numbering: M1 and M3 are taken, so M2 is the name to offer.
    doc.marks.marks[1].name = "M3";
    std::string shownName;
    uint32_t shownColour = 0;
    bool centreChecked = false;
    // Capturing locals by reference works here because the action runs inside RunNewMarkDialog,
    // while they are still in scope.
    OnModal<CMarkDlg>([&](CMarkDlg& d) {
        shownName = d.NameEdit()->text().toStdString();
        shownColour = d.ColorButton()->color;
        centreChecked = d.Mode(kMarkAtCentre)->isChecked();
        d.OkButton()->click();
    });
    ASSERT_TRUE(RunNewMarkDialog(nullptr, doc, 1500));
    EXPECT_EQ(shownName, "M2");
    EXPECT_EQ(shownColour, kNewMarkColour);
    EXPECT_TRUE(centreChecked);
    // The size is asserted first, since the lines below index the third mark.
    ASSERT_EQ(doc.marks.marks.size(), 3u);
    EXPECT_EQ(doc.marks.marks[2].name, "M2");
    EXPECT_EQ(doc.marks.marks[2].position, 1500);
    EXPECT_EQ(doc.marks.marks[2].colour, kNewMarkColour);
}

struct EditCase {
    const char* name;
    int mode;
    const char* typed;  // into the field of that mode
    int32_t position;
};

class MarkEdit : public Marks, public ::testing::WithParamInterface<EditCase> {};

TEST_P(MarkEdit, TakesThePositionOfTheCheckedMode) {
    OnModal<CMarkDlg>([](CMarkDlg& d) {
        EXPECT_TRUE(d.Mode(kMarkAtSample)->isChecked());
        EXPECT_EQ(d.SampleEdit()->text(), "4");  // M1 at 1004, trigger 1000
        // The mode is checked before its field is filled, and the other field keeps its opening
        // text. For the centre mode nothing is typed.
        d.Mode(GetParam().mode)->setChecked(true);
        if (GetParam().mode == kMarkAtTime) d.TimeEdit()->setText(GetParam().typed);
        if (GetParam().mode == kMarkAtSample) d.SampleEdit()->setText(GetParam().typed);
        d.NameEdit()->setText("Start");
        d.OkButton()->click();
    });
    ASSERT_TRUE(RunEditMarkDialog(nullptr, doc, 0, 1500));
    EXPECT_EQ(doc.marks.marks[0].name, "Start");
    EXPECT_EQ(doc.marks.marks[0].position, GetParam().position);
}

// The centre comes from the view; a sample offset counts from the trigger at 1000.
INSTANTIATE_TEST_SUITE_P(Modes, MarkEdit,
                         ::testing::Values(EditCase{"Centre", kMarkAtCentre, "", 1500},
                                           EditCase{"Sample", kMarkAtSample, "-10", 990},
                                           EditCase{"SampleClamped", kMarkAtSample, "5000", 2047}),
                         [](const auto& info) { return std::string(info.param.name); });

// A checked mode whose field holds no number ("" or a lone "-") keeps the dialog open with a
// message; the mark does not move to 0.
TEST_F(Marks, AFieldWithoutANumberIsRefusedAndTheMarkStays) {
    for (const int mode : {kMarkAtTime, kMarkAtSample}) {
        for (const char* typed : {"", "-"}) {
            // The dialog is built directly from values and shown without a nested event loop, so a
            // refused Ok can be examined while it is still open.
            MarkDialogValues v;
            v.position = 1004;
            v.trigger = 1000;
            v.samplePeriod = 10e-9;
            v.name = "M1";
            CMarkDlg d(doc.Language(), v);
            d.Mode(mode)->setChecked(true);
            (mode == kMarkAtTime ? d.TimeEdit() : d.SampleEdit())->setText(typed);
            d.show();
            // The message list outlives each round and must be emptied, or the exact comparison
            // below would see earlier messages too.
            messages.texts.clear();
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            EXPECT_TRUE(d.isVisible()) << mode << " '" << typed << "'";
            EXPECT_EQ(messages.texts, QStringList{"Please enter a number."}) << mode << " '" << typed << "'";
            // The result still holds the position passed in, although Ok was clicked.
            EXPECT_EQ(d.result.position, 1004);
        }
    }
}

TEST_F(Marks, TheTimeFieldShowsAndTakesNanoseconds) {
    MarkDialogValues v;
    v.position = 1004;
    v.samplePeriod = 10e-9;
    v.name = "M1";
    CMarkDlg d(doc.Language(), v);
    // The time counts from sample 0, not from the trigger: 1004 samples of 10 ns are 10040 ns.
    EXPECT_EQ(d.TimeEdit()->text(), "10040");
    d.Mode(kMarkAtTime)->setChecked(true);
    d.TimeEdit()->setText("20000");
    d.show();
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    // 20000 ns at 10 ns per sample is sample 2000.
    EXPECT_EQ(d.result.position, 2000);
}

TEST(MarkTime, EveryPositionsTimeLeadsBackToItAtEveryRate) {
    const HardwareSession session;
    for (int rate = 0; rate < kRateCount; ++rate) {
        const double period = session.samplePeriods[static_cast<size_t>(rate)];  // the float the rate holds
        for (int64_t p = 0; p < kCaptureWords; ++p) {
            // Going back takes more than a truncated division. At 12.5 ns per sample, position 3
            // is shown as 37 ns; 37 / 12.5 is 2.96, which would truncate to 2 and move the mark by
            // one sample.
            const int64_t ns = MarkTimeNs(p, period);
            // The current position is passed as -1, which equals no p, so falling back to it can't
            // pass unnoticed.
            ASSERT_EQ(MarkPositionFromDialog(kMarkAtTime, 0, 0, period, ns, 0, -1), p)
                << session.rateNames[static_cast<size_t>(rate)] << " at " << ns << " ns";
        }
    }
    // The nearest float to 10 ns is slightly below it, so 1004 periods come to just under 10040
    // and plain truncation would show 10039.
    EXPECT_EQ(MarkTimeNs(1004, session.samplePeriods[3]), 10040);  // 100 MS/s: 10 ns, not 10039
}

// Property, Time, Ok: the mark stays on its sample at every rate, here on the capture's own.
TEST_F(Marks, OkWithTheTimeUnchangedKeepsTheMarkAtEveryRate) {
    for (int rate = 0; rate < kRateCount; ++rate) {
        for (const int32_t position : {1, 1004, 1044, 2047}) {
            doc.marks.marks[0].position = position;
            // The rate is set in the capture's timing while the hardware session stays as it is,
            // so the dialog must take its period from the capture.
            doc.Capture().Edit([rate](CaptureBuffer& c) { c.timing.rateIndex = rate; });
            OnModal<CMarkDlg>([](CMarkDlg& d) {
                // Nothing is typed: Ok parses the text the dialog itself wrote on opening, which
                // makes this a round trip through the field.
                d.Mode(kMarkAtTime)->setChecked(true);
                QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            });
            ASSERT_TRUE(RunEditMarkDialog(nullptr, doc, 0, 1500));
            EXPECT_EQ(doc.marks.marks[0].position, position)
                << doc.hardware.rateNames[static_cast<size_t>(rate)];
        }
    }
}

TEST_F(Marks, ABlankNameIsRefusedAndTheDialogStaysOpen) {
    MarkDialogValues v;
    v.name = "M3";
    CMarkDlg d(doc.Language(), v);
    d.show();
    d.NameEdit()->setText("   ");
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages.texts, QStringList({kMarkNameMissing}));
}

TEST_F(Marks, CancelLeavesTheMarks) {
    OnModal<CMarkDlg>([](CMarkDlg& d) {
        // The edit is made first, so Cancel has something to discard; the mark in the document
        // must keep its old name.
        d.NameEdit()->setText("Other");
        d.CancelButton()->click();
    });
    EXPECT_FALSE(RunEditMarkDialog(nullptr, doc, 1, 1500));
    EXPECT_EQ(doc.marks.marks[1].name, "M2");
}

TEST_F(Marks, AMeasurementOfADeletedMarkIsRemoved) {
    // The defaults are T – M1 and M1 – M2, so this third one is the sole measurement that doesn't
    // use M1.
    doc.marks.AddMeasurement(kTriggerEndpoint, 1, kMeasureInterval, 0);  // T – M2
    DeleteMarkCommand(doc, 0);                                           // M1: both default measurements go
    ASSERT_EQ(doc.marks.measurements.size(), 1u);
    // `toMark` holds the mark's id, which stays 1 although M2 has moved to index 0.
    EXPECT_EQ(doc.marks.measurements[0].toMark, 1);
    // The command takes an index, not an id, so the same 0 now names M2.
    DeleteMarkCommand(doc, 0);  // M2
    EXPECT_TRUE(doc.marks.measurements.empty());
}

// `from` and `to` are rows in the endpoint lists, where 0 is T, 1 is M1 and 2 is M2; `stored`
// holds the ids -1, 0 and 1. `displayRow` likewise differs from the signal number: row 18 gives
// signal 3.
struct MeasureCase {
    const char* name;
    int from, to, kind, displayRow;
    Measurement stored;
};

class NewMeasurement : public Marks, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(NewMeasurement, AppendsTheChosenValues) {
    bool signalShown = false;
    OnModal<CMeasurementDlg>([&](CMeasurementDlg& d) {
        EXPECT_EQ(d.windowTitle(), "New Measurement");
        EXPECT_EQ(d.FromList()->currentText(), "T");
        EXPECT_EQ(d.KindList()->currentText(), "Interval");
        // isVisibleTo asks whether the list would show along with the dialog, so the answer
        // reflects the hiding done for the kind.
        EXPECT_FALSE(d.SignalList()->isVisibleTo(&d));
        d.FromList()->setCurrentIndex(GetParam().from);
        d.ToList()->setCurrentIndex(GetParam().to);
        d.KindList()->setCurrentIndex(GetParam().kind);
        signalShown = d.SignalList()->isVisibleTo(&d);
        d.SignalList()->setCurrentIndex(GetParam().displayRow);
        d.OkButton()->click();
    });
    ASSERT_TRUE(RunNewMeasurementDialog(nullptr, doc));
    ASSERT_EQ(doc.marks.measurements.size(), 3u);
    const Measurement& m = doc.marks.measurements.back();
    EXPECT_EQ(m.fromMark, GetParam().stored.fromMark);
    EXPECT_EQ(m.toMark, GetParam().stored.toMark);
    EXPECT_EQ(m.kind, GetParam().stored.kind);
    EXPECT_EQ(m.signal, GetParam().stored.signal);
    // This relies on the order of the kind constants: those from kMeasureTransitions upwards need
    // a signal, those below do not.
    EXPECT_EQ(signalShown, m.kind >= kMeasureTransitions);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, NewMeasurement,
    ::testing::Values(
        MeasureCase{"M1ToM2Cycles", 1, 2, kMeasureCycles, 1, {0, 1, kMeasureCycles, 2}},
        MeasureCase{"TToM2Rate", 0, 2, kMeasureRate, 0, {-1, 1, kMeasureRate, 0}},
        MeasureCase{"M2ToTTransitionsOfB0", 2, 0, kMeasureTransitions, 18, {1, -1, kMeasureTransitions, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Marks, ShowMeasurementEditsTheClampedEntry) {
    // Index 99 is clamped to the last measurement, index 1. The change must reach that entry and
    // leave entry 0 as it was.
    OnModal<CMeasurementDlg>([](CMeasurementDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Show Measurement");
        EXPECT_EQ(d.FromList()->currentText(), "M1");  // the last: M1 – M2 Cycles
        EXPECT_EQ(d.KindList()->currentText(), "Cycles");
        d.KindList()->setCurrentIndex(kMeasureRate);
        d.OkButton()->click();
    });
    ASSERT_TRUE(RunShowMeasurementDialog(nullptr, doc, 99));
    EXPECT_EQ(doc.marks.measurements[1].kind, kMeasureRate);
    EXPECT_EQ(doc.marks.measurements[0].kind, kMeasureInterval);
}

}  // namespace
