// SPDX-License-Identifier: GPL-3.0-or-later
// Icons rendered from the SVG artwork at exact pixel sizes, so that thin strokes stay sharp:
// each size also at twice its pixels for HiDPI screens, so that none is scaled there either.
#include "ui/shell/AppIcons.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <initializer_list>

namespace {

constexpr int kHiDpiRatio = 2;

QIcon Render(const QString& name, std::initializer_list<int> sizes, int finestRatio = kHiDpiRatio) {
    const QString path = ":/icons/" + name + ".svg";
    if (name.isEmpty() || !QFile::exists(path)) return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QIcon icon;
    for (int ratio = 1; ratio <= finestRatio; ratio *= kHiDpiRatio) {
        for (int side : sizes) {
            QPixmap picture(side * ratio, side * ratio);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            renderer.render(&painter);
            painter.end();
            picture.setDevicePixelRatio(ratio);
            icon.addPixmap(picture);
        }
    }
    return icon;
}

}  // namespace

QIcon AppIcon(const QString& name) {
    return Render(name, {20, 24, 48});
}

QIcon ApplicationIcon() {
    return Render("korvix", {16, 24, 32, 48, 64, 128, 256});
}

QIcon WindowIcon() {
    return Render("korvix", {16, 24, 32, 48, 64, 128, 256}, 1);
}
