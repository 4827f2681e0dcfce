/*
 * Loads numbered pictures from SVG files among the application's Qt resources, and strings from a
 * tab-separated text resource, caching each by number. render() draws an SVG at a chosen or native
 * size and counts each successful draw. resBitmap, resIcon and resCursor check their cache before
 * rendering, and they cache only non-null results. The caches live in one function-local object
 * that a Qt post routine empties, and the string table is parsed once, on first use.
 */
#include "host/resources.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace host {
namespace {

// Only a render that succeeds increments it, so cache hits and missing files leave it unchanged.
int g_loads = 0;

QString path(const char* kind, int id) {
    return QStringLiteral(":/talmora/%1/%2.svg").arg(QLatin1String(kind)).arg(id);
}

// Draws an SVG file at its own size over fill (transparent for icons and cursors).
QPixmap render(const QString& file, const QColor& fill, QSize size = QSize()) {
    if (!QFile::exists(file))
        return QPixmap();
    QSvgRenderer svg(file);
    if (!svg.isValid())
        return QPixmap();
    if (!size.isValid())
        size = svg.defaultSize();
    if (size.isEmpty())
        return QPixmap();
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    {
        QPainter p(&img);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    ++g_loads;
    // An opaque fill, as bitmaps use, is converted to RGB32 without alpha; a transparent fill
    // keeps the premultiplied alpha.
    return QPixmap::fromImage(fill.alpha() == 255 ? img.convertToFormat(QImage::Format_RGB32)
                                                  : img);
}

struct Caches {
    QHash<int, QPixmap> bitmaps;
    QHash<int, QIcon> icons;
    QHash<int, QCursor> cursors;
};

Caches& caches() {
    static Caches c;
    // The lambda runs only on the first call, so the post routine is registered once.
    static const bool registered = [] {
        // Pictures must go before the application that drew them.
        qAddPostRoutine([] {
            caches().bitmaps.clear();
            caches().icons.clear();
            caches().cursors.clear();
        });
        return true;
    }();
    Q_UNUSED(registered);
    return c;
}

QHash<int, QPixmap>& bitmaps() {
    return caches().bitmaps;
}
QHash<int, QIcon>& icons() {
    return caches().icons;
}
QHash<int, QCursor>& cursors() {
    return caches().cursors;
}

// Hot spots of the cursors (the drawing's point that clicks).
QPoint hotSpot(int id) {
    switch (id) {
    case 101:
        return QPoint(6, 1);
    default:
        return QPoint(0, 0);
    }
}

const QHash<int, QString>& strings() {
    // The table is parsed on the first call and kept. If the file cannot be opened, it stays empty
    // for the rest of the run.
    static const QHash<int, QString> table = [] {
        QHash<int, QString> t;
        QFile f(QStringLiteral(":/talmora/strings.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return t;
        const QString text = QString::fromUtf8(f.readAll());
        for (const QString& raw : text.split(QLatin1Char('\n'))) {
            const QString line = raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            // A line needs a tab after a non-empty id. The text after the tab is kept untrimmed,
            // and a later line with the same id replaces an earlier one.
            if (tab <= 0)
                continue;
            bool ok = false;
            const int id = line.left(tab).trimmed().toInt(&ok);
            if (ok)
                t.insert(id, line.mid(tab + 1));
        }
        return t;
    }();
    return table;
}

} // namespace

QPixmap resBitmap(int id) {
    auto it = bitmaps().constFind(id);
    if (it != bitmaps().constEnd())
        return it.value();
    // The bitmap is rendered over black, so blank areas become black for blackTransparent. A
    // failed render is not cached and is tried again next time.
    const QPixmap pm = render(path("bitmaps", id), Qt::black);
    if (!pm.isNull())
        bitmaps().insert(id, pm);
    return pm;
}

bool hasResBitmap(int id) {
    return bitmaps().contains(id) || QFile::exists(path("bitmaps", id));
}

QIcon resIcon(int id) {
    auto it = icons().constFind(id);
    if (it != icons().constEnd())
        return it.value();
    const QString file = path("icons", id);
    QIcon icon;
    // Each side is rendered on its own; the icon stays null only when both renders fail.
    for (int side : {16, 32}) {
        const QPixmap pm = render(file, Qt::transparent, QSize(side, side));
        if (!pm.isNull())
            icon.addPixmap(pm);
    }
    if (!icon.isNull())
        icons().insert(id, icon);
    return icon;
}

bool resCursor(int id, QCursor* cursor) {
    auto it = cursors().constFind(id);
    if (it == cursors().constEnd()) {
        const QPixmap pm = render(path("cursors", id), Qt::transparent);
        if (pm.isNull())
            return false;
        const QPoint hot = hotSpot(id);
        it = cursors().insert(id, QCursor(pm, hot.x(), hot.y()));
    }
    // The cursor is cached even when the caller passes null just to test for it.
    if (cursor)
        *cursor = it.value();
    return true;
}

QString resString(int id) {
    return strings().value(id);
}
bool hasResString(int id) {
    return strings().contains(id);
}

int resourceLoadCount() {
    return g_loads;
}

} // namespace host
