#include "docview/frmsecond.h"

frmSecond::frmSecond(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSecond"));
    // Closed by the user it hides; the main window's own windows stay for the run.
    setCloseMeansHide(true);
}

frmSecond::~frmSecond() = default;

void frmSecond::DisplayDocument(const std::shared_ptr<outside::Document>& doc, qint32 context) {
    Q_UNUSED(doc);
    Q_UNUSED(context);
}
