// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the waveform window from its own drawing.
#include "ui/display/ViewPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPdfWriter>

#include "base/ExportFile.h"
#include "base/PathText.h"
#include "ui/display/QPainterCanvas.h"
#include "ui/display/WaveformWindow.h"

namespace {

// A PDF point is 1/72 inch, so at 72 dots per inch one drawing unit equals one point: an 800 by
// 600 window gives an 800 by 600 point page with no scaling in between.
constexpr int kPdfResolution = 72;  // one point per window pixel

// Fails early when the file cannot be opened; otherwise the result is that of Commit, the step
// that finishes the file.
bool WriteBytes(const QByteArray& bytes, const std::string& path, std::string& error) {
    ExportFile file(path);
    if (!file.Open(error)) return false;
    file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return file.Commit(error);
}

}  // namespace

// Packs the image row by row, top row first, into one value per pixel. RGB32 holds 0xFFRRGGBB, so
// the mask turns 0xFF102030 into 0x102030. In a picture 4 pixels wide, the pixel at x 1, y 2 lands
// at index 9.
BitmapImage ToBitmapImage(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    BitmapImage out;
    out.width = rgb.width();
    out.height = rgb.height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < out.width; ++x)
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + x] =
                line[x] & 0xFFFFFFu;
    }
    return out;
}

// The picture is encoded in memory first, so a failed encoding never opens the file at the path.
// The conversion to RGB888 drops the alpha byte.
bool WritePngPicture(const QImage& image, const std::string& path, std::string& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG")) {
        error = "the picture could not be encoded";
        return false;
    }
    return WriteBytes(bytes, path, error);
}

bool WritePdfPicture(WaveformWindow& window, const std::string& path, std::string& error) {
    // A window with no width or height still gets a page of one point.
    const int w = std::max(1, window.width());
    const int h = std::max(1, window.height());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and the canvas live only in this block: the canvas goes first, then the
        // writer, so the PDF is complete in `bytes` before it is checked and written.
        QPdfWriter pdf(&buffer);
        pdf.setCreator("Korvix");
        pdf.setTitle("Korvix");
        pdf.setResolution(kPdfResolution);
        // ExactMatch keeps the window's own size; a looser match could replace it with a standard
        // paper size close to it.
        pdf.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        display::QPainterCanvas canvas(pdf, display::Rect{0, 0, w, h});
        window.DrawOn(canvas);
    }
    if (bytes.isEmpty()) {
        error = "the picture could not be encoded";
        return false;
    }
    return WriteBytes(bytes, path, error);
}

// The extension is checked before anything is drawn, so an unknown one costs no rendering and
// writes no file.
bool WriteWindowPicture(WaveformWindow& window, const std::string& path, int screenDepth, std::string& error,
                        int scale) {
    if (shell::EndsWithNoCase(path, ".pdf")) return WritePdfPicture(window, path, error);
    if (shell::EndsWithNoCase(path, ".png")) return WritePngPicture(window.Render(true, scale), path, error);
    if (shell::EndsWithNoCase(path, ".bmp"))
        return SaveBitmapFile(path, ToBitmapImage(window.Render(true, scale)), screenDepth, error);
    error = "the picture's file name must end in .png, .bmp or .pdf: " + path;
    return false;
}
