// The main window's popup menus and keys: the façade over MenuBar and MainKeys.
#include "mainwindow/frmmain.h"
#include "mainwindow/mainkeys.h"
#include "mainwindow/menubar.h"

void frmMain::ppNav_ItemSelect(qint32 value) {
    m_menuBar->ppNav_ItemSelect(value);
}

bool frmMain::formKeyDown(QKeyEvent* e) {
    return m_keys->KeyDown(e);
}

bool frmMain::formKeyUp(QKeyEvent* e) {
    return m_keys->KeyUp(e);
}
