/*
 * Reads the base's dated events for the chronology and the almanac. The costly whole-base answers
 * (every entry event in date order with an id-to-position map, and a bitset of the days that have
 * entries) are kept in a ChronoCache that the BaseData creates on first use and keeps. Cached
 * results are shared pointers to const. A caller keeps the snapshot it got, and dropDay installs a
 * changed copy instead of altering one in use. Day indexes follow the 2000 calendar, so 29
 * February has its own slot.
 */
#include "outside/library/chronodata.h"

#include "outside/library/sqlite.h"

#include <QDate>
#include <algorithm>

namespace outside {

ChronoCache& BaseData::chronoCache() {
    // Created on first use: a base whose chronology is never read never allocates it.
    if (!m_chrono)
        m_chrono = std::make_shared<ChronoCache>();
    return *m_chrono;
}

std::shared_ptr<const ChronoEvents> ChronoData::events() const {
    ChronoCache& cache = m_base->chronoCache();
    // After the first call, every ChronoData of this base gets the same list without running a
    // query.
    if (cache.events)
        return cache.events;
    auto all = std::make_shared<ChronoEvents>();
    // NULLs sort first: an event known to the year only opens its year. The index walks
    // the rows in this order; the document table only confirms each is an entry.
    auto q = m_base->query(
        "SELECT c.doc_id, c.year, c.month, c.day FROM chrono_event AS c JOIN document AS d "
        "ON d.id = c.doc_id WHERE d.type = 29 ORDER BY c.year, c.month, c.day, c.seq, c.doc_id");
    while (q->step()) {
        ChronoEvent e;
        e.id = static_cast<qint32>(q->int64(0));
        // Out-of-range values are clamped instead of wrapped: year 40000 is kept as 32767, and
        // month 13 as 12.
        e.year = static_cast<qint16>(std::clamp<qint64>(q->int64(1), -32768, 32767));
        e.month = q->isNull(2) ? 0 : static_cast<qint8>(std::clamp(q->integer(2), 0, 12));
        // A day is kept only together with a month: a row with a day but no month counts as known
        // to the year only.
        e.day = q->isNull(3) || !e.month ? 0 : static_cast<qint8>(std::clamp(q->integer(3), 0, 31));
        // The position is taken before the append, so it is the index the event is about to get. A
        // doc_id on several rows keeps only its last position.
        all->indexOf.insert(e.id, static_cast<qint32>(all->events.size()));
        all->events.append(e);
    }
    cache.events = all;
    return all;
}

QVector<qint32> ChronoData::linkedEvents(qint32 docId) const {
    const auto all = events();
    QVector<qint32> found;
    auto q = m_base->query("SELECT to_id FROM link WHERE from_id = ?1");
    q->bind(1, docId);
    while (q->step()) {
        // Links to documents that are not entry events are missing from indexOf and are skipped.
        // Sorting and then unique leaves each position once, and ascending positions are date
        // order.
        const auto it = all->indexOf.constFind(static_cast<qint32>(q->int64(0)));
        if (it != all->indexOf.cend())
            found.append(it.value());
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::shared_ptr<const std::bitset<kDaysInYear>> ChronoData::daysWithEntries() const {
    ChronoCache& cache = m_base->chronoCache();
    if (cache.days)
        return cache.days;
    auto days = std::make_shared<std::bitset<kDaysInYear>>();
    // The date index alone answers this (it is read at the almanac's first day, which must
    // not wait for a walk of every entry's document).
    auto q = m_base->query("SELECT DISTINCT month, day FROM chrono_event "
                           "WHERE month IS NOT NULL AND day IS NOT NULL");
    while (q->step()) {
        // dayIndex gives -1 for an impossible pair such as 2/30 or 13/1, and that pair is skipped.
        const int at = dayIndex(q->integer(0), q->integer(1));
        if (at >= 0)
            days->set(static_cast<size_t>(at));
    }
    cache.days = days;
    return days;
}

void ChronoData::dropDay(int dayIndex) {
    ChronoCache& cache = m_base->chronoCache();
    // Does nothing until daysWithEntries has filled the cache; an out-of-range index is ignored.
    if (!cache.days || dayIndex < 0 || dayIndex >= kDaysInYear)
        return;
    // Copies the bitset instead of resetting it in place: whoever holds the earlier pointer keeps
    // seeing the day set.
    auto days = std::make_shared<std::bitset<kDaysInYear>>(*cache.days);
    days->reset(static_cast<size_t>(dayIndex));
    cache.days = days;
}

QVector<qint32> ChronoData::dayEntries(int month, int day) const {
    QVector<qint32> ids;
    auto q = m_base->query("SELECT c.doc_id FROM chrono_event AS c JOIN document AS d ON d.id = "
                           "c.doc_id WHERE c.month = ?1 AND c.day = ?2 AND d.type = 29 "
                           "ORDER BY c.year, c.seq, c.doc_id");
    q->bind(1, month).bind(2, day);
    while (q->step())
        ids.append(static_cast<qint32>(q->int64(0)));
    return ids;
}

int ChronoData::lastServedDay() const {
    return m_base->chronoCache().lastServedDay;
}

void ChronoData::setLastServedDay(int dayIndex) {
    m_base->chronoCache().lastServedDay = dayIndex;
}

QVector<ChronoData::Label> ChronoData::labels(const QVector<qint32>& ids) const {
    m_base->prefetch(ids);
    QVector<Label> out;
    out.reserve(ids.size());
    for (qint32 id : ids) {
        const auto row = m_base->findRow(id);
        if (!row)
            out.append({QString(""), QString("")});
        else
            out.append({row->title, row->part0.value_or(row->title)});
    }
    return out;
}

int ChronoData::dayIndex(int month, int day) {
    // 2000 is a leap year: 29 February gives 60 - 1 = 59, and 31 December gives 365. QDate refuses
    // 31 April and the like, which gives -1.
    const QDate d(2000, month, day);
    return d.isValid() ? d.dayOfYear() - 1 : -1;
}

void ChronoData::dateOfDay(int dayIndex, int& month, int& day) {
    // The double modulo brings negatives into range: -1 gives 365 (31 December), and 366 gives 0
    // (1 January).
    const int at = ((dayIndex % kDaysInYear) + kDaysInYear) % kDaysInYear;
    const QDate d = QDate(2000, 1, 1).addDays(at);
    month = d.month();
    day = d.day();
}

} // namespace outside
