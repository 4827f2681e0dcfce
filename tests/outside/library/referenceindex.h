// The full-text index of SQLite's a base had before it kept its own (title, body, grp),
// rebuilt in a file of its own from the texts the base itself holds: the documents'
// titles, their topics' plain text folded word by word, their group letters. SQLite's own
// bm25() over it, weights 5 / 1 / 0, is what every ranked search must still answer, to the
// last bit, with the same hits.
#pragma once

#include "outside/library/basewriter.h"
#include "outside/library/textfold.h"
#include "outside/library/topicstore.h"
#include "outside/library/types.h"

#include <QString>
#include <QStringList>
#include <sqlite3.h>
#include <string>

namespace referenceindex {

inline QString foldedWords(const QString& text) {
    QStringList words;
    outside::forEachWord(text, [&](const outside::WordView& w) { words << w.folded.toString(); });
    return words.join(QLatin1Char(' '));
}

// Writes refPath's table text_fts; false if anything failed.
inline bool write(const QString& basePath, const QString& refPath) {
    sqlite3* base = nullptr;
    sqlite3* ref = nullptr;
    bool ok = sqlite3_open_v2(basePath.toUtf8().constData(), &base, SQLITE_OPEN_READONLY,
                              nullptr) == SQLITE_OK &&
              sqlite3_open(refPath.toUtf8().constData(), &ref) == SQLITE_OK;
    ok = ok && sqlite3_exec(ref,
                            "BEGIN; CREATE VIRTUAL TABLE text_fts USING fts5(title, body, grp, "
                            "content = '', detail = full, tokenize = \"unicode61 "
                            "remove_diacritics 2\");",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    // Group letters as the writer gives them to the index: the document's own, else its
    // type's.
    QHash<qint64, QStringList> groups;
    sqlite3_stmt* st = nullptr;
    const std::string groupsSql =
        std::string("SELECT id, type, grp, ") + outside::BaseWriter::kShownSql + " FROM document";
    ok = ok && sqlite3_prepare_v2(base, groupsSql.c_str(), -1, &st, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
        QString g = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        if (g.isEmpty())
            g = outside::BaseWriter::groupOfType(sqlite3_column_int(st, 1),
                                                 sqlite3_column_int(st, 3) != 0);
        groups[sqlite3_column_int64(st, 0)] << g.toLower();
    }
    sqlite3_finalize(st);
    st = nullptr;
    auto topics = outside::TopicStore::Open(basePath);
    ok = ok && topics &&
         sqlite3_prepare_v2(base, "SELECT id, title FROM document ORDER BY id", -1, &st, nullptr) ==
             SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(ref,
                                  "INSERT INTO text_fts(rowid, title, body, grp) VALUES "
                                  "(?1, ?2, ?3, ?4)",
                                  -1, &insert, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
        const qint64 id = sqlite3_column_int64(st, 0);
        const QString title =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        QStringList body;
        for (int kind = 0; kind <= 2; ++kind)
            if (const auto t = topics->GetTopic(static_cast<qint32>(id), kind)) {
                const QString words = foldedWords(t->plain);
                if (!words.isEmpty())
                    body << words;
            }
        const QByteArray t = foldedWords(title).toUtf8();
        const QByteArray b = body.join(QLatin1Char(' ')).toUtf8();
        const QByteArray g = groups.value(id).join(QLatin1Char(' ')).toUtf8();
        sqlite3_bind_int64(insert, 1, id);
        sqlite3_bind_text(insert, 2, t.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, b.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, g.constData(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(ref, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(ref);
    sqlite3_close(base);
    return ok;
}

} // namespace referenceindex
