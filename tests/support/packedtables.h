#pragma once
// The base's packed small tables read back as rows, for the tests that look at what the
// writer stored: the vocabulary's forms and the documents' anchors.
#include "outside/library/packedrows.h"
#include "outside/library/sqlite.h"

#include <QString>
#include <gtest/gtest.h>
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

} // namespace testing_support
