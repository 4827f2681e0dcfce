// The main window's link commands and context jumps.
#include "mainwindow/frmmain.h"

#include "docview/linkcommands.h"
#include "docview/mainlinkactions.h"

// A fresh action set and command runner are built for each call; the returned flag says whether
// the command was taken.
bool frmMain::DoCommandHotspot(const QString& cmd,
                               const std::shared_ptr<outside::DocumentList>& dl) {
    MainLinkActions actions(*this);
    return LinkCommands(actions).DoCommandHotspot(cmd, dl);
}

// GetNextParam and Clean pass straight to linkcmd, so their parsing rules are kept there.
QString frmMain::GetNextParam(QString& text, QString* name) {
    return linkcmd::GetNextParam(text, name);
}

QString frmMain::Clean(const QString& s) {
    return linkcmd::Clean(s);
}

qint32 frmMain::DocIDFromCtx(qint32 lctx) {
    Q_UNUSED(lctx);
    return 0;
}

void frmMain::Doc_GoContext(qint32 context, bool noScroll) {
    Q_UNUSED(context);
    Q_UNUSED(noScroll);
}
