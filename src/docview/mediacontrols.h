#pragma once
// The buttons around the media area (play, stop, magnifier, analysis, drawing levels,
// interactivity, the two sound buttons, the lab page), the media strip, the play watch
// that keeps the buttons in step with a playing Flash movie, and the video player's
// events (play states, its right-button menu, full screen).
#include <QObject>
#include <QtGlobal>
#include <array>
#include <memory>

class CTimer;
class MainWindowPort;
class MediaArea;
class QAction;
class QFrame;
class QMenu;
class QObject;
class QWidget;
class SideWindows;
class tlmPicList;
class tlmPicture;
class tlmSimpleButton;
struct MainState;

namespace outside {
class Document;
class FlashPlayer;
class MediaPlayer;
class ShockwavePlayer;
} // namespace outside

class MediaControls {
public:
    // What it drives: the media buttons, the strip, the four players, the video's frame and
    // menu, and the window's play watch (created on the window when first needed); the
    // window's size bounds the video in full screen.
    struct Controls {
        QWidget& window;
        tlmSimpleButton* cmdPlay;
        tlmSimpleButton* cmdStop;
        tlmSimpleButton* cmdMedZoom;
        tlmSimpleButton* cmdAnalyse;
        tlmSimpleButton* cmdInteractivite;
        tlmSimpleButton* cmdPlaySon;
        tlmSimpleButton* cmdPlayCommentaire;
        tlmSimpleButton* cmdPlayLabo;
        std::array<tlmSimpleButton*, 2> cmdFrames;
        tlmPicList* plMedia;
        QFrame* frmArticle;
        tlmPicture* picAMP;
        outside::FlashPlayer* swfAMP;
        QFrame* frmWMP;
        outside::MediaPlayer* wmpAMP;
        outside::ShockwavePlayer* swdAMP;
        QMenu* mnuWMP;
        std::array<QAction*, 3> mnuWMP_Zoom;
        QAction* mnuWMP_FullScreen;
        std::unique_ptr<CTimer>& tmrSWF;
    };

    // Connects the buttons', the strip's and the players' events. The media area, which
    // calls back into these controls, is handed over by attach() before any event.
    MediaControls(const Controls& controls, MainState& state, SideWindows& sideWindows,
                  MainWindowPort& window);
    void attach(MediaArea& mediaArea) { area = &mediaArea; }
    ~MediaControls();

    void cmdPlay_Click();
    void cmdStop_Click();
    void cmdMedZoom_Click();
    void cmdAnalyse_Click();
    void cmdFrames_Click(int index);
    void cmdInteractivite_Click();
    void cmdPlaySon_Click();
    void cmdPlayCommentaire_Click();
    void cmdPlayLabo_Click();
    // Enables the drawing-level buttons from the Flash movie's current frame.
    void Update_CmdFrames();

    // The media strip: a press on a thumbnail, a double click.
    void plMedia_PreviewClick(const std::shared_ptr<outside::Document>& doc, int index);
    void plMedia_PreviewDblClick(const std::shared_ptr<outside::Document>& doc, int index);

    // The Flash player's ready state (4: loaded).
    void swfAMP_OnReadyStateChange(qint32 state);

    // The play watch (100 ms) of a playing Flash movie: one at a time.
    void StartPlayWatch();
    void EndPlayWatch();
    void tmrSWF_ThatTime();

    // The video player.
    void wmpAMP_PlayStateChange(qint32 oldState, qint32 newState);
    // A file the player could not decode: said once, its buttons stopped.
    void wmpAMP_Error();
    void wmpAMP_MouseButton(qint16 button, qint16 shift, qint32 x, qint32 y);
    void mnuWMP_Zoom_Click(int index);
    void mnuWMP_FullScreen_Click();
    void SetWmpFullScreen(bool full);

private:
    // A sound button's click (cmdPlaySon or cmdPlayCommentaire).
    void playSound(tlmSimpleButton* button);

    Controls c;
    MainState& st;
    MediaArea* area = nullptr;
    SideWindows& side;
    MainWindowPort& win;
    // The play watch's tick is running: a watch ended then is released once it returns.
    bool m_inTick = false;
    // The connections' receiver, last so that it goes first and takes them with it.
    QObject m_receiver;
};
