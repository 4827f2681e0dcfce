/*
 * Opens a content base file read-only, checks that it carries the expected version and format tag,
 * and prepares four lookup statements once so each lookup only rebinds. Every lookup rewinds its
 * statement, binds the document id (and kind or part), reads at most one row and rewinds again.
 * Any failure while checking or preparing becomes error 2002.
 */
#include "outside/library/titlereader.h"

#include "host/error.h"

namespace outside {

TitleReader::TitleReader(const QString& path) {
    m_db.open(path, true, nullptr);
    const auto notATitle = [&] {
        throw host::Error(host::makeErrorNumber(2002),
                          QStringLiteral("(2002) Le fichier n'est pas un titre : ") + path,
                          QStringLiteral("Medview"));
    };
    // Every check and prepare below can fail on a file that is not a content base; the catch turns
    // those failures into 2002.
    try {
        auto version = m_db.prepare("PRAGMA user_version");
        // An empty result counts the same as a wrong version: only user_version 1 is accepted.
        if (!version.step() || version.integer(0) != 1)
            notATitle();
        auto format = m_db.prepare("SELECT value FROM meta WHERE key = 'format'");
        if (!format.step() || format.text(0) != QLatin1String("talmora-content/1"))
            notATitle();
        // Prepared once and reused by each lookup; a missing table makes the prepare fail here,
        // not at the first read.
        m_hasDocument = m_db.prepare("SELECT 1 FROM document WHERE id = ?1");
        m_hasTopic = m_db.prepare("SELECT 1 FROM topic WHERE doc_id = ?1 AND kind = ?2");
        m_topic =
            m_db.prepare("SELECT heading, body, plain FROM topic WHERE doc_id = ?1 AND kind = ?2");
        m_anchor = m_db.prepare("SELECT offset FROM anchor WHERE doc_id = ?1 AND part = ?2");
    } catch (const host::Error& e) {
        // Already the 2002 raised inside the try; passed on unchanged.
        if (e.code() == 2002)
            throw;
        notATitle(); // no such table, not a database at all ...
    }
}

bool TitleReader::hasDocument(qint32 docId) {
    // Rewinding before binding gives a fresh run, and rewinding after the single step ends the
    // read, so no statement stays in progress between calls.
    m_hasDocument.reset();
    m_hasDocument.bind(1, docId);
    const bool found = m_hasDocument.step();
    m_hasDocument.reset();
    return found;
}

bool TitleReader::hasTopic(qint32 docId, int kind) {
    m_hasTopic.reset();
    m_hasTopic.bind(1, docId).bind(2, kind);
    const bool found = m_hasTopic.step();
    m_hasTopic.reset();
    return found;
}

std::optional<TopicRecord> TitleReader::topic(qint32 docId, int kind) {
    m_topic.reset();
    m_topic.bind(1, docId).bind(2, kind);
    std::optional<TopicRecord> out;
    if (m_topic.step())
        out = TopicRecord{m_topic.text(0), m_topic.text(1), m_topic.text(2)};
    m_topic.reset();
    return out;
}

std::optional<qint32> TitleReader::anchorOffset(qint32 docId, int part) {
    m_anchor.reset();
    m_anchor.bind(1, docId).bind(2, part);
    std::optional<qint32> out;
    if (m_anchor.step())
        out = static_cast<qint32>(m_anchor.int64(0));
    m_anchor.reset();
    return out;
}

} // namespace outside
