// SPDX-License-Identifier: GPL-3.0-or-later
// The "Export When Trigger Setup" dialog on the real widgets: the radio buttons rewrite the
// extension, the integer field complains at once, Ok starts a new series.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/DialogTestSupport.h"
#include "document/CLADoc.h"
#include "document/ExportSetupRules.h"
#include "ui/document/CExportOnTriggerDlg.h"

namespace {

// A radio button reacts on its indicator and text, not on the rest of its row.
void ClickRadio(QRadioButton* r) {
    // Without an explicit point QTest clicks the middle of the widget, which can lie to the right
    // of a short text.
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
}

// Bases are constructed before members, so WithTestApp is in place before messages and doc come
// up.
struct ExportSetup : ::testing::Test, WithTestApp {
    ExportSetup() {
        // The folder name has a dot of its own, and the count of 3 lets a test tell a restarted
        // series (0) from an untouched one.
        doc.exportOnTrigger.fileName = "/data/run.one/Korvix.CSV";
        doc.exportOnTrigger.exportedCount = 3;
    }
    DialogMessages messages;
    CLADoc doc;
};

struct RadioCase {
    const char* typed;  // nullptr: the name shown
    bool txt;
    const char* name;
};

class ExportRadio : public ExportSetup, public ::testing::WithParamInterface<RadioCase> {};

TEST_P(ExportRadio, RewritesTheExtensionOfTheNameField) {
    CExportOnTriggerDlg d(doc);
    d.show();
    if (GetParam().typed) d.NameEdit()->setText(GetParam().typed);
    ClickRadio(GetParam().txt ? d.TxtRadio() : d.CsvRadio());
    EXPECT_EQ(d.NameEdit()->text().toStdString(), GetParam().name);
}

// The last two rows guard the search for the dot: a.txt has its lower-case extension replaced in
// upper case, while run.one/capture has a dot just in the folder and must come back unchanged.
INSTANTIATE_TEST_SUITE_P(Names, ExportRadio,
                         ::testing::Values(RadioCase{nullptr, true, "/data/run.one/Korvix.TXT"},
                                           RadioCase{"captures/a.b.csv", true, "captures/a.b.TXT"},
                                           RadioCase{"captures/a.txt", false, "captures/a.CSV"},
                                           RadioCase{"/data/run.one/capture", true,
                                                     "/data/run.one/capture"}));

TEST_F(ExportSetup, OkStoresTheFieldsAndStartsANewSeries) {
    CExportOnTriggerDlg d(doc);
    d.show();
    // This click also rewrites the name field, which is why Ok stores Korvix.TXT although no name
    // was typed.
    ClickRadio(d.TxtRadio());
    d.MaxFilesEdit()->setText("4");
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(doc.exportOnTrigger.maxFiles, 4);
    EXPECT_EQ(doc.exportOnTrigger.fileType, kExportTxt);
    EXPECT_EQ(doc.exportOnTrigger.fileName, "/data/run.one/Korvix.TXT");
    EXPECT_EQ(doc.exportOnTrigger.exportedCount, 0);
}

TEST_F(ExportSetup, TheIntegerFieldAsksAtEveryChangeAndOkWaitsForAnInteger) {
    CExportOnTriggerDlg d(doc);
    d.show();
    // Selecting the text first makes Backspace a single change that leaves the field empty, so it
    // accounts for one message and the typed x for the second.
    d.MaxFilesEdit()->selectAll();
    QTest::keyClick(d.MaxFilesEdit(), Qt::Key_Backspace);  // emptied
    QTest::keyClicks(d.MaxFilesEdit(), "x");
    EXPECT_EQ(messages.texts, QStringList({kExportNeedsInteger, kExportNeedsInteger}));
    EXPECT_EQ(d.MaxFilesEdit()->text(), "x");
    // The x is still in the field, so Ok must leave the dialog open and the document with its
    // default limit and its count of 3.
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(doc.exportOnTrigger.maxFiles, ExportOnTriggerSettings::kDefaultMaxFiles);
    EXPECT_EQ(doc.exportOnTrigger.exportedCount, 3);
}

TEST_F(ExportSetup, ClosingOtherwiseKeepsTheSettings) {
    CExportOnTriggerDlg d(doc);
    d.show();
    d.MaxFilesEdit()->setText("7");
    // Escape rejects a QDialog. The 7 is a valid entry, so its absence from the document shows
    // that typing alone stores nothing.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(doc.exportOnTrigger.maxFiles, ExportOnTriggerSettings::kDefaultMaxFiles);
    EXPECT_EQ(doc.exportOnTrigger.exportedCount, 3);
}

}  // namespace
