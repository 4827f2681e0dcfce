#pragma once
// The rows of a tree/list: one flat vector in pre-order, every row with its
// level. Row numbers count every row, the children of collapsed rows included,
// so a row keeps its number whether its parent is open or not; the rows on
// screen are the subset without a collapsed ancestor.
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace outside {

// A row's item data: the values the windows keep on a row under text keys. A row holds
// one or two of them, so they stand in a short list of (key, value) pairs: one small block
// for a row that has any, and a row stays cheap to move when the rows grow.
class TListItemData {
public:
    // The value under key, null when the row has none.
    const QVariant* find(const QString& key) const;
    QVariant value(const QString& key) const {
        const QVariant* v = find(key);
        return v ? *v : QVariant();
    }
    bool contains(const QString& key) const { return find(key) != nullptr; }
    // Sets the value under key, replacing the one it had.
    void insert(const QString& key, const QVariant& value);

private:
    std::vector<std::pair<QString, QVariant>> m_entries;
};

struct TListRow {
    QStringList cells;     // the row's text split at tabs, one cell per column
    QPixmap pictures[2];   // slot 1 is drawn, slot 2 is kept for the caller
    bool bold = false;     // every cell bold
    quint32 boldCells = 0; // bit c: cell c bold on its own
    QColor backColor;      // invalid: the list's back colour
    TListItemData itemData;
    qint32 rowData = 0;
    int level = 0;
    bool expanded = true;
    int rowStyle = 0;
    int rowFlag = 0;

    QString text() const { return cells.join(QLatin1Char('\t')); }
    void setText(const QString& t) { cells = t.split(QLatin1Char('\t')); }
    bool cellBold(int c) const { return bold || (c >= 0 && c < 32 && (boldCells >> c) & 1u); }
};

class TListRows {
public:
    int count() const { return static_cast<int>(m_rows.size()); }
    bool isValid(int row) const { return row >= 0 && row < count(); }
    const TListRow& at(int row) const { return m_rows[static_cast<size_t>(row)]; }
    TListRow& at(int row) { return m_rows[static_cast<size_t>(row)]; }

    void clear();

    // A new last child of parent (a level-0 row at the end when parent is not a
    // row); returns its number.
    int append(const QString& text, int parent);
    // A new row before row, at its level (at the end, level 0, when row is not a
    // row); returns its number.
    int insertBefore(const QString& text, int row);
    // Removes row and its descendants; returns how many rows went.
    int remove(int row);

    // One past the last descendant of row.
    int subtreeEnd(int row) const;
    int parentOf(int row) const;
    bool hasChildren(int row) const;

    // The row and its descendants, levels as they stand.
    std::vector<TListRow> copy(int row) const;
    // Puts copied rows before row at its level (at the end, level 0, when row is
    // not a row); returns the number of the first inserted row.
    int insertCopy(const std::vector<TListRow>& rows, int before);

    // First row in first..last (last < 0: to the end) whose item data under key
    // equals value; -1 when none.
    int findData(const QString& key, const QVariant& value, int first, int last) const;
    // First row from first whose whole text equals text, one leading blank on
    // either side ignored; -1 when none.
    int findText(const QString& text, int first) const;
    // The comparison findText makes.
    static bool textMatches(const QString& rowText, const QString& text);

    // Orders the children of every row (and the level-0 rows) by lessThan, keeping
    // each row's descendants with it; equal rows keep their order.
    void sortSiblings(const std::function<bool(const TListRow&, const TListRow&)>& lessThan);

    // Selected row, -1 none. Follows its row through inserts, removals and sorts;
    // a removed selected row leaves no selection.
    int current() const { return m_current; }
    void setCurrent(int row) { m_current = isValid(row) ? row : -1; }

    // Rows on screen: those without a collapsed ancestor, in order.
    int shownCount() const;
    int shownRow(int k) const;     // -1 outside
    int shownIndex(int row) const; // -1 when hidden or not a row
    bool isShown(int row) const { return shownIndex(row) >= 0; }
    // True when some row has a level above 0 (the list is drawn as a tree).
    bool isTree() const;
    void setExpanded(int row, bool on);
    // Marks the rows on screen as stale after a change made through at().
    void invalidateShown() { m_shownDirty = true; }

private:
    int insertAt(size_t pos, std::vector<TListRow>&& rows);
    void rebuildShown() const;
    quint64 nextId() { return ++m_lastId; }

    std::vector<TListRow> m_rows;
    // The parent of the last append while that row is still the last one: the parent's
    // subtree then ends at the end, so a run of appends under one parent (a folder's
    // documents while a tree is filled) does not walk the subtree once per row.
    int m_appendParent = -2;
    std::vector<quint64> m_ids; // identity of each row, so a sort can find the selection again
    int m_current = -1;
    quint64 m_lastId = 0;

    mutable bool m_shownDirty = true;
    mutable std::vector<int> m_shown;
    mutable bool m_tree = false;
};

// Item data values compare as numbers when both are numbers, else as texts.
bool sameItemValue(const QVariant& a, const QVariant& b);

} // namespace outside
