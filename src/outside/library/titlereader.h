#pragma once
// Read-only access to the viewer's topics and anchors of a content base file: what the
// text engine reads when a viewer opens the file as its title.
#include "outside/library/sqlite.h"

#include <QString>
#include <optional>

namespace outside {

struct TopicRecord {
    QString heading; // markup of the non-scrolling region; empty = none
    QString body;    // markup of the scrolling region
    QString plain;   // plain text of the body (anchor offsets and hits count in it)
};

class TitleReader {
public:
    // Opens path read-only. Raises 104 when the file cannot be opened and 2002 when it is
    // not a content base of our format.
    explicit TitleReader(const QString& path);

    bool hasDocument(qint32 docId);
    bool hasTopic(qint32 docId, int kind);
    std::optional<TopicRecord> topic(qint32 docId, int kind);
    // Offset of an anchor in the plain text of its topic; nothing when absent.
    std::optional<qint32> anchorOffset(qint32 docId, int part);

private:
    sql::Database m_db;
    sql::Statement m_hasDocument, m_hasTopic, m_topic, m_anchor;
};

} // namespace outside
