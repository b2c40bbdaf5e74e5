// SPDX-License-Identifier: GPL-3.0-or-later
// The one printed page of the view.
#include "ui/display/ViewPrinter.h"

#include <QFont>
#include <QPainter>
#include <cmath>

namespace {

// Fonts are asked for by cell height as the header is specified; Qt sizes by the em square.
constexpr double kCellPerEm = 1.15;
// The two leading spaces keep the title off the band's left edge, as the two trailing ones of
// PrintedDateText do on the right.
constexpr char kHeaderTitle[] = "  Korvix";

}  // namespace

// A page 1000 wide and a picture of 800 by 600 give a height of 1000 * 600 / 800 = 750, starting
// 50 below the page's top. The product is taken in long long so that it cannot overflow int; a
// picture without width gets height 0 instead of a division by zero.
QRect PrintedPictureRect(const QRect& page, const QSize& picture) {
    const int width = page.width();
    const int height =
        picture.width() > 0
            ? static_cast<int>(static_cast<long long>(width) * picture.height() / picture.width())
            : 0;
    return QRect(page.left(), page.top() + kPrintHeaderHeight, width, height);
}

// 7 March 2024 becomes "2024-03-07" and two spaces.
QString PrintedDateText(const QDate& date) {
    return QString::asprintf("%d-%02d-%02d  ", date.year(), date.month(), date.day());
}

void PaintPrintedPage(QPainter& painter, const QRect& page, const QImage& picture, const QDate& date) {
    const QRect band(page.left(), page.top(), page.width(), kPrintHeaderHeight);
    QFont font("Times New Roman");
    // 50 / 1.15 is 43.48, so the font is set to 43 pixels.
    font.setPixelSize(static_cast<int>(std::lround(kPrintHeaderHeight / kCellPerEm)));
    font.setBold(true);
    font.setItalic(true);
    font.setStyleHint(QFont::TypeWriter);
    // Saved and restored so that the caller gets its own font and pen back.
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, kHeaderTitle);
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, PrintedDateText(date));
    painter.drawImage(PrintedPictureRect(page, picture.size()), picture);
    painter.restore();
}
