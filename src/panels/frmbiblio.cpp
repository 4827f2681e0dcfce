#include "panels/frmbiblio.h"

#include "outside/library/errors.h"

frmBiblio::frmBiblio(QWidget* parent) : host::Form(parent) {
    setObjectName(QStringLiteral("frmBiblio"));
}

frmBiblio::~frmBiblio() = default;

frmBiblio* frmBiblio::instance() {
    return host::SingleForm<frmBiblio>::instance();
}

frmBiblio* frmBiblio::existing() {
    return host::SingleForm<frmBiblio>::existing();
}

void frmBiblio::showAssistant() {
    outside::raiseNotAvailable(QStringLiteral("l'assistant de bibliothèque"));
}
