/*
 * Wraps the SQLite C interface in two owning types: Database holds one connection, opened in one
 * of three access modes, and prepares statements over it; Statement holds one prepared statement,
 * binds its parameters, steps its rows and reads its columns. Each failure goes first to the
 * connection's error factory, when one is set, then to defaultRaise, which throws host::Error 104
 * with SQLite's code and message. A Statement keeps the connection handle and a pointer to its
 * Database's factory, so it must not outlive that Database. Connections are opened without
 * SQLite's mutex, so a connection must not be used by two threads at once.
 */
#include "outside/library/sqlite.h"

#include "host/error.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace outside::sql {

namespace {
// Always throws, so every failure path that reaches it never returns to its caller.
void defaultRaise(int code, const QString& message) {
    throw host::Error(
        host::makeErrorNumber(104),
        QStringLiteral("(104) Erreur de la base de contenu (%1) : %2").arg(code).arg(message));
}
} // namespace

// The source keeps m_db and m_onError, but its null m_stmt means its destructor finalizes nothing.
Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_onError(other.m_onError) {
    other.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement held before is finalized first so it is not leaked; the self check keeps a
        // statement from finalizing itself.
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_onError = other.m_onError;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement() {
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

void Statement::fail(int rc) const {
    // With a connection, the message is that connection's latest error; without one, SQLite's
    // generic text for rc.
    const QString message = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    // If the factory returns instead of throwing, defaultRaise still throws.
    if (m_onError && *m_onError)
        (*m_onError)(rc, message);
    defaultRaise(rc, message);
}

Statement& Statement::bind(int index, qint64 value) {
    const int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

Statement& Statement::bind(int index, const QString& value) {
    // A null QString binds SQL NULL; an empty but non-null one binds empty text.
    if (value.isNull())
        return bindNull(index);
    return bind(index, value.toUtf8());
}

Statement& Statement::bind(int index, const QByteArray& utf8) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporary from toUtf8 in the QString
    // overload may go at once.
    const int rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(),
                                       static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

Statement& Statement::bind(int index, const std::optional<QString>& value) {
    // An engaged optional always binds text: a null QString inside it becomes "", unlike the plain
    // QString overload.
    return value ? bind(index, value->isNull() ? QStringLiteral("") : *value) : bindNull(index);
}

Statement& Statement::bind(int index, const std::optional<qint64>& value) {
    return value ? bind(index, *value) : bindNull(index);
}

Statement& Statement::bindNull(int index) {
    const int rc = sqlite3_bind_null(m_stmt, index);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

Statement& Statement::bindBlob(int index, const QByteArray& bytes) {
    const int rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(),
                                       static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Reset before raising, so the statement can be stepped again once the exception has passed.
    sqlite3_reset(m_stmt);
    fail(rc);
    return false;
}

void Statement::exec() {
    while (step()) {
    }
    // Reached only after SQLITE_DONE; when a step fails it has already reset the statement, but
    // the bindings remain.
    reset();
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

qint64 Statement::int64(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!p)
        return QString();
    // The length comes from sqlite3_column_bytes, called after column_text, so embedded NUL
    // characters are kept.
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::optional<QString> Statement::optText(int column) const {
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

QByteArray Statement::blob(int column) const {
    const void* p = sqlite3_column_blob(m_stmt, column);
    const int n = sqlite3_column_bytes(m_stmt, column);
    // A NULL column and a zero-length blob both give an empty QByteArray.
    if (!p || n <= 0)
        return QByteArray();
    return QByteArray(static_cast<const char*>(p), n);
}

Database::~Database() {
    close();
}

void Database::open(const QString& path, Access access, ErrorFactory onError) {
    close();
    m_onError = std::move(onError);
    int flags = SQLITE_OPEN_NOMUTEX;
    QByteArray name;
    switch (access) {
    case Access::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        name = path.toUtf8();
        break;
    case Access::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        name = path.toUtf8();
        break;
    // Read-only through a URI carrying immutable=1: SQLite treats the file as unchanging and takes
    // no locks on it.
    case Access::Immutable:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = immutableUri(path);
        break;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    // A handle may come back even on failure; its message is read before it is closed, and raise
    // throws, so m_db stays null.
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        raise(rc, message);
    }
    m_db = db;
    // Extended result codes are off, so fail and raise receive only primary codes.
    sqlite3_extended_result_codes(m_db, 0);
}

bool Database::isImmutable() const {
    if (!m_db)
        return false;
    const char* file = sqlite3_db_filename(m_db, "main");
    // Reads the immutable parameter back from the URI the connection was opened with; a connection
    // opened from a plain path gives false.
    return file && sqlite3_uri_boolean(file, "immutable", 0) != 0;
}

void Database::close() {
    if (m_db) {
        // If statements are still alive, close_v2 defers the real close until they are finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

Statement Database::prepare(const char* sql) {
    if (!m_db)
        raise(SQLITE_MISUSE, QStringLiteral("base fermée"));
    sqlite3_stmt* stmt = nullptr;
    // Marked persistent, since prepared statements are kept and reused.
    const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        raise(rc, lastMessage());
    }
    return Statement(m_db, stmt, &m_onError);
}

void Database::execScript(const char* sql) {
    if (!m_db)
        raise(SQLITE_MISUSE, QStringLiteral("base fermée"));
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // sqlite3_exec's own message is preferred; it is freed before raise throws.
        const QString message = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        raise(rc, message);
    }
}

qint64 Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

QString Database::lastMessage() const {
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
}

void Database::raise(int code, const QString& message) const {
    if (m_onError)
        m_onError(code, message);
    defaultRaise(code, message);
    std::abort(); // not reached: defaultRaise throws
}

QByteArray immutableUri(const QString& path) {
    // Every byte but the unreserved ones and "/" percent-encoded, so that no character of a
    // folder name can end the path or add a parameter. "file://" and a path that starts with
    // "/": the authority is always empty, even for a path that starts with "//".
    return "file://" + QFileInfo(path).absoluteFilePath().toUtf8().toPercentEncoding("/") +
           "?immutable=1";
}

bool hasFts5() {
    // True only when the linked SQLite was built with FTS5.
    return sqlite3_compileoption_used("ENABLE_FTS5") != 0;
}

} // namespace outside::sql
