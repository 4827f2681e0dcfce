#include "docview/flashsync.h"

#include "mainwindow/frmmain.h"
#include "mainwindow/mainstate.h"
#include "outside/media/flashplayer.h"

#include <QObject>

FlashSync::FlashSync(frmMain& window, MainState& state)
    : w(window), st(state), m_receiver(std::make_unique<QObject>()) {}

FlashSync::~FlashSync() = default;

void FlashSync::SyncFlashWithDoc() {}

void FlashSync::SetTimeLine() {
    w.swfTL->hide();
}

void FlashSync::swfAMP_FSCommand(const QString&, const QString&) {}
void FlashSync::swfTL_FSCommand(const QString&, const QString&) {}
void FlashSync::qzGraph_DocumentChanged() {}
void FlashSync::qzGraph_LinksRequested(const std::shared_ptr<outside::Document>&) {}
