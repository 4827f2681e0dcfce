#include "mainwindow/typelayout.h"

#include "controls/tlmtitle.h"
#include "mainwindow/frmmain.h"

TypeLayout::TypeLayout(frmMain& window, MainState& state) : w(window), st(state) {}

TypeLayout::~TypeLayout() = default;

void TypeLayout::apply(qint32 t) {
    if (t == st.m_LayoutType ||
        (frmMain::IsArticleType(t) && frmMain::IsArticleType(st.m_LayoutType)))
        return;
    st.m_LayoutType = t;
    w.lblTitle->setVisible(t != 0);
}

void TypeLayout::ResetMediaButtons(qint32 t) {
    Q_UNUSED(t);
}

void TypeLayout::UpdateLeftCorner() {}
