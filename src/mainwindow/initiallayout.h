#pragma once
// The main window's one-time set-up of its controls: frame rules, title and tool rows,
// the chronology filter strip, the navigation column and the media area.
#include <QPointer>
#include <array>
#include <memory>

struct MainControls;
class MediaArea;
class NavigatorPane;
class QFrame;
class QLabel;
class QWidget;
class WindowHook;
class tlmAtlas;
class tlmAutoCompList;
class tlmClassif;
class tlmDragger;
class tlmDynMenu;
class tlmPicList;
class tlmPicture;
class tlmSimpleButton;
class tlmTitle;
class tlmVirtualList;
struct MainState;

namespace host {
class LineShape;
}

namespace outside {
class ChronoView;
class FlashPlayer;
class GraphView;
class MediaPlayer;
class ShockwavePlayer;
} // namespace outside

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
