#include "mainwindow/navigator.h"

#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/frmmain.h"
#include "outside/library/library.h"

#include <QFrame>

NavigatorPane::NavigatorPane(frmMain& window, MainState& state) : w(window), st(state) {}

NavigatorPane::~NavigatorPane() = default;

void NavigatorPane::ApplyDocList(const std::shared_ptr<outside::DocumentList>& dl) {
    st.m_DocList = dl;
    w.tltList->setDocList(dl);
}

bool NavigatorPane::Navigator() const {
    return !w.frmNavig[0]->isHidden();
}

void NavigatorPane::setNavigator(bool show) {
    w.frmNavig[0]->setVisible(show);
}

void NavigatorPane::UpdateResultCount() {}

void NavigatorPane::LayoutNavigator() {}
