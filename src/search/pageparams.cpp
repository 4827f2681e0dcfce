#include "search/pageparams.h"

QString qzsearchParams(const QString& word, const QString& dataPath) {
    QString w = word.trimmed();
    w.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QStringLiteral("userText=") + w + QStringLiteral("|dataPath=") + dataPath;
}

QString qznappParams(const QString& dataPath, const QString& entryTitle, qint32 entryId) {
    return QStringLiteral("|dataPath=") + dataPath + QStringLiteral("|entryTitle=") + entryTitle +
           QStringLiteral("|entryID=") + QString::number(entryId);
}
