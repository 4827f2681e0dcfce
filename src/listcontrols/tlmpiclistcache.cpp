// The thumbnail cache of tlmPicList: one image of equal slots, ten to a row, each holding one
// document's thumbnail already scaled to the grid's box, aligned and on BackPicColor.
#include "host/error.h"
#include "host/services.h"
#include "host/units.h"
#include "listcontrols/tlmpiclist.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr int kSlotsPerRow = 10;

std::function<bool(QSize)>& allocator() {
    static std::function<bool(QSize)> f;
    return f;
}

QImage allocateImage(const QSize& size) {
    if (size.isEmpty())
        return QImage();
    if (allocator() && !allocator()(size))
        return QImage();
    // A null image when the memory cannot be had.
    return QImage(size, QImage::Format_RGB32);
}

} // namespace

void tlmPicList::setCacheAllocatorForTests(std::function<bool(QSize)> canAllocate) {
    allocator() = std::move(canAllocate);
}

int tlmPicList::slotDocument(int s) const {
    return s >= 0 && s < m_slotDoc.size() ? m_slotDoc[s] : -1;
}

QRect tlmPicList::slotRect(int s) const {
    return QRect((s % kSlotsPerRow) * m_picMaxWidth, (s / kSlotsPerRow) * m_picMaxHeight,
                 m_picMaxWidth, m_picMaxHeight);
}

void tlmPicList::CreateCache() {
    if (m_cacheCreated)
        return;
    m_cacheCreated = true;
    AllocateCache();
}

void tlmPicList::AllocateCache() {
    if (!m_cacheCreated)
        return;
    m_cache = QImage();
    const QSize box(m_picMaxWidth, m_picMaxHeight);
    // An empty box holds no thumbnail at any capacity: nothing to halve.
    if (!box.isEmpty()) {
        while (m_cache.isNull() && m_maxPicLoaded > 0) {
            m_cache =
                allocateImage(QSize(kSlotsPerRow * m_picMaxWidth, m_cacheRows * m_picMaxHeight));
            if (m_cache.isNull()) {
                // Less memory: half as many slots (not rounded back up to a whole row).
                m_maxPicLoaded /= 2;
                m_cacheRows = (m_maxPicLoaded + 9) / 10;
            }
        }
    }
    ClearCache();
}

void tlmPicList::ClearCache() {
    if (!m_cacheCreated)
        return;
    // The image is left as it is: a slot is painted over whole when a thumbnail comes into
    // it, and an empty one is never shown. Painting over all of it at each new list touched
    // megabytes on the window's thread, page by page the first time.
    m_slotCount = 0;
    m_lastSlot = -1;
    if (m_maxPicLoaded > 0)
        m_slotDoc = QVector<qint32>(m_maxPicLoaded, -1);
}

int tlmPicList::FindSlot(int d) const {
    for (int s = 0; s < m_slotCount && s < m_slotDoc.size(); ++s) {
        if (m_slotDoc[s] == d)
            return s;
    }
    return -1;
}

int tlmPicList::ChooseSlot() {
    if (m_slotCount < m_maxPicLoaded)
        return m_slotCount;
    const qint64 lastShown = qint64(m_firstPic) + qint64(rows()) * cols();
    int chosen = -1;
    for (int i = 0; i < m_maxPicLoaded; ++i) {
        const int s = (m_lastSlot + 1 + i) % m_maxPicLoaded;
        const qint32 d = m_slotDoc[s];
        if (d < m_firstPic || d > lastShown) {
            chosen = s;
            break;
        }
    }
    if (chosen < 0) {
        chosen = int(std::floor(host::randomSource().next() * m_maxPicLoaded));
        chosen = std::clamp(chosen, 0, m_maxPicLoaded - 1);
    }
    m_slotDoc[chosen] = -1;
    --m_slotCount;
    return chosen;
}

int tlmPicList::LoadThumbnail(int d) {
    if (d < 0 || !m_cacheCreated || m_cache.isNull() || d >= ListCount())
        return -1;
    std::shared_ptr<outside::MediaPicture> pic;
    try {
        const auto doc = m_docList->Item(d);
        if (!doc || !doc->HasMedia(outside::mediarole::kThumbnail))
            return -1;
        const auto media = doc->Media(outside::mediarole::kThumbnail);
        if (!media)
            return -1;
        ++m_thumbnailsRead;
        pic = media->Picture();
    } catch (const host::Error&) {
        return -1; // no thumbnail: the cell shows its frame, icon and title
    }
    if (!pic || pic->image.isNull())
        return -1;

    const int s = ChooseSlot();
    m_slotDoc[s] = d;
    ++m_slotCount;
    m_lastSlot = s;

    const int sw = int(std::floor(host::himetricToTwips(pic->width) / host::twipsPerPixelX()));
    const int sh = int(std::floor(host::himetricToTwips(pic->height) / host::twipsPerPixelY()));
    const double rx = double(sw) / m_picMaxWidth, ry = double(sh) / m_picMaxHeight;
    int tw = sw, th = sh; // never enlarged
    if (rx > 1 || ry > 1) {
        const double r = rx > ry ? rx : ry;
        tw = host::roundHalfEven(sw / r);
        th = host::roundHalfEven(sh / r);
    }
    const QRect box = slotRect(s);
    int x = box.x();
    if (m_picAlignH == 1)
        x = box.x() + m_picMaxWidth - tw;
    else if (m_picAlignH == 2)
        x = host::roundHalfEven((m_picMaxWidth - tw) / 2.0 + box.x());
    const int y = host::roundHalfEven((m_picMaxHeight - th) / 2.0 + box.y());

    QPainter p(&m_cache);
    p.fillRect(box, host::toQColor(m_backPicColor));
    if (tw > 0 && th > 0) {
        // Nearest pixel, no blending: a thumbnail keeps its source's own colours.
        p.setClipRect(box);
        p.drawImage(QPoint(x, y),
                    pic->image.scaled(tw, th, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return s;
}

void tlmPicList::FreeCache() {
    m_cache = QImage();
    m_slotDoc.clear();
    m_slotCount = 0;
    m_lastSlot = -1;
    m_cacheCreated = false;
}
