// The main window's navigation modes and navigator: the façade's names, handed to the
// components that do the work.
#include "mainwindow/frmmain.h"
#include "mainwindow/navigator.h"
#include "mainwindow/sections.h"

void frmMain::setNavMode(qint32 mode) {
    m_sections->setNavMode(mode);
}

bool frmMain::Navigator() const {
    return m_navigator->Navigator();
}

void frmMain::setNavigator(bool show) {
    m_navigator->setNavigator(show);
}
