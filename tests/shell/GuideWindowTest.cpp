// SPDX-License-Identifier: GPL-3.0-or-later
// Help > Help Content: the user guide in the program's own window, with its pictures and a
// search that finds a word, goes on to the next one, round the end, and says when none is.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include "common/LanguageIndex.h"
#include "common/QtTestApp.h"
#include "document/CLADoc.h"
#include "language/LanguageTable.h"
#include "shell/ExtraTexts.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/GuideWindow.h"

namespace {

// Joined from adjacent string literals, so KORVIX_RESOURCE_DIR has to be defined as a quoted
// string.
const QString kGuide = KORVIX_RESOURCE_DIR "/guide/Korvix User Guide.html";

struct Guide : ::testing::Test, WithTestApp {
    // Declared before the window, which is built with it, so that it also outlives the window.
    shell::LanguageTable language;
    GuideWindow window{language};
};

// The names of the pictures the shown guide holds.
QStringList ImageNames(const QTextDocument& document) {
    // A picture sits in the text as a fragment whose character format is an image format, so the
    // walk goes through the blocks and, within each, through its fragments.
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                names << it.fragment().charFormat().toImageFormat().name();
    return names;
}

TEST_F(Guide, ShowsTheGuideWithItsPictures) {
    ASSERT_TRUE(window.Open(kGuide));
    const QTextDocument& document = *window.Browser()->document();
    EXPECT_TRUE(document.toPlainText().contains("A first capture in demo mode"));
    const QStringList images = ImageNames(document);
    // Without a picture the loop below would check nothing and pass.
    ASSERT_FALSE(images.isEmpty());
    for (const QString& name : images) {
        // The browser hands a picture file over as its bytes.
        const QVariant data = window.Browser()->loadResource(QTextDocument::ImageResource, QUrl(name));
        // `canConvert` is also true for other types that can become a QImage, so the type id is
        // compared as well. Anything else is decoded from its bytes; bytes that are no picture
        // give a null image, which the check below reports.
        const QImage image = data.canConvert<QImage>() && data.typeId() == QMetaType::QImage
                                 ? qvariant_cast<QImage>(data)
                                 : QImage::fromData(data.toByteArray());
        EXPECT_FALSE(image.isNull()) << name.toStdString();
    }
}

TEST_F(Guide, AGuideThatIsNotThereIsRefused) {
    EXPECT_FALSE(window.Open(KORVIX_RESOURCE_DIR "/guide/no such guide.html"));
}

TEST_F(Guide, SearchFindsAWordThenTheNextThenGoesRoundTheEnd) {
    ASSERT_TRUE(window.Open(kGuide));
    const QString plain = window.Browser()->document()->toPlainText();
    // Counted without regard to case, as the search is expected to match. Two places are needed at
    // least, or the next one could not differ from the first.
    const int count = static_cast<int>(plain.count("AutoSet", Qt::CaseInsensitive));
    ASSERT_GE(count, 2);
    // Typed into the field and sent with Return, so the field's own wiring is tested and not just
    // `Find()`.
    QTest::keyClicks(window.SearchField(), "AutoSet");
    QTest::keyClick(window.SearchField(), Qt::Key_Return);
    QTextCursor found = window.Browser()->textCursor();
    EXPECT_EQ(found.selectedText().toLower(), "autoset");
    const int first = found.selectionStart();
    // Compares a cursor position in the document with an index into its plain text, which holds
    // one character for each position.
    EXPECT_EQ(first, plain.indexOf("AutoSet", 0, Qt::CaseInsensitive));

    window.findChild<QPushButton*>("guideNext")->click();
    EXPECT_GT(window.Browser()->textCursor().selectionStart(), first);
    // After the last one, the first again.
    for (int i = 2; i < count; ++i) ASSERT_TRUE(window.Find("AutoSet"));
    // Return found the first place and the Next button the second, so the loop makes count - 2
    // further steps to reach the last. With 5 places it runs for i = 2, 3, 4 and ends on the
    // fifth; this call then goes round to the first.
    EXPECT_TRUE(window.Find("AutoSet"));
    EXPECT_EQ(window.Browser()->textCursor().selectionStart(), first);
    // Backwards from the first: the last.
    window.findChild<QPushButton*>("guidePrevious")->click();
    EXPECT_EQ(window.Browser()->textCursor().selectionStart(),
              plain.lastIndexOf("AutoSet", -1, Qt::CaseInsensitive));
    // Going round an end counts as a success, so no message is left standing.
    EXPECT_TRUE(window.findChild<QLabel*>("guideSearchState")->text().isEmpty());
}

TEST_F(Guide, AWordTheGuideLacksIsNotFoundAndTheSelectionStays) {
    ASSERT_TRUE(window.Open(kGuide));
    ASSERT_TRUE(window.Find("korvix-cli"));
    // A failed search must leave the reader where the last successful one ended.
    const int kept = window.Browser()->textCursor().selectionStart();
    EXPECT_FALSE(window.Find("qzxv-nowhere"));
    EXPECT_EQ(window.Browser()->textCursor().selectionStart(), kept);
    EXPECT_EQ(window.findChild<QLabel*>("guideSearchState")->text(), "Not found");
}

// The window's own texts follow the language chosen while it is open.
TEST_F(Guide, TextsFollowTheLanguage) {
    EXPECT_EQ(window.windowTitle(), "Korvix User Guide");
    language.SetFolder(std::string(KORVIX_RESOURCE_DIR) + "/Language");
    language.ScanLanguageFiles();
    const int german = LanguageIndex(language, "Deutsch");
    ASSERT_GE(german, 0);
    language.LoadLanguage(german);
    // Loading changes the table; the window then reads its texts from it again here.
    window.Retext();
    EXPECT_EQ(window.windowTitle(), QString::fromStdString(language.GetText(shell::kTextGuideTitle)));
    // Guards the comparison above: if the table still gave the English title, a window that was
    // never retexted would pass it.
    EXPECT_NE(window.windowTitle(), "Korvix User Guide");
    EXPECT_EQ(window.findChild<QPushButton*>("guideInBrowser")->text(),
              QString::fromStdString(language.GetText(shell::kTextGuideInBrowser)));
}

TEST(GuideFromTheMenu, HelpContentOpensTheGuideInTheProgramsWindow) {
    // There is no fixture here to set up the application, and Qt needs one before the first widget
    // is made.
    TestApp();
    CLADoc doc;
    shell::LanguageTable language;
    FramePaths paths;
    paths.guide = kGuide.toStdString();
    CMainFrame frame(doc, language, true, paths);
    // The guide window is made on first use, not together with the frame.
    EXPECT_EQ(frame.Guide(), nullptr);
    frame.Action(shell::MenuCommand::kHelpContent)->trigger();
    GuideWindow* guide = frame.Guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    // A top-level window of its own, not a panel inside the frame.
    EXPECT_TRUE(guide->isWindow());
    EXPECT_EQ(guide->windowTitle(), "Korvix User Guide");
    EXPECT_TRUE(guide->Browser()->document()->toPlainText().contains("A first capture in demo mode"));
    ASSERT_NE(guide->findChild<QPushButton*>("guideInBrowser"), nullptr);
    EXPECT_EQ(guide->findChild<QPushButton*>("guideInBrowser")->text(), "Open in Web Browser");
    // Again: the same window.
    frame.Action(shell::MenuCommand::kHelpContent)->trigger();
    // The same pointer shows that the second call reuses the window instead of stacking up
    // another.
    EXPECT_EQ(frame.Guide(), guide);
    guide->close();
}

}  // namespace
