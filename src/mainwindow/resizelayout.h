#pragma once
// The main window's layout at every size: the tool-row chains from the right edge, the
// archive buttons, the document area, the media players and the navigator.
class frmMain;
struct MainState;
class QWidget;

class ResizeLayout {
public:
    ResizeLayout(frmMain& window, MainState& state);
    ~ResizeLayout();

    // The window's resize handler.
    void onResize();
    // The home page's movie, the interactive piece player, and any player fitted into
    // the media area (show) or parked outside the window (not show).
    void PlaceFlash();
    void PlaceShockwave();
    void PlaceMediaControl(QWidget* control, bool show);

private:
    frmMain& w;
    MainState& st;
};
