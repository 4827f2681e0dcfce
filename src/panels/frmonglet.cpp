#include "panels/frmonglet.h"

frmOnglet::frmOnglet(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmOnglet"));
}

frmOnglet::~frmOnglet() = default;
