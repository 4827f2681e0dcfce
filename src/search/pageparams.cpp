/*
 * Builds the key=value parameter strings of four template pages, fields joined by bars; only the
 * search word's double quotes and a link's ampersands are rewritten.
 */
#include "search/pageparams.h"

QString qzsearchParams(const QString& word, const QString& dataPath) {
    QString w = word.trimmed();
    // Example: the word a"b trimmed gives userText=a\"b|dataPath= followed by dataPath.
    w.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QStringLiteral("userText=") + w + QStringLiteral("|dataPath=") + dataPath;
}

QString qznappParams(const QString& dataPath, const QString& entryTitle, qint32 entryId) {
    return QStringLiteral("|dataPath=") + dataPath + QStringLiteral("|entryTitle=") + entryTitle +
           QStringLiteral("|entryID=") + QString::number(entryId);
}

QString qzlinksParams(const QString& dataPath, const QString& docTitle, qint32 docId) {
    return QStringLiteral("|dataPath=") + dataPath + QStringLiteral("|docTitle=") + docTitle +
           QStringLiteral("|docID=") + QString::number(docId);
}

QString qzdocParams(const QString& linkParams, const QString& docTitle, const QString& dataPath) {
    QString fields = linkParams;
    // Link parameters a=1&b=2 become a=1|b=2, matching the bar separator of the fields appended
    // after them.
    fields.replace(QLatin1Char('&'), QLatin1Char('|'));
    return fields + QStringLiteral("|docTitle=") + docTitle.trimmed() +
           QStringLiteral("|dataPath=") + dataPath;
}
