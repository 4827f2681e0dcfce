// The main window's side buttons: the names other windows call, handed to the component.
#include "mainwindow/frmmain.h"

#include "controls/tlmsimplebutton.h"
#include "docview/articlecommands.h"
#include "docview/sidewindows.h"
#include "panels/frmonglet.h"

void frmMain::GetSommaireRect(qint32& x, qint32& y, qint32& w, qint32& h) const {
    const SideWindows::Rect r = m_sideWindows->GetSommaireRect();
    x = r.x;
    y = r.y;
    w = r.w;
    h = r.h;
}

void frmMain::enableMediasButton() {
    cmdMedias->setEnabled(true);
}

void frmMain::showSecondaryViewerMenu(const QString& selected, const QPoint& at) {
    m_articleCommands->showSecondaryViewerMenu(selected, at);
}

void frmMain::ShowLinksInAssistant(const std::shared_ptr<outside::DocumentList>& dl,
                                   const std::shared_ptr<outside::Document>& doc,
                                   qint32 indexToSelect) {
    if (m_OngletWnd)
        m_OngletWnd->DisplayList(dl, doc, indexToSelect);
}
