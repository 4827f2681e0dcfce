#pragma once
// A small RAII layer over the SQLite C API, shared by the content base writer and
// reader. Values always travel as bound parameters: no statement text is ever built
// from content or from what the reader typed.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace outside::sql {

// How a failing SQLite call is reported: the caller decides which numbered error it
// becomes (a missing base at creation is not the same failure as a bad read later).
using ErrorFactory = std::function<void(int sqliteCode, const QString& message)>;

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, sqlite3_stmt* stmt, const ErrorFactory* onError)
        : m_db(db), m_stmt(stmt), m_onError(onError) {}
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }

    // Parameters count from 1, as in SQLite.
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value) { return bind(index, static_cast<qint64>(value)); }
    Statement& bind(int index, const QString& value); // a null QString binds NULL
    Statement& bind(int index, const QByteArray& utf8);
    Statement& bind(int index, const std::optional<QString>& value);
    Statement& bind(int index, const std::optional<qint64>& value);
    Statement& bindNull(int index);
    // Bytes stored as they are (a BLOB), never read as text.
    Statement& bindBlob(int index, const QByteArray& bytes);

    // Next row: true while a row is there, false at the end.
    bool step();
    // Runs a statement that returns no row.
    void exec();
    // Rewinds for another run with new values; bindings are cleared.
    void reset();

    qint64 int64(int column) const;
    int integer(int column) const { return static_cast<int>(int64(column)); }
    double real(int column) const;
    QString text(int column) const; // NULL reads as a null QString
    bool isNull(int column) const;
    std::optional<QString> optText(int column) const;
    QByteArray blob(int column) const; // NULL reads as an empty array

private:
    void fail(int rc) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    const ErrorFactory* m_onError = nullptr;
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    enum class Access {
        ReadWrite, // created when missing
        ReadOnly,  // an existing file only; SQLite still locks it and checks for changes
        // An existing file that nobody changes while it is open: no locks, no change checks,
        // pages read once stay valid. Wrong for a file with a journal or a WAL beside it.
        Immutable,
    };
    void open(const QString& path, Access access, ErrorFactory onError);
    // Opens path; readOnly opens an existing file only. A failure goes to onError.
    void open(const QString& path, bool readOnly, ErrorFactory onError) {
        open(path, readOnly ? Access::ReadOnly : Access::ReadWrite, std::move(onError));
    }
    // True when the open connection reads its file as immutable.
    bool isImmutable() const;
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }

    Statement prepare(const char* sql);
    // Runs fixed statements (no values): schema, pragmas, transactions.
    void execScript(const char* sql);
    qint64 lastInsertId() const;
    QString lastMessage() const;

    // Raises through the error factory of this database.
    [[noreturn]] void raise(int code, const QString& message) const;

private:
    sqlite3* m_db = nullptr;
    ErrorFactory m_onError;
};

// The URI that opens path as an immutable file. Every byte of the absolute path outside
// letters, digits, "-._~/" is percent-encoded, so no folder name can end the path or add
// a parameter.
QByteArray immutableUri(const QString& path);

// True when this SQLite was compiled with FTS5.
bool hasFts5();

} // namespace outside::sql
