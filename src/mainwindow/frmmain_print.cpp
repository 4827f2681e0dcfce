// The main window's printing and export: the names the dialogs call, handed to the
// component.
#include "mainwindow/frmmain.h"

#include "docview/printexport.h"

bool frmMain::IsPrintable(qint32 what) const {
    return m_printExport->IsPrintable(what);
}

void frmMain::PrintExport(qint32 what, const QString& fileName) {
    m_printExport->PrintExport(what, fileName);
}

void frmMain::PrintArticle() {
    m_printExport->PrintArticle();
}
