/*
 * Reads and writes the help file, a SQLite database with a topic table and a resource table.
 * HelpFile's lookups each prepare one statement, bind the key, step once and turn the first row
 * into a result, or give nullopt when there is none. HelpFileWriter builds everything in path +
 * ".part" inside a single transaction that the constructor begins. Each add checks for duplicates
 * before inserting, and commit() commits, closes and renames the part file over the real one.
 * Failures to open or write are raised as HelpMissing; bad names are raised as InvalidArgument.
 */
#include "outside/help/helpfile.h"

#include "outside/library/errors.h"
#include "outside/library/sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace outside {

namespace {

// The unique index on ctx lets topicByContext match at most one row, and SQLite lets any number of
// topics share a NULL ctx.
const char kSchema[] = "CREATE TABLE topic(name TEXT PRIMARY KEY, ctx INTEGER, html TEXT);"
                       "CREATE UNIQUE INDEX topic_ctx ON topic(ctx);"
                       "CREATE TABLE resource(name TEXT PRIMARY KEY, data BLOB);"
                       "PRAGMA user_version = 1;";

[[noreturn]] void unreadable(const QString& path) {
    raise(code::HelpMissing, QStringLiteral("Fichier d'aide illisible : ") + path);
}

[[noreturn]] void unwritable(const QString& path, const QString& message) {
    raise(code::HelpMissing,
          QStringLiteral("Écriture du fichier d'aide impossible : %1 (%2)").arg(path, message));
}

// Expects the columns in the order name, ctx, html, as every topic SELECT here lists them; a NULL
// ctx leaves t.ctx empty.
HelpTopic topicOf(const sql::Statement& st) {
    HelpTopic t;
    t.name = st.text(0);
    if (!st.isNull(1))
        t.ctx = static_cast<qint32>(st.int64(1));
    t.html = st.text(2);
    return t;
}

} // namespace

HelpFile::HelpFile(const QString& path) : m_path(path), m_db(std::make_unique<sql::Database>()) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        raise(code::HelpMissing, QStringLiteral("Fichier d'aide introuvable"));
    // Any open error goes to unreadable and raises, so a HelpFile never exists without a database
    // behind it.
    m_db->open(path, true, [path](int, const QString&) { unreadable(path); });
    // A file that is not ours fails here, before any page is asked for.
    m_db->prepare("SELECT name, ctx, html FROM topic WHERE 0");
    m_db->prepare("SELECT name, data FROM resource WHERE 0");
}

HelpFile::~HelpFile() = default;

std::optional<HelpTopic> HelpFile::exactTopic(const QString& name) const {
    if (name.isEmpty())
        return std::nullopt;
    auto st = m_db->prepare("SELECT name, ctx, html FROM topic WHERE name = ?1");
    st.bind(1, name);
    if (!st.step())
        return std::nullopt;
    return topicOf(st);
}

QString HelpFile::resolveTopicName(const QString& link) const {
    const auto t = topic(link);
    return t ? t->name : QString();
}

// Tries the name as written, then with a trailing ".htm" or ".html" removed, ignoring case. For
// example, "Intro.HTML" fails as written, does not end in ".htm", and is then tried as "Intro".
std::optional<HelpTopic> HelpFile::topic(const QString& name) const {
    if (auto t = exactTopic(name))
        return t;
    for (const char* suffix : {".htm", ".html"}) {
        const QLatin1String s(suffix);
        // The size test stops a bare ".htm" from being looked up as an empty name.
        if (name.size() > s.size() && name.endsWith(s, Qt::CaseInsensitive)) {
            if (auto t = exactTopic(name.chopped(s.size())))
                return t;
        }
    }
    return std::nullopt;
}

std::optional<HelpTopic> HelpFile::topicByContext(qint32 ctx) const {
    auto st = m_db->prepare("SELECT name, ctx, html FROM topic WHERE ctx = ?1");
    st.bind(1, static_cast<qint64>(ctx));
    if (!st.step())
        return std::nullopt;
    return topicOf(st);
}

std::optional<QByteArray> HelpFile::resource(const QString& name) const {
    if (name.isEmpty())
        return std::nullopt;
    auto st = m_db->prepare("SELECT data FROM resource WHERE name = ?1");
    st.bind(1, name);
    if (!st.step())
        return std::nullopt;
    return st.blob(0);
}

HelpFileWriter::HelpFileWriter(const QString& path)
    : m_path(path), m_partPath(path + QStringLiteral(".part")),
      m_db(std::make_unique<sql::Database>()) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        unwritable(path, QStringLiteral("dossier impossible à créer"));
    // Clears the leftover of an earlier build so that kSchema's CREATE TABLE runs on a new file.
    QFile::remove(m_partPath);
    const QString where = m_partPath;
    m_db->open(m_partPath, false,
               [where](int, const QString& message) { unwritable(where, message); });
    // Only a file renamed by commit() counts, so the part file needs no journal; after a crash the
    // next writer deletes it.
    m_db->execScript("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
    m_db->execScript(kSchema);
    // Every insert stays in this one transaction until commit().
    m_db->execScript("BEGIN");
}

HelpFileWriter::~HelpFileWriter() {
    // Without a commit, the database is closed first and then the part file is deleted.
    if (!m_done) {
        m_db->close();
        QFile::remove(m_partPath);
    }
}

void HelpFileWriter::addTopic(const QString& name, std::optional<qint32> ctx, const QString& html) {
    if (name.isEmpty())
        raise(code::InvalidArgument, QStringLiteral("Page d'aide sans nom"));
    {
        // With a NULL ctx, "ctx = NULL" matches nothing, so only the name is checked. The error
        // names whichever topic holds the name or ctx.
        auto st = m_db->prepare("SELECT name FROM topic WHERE name = ?1 OR ctx = ?2");
        st.bind(1, name);
        if (ctx)
            st.bind(2, static_cast<qint64>(*ctx));
        else
            st.bindNull(2);
        if (st.step())
            raise(code::InvalidArgument,
                  QStringLiteral("Page d'aide « %1 » : nom ou numéro de contexte déjà pris par "
                                 "« %2 »")
                      .arg(name, st.text(0)));
    }
    auto st = m_db->prepare("INSERT INTO topic(name, ctx, html) VALUES (?1, ?2, ?3)");
    st.bind(1, name);
    if (ctx)
        st.bind(2, static_cast<qint64>(*ctx));
    else
        st.bindNull(2);
    // A null html is stored as an empty string.
    st.bind(3, html.isNull() ? QStringLiteral("") : html).exec();
}

void HelpFileWriter::addResource(const QString& name, const QByteArray& data) {
    if (name.isEmpty())
        raise(code::InvalidArgument, QStringLiteral("Ressource d'aide sans nom"));
    {
        auto st = m_db->prepare("SELECT 1 FROM resource WHERE name = ?1");
        st.bind(1, name);
        if (st.step())
            raise(code::InvalidArgument,
                  QStringLiteral("Ressource d'aide « %1 » en double").arg(name));
    }
    auto st = m_db->prepare("INSERT INTO resource(name, data) VALUES (?1, ?2)");
    st.bind(1, name).bindBlob(2, data).exec();
}

void HelpFileWriter::commit() {
    // A second call to commit() does nothing.
    if (m_done)
        return;
    m_db->execScript("COMMIT");
    m_db->close();
    // rename(2) replaces the old file in one step: a build killed at any moment leaves
    // either the old help file or the new one, never none.
    if (std::rename(QFile::encodeName(m_partPath).constData(),
                    QFile::encodeName(m_path).constData()) != 0)
        unwritable(m_path, QStringLiteral("impossible de remplacer le fichier"));
    // This is set only after the rename succeeds; until then the destructor still removes the part
    // file.
    m_done = true;
}

} // namespace outside
