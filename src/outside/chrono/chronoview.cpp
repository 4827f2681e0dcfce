#include "outside/chrono/chronoview.h"

namespace outside {

ChronoView::ChronoView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("qzChrono"));
}

void ChronoView::Init() {
    m_initialised = true;
}

} // namespace outside
