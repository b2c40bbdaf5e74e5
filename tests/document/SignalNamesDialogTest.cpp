// SPDX-License-Identifier: GPL-3.0-or-later
// The Signals Name Setup dialog on the real widgets: the list in display order, names kept
// row by row, stored on Ok only; no length limit and repeated names allowed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "common/DialogTestSupport.h"
#include "document/CLADoc.h"
#include "ui/document/CSignalNamesDlg.h"

namespace {

// Runs the dialog on the document of the fixture and checks either its widgets or the names left
// in the signal table. A test selects a row first and types second, because the one edit field
// belongs to the current row. Typed text goes from the edit field into the list, and from there to
// the document when Ok is clicked.
struct SignalNames : ::testing::Test, WithTestApp {
    void Pick(CSignalNamesDlg& d, int row) { d.List()->setCurrentItem(d.List()->topLevelItem(row)); }
    CLADoc doc;
};

TEST_F(SignalNames, ListsTheSignalsInDisplayOrder) {
    CSignalNamesDlg d(doc);
    EXPECT_EQ(d.windowTitle(), "Signals Name Setup");
    EXPECT_EQ(d.List()->headerItem()->text(0), "Signal ID");
    EXPECT_EQ(d.List()->headerItem()->text(1), "Signal Name");
    // Stops the test on a wrong count, since topLevelItem gives null for a missing row and the
    // lines below use its result.
    ASSERT_EQ(d.List()->topLevelItemCount(), kSignalCount);
    EXPECT_EQ(d.List()->topLevelItem(0)->text(0), "ACLK");
    EXPECT_EQ(d.List()->topLevelItem(1)->text(0), "A0");
    EXPECT_EQ(d.List()->topLevelItem(17)->text(0), "BCLK");
    EXPECT_EQ(d.List()->topLevelItem(33)->text(0), "B15");
    // No row was picked, so this shows that the dialog opens with the first row selected.
    EXPECT_EQ(d.Label()->text(), "ACLK");
    EXPECT_EQ(d.Edit()->text(), "ACLK");
}

// Rows and signal indexes differ: row 1 is signal 2, row 2 is signal 4, row 17 is signal 1 and row
// 18 is signal 3. Only the first and the last row, 0 and 33, have the same number in both.
struct NameCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::pair<int, const char*>> typed;   // (display row, text), in order
    std::vector<std::pair<int, const char*>> stored;  // (signal index, user name) after Ok
};

class SignalNamesOk : public SignalNames, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SignalNamesOk, StoresEveryRowTyped) {
    CSignalNamesDlg d(doc);
    d.show();
    for (auto [row, text] : GetParam().typed) {
        Pick(d, row);
        d.Edit()->setText(text);
    }
    // No row change follows the last text, so Ok has to take that one from the edit field itself.
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Some cases also list a signal nobody typed, such as 4 with A1, to show that its neighbours
    // keep their names.
    for (auto [signal, name] : GetParam().stored) EXPECT_EQ(doc.signalTable.GetSignalName(signal), name);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SignalNamesOk,
    ::testing::Values(NameCase{"ClockStays", {{0, "Clock"}}, {{0, "Clock"}, {1, "BCLK"}}},
                      NameCase{"TwoRows", {{1, "SDA"}, {18, "TX"}}, {{2, "SDA"}, {3, "TX"}, {4, "A1"}}},
                      NameCase{"RepeatedNames", {{1, "Data"}, {2, "Data"}}, {{2, "Data"}, {4, "Data"}}},
                      NameCase{
                          "LongName", {{33, "ThisNameIsLongerThanTen"}}, {{33, "ThisNameIsLongerThanTen"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignalNames, SwitchingRowsKeepsWhatWasTyped) {
    CSignalNamesDlg d(doc);
    d.show();
    d.Edit()->setText("Clock");
    Pick(d, 5);
    // Leaving row 0 has written its text to the name column of that row, not of row 5.
    EXPECT_EQ(d.List()->topLevelItem(0)->text(1), "Clock");
    EXPECT_EQ(d.Label()->text(), "A4");
    Pick(d, 0);
    EXPECT_EQ(d.Edit()->text(), "Clock");
}

TEST_F(SignalNames, CancelChangesNothing) {
    CSignalNamesDlg d(doc);
    d.show();
    d.Edit()->setText("Clock");
    // The row change moves the text into the list, so Cancel must discard what the list holds and
    // not just the edit field.
    Pick(d, 3);
    QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(doc.signalTable.GetSignalName(0), "ACLK");
}

}  // namespace
