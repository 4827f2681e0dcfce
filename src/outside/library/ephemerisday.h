#pragma once
// The almanac's entries of one day: the chronology entries dated to that day and month,
// by year then by their order within the year. Days are those of the calendar of 2000.
#include "outside/library/documentlist.h"

namespace outside {

class EphemerisDay : public DocumentList {
public:
    explicit EphemerisDay(BasePtr base);
    // day, month; (-1, -1) = the library's default day. An impossible date raises 103.
    void SetDate(qint16 day, qint16 month);
    // The day actually loaded.
    qint16 Month() const { return m_month; }
    qint16 Day() const { return m_day; }

private:
    qint16 m_day = 0;
    qint16 m_month = 0;
};

} // namespace outside
