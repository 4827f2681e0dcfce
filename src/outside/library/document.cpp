/*
 * Reads a document's media items, hotspots, children, parents and links from the base's tables and
 * turns them into MediaItem, HotspotList and DocumentList objects. Lists are built by listOf,
 * which brings each entry's type along with it, so later type filtering needs no second read.
 * Hotspot lists also carry titles and rectangles that run parallel to their entries. Media paths
 * from the base go through resolve, which keeps a relative path inside its disc's folder, first by
 * text and then, when the file exists, by its canonical path. Picture reads the image from a
 * regular file and gives its size in HIMETRIC.
 */
#include "outside/library/document.h"

#include "outside/library/documentlist.h"
#include "outside/library/errors.h"
#include "outside/library/regularfile.h"
#include "outside/library/relpath.h"
#include "outside/library/sqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace outside {

namespace {

// The entries of query (document id in column 0, context in column ctxColumn or -1 for
// none, the document's type in the last column, NULL for a document the base lacks):
// the types come with the entries, so a long list never reads them a second time.
std::shared_ptr<DocumentList> listOf(const BasePtr& base, sql::Statement& q, int ctxColumn,
                                     int typeColumn) {
    auto data = std::make_shared<ListData>();
    QVector<qint8> types;
    while (q.step()) {
        data->entries.append(
            {static_cast<qint32>(q.int64(0)), ctxColumn < 0 ? -1 : q.integer(ctxColumn)});
        // A NULL type (the LEFT JOIN found no document row) is kept as -1 rather than dropping the
        // entry, so the list still has as many entries as the query returned rows.
        types.append(q.isNull(typeColumn) ? qint8(-1) : static_cast<qint8>(q.integer(typeColumn)));
    }
    // With types set here, DocumentList::rootTypes finds them and never calls typesOf for this
    // list.
    data->types = std::move(types);
    return std::make_shared<DocumentList>(base, std::move(data));
}

// The path must be strictly longer than the root, so the root itself does not count as inside it.
// The root must end with '/', so that "/d1x/a" is not taken as inside "/d1/".
bool pathInside(const QString& path, const QString& root) {
    return path.startsWith(root) && path.size() > root.size();
}

} // namespace

QString MediaItem::resolve(const QString& relative) const {
    const QString what = QStringLiteral("document %1, rôle %2").arg(m_row.docId).arg(m_row.role);
    // A refused relative path raises InvalidArgument before any disc folder is looked at.
    const auto confined = confinedRelativePath(relative);
    if (!confined)
        raise(code::InvalidArgument,
              QStringLiteral("Chemin de média hors de son dossier (%1) : %2").arg(what, relative));
    const QString& rel = *confined;
    const QString root = m_base->discRoot(m_row.disc);
    // When the disc folder is unset or is not a directory, OtherDisc is raised naming the disc's
    // label, or its number when the label is empty (disc 2 without a label gives "… : 2").
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        const QString label = m_base->discs().value(m_row.disc).label;
        throw host::Error(host::makeErrorNumber(code::OtherDisc),
                          QStringLiteral("(%1) Ce média se trouve sur un autre disque : %2")
                              .arg(code::OtherDisc)
                              .arg(label.isEmpty() ? QString::number(m_row.disc) : label),
                          QStringLiteral("talmora.library"));
    }
    // cleanPath folds "." and ".." by text: root "/m/d1/" with "a/../b.jpg" gives "/m/d1/b.jpg",
    // which then passes the check below against "/m/d1/".
    const QString full = QDir::cleanPath(root + rel);
    if (!pathInside(full, QDir::cleanPath(root) + QLatin1Char('/')))
        raise(code::InvalidArgument,
              QStringLiteral("Chemin de média hors de son dossier (%1) : %2").arg(what, relative));
    // A link inside the disc folder must not lead out of it either.
    const QFileInfo info(full);
    // Only an existing file can be canonicalised. A missing file passes with its cleaned path, and
    // the caller is left to report that it is missing.
    if (info.exists()) {
        const QString canonicalRoot = QFileInfo(root).canonicalFilePath() + QLatin1Char('/');
        if (!pathInside(info.canonicalFilePath(), canonicalRoot))
            raise(code::InvalidArgument,
                  QStringLiteral("Chemin de média hors de son dossier (%1) : %2")
                      .arg(what, relative));
    }
    return full;
}

QString MediaItem::FilePath() const {
    // With no file, "" is returned before the disc folder is consulted, so such items never raise
    // OtherDisc.
    if (m_row.file.isEmpty())
        return QString("");
    return resolve(m_row.file);
}

std::shared_ptr<MediaPicture> MediaItem::Picture() const {
    // For a picture kind with a file, the file is the picture; otherwise the item's separate
    // picture column is used.
    const QString rel =
        mediakind::isPicture(m_row.kind) && !m_row.file.isEmpty() ? m_row.file : m_row.picture;
    if (rel.isEmpty())
        return nullptr;
    QString path;
    try {
        path = resolve(rel);
    } catch (const host::Error&) {
        return nullptr; // a thumbnail that cannot be reached is simply not shown
    }
    // Read from a file of our own opening: a FIFO there would hold the thumbnail grid,
    // and the UI thread with it, for ever.
    QFile file(path);
    if (!openRegularFile(file))
        return nullptr;
    QImageReader reader(&file);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    auto pic = std::make_shared<MediaPicture>();
    // Worked example: a 100-pixel width gives ceil(100 × 15 / 0.567) = ceil(2645.5) = 2646, and
    // 2646 × 0.567 / 15 = 100.02 gives the 100 pixels back.
    pic->width = static_cast<qint32>(std::ceil(image.width() * 15.0 / 0.567));
    pic->height = static_cast<qint32>(std::ceil(image.height() * 15.0 / 0.567));
    pic->image = std::move(image);
    return pic;
}

// Hotspots come in pos order. Each row adds one entry (document id, context), one title and one
// Spot, so m_spots stays index-parallel to the entries.
std::shared_ptr<HotspotList> MediaItem::List() const {
    auto data = std::make_shared<ListData>();
    QVector<HotspotList::Spot> spots;
    auto q = m_base->query("SELECT doc_id, local_id, anchor, context, title, l, t, r, b "
                           "FROM hotspot WHERE media_id = ?1 ORDER BY pos");
    q->bind(1, m_row.listId);
    while (q->step()) {
        data->entries.append({static_cast<qint32>(q->int64(0)), q->integer(3)});
        data->titles.append(q->isNull(4) ? QString() : q->text(4));
        HotspotList::Spot s;
        s.localId = q->integer(1);
        s.anchor = q->integer(2);
        s.l = static_cast<qint16>(q->integer(5));
        s.t = static_cast<qint16>(q->integer(6));
        s.r = static_cast<qint16>(q->integer(7));
        s.b = static_cast<qint16>(q->integer(8));
        spots.append(s);
    }
    // When every title is NULL the title vector is dropped, and ItemTitle goes straight to each
    // document's own title.
    bool anyTitle = false;
    for (const auto& t : data->titles)
        anyTitle = anyTitle || !t.isNull();
    if (!anyTitle)
        data->titles.clear();
    return std::make_shared<HotspotList>(m_base, std::move(data), std::move(spots));
}

std::shared_ptr<MediaItem> Document::Media(int role) const {
    if (role < 1 || role > 9)
        raise(code::InvalidArgument, QStringLiteral("Rôle de média %1 invalide").arg(role));
    // coalesce(list_of, id) makes listId the shared list's media id when list_of is set, and the
    // item's own id otherwise; List reads its hotspots by that id.
    auto q = m_base->query("SELECT id, kind, disc, file, picture, coalesce(list_of, id) "
                           "FROM media WHERE id = ?1");
    q->bind(1, mediaIdOf(m_row->id, role));
    // A document without an item of this role gives nullptr, not an error.
    if (!q->step())
        return nullptr;
    MediaItem::Row r;
    r.mediaId = q->int64(0);
    r.docId = m_row->id;
    r.role = role;
    r.kind = q->integer(1);
    r.disc = q->integer(2);
    r.file = q->text(3);
    r.picture = q->text(4);
    r.listId = q->int64(5);
    return std::make_shared<MediaItem>(m_base, std::move(r));
}

bool Document::HasMedia(int role) const {
    if (role < 1 || role > 9)
        raise(code::InvalidArgument, QStringLiteral("Rôle de média %1 invalide").arg(role));
    // Same id as Media, but only whether the row exists is checked; nothing is read.
    auto q = m_base->query("SELECT 1 FROM media WHERE id = ?1");
    q->bind(1, mediaIdOf(m_row->id, role));
    return q->step();
}

std::shared_ptr<DocumentList> Document::Children() const {
    // The LEFT JOIN keeps children whose document row is missing (type -1). Passing -1 as the
    // context column gives every entry context -1.
    auto q = m_base->query("SELECT c.child_id, d.type FROM child AS c LEFT JOIN document AS d "
                           "ON d.id = c.child_id WHERE c.parent_id = ?1 ORDER BY c.pos");
    q->bind(1, m_row->id);
    return listOf(m_base, *q, -1, 1);
}

std::shared_ptr<DocumentList> Document::Parents() const {
    // Ties in rank are broken by parent id and then pos, so the order is the same at each call.
    auto q = m_base->query("SELECT c.parent_id, d.type FROM child AS c LEFT JOIN document AS d "
                           "ON d.id = c.parent_id WHERE c.child_id = ?1 "
                           "ORDER BY c.rank, c.parent_id, c.pos");
    q->bind(1, m_row->id);
    return listOf(m_base, *q, -1, 1);
}

std::shared_ptr<DocumentList> Document::Links() const {
    // Links carry the context stored on the link (column 1), with the type in column 2.
    auto q = m_base->query("SELECT l.to_id, l.context, d.type FROM link AS l LEFT JOIN document "
                           "AS d ON d.id = l.to_id WHERE l.from_id = ?1 ORDER BY l.pos");
    q->bind(1, m_row->id);
    return listOf(m_base, *q, 1, 2);
}

bool Document::HasLinks() const {
    // LIMIT 1: only whether a row exists is needed, so the scan stops at the first match.
    auto q = m_base->query("SELECT 1 FROM link WHERE from_id = ?1 LIMIT 1");
    q->bind(1, m_row->id);
    return q->step();
}

bool Document::HasChildren() const {
    auto q = m_base->query("SELECT 1 FROM child WHERE parent_id = ?1 LIMIT 1");
    q->bind(1, m_row->id);
    return q->step();
}

bool Document::IsChild() const {
    auto q = m_base->query("SELECT 1 FROM child WHERE child_id = ?1 LIMIT 1");
    q->bind(1, m_row->id);
    return q->step();
}

qint32 Document::Value(int index) const {
    if (index != 0)
        raise(code::InvalidArgument, QStringLiteral("Valeur %1 invalide").arg(index));
    return m_row->value0;
}

QString Document::TextPart(int part) const {
    // A document without its own part 0 falls back to its title.
    if (part == 0)
        return m_row->part0.value_or(m_row->title);
    if (part == 1)
        return m_row->part1.value_or(QString(""));
    raise(code::InvalidArgument, QStringLiteral("Partie de nom %1 invalide").arg(part));
}

} // namespace outside
