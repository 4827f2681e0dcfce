#pragma once
// What the text engine reads of a title (a content base file): topics, anchors and
// addresses. The viewer opens its title by path (its TitlePath); hits of a HiliteSet
// are given per topic by HiliteSet::HitsIn.
//
// Parts of a document address (id × 4096 + part) and the topic that holds them:
//   0x000-0x0FF sections (0 = start), 0x200-0x3FF media anchors, 0x800-0xFFF other
//   anchors: the text topic (kind 0); 0x100-0x1FF the summary (kind 1, 0x100 = start,
//   0x100 + i = entry of section i); 0x400-0x7FF notes (kind 2).
// Address of a place = (topic kind << 28) | offset of the anchor in the topic's plain
// text; inside a topic addresses grow with the position in the text. Parts 0x000 and
// 0x100 stand at offset 0 of their topic when the base gives no anchor for them.
// Offsets count UTF-16 code units of Topic::plain, which is plainTextOfHtml(body)
// (htmltext.h) unless the base was given its own.
#include "outside/library/basedata.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

namespace outside {

struct Topic {
    qint32 docId = 0;
    int kind = 0;    // 0 text, 1 summary, 2 notes
    QString heading; // HTML of the non-scrolling region; empty: none
    QString body;    // HTML subset: <a name="..."> anchors, <a href="qz:..."> and
                     // <a href="ctx:0x........"> hotspots
    QString plain;   // the body's text as shown
};

struct Anchor {
    int part = 0;
    int offset = 0;
};

class TopicStore {
public:
    // Opens a title file read-only; a missing file or one that is not a content base
    // raises 2002 with a French description.
    static std::shared_ptr<TopicStore> Open(const QString& titlePath);
    // A store over an open content base (same connection).
    explicit TopicStore(BasePtr base) : m_base(std::move(base)) {}

    QString Path() const { return m_base->titlePath(); }

    static int TopicKindOfPart(int part);
    static qint32 MakeAddress(int topicKind, int offset) {
        return static_cast<qint32>((static_cast<quint32>(topicKind) << 28) |
                                   static_cast<quint32>(offset & 0x0FFFFFFF));
    }

    // A topic the base says the document holds, whose row is gone, raises 2002 in both.
    std::optional<Topic> GetTopic(qint32 docId, int topicKind) const;
    bool HasTopic(qint32 docId, int topicKind) const;
    // Offset of an anchor in its topic's plain text; -1 when absent.
    qint32 AnchorOffset(qint32 docId, int part) const;
    // The anchors of one topic of a document, by ascending offset.
    QVector<Anchor> Anchors(qint32 docId, int topicKind) const;
    // The address of (docId, part); negative when the document, topic or anchor is absent.
    qint32 Address(qint32 docId, int part) const;
    // Title and type of a document; false when the title lacks it.
    bool DocumentInfo(qint32 docId, QString& title, int& type) const;
    // Folder of each disc of the title, ending with "/"; "" for a disc whose folder the
    // base puts outside the data folder (the topics' pictures on that disc are not shown).
    QHash<int, QString> DiscFolders() const;

private:
    // Raises 2002 when the document should hold the topic its row lacks.
    void checkAbsent(qint32 docId, int topicKind) const;
    // The anchors of docId by part; a block that does not read raises 2002. The last
    // document's are kept: an article's list asks for the place of each of its media.
    const QVector<Anchor>& anchorsOf(qint32 docId) const;

    BasePtr m_base;
    mutable struct {
        qint32 docId = -1;
        quint64 generation = 0;
        QVector<Anchor> byPart;
    } m_anchors;
};

} // namespace outside
