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

QString qzlinksParams(const QString& dataPath, const QString& docTitle, qint32 docId) {
    Q_UNUSED(dataPath);
    Q_UNUSED(docTitle);
    Q_UNUSED(docId);
    return QString();
}

QString qzdocParams(const QString& linkParams, const QString& docTitle, const QString& dataPath) {
    Q_UNUSED(linkParams);
    Q_UNUSED(docTitle);
    Q_UNUSED(dataPath);
    return QString();
}
