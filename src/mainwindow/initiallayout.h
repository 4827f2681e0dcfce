#pragma once
// The main window's one-time set-up of its controls: frame rules, title and tool rows,
// the chronology filter strip, the navigation column and the media area.
#include <QPointer>
#include <array>
#include <memory>

struct MainControls;
class MediaArea;
class NavigatorPane;
class QWidget;
class WindowHook;
struct MainState;

class InitialLayout {
public:
    // The window's record of the Flash player's hook, which the shutdown removes.
    struct FlashHookRecord {
        QPointer<QWidget>& window;
        WindowHook*& hook;
    };

    // The window (its size and font) and its controls are set up; navigator is laid out and closed;
    // media sees the Flash player's events first.
    InitialLayout(const MainControls& controls, const FlashHookRecord& flashHook, MainState& state,
                  NavigatorPane& navigator, MediaArea& media);
    ~InitialLayout();

    // Runs once, from the window's load handler, before the menu-bar popups are built and
    // before the window chooses its article font.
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

    const MainControls& c;
    FlashHookRecord hookRecord;
    MainState& st;
    NavigatorPane& nav;
    MediaArea& media;
    std::unique_ptr<FlashHook> m_flashHook;
};
