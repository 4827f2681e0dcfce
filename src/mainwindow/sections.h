#pragma once
// The navigation modes: the home page and the eleven sections, the section button that
// opens the current section's home page, and the sections menu.
#include <QtGlobal>

class frmMain;
struct MainState;

class SectionModes {
public:
    SectionModes(frmMain& window, MainState& state);
    ~SectionModes();

    // Switches the mode; the current mode again does nothing.
    void setNavMode(qint32 mode);

private:
    frmMain& w;
    MainState& st;
};
