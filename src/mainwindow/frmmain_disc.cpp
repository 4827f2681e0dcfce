// The main window's answer to the content base's disc request.
#include "mainwindow/frmmain.h"

#include "core/ui/frmdialog.h"
#include "docview/frmsecond.h"
#include "host/error.h"

void frmMain::m_Tlm_AskForCD(qint16 numCD, QString& bStrPath, bool& Cancel) {
    // A request that could not be put to the reader is a cancel, never a silent "go on".
    Cancel = true;
    host::guarded(
        [&] {
            // The media players stop here, before the disc they may be reading goes: the
            // media area calls its StopPicture at this point once it exists.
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
        QStringLiteral("frmMain.m_Tlm_AskForCD"));
}
