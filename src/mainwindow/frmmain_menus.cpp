// The main window's popup menus and keys: the façade over MenuBar and MainKeys.
#include "mainwindow/frmmain.h"
#include "mainwindow/mainkeys.h"
#include "mainwindow/menubar.h"

bool frmMain::formKeyDown(QKeyEvent* e) {
    return m_keys->KeyDown(e);
}

bool frmMain::formKeyUp(QKeyEvent* e) {
    return m_keys->KeyUp(e);
}
