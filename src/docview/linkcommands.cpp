// Reading link commands and the "cmd" head.
#include "docview/linkcommands.h"

#include "host/error.h"
#include "outside/library/library.h"

namespace linkcmd {

QString GetNextParam(QString& text, QString* name) {
    Q_UNUSED(text);
    Q_UNUSED(name);
    return QString();
}

QString Clean(const QString& s) {
    return s;
}

qint16 toInt16(const QString& value) {
    Q_UNUSED(value);
    return 0;
}

qint32 toInt32(const QString& value) {
    Q_UNUSED(value);
    return 0;
}

double toDouble(const QString& value) {
    Q_UNUSED(value);
    return 0;
}

Command read(const QString& strCmd) {
    Q_UNUSED(strCmd);
    return {};
}

} // namespace linkcmd

bool LinkCommands::DoCommandHotspot(const QString& strCmd, const linkcmd::ListPtr& dl) {
    Q_UNUSED(strCmd);
    Q_UNUSED(dl);
    return false;
}

void LinkCommands::cmd(QString params, const QString& original) {
    Q_UNUSED(params);
    Q_UNUSED(original);
}
