#include "search/frmsearchin.h"

frmSearchIn::frmSearchIn(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSearchIn"));
}

frmSearchIn::~frmSearchIn() = default;

frmSearchIn* frmSearchIn::instance() {
    return host::SingleForm<frmSearchIn>::instance();
}
