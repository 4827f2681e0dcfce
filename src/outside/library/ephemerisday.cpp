#include "outside/library/ephemerisday.h"

#include "host/services.h"
#include "outside/library/chronodata.h"
#include "outside/library/errors.h"

#include <QDate>

namespace outside {

namespace {

// The first day from start (itself included), stepping by step and wrapping, that has
// entries; start when none has.
int walkToEntries(const std::bitset<kDaysInYear>& days, int start, int step) {
    if (days.none())
        return start;
    int at = start;
    for (int i = 0; i < kDaysInYear; ++i) {
        if (days.test(static_cast<size_t>(at)))
            return at;
        at = (at + step + kDaysInYear) % kDaysInYear;
    }
    return start;
}

} // namespace

EphemerisDay::EphemerisDay(BasePtr base) : DocumentList(std::move(base), nullptr) {}

void EphemerisDay::SetDate(qint16 day, qint16 month) {
    ChronoData chrono(m_base);
    int at = -1;
    if (day == -1 && month == -1) {
        const QDate today = host::appClock().now().date();
        at = ChronoData::dayIndex(today.month(), today.day());
        if (at < 0) // a clock without a valid date: the year's first day
            at = 0;
        at = walkToEntries(*chrono.daysWithEntries(), at, 1);
    } else {
        at = ChronoData::dayIndex(month, day);
        if (at < 0)
            raise(code::InvalidArgument,
                  QStringLiteral("Date impossible pour l'éphéméride : jour %1, mois %2")
                      .arg(day)
                      .arg(month));
        // Never an empty day while some day has entries: the almanac's date label, sized
        // to its text, would be blank and could no longer be clicked to move on. A step
        // back from the day served last goes on backwards; any other empty day forwards.
        const int last = chrono.lastServedDay();
        const bool back = last >= 0 && at == (last + kDaysInYear - 1) % kDaysInYear;
        at = walkToEntries(*chrono.daysWithEntries(), at, back ? -1 : 1);
    }
    int m = 0, d = 0;
    ChronoData::dateOfDay(at, m, d);
    auto data = std::make_shared<ListData>();
    for (qint32 id : chrono.dayEntries(m, d))
        data->entries.append({id, -1});
    setRoot(std::move(data));
    m_month = static_cast<qint16>(m);
    m_day = static_cast<qint16>(d);
    chrono.setLastServedDay(at);
}

} // namespace outside
