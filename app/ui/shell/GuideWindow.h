// SPDX-License-Identifier: GPL-3.0-or-later
// Help > Help Content: the user guide in a window of the program's own (pictures included),
// with a search line, and a button that hands the guide to the web browser instead.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace shell {
class LanguageTable;
}

class GuideWindow : public QWidget {
    Q_OBJECT

  public:
    explicit GuideWindow(const shell::LanguageTable& language, QWidget* parent = nullptr);

    // Shows the guide file; false when it cannot be read.
    bool Open(const QString& guidePath);
    // Selects the next (or previous) place that holds `text`, from the current selection,
    // going round the end; false, with "Not found" beside the search line, when none does.
    bool Find(const QString& text, bool backward = false);
    // Hands the guide to the desktop's web browser; false, saying so beside the search
    // line, when none could be started.
    bool OpenInBrowser();
    // The window's own texts in the table's current language.
    void Retext();

    QTextBrowser* Browser() const { return browser_; }
    QLineEdit* SearchField() const { return search_; }

  private:
    const shell::LanguageTable& language_;
    QString guidePath_;
    QTextBrowser* browser_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* searchState_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* browserButton_ = nullptr;
};
