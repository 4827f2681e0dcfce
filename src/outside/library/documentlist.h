#pragma once
// Lists of the document library: EntryList (what every list answers), DocumentList
// (ordered documents with contexts, prefix search, type masks, filtered copies,
// full-text searches) and HotspotList (a media item's list: a DocumentList whose
// entries also carry an anchor, a local id and a rectangle).
//
// Lists hold document ids only; titles and types are read by visible window (a batch
// of rows at a time) and cached by the content base, so a list of tens of thousands
// of entries costs a vector of ids. Indexes count from 0; an index outside
// 0..Count-1 raises 102 (never a crash); FindPrefix and IndexFromSource answer -1.
#include "outside/library/basedata.h"

#include <QString>
#include <QVector>
#include <memory>
#include <optional>

class QPrinter;

namespace outside {

class Document;
class HiliteSet;
class HitPane;

class EntryList {
public:
    virtual ~EntryList() = default;
    virtual qint32 Count() const = 0;
    virtual QString ItemTitle(qint32 index) const = 0;
    virtual qint32 ItemType(qint32 index) const = 0;
    virtual qint32 ItemID(qint32 index) const = 0;
    // part 0 or 1: the two parts of an entry's name (author: surname, first name).
    virtual QString ItemTextPart(qint32 index, int part) const = 0;
};

// One entry of a list: the document and the context it was reached with (-1 none).
struct ListEntry {
    qint32 id = 0;
    qint32 context = -1;
};

// Puts a list's entries in their places as they are needed: a ranked search orders
// only what is read of its list.
class ListOrder {
public:
    virtual ~ListOrder() = default;
    // Entries [from, to) get their final ids; those before from already have them.
    virtual void place(QVector<ListEntry>& entries, qint32 from, qint32 to) = 0;
};

// The entries of an unfiltered list, shared by its filtered copies.
struct ListData {
    // Every entry is there from the start (Count is exact), but with a pending order
    // only the first orderedCount() are in their places: readers call ensureOrdered.
    QVector<ListEntry> entries;
    QVector<QString> titles; // empty, or one per entry (null: the document's own title)
    QVector<QString> keys;   // empty, or the folded key of each entry (sorted lists)
    bool sorted = false;     // entries ascend by key (keys, else the documents' sort keys)
    // The ids were read from the base's own index: a document of them that the base lacks
    // is damage, not an unknown document.
    bool ofTheIndex = false;
    mutable std::optional<QVector<qint8>> types; // read once, when a mask is first asked
    mutable std::unique_ptr<ListOrder> order;    // null: every entry is in place

    qint32 orderedCount() const { return order ? m_ordered : static_cast<qint32>(entries.size()); }
    // Entries [0, n) in their places (and usually a few more, so that reading a list
    // entry by entry orders it in a few growing steps).
    void ensureOrdered(qint32 n) const;
    void ensureAllOrdered() const { ensureOrdered(static_cast<qint32>(entries.size())); }

private:
    mutable qint32 m_ordered = 0;
};

class DocumentList : public EntryList {
public:
    DocumentList(BasePtr base, std::shared_ptr<const ListData> root);

    qint32 Count() const override;
    QString ItemTitle(qint32 index) const override;
    qint32 ItemType(qint32 index) const override;
    qint32 ItemID(qint32 index) const override;
    QString ItemTextPart(qint32 index, int part) const override;

    // The entry's document, a new handle whose Context is the entry's context.
    std::shared_ptr<Document> Item(qint32 index) const;
    qint32 ItemContext(qint32 index) const;

    // index := the first entry whose title (folded: case, accents and ligatures
    // ignored) begins with text; -1 and false when none; an empty text gives entry 0.
    // Sorted lists (authors, toponyms) are bisected; others are read in order.
    bool FindPrefix(const QString& text, qint32& index) const;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }

    // Masks are 64-bit: bit 2^t for type t (see types.h).
    qint64 TypesPresent() const;
    // Of an unfiltered list its TypesPresent; of a filtered copy the mask that made it.
    qint64 TypeFilter() const;
    // The entries of the unfiltered list whose type is in mask, in its order; the copy
    // shares the unfiltered list's index space (SourceIndex / IndexFromSource).
    std::shared_ptr<DocumentList> Filter(qint64 mask) const;
    // Entries of the unfiltered list whose type is in mask.
    qint32 CountOfTypes(qint64 mask) const;
    bool HasType(int type) const;
    void HasTypes(qint64 mask, bool& result) const;
    qint32 SourceIndex(qint32 index) const;
    qint32 IndexFromSource(qint32 sourceIndex) const;

    // Full-text searches restricted to this list's documents (pane: the viewer whose
    // topics the hit set marks; filter: group letters "E;M;" or "" for all).
    std::shared_ptr<HiliteSet> HitsWithFilter(HitPane* pane, const QString& expression,
                                              const QString& filter) const;
    std::shared_ptr<HiliteSet> Hits(HitPane* pane, const QString& expression) const;
    // found := the entries whose text holds expression, in list order; 603 when none.
    std::shared_ptr<HiliteSet> SearchIn(HitPane* pane, const QString& expression,
                                        const QString& filter,
                                        std::shared_ptr<DocumentList>& found) const;

    // Writes the list as UTF-8 text: title line (when not empty), a blank line, one row
    // text per entry. A file that cannot be written raises 105.
    void ExportToFile(const QString& fileName, const QString& title) const;
    // Prints the list on printer: the title (when not empty) as each page's header, one
    // row text per line, page numbers in the footer. 105 when the printer cannot be opened.
    // Its body lives with the print job (print/listprint.cpp).
    void PrintList(QPrinter* printer, const QString& title) const;

    // The ids of the list, in order (for searches and tests).
    QVector<qint32> Ids() const;
    // Entries already in their places: a ranked search orders its list as it is read.
    qint32 orderedCount() const { return m_rows ? Count() : m_root->orderedCount(); }

protected:
    // Replaces the entries (a list that changes, such as the history).
    void setRoot(std::shared_ptr<const ListData> root);
    qint32 rootIndex(qint32 index) const; // raises 102 outside 0..Count-1
    std::shared_ptr<const DocRow> rowAt(qint32 index) const;
    const QVector<qint8>& rootTypes() const;
    QString keyAt(qint32 index) const;

    BasePtr m_base;
    std::shared_ptr<const ListData> m_root;
    std::shared_ptr<const QVector<qint32>> m_rows; // filtered copy: root indexes; null: all
    std::optional<qint64> m_typeFilter;
    QString m_caption;
};

// Row text of an entry as the list controls show it: author "part0 part1",
// chronology entry part 0, anything else the title.
QString rowText(const EntryList& list, qint32 index);

// A media item's list: an article's media and authors with their anchors, a map's
// regions, the documents a movie's hotspots open.
class HotspotList : public DocumentList {
public:
    struct Spot {
        qint32 localId = 0;
        qint32 anchor = 0;
        qint16 l = 0, t = 0, r = 0, b = 0;
    };
    HotspotList(BasePtr base, std::shared_ptr<const ListData> root, QVector<Spot> spots);

    // part := where entry index stands in the host (an article part); other := 0.
    void GetAnchor(qint32 index, qint16& part, qint32& other) const;
    // The first entry whose 16-bit local id equals localId; -1 when none.
    qint32 IndexOf(qint32 localId) const;
    // Rectangle of entry index in movie units; four zeros when the entry has none.
    void GetRect(qint32 index, qint16& l, qint16& t, qint16& r, qint16& b) const;

private:
    QVector<Spot> m_spots;
};

} // namespace outside
