#pragma once
// The main window's media area: which of the four players (picture, Flash movie, video and
// sound, interactive piece) shows a media item, emptying and stopping them, and the Flash
// player's own events (its keys go to the window, its menu's commands realign the buttons).
//
// No variable records the player in use: the players themselves say it (picAMP and swfAMP
// and swdAMP visible, wmpAMP enabled).
#include <QMetaObject>
#include <QString>
#include <array>
#include <memory>

class FlashSync;
class MainWindowPort;
class MediaControls;
class MediaPlacement;
class QEvent;
class QFrame;
class QWidget;
class tlmPicture;
class tlmSimpleButton;
class tlmZoom;

// The video frame's top in the window's normal layout (it spans the client area below the
// media buttons; at 0 it covers the whole client area, in full screen).
inline constexpr int kVideoFrameTop = 130;
struct MainState;

namespace host {
class Error;
}
namespace outside {
class FlashPlayer;
class MediaItem;
class MediaPlayer;
class ShockwavePlayer;
} // namespace outside

class MediaArea {
public:
    // What it drives: the four players, the video's frame, the buttons each player sets;
    // the window receives the keys the Flash player is given.
    struct Controls {
        QWidget& window;
        QFrame* frmArticle;
        tlmPicture* picAMP;
        outside::FlashPlayer* swfAMP;
        QFrame* frmWMP;
        outside::MediaPlayer* wmpAMP;
        outside::ShockwavePlayer* swdAMP;
        tlmSimpleButton* cmdPlay;
        tlmSimpleButton* cmdStop;
        tlmSimpleButton* cmdMedZoom;
        tlmSimpleButton* cmdAnalyse;
        tlmSimpleButton* cmdPlaySon;
        tlmSimpleButton* cmdPlayCommentaire;
        tlmZoom* cmdZoom;
        std::array<tlmSimpleButton*, 3> cmdAtlasFrames;
        QFrame* frmBackCmdFrames;
    };

    MediaArea(const Controls& controls, MainState& state, MediaControls& mediaControls,
              FlashSync& flashSync, MainWindowPort& window);
    ~MediaArea();
    // The window's layout, which places the players, is made after the document view:
    // given before any media is shown.
    void attach(MediaPlacement& placement) { place = &placement; }

    // Shows item in the player of its kind (nothing for another kind or none) and sets that
    // player's buttons; a non-empty title and credit replace the picture's full-screen
    // caption and credit line. A failing step is passed over, except a missing file (the
    // DVD-Rom message, the players emptied) and a file on another disc (emptied silently).
    void SetPicture(const std::shared_ptr<outside::MediaItem>& item, const QString& title,
                    const QString& credit);
    // Stops and parks the players that item (nullptr: none) does not use; the picture is
    // always parked.
    void RemovePicture(const std::shared_ptr<outside::MediaItem>& item);
    // Stops every player and releases the play buttons; the picture and a stopped movie stay.
    void StopPicture();
    // The players back to their empty state, the placeholder picture shown in the media area
    // and the play buttons idle.
    void emptyPlayers();
    // The video frame back in the media area from the full screen (still shown, or still
    // parked when it is hidden).
    void placeVideoFrame();
    // The Flash player's hooked events: true when handled here.
    bool SWF_WindowProc(QEvent* event);
    // A command of the Flash player's context menu, after the player acted.
    void swfMenuCommand(int id);

private:
    // The picture in the media area, or small beside the article.
    void placePicture();
    // The failure rule of SetPicture: true when the failure ends it (the players emptied).
    bool endsOnFailure(const host::Error& error, const QString& path);

    // SetPicture, one function a player; each runs its steps through the call's Steps.
    class Steps;
    void showPicture(Steps& step, outside::MediaItem& item);
    void playMovie(Steps& step);
    void playVideo(Steps& step);
    void playSound(Steps& step, outside::MediaItem& item);
    void openPiece(Steps& step);

    Controls c;
    MainState& st;
    MediaControls& controls;
    FlashSync& flash;
    MainWindowPort& win;
    MediaPlacement* place = nullptr;
    QMetaObject::Connection m_menuCommand;
    QMetaObject::Connection m_loading;
    // The reader was told that this machine plays no sound: once a run is enough.
    bool m_silenceSaid = false;
};
