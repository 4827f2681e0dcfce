#pragma once
// Inner state of one open content base, shared by every handle it gave out (documents,
// lists, hit sets), so a handle stays valid while referenced, even after the content
// base re-opened its data in another folder. Not part of the library's interface.
// The SQLite layer (sqlite.h) stays behind it: the code that runs statements includes it.
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace outside {

namespace sql {
class Database;
class Statement;
} // namespace sql

class RankData;
class PackDictionary;
class SearchThread;
struct ChronoCache;
struct AssistantData;

// One row of the document table, cached by id (the base is read-only).
struct DocRow {
    qint32 id = 0;
    int type = 0;
    QString title;
    std::optional<QString> part0;
    std::optional<QString> part1;
    QString credit;
    int wordCount = 0;
    int value0 = 0;
    QString sortKey;
};

// The key of a document's media item of a role (1..9) in the media table: the item is
// read by it, with no index of (document, role) beside the table.
inline constexpr qint64 mediaIdOf(qint32 docId, int role) {
    return static_cast<qint64>(docId) * 16 + role;
}

struct DiscRow {
    QString label;
    QString subdir;
};

// What tells one file on disc from another at the same path: a file renamed over it, or
// rewritten in place, differs in at least one field.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
    // The file at path now; nullopt when there is none.
    static std::optional<FileIdentity> of(const QString& path);
};

// The content base's format this reader reads and the writer writes: the base's
// `PRAGMA user_version` and its meta "format", contentFormatName().
inline constexpr int kContentFormatVersion = 11;
QString contentFormatName(int version = kContentFormatVersion);

class BaseData {
public:
    BaseData();
    ~BaseData();
    BaseData(const BaseData&) = delete;
    BaseData& operator=(const BaseData&) = delete;

    // Opens path read-only and checks it is a content base of our format; raises 104
    // with a French description naming the file otherwise.
    static void openChecked(sql::Database& db, const QString& path);

    // Opens titlePath afresh (checked first: a refused file leaves the open one in use),
    // even when it is the path already open: a new connection, new statements, and every
    // per-base cache dropped (resetCaches).
    void open(const QString& titlePath);
    // True when the file at the title path is no longer the one this base opened: renamed
    // over, rewritten or removed since. The reader then opens it again.
    bool replacedOnDisc() const;
    // The file this base opened, as it was when it was opened; nullopt before.
    std::optional<FileIdentity> identity() const { return m_identity; }
    // Counts the openings: a cache kept outside this object, keyed on a base, is stale
    // once the generation it was built for has passed.
    quint64 generation() const { return m_generation; }
    bool immutable() const;
    QString titlePath() const { return m_titlePath; }
    QString dataPath() const { return m_dataPath; } // ends with "/"

    // A statement prepared once and kept; Lease resets it when the caller is done.
    class Lease {
    public:
        explicit Lease(sql::Statement& st) : m_st(st) {}
        ~Lease();
        sql::Statement* operator->() { return &m_st; }
        sql::Statement& operator*() { return m_st; }

    private:
        sql::Statement& m_st;
    };
    Lease query(const char* sqlText);

    // The row of document id; nullptr when the base has no such document.
    std::shared_ptr<const DocRow> findRow(qint32 id);
    // The row of document id when already cached, else nullptr (no statement run).
    std::shared_ptr<const DocRow> findRowCached(qint32 id) const { return m_rows.value(id); }
    // The row of document id; raises 101 when absent.
    std::shared_ptr<const DocRow> row(qint32 id);
    // The row of a document the base itself names (its index found it): absent, the base
    // is damaged (2002), not the document unknown.
    std::shared_ptr<const DocRow> namedRow(qint32 id);
    // Fetches the rows of ids not cached yet in one statement (a visible window of a list).
    void prefetch(const QVector<qint32>& ids);
    // Types of ids (-1 for an id the base lacks), without filling the row cache.
    QVector<qint8> typesOf(const QVector<qint32>& ids);

    const QHash<int, DiscRow>& discs() const { return m_discs; }
    // Folder of disc n (0: the data folder), ending with "/": the folder the reader
    // pointed it at, else <data>/media/<subdir>/. Empty for a disc the base lacks; 103
    // when the base's subdir would lead out of the data folder.
    QString discRoot(int disc) const;
    // A folder named by the base, relative to the data folder, as an absolute path
    // ending with "/"; 103 naming what when it is absolute or climbs out with "..".
    QString folderInData(const QString& relative, const QString& what) const;
    void setDiscRoot(int disc, const QString& folder);
    QString meta(const QString& key);
    // The base's own value its checksums start from (checksum.h), read at the opening;
    // none when its meta lacks it or does not hold a number, and every sum then fails.
    std::optional<quint32> sumSeed() const { return m_sumSeed; }
    // The ranking data of this base (rank.h), read as searches need it.
    RankData& rankData();
    // The thread the searches run on while the window that asks them answers its events,
    // with a connection of its own to this file; made at its first use, and gone (its
    // searches given up) when the file is opened again.
    SearchThread& searchThread();
    // Every statement of this connection stops at its next step once stop says so (the
    // read fails as interrupted); stop is asked on the thread that runs the statement.
    void stopReadsWhen(std::function<bool()> stop);
    // Puts every statement of this connection back to its start, those a stopped read left
    // in the middle included: the connection and what it read stay in use.
    void resetStatements();
    // The search thread's reads ahead (SearchThread::warmWhenIdle) on its own connection.
    void warmSearchesWhenIdle();
    // The dictionary id the topics' frames name (packedtext.h); nullptr when the base
    // has no such dictionary. Read once per opening of the file.
    std::shared_ptr<const PackDictionary> packDictionary(unsigned id);
    // The chronology read from this opening of the file (chronodata.h).
    ChronoCache& chronoCache();
    // The library assistant's criteria and works, read once per opening of the file
    // (libraryassistant.cpp).
    std::shared_ptr<const AssistantData> assistantData();

private:
    void readRow(sql::Statement& st, int firstColumn, DocRow& row) const;
    // The one place where what was read from one opening of the file is forgotten: every
    // cache of data from the base lives in this object and is cleared here.
    void resetCaches();

    // The connection and its statements, kept behind a pointer so that this header needs
    // no SQLite; m_db and m_statements name its parts.
    struct Sql;
    std::unique_ptr<Sql> m_sql;
    sql::Database& m_db;
    std::optional<FileIdentity> m_identity;
    quint64 m_generation = 0;
    std::optional<quint32> m_sumSeed;
    QString m_titlePath;
    QString m_dataPath;
    std::unordered_map<const char*, sql::Statement>& m_statements;
    QHash<qint32, std::shared_ptr<const DocRow>> m_rows;
    QHash<int, DiscRow> m_discs;
    QHash<int, QString> m_discRoots;  // re-pointed by the reader; kept across re-opening
    std::shared_ptr<RankData> m_rank; // of the open file only; before the connection goes
    std::shared_ptr<ChronoCache> m_chrono;
    std::shared_ptr<const AssistantData> m_assistant;
    std::shared_ptr<const PackDictionary> m_dictionary;
    std::function<bool()> m_stopReads;
    std::unique_ptr<SearchThread> m_searchThread; // of the open file only
};

using BasePtr = std::shared_ptr<BaseData>;

// "[1,2,3]": a JSON array of ids, bound as one parameter and read with json_each.
QByteArray idArray(const QVector<qint32>& ids);

} // namespace outside
