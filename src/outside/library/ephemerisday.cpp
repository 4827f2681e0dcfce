#include "outside/library/ephemerisday.h"

#include "outside/library/errors.h"

namespace outside {

EphemerisDay::EphemerisDay(BasePtr base) : DocumentList(std::move(base), nullptr) {}

void EphemerisDay::SetDate(qint16, qint16) {
    raiseNotAvailable(QStringLiteral("EphemerisDay.SetDate"));
}

} // namespace outside
