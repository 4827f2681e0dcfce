// The looks of the main window's controls: colours, fonts, pictures, toggles and the
// settings of the menus and lists, as the window's design gives them.
#include "mainwindow/frmmain.h"

void frmMain::applyDesign() {}
