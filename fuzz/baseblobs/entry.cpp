// The packed blobs of a content base read by their decoders, as a damaged or hostile base
// hands them over: a word's postings (with their table of blocks), its positions (with
// theirs), a block of the vocabulary, a block of anchors, a topic's frame, a block of the
// index's words. The first byte chooses the decoder. Each either refuses the blob or gives
// what its format allows, and a list reads the same whole and through its table of blocks.
#include "entries.h"

#include "outside/library/packedrows.h"
#include "outside/library/packedtext.h"
#include "outside/library/wordindex.h"
#include "outside/library/wordpositions.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace fuzz {

namespace {

constexpr const char* kTarget = "baseblobs";

bool samePostings(const std::vector<outside::Posting>& a, const std::vector<outside::Posting>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const outside::Posting& x, const outside::Posting& y) {
                          return x.doc == y.doc && x.body == y.body && x.title == y.title;
                      });
}

// Three bytes of documents, then the list.
void postings(const uint8_t* data, size_t size) {
    if (size < 3)
        return;
    const qint64 docs = (data[0] | data[1] << 8 | data[2] << 16) % 600000;
    const auto* list = reinterpret_cast<const char*>(data + 3);
    const auto bytes = static_cast<qsizetype>(size - 3);
    std::vector<outside::Posting> whole;
    if (!outside::decodePostings(list, bytes, docs, whole)) {
        std::vector<outside::Posting> some;
        (void)outside::decodePostingsOf(list, bytes, docs, {0, 7, 300, 5000, 524287}, some);
        return;
    }
    check(static_cast<qint64>(whole.size()) == docs, kTarget, "a list of another length");
    qint32 last = -1;
    for (const outside::Posting& p : whole) {
        check(p.doc > last && p.doc <= 524287, kTarget, "documents out of order");
        check(p.body > 0 || p.title > 0, kTarget, "a posting of no occurrence");
        last = p.doc;
    }
    // Read at some of its documents and beside them: the same postings.
    std::vector<qint32> wanted{0};
    for (size_t i = 0; i < whole.size(); i += 1 + i % 3) {
        wanted.push_back(whole[i].doc);
        wanted.push_back(whole[i].doc + 1);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<outside::Posting> expected, some;
    for (const outside::Posting& p : whole)
        if (std::binary_search(wanted.begin(), wanted.end(), p.doc))
            expected.push_back(p);
    check(outside::decodePostingsOf(list, bytes, docs, wanted, some), kTarget,
          "a list read whole but refused through its blocks");
    check(samePostings(some, expected), kTarget, "a list read otherwise through its blocks");
    // Written again, it reads back the same.
    const QByteArray again = outside::encodePostings(whole);
    std::vector<outside::Posting> back;
    check(outside::decodePostings(again.constData(), again.size(), docs, back) &&
              samePostings(back, whole),
          kTarget, "a list written again reads otherwise");
}

// A byte of documents (up to 256: past kSkipEvery, the positions have a table of blocks), a
// byte of the stride of the documents asked, then 96 bytes read in turn per document for its
// gap, counts and length, then the positions.
void positions(const uint8_t* data, size_t size) {
    constexpr size_t kShapes = 96;
    if (size < 2 + kShapes)
        return;
    const size_t n = data[0] + size_t(1);
    const size_t stride = data[1] % 7 + 1;
    std::vector<outside::Posting> list;
    std::vector<quint32> lengths;
    qint32 doc = -1;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* d = data + 2 + (3 * i) % (kShapes - 2);
        doc += 1 + d[0] % 16;
        const quint32 title = d[1] % 3, body = d[1] / 3 % 8 + (title == 0 ? 1 : 0);
        list.push_back({doc, body, title});
        lengths.push_back(body + 1 + d[2]);
    }
    const size_t head = 2 + kShapes;
    outside::PositionCursor cursor(
        outside::encodePostings(list), static_cast<qint64>(n),
        QByteArray(reinterpret_cast<const char*>(data + head), static_cast<qsizetype>(size - head)),
        [&](qint32 id) {
            const auto at =
                std::lower_bound(list.begin(), list.end(), id,
                                 [](const outside::Posting& p, qint32 d) { return p.doc < d; });
            if (at == list.end() || at->doc != id)
                fail(kTarget, "the length of a document not in the list");
            return lengths[static_cast<size_t>(at - list.begin())];
        });
    std::vector<quint32> title, body;
    for (size_t i = 0; i < list.size(); i += stride) {
        outside::Posting found;
        const auto r = cursor.seek(list[i].doc, found, title, body);
        if (r == outside::PositionCursor::Damaged)
            return;
        check(r == outside::PositionCursor::Found, kTarget,
              "a document of the postings without its positions");
        check(found.doc == list[i].doc && found.title == list[i].title &&
                  found.body == list[i].body && title.size() == list[i].title &&
                  body.size() == list[i].body,
              kTarget, "positions of other counts than the postings'");
        auto increasing = [](const std::vector<quint32>& v) {
            return std::adjacent_find(v.begin(), v.end(), std::greater_equal<>()) == v.end();
        };
        check(increasing(title) && increasing(body), kTarget, "positions out of order");
        // A document between two of the list's is not in it.
        if (i + 1 < list.size() && list[i + 1].doc > list[i].doc + 1)
            check(cursor.seek(list[i].doc + 1, found, title, body) !=
                      outside::PositionCursor::Found,
                  kTarget, "positions of a document the postings lack");
    }
    (void)cursor.finish();
}

// A byte of the first word's length, the first word, then a block of words.
void words(const uint8_t* data, size_t size) {
    if (size < 1 || size - 1 < data[0])
        return;
    const std::string_view first(reinterpret_cast<const char*>(data + 1), data[0]);
    const std::string_view block(reinterpret_cast<const char*>(data + 1 + data[0]),
                                 size - 1 - data[0]);
    outside::WordBlockReader r(first, block);
    std::string last;
    while (r.next()) {
        const outside::WordEntry& w = r.word();
        check(last.empty() ? w.term == first : w.term > last, kTarget, "words out of order");
        check(w.docs > 0 && w.docs <= 524288, kTarget, "a word's documents past their bounds");
        const qint64 bytes = w.postingsBytes + w.positionsBytes;
        check(w.offset >= 0
                  ? bytes > outside::kInlineBytes
                  : bytes <= outside::kInlineBytes &&
                        static_cast<qint64>(w.postings.size() + w.positions.size()) == bytes,
              kTarget, "a list not where its size puts it");
        last.assign(w.term);
    }
}

void vocabulary(const uint8_t* data, size_t size) {
    outside::VocabularyReader forms(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    size_t letters = 0;
    std::string_view phon;
    while (forms.next()) {
        check(forms.phon().size() <= outside::kMaxFormBytes &&
                  forms.norm().size() <= outside::kMaxFormBytes &&
                  forms.surface().size() <= outside::kMaxFormBytes,
              kTarget, "a form past its bound");
        letters += forms.norm().size() + forms.surface().size();
        check(letters <= size * outside::kMaxUnpackedPerBlockByte, kTarget,
              "a block unpacking to more letters than its bound");
    }
}

// A byte of block, then the anchors.
void anchors(const uint8_t* data, size_t size) {
    if (size < 1)
        return;
    const qint64 block = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1),
                               static_cast<qsizetype>(size - 1));
    struct Anchor {
        qint32 doc;
        int part, offset;
        bool operator==(const Anchor&) const = default;
    };
    std::vector<Anchor> all;
    const bool whole =
        outside::readAnchors(bytes, block, -1, [&](qint32 doc, int part, int offset) {
            check(doc >= block * outside::kAnchorBlockDocs &&
                      doc < (block + 1) * outside::kAnchorBlockDocs && part >= 0 && part <= 4095 &&
                      offset >= 0,
                  kTarget, "an anchor out of its bounds");
            check(all.empty() || all.back().doc < doc ||
                      (all.back().doc == doc && all.back().part < part),
                  kTarget, "anchors out of order");
            all.push_back({doc, part, offset});
        });
    if (!whole || all.empty())
        return;
    // One document's anchors read alone are those read with the others.
    for (const qint32 doc : {all.front().doc, all.back().doc}) {
        std::vector<Anchor> alone, expected;
        for (const Anchor& a : all)
            if (a.doc == doc)
                expected.push_back(a);
        check(outside::readAnchors(bytes, block, doc,
                                   [&](qint32 d, int part, int offset) {
                                       alone.push_back({d, part, offset});
                                   }) &&
                  alone == expected,
              kTarget, "a document's anchors read otherwise alone");
    }
}

void frame(const uint8_t* data, size_t size) {
    const auto text = outside::unpackText(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (text)
        check(text->size() <= outside::kMaxTextChars, kTarget, "a text past its bound");
}

} // namespace

void baseblobs(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 6) {
    case 0:
        postings(rest, n);
        break;
    case 1:
        positions(rest, n);
        break;
    case 2:
        vocabulary(rest, n);
        break;
    case 3:
        anchors(rest, n);
        break;
    case 4:
        frame(rest, n);
        break;
    default:
        words(rest, n);
        break;
    }
}

} // namespace fuzz
