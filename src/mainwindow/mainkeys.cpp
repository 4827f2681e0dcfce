#include "mainwindow/mainkeys.h"

#include "mainwindow/frmmain.h"

MainKeys::MainKeys(frmMain& window, MainState& state) : w(window), st(state) {}

MainKeys::~MainKeys() = default;

bool MainKeys::KeyUp(QKeyEvent* e) {
    Q_UNUSED(e);
    return false;
}
