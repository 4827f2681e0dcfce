/*
 * Installs a global title opener that answers only for the path of a one-byte file in a temporary
 * folder. For that path it returns a MemoryStore that reads the fixture's MemoryTitle through a
 * pointer, so topics and anchors added later are seen by stores already opened. The fixture must
 * outlive every store it hands out. The lambda captures this, so the fixture must stay at one
 * address while its opener is installed. The destructor puts back the opener that was in place
 * before.
 */
#pragma once
// A small title for the viewer tests, held in memory behind the title opener.
#include "outside/textengine/title.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>

namespace textengine_test {

// Topics are keyed by (document, kind) and anchors by (document, part); documents marks which
// document numbers exist.
struct MemoryTitle {
    QHash<qint32, bool> documents;
    QMap<QPair<qint32, int>, outside::TopicContent> topics;
    QMap<QPair<qint32, int>, qint32> anchors;
};

class MemoryStore : public outside::TitleStore {
public:
    explicit MemoryStore(const MemoryTitle* t) : m_t(t) {}
    bool hasDocument(qint32 d) override { return m_t->documents.contains(d); }
    bool hasTopic(qint32 d, int k) override { return m_t->topics.contains({d, k}); }
    // Returns a copy of the stored topic, or nullopt when that (document, kind) pair was never
    // added.
    std::optional<outside::TopicContent> topic(qint32 d, int k) override {
        const auto it = m_t->topics.constFind({d, k});
        if (it == m_t->topics.constEnd())
            return std::nullopt;
        return *it;
    }
    std::optional<qint32> anchorOffset(qint32 d, int p) override {
        const auto it = m_t->anchors.constFind({d, p});
        if (it == m_t->anchors.constEnd())
            return std::nullopt;
        return *it;
    }
    // Scans every anchor. QMap iterates in key order, so the result for d comes out in ascending
    // part order.
    QVector<outside::AnchorOffset> anchors(qint32 d) override {
        QVector<outside::AnchorOffset> out;
        for (auto it = m_t->anchors.constBegin(); it != m_t->anchors.constEnd(); ++it)
            if (it.key().first == d)
                out.push_back({it.key().second, it.value()});
        return out;
    }

private:
    const MemoryTitle* m_t;
};

// Installs an opener answering for one file of a temporary folder.
class TitleFixture {
public:
    TitleFixture() {
        path = dir.filePath("talmora.db");
        // Writes one byte so that a real file stands at the path the opener answers for.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.close();
        // The previous opener is kept so the destructor can restore it.
        m_old = outside::titleOpener();
        outside::setTitleOpener([this](const QString& p) -> std::unique_ptr<outside::TitleStore> {
            // Only this exact path string is accepted; any other path yields no store.
            if (p != path)
                return nullptr;
            return std::make_unique<MemoryStore>(&title);
        });
    }
    ~TitleFixture() { outside::setTitleOpener(m_old); }

    // Also marks the document as present. A second call with the same document and kind replaces
    // the earlier topic.
    void addTopic(qint32 doc, int kind, const QString& body, const QString& heading = QString()) {
        title.documents.insert(doc, true);
        title.topics.insert({doc, kind}, outside::TopicContent{heading, body});
    }
    // A repeated (document, part) pair replaces the earlier offset.
    void addAnchor(qint32 doc, int part, qint32 offset) {
        title.anchors.insert({doc, part}, offset);
    }

    QTemporaryDir dir;
    QString path;
    MemoryTitle title;

private:
    outside::TitleOpener m_old;
};

} // namespace textengine_test
