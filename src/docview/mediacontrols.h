#pragma once
// The buttons around the media area (play, stop, magnifier, analysis, drawing levels,
// interactivity, the two sound buttons, the lab page), the media strip, the play watch
// that keeps the buttons in step with a playing Flash movie, and the video player's
// events (play states, its right-button menu, full screen).
#include <QtGlobal>
#include <memory>

class QObject;
class frmMain;
class tlmSimpleButton;
struct MainState;

namespace outside {
class Document;
}

class MediaControls {
public:
    // Connects the buttons', the strip's and the players' events.
    MediaControls(frmMain& window, MainState& state);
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

    frmMain& w;
    MainState& st;
    // Receives the connected signals: they end with this object, before the controls go.
    std::unique_ptr<QObject> m_receiver;
    // The play watch's tick is running: a watch ended then is released once it returns.
    bool m_inTick = false;
};
