#include "controls/transparentblit.h"

#include "host/gdi.h"

#include <QImage>
#include <QPainter>

void DrawTransparentBitmap(QPainter& dest, int x, int y, int width, int height, const QPixmap& src,
                           int xSrc, int ySrc, host::ColorRef colour, QPixmap* outObject) {
    Q_UNUSED(colour); // black is the transparent colour whatever this says
    if (width > 0 && height > 0 && !src.isNull()) {
        // A picture has no alpha of its own: flattened onto black, pixels beyond the
        // source (and fully transparent ones) become black, hence transparent.
        QImage work = src.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        work.setDevicePixelRatio(1.0);
        work = work.copy(0, 0, width, height).convertToFormat(QImage::Format_RGB32);
        const QPixmap picture = host::blackTransparent(QPixmap::fromImage(work));

        const QRect visible = QRect(xSrc, ySrc, width, height) & QRect(0, 0, width, height);
        if (!visible.isEmpty()) {
            dest.save();
            dest.setCompositionMode(QPainter::CompositionMode_SourceOver);
            dest.setOpacity(1.0);
            dest.drawPixmap(QPoint(x + visible.left() - xSrc, y + visible.top() - ySrc), picture,
                            visible);
            dest.restore();
        }
    }
    if (outObject)
        *outObject = QPixmap();
}
