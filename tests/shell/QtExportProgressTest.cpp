// SPDX-License-Identifier: GPL-3.0-or-later
// The export progress dialog: its bar follows the bytes written, its Cancel button stops
// the export. The program's boxes and dialogs speak the language chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/LanguageIndex.h"
#include "common/QtTestApp.h"
#include "common/TempFolder.h"
#include "language/LanguageFile.h"
#include "language/LanguageTable.h"
#include "ui/shell/QtExportProgress.h"
#include "ui/shell/QtPrompts.h"

namespace {

// Drives the export progress dialog and the program's message boxes as a user would, reading their
// captions and clicking their buttons. The captions come from the language table handed to
// QtPrompts, tried with German, with a small incomplete language and with none. Message boxes
// block their caller, so the click has to be queued before the prompt is called. The last test
// covers the conversion of file dialog filters to Qt's form.
TEST(QtExportProgress, BarFollowsTheBytesAndCancelStops) {
    TestApp();
    QtExportProgress progress(nullptr, 4000);
    EXPECT_TRUE(progress.Report(1000, 4000));
    // The bar counts in thousandths of the total: 1000 of 4000 bytes is 250.
    EXPECT_EQ(progress.Dialog().value(), 250);
    EXPECT_NE(progress.Dialog().labelText().indexOf("4000 bytes (4.0 kB)"), -1);
    progress.Dialog().show();
    QPushButton* cancel = progress.Dialog().findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The exporter learns of the click from the return value of its next report, where false means
    // stop.
    EXPECT_FALSE(progress.Report(2000, 4000));
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(progress.Report(3000, 4000));  // stays cancelled
}

// The program's prompts with the German language file loaded.
struct GermanPrompts : ::testing::Test, WithTestApp {
    // The order matters: the folder is set, then scanned, and only then can a language be found by
    // name and loaded. If Deutsch is not found nothing is loaded, and the tests notice by checking
    // CurrentIndex first.
    GermanPrompts() {
        german.SetFolder(std::string(KORVIX_RESOURCE_DIR) + "/Language");
        german.ScanLanguageFiles();
        if (const int i = LanguageIndex(german, "Deutsch"); i >= 0) german.LoadLanguage(i);
        prompts.SetLanguage(&german);
    }
    // Declared before the prompts, so it is destroyed after them and the address they were given
    // stays good for their whole life.
    shell::LanguageTable german;
    QtPrompts prompts{nullptr, false};
};

TEST_F(GermanPrompts, MessageBoxesButtonsAreTheLanguagesOwn) {
    // Stops here when the German file did not load, instead of failing later on every caption.
    ASSERT_GE(german.CurrentIndex(), 0);
    QStringList seen;
    // Must be called before the prompt it answers. The timer fires once the box runs its own event
    // loop; it notes the captions and then clicks the wanted button, without which the prompt
    // would never return. The answer is captured by value because watch has already returned by
    // then.
    auto watch = [&seen](QMessageBox::StandardButton answer) {
        QTimer::singleShot(0, [&seen, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The list is shared by all the boxes of this test, so the captions of the one before
            // are dropped.
            seen.clear();
            for (QAbstractButton* b : box->buttons()) seen << b->text();
            // The order of buttons depends on the platform's style, so the captions are compared
            // sorted.
            seen.sort();
            box->button(answer)->click();
        });
    };
    watch(QMessageBox::No);
    EXPECT_EQ(prompts.AskYesNoCancel("Speichern?"), DocumentPrompts::Answer::kNo);
    EXPECT_EQ(seen, (QStringList{"Abbrechen", "Ja", "Nein"}));
    watch(QMessageBox::Yes);
    EXPECT_TRUE(prompts.ConfirmLargeExport("Exportieren?"));
    EXPECT_EQ(seen, (QStringList{"Ja", "Nein"}));
    watch(QMessageBox::Ok);
    prompts.ShowMessage("Fertig");
    EXPECT_EQ(seen, QStringList{"OK"});

    prompts.SetLanguage(nullptr);  // the built-in English table
    watch(QMessageBox::Cancel);
    EXPECT_EQ(prompts.AskYesNoCancel("Save?"), DocumentPrompts::Answer::kCancel);
    EXPECT_EQ(seen, (QStringList{"Cancel", "No", "Yes"}));
}

TEST_F(GermanPrompts, ExportProgressSaysItInTheLanguageChosen) {
    ASSERT_GE(german.CurrentIndex(), 0);
    auto progress = prompts.ShowExportProgress(4000);
    // The prompts hand out a general progress object; the cast reaches the Qt dialog inside it.
    // The pointer is only borrowed and is good as long as progress lives.
    auto* dialog = dynamic_cast<QtExportProgress*>(progress.get());
    ASSERT_NE(dialog, nullptr);
    // A kB is 1000 bytes here, so 4000 bytes read as 4.0; with 1024 it would be 3.9.
    EXPECT_EQ(dialog->Dialog().labelText(), "Exportiere 4000 bytes (4.0 kB)");
    dialog->Dialog().show();
    QPushButton* cancel = dialog->Dialog().findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Abbrechen");
}

// A language file with Ok and Cancel of its own but made before Yes, No and the progress
// text were added: those speak English rather than show blank.
TEST(LanguageWithoutTheAdditions, BoxesAndProgressFallBackToEnglishCaptions) {
    TestApp();
    const TempFolder folder;
    folder.Write("Old.lug",
                 shell::LanguageFile::Encode("[App]\r\n10045=Bien\r\n10046=Annuler\r\n8888= Old\r\n"));
    shell::LanguageTable old;
    old.SetFolder(folder.path.string());
    old.ScanLanguageFiles();
    // The folder holds a single language file, so its index is 0.
    old.LoadLanguage(0);
    ASSERT_EQ(old.CurrentIndex(), 0);
    QtPrompts prompts(nullptr, false);
    prompts.SetLanguage(&old);

    QStringList seen;
    // Queued before the box opens, for it blocks until a button is clicked.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons()) seen << b->text();
        seen.sort();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(prompts.AskYesNoCancel("?"), DocumentPrompts::Answer::kCancel);
    // The fallback works caption by caption: Cancel keeps the file's own word while Yes and No,
    // which it lacks, are English.
    EXPECT_EQ(seen, (QStringList{"Annuler", "No", "Yes"}));

    auto progress = prompts.ShowExportProgress(4000);
    auto* dialog = dynamic_cast<QtExportProgress*>(progress.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Dialog().labelText(), "Exporting 4000 bytes (4.0 kB)");
}

}  // namespace

namespace {

// The input lists pairs of description and patterns separated by bars, with two bars at the end;
// Qt wants one text per filter, joined by two semicolons. A description that already shows its
// patterns is taken as it stands.
TEST(QtFilter, ADescriptionWithItsPatternsIsNotGivenThemTwice) {
    EXPECT_EQ(QtFilter("Data File(*.kvx)|*.kvx|All Files(*.*)|*.*||"), "Data File(*.kvx);;All Files(*.*)");
    EXPECT_EQ(QtFilter("Data File(*.CSV)|*.CSV|All Files(*.*)|*.*||"), "Data File(*.CSV);;All Files(*.*)");
    // Here the description lacks the patterns, so they are added in brackets, with the semicolon
    // between them turned into the space Qt expects.
    EXPECT_EQ(QtFilter("Pictures|*.png;*.bmp||"), "Pictures (*.png *.bmp)");
}

}  // namespace
