/*
 * Keeps one process-wide help state (path, value and session cookie), which HtmlHelpInit fills and
 * the other calls read while they forward to the outside help library, with the main window as
 * owner. HtmlHelpPage tries the context page first and falls back to HtmlHelpShow, the only call
 * that tells the reader of a missing file. HtmlHelpClose closes the windows before it ends the
 * session with the cookie that initialize returned.
 */
#include "core/ui/htmlhelp.h"

#include "core/globals.h"
#include "core/ui/frmmessage.h"
#include "outside/help/htmlhelp.h"

#include <QCoreApplication>
#include <QDir>

namespace {

struct HelpState {
    QString path;
    qint32 value = 0;
    qint32 cookie = 0;
};

HelpState& help() {
    // A function-local static, built on first use, so the accessors answer an empty path and 0
    // before HtmlHelpInit runs.
    static HelpState s;
    return s;
}

} // namespace

QString defaultHelpFilePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(kHelpFileName);
}

void HtmlHelpInit(qint32 value, const QString& path) {
    HelpState& s = help();
    s.value = value;
    s.path = path;
    s.cookie = outside::htmlhelp::initialize();
}

qint32 HtmlHelpShow() {
    const QString& path = help().path;
    const qint32 handle = outside::htmlhelp::displayTopic(path, mainWindow());
    if (handle == 0)
        ShowMessage(QStringLiteral("Impossible de trouver le fichier d'aide ") + QLatin1Char('"') +
                        path + QLatin1Char('"'),
                    MsgOk, QString(), 1);
    return handle;
}

qint32 HtmlHelpContext(qint32 id) {
    return outside::htmlhelp::helpContext(help().path, id, mainWindow());
}

qint32 HtmlHelpPage(qint32 id) {
    const qint32 handle = HtmlHelpContext(id);
    return handle != 0 ? handle : HtmlHelpShow();
}

void HtmlHelpClose() {
    outside::htmlhelp::closeAll();
    outside::htmlhelp::uninitialize(help().cookie);
    // Zeroed so that the stored value is not mistaken for a live session later.
    help().cookie = 0;
}

QString HtmlHelpPath() {
    return help().path;
}

qint32 HtmlHelpValue() {
    return help().value;
}
