// The main window's layout per document type.
#include "mainwindow/frmmain.h"

#include "controls/tlmtitle.h"

void frmMain::InitLayout() {}

void frmMain::setDocumentType(qint32 t) {
    if (t == m_state.m_LayoutType || (IsArticleType(t) && IsArticleType(m_state.m_LayoutType)))
        return;
    m_state.m_LayoutType = t;
    lblTitle->setVisible(t != 0);
}

void frmMain::ResetMediaButtons(qint32 t) {
    Q_UNUSED(t);
}

void frmMain::UpdateLeftCorner() {}
