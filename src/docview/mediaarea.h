#pragma once
// The main window's media area: which of the four players (picture, Flash movie, video and
// sound, interactive piece) shows a media item, emptying and stopping them, and the Flash
// player's own events (its keys go to the window, its menu's commands realign the buttons).
//
// No variable records the player in use: the players themselves say it (picAMP and swfAMP
// and swdAMP visible, wmpAMP enabled).
#include <QString>
#include <memory>

class QEvent;
class frmMain;
struct MainState;

namespace outside {
class MediaItem;
}

class MediaArea {
public:
    MediaArea(frmMain& window, MainState& state);
    ~MediaArea();

    void SetPicture(const std::shared_ptr<outside::MediaItem>& item, const QString& title,
                    const QString& credit);
    void RemovePicture(const std::shared_ptr<outside::MediaItem>& item);
    void StopPicture();
    // The players back to their empty state, the placeholder picture shown.
    void emptyPlayers();
    // The Flash player's hooked events: true when handled here.
    bool SWF_WindowProc(QEvent* event);
    // A command of the Flash player's context menu, after the player acted.
    void swfMenuCommand(int id);

private:
    frmMain& w;
    MainState& st;
};
