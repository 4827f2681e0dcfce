// The main window's link commands.
#include "mainwindow/frmmain.h"

bool frmMain::DoCommandHotspot(const QString& cmd,
                               const std::shared_ptr<outside::DocumentList>& dl) {
    Q_UNUSED(cmd);
    Q_UNUSED(dl);
    return false;
}
