// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icons are rendered, not scaled, at the sizes the menus and the tool bar ask
// for, on ordinary and on HiDPI screens alike.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "common/QtTestApp.h"
#include "ui/shell/AppIcons.h"

namespace {

struct Icons : ::testing::Test, WithTestApp {};

QImage Rendered(const QString& name, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(":/icons/" + name + ".svg");
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

TEST_F(Icons, EachSideAndRatioIsTheArtworkRenderedAtItsDevicePixels) {
    struct Case {
        int side;
        int ratio;
    };
    for (const QString name : {"zoom-in", "trigger"}) {
        const QIcon icon = AppIcon(name);
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        for (const Case c : {Case{20, 1}, Case{24, 1}, Case{20, 2}, Case{24, 2}}) {
            const int pixels = c.side * c.ratio;
            const QPixmap shown = icon.pixmap(QSize(c.side, c.side), c.ratio);
            const std::string what =
                name.toStdString() + " " + std::to_string(c.side) + " at " + std::to_string(c.ratio);
            ASSERT_EQ(shown.size(), QSize(pixels, pixels)) << what;
            EXPECT_EQ(shown.devicePixelRatio(), qreal(c.ratio)) << what;
            EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      Rendered(name, pixels))
                << what;
        }
    }
}

// The window's icon holds the application icon's sizes rendered at their own pixels and
// nothing else; the application icon also has them at twice their pixels.
TEST_F(Icons, TheWindowIconHoldsEachSideOnceAtItsOwnPixels) {
    const QIcon window = WindowIcon();
    const QList<QSize> sides = {QSize(16, 16), QSize(24, 24),   QSize(32, 32),  QSize(48, 48),
                                QSize(64, 64), QSize(128, 128), QSize(256, 256)};
    EXPECT_EQ(window.availableSizes(), sides);
    for (const QSize& side : sides)
        EXPECT_EQ(window.pixmap(side, 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  Rendered("korvix", side.width()))
            << side.width();
    EXPECT_GT(ApplicationIcon().availableSizes().size(), sides.size());
}

}  // namespace
