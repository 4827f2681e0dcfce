#include "panels/tlmephemeride.h"

#include "outside/library/document.h"

tlmEphemeride::tlmEphemeride(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

tlmEphemeride::~tlmEphemeride() = default;

void tlmEphemeride::SetDate(qint32 day, qint32 month) {
    Q_UNUSED(day);
    Q_UNUSED(month);
}
