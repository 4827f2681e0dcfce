// The main window's side buttons: the names other windows call, handed to the component.
#include "mainwindow/frmmain.h"

#include "panels/frmonglet.h"
#include "panels/neighbours.h"

void frmMain::ShowLinksInAssistant(const std::shared_ptr<outside::DocumentList>& dl,
                                   const std::shared_ptr<outside::Document>& doc,
                                   qint32 indexToSelect) {
    neighbours::ShowLinks(m_OngletWnd, dl, doc, indexToSelect);
}
