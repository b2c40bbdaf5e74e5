// SPDX-License-Identifier: GPL-3.0-or-later
// Help > Help Content's window.
#include "ui/shell/GuideWindow.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "language/LanguageTable.h"
#include "shell/ExtraTexts.h"

namespace {
// Shows a guide file in a text browser under a search bar, and can hand the same file to the
// desktop. Return, the buttons and the shortcuts all lead to Find, which stores no position: the
// browser's text cursor is the search state, so each hit is where the next search starts.
// OpenInBrowser depends on the path that Open stores. Both report failure in one shared label,
// emptied at the start of either.
constexpr int kWidth = 860;
constexpr int kHeight = 720;
}  // namespace

// The table is held by reference, so it must outlive the window. Qt::Window makes this a separate
// window even when it has a parent.
GuideWindow::GuideWindow(const shell::LanguageTable& language, QWidget* parent)
    : QWidget(parent, Qt::Window), language_(language) {
    setObjectName("guideWindow");
    resize(kWidth, kHeight);
    search_ = new QLineEdit(this);
    search_->setObjectName("guideSearch");
    search_->setClearButtonEnabled(true);
    previous_ = new QPushButton(this);
    previous_->setObjectName("guidePrevious");
    next_ = new QPushButton(this);
    next_->setObjectName("guideNext");
    searchState_ = new QLabel(this);
    searchState_->setObjectName("guideSearchState");
    browserButton_ = new QPushButton(this);
    browserButton_->setObjectName("guideInBrowser");
    // Needs the search field, the label and the three buttons to exist already; it does not touch
    // browser_, which is created next.
    Retext();

    browser_ = new QTextBrowser(this);
    browser_->setObjectName("guideBrowser");
    // Links into the guide stay here; links out of it go to the browser.
    browser_->setOpenExternalLinks(true);

    auto* bar = new QHBoxLayout;
    bar->addWidget(search_, 1);
    bar->addWidget(previous_);
    bar->addWidget(next_);
    bar->addWidget(searchState_);
    bar->addStretch();
    bar->addWidget(browserButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);

    connect(search_, &QLineEdit::returnPressed, this, [this] { Find(search_->text()); });
    // A "not found" message applies only to the text that was searched for, so any edit removes
    // it.
    connect(search_, &QLineEdit::textChanged, searchState_, &QLabel::clear);
    connect(next_, &QPushButton::clicked, this, [this] { Find(search_->text()); });
    connect(previous_, &QPushButton::clicked, this, [this] { Find(search_->text(), true); });
    connect(browserButton_, &QPushButton::clicked, this, [this] { OpenInBrowser(); });
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        search_->setFocus();
        search_->selectAll();
    });
    auto* nextKey = new QShortcut(QKeySequence::FindNext, this);
    connect(nextKey, &QShortcut::activated, this, [this] { Find(search_->text()); });
    auto* previousKey = new QShortcut(QKeySequence::FindPrevious, this);
    connect(previousKey, &QShortcut::activated, this, [this] { Find(search_->text(), true); });
}

// An unreadable path returns before anything changes, leaving the previous guide and its path in
// place. A readable file that yields an empty document also gives false, but its path is already
// stored.
bool GuideWindow::Open(const QString& guidePath) {
    if (!QFileInfo(guidePath).isReadable()) return false;
    guidePath_ = guidePath;
    // The guide's own folder resolves its pictures and links.
    browser_->setSource(QUrl::fromLocalFile(guidePath));
    return !browser_->document()->isEmpty();
}

bool GuideWindow::Find(const QString& text, bool backward) {
    searchState_->clear();
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // With the only match already selected, this search fails and the one after the wrap selects
    // it again, so the result is still true.
    if (browser_->find(text, flags)) return true;
    // Round the end: once more from the other end of the guide.
    const QTextCursor kept = browser_->textCursor();
    QTextCursor from(browser_->document());
    from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(from);
    if (browser_->find(text, flags)) return true;
    // The wrap moved the cursor to one end of the guide; putting it back keeps the reader's place
    // and selection after a failed search.
    browser_->setTextCursor(kept);
    searchState_->setText(QString::fromStdString(language_.TextOrEnglish(shell::kTextGuideNotFound)));
    return false;
}

bool GuideWindow::OpenInBrowser() {
    searchState_->clear();
    // Without an opened guide the empty path skips the desktop call and ends in the same message.
    if (!guidePath_.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(guidePath_))) return true;
    searchState_->setText(QString::fromStdString(language_.TextOrEnglish(shell::kTextGuideNoBrowser)));
    return false;
}

void GuideWindow::Retext() {
    auto text = [&](int id) { return QString::fromStdString(language_.TextOrEnglish(id)); };
    setWindowTitle(text(shell::kTextGuideTitle));
    search_->setPlaceholderText(text(shell::kTextGuideFind));
    previous_->setText(text(shell::kTextGuidePrevious));
    next_->setText(text(shell::kTextGuideNext));
    browserButton_->setText(text(shell::kTextGuideInBrowser));
    // The message shown may still be in the previous language.
    searchState_->clear();
}
