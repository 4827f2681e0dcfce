/*
 * Keeps the list's rows as one flat vector in pre-order, each row carrying its own level, beside a
 * parallel vector of ids that travels with the rows so the selection can be found again after a
 * sort. The structural changes (clear, insertAt, remove, sortSiblings) keep m_rows and m_ids the
 * same length, adjust m_current and mark the shown-row cache dirty. rebuildShown recomputes that
 * cache lazily, on the next shownCount, shownRow, shownIndex or isTree. m_appendParent remembers
 * the parent whose child was last appended at the very end of the list, so further appends under
 * it skip the subtree walk; every other change resets it to -2.
 */
#include "outside/tlist/tlistrows.h"

#include <algorithm>
#include <climits>

namespace outside {

// Linear scan; insert never adds a second entry for a key, so the first match is the only one.
const QVariant* TListItemData::find(const QString& key) const {
    for (const auto& [k, v] : m_entries)
        if (k == key)
            return &v;
    return nullptr;
}

// An existing key is overwritten where it stands; only a new key goes to the end.
void TListItemData::insert(const QString& key, const QVariant& value) {
    for (auto& [k, v] : m_entries) {
        if (k == key) {
            v = value;
            return;
        }
    }
    m_entries.emplace_back(key, value);
}

// Two invalid values match only each other. Two numbers compare as numbers: through qlonglong when
// both are whole, through double when either is Float or Double, so Int 3 matches Double 3.0.
// Anything else compares as text, so Int 3 also matches the string "3".
bool sameItemValue(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    const auto numeric = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Bool:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
        }
    };
    if (numeric(a) && numeric(b)) {
        const bool whole = a.typeId() != QMetaType::Double && a.typeId() != QMetaType::Float &&
                           b.typeId() != QMetaType::Double && b.typeId() != QMetaType::Float;
        return whole ? a.toLongLong() == b.toLongLong() : a.toDouble() == b.toDouble();
    }
    return a.toString() == b.toString();
}

void TListRows::clear() {
    m_appendParent = -2;
    m_rows.clear();
    m_ids.clear();
    m_current = -1;
    m_shownDirty = true;
}

// Returns pos, the first new row. A selection at or after pos moves down by the rows inserted:
// selected 5, two rows inserted at 3, it becomes 7.
int TListRows::insertAt(size_t pos, std::vector<TListRow>&& rows) {
    m_appendParent = -2;
    const int n = static_cast<int>(rows.size());
    std::vector<quint64> ids(rows.size());
    for (auto& id : ids)
        id = nextId();
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(pos),
                  std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    m_ids.insert(m_ids.begin() + static_cast<std::ptrdiff_t>(pos), ids.begin(), ids.end());
    if (m_current >= static_cast<int>(pos))
        m_current += n;
    m_shownDirty = true;
    return static_cast<int>(pos);
}

// A parent that is not a row gives a level-0 row at the end. Otherwise the row becomes the last
// child of parent, one level deeper.
int TListRows::append(const QString& text, int parent) {
    TListRow r;
    r.setText(text);
    std::vector<TListRow> one;
    if (!isValid(parent)) {
        one.push_back(std::move(r));
        return insertAt(m_rows.size(), std::move(one));
    }
    r.level = at(parent).level + 1;
    one.push_back(std::move(r));
    // Any other change resets m_appendParent, so when it still equals parent the parent's subtree
    // still runs to the end of the list and the end is the right place.
    const bool endsAtEnd = parent == m_appendParent;
    const int row = insertAt(endsAtEnd ? m_rows.size() : static_cast<size_t>(subtreeEnd(parent)),
                             std::move(one));
    // Remembered only when the row really landed last; a parent in the middle of the list keeps
    // using subtreeEnd.
    if (row == count() - 1)
        m_appendParent = parent;
    return row;
}

// The new row takes row's level and position, so row and its subtree move down by one.
int TListRows::insertBefore(const QString& text, int row) {
    TListRow r;
    r.setText(text);
    std::vector<TListRow> one;
    if (!isValid(row)) {
        one.push_back(std::move(r));
        return insertAt(m_rows.size(), std::move(one));
    }
    r.level = at(row).level;
    one.push_back(std::move(r));
    return insertAt(static_cast<size_t>(row), std::move(one));
}

// Returns the number of rows removed with the subtree, 0 for a row that does not exist.
int TListRows::remove(int row) {
    if (!isValid(row))
        return 0;
    const int end = subtreeEnd(row);
    const int n = end - row;
    m_appendParent = -2;
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + end);
    m_ids.erase(m_ids.begin() + row, m_ids.begin() + end);
    // With rows 2..4 removed (end 5, n 3): a selection at 7 becomes 4, one at 3 is cleared.
    if (m_current >= end)
        m_current -= n;
    else if (m_current >= row)
        m_current = -1;
    m_shownDirty = true;
    return n;
}

// Exclusive end of row's subtree: the first later row not deeper than it. Levels 0,1,2,1,0 give
// subtreeEnd(0) = 4 and subtreeEnd(1) = 3.
int TListRows::subtreeEnd(int row) const {
    if (!isValid(row))
        return row;
    const int level = at(row).level;
    int j = row + 1;
    while (j < count() && at(j).level > level)
        ++j;
    return j;
}

// The nearest earlier row with a smaller level; -1 for a level-0 row.
int TListRows::parentOf(int row) const {
    if (!isValid(row))
        return -1;
    const int level = at(row).level;
    for (int j = row - 1; j >= 0; --j)
        if (at(j).level < level)
            return j;
    return -1;
}

bool TListRows::hasChildren(int row) const {
    return isValid(row) && row + 1 < count() && at(row + 1).level > at(row).level;
}

std::vector<TListRow> TListRows::copy(int row) const {
    if (!isValid(row))
        return {};
    return std::vector<TListRow>(m_rows.begin() + row, m_rows.begin() + subtreeEnd(row));
}

// The copied levels are shifted so the top copied row takes the level of before (0 when before is
// not a row, appending at the end). A copy with levels 2,3 put before a level-0 row becomes 0,1;
// levels never go below 0.
int TListRows::insertCopy(const std::vector<TListRow>& rows, int before) {
    if (rows.empty())
        return -1;
    const int targetLevel = isValid(before) ? at(before).level : 0;
    const int delta = targetLevel - rows.front().level;
    std::vector<TListRow> moved(rows);
    for (auto& r : moved)
        r.level = std::max(0, r.level + delta);
    const size_t pos = isValid(before) ? static_cast<size_t>(before) : m_rows.size();
    return insertAt(pos, std::move(moved));
}

int TListRows::findData(const QString& key, const QVariant& value, int first, int last) const {
    // The range is inclusive; last below 0 or past the rows means the last row, and first is
    // clamped to 0.
    const int end = (last < 0 || last >= count()) ? count() - 1 : last;
    for (int r = std::max(first, 0); r <= end; ++r) {
        const QVariant* v = at(r).itemData.find(key);
        if (v && sameItemValue(*v, value))
            return r;
    }
    return -1;
}

namespace {
// Only one leading blank is dropped, so "  A" still differs from "A".
QStringView withoutLeadingBlank(const QString& s) {
    QStringView v(s);
    if (v.startsWith(QLatin1Char(' ')))
        v = v.mid(1);
    return v;
}
} // namespace

bool TListRows::textMatches(const QString& rowText, const QString& text) {
    return withoutLeadingBlank(rowText) == withoutLeadingBlank(text);
}

int TListRows::findText(const QString& text, int first) const {
    for (int r = std::max(first, 0); r < count(); ++r)
        if (textMatches(at(r).text(), text))
            return r;
    return -1;
}

void TListRows::sortSiblings(
    const std::function<bool(const TListRow&, const TListRow&)>& lessThan) {
    m_appendParent = -2;
    if (m_rows.empty())
        return;
    // The selection is remembered by id, since its position changes with the sort; 0 here means no
    // selection.
    const quint64 selectedId = isValid(m_current) ? m_ids[static_cast<size_t>(m_current)] : 0;

    struct Item {
        TListRow row;
        quint64 id;
    };
    std::vector<Item> items;
    items.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        items.push_back({std::move(m_rows[i]), m_ids[i]});

    // Sorts the sibling subtrees that make up items[begin, end), all starting at
    // level, then the children inside each of them.
    std::function<void(std::vector<Item>&, size_t, size_t, int)> sortRange =
        [&](std::vector<Item>& v, size_t begin, size_t end, int level) {
            // Each chunk is one sibling with its whole subtree, so a row never leaves its parent.
            std::vector<std::pair<size_t, size_t>> chunks;
            for (size_t i = begin; i < end;) {
                size_t j = i + 1;
                while (j < end && v[j].row.level > level)
                    ++j;
                chunks.emplace_back(i, j);
                i = j;
            }
            // Stable, so siblings with equal keys keep their present order.
            std::stable_sort(chunks.begin(), chunks.end(), [&](const auto& a, const auto& b) {
                return lessThan(v[a.first].row, v[b.first].row);
            });
            std::vector<Item> out;
            out.reserve(end - begin);
            for (const auto& [b, e] : chunks)
                for (size_t k = b; k < e; ++k)
                    out.push_back(std::move(v[k]));
            for (size_t k = 0; k < out.size(); ++k)
                v[begin + k] = std::move(out[k]);
            // After the siblings are ordered, each one's children are sorted the same way, at the
            // level of its first child.
            for (size_t i = begin; i < end;) {
                size_t j = i + 1;
                while (j < end && v[j].row.level > level)
                    ++j;
                if (j > i + 1)
                    sortRange(v, i + 1, j, v[i + 1].row.level);
                i = j;
            }
        };
    // The top range starts at the level of row 0.
    sortRange(items, 0, items.size(), items.front().row.level);

    m_current = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        m_rows[i] = std::move(items[i].row);
        m_ids[i] = items[i].id;
        if (selectedId && items[i].id == selectedId)
            m_current = static_cast<int>(i);
    }
    m_shownDirty = true;
}

// A row is shown unless it is deeper than the last closed row shown above it. Levels 0 (closed),
// 1, 2, 0 show rows 0 and 3. m_tree turns true for any row deeper than 0, hidden ones included.
void TListRows::rebuildShown() const {
    m_shown.clear();
    m_tree = false;
    int hideBelow = INT_MAX; // rows deeper than this level sit under a collapsed row
    for (int r = 0; r < count(); ++r) {
        const TListRow& row = at(r);
        if (row.level > 0)
            m_tree = true;
        if (row.level > hideBelow)
            continue;
        hideBelow = INT_MAX;
        m_shown.push_back(r);
        if (!row.expanded)
            hideBelow = row.level;
    }
    m_shownDirty = false;
}

int TListRows::shownCount() const {
    if (m_shownDirty)
        rebuildShown();
    return static_cast<int>(m_shown.size());
}

int TListRows::shownRow(int k) const {
    if (m_shownDirty)
        rebuildShown();
    return (k >= 0 && k < static_cast<int>(m_shown.size())) ? m_shown[static_cast<size_t>(k)] : -1;
}

int TListRows::shownIndex(int row) const {
    if (!isValid(row))
        return -1;
    if (m_shownDirty)
        rebuildShown();
    // A binary search holds because m_shown is built in increasing row order.
    const auto it = std::lower_bound(m_shown.begin(), m_shown.end(), row);
    return (it != m_shown.end() && *it == row) ? static_cast<int>(it - m_shown.begin()) : -1;
}

bool TListRows::isTree() const {
    if (m_shownDirty)
        rebuildShown();
    return m_tree;
}

void TListRows::setExpanded(int row, bool on) {
    // An unchanged state returns early, so the shown cache stays valid.
    if (!isValid(row) || at(row).expanded == on)
        return;
    at(row).expanded = on;
    m_shownDirty = true;
}

} // namespace outside
