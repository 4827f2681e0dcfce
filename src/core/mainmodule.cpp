/*
 * Small helpers shared by the windows: cached kind icons, a binary search over sorted anchor
 * tables, text and control lookups, a display title, and placing a form at the mouse. They share
 * no state beyond the icon cache and, in PlaceFormAtCursor, the global twips-per-pixel values and
 * the registered main window.
 */
#include "core/mainmodule.h"

#include "core/domain.h"
#include "core/globals.h"
#include "host/form.h"
#include "host/gdi.h"
#include "host/resources.h"
#include "outside/library/document.h"

#include <QCursor>
#include <QHash>
#include <algorithm>
#include <limits>

namespace {
// Document-kind icons once loaded, by kind; never released before the program ends.
QHash<int, QPixmap>& resPictureCache() {
    static QHash<int, QPixmap> cache;
    return cache;
}
} // namespace

QPixmap GetResPicture(int n) {
    // Rejects any n whose resource number 100 + n would overflow int.
    if (n < 0 || n > std::numeric_limits<int>::max() - 100)
        return QPixmap();
    // operator[] inserts a null entry on the first ask; it stays null when the resource is
    // missing, so a later call tries again.
    QPixmap& entry = resPictureCache()[n];
    if (entry.isNull()) {
        const QPixmap bitmap = host::resBitmap(100 + n);
        if (!bitmap.isNull())
            entry = host::blackTransparent(bitmap);
    }
    return entry;
}

bool IsFormLoaded(const host::Form* form) {
    return form && host::isFormLoaded(form);
}

int FindAnchorIndex(const std::vector<AnchorEntry>& table, qint32 address) {
    if (table.empty())
        return -1;
    // upper_bound finds the first record above address; e.g. addresses 10, 20, 20, 30 and 25 give
    // index 3, so i is 2, then it moves back to 1, the first 20.
    auto after = std::upper_bound(table.begin(), table.end(), address,
                                  [](qint32 a, const AnchorEntry& e) { return a < e.address; });
    int i = after == table.begin() ? 0 : static_cast<int>(after - table.begin()) - 1;
    while (i > 0 && table[i].address == table[i - 1].address)
        --i;
    return i;
}

QString ReplaceControlChars(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    }
    return out;
}

QWidget* FindControlWindow(const QWidget* control, const QString& prefix) {
    if (!control || !control->parentWidget())
        return nullptr;
    const QString p = prefix.toLower();
    const QSize size = control->size();
    for (QObject* o : control->parentWidget()->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child)
            continue;
        const QString cls = QString::fromLatin1(child->metaObject()->className()).toLower();
        if (cls.startsWith(p) && child->size() == size)
            return child;
    }
    return nullptr;
}

QString GetDocDisplayTitle(const std::shared_ptr<outside::Document>& doc) {
    if (!doc)
        return QString();
    const QString credit = doc->CreditLine();
    static const QString kImage = QStringLiteral("Image: ");
    const int at = credit.indexOf(kImage);
    if (doc->Type() == domain::doctype::kMusicalExtract && at >= 0)
        return credit.mid(at + kImage.size());
    return credit;
}

void PlaceFormAtCursor(QWidget* form, int& w, int& h) {
    if (!form)
        return;
    const QPoint cursor = QCursor::pos();
    // Works in twips so that w and h, given in twips, compare directly with the cursor and the
    // main window's edges.
    qint64 x = qint64(g_TwipsPerPixelX) * cursor.x();
    qint64 y = qint64(g_TwipsPerPixelY) * cursor.y();
    const QRect outer = form->frameGeometry();
    if (w == 0)
        w = outer.width() * g_TwipsPerPixelX;
    if (h == 0)
        h = outer.height() * g_TwipsPerPixelY;
    if (QWidget* mw = mainWindow()) {
        const QRect m = mw->frameGeometry();
        const qint64 right = qint64(m.x() + m.width()) * g_TwipsPerPixelX;
        const qint64 bottom = qint64(m.y() + m.height()) * g_TwipsPerPixelY;
        // Right and bottom are clamped first, then top and left, so the top-left corner wins when
        // the form is larger than the main window.
        if (x + w > right)
            x = right - w;
        if (y + h > bottom)
            y = bottom - h;
    }
    if (y < 0)
        y = 0;
    if (x < 0)
        x = 0;
    form->move(static_cast<int>(x / g_TwipsPerPixelX), static_cast<int>(y / g_TwipsPerPixelY));
}

void PlaceFormAtCursor(QWidget* form) {
    int w = 0, h = 0;
    PlaceFormAtCursor(form, w, h);
}
