#include "mainwindow/resizelayout.h"

#include "mainwindow/frmmain.h"

ResizeLayout::ResizeLayout(frmMain& window, MainState& state) : w(window), st(state) {}

ResizeLayout::~ResizeLayout() = default;

void ResizeLayout::onResize() {}

void ResizeLayout::PlaceFlash() {}

void ResizeLayout::PlaceShockwave() {}

void ResizeLayout::PlaceMediaControl(QWidget* control, bool show) {
    Q_UNUSED(control);
    Q_UNUSED(show);
}
