#include "testing.h"

#include <QDir>
#include <QPixmap>

namespace testing_support {

QImage grabImage(QWidget* w) {
    QPixmap pm = w->grab();
    QImage img = pm.toImage();
    if (!qFuzzyCompare(pm.devicePixelRatio(), 1.0))
        img = img.scaled(w->size());
    return img.convertToFormat(QImage::Format_ARGB32);
}

QColor pixel(QWidget* w, int x, int y) { return grabImage(w).pixelColor(x, y); }

QPixmap solidPixmap(int w, int h, const QColor& c) {
    QPixmap pm(w, h);
    pm.fill(c);
    return pm;
}

QString sourcePath(const QString& relative) {
    return QDir(QStringLiteral(TALMORA_SOURCE_DIR)).filePath(relative);
}

} // namespace testing_support
