#pragma once
// The main window's one-time set-up of its controls: frame rules, title and tool rows,
// the chronology filter strip, the navigation column and the media area.
#include <memory>

class frmMain;
struct MainState;

class InitialLayout {
public:
    InitialLayout(frmMain& window, MainState& state);
    ~InitialLayout();

    // Runs once, from the window's load handler, before the menu-bar popups are built.
    // Nothing is trapped but the filter strip's statements: any other error ends the
    // set-up and reaches the load handler.
    void run();

private:
    void placeRulesAndRows();
    void buildChronoFilters();
    void layOutNavigationColumn();
    void placeMediaArea();
    void hookFlashPlayer();

    class FlashHook;

    frmMain& w;
    MainState& st;
    std::unique_ptr<FlashHook> m_flashHook;
};
