// The main window's popup menus and keys: the façade over MenuBar and MainKeys.
#include "mainwindow/frmmain.h"
#include "mainwindow/mainkeys.h"
#include "mainwindow/menubar.h"

void frmMain::InitPopupMenus() {
    m_menuBar->InitPopupMenus();
}

void frmMain::ppNav_ItemSelect(qint32 value) {
    m_menuBar->ppNav_ItemSelect(value);
}

void frmMain::ppHist_ItemSelect(int index) {
    m_menuBar->ppHist_ItemSelect(index);
}

void frmMain::ppHistReq_ItemSelect(const QString& caption, qint32 value) {
    m_menuBar->ppHistReq_ItemSelect(caption, value);
}

void frmMain::ppFind_ItemSelect(qint32 value) {
    m_menuBar->ppFind_ItemSelect(value);
}

void frmMain::ppTool_ItemSelect(qint32 value) {
    m_menuBar->ppTool_ItemSelect(value);
}

bool frmMain::formKeyDown(QKeyEvent* e) {
    return m_keys->KeyDown(e);
}

bool frmMain::formKeyUp(QKeyEvent* e) {
    return m_keys->KeyUp(e);
}
