// The main window's buttons that open the side windows.
#include "mainwindow/frmmain.h"

void frmMain::cmdSources_Click() {}

void frmMain::cmdLegende_Click() {}

void frmMain::cmdSom_Click() {}
