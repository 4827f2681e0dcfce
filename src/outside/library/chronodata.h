#pragma once
// The one reader of the base's dated events (chrono_event) behind the chronology control
// and the almanac day. What both read more than once (every event in date order, the days
// of the year that have entries) is read once per opening of the base and kept with it.
#include "outside/library/basedata.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <bitset>
#include <memory>

namespace outside {

// Days of the calendar of 2000 (a leap year), 1 January = 0 .. 31 December = 365.
inline constexpr int kDaysInYear = 366;

struct ChronoEvent {
    qint32 id = 0;
    qint16 year = 0;
    qint8 month = 0; // 0: an event known to the year only
    qint8 day = 0;
};

// Every event of the base by year, month, day, seq (an event known to the year only
// first in its year), and where each id stands in that order.
struct ChronoEvents {
    QVector<ChronoEvent> events;
    QHash<qint32, qint32> indexOf;
};

// What is kept of the chronology with the open base (BaseData::chronoCache).
struct ChronoCache {
    std::shared_ptr<const ChronoEvents> events;
    std::shared_ptr<const std::bitset<kDaysInYear>> days;
    // The last day the almanac served (-1 none yet): a step back from it to an empty day
    // goes on backwards.
    int lastServedDay = -1;
};

class ChronoData {
public:
    explicit ChronoData(BasePtr base) : m_base(std::move(base)) {}

    std::shared_ptr<const ChronoEvents> events() const;
    // The indexes (in events()) of the events among docId's links, ascending, each once;
    // empty for a document the base lacks or without such links.
    QVector<qint32> linkedEvents(qint32 docId) const;

    // The days of the 2000 calendar on which at least one event is dated.
    std::shared_ptr<const std::bitset<kDaysInYear>> daysWithEntries() const;
    // The events dated to that day and month, by year then seq.
    QVector<qint32> dayEntries(int month, int day) const;
    int lastServedDay() const;
    void setLastServedDay(int dayIndex);

    // The date label (title) and the one-line text (part 0) of each id, read in one
    // statement for those not read yet; an id the base lacks gives two empty texts.
    struct Label {
        QString title;
        QString text;
    };
    QVector<Label> labels(const QVector<qint32>& ids) const;

    // Day index of a date of the 2000 calendar (month 1..12, day 1..31), -1 when there is
    // no such day.
    static int dayIndex(int month, int day);
    // Month and day of a day index (taken modulo 366).
    static void dateOfDay(int dayIndex, int& month, int& day);

private:
    BasePtr m_base;
};

} // namespace outside
