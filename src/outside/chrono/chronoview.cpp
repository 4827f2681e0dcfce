#include "outside/chrono/chronoview.h"

#include "outside/library/errors.h"

#include <cmath>

namespace outside {

ChronoView::ChronoView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("qzChrono"));
}

void ChronoView::Init() {
    m_initialised = true;
}

void ChronoView::setCurrentDate(double year) {
    const double whole = std::floor(year);
    // Written this way round so that a NaN is refused too.
    if (!(whole >= -32768.0 && whole <= 32767.0))
        outside::raise(code::InvalidArgument,
                       QStringLiteral("Année hors de la chronologie : %1").arg(year));
    m_currentDate = year;
}

} // namespace outside
