#include "panels/frmbiblio.h"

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
