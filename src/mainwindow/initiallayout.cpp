#include "mainwindow/initiallayout.h"

#include "mainwindow/frmmain.h"

InitialLayout::InitialLayout(frmMain& window, MainState& state) : w(window), st(state) {}

InitialLayout::~InitialLayout() = default;

void InitialLayout::run() {}
