// The main window's media area: the services the document display calls.
#include "mainwindow/frmmain.h"

#include "outside/library/library.h"
#include "outside/media/flashplayer.h"

void frmMain::RemovePicture(const std::shared_ptr<outside::MediaItem>& item) {
    Q_UNUSED(item);
}

void frmMain::SetPicture(const std::shared_ptr<outside::MediaItem>& item, const QString& title,
                         const QString& credit) {
    Q_UNUSED(item);
    Q_UNUSED(title);
    Q_UNUSED(credit);
}

void frmMain::StopPicture() {}

void frmMain::PlayPicture() {}

// Only hides the timeline player; nothing here loads a movie into it or shows it.
void frmMain::SetTimeLine() {
    swfTL->hide();
}

void frmMain::SyncFlashWithDoc() {}

// Returns false for every event, so none is marked as handled here.
bool frmMain::SWF_WindowProc(QEvent* event) {
    Q_UNUSED(event);
    return false;
}
