/*
 * Builds dictionary files. LexiconRtf collects styled text in a QTextDocument, always appending at
 * the end with the character format set by the latest bold or italic call, and finish hands the
 * document to RtfWriter in Verdana. markupToRtf turns the light markup into those same calls.
 * writeLexicon writes the two SQLite files through writeDatabase, which replaces any old file,
 * creates the schema and fills it inside one transaction. Every write failure leaves by throwing
 * through unwritable.
 */
#include "outside/lexicon/lexiconwriter.h"

#include "host/error.h"
#include "outside/library/errors.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"
#include "outside/print/rtf.h"

#include <QFile>
#include <QFont>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace outside {

namespace {

// The definition box's text: Verdana 8.5 points.
constexpr char kFont[] = "Verdana";
constexpr qreal kPointSize = 8.5;

// Throws rather than returning, so a failed write never goes on to the next step; the message
// names the path and SQLite's or the file's reason.
[[noreturn]] void unwritable(const QString& path, const QString& why) {
    throw host::Error(host::makeErrorNumber(code::BaseUnusable),
                      QStringLiteral("Dictionnaire impossible à écrire : %1 (%2)").arg(path, why));
}

void writeDatabase(const QString& path, const char* schema,
                   const std::function<void(sql::Database&)>& fill) {
    // An old file is removed first, because CREATE TABLE would fail on tables that already exist.
    if (QFile::exists(path) && !QFile::remove(path))
        unwritable(path, QStringLiteral("fichier existant"));
    sql::Database db;
    // A failing call on db throws here with SQLite's message, so an error inside fill leaves
    // before COMMIT.
    db.open(path, sql::Database::Access::ReadWrite,
            [path](int, const QString& message) { unwritable(path, message); });
    // With no journal and no syncing, a write that stops midway leaves a partial file, which the
    // next write removes.
    db.execScript("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    db.execScript(schema);
    // One transaction holds every insert, so rows are not committed one at a time.
    db.execScript("BEGIN");
    fill(db);
    db.execScript("COMMIT");
    // Read-only readers never see a journal: the file is complete when written.
    db.close();
}

// A null QString binds NULL: stored as empty text, as the columns ask.
QString notNull(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

LexiconRtf::LexiconRtf() : m_doc(std::make_unique<QTextDocument>()) {
    // Only the size is set here: bold and italic change the same format later.
    m_format.setFontPointSize(kPointSize);
}

LexiconRtf::~LexiconRtf() = default;

LexiconRtf& LexiconRtf::text(const QString& t) {
    // A fresh cursor moved to End appends after everything inserted so far, whatever the earlier
    // calls did.
    QTextCursor c(m_doc.get());
    c.movePosition(QTextCursor::End);
    // Line breaks of a text stay inside its paragraph, as the writer's \line.
    QString line = t;
    line.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // The format applies from this text on: bold(true) before text("x") makes "x" bold, but text
    // already inserted keeps its style.
    c.insertText(line, m_format);
    return *this;
}

LexiconRtf& LexiconRtf::bold(bool on) {
    m_format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    return *this;
}

LexiconRtf& LexiconRtf::italic(bool on) {
    m_format.setFontItalic(on);
    return *this;
}

LexiconRtf& LexiconRtf::paragraph() {
    QTextCursor c(m_doc.get());
    c.movePosition(QTextCursor::End);
    // The new block takes the current character format, so even an empty paragraph keeps 8.5
    // points.
    c.insertBlock(QTextBlockFormat(), m_format);
    return *this;
}

QByteArray LexiconRtf::finish() const {
    RtfWriter writer{QLatin1String(kFont)};
    writer.addDocument(*m_doc);
    return writer.toRtf();
}

QByteArray markupToRtf(QStringView markup) {
    LexiconRtf rtf;
    bool bold = false;
    bool italic = false;
    QString run;
    auto flush = [&] {
        if (!run.isEmpty())
            rtf.text(run);
        run.clear();
    };
    const qsizetype n = markup.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = markup[i];
        // Trace of "a\**b": the backslash and the first star give a literal '*', the second star
        // alone toggles italic, and "b" is italic. A backslash before anything else stays as a
        // backslash.
        if (c == QLatin1Char('\\') && i + 1 < n && markup[i + 1] == QLatin1Char('*')) {
            run += QLatin1Char('*');
            ++i;
        } else if (c == QLatin1Char('*') && i + 1 < n && markup[i + 1] == QLatin1Char('*')) {
            flush();
            bold = !bold;
            rtf.bold(bold);
            ++i;
        } else if (c == QLatin1Char('*')) {
            flush();
            italic = !italic;
            rtf.italic(italic);
        } else if (c == QLatin1Char('\n')) {
            flush();
            rtf.paragraph();
        } else if (c != QLatin1Char('\r')) {
            run += c;
        }
    }
    flush();
    return rtf.finish();
}

void writeLexicon(const QString& dicPath, const QString& refPath,
                  const QList<LexiconEntry>& entries) {
    writeDatabase(dicPath,
                  "CREATE TABLE entry(id INTEGER PRIMARY KEY, headword TEXT NOT NULL, "
                  "rtf TEXT NOT NULL, folded TEXT NOT NULL);",
                  [&](sql::Database& db) {
                      auto add = db.prepare(
                          "INSERT INTO entry(id, headword, rtf, folded) VALUES (?1, ?2, ?3, ?4)");
                      // Ids count from 1 in list order. The form loop counts the same way, so its
                      // entry_id matches.
                      qint64 id = 0;
                      for (const LexiconEntry& e : entries) {
                          add.reset();
                          add.bind(1, ++id)
                              .bind(2, notNull(e.headword))
                              .bind(3, notNull(e.rtf))
                              .bind(4, foldText(e.headword))
                              .exec();
                      }
                      // Built once the rows are in: faster than keeping it up to date.
                      db.execScript("CREATE INDEX entry_folded ON entry(folded);");
                  });
    writeDatabase(refPath, "CREATE TABLE form(norm TEXT NOT NULL, entry_id INTEGER NOT NULL);",
                  [&](sql::Database& db) {
                      auto add = db.prepare("INSERT INTO form(norm, entry_id) VALUES (?1, ?2)");
                      qint64 id = 0;
                      for (const LexiconEntry& e : entries) {
                          // Counted before any form is skipped, so ids stay aligned even when an
                          // entry yields no form.
                          ++id;
                          // Reset per entry: one norm appears once per entry, but two entries
                          // sharing a norm each get a row.
                          QSet<QString> seen;
                          for (const QString& f : QStringList(e.headword) + e.forms) {
                              const QString norm = foldText(f);
                              if (norm.isEmpty() || seen.contains(norm))
                                  continue;
                              seen.insert(norm);
                              add.reset();
                              add.bind(1, norm).bind(2, id).exec();
                          }
                      }
                      // The index on (norm, entry_id) serves the reader's lookup by norm ordered
                      // by entry_id.
                      db.execScript("CREATE INDEX form_norm ON form(norm, entry_id);");
                  });
}

} // namespace outside
