#include "docview/mediaarea.h"

#include "mainwindow/frmmain.h"
#include "outside/library/library.h"

MediaArea::MediaArea(frmMain& window, MainState& state) : w(window), st(state) {}

MediaArea::~MediaArea() = default;

void MediaArea::SetPicture(const std::shared_ptr<outside::MediaItem>& item, const QString& title,
                           const QString& credit) {
    Q_UNUSED(item);
    Q_UNUSED(title);
    Q_UNUSED(credit);
}

void MediaArea::RemovePicture(const std::shared_ptr<outside::MediaItem>& item) {
    Q_UNUSED(item);
}

void MediaArea::StopPicture() {}

void MediaArea::emptyPlayers() {}

bool MediaArea::SWF_WindowProc(QEvent* event) {
    Q_UNUSED(event);
    return false;
}

void MediaArea::swfMenuCommand(int id) {
    Q_UNUSED(id);
}
