#pragma once
// Writes a new content base (talmora.db). Used by the content base builder
// (tools/mkbase: sample content and synthetic bases) and by tests that build a small
// base of their own.
//
// Usage:
//     outside::BaseWriter w(dir + "/talmora.db");   // created empty, with the schema
//     w.setMeta("title", "Encyclopédie");
//     w.addDocument(outside::DocumentRecord::of(0, 0, "Accueil"));
//     w.addDocument(outside::DocumentRecord::of(100, 17, "Volcan"));
//     w.addLink(0, 100);
//     w.addTopic(100, outside::TopicKind::Text, QString(), "<p>Le volcan...</p>");
//     w.finish();                                   // full text, statistics, file in place
//
// The base is written to "<path>.part", copied compact by finish() to "<path>.part-packed"
// and that renamed over path, so a failed build never leaves a half-written base behind. Every
// value travels as a bound parameter. Positions (links, children, hotspots) are appended in call
// order unless given. Failures raise host::Error: code 103 for a value the base cannot hold (the
// description names the document or item), 104 when the file cannot be written.
#include "outside/library/packedtext.h"

#include <QHash>
#include <QRect>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <future>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace outside {

namespace sql {
class Database;
class Statement;
} // namespace sql

enum class TopicKind { Text = 0, Summary = 1, Notes = 2 };

struct DocumentRecord {
    qint32 id = 0; // 0..524287
    int type = 0;  // 0..53
    QString title;
    std::optional<QString> part0; // TextPart(0); none = the title
    std::optional<QString> part1; // TextPart(1); none = ""
    QString credit;               // CreditLine
    int wordCount = 0;            // WordCount (0 = counted from the text topic)
    int value0 = 0;               // Value(0), a 16-bit value
    QString sortKey;              // empty = sortKeyFor(type, title, part0, part1); folded
    QString group;                // full-text group letter; empty = by type

    static DocumentRecord of(qint32 id, int type, QString title) {
        DocumentRecord r;
        r.id = id;
        r.type = type;
        r.title = std::move(title);
        return r;
    }
};

struct MediaRecord {
    qint32 docId = 0;
    int role = 0;                 // 1..9
    int kind = 0;                 // 1 list, 2/3 picture, 4 Flash, 6 video, 7 sound,
                                  // 8 other, 9 Shockwave, 10 lab page
    int disc = 0;                 // 0 beside the base, 1..6 a disc folder
    QString file;                 // relative to the disc root; empty = no file
    QString picture;              // relative image for Picture; empty = none
    std::optional<qint64> listOf; // media id whose hotspot list this item shares
};

struct HotspotRecord {
    qint32 docId = 0;          // the entry's document
    int localId = 0;           // IndexOf key
    int anchor = 0;            // GetAnchor part in the host document
    int context = -1;          // ItemContext
    QString title;             // entry title; empty = the document's title
    std::optional<QRect> rect; // GetRect (l, t, r, b) in movie units
};

struct ChronoRecord {
    qint32 docId = 0;
    int year = 0;
    std::optional<int> month;
    std::optional<int> day;
    int seq = 0;
};

class BaseWriter {
public:
    // Creates "<path>.part" with the schema and starts writing.
    explicit BaseWriter(const QString& path);
    ~BaseWriter(); // without finish(), the partial file is removed
    BaseWriter(const BaseWriter&) = delete;
    BaseWriter& operator=(const BaseWriter&) = delete;

    void setMeta(const QString& key, const QString& value);
    void addDisc(int number, const QString& label, const QString& subdir);
    void addDocument(const DocumentRecord& doc);

    // Children are ordered by pos (child 0 of an article = its sources document); the
    // child's parents by rank (rank 0 = its first parent). -1 = next in call order.
    void addChild(qint32 parentId, qint32 childId, int pos = -1, int rank = -1);
    void addLink(qint32 fromId, qint32 toId, int context = -1, const QString& category = {},
                 int pos = -1);

    // Returns the media item's id (for hotspots and MediaRecord::listOf). File and picture
    // paths must be relative and stay inside their disc folder (no "..", no root).
    qint64 addMedia(const MediaRecord& media);
    void addHotspot(qint64 mediaId, const HotspotRecord& hotspot, int pos = -1);

    // A topic of the viewer. plain = the text of the body as the viewer shows it (anchor
    // offsets and hits count in it); a null plain is derived with plainTextOfHtml(body).
    void addTopic(qint32 docId, TopicKind kind, const QString& heading, const QString& body,
                  const QString& plain = QString());
    // An anchor: part 0..4095, offset in the plain text of the part's topic.
    void addAnchor(qint32 docId, int part, int offset);

    // Keyword lookup. addKeyword makes a type-30 document a keyword of the index under
    // its own title (match kind 1); addKeywordForm adds a variant (plural, synonym,
    // spelling: match kind 4) or another exact form. Forms are folded here.
    void addKeyword(qint32 keywordId);
    void addKeywordForm(qint32 keywordId, const QString& form, int matchKind = 4);

    void setRootDocument(int kind, qint32 docId);
    void setKindTree(int kind, qint32 rootId);
    void addChronoEvent(const ChronoRecord& event);
    void addToponym(const QString& name, qint32 docId, int context = -1);
    void addCriterion(int idx, const QString& name, const QString& criterionClass);
    void addWork(qint32 docId, int criterionIdx);

    // Fills the full-text index (titles and topics, folded), the keyword index and the
    // vocabulary of approximate forms, counts words where not given, checks the
    // foreign keys, optimises, and moves the file to its place. The writer is then closed.
    void finish();

    // Threads that pack topics and derive, fold and count their texts (default: one per
    // core). The base is the same byte for byte whatever their number.
    void setThreads(int threads);

    // Only the words of at least docs documents keep their positions (default: every word),
    // as in a base written when only the frequent words kept theirs: the phrases holding
    // another word are then counted in their documents' texts.
    void setPositionDocs(qint64 docs);

    // The full-text group letter of a type (E, M, P, D, T, V, C, S or X). A medium the
    // display has nothing of to show (shown false) is in none: as a result it would be a row
    // that opens nothing.
    static QChar groupOfType(int type, bool shown = true);
    // An SQL expression over a row of `document`: 0 for a thumbnail that comes with nothing
    // the display plays or shows (no interactive version of a type-7 piece, no main medium,
    // no movie, no commentary sound), 1 otherwise.
    static const char* const kShownSql;

private:
    struct PendingTopic;
    // The writer's statements, prepared once: a base of many documents runs each of them
    // hundreds of thousands of times.
    sql::Statement& statement(const char* sqlText);
    void flushTopics(bool wait);
    void packTopics(std::vector<PendingTopic> batch);
    void startTraining();
    void decideDictionary();
    void writeTopics(const std::vector<PendingTopic>& topics);
    // The title whose titleHeading is heading; nullopt when none is.
    static std::optional<QString> titleOfHeading(const QString& heading);
    void checkTitleHeadings();
    void writeAnchors();
    void indexTexts();
    // What the base's own value (meta "sum_seed", checksum.h) is made of: the documents and
    // topics as they come, in call order, so that two bases of other texts have other values
    // and the same texts, whatever the threads, the same one.
    void addToSeed(std::initializer_list<qint64> numbers,
                   std::initializer_list<const QString*> texts);

    [[noreturn]] void invalid(const QString& what) const;
    void ensureOpen() const;
    static QString checkedRelativePath(const QString& path, const QString& what);

    QString m_path;
    QString m_partPath;
    // The connection and its statements, kept behind a pointer so that this header needs
    // no SQLite; m_db and m_statements name its parts.
    struct Sql;
    std::unique_ptr<Sql> m_sql;
    sql::Database& m_db;
    bool m_finished = false;
    quint32 m_seed = 0;
    QHash<qint32, int> m_nextChildPos;
    QHash<qint32, int> m_nextParentRank;
    QHash<qint32, int> m_nextLinkPos;
    QHash<qint64, int> m_nextHotspotPos;
    std::unordered_map<const char*, sql::Statement>& m_statements;
    int m_threads = 1;
    qint64 m_positionDocs;
    // Topics wait here to be packed a batch at a time on every thread while the caller
    // goes on, then are written in call order. Their keys are known at once so that a duplicate is
    // refused at once.
    std::vector<PendingTopic> m_pendingTopics;
    std::future<std::vector<PendingTopic>> m_packing; // the batch being packed
    QSet<qint64> m_topicKeys;
    // The topics stored with their document's title for heading, with that title (UTF-8,
    // end to end), to be checked against the documents at the end.
    struct TitleHeading {
        qint64 topicKey = 0; // docId << 8 | kind
        qsizetype from = 0, bytes = 0;
    };
    std::vector<TitleHeading> m_titleHeadings;
    QByteArray m_titleHeadingText;
    // The topics' dictionary, trained on the first topics (or all of them, when fewer):
    // about a thousand samples, a few megabytes of text. Measured on the realistic corpus,
    // topics past the samples packed 7 % smaller against 512 KB than against 64 KB, and
    // 1 MB gained less than its own size; fewer samples get a smaller one (a tenth of them).
    static constexpr size_t kTrainTopics = 2048;
    static constexpr qsizetype kTrainChars = 6 * 1024 * 1024;
    static constexpr qsizetype kDictionaryBytes = 512 * 1024;
    static constexpr qsizetype kSmallestDictionaryBytes = 64 * 1024;
    static constexpr size_t kTopicBatch = 512;
    // Topics that may wait for the dictionary beyond its samples: a few batches.
    static constexpr size_t kWaitWhileTraining = 2048;
    bool m_dictionaryDecided = false;
    std::future<QByteArray> m_training; // of the dictionary, on a thread of its own
    size_t m_trainedTopics = 0;         // the samples: the first topics, packed as one batch
    qint64 m_nextTopicRow = 1;
    int m_pageSize = 0; // of the file, read at the first topics
    qsizetype m_sampleBytes = 0;
    std::shared_ptr<const PackDictionary> m_dictionary; // none: each topic packed alone
};

} // namespace outside
