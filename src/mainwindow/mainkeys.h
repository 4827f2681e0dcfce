#pragma once
// The main window's keyboard shortcuts: one handler of every key released in the window
// or any of its controls, seen before the focused control does.
#include <QtGlobal>

class QKeyEvent;
class frmMain;
struct MainState;

class MainKeys {
public:
    MainKeys(frmMain& window, MainState& state);
    ~MainKeys();

    // True when the key is consumed: the focused control does not see its release.
    bool KeyUp(QKeyEvent* e);

private:
    frmMain& w;
    MainState& st;
};
