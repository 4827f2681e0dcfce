// What a reader types into the search boxes, over the sample base: the first line is a
// full-text expression and a keyword, the second a group filter, the rest a topic's
// plain text in which the hits are found. The index query is data, never syntax: SQLite
// must run it whatever was typed.
#include "entries.h"
#include "samplebase.h"

#include "host/error.h"
#include "outside/library/errors.h"
#include "outside/library/search.h"
#include "outside/library/textfold.h"

#include <cstdio>

namespace fuzz {

namespace {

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

    auto base = sampleBase("search");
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
