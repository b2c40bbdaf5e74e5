// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the view: PNG and BMP exports equal the window's own image pixel for pixel,
// the PDF holds the same picture, and the printed page has its header band and the
// picture at the window's proportions.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

#include "common/QtTestApp.h"
#include "common/TempFolder.h"
#include "document/CLADoc.h"
#include "document/RecordingPrompts.h"
#include "ui/display/CLAView.h"
#include "ui/display/ViewPicture.h"
#include "ui/display/ViewPrinter.h"
#include "ui/display/WaveformWindow.h"

namespace {

// Pixels that differ between two images of one size.
double DifferingShare(const QImage& a, const QImage& b) {
    // Both images go to one pixel format first, so a different storage format alone doesn't count
    // as a difference. The loops follow the first image's size, so the two sizes must already
    // match.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (x.pixel(col, row) != y.pixel(col, row)) ++differing;
    return static_cast<double>(differing) / (static_cast<double>(x.width()) * x.height());
}

// A demo capture in a 900 × 500 window that is never shown (as if covered).
struct PictureFixture : ::testing::Test, WithTestApp {
    CLADoc doc;
    RecordingPrompts prompts;
    // The view is built from doc and prompts, so it is declared after them: members are
    // constructed in this order and destroyed in reverse.
    CLAView view{doc, prompts};
    TempFolder folder;

    PictureFixture() {
        doc.NewDocumentDefaults();
        // The pattern is fixed, so each run draws the same picture. The cast makes the product 64
        // bits wide, so it doesn't wrap at 32 bits: word 0 is 0, word 1 is the constant, word 2 is
        // twice it.
        doc.Capture().Edit([](CaptureBuffer& c) {
            for (int i = 0; i < kCaptureWords; ++i) c.words[i] = static_cast<uint64_t>(i) * 0x9E3779B1u;
        });
        doc.prompts = &prompts;
        view.resize(900, 520);
        view.Waveform()->SetDocument(&doc);
        // The layout comes before ZoomAll because the zoom level that makes the capture fit
        // depends on the window's width.
        view.RecalcLayout();
        view.Waveform()->ZoomAll();
    }
    // A destructor's body runs before the members are destroyed, so the view shuts down while the
    // document and prompts still exist.
    ~PictureFixture() override { view.Shutdown(); }
    WaveformWindow& Window() { return *view.Waveform(); }
};

TEST_F(PictureFixture, PngAndBmpHoldTheWindowsOwnImage) {
    const QImage shown = Window().Render();
    // These are the answers to the coming file prompts, used in order: the first export takes the
    // PNG name, the second the BMP name.
    prompts.files = {folder.File("view.png"), folder.File("view.bmp")};
    ASSERT_TRUE(view.ExportPictureNow(PictureKind::kPng));
    ASSERT_TRUE(view.ExportPictureNow(PictureKind::kBmp));
    EXPECT_EQ(prompts.fileTypes[0], "PNG|Data File(*.PNG)|*.PNG|All Files(*.*)|*.*||");
    EXPECT_EQ(prompts.fileTypes[1], "BMP|Data File(*.BMP)|*.BMP|All Files(*.*)|*.*||");
    for (const char* name : {"view.png", "view.bmp"}) {
        // A file that is missing or can't be decoded loads as a null image of size 0 × 0, which
        // the size check below catches.
        const QImage written(QString::fromStdString(folder.File(name)));
        ASSERT_EQ(written.size(), shown.size()) << name;
        // QImage equality also compares the format, and a loaded file may come in another one,
        // hence the conversion to RGB32.
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), shown) << name;
    }
    EXPECT_FALSE(QImage(QString::fromStdString(folder.File("view.png"))).hasAlphaChannel());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PictureFixture, APictureThatCannotBeWrittenSaysWhy) {
    prompts.files = {folder.File("no/such/folder/view.png")};
    EXPECT_FALSE(view.ExportPictureNow(PictureKind::kPng));
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The system's reason, in the language of the user's locale.
    EXPECT_EQ(prompts.messages[0], std::string("Couldn't save file: ") + std::strerror(ENOENT));
    EXPECT_FALSE(view.ExportPictureNow(PictureKind::kPdf));  // cancelled: nothing said
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(PictureFixture, PdfHoldsThePictureAsVectors) {
    const QImage shown = Window().Render();
    prompts.files = {folder.File("view.pdf")};
    ASSERT_TRUE(view.ExportPictureNow(PictureKind::kPdf));
    QFile pdf(QString::fromStdString(folder.File("view.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // One point per window pixel.
    const QByteArray box =
        QString::asprintf("/MediaBox [0 0 %d.000000 %d.000000]", Window().width(), Window().height())
            .toLatin1();
    // The numbers are matched as text with six decimals, so a 900 × 500 window needs "[0 0
    // 900.000000 500.000000]". A failure prints the box that was found.
    EXPECT_TRUE(bytes.contains(box)) << bytes.mid(bytes.indexOf("/MediaBox"), 40).toStdString();

    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    // The checks above have already run here. Without the tool the test is reported as skipped,
    // not failed.
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) not found: the PDF is not drawn back";
    const QString back = QString::fromStdString(folder.File("back"));
    // A PDF point is 1/72 inch, so 72 dpi gives one pixel per point and thus per window pixel.
    // Antialiasing is off because blended edges would count as differing pixels. With -singlefile
    // the output is back.png, without a page number.
    ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "72", "-aa", "no", "-aaVector", "no", "-png", "-singlefile",
                                           pdf.fileName(), back}),
              0);
    const QImage drawn(back + ".png");
    ASSERT_EQ(drawn.size(), shown.size());
    // Lines, fills and boxes land on the same pixels; only the glyphs' rasterising differs.
    EXPECT_LT(DifferingShare(drawn, shown), 0.02);
    // A black picture differs from the window's image by more than 5%, so an export that drew
    // nothing but black could not pass the 2% limit above.
    QImage blank(shown.size(), QImage::Format_RGB32);
    blank.fill(Qt::black);
    EXPECT_GT(DifferingShare(blank, shown), 0.05);  // the comparison tells pictures apart
}

TEST(PrintedPage, HeaderBandThenThePictureAtThePageWidth) {
    // This test doesn't use the fixture, so it asks for the application itself; Qt needs one
    // before text can be drawn.
    TestApp();
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    QImage page(1000, 1400, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner scope destroys the painter, which ends painting on the page before its pixels
        // are read.
        QPainter painter(&page);
        PaintPrintedPage(painter, QRect(0, 0, 1000, 1400), picture, QDate(2026, 3, 5));
    }
    EXPECT_EQ(PrintedDateText(QDate(2026, 3, 5)), "2026-03-05  ");
    const QRect body = PrintedPictureRect(QRect(0, 0, 1000, 1400), picture.size());
    // The picture is scaled to the full page width: 1000 · 100 / 400 = 250 high, placed below the
    // 50-pixel band.
    EXPECT_EQ(body, QRect(0, 50, 1000, 250));
    EXPECT_EQ(page.pixel(500, 175), qRgb(0, 200, 0));
    EXPECT_EQ(page.pixel(0, 50), qRgb(0, 200, 0));
    // The last pixel inside the body: row 50 + 250 − 1 = 299. Row 300 must still be white paper.
    EXPECT_EQ(page.pixel(999, 299), qRgb(0, 200, 0));
    EXPECT_EQ(page.pixel(500, 300), qRgb(255, 255, 255));
    // Dark text in the band's left part ("  Korvix") and right part (the date).
    auto darkIn = [&](int x0, int x1) {
        for (int y = 0; y < 50; ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(page.pixel(x, y)) < 100) return true;
        return false;
    };
    EXPECT_TRUE(darkIn(0, 300));
    EXPECT_TRUE(darkIn(700, 1000));
    // The gap in the middle shows that the two texts sit at opposite ends of the band.
    EXPECT_FALSE(darkIn(400, 600));
}

TEST_F(PictureFixture, PrintedToAPdfPrinterThePageHoldsThePictureAtTheWindowsProportions) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = QString::fromStdString(folder.File("printed.pdf"));
    printer.setOutputFileName(file);
    view.PrintPage(printer);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.contains("/Count 1")) << "one page";

    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) not found: the printed page is not drawn back";
    const QString back = QString::fromStdString(folder.File("page"));
    // At the printer's own resolution one page pixel is one printer unit.
    const int dpi = printer.resolution();
    ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", QString::number(dpi), "-png", "-singlefile", file, back}),
              0);
    const QImage page(back + ".png");
    ASSERT_FALSE(page.isNull());
    // The printable area is in pixels at the same dpi as the drawn page, so its margins offset can
    // be used directly as page coordinates.
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    // The name column's light grey runs down the picture's left side: its height over the
    // printable width gives the picture's proportions.
    const int x = printable.left() + 5;
    int top = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const QColor c = page.pixelColor(x, y);
        // Equal channels between 201 and 249 leave out white paper and dark text. The scan covers
        // the whole height and keeps the first and last match, so other colours in between don't
        // cut the span short.
        if (c.red() > 200 && c.red() < 250 && c.red() == c.green() && c.green() == c.blue()) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    ASSERT_GE(top, 0);
    EXPECT_NEAR(top, printable.top() + kPrintHeaderHeight, 2);  // right below the band
    const double expected = static_cast<double>(printable.width()) * Window().height() / Window().width();
    // bottom is the last grey row, so one is added to get the height. A printable width of 9000
    // with a 900 × 500 window would expect 5000 rows; the 3-pixel tolerance covers rounding.
    EXPECT_NEAR(bottom + 1 - (printable.top() + kPrintHeaderHeight), expected, 3);
    bool headerText = false;
    for (int y = printable.top(); y < printable.top() + kPrintHeaderHeight && !headerText; ++y)
        for (int xx = printable.left(); xx < printable.left() + printable.width() / 3; ++xx)
            if (qGray(page.pixel(xx, y)) < 100) headerText = true;
    EXPECT_TRUE(headerText);
}

}  // namespace
