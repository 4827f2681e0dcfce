/*
 * Presents a ListData (entries of id and context, plus optional titles, sort keys and types) by
 * index, reading document rows from the base only when needed. A ListData may carry a pending
 * order, which ensureOrdered applies in growing prefixes, so only the part reached so far gets
 * sorted. Rows missing from the cache are fetched kWindow at a time through prefetch. Filter makes
 * a copy that shares the same root, with m_rows holding the root positions of the entries it
 * keeps, in ascending order; every index goes through rootIndex. HotspotList adds anchors and
 * rectangles indexed by root position.
 */
#include "outside/library/documentlist.h"

#include "outside/library/document.h"
#include "outside/library/errors.h"
#include "outside/library/savefile.h"
#include "outside/library/textfold.h"
#include "outside/library/types.h"

#include <QFile>
#include <algorithm>

namespace outside {

namespace {
// Rows read at once when a list entry is first shown: about one visible window.
constexpr qint32 kWindow = 64;
} // namespace

// Growth with 1000 entries: asking for 1 orders 64, then 128, 256, 512 and finally all 1000, each
// step ordering only the range [m_ordered, to).
void ListData::ensureOrdered(qint32 n) const {
    if (!order || n <= m_ordered)
        return;
    const qint32 size = static_cast<qint32>(entries.size());
    // Growing by at least what is ordered already keeps a walk to the end near one sort.
    const qint32 to = std::min(size, std::max({n, m_ordered + kWindow, 2 * m_ordered}));
    // A ListData is always made mutable and shared as const: only its order may change.
    order->place(const_cast<QVector<ListEntry>&>(entries), m_ordered, to);
    m_ordered = to;
    // Once everything is ordered the order object is released, and the `!order` test makes every
    // later call return at once.
    if (m_ordered == size)
        order.reset();
}

// A null root becomes an empty ListData, so every method can use m_root without checking it.
DocumentList::DocumentList(BasePtr base, std::shared_ptr<const ListData> root)
    : m_base(std::move(base)), m_root(root ? std::move(root) : std::make_shared<ListData>()) {}

void DocumentList::setRoot(std::shared_ptr<const ListData> root) {
    // The filter rows are root positions of the old root, so they are discarded with it.
    m_root = std::move(root);
    m_rows.reset();
}

qint32 DocumentList::Count() const {
    // A filtered copy counts only the entries it kept.
    return m_rows ? static_cast<qint32>(m_rows->size())
                  : static_cast<qint32>(m_root->entries.size());
}

qint32 DocumentList::rootIndex(qint32 index) const {
    if (index < 0 || index >= Count())
        raise(code::IndexOutOfRange,
              QStringLiteral("Indice %1 hors de la liste (0 à %2)").arg(index).arg(Count() - 1));
    // A filtered copy exists only once its source is wholly ordered (its types were read).
    if (m_rows)
        return (*m_rows)[index];
    // Ordering up to index + 1 puts the requested entry in its final place before its id is read.
    m_root->ensureOrdered(index + 1);
    return index;
}

// A cached row is returned at once. Otherwise the ids from index up to index + kWindow (clamped to
// Count) are read in one statement: with Count 100 and index 90, that is ids 90 to 99.
std::shared_ptr<const DocRow> DocumentList::rowAt(qint32 index) const {
    const qint32 r = rootIndex(index);
    const qint32 id = m_root->entries[r].id;
    if (auto row = m_base->findRowCached(id))
        return row;
    // Read the window that starts here in one statement.
    QVector<qint32> ids;
    const qint32 end = std::min(Count(), index + kWindow);
    // The window's entries must be in their final order before their ids are collected.
    if (!m_rows)
        m_root->ensureOrdered(end);
    ids.reserve(end - index);
    for (qint32 i = index; i < end; ++i)
        ids.append(m_root->entries[m_rows ? (*m_rows)[i] : i].id);
    m_base->prefetch(ids);
    return m_root->ofTheIndex ? m_base->namedRow(id) : m_base->row(id);
}

QString DocumentList::ItemTitle(qint32 index) const {
    const qint32 r = rootIndex(index);
    // A list's own title, such as a hotspot or place name, takes precedence over the document's
    // title; a NULL title falls through to the row.
    if (!m_root->titles.isEmpty() && !m_root->titles[r].isNull())
        return m_root->titles[r];
    return rowAt(index)->title;
}

qint32 DocumentList::ItemType(qint32 index) const {
    return rowAt(index)->type;
}

qint32 DocumentList::ItemID(qint32 index) const {
    return m_root->entries[rootIndex(index)].id;
}

QString DocumentList::ItemTextPart(qint32 index, int part) const {
    if (part != 0 && part != 1)
        raise(code::InvalidArgument, QStringLiteral("Partie de nom %1 invalide").arg(part));
    const qint32 r = rootIndex(index);
    const auto row = rowAt(index);
    if (part == 1)
        return row->part1.value_or(QString(""));
    // Part 0 is chosen in this order: the row's part 0, then the list's own title, then the row's
    // title.
    if (row->part0)
        return *row->part0;
    if (!m_root->titles.isEmpty() && !m_root->titles[r].isNull())
        return m_root->titles[r];
    return row->title;
}

std::shared_ptr<Document> DocumentList::Item(qint32 index) const {
    const qint32 r = rootIndex(index);
    // The document handle carries the entry's context, not the -1 that GetDocument gives.
    return std::make_shared<Document>(m_base, rowAt(index), m_root->entries[r].context);
}

qint32 DocumentList::ItemContext(qint32 index) const {
    return m_root->entries[rootIndex(index)].context;
}

QString DocumentList::keyAt(qint32 index) const {
    const qint32 r = rootIndex(index);
    // Keys stored in the list take precedence; otherwise each comparison may read a row (and
    // prefetch its window) through rowAt.
    if (!m_root->keys.isEmpty())
        return m_root->keys[r];
    return rowAt(index)->sortKey;
}

// An empty list gives false with index -1, and an empty folded prefix gives index 0. A sorted list
// is searched by bisection: with keys "ab", "ac", "b", the prefix "ac" stops at 1 and is found,
// while "ad" stops at 2, and "b" does not start with "ad", so the result is false. An unsorted
// list is scanned by folded title and gives the first match.
bool DocumentList::FindPrefix(const QString& text, qint32& index) const {
    const QString prefix = foldText(text);
    const qint32 n = Count();
    index = -1;
    if (n == 0)
        return false;
    if (prefix.isEmpty()) {
        index = 0;
        return true;
    }
    if (m_root->sorted) {
        // Filtered copies keep their source's order, so they bisect too.
        qint32 lo = 0;
        qint32 hi = n;
        while (lo < hi) {
            const qint32 mid = lo + (hi - lo) / 2;
            if (keyAt(mid) < prefix)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < n && keyAt(lo).startsWith(prefix)) {
            index = lo;
            return true;
        }
        return false;
    }
    for (qint32 i = 0; i < n; ++i) {
        if (foldText(ItemTitle(i)).startsWith(prefix)) {
            index = i;
            return true;
        }
    }
    return false;
}

const QVector<qint8>& DocumentList::rootTypes() const {
    // Types are stored by root position, so every entry is ordered first. Otherwise a later
    // ordering step would move entries away from their types.
    if (!m_root->types) {
        m_root->ensureAllOrdered();
        QVector<qint32> ids;
        ids.reserve(m_root->entries.size());
        for (const auto& e : m_root->entries)
            ids.append(e.id);
        m_root->types = m_base->typesOf(ids);
    }
    return *m_root->types;
}

qint64 DocumentList::TypesPresent() const {
    const auto& types = rootTypes();
    qint64 mask = 0;
    const qint32 n = Count();
    // Only the entries of this list (the kept rows, for a filtered copy) contribute to the mask.
    for (qint32 i = 0; i < n; ++i)
        mask |= typeBit(types[m_rows ? (*m_rows)[i] : i]);
    return mask;
}

qint64 DocumentList::TypeFilter() const {
    // A filtered copy reports the mask it was made with, which may name types it holds none of.
    return m_typeFilter ? *m_typeFilter : TypesPresent();
}

// Scans the whole root rather than this list's rows, so filtering a filtered copy gives the same
// result as filtering its source. Rows come out ascending, which IndexFromSource relies on.
std::shared_ptr<DocumentList> DocumentList::Filter(qint64 mask) const {
    const auto& types = rootTypes();
    auto rows = std::make_shared<QVector<qint32>>();
    for (qint32 r = 0; r < types.size(); ++r)
        if (maskHasType(mask, types[r]))
            rows->append(r);
    auto copy = std::make_shared<DocumentList>(m_base, m_root);
    copy->m_rows = std::move(rows);
    copy->m_typeFilter = mask;
    copy->m_caption = m_caption;
    return copy;
}

qint32 DocumentList::CountOfTypes(qint64 mask) const {
    // Counts across the whole root, even when called on a filtered copy.
    qint32 n = 0;
    for (qint8 t : rootTypes())
        if (maskHasType(mask, t))
            ++n;
    return n;
}

bool DocumentList::HasType(int type) const {
    return maskHasType(TypesPresent(), type);
}

void DocumentList::HasTypes(qint64 mask, bool& result) const {
    result = (TypesPresent() & mask) != 0;
}

qint32 DocumentList::SourceIndex(qint32 index) const {
    return rootIndex(index);
}

qint32 DocumentList::IndexFromSource(qint32 sourceIndex) const {
    if (!m_rows)
        return (sourceIndex >= 0 && sourceIndex < Count()) ? sourceIndex : -1;
    // Bisection on the ascending rows: with rows 2, 5, 9, source 5 gives 1 and source 6 gives -1.
    const auto it = std::lower_bound(m_rows->cbegin(), m_rows->cend(), sourceIndex);
    if (it == m_rows->cend() || *it != sourceIndex)
        return -1;
    return static_cast<qint32>(it - m_rows->cbegin());
}

QVector<qint32> DocumentList::Ids() const {
    // Everything is ordered first, so the ids come out in the list's final order.
    m_root->ensureAllOrdered();
    QVector<qint32> ids;
    const qint32 n = Count();
    ids.reserve(n);
    for (qint32 i = 0; i < n; ++i)
        ids.append(m_root->entries[m_rows ? (*m_rows)[i] : i].id);
    return ids;
}

void DocumentList::ExportToFile(const QString& fileName, const QString& title) const {
    // The text is the title and a blank line when a title is given, then one line per entry,
    // written whole as UTF-8; a failed write raises ArchiveFile.
    QString text;
    if (!title.isEmpty())
        text += title + QStringLiteral("\n\n");
    const qint32 n = Count();
    for (qint32 i = 0; i < n; ++i)
        text += rowText(*this, i) + QLatin1Char('\n');
    if (!saveWhole(fileName, text.toUtf8()))
        raise(code::ArchiveFile, QStringLiteral("Impossible d'écrire le fichier : ") + fileName);
}

QString rowText(const EntryList& list, qint32 index) {
    const qint32 type = list.ItemType(index);
    // Type 25 joins both name parts with a space (part 0 "Hugo" and part 1 "Victor" give "Hugo
    // Victor"), type 29 uses part 0 only, and every other type uses the title.
    if (type == 25)
        return list.ItemTextPart(index, 0) + QLatin1Char(' ') + list.ItemTextPart(index, 1);
    if (type == 29)
        return list.ItemTextPart(index, 0);
    return list.ItemTitle(index);
}

HotspotList::HotspotList(BasePtr base, std::shared_ptr<const ListData> root, QVector<Spot> spots)
    : DocumentList(std::move(base), std::move(root)), m_spots(std::move(spots)) {}

void HotspotList::GetAnchor(qint32 index, qint16& part, qint32& other) const {
    // m_spots runs parallel to the root's entries, so the index goes through rootIndex. The second
    // output is always 0.
    part = static_cast<qint16>(m_spots[rootIndex(index)].anchor);
    other = 0;
}

// Only the low 16 bits are compared, so 0x10005 matches a spot with local id 5. The first match
// wins, and -1 means none.
qint32 HotspotList::IndexOf(qint32 localId) const {
    const qint32 n = Count();
    for (qint32 i = 0; i < n; ++i)
        if ((m_spots[rootIndex(i)].localId & 0xFFFF) == (localId & 0xFFFF))
            return i;
    return -1;
}

void HotspotList::GetRect(qint32 index, qint16& l, qint16& t, qint16& r, qint16& b) const {
    const Spot& s = m_spots[rootIndex(index)];
    l = s.l;
    t = s.t;
    r = s.r;
    b = s.b;
}

} // namespace outside
