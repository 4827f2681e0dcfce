// The main window's popup menus.
#include "mainwindow/frmmain.h"

void frmMain::InitPopupMenus() {}
