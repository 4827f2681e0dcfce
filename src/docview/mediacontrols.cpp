#include "docview/mediacontrols.h"

#include "mainwindow/frmmain.h"
#include "outside/library/library.h"

MediaControls::MediaControls(frmMain& window, MainState& state) : w(window), st(state) {}

MediaControls::~MediaControls() = default;

void MediaControls::cmdPlay_Click() {}
void MediaControls::cmdStop_Click() {}
void MediaControls::cmdMedZoom_Click() {}
void MediaControls::cmdAnalyse_Click() {}
void MediaControls::cmdFrames_Click(int index) {
    Q_UNUSED(index);
}
void MediaControls::cmdInteractivite_Click() {}
void MediaControls::cmdPlaySon_Click() {}
void MediaControls::cmdPlayCommentaire_Click() {}
void MediaControls::cmdPlayLabo_Click() {}
void MediaControls::Update_CmdFrames() {}

void MediaControls::plMedia_PreviewClick(const std::shared_ptr<outside::Document>& doc, int index) {
    Q_UNUSED(doc);
    Q_UNUSED(index);
}

void MediaControls::plMedia_PreviewDblClick(const std::shared_ptr<outside::Document>& doc,
                                            int index) {
    Q_UNUSED(doc);
    Q_UNUSED(index);
}

void MediaControls::swfAMP_OnReadyStateChange(qint32 state) {
    Q_UNUSED(state);
}

void MediaControls::StartPlayWatch() {}
void MediaControls::EndPlayWatch() {}
void MediaControls::tmrSWF_ThatTime() {}

void MediaControls::wmpAMP_PlayStateChange(qint32 oldState, qint32 newState) {
    Q_UNUSED(oldState);
    Q_UNUSED(newState);
}

void MediaControls::wmpAMP_MouseButton(qint16 button, qint16 shift, qint32 x, qint32 y) {
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
}

void MediaControls::mnuWMP_Zoom_Click(int index) {
    Q_UNUSED(index);
}

void MediaControls::mnuWMP_FullScreen_Click() {}

void MediaControls::SetWmpFullScreen(bool full) {
    Q_UNUSED(full);
}
