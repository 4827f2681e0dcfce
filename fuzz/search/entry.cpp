// What a reader types into the search boxes, over the sample base: the first line is a
// full-text expression and a keyword, the second a group filter, the rest a topic's
// plain text in which the hits are found. The index query is data, never syntax: SQLite
// must run it whatever was typed.
#include "entries.h"

#include "compiler.h"
#include "host/error.h"
#include "outside/library/errors.h"
#include "outside/library/search.h"
#include "outside/library/textfold.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace fuzz {

namespace {

// The sample base the build made (the tests name it), else one built here once.
outside::BasePtr sampleBase() {
    static const outside::BasePtr base = [] {
        QString db = qEnvironmentVariable("TALMORA_SAMPLE_DB");
        static QTemporaryDir built;
        if (db.isEmpty() || !QFileInfo(db).isFile()) {
            try {
                mkbase::buildFromSources(QStringLiteral(TALMORA_SOURCE_DIR "/sample"),
                                         built.path());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                fail("search", "the sample base could not be built");
            }
            db = built.filePath(QStringLiteral("talmora.db"));
        }
        auto b = std::make_shared<outside::BaseData>();
        b->open(db);
        return b;
    }();
    return base;
}

void checkRanges(const QVector<outside::TextRange>& hits, qsizetype size, const char* what) {
    int end = 0;
    for (const auto& h : hits) {
        check(h.start >= end && h.length > 0 && h.start + h.length <= size, "search", what);
        end = h.start + h.length;
    }
}

} // namespace

void search(const uint8_t* data, size_t size) {
    const QString in = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString expression = in.section(QLatin1Char('\n'), 0, 0);
    const QString filter = in.section(QLatin1Char('\n'), 1, 1);
    const QString plain = in.section(QLatin1Char('\n'), 2);

    for (const auto& w : outside::splitWords(plain))
        check(!w.folded.isEmpty() && w.start >= 0 && w.length > 0 &&
                  w.start + w.length <= plain.size(),
              "search", "a word outside its text");
    (void)outside::foldText(expression);
    (void)outside::phoneticKey(expression);

    const auto query = outside::SearchQuery::parse(expression);
    checkRanges(query.find(plain), plain.size(), "a hit outside its text, or overlapping");

    auto base = sampleBase();
    try {
        (void)outside::fullTextSearch(*base, query, filter, false);
        (void)outside::fullTextSearch(*base, query, filter, true);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
        fail("search", "the full-text search failed");
    }
    try {
        qint16 count = 0;
        outside::KeywordIndex(base).Lookup(expression, false, 1, 7, count);
    } catch (const host::Error& e) {
        if (e.code() != outside::code::NoKeyword && e.code() != outside::code::UnusableExpression) {
            std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
            fail("search", "the keyword lookup failed");
        }
    }
}

} // namespace fuzz
