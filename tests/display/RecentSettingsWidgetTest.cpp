// SPDX-License-Identifier: GPL-3.0-or-later
// The recent-project list's settings file: read from the file QSettings keeps for the
// program, and never waited on when a FIFO stands where the file or its lock file would be.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QSettings>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/QtTestApp.h"
#include "common/TempFolder.h"
#include "document/CLADoc.h"
#include "ui/display/CLAView.h"
#include "ui/shell/QtPrompts.h"

namespace {

namespace fs = std::filesystem;

constexpr char kOrganisation[] = "Local AppWizard-Generated Applications";
constexpr char kApplication[] = "Korvix";

struct RecentSettings : ::testing::Test, WithTestApp {
    QWidget top;
    CLADoc doc;
    QtPrompts prompts{nullptr, true};
    std::unique_ptr<CLAView> view;
    fs::path file;

    RecentSettings() {
        file = QSettings(kOrganisation, kApplication).fileName().toStdString();
        fs::create_directories(file.parent_path());
    }
    ~RecentSettings() override {
        if (view) view->Shutdown();
        view.reset();
        fs::remove(file);
        fs::remove(file.string() + ".lock");
    }
    void Open() { view = std::make_unique<CLAView>(doc, prompts, &top); }
    static void Remember(const QString& path) {
        QSettings settings(kOrganisation, kApplication);
        settings.beginGroup("Recent File List");
        settings.setValue("File1", path);
    }
};

TEST_F(RecentSettings, TheListIsReadFromTheProgramsSettingsFile) {
    ASSERT_EQ(
        file.parent_path(),
        fs::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) /
            kOrganisation);
    Remember("/projects/earlier.kvx");
    Open();
    EXPECT_EQ(view->Recent().Paths(), std::vector<std::string>{"/projects/earlier.kvx"});
}

// A blocking open of either would hold the window at start-up or at the next change of the
// list; the list is then left as it is, and the file is never written.
TEST_F(RecentSettings, AFifoInPlaceOfTheFileOrItsLockIsLeftAlone) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    ::testing::internal::CaptureStderr();
    Open();
    EXPECT_TRUE(view->Recent().Paths().empty());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("is not a regular file"), std::string::npos);
    view->Shutdown();
    view.reset();
    fs::remove(file);

    Remember("/projects/earlier.kvx");
    const std::string lock = file.string() + ".lock";
    ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    Open();
    TempFolder folder;
    { std::ofstream(folder.File("no-project.kvx")) << "not a project"; }
    view->LoadRecentProject(folder.File("no-project.kvx"));  // refused: the list would change
    EXPECT_TRUE(fs::is_fifo(lock));
    EXPECT_EQ(QSettings(kOrganisation, kApplication).value("Recent File List/File1").toString(),
              "/projects/earlier.kvx");
}

}  // namespace
