// The main window's media area and media controls: the names other windows call, handed to
// the two components.
#include "mainwindow/frmmain.h"

#include "docview/flashsync.h"
#include "docview/mediaarea.h"
#include "docview/mediacontrols.h"
#include "docview/sidewindows.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"

// Picture requests are passed on unchanged to the media area, which holds the picture being shown;
// remove, set and stop all act on it.
void frmMain::RemovePicture(const std::shared_ptr<outside::MediaItem>& item) {
    m_mediaArea->RemovePicture(item);
}

void frmMain::SetPicture(const std::shared_ptr<outside::MediaItem>& item, const QString& title,
                         const QString& credit) {
    m_mediaArea->SetPicture(item, title, credit);
}

void frmMain::StopPicture() {
    m_mediaArea->StopPicture();
}

// Timeline and document sync are both handed to the flash sync component.
void frmMain::SetTimeLine() {
    m_flashSync->SetTimeLine();
}

void frmMain::SyncFlashWithDoc() {
    m_flashSync->SyncFlashWithDoc();
}

// The media area's answer is returned as it comes, so the caller sees exactly what the media area
// decided for the event.
bool frmMain::SWF_WindowProc(QEvent* event) {
    return m_mediaArea->SWF_WindowProc(event);
}

// Frame buttons, full screen and play watching all go to the media controls component.
void frmMain::Update_CmdFrames() {
    m_mediaControls->Update_CmdFrames();
}

void frmMain::SetWmpFullScreen(bool full) {
    m_mediaControls->SetWmpFullScreen(full);
}

void frmMain::StartPlayWatch() {
    m_mediaControls->StartPlayWatch();
}

void frmMain::EndPlayWatch() {
    m_mediaControls->EndPlayWatch();
}

// The index is passed by reference, so any change the side windows make to it reaches the caller.
qint32 frmMain::ShowContextMedia(qint32& index, qint32 docId) {
    return m_sideWindows->ShowContextMedia(index, docId);
}
