#pragma once
// The parameter strings of the template pages, one builder per page: key=value fields
// separated by vertical bars, values as they are (the page filler escapes them where they
// land in the page).
#include <QString>
#include <QtGlobal>

// qzsearch, a word to look for on the Internet: "userText=" + the word trimmed, each double
// quote preceded by a backslash, then "|dataPath=" + dataPath. No bar before the first field.
QString qzsearchParams(const QString& word, const QString& dataPath);

// qznapp, a keyword of the index: "|dataPath=" + dataPath + "|entryTitle=" + entryTitle +
// "|entryID=" + entryId in decimal.
QString qznappParams(const QString& dataPath, const QString& entryTitle, qint32 entryId);

// qzlinks, the links page of a document: "|dataPath=" + dataPath + "|docTitle=" + docTitle +
// "|docID=" + docId in decimal.
QString qzlinksParams(const QString& dataPath, const QString& docTitle, qint32 docId);

// qzdoc, the page of a "web" link: the link's parameters (lower-cased, cut at their first NUL
// and right-trimmed by the caller) with every "&" turned into a bar, then "|docTitle=" + the
// title trimmed, then "|dataPath=" + dataPath.
QString qzdocParams(const QString& linkParams, const QString& docTitle, const QString& dataPath);
