// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger setup dialog on the real widgets: the tree, each type's page written into the
// trigger records on Ok, the pre-trigger slider, the Advanced page's check boxes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include "common/DialogTestSupport.h"
#include "document/CLADoc.h"
#include "ui/trigger/CTrigCondition.h"
#include "ui/trigger/CTrigPageAdvance.h"
#include "ui/trigger/CTrigPageBus.h"
#include "ui/trigger/CTrigPageEdge.h"
#include "ui/trigger/CTriggerSetupDlg.h"

namespace {

constexpr uint64_t kCounterMask = 0x155550000ull;  // A8 … A15 (indices 18, 20, … 32)

// The default bus Bus0 (id 0) and the counter bus "Cnt" of A8–A15 (id 1).
struct Trigger : ::testing::Test, WithTestApp {
    // Built anew for each test. "Cnt" is added behind the default bus, so it is row 1 in the
    // pages' bus lists and is stored as bus id 1. Tests that need other stored settings must edit
    // the document before they build a dialog, because the dialog takes its opening state from it.
    Trigger() {
        SignalTable::AddNamedBus(doc.signalTable.buses, kCounterMask, kLsbOnTop, kStyleDigital, kFormatHex,
                                 "Cnt");
        // A marker the simple types must leave alone.
        doc.hardware.EditTrigger([](TriggerSetup& t) { t.triggerB.edgeSignal = 7; });
    }
    // Goes through the real Ok button, so the dialog's own checks and writing run as they do for a
    // user. A failed ASSERT here returns from this helper alone; the calling test goes on to its
    // own expectations.
    void Confirm(CTriggerSetupDlg& d) {
        d.show();
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        ASSERT_EQ(d.result(), QDialog::Accepted);
    }
    // WithTestApp is a base class, so it is constructed before this document and destroyed after
    // it.
    CLADoc doc;
};

// One trigger type as a pair of steps: page fills in the widgets before Ok, check reads the
// session after it. Whatever holds for several types is checked in the test body instead.
struct TypeCase {
    // Becomes the test's suffix, so it must be unique among the cases and hold just letters,
    // digits and underscores.
    const char* name;
    int type;
    std::function<void(CTriggerSetupDlg&)> page;
    std::function<void(const HardwareSession&)> check;
};

// WithParamInterface adds GetParam() without a second ::testing::Test base; TestWithParam would
// bring one in beside the one from Trigger.
class TriggerTypes : public Trigger, public ::testing::WithParamInterface<TypeCase> {};

// The type is selected first, then its page is filled, then Ok is clicked. The slider is moved for
// each case too, since the pre-trigger share is stored next to the trigger records and does not
// depend on the type.
TEST_P(TriggerTypes, OkWritesTheTypesFieldsFromItsPageOnly) {
    CTriggerSetupDlg d(doc);
    d.SelectType(GetParam().type);
    // The stack holds its pages in the order of the type numbers, so a type number serves directly
    // as page index. A new type needs its page at the matching place.
    EXPECT_EQ(d.Pages()->currentIndex(), GetParam().type);
    GetParam().page(d);
    d.Slider()->setValue(60);
    Confirm(d);
    const HardwareSession& s = doc.hardware;
    EXPECT_EQ(s.Trigger().triggerType, GetParam().type);
    EXPECT_EQ(s.preTriggerPercent, 60);
    // The Advance type is left out because its page sets the combination and unit B itself. For
    // the others the 7 from the fixture must survive Ok, which shows that unit B's record was not
    // rewritten.
    if (GetParam().type != kTriggerAdvance) {
        EXPECT_EQ(s.Trigger().combination, kOnlyA);
        EXPECT_EQ(s.Trigger().triggerB.edgeSignal, 7);
    }
    GetParam().check(s);
}

// The three zeros matter as much as the edge fields: an edge type must leave unit A with no data,
// duration or relative condition that would narrow the trigger.
void ExpectEdge(const TriggerSetting& a, int type, int signal) {
    EXPECT_EQ(a.edgeEnable, 1);
    EXPECT_EQ(a.edgeType, type);
    EXPECT_EQ(a.edgeSignal, signal);
    EXPECT_EQ(a.dataEnable, 0);
    EXPECT_EQ(a.durationEnable, 0);
    EXPECT_EQ(a.relativeEnable, 0);
}
// A single value is stored as the maximum with the compare mode "equal to max". Slot 0 of
// dataBusId belongs to unit A, slot 1 to unit B.
void ExpectCounterData(const HardwareSession& s, uint64_t value) {
    EXPECT_EQ(s.Trigger().triggerA.dataEnable, 1);
    EXPECT_EQ(s.Trigger().triggerA.dataMax, value);
    EXPECT_EQ(s.Trigger().triggerA.dataCompare, kCompareEqualMax);
    EXPECT_EQ(s.Trigger().dataBusId[0], 1);
    // The page picks a bus, not a mask; the mask has to follow from the bus id.
    EXPECT_EQ(s.Trigger().triggerA.dataMask, kCounterMask);  // resolved after Ok
}
// Row 1 is the "Cnt" bus. The suffix of the text gives its base: "2Ah" is 42, "101b" is 5 and a
// bare "17" is decimal 17. Each bus type has a page of its own, hence the type argument.
void FillBusPage(CTriggerSetupDlg& d, int type, const char* value) {
    d.BusPage(type)->BusList()->setCurrentIndex(1);
    d.BusPage(type)->ValueEdit()->setText(value);
}

// List rows and signal numbers differ: row 4 (A3) is stored as signal 8, row 1 (A0) as 2 and row
// 18 (B0) as 3. The pages are given rows, the checks expect signal numbers.
INSTANTIATE_TEST_SUITE_P(
    Types, TriggerTypes,
    ::testing::Values(
        TypeCase{"RisingA3", kTriggerRisingEdge,
                 [](CTriggerSetupDlg& d) { d.EdgePage(0)->SignalList()->setCurrentIndex(4); },
                 [](const HardwareSession& s) { ExpectEdge(s.Trigger().triggerA, kEdgeRising, 8); }},
        TypeCase{"FallingA3", kTriggerFallingEdge,
                 [](CTriggerSetupDlg& d) { d.EdgePage(1)->SignalList()->setCurrentIndex(4); },
                 [](const HardwareSession& s) { ExpectEdge(s.Trigger().triggerA, kEdgeFalling, 8); }},
        TypeCase{"EitherB0", kTriggerAnyEdge,
                 [](CTriggerSetupDlg& d) { d.EdgePage(2)->SignalList()->setCurrentIndex(18); },
                 [](const HardwareSession& s) { ExpectEdge(s.Trigger().triggerA, kEdgeRisingOrFalling, 3); }},
        TypeCase{"DataOnTheCounter", kTriggerData,
                 [](CTriggerSetupDlg& d) { FillBusPage(d, kTriggerData, "2Ah"); },
                 [](const HardwareSession& s) {
                     ExpectCounterData(s, 0x2A);
                     // Unit A starts with its edge condition on, so a type that uses data alone
                     // has to switch it off and clear the edge type.
                     EXPECT_EQ(s.Trigger().triggerA.edgeEnable, 0);
                     EXPECT_EQ(s.Trigger().triggerA.edgeType, kEdgeNone);
                     EXPECT_EQ(s.Trigger().triggerA.durationEnable, 0);
                 }},
        TypeCase{"DataValueDelay", kTriggerDataDelay,
                 [](CTriggerSetupDlg& d) {
                     FillBusPage(d, kTriggerDataDelay, "101b");
                     d.BusPage(kTriggerDataDelay)->DurationEdit()->setText("500");
                     d.BusPage(kTriggerDataDelay)->UnitList()->setCurrentIndex(kDurationNs);
                 },
                 [](const HardwareSession& s) {
                     ExpectCounterData(s, 5);
                     EXPECT_EQ(s.Trigger().triggerA.durationEnable, 1);
                     // The number is stored as typed, with its unit beside it: 500 and ns, not a
                     // converted time.
                     EXPECT_EQ(s.Trigger().durationLimitMax[0], 500);
                     EXPECT_EQ(s.Trigger().durationUnit[0], kDurationNs);
                 }},
        TypeCase{"DataAndFallingEdgeOfA0", kTriggerDataAndEdge,
                 [](CTriggerSetupDlg& d) {
                     FillBusPage(d, kTriggerDataAndEdge, "17");
                     d.BusPage(kTriggerDataAndEdge)->SignalList()->setCurrentIndex(1);
                     d.BusPage(kTriggerDataAndEdge)->EdgeList()->setCurrentIndex(1);
                 },
                 [](const HardwareSession& s) {
                     ExpectCounterData(s, 17);
                     EXPECT_EQ(s.Trigger().triggerA.edgeEnable, 1);
                     EXPECT_EQ(s.Trigger().triggerA.edgeType, kEdgeFalling);
                     EXPECT_EQ(s.Trigger().triggerA.edgeSignal, 2);
                 }},
        TypeCase{"AdvanceBothUnits", kTriggerAdvance,
                 [](CTriggerSetupDlg& d) {
                     CTrigCondition* b = d.AdvancePage()->Block(kTriggerUnitB);
                     // click() toggles, so this relies on unit B's data condition being off when
                     // the dialog opens.
                     b->DataCheck()->click();
                     b->DataBusList()->setCurrentIndex(1);
                     b->DataCompareList()->setCurrentIndex(kCompareInRange);
                     b->DataMaxEdit()->setText("F0h");
                     b->DataMinEdit()->setText("10h");
                     d.AdvancePage()->Block(kTriggerUnitA)->EdgeCheck()->click();  // A's default edge off
                     d.AdvancePage()->CombinationButton(kBothAAndB)->setChecked(true);
                 },
                 [](const HardwareSession& s) {
                     EXPECT_EQ(s.Trigger().combination, kBothAAndB);
                     EXPECT_EQ(s.Trigger().triggerA.edgeEnable, 0);
                     EXPECT_EQ(s.Trigger().triggerB.dataEnable, 1);
                     EXPECT_EQ(s.Trigger().triggerB.dataCompare, kCompareInRange);
                     EXPECT_EQ(s.Trigger().triggerB.dataMax, 0xF0u);
                     EXPECT_EQ(s.Trigger().triggerB.dataMin, 0x10u);
                     // Unit B's bus goes into slot 1; its mask is resolved from there just as unit
                     // A's is from slot 0.
                     EXPECT_EQ(s.Trigger().dataBusId[1], 1);
                     EXPECT_EQ(s.Trigger().triggerB.dataMask, kCounterMask);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Trigger, OpensOnTheStoredTypeWithThePreTriggerLabel) {
    // Stored before the dialog is built, since the constructor picks the type, the tree item and
    // the label from the document.
    doc.hardware.EditTrigger([](TriggerSetup& t) { t.triggerType = kTriggerDataDelay; });
    doc.hardware.preTriggerPercent = 25;
    CTriggerSetupDlg d(doc);
    EXPECT_EQ(d.windowTitle(), "Trigger Setup");
    EXPECT_EQ(d.SelectedType(), kTriggerDataDelay);
    EXPECT_EQ(d.Tree()->currentItem()->text(0), "Data value delay");
    EXPECT_EQ(d.PreTriggerText()->text(), "Pre-Trigger: 25 %");
    EXPECT_EQ(d.Slider()->minimum(), 1);
    EXPECT_EQ(d.Slider()->maximum(), 100);
    d.Slider()->setValue(100);
    // The label may follow the slider with a delay. qWait keeps the event loop running meanwhile,
    // which a plain sleep would not, so a timer can fire.
    QTest::qWait(120);
    EXPECT_EQ(d.PreTriggerText()->text(), "Pre-Trigger: 100 %");
}

TEST_F(Trigger, ACategorySelectsItsFirstType) {
    CTriggerSetupDlg d(doc);
    // A category has no page of its own: making it current moves the selection on to a type below
    // it, so the tree's current item changes again within this call.
    d.Tree()->setCurrentItem(d.GroupItem(1));
    EXPECT_EQ(d.SelectedType(), kTriggerData);
    EXPECT_EQ(d.Tree()->currentItem(), d.TypeItem(kTriggerData));
    EXPECT_EQ(d.Pages()->currentIndex(), kTriggerData);
    d.Tree()->setCurrentItem(d.GroupItem(2));
    EXPECT_EQ(d.SelectedType(), kTriggerAdvance);
    d.Tree()->setCurrentItem(d.Tree()->topLevelItem(0));
    EXPECT_EQ(d.SelectedType(), kTriggerRisingEdge);
}

TEST_F(Trigger, OnlyTheChosenTypesPageIsRead) {
    CTriggerSetupDlg d(doc);
    // The Advanced page is edited before another type is chosen. Its widgets keep these edits, but
    // Ok must read the falling edge page and leave them out of the records.
    d.AdvancePage()->Block(kTriggerUnitB)->DataCheck()->click();
    d.AdvancePage()->CombinationButton(kEitherAOrB)->setChecked(true);
    d.SelectType(kTriggerFallingEdge);
    Confirm(d);
    EXPECT_EQ(doc.hardware.Trigger().triggerB.dataEnable, 0);
    EXPECT_EQ(doc.hardware.Trigger().combination, kOnlyA);
}

TEST_F(Trigger, ClearingDataAlsoClearsAndHidesDuration) {
    doc.hardware.EditTrigger([](TriggerSetup& t) {
        t.triggerA.dataEnable = 1;
        t.triggerA.durationEnable = 1;
    });
    CTriggerSetupDlg d(doc);
    // isVisible() is false for any widget whose window or page is hidden. Without showing the
    // dialog and selecting the Advanced page, the last two expectations would pass without proving
    // anything.
    d.show();
    CTrigCondition* a = d.AdvancePage()->Block(kTriggerUnitA);
    d.SelectType(kTriggerAdvance);
    EXPECT_TRUE(a->DurationCheck()->isChecked());
    a->DataCheck()->click();
    EXPECT_FALSE(a->DurationCheck()->isChecked());
    EXPECT_FALSE(a->DurationControls()->isVisible());
    EXPECT_FALSE(a->DataControls()->isVisible());
}

TEST_F(Trigger, WithoutEdgeTheRelativePositionIsCurrentAndFixed) {
    doc.hardware.EditTrigger([](TriggerSetup& t) {
        t.triggerA.relativeEnable = 1;
        t.triggerA.relativePosition = kRelativeNext;
    });
    CTriggerSetupDlg d(doc);
    CTrigCondition* a = d.AdvancePage()->Block(kTriggerUnitA);
    // The list is free here because unit A's edge is on by default. The click below switches it
    // off, which must both replace the stored "next" and lock the list.
    EXPECT_TRUE(a->RelativePositionList()->isEnabled());
    a->EdgeCheck()->click();
    EXPECT_EQ(a->RelativePositionList()->currentIndex(), kRelativeCurrent);
    EXPECT_FALSE(a->RelativePositionList()->isEnabled());
}

TEST_F(Trigger, AStoredEdgeTypeNoneShowsAsRisingEdge) {
    // The edge list has no row chosen by "none", so the dialog falls back to the rising edge.
    // Nothing is confirmed here; the test covers the display alone.
    doc.hardware.EditTrigger([](TriggerSetup& t) { t.triggerA.edgeType = kEdgeNone; });
    CTriggerSetupDlg d(doc);
    EXPECT_EQ(d.BusPage(kTriggerDataAndEdge)->EdgeList()->currentText(), "Rising edge");
}

// Every condition switched on in the open dialog widens it: the longest value of each edit
// and every type's name still show whole.
TEST_F(Trigger, TheAdvancedPageShowsTheLongestValuesAndTypeNamesWhole) {
    CTriggerSetupDlg d(doc);
    d.show();
    // Layout and painting must be real for the measurements below, so the window has to be on
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.Tree()->setCurrentItem(d.TypeItem(kTriggerAdvance));
    for (int unit : {kTriggerUnitA, kTriggerUnitB}) {
        CTrigCondition* block = d.AdvancePage()->Block(unit);
        // Data comes before duration, because duration goes off and out of sight together with it.
        // The edge check is not needed: it brings no text field.
        for (QCheckBox* check : {block->DataCheck(), block->DurationCheck(), block->RelativeCheck()}) {
            check->click();
            // Lets the layout take in the newly shown controls before the next click adds more.
            QApplication::processEvents();
        }
    }
    for (int unit : {kTriggerUnitA, kTriggerUnitB}) {
        const QList<QLineEdit*> edits = d.AdvancePage()->Block(unit)->findChildren<QLineEdit*>();
        // Guards the search by widget type: a field added to or lost from a block fails here
        // instead of being measured wrongly or missed.
        ASSERT_EQ(edits.size(), 5);  // value Max and Min, duration Max and Min, relative value
        for (QLineEdit* edit : edits) {
            // Values open as "0h", durations as "0".
            edit->setText(edit->text().endsWith('h') ? "3FFFFFFFFh" : "-2147483648");
            // With the cursor at the end, a field too narrow for its text must scroll, and the
            // check below then finds a position other than 0 at the left edge.
            edit->end(false);
            edit->repaint();  // the edit scrolls its text as it paints
            // Scrolled text would put a later character at the left edge.
            EXPECT_EQ(edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 3, edit->height() / 2)), 0)
                << edit->text().toStdString();
        }
    }
    // Held as the base class because QTreeView makes sizeHintForColumn protected, while it is
    // public in QAbstractItemView.
    const QAbstractItemView* tree = d.Tree();
    EXPECT_GE(tree->viewport()->width(), tree->sizeHintForColumn(0));
}

TEST_F(Trigger, CancelChangesNothing) {
    CTriggerSetupDlg d(doc);
    d.SelectType(kTriggerData);
    FillBusPage(d, kTriggerData, "3");
    d.Slider()->setValue(90);
    d.show();
    QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
    // These are a new document's values, so the chosen type, the typed value and the slider's 90
    // must all have been dropped.
    EXPECT_EQ(doc.hardware.Trigger().triggerType, 0);
    EXPECT_EQ(doc.hardware.preTriggerPercent, 25);
    EXPECT_EQ(doc.hardware.Trigger().triggerA.dataEnable, 0);
}

// A value field that holds no number keeps the dialog open with a message, instead of
// sending 0 to the instrument; the records keep what they held.
TEST_F(Trigger, AValueThatIsNoNumberIsRefusedAndNothingChanges) {
    struct Case {
        const char* name;
        int type;
        std::function<QLineEdit*(CTriggerSetupDlg&)> field;
        const char* typed;
    };
    // Each text breaks in its own way: a stray letter, a suffix without digits, a comma, a minus
    // sign in a duration, and a 2 in a binary number. The Advanced cases leave the data checks
    // off, so a bad value is refused even in a condition that is not in use.
    const Case cases[] = {
        {"DataValue", kTriggerData, [](CTriggerSetupDlg& d) { return d.BusPage(kTriggerData)->ValueEdit(); },
         "12x"},
        {"DataHexWithoutDigits", kTriggerData,
         [](CTriggerSetupDlg& d) { return d.BusPage(kTriggerData)->ValueEdit(); }, "h"},
        {"DataDecimalComma", kTriggerData,
         [](CTriggerSetupDlg& d) { return d.BusPage(kTriggerData)->ValueEdit(); }, "1,5"},
        {"Duration", kTriggerDataDelay,
         [](CTriggerSetupDlg& d) { return d.BusPage(kTriggerDataDelay)->DurationEdit(); }, "-5"},
        {"AdvancedMax", kTriggerAdvance,
         [](CTriggerSetupDlg& d) { return d.AdvancePage()->Block(kTriggerUnitA)->DataMaxEdit(); }, "F0x"},
        {"AdvancedMinBinary", kTriggerAdvance,
         [](CTriggerSetupDlg& d) { return d.AdvancePage()->Block(kTriggerUnitB)->DataMinEdit(); }, "102b"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, ahead of the dialog, so the count of one message below belongs
        // to this click alone.
        DialogMessages messages;
        CTriggerSetupDlg d(doc);
        d.SelectType(c.type);
        QLineEdit* field = c.field(d);
        ASSERT_NE(field, nullptr) << c.name;
        field->setText(c.typed);
        d.show();
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << c.name;
        EXPECT_EQ(messages.texts.size(), 1) << c.name;
        // The document is shared by all cases, so a type or flag written by an earlier refusal
        // would also show up in the later ones.
        EXPECT_EQ(doc.hardware.Trigger().triggerType, 0) << c.name;
        EXPECT_EQ(doc.hardware.Trigger().triggerA.dataEnable, 0) << c.name;
    }
}

}  // namespace
