// SPDX-License-Identifier: GPL-3.0-or-later
// The one printed page of the view: a header band with the program's name and the date,
// and below it the waveform window's picture stretched to the page's width.
#pragma once

#include <QDate>
#include <QImage>
#include <QRect>

class QPainter;

constexpr int kPrintHeaderHeight = 50;

// The body rectangle the picture fills: the page's width below the header band, the
// height keeping the picture's proportions.
QRect PrintedPictureRect(const QRect& page, const QSize& picture);
// The header text on the right: "%d-%02d-%02d  " of the date.
QString PrintedDateText(const QDate& date);
// Draws the page on the painter within the printable rectangle `page`.
void PaintPrintedPage(QPainter& painter, const QRect& page, const QImage& picture, const QDate& date);
