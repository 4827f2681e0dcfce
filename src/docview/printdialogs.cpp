#include "docview/printdialogs.h"

frmPrint::frmPrint(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmPrint"));
}

frmPrint::~frmPrint() = default;

void frmPrint::Open() {}

frmExport::frmExport(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmExport"));
}

frmExport::~frmExport() = default;

frmExport* frmExport::instance() {
    return host::SingleForm<frmExport>::instance();
}

frmExport* frmExport::existing() {
    return host::SingleForm<frmExport>::existing();
}

void frmExport::Open() {}

QString frmExport::GetSaveFile(qint32) {
    return QString();
}
