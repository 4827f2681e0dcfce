#include "outside/library/basedata.h"

#include "schema_sql.h"

#include "outside/library/checksum.h"
#include "outside/library/errors.h"
#include "outside/library/packedtext.h"
#include "outside/library/regularfile.h"
#include "outside/library/relpath.h"
#include "outside/library/searchthread.h"
#include "outside/library/sqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <sqlite3.h>
#include <sys/stat.h>

namespace outside {

namespace {

const char* const kDocColumns =
    "id, type, title, part0, part1, credit, word_count, value0, sort_key";

Q_LOGGING_CATEGORY(lcBase, "talmora.library")

// A failing read once the base is open: the data became unreachable or damaged. A
// viewer-range code lets the central handler relocate the data and retry. The reader is
// told in French what happened; SQLite's own English words go to the log only.
void readFailure(int rc, const QString& message) {
    qCWarning(lcBase).noquote() << "lecture de la base refusée par SQLite :" << rc << message;
    QString why;
    switch (rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        why = QStringLiteral("le fichier est endommagé");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        why = QStringLiteral("la lecture du fichier n'est pas permise");
        break;
    case SQLITE_CANTOPEN:
        why = QStringLiteral("le fichier ne peut pas être ouvert");
        break;
    case SQLITE_NOMEM:
    case SQLITE_FULL:
        why = QStringLiteral("la mémoire manque");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        why = QStringLiteral("le fichier est occupé");
        break;
    default:
        why = QStringLiteral("erreur de lecture");
        break;
    }
    raise(code::NotATitle, QStringLiteral("Données du titre illisibles : ") + why);
}

} // namespace

QByteArray idArray(const QVector<qint32>& ids) {
    QByteArray out;
    out.reserve(ids.size() * 7 + 2);
    out += '[';
    for (int i = 0; i < ids.size(); ++i) {
        if (i)
            out += ',';
        out += QByteArray::number(ids[i]);
    }
    out += ']';
    return out;
}

std::optional<FileIdentity> FileIdentity::of(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    FileIdentity id;
    id.device = static_cast<quint64>(st.st_dev);
    id.inode = static_cast<quint64>(st.st_ino);
    id.size = static_cast<qint64>(st.st_size);
    id.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.changedNs = static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return id;
}

namespace {

// How a base file is opened: immutable (no locks, pages kept from read to read), but
// plainly read-only while a journal or a WAL lies beside it, so that an interrupted
// write is not read as if it had never started.
sql::Database::Access accessFor(const QString& path) {
    if (QFileInfo::exists(path + QStringLiteral("-journal")) ||
        QFileInfo::exists(path + QStringLiteral("-wal")))
        return sql::Database::Access::ReadOnly;
    return sql::Database::Access::Immutable;
}

} // namespace

// The statements go before the connection they were prepared on.
struct BaseData::Sql {
    sql::Database db;
    std::unordered_map<const char*, sql::Statement> statements;
};

BaseData::BaseData()
    : m_sql(std::make_unique<Sql>()), m_db(m_sql->db), m_statements(m_sql->statements) {}

BaseData::~BaseData() = default;

BaseData::Lease::~Lease() {
    m_st.reset();
}

bool BaseData::immutable() const {
    return m_db.isImmutable();
}

QString contentFormatName(int version) {
    return QStringLiteral("talmora-content/%1").arg(version);
}

namespace {

// The tables of the base, as the writer creates them: every one is read by the reader.
QStringList schemaTables() {
    static const QStringList tables = [] {
        QStringList names;
        const QRegularExpression create(QStringLiteral("CREATE\\s+(?:VIRTUAL\\s+)?TABLE\\s+(\\w+)"),
                                        QRegularExpression::CaseInsensitiveOption);
        auto it = create.globalMatch(QString::fromUtf8(kSchemaSql));
        while (it.hasNext())
            names.append(it.next().captured(1));
        return names;
    }();
    return tables;
}

// The columns of each table, as the writer creates them: the schema made once in memory
// and asked, so that they are never listed twice.
const std::vector<std::pair<QString, QStringList>>& schemaColumns() {
    static const std::vector<std::pair<QString, QStringList>> columns = [] {
        std::vector<std::pair<QString, QStringList>> out;
        sqlite3* mem = nullptr;
        if (sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(mem, kSchemaSql, nullptr, nullptr, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(mem, "SELECT name FROM pragma_table_info(?1)", -1, &st, nullptr);
            for (const QString& table : schemaTables()) {
                const QByteArray name = table.toUtf8();
                sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
                QStringList names;
                while (sqlite3_step(st) == SQLITE_ROW)
                    names.append(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
                sqlite3_reset(st);
                out.emplace_back(table, names);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(mem);
        return out;
    }();
    return columns;
}

} // namespace

void BaseData::openChecked(sql::Database& db, const QString& path) {
    const QFileInfo info(path);
    {
        // Tried on a file of our own first: SQLite would wait on a FIFO, and reports a
        // file it may not read as if it were damaged.
        QFile probe(path);
        FileRefusal why = FileRefusal::None;
        if (!openRegularFile(probe, QIODevice::ReadOnly, &why)) {
            if (why == FileRefusal::Denied)
                raise(code::BaseUnusable,
                      QStringLiteral("Base de contenu illisible : vous n'avez pas le droit de "
                                     "lire ce fichier : ") +
                          path);
            raise(code::BaseUnusable, QStringLiteral("Base de contenu introuvable : ") + path);
        }
    }
    if (!sql::hasFts5())
        raise(code::BaseUnusable,
              QStringLiteral("Cette version de SQLite n'offre pas la recherche plein texte "
                             "(FTS5) : la base de contenu ne peut pas être lue."));
    const QString damaged = QStringLiteral("Base de contenu endommagée ou incomplète : ") + path;
    const QString foreign =
        QStringLiteral("Ce fichier n'est pas une base de contenu du CD-Talmora : ") + path;
    try {
        db.open(path, accessFor(path), [damaged, foreign](int rc, const QString&) {
            if (rc == SQLITE_NOTADB)
                raise(code::BaseUnusable, foreign);
            raise(code::BaseUnusable, damaged);
        });
        auto version = db.prepare("PRAGMA user_version");
        const qint64 userVersion = version.step() ? version.int64(0) : -1;
        version.reset();
        // A file shorter than its own header says was cut off.
        auto pages = db.prepare("SELECT page_count * page_size FROM pragma_page_count(), "
                                "pragma_page_size()");
        const qint64 expected = pages.step() ? pages.int64(0) : 0;
        pages.reset();
        if (expected <= 0 || info.size() < expected)
            raise(code::BaseUnusable, damaged);
        // What the base says it is, when it says it: a base of another version of our
        // format is named as such, with what to do about it.
        QString fmt;
        {
            auto meta = db.prepare(
                "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'meta'");
            const bool hasMeta = meta.step() && meta.int64(0) == 1;
            meta.reset();
            if (hasMeta) {
                auto format = db.prepare("SELECT value FROM meta WHERE key = 'format'");
                fmt = format.step() ? format.text(0) : QString();
                format.reset();
            }
        }
        const QString family = QStringLiteral("talmora-content/");
        if (fmt.startsWith(family) && fmt != contentFormatName())
            raise(code::BaseUnusable,
                  QStringLiteral("Cette base de contenu est au format %1, et ce lecteur lit le "
                                 "format %2 : reconstruisez-la avec talmora-mkbase. ")
                          .arg(fmt.left(48), contentFormatName()) +
                      path);
        if (fmt != contentFormatName() || userVersion != kContentFormatVersion)
            raise(code::BaseUnusable, foreign);
        // Every table read later is there now: a missing one is said at the opening, not
        // as a read failure at each search.
        QStringList missing;
        for (const QString& table : schemaTables()) {
            auto st = db.prepare("SELECT count(*) FROM sqlite_schema WHERE type IN ('table', "
                                 "'view') AND name = ?1");
            st.bind(1, table);
            if (!st.step() || st.int64(0) != 1)
                missing.append(table);
            st.reset();
        }
        if (!missing.isEmpty())
            raise(code::BaseUnusable,
                  QStringLiteral("Base de contenu incomplète (table absente : %1) : ")
                          .arg(missing.join(QStringLiteral(", "))) +
                      path);
        // And every column: a table of this format written without one would fail each
        // read of it instead.
        auto has = db.prepare("SELECT name FROM pragma_table_info(?1)");
        for (const auto& [table, columns] : schemaColumns()) {
            QStringList found;
            has.bind(1, table);
            while (has.step())
                found.append(has.text(0));
            has.reset();
            for (const QString& column : columns)
                if (!found.contains(column))
                    missing.append(table + QLatin1Char('.') + column);
        }
        if (!missing.isEmpty())
            raise(code::BaseUnusable,
                  QStringLiteral("Base de contenu incomplète (colonne absente : %1) : ")
                          .arg(missing.join(QStringLiteral(", "))) +
                      path);
    } catch (...) {
        db.close();
        throw;
    }
}

void BaseData::open(const QString& titlePath) {
    // Taken before the file is opened: a file replaced in between is then seen as replaced
    // at the next check, never the other way round.
    const auto identity = FileIdentity::of(titlePath);
    {
        // Checked on a connection of its own: a refused file leaves the open one in use.
        sql::Database probe;
        openChecked(probe, titlePath);
    }
    resetCaches();
    // From here on a failing read is a data error of the running program, not a start-up one.
    m_db.open(titlePath, accessFor(titlePath), readFailure);
    m_identity = identity;
    m_db.execScript(
        "PRAGMA query_only = 1; PRAGMA cache_size = -16384; PRAGMA temp_store = MEMORY;");
    m_titlePath = QFileInfo(titlePath).absoluteFilePath();
    m_dataPath = QFileInfo(m_titlePath).absolutePath();
    if (!m_dataPath.endsWith(QLatin1Char('/')))
        m_dataPath += QLatin1Char('/');
    m_sumSeed.reset();
    bool ok = false;
    const quint32 seed = meta(QString::fromLatin1(kSumSeedKey)).toUInt(&ok);
    if (ok)
        m_sumSeed = seed;
    auto discs = query("SELECT number, label, subdir FROM disc ORDER BY number");
    while (discs->step())
        m_discs.insert(discs->integer(0), DiscRow{discs->text(1), discs->text(2)});
}

void BaseData::resetCaches() {
    ++m_generation;
    m_searchThread.reset(); // its connection reads the old file
    m_statements.clear();
    m_rank.reset(); // its statements and registered function belong to the old connection
    m_rows.clear();
    m_discs.clear();
    m_chrono.reset();
    m_assistant.reset();
    m_dictionary.reset();
}

SearchThread& BaseData::searchThread() {
    if (!m_searchThread)
        m_searchThread = std::make_unique<SearchThread>(m_titlePath, m_identity);
    return *m_searchThread;
}

void BaseData::warmSearchesWhenIdle() {
    searchThread().warmWhenIdle();
}

void BaseData::resetStatements() {
    sqlite3* db = m_db.handle();
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        sqlite3_reset(st);
}

void BaseData::stopReadsWhen(std::function<bool()> stop) {
    m_stopReads = std::move(stop);
    // Asked every thousand steps of the machine: a fraction of a millisecond.
    sqlite3_progress_handler(
        m_db.handle(), 1000,
        [](void* stopReads) {
            const auto& f = *static_cast<std::function<bool()>*>(stopReads);
            return f && f() ? 1 : 0;
        },
        &m_stopReads);
}

std::shared_ptr<const PackDictionary> BaseData::packDictionary(unsigned id) {
    if (m_dictionary && m_dictionary->id() == id)
        return m_dictionary;
    // A base written before topics had a dictionary has no table for one.
    auto table = query("SELECT 1 FROM sqlite_schema WHERE name = 'topic_dictionary'");
    if (!table->step())
        return nullptr;
    auto st = query("SELECT data FROM topic_dictionary WHERE id = ?1");
    st->bind(1, static_cast<qint64>(id));
    if (!st->step())
        return nullptr;
    // The reader only unpacks: the tables packing needs would take megabytes for nothing.
    auto dictionary = PackDictionary::loadForUnpacking(st->blob(0));
    if (!dictionary || dictionary->id() != id)
        return nullptr; // damaged: its topics are refused as unreadable
    m_dictionary = dictionary;
    return m_dictionary;
}

bool BaseData::replacedOnDisc() const {
    return m_db.isOpen() && FileIdentity::of(m_titlePath) != m_identity;
}

BaseData::Lease BaseData::query(const char* sqlText) {
    auto it = m_statements.find(sqlText);
    if (it == m_statements.end())
        it = m_statements.emplace(sqlText, m_db.prepare(sqlText)).first;
    return Lease(it->second);
}

QString BaseData::folderInData(const QString& relative, const QString& what) const {
    const auto confined = confinedRelativePath(relative);
    if (!confined)
        raise(code::InvalidArgument,
              QStringLiteral("Dossier hors des données (%1) : %2").arg(what, relative));
    QString folder = QDir::cleanPath(m_dataPath + *confined);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString BaseData::discRoot(int disc) const {
    if (disc == 0)
        return m_dataPath;
    if (auto it = m_discRoots.constFind(disc); it != m_discRoots.cend())
        return it.value();
    const auto d = m_discs.constFind(disc);
    if (d == m_discs.cend())
        return QString();
    const QString what = QStringLiteral("disque %1").arg(disc);
    // The subdir on its own first: after "media/", "/etc" would read as a relative path.
    folderInData(d->subdir, what);
    return folderInData(QStringLiteral("media/") + d->subdir, what);
}

void BaseData::setDiscRoot(int disc, const QString& folder) {
    if (folder.isEmpty()) {
        m_discRoots.remove(disc);
        return;
    }
    QString root = QFileInfo(folder).absoluteFilePath();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    m_discRoots.insert(disc, root);
}

QString BaseData::meta(const QString& key) {
    auto q = query("SELECT value FROM meta WHERE key = ?1");
    q->bind(1, key);
    return q->step() ? q->text(0) : QString();
}

void BaseData::readRow(sql::Statement& st, int c, DocRow& row) const {
    row.id = static_cast<qint32>(st.int64(c));
    row.type = st.integer(c + 1);
    row.title = st.text(c + 2);
    row.part0 = st.optText(c + 3);
    row.part1 = st.optText(c + 4);
    row.credit = st.text(c + 5);
    row.wordCount = st.integer(c + 6);
    row.value0 = st.integer(c + 7);
    row.sortKey = st.text(c + 8);
}

std::shared_ptr<const DocRow> BaseData::findRow(qint32 id) {
    if (auto it = m_rows.constFind(id); it != m_rows.cend())
        return it.value();
    static const QByteArray sqlText =
        QByteArray("SELECT ") + kDocColumns + " FROM document WHERE id = ?1";
    auto q = query(sqlText.constData());
    q->bind(1, id);
    if (!q->step())
        return nullptr;
    auto row = std::make_shared<DocRow>();
    readRow(*q, 0, *row);
    m_rows.insert(id, row);
    return row;
}

std::shared_ptr<const DocRow> BaseData::row(qint32 id) {
    auto r = findRow(id);
    if (!r)
        raise(code::UnknownDocument, QStringLiteral("Document inconnu : %1").arg(id));
    return r;
}

std::shared_ptr<const DocRow> BaseData::namedRow(qint32 id) {
    auto r = findRow(id);
    if (!r)
        m_db.raise(SQLITE_CORRUPT, QStringLiteral("document %1 absent").arg(id));
    return r;
}

void BaseData::prefetch(const QVector<qint32>& ids) {
    QVector<qint32> missing;
    for (qint32 id : ids)
        if (!m_rows.contains(id))
            missing.append(id);
    if (missing.isEmpty())
        return;
    static const QByteArray sqlText =
        QByteArray("SELECT ") + kDocColumns +
        " FROM document WHERE id IN (SELECT value FROM json_each(?1))";
    auto q = query(sqlText.constData());
    q->bind(1, idArray(missing));
    while (q->step()) {
        auto row = std::make_shared<DocRow>();
        readRow(*q, 0, *row);
        m_rows.insert(row->id, row);
    }
}

QVector<qint8> BaseData::typesOf(const QVector<qint32>& ids) {
    QVector<qint8> types(ids.size(), -1);
    // One pass in the base, each answer put at its entry's place by the array index: no
    // lookup table on our side, whatever the length of the list.
    auto q = query("SELECT j.key, d.type FROM json_each(?1) AS j JOIN document AS d "
                   "ON d.id = j.value");
    q->bind(1, idArray(ids));
    while (q->step()) {
        const qint64 at = q->int64(0);
        if (at >= 0 && at < types.size())
            types[at] = static_cast<qint8>(q->integer(1));
    }
    return types;
}

} // namespace outside
