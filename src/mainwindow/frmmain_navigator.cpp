// The main window's navigation modes and navigator: what the rest of the window needs of
// them before the navigator and its lists are built.
#include "mainwindow/frmmain.h"

#include "listcontrols/tlmvirtuallist.h"
#include "outside/library/library.h"

#include <QFrame>

void frmMain::setNavMode(qint32 mode) {
    m_state.m_NavMode = mode;
    m_state.bThematic = mode != 0 && mode != 10 && mode != 80 && mode != 90 && mode != 110;
}

bool frmMain::Navigator() const {
    return !frmNavig[0]->isHidden();
}

void frmMain::setNavigator(bool show) {
    frmNavig[0]->setVisible(show);
}

void frmMain::ApplyDocList(const std::shared_ptr<outside::DocumentList>& dl) {
    m_state.m_DocList = dl;
    tltList->setDocList(dl);
}
