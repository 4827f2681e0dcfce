#pragma once
// The main window's one-time set-up of its controls: frame rules, title and tool rows,
// the chronology filter strip, the navigation column and the media area.
class frmMain;
struct MainState;

class InitialLayout {
public:
    InitialLayout(frmMain& window, MainState& state);
    ~InitialLayout();

    // Runs once, from the window's load handler.
    void run();

private:
    frmMain& w;
    MainState& st;
};
