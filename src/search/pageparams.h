#pragma once
// The parameter strings of the search road's Internet pages: key=value fields separated by
// vertical bars, which the page filler reads (and escapes into the page).
#include <QString>
#include <QtGlobal>

// qzsearch, a word to look for on the Internet: "userText=" + the word trimmed, each double
// quote preceded by a backslash, then "|dataPath=" + dataPath. No bar before the first field.
QString qzsearchParams(const QString& word, const QString& dataPath);

// qznapp, a keyword of the index: "|dataPath=" + dataPath + "|entryTitle=" + entryTitle +
// "|entryID=" + entryId in decimal.
QString qznappParams(const QString& dataPath, const QString& entryTitle, qint32 entryId);
