#include "outside/chrono/chronoview.h"

#include "outside/library/contentbase.h"
#include "outside/library/errors.h"

#include <cmath>

namespace outside {

ChronoView::ChronoView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("qzChrono"));
}

ChronoView::~ChronoView() = default;

void ChronoView::setContentBase(std::shared_ptr<ContentBase> base) {
    m_base = std::move(base);
}

void ChronoView::Init() {
    m_initialised = true;
}

void ChronoView::SelectEvent(qint32 id) {
    m_selected = id;
}

void ChronoView::SetFilter(qint32 docId) {
    m_filter = docId < 1 ? -1 : docId;
}

void ChronoView::Next() {}

void ChronoView::Previous() {}

double ChronoView::CurrentDate() const {
    return m_currentDate;
}

void ChronoView::setCurrentDate(double year) {
    const double whole = std::floor(year);
    // Written this way round so that a NaN is refused too.
    if (!(whole >= -32768.0 && whole <= 32767.0))
        outside::raise(code::InvalidArgument,
                       QStringLiteral("Année hors de la chronologie : %1").arg(year));
    m_currentDate = year;
}

qint32 ChronoView::GoToIndex() const {
    return m_goToIndex;
}

void ChronoView::setGoToIndex(qint32 index) {
    m_goToIndex = index;
}

qint32 ChronoView::PageSize() const {
    return 6;
}

qint32 ChronoView::FirstVisible() const {
    return 0;
}

qint32 ChronoView::Count() const {
    return 0;
}

QList<qint32> ChronoView::visibleEvents() const {
    return {};
}

QRect ChronoView::eventRect(qint32) const {
    return {};
}

} // namespace outside
