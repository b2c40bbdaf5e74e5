// SPDX-License-Identifier: GPL-3.0-or-later
// Help > About.
#include "ui/shell/AboutDialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "KorvixVersion.h"
#include "language/LanguageTable.h"
#include "ui/shell/AppIcons.h"

namespace {
// Builds a dialog of two labels, the application's picture above a rich-text block with version
// and licences, and closes it on a left click. There are no buttons: both labels let mouse events
// through, so a click on either arrives at the dialog's own mouseReleaseEvent.
constexpr int kAboutTitleId = 100;
constexpr int kPictureSide = 96;
}  // namespace

AboutDialog::AboutDialog(const shell::LanguageTable& language, QWidget* parent) : QDialog(parent) {
    const std::string title = language.GetText(kAboutTitleId);
    // A table without this text gives an empty string, and the window then gets the English title.
    setWindowTitle(title.empty() ? "About Korvix" : QString::fromStdString(title));
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(ApplicationIcon().pixmap(kPictureSide, kPictureSide));
    picture->setAlignment(Qt::AlignCenter);
    // The label would otherwise be the widget under the pointer, and the release would go to it
    // first.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(picture);
    auto* text = new QLabel(this);
    text->setObjectName("aboutText");
    text->setTextFormat(Qt::RichText);
    text->setAlignment(Qt::AlignCenter);
    // The adjacent literals form one string. Both values go into a single arg call, which fills %1
    // and %2 in one pass, so a percent sign in the program's version is not taken for a place
    // marker. The Qt version comes from qVersion, which names the library running now, not the one
    // compiled against.
    text->setText(QString("<h2>Korvix</h2><p>Version %1</p>"
                          "<p>Software of the 34-channel USB logic analyzer.</p>"
                          "<p><b>Licence</b><br>"
                          "Korvix is free software: you can redistribute it and/or modify it under<br>"
                          "the terms of the GNU General Public License as published by the Free<br>"
                          "Software Foundation, either version 3 of the License, or (at your option)<br>"
                          "any later version (GPL-3.0-or-later). It comes with ABSOLUTELY NO WARRANTY.<br>"
                          "The full text is in the file COPYING that comes with the program.</p>"
                          "<p><b>Libraries</b><br>"
                          "Qt %2 &mdash; GNU Lesser General Public License v3<br>"
                          "libftdi1 &mdash; GNU Lesser General Public License v2.1<br>"
                          "libusb-1.0 &mdash; GNU Lesser General Public License v2.1 or later<br>"
                          "libsigrokdecode (loaded on first use) &mdash; GPL v3 or later<br>"
                          "its protocol decoders &mdash; GPL v2 or later<br>"
                          "Python 3 (started by libsigrokdecode) &mdash; PSF License v2<br>"
                          "GLib &mdash; GNU Lesser General Public License v2.1 or later<br>"
                          "GNU C++ standard library &mdash; GPL v3 with the GCC Runtime Library Exception</p>"
                          "<p><small>Click to close.</small></p>")
                      .arg(kKorvixVersion, qVersion()));
    // Set for the same reason as on the picture; the text covers most of the dialog.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(text);
}

void AboutDialog::mouseReleaseEvent(QMouseEvent* event) {
    // Releases of other buttons do nothing. accept ends a modal exec with the result Accepted.
    if (event->button() == Qt::LeftButton) accept();
}
