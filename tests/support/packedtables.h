#pragma once
// The base's packed tables read back as rows, for the tests that look at what the writer
// stored: the vocabulary's forms, the documents' anchors and the index's words; and the
// index written back, as one who crafts a base would.
#include "outside/library/checksum.h"
#include "outside/library/packedrows.h"
#include "outside/library/rankdata.h"
#include "outside/library/sqlite.h"
#include "outside/library/wordindex.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

struct VocabularyRow {
    QString phon, norm;
    QString surface; // the usual spelling; the norm when none is stored
    bool ownSurface = false;
    qint64 freq = 0;
};

// Every form, in block order; a block that does not read fails the test.
inline std::vector<VocabularyRow> vocabularyRows(outside::sql::Database& db) {
    std::vector<VocabularyRow> rows;
    auto qs = [](std::string_view s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    for (auto st = db.prepare("SELECT forms FROM vocabulary ORDER BY block"); st.step();) {
        const QByteArray block = st.blob(0);
        outside::VocabularyReader forms(block);
        while (forms.next()) {
            const bool own = !forms.surface().empty();
            rows.push_back({qs(forms.phon()), qs(forms.norm()),
                            own ? qs(forms.surface()) : qs(forms.norm()), own, forms.freq()});
        }
        EXPECT_FALSE(forms.damaged());
    }
    return rows;
}

struct AnchorRow {
    qint32 docId = 0;
    int part = 0;
    int offset = 0;
};

// Every anchor by (document, part); a block that does not read fails the test.
inline std::vector<AnchorRow> anchorRows(outside::sql::Database& db) {
    std::vector<AnchorRow> rows;
    for (auto st = db.prepare("SELECT block, anchors FROM anchor ORDER BY block"); st.step();) {
        const QByteArray anchors = st.blob(1);
        EXPECT_TRUE(
            outside::readAnchors(anchors, st.int64(0), -1, [&](qint32 doc, int part, int offset) {
                rows.push_back({doc, part, offset});
            }));
    }
    return rows;
}

// A word of the index with its list, read from its block or from the pieces.
struct IndexWordRow {
    std::string term;
    qint64 docs = 0;
    QByteArray postings, positions; // positions empty: none kept
    // Where the postings and the positions lie in text_posting's stream; -1: in the block.
    qint64 offset = -1, positionsOffset = -1;
};

// Every word in byte order; a block that does not read fails the test.
inline std::vector<IndexWordRow> indexWordRows(outside::sql::Database& db) {
    QByteArray stream; // the long lists, end to end
    for (auto st = db.prepare("SELECT data FROM text_posting ORDER BY piece"); st.step();)
        stream += st.blob(0);
    std::vector<IndexWordRow> rows;
    for (auto st = db.prepare("SELECT first, words FROM text_word ORDER BY block"); st.step();) {
        const QByteArray first = st.blob(0), words = st.blob(1);
        outside::WordBlockReader r(std::string_view(first.constData(), size_t(first.size())),
                                   std::string_view(words.constData(), size_t(words.size())));
        while (r.next()) {
            const outside::WordEntry& w = r.word();
            IndexWordRow row{std::string(w.term), w.docs, {}, {}, w.offset, w.positionsOffset};
            if (w.offset < 0) {
                row.postings = QByteArray(w.postings.data(), qsizetype(w.postings.size()));
                row.positions = QByteArray(w.positions.data(), qsizetype(w.positions.size()));
            } else {
                row.postings = stream.mid(w.offset, w.postingsBytes);
                row.positions = stream.mid(w.positionsOffset, w.positionsBytes);
            }
            rows.push_back(std::move(row));
        }
        EXPECT_FALSE(r.damaged()) << first.toStdString();
    }
    return rows;
}

// The documents of the word, -1 when the index lacks it.
inline qint64 indexWordDocs(outside::sql::Database& db, const QString& term) {
    const std::string t = term.toStdString();
    for (const IndexWordRow& w : indexWordRows(db))
        if (w.term == t)
            return w.docs;
    return -1;
}

// The index written anew from words (in byte order), every block's and piece's sum and the
// totals' computed from the base's own value: what is left to find damage is the structure.
inline void writeIndexWordRows(outside::sql::Database& db, const std::vector<IndexWordRow>& words) {
    auto seed = db.prepare("SELECT value FROM meta WHERE key = 'sum_seed'");
    const quint32 sumSeed = seed.step() ? seed.text(0).toUInt() : 0;
    seed.reset();
    db.execScript("DELETE FROM text_word; DELETE FROM text_posting;");
    outside::WordTableWriter table(db, sumSeed);
    auto view = [](const QByteArray& b) {
        return std::string_view(b.constData(), size_t(b.size()));
    };
    for (const IndexWordRow& w : words)
        table.add(w.term, w.docs, view(w.postings), view(w.positions));
    table.finish();
    auto number = [&db](const char* sqlText) {
        auto st = db.prepare(sqlText);
        return st.step() ? st.int64(0) : qint64(0);
    };
    outside::writeRankTotals(
        db, number("SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'text_rows'"),
        number("SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'text_tokens'"),
        number("SELECT count(*) FROM text_word"), sumSeed);
}

} // namespace testing_support
