// The main window's answer to the content base's disc request.
#include "mainwindow/frmmain.h"

#include "core/ui/frmdialog.h"
#include "docview/frmsecond.h"
#include "docview/mediaarea.h"
#include "host/error.h"
#include "outside/media/shockwaveplayer.h"

void frmMain::m_Tlm_AskForCD(qint16 numCD, QString& bStrPath, bool& Cancel) {
    // A request that could not be put to the reader is a cancel, never a silent "go on".
    Cancel = true;
    host::guarded(
        [&] {
            // Every player stops and lets its file go before the disc it may be reading
            // does; nothing of the old disc's media stays on screen behind the request.
            host::ignoringErrors([this] { m_mediaArea->StopPicture(); });
            host::ignoringErrors([this] { m_mediaArea->emptyPlayers(); });
            host::ignoringErrors([this] { swdAMP->clear(); });
            host::ignoringErrors([this] { swdAMP->hide(); });
            AskForDisk(numCD, bStrPath, Cancel);
            if (Cancel)
                return;
            // The hit sets belong to the old data. The field itself: no display or button
            // update.
            m_state.m_Hilites = nullptr;
            emit DiscChanged();
            if (m_secondWnd)
                m_secondWnd->setHilites(nullptr);
        },
        QStringLiteral("m_Tlm.AskForCD"));
}
