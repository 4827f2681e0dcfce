#include "search/frmfiltre.h"

frmFiltre::frmFiltre(QWidget* parent) : host::Form(parent) {
    setObjectName(QStringLiteral("frmFiltre"));
}

frmFiltre::~frmFiltre() = default;

frmFiltre* frmFiltre::instance() {
    return host::SingleForm<frmFiltre>::instance();
}

frmFiltre* frmFiltre::existing() {
    return host::SingleForm<frmFiltre>::existing();
}
