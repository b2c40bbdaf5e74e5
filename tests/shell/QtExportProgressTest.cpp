// The export progress dialog: its bar follows the bytes written, its Cancel button stops
// the export.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "common/QtTestApp.h"
#include "language/LanguageTable.h"
#include "shell/ui/QtExportProgress.h"
#include "shell/ui/QtPrompts.h"

namespace {

TEST(QtExportProgress, BarFollowsTheBytesAndCancelStops) {
    TestApp();
    QtExportProgress progress(nullptr, 4000);
    EXPECT_TRUE(progress.Report(1000, 4000));
    EXPECT_EQ(progress.Dialog().value(), 250);
    EXPECT_NE(progress.Dialog().labelText().indexOf("4000 bytes (4.0 kB)"), -1);
    progress.Dialog().show();
    QPushButton* cancel = progress.Dialog().findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(progress.Report(2000, 4000));
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(progress.Report(3000, 4000));  // stays cancelled
}

TEST(QtExportProgress, PromptsSayItInTheLanguageChosen) {
    TestApp();
    shell::LanguageTable german;
    german.SetFolder(std::string(KORVIX_RESOURCE_DIR) + "/Language");
    german.ScanLanguageFiles();
    int index = -1;
    for (int i = 0; i < german.FileCount(); ++i)
        if (german.LanguageName(i).find("Deutsch") != std::string::npos) index = i;
    ASSERT_GE(index, 0);
    german.LoadLanguage(index);
    QtPrompts prompts(nullptr, false);
    prompts.SetLanguage(&german);
    auto progress = prompts.ShowExportProgress(4000);
    auto* dialog = dynamic_cast<QtExportProgress*>(progress.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Dialog().labelText(), "Exportiere 4000 bytes (4.0 kB)");
    dialog->Dialog().show();
    QPushButton* cancel = dialog->Dialog().findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Abbrechen");
}

}  // namespace
