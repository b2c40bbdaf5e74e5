// The export progress dialog: its bar follows the bytes written, its Cancel button stops
// the export.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "common/QtTestApp.h"
#include "shell/ui/QtExportProgress.h"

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

}  // namespace
