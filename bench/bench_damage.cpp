// Damaged copies of a content base: how many answer silently. Each damage changes the bytes
// of one row of one table of the base (a bit, a byte, a row zeroed or of random bytes, a
// count or a total changed), the reader opens the base afresh and asks what reaches that
// row (searches, anchors, a topic), and the answer is compared with the undamaged base's:
// said (an error), unchanged (the damage changed nothing the reader gives), or silent
// (another answer without a word). The damage is undone before the next one: one copy of
// each base serves them all. Prints, per table and in all, "damage_<table>_silent: n
// copies" and the copies made.
//
//   bench_damage [--base DIR]...    the bases given, else the synthetic base of scripts/bench
//                                   and the build's sample base
//
// The same bytes are damaged whatever the reader's version, so that two versions of one
// format can be compared on the same damages (the rows are chosen by a fixed random draw
// over the words, pieces and blocks each base holds).
#include "benchutil.h"
#include "host/error.h"
#include "nopane.h"
#include "outside/library/library.h"
#include "outside/library/topicstore.h"
#include "outside/library/wordindex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

using namespace outside;

namespace {

using benchutil::NoPane;

// A connection for the damages, statements run one at a time.
class Db {
public:
    explicit Db(const QString& path) {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        exec("PRAGMA journal_mode = OFF");
    }
    ~Db() { sqlite3_close(m_db); }
    void exec(const QString& sqlText) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sqlText.toUtf8().constData(), nullptr, nullptr, &error) !=
            SQLITE_OK) {
            std::fprintf(stderr, "bench_damage : %s : %s\n", error, qPrintable(sqlText));
            sqlite3_free(error);
        }
    }
    // The rows of a query, each column as text (blobs as hex).
    std::vector<QStringList> rows(const QString& sqlText) {
        std::vector<QStringList> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sqlText.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            out.push_back(row);
        }
        sqlite3_finalize(st);
        return out;
    }
    QByteArray blob(const QString& sqlText) {
        QByteArray out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sqlText.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                             sqlite3_column_bytes(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    void setBlob(const QString& sqlText, const QByteArray& bytes) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sqlText.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return;
        sqlite3_bind_blob(st, 1, bytes.constData(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    // Each row of a query, as SQLite gives it.
    void forEach(const QString& sqlText, const std::function<void(sqlite3_stmt*)>& visit) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sqlText.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return;
        while (sqlite3_step(st) == SQLITE_ROW)
            visit(st);
        sqlite3_finalize(st);
    }
    qint64 number(const QString& sqlText) {
        const auto r = rows(sqlText);
        return r.empty() || r[0].isEmpty() ? -1 : r[0][0].toLongLong();
    }

private:
    sqlite3* m_db = nullptr;
};

// What the reader answers, as text; "!" and the code when it says an error.
using Probe = std::function<QString(ContentBase&)>;

QString searchAnswer(ContentBase& base, const QString& expression) {
    NoPane pane;
    auto search = base.GetSearchObject(&pane);
    auto list = search->Search(expression, QString());
    QString out = QString::number(list->Count()) + QLatin1Char(':');
    for (qint32 i = 0; i < list->Count(); ++i)
        out += QString::number(list->ItemID(i)) + QLatin1Char(',');
    return out;
}

Probe searches(const QStringList& expressions) {
    return [expressions](ContentBase& base) {
        QString out;
        for (const QString& e : expressions) {
            try {
                out += e + QLatin1Char('=') + searchAnswer(base, e) + QLatin1Char(';');
            } catch (const host::Error& err) {
                // "Nothing found" is an answer; any other error says the damage.
                if (err.description().startsWith(QLatin1Char('(')))
                    throw;
                out += e + QStringLiteral("=rien;");
            }
        }
        return out;
    };
}

Probe anchorsOf(std::vector<qint32> docs) {
    return [docs](ContentBase& base) {
        QString out;
        auto topics = base.Topics();
        for (const qint32 doc : docs)
            for (int kind = 0; kind < 3; ++kind)
                for (const Anchor& a : topics->Anchors(doc, kind))
                    out += QStringLiteral("%1/%2@%3;").arg(doc).arg(a.part).arg(a.offset);
        return out;
    };
}

Probe topicOf(qint32 doc, int kind) {
    return [doc, kind](ContentBase& base) {
        const auto t = base.Topics()->GetTopic(doc, kind);
        return t ? t->heading + t->body + t->plain : QStringLiteral("-");
    };
}

enum class Outcome { Said, Unchanged, Silent };

struct Tally {
    int made = 0, said = 0, unchanged = 0, silent = 0;
};

Outcome run(const QString& dir, const Probe& probe, const QString& expected) {
    try {
        ContentBase base(dir);
        return probe(base) == expected ? Outcome::Unchanged : Outcome::Silent;
    } catch (const host::Error&) {
        return Outcome::Said;
    }
}

QString answerOf(const QString& dir, const Probe& probe) {
    try {
        ContentBase base(dir);
        return probe(base);
    } catch (const host::Error& e) {
        return QStringLiteral("!") + e.description();
    }
}

class Harness {
public:
    Harness(const QString& dir, quint32 seed)
        : m_dir(dir), m_db(dir + "/talmora.db"), m_rng(seed) {}

    std::map<QString, Tally> tallies;

    // One damage: done, probed, undone.
    void damage(const QString& table, const std::function<void()>& doIt,
                const std::function<void()>& undo, const Probe& probe) {
        const QString expected = answerOf(m_dir, probe);
        doIt();
        const Outcome o = run(m_dir, probe, expected);
        undo();
        Tally& t = tallies[table];
        ++t.made;
        (o == Outcome::Said ? t.said : o == Outcome::Unchanged ? t.unchanged : t.silent) += 1;
        if (o == Outcome::Silent && qEnvironmentVariableIsSet("TALMORA_DAMAGE_VERBOSE"))
            std::fprintf(stderr, "silencieux : %s\n", qPrintable(table));
    }

    // The bytes of a blob column changed by change, then put back.
    void damageBlob(const QString& table, const QString& column, const QString& where,
                    const std::function<void(QByteArray&)>& change, const Probe& probe) {
        const QString select =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where);
        const QString update =
            QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %3").arg(table, column, where);
        const QByteArray before = m_db.blob(select);
        if (before.isEmpty())
            return;
        QByteArray after = before;
        change(after);
        damage(
            table, [&] { m_db.setBlob(update, after); }, [&] { m_db.setBlob(update, before); },
            probe);
    }
    void damageSql(const QString& table, const QString& doIt, const QString& undo,
                   const Probe& probe) {
        damage(
            table, [&] { m_db.exec(doIt); }, [&] { m_db.exec(undo); }, probe);
    }

    std::function<void(QByteArray&)> flipBit() {
        const quint32 r = m_rng.generate();
        return [r](QByteArray& b) {
            const qsizetype bit = static_cast<qsizetype>(r % (static_cast<quint32>(b.size()) * 8));
            b[bit / 8] = static_cast<char>(b[bit / 8] ^ (1 << (bit % 8)));
        };
    }
    std::function<void(QByteArray&)> changeByte() {
        const quint32 r = m_rng.generate();
        return [r](QByteArray& b) {
            const qsizetype at = static_cast<qsizetype>(r % static_cast<quint32>(b.size()));
            b[at] = static_cast<char>(b[at] + 1 + (r >> 24) % 255);
        };
    }
    static void zero(QByteArray& b) { b.fill('\0'); }
    std::function<void(QByteArray&)> randomBytes() {
        const quint32 r = m_rng.generate();
        return [r](QByteArray& b) {
            QRandomGenerator g(r);
            for (char& c : b)
                c = static_cast<char>(g.generate());
        };
    }

    void runAll() {
        // The index's words read through their blocks: the block holding each, its list in
        // the block or in the pieces, its positions.
        struct Word {
            QString term, block;
            qint64 docs, offset, positionsOffset, postings, positions;
        };
        std::vector<Word> words;
        m_db.forEach("SELECT first, words FROM text_word ORDER BY block", [&](sqlite3_stmt* st) {
            const std::string first(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                                    static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            const std::string block(static_cast<const char*>(sqlite3_column_blob(st, 1)),
                                    static_cast<size_t>(sqlite3_column_bytes(st, 1)));
            WordBlockReader r(first, block);
            while (r.next()) {
                const WordEntry& w = r.word();
                words.push_back({QString::fromStdString(std::string(w.term)),
                                 QString::fromStdString(first), w.docs, w.offset, w.positionsOffset,
                                 w.postingsBytes, w.positionsBytes});
            }
        });
        std::vector<const Word*> inlineWords, pieceWords, kept;
        const Word* frequent = nullptr;
        const Word* rare = nullptr;
        for (const Word& w : words) {
            if (w.offset < 0 && w.docs > 1)
                inlineWords.push_back(&w);
            if (w.offset >= 0)
                pieceWords.push_back(&w);
            if (w.offset >= 0 && w.positions > 0)
                kept.push_back(&w);
            if (!frequent || w.docs > frequent->docs)
                frequent = &w;
            if (!rare && w.docs >= 3 && w.docs <= 20 && w.term[0] >= QLatin1Char('a') &&
                w.term[0] <= QLatin1Char('z'))
                rare = &w;
        }
        if (inlineWords.empty() || !frequent || !rare)
            return;
        const QString common = frequent->term;
        const QString rareWord = rare->term;
        // One of the rows or words, drawn.
        auto pick = [&](const auto& from) -> const auto& {
            return from[m_rng.bounded(static_cast<quint32>(from.size()))];
        };
        auto wordProbe = [&](const QString& w) {
            return searches({w, rareWord + QLatin1Char(' ') + w, w + QLatin1Char(' ') + common});
        };
        auto quoted = [](const QString& t) { return QString(t).replace('\'', "''"); };
        auto ofBlock = [&](const Word& w) { return "first = '" + quoted(w.block) + "'"; };

        // text_word: a bit or a byte of a block of words (its words, their counts, their
        // lists or where they lie).
        for (int i = 0; i < 56; ++i) {
            const Word& w = *pick(inlineWords);
            damageBlob("text_word", "words", ofBlock(w), i % 3 == 2 ? changeByte() : flipBit(),
                       wordProbe(w.term));
        }
        // text_posting: a bit or a byte of a word's list in its pieces, a piece zeroed.
        for (int i = 0; i < 38 && !pieceWords.empty(); ++i) {
            const Word& w = *pick(pieceWords);
            const qint64 at = w.offset + m_rng.bounded(static_cast<quint32>(w.postings));
            const QString where = QStringLiteral("piece = %1").arg(at / kPieceBytes);
            auto change = i % 19 == 18 ? std::function<void(QByteArray&)>(zero)
                          : i % 2      ? changeByte()
                                       : flipBit();
            damageBlob("text_posting", "data", where, change, wordProbe(w.term));
        }
        // The positions in the pieces, and the blocks saying where they are: phrases of the
        // words keeping them.
        if (kept.size() >= 2) {
            auto phraseProbe = [&](const QString& w) {
                const QString other = kept[0]->term == w ? kept[1]->term : kept[0]->term;
                return searches({"\"" + w + " " + other + "\"", "\"" + other + " " + w + "\""});
            };
            for (int i = 0; i < 10; ++i) {
                const Word& w = *pick(kept);
                damageBlob("text_word", "words", ofBlock(w), changeByte(), phraseProbe(w.term));
            }
            for (int i = 0; i < 26; ++i) {
                const Word& w = *pick(kept);
                const qint64 at =
                    w.positionsOffset + m_rng.bounded(static_cast<quint32>(w.positions));
                auto change = i % 4 == 3 ? std::function<void(QByteArray&)>(zero) : flipBit();
                damageBlob("text_posting", "data",
                           QStringLiteral("piece = %1").arg(at / kPieceBytes), change,
                           phraseProbe(w.term));
            }
        }
        // rank_doc: the documents' lengths, title ranks and groups; a frequent word lists
        // them all in order.
        const auto chunks = m_db.rows("SELECT chunk FROM rank_doc");
        const Probe ranked = searches({common, rareWord, common + " " + rareWord});
        for (int i = 0; i < 30 && !chunks.empty(); ++i) {
            const QString where = "chunk = " + pick(chunks)[0];
            auto change = i % 10 == 9   ? std::function<void(QByteArray&)>(zero)
                          : i % 10 == 8 ? randomBytes()
                          : i % 3 == 0  ? changeByte()
                                        : flipBit();
            damageBlob("rank_doc", "data", where, change, ranked);
        }
        // meta: the index's totals.
        for (const char* key : {"text_rows", "text_tokens"})
            for (const char* change :
                 {"value + 1", "value - 1", "value * 2", "0", "value + 1000", "value / 2"}) {
                const QString v =
                    m_db.rows(QStringLiteral("SELECT value FROM meta WHERE key = '%1'")
                                  .arg(QLatin1String(key)))[0][0];
                damageSql(
                    "meta",
                    QStringLiteral("UPDATE meta SET value = CAST(%1 AS TEXT) WHERE key = '%2'")
                        .arg(QLatin1String(change), QLatin1String(key)),
                    QStringLiteral("UPDATE meta SET value = '%1' WHERE key = '%2'")
                        .arg(v, QLatin1String(key)),
                    ranked);
            }
        // anchor: the blocks of 32 documents.
        const auto blocks = m_db.rows("SELECT block FROM anchor");
        for (int i = 0; i < 28 && !blocks.empty(); ++i) {
            const qint64 block = pick(blocks)[0].toLongLong();
            std::vector<qint32> docs;
            for (qint32 d = 0; d < 32; ++d)
                docs.push_back(static_cast<qint32>(block * 32 + d));
            auto change = i % 7 == 6   ? std::function<void(QByteArray&)>(zero)
                          : i % 7 == 5 ? randomBytes()
                          : i % 2      ? changeByte()
                                       : flipBit();
            damageBlob("anchor", "anchors", QStringLiteral("block = %1").arg(block), change,
                       anchorsOf(docs));
        }
        // topic: a bit of a packed text.
        const auto topics = m_db.rows("SELECT doc_id, kind FROM topic WHERE length(body) > 64");
        for (int i = 0; i < 12 && !topics.empty(); ++i) {
            const auto& row = pick(topics);
            damageBlob("topic", "body",
                       QStringLiteral("doc_id = %1 AND kind = %2").arg(row[0], row[1]), flipBit(),
                       topicOf(row[0].toInt(), row[1].toInt()));
        }
    }

private:
    QString m_dir;
    Db m_db;
    QRandomGenerator m_rng;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir settings;
    benchutil::useSettingsIn(settings.path());
    QStringList bases;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--base"))
            bases << args[i + 1];
    if (bases.isEmpty()) {
        const QString synthetic = benchutil::syntheticBaseFolder("bench_damage");
        if (!synthetic.isEmpty())
            bases << synthetic;
#ifdef TALMORA_SAMPLE_DIR
        if (QFile::exists(QStringLiteral(TALMORA_SAMPLE_DIR "/talmora.db")))
            bases << QStringLiteral(TALMORA_SAMPLE_DIR);
#endif
    }
    if (bases.isEmpty())
        return 1;
    std::map<QString, Tally> all;
    quint32 seed = 58;
    for (const QString& dir : bases) {
        QTemporaryDir work;
        if (!QFile::copy(dir + "/talmora.db", work.path() + "/talmora.db"))
            return 1;
        Harness h(work.path(), seed++);
        h.runAll();
        for (const auto& [table, t] : h.tallies) {
            Tally& a = all[table];
            a.made += t.made;
            a.said += t.said;
            a.unchanged += t.unchanged;
            a.silent += t.silent;
        }
    }
    Tally total;
    for (const auto& [table, t] : all) {
        const QByteArray name = table.toUtf8();
        std::printf("damage_%s_made: %d copies\n", name.constData(), t.made);
        std::printf("damage_%s_said: %d copies\n", name.constData(), t.said);
        std::printf("damage_%s_silent: %d copies\n", name.constData(), t.silent);
        total.made += t.made;
        total.said += t.said;
        total.unchanged += t.unchanged;
        total.silent += t.silent;
    }
    std::printf("damage_made: %d copies\n", total.made);
    std::printf("damage_said: %d copies\n", total.said);
    std::printf("damage_unchanged: %d copies\n", total.unchanged);
    std::printf("damage_silent: %d copies\n", total.silent);
    return 0;
}
