// The vocabulary and the anchors packed several rows to a blob: what the writer packs reads
// back as it was given, whatever falls at the edge of a block; a cut or damaged block is
// refused, never read as other forms or places.
#include "smallbase.h"

#include "outside/library/approxforms.h"
#include "outside/library/contentbase.h"
#include "outside/library/packedrows.h"
#include "outside/library/topicstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>

using namespace outside;

namespace {

struct Form {
    std::string phon, norm, surface;
    qint64 freq = 0;
    bool operator==(const Form&) const = default;
};

struct Block {
    std::string first;
    QByteArray bytes;
};

std::vector<Block> pack(const std::vector<Form>& forms) {
    std::vector<Block> blocks;
    VocabularyPacker packer([&](const std::string& first, const QByteArray& bytes) {
        blocks.push_back({first, bytes});
    });
    for (const Form& f : forms)
        packer.add({f.phon, f.norm, f.surface, f.freq});
    packer.finish();
    return blocks;
}

// The forms of a block, and whether it read to its end without damage.
std::vector<Form> unpack(const QByteArray& bytes, bool* damaged = nullptr) {
    std::vector<Form> out;
    VocabularyReader reader(bytes);
    while (reader.next())
        out.push_back({std::string(reader.phon()), std::string(reader.norm()),
                       std::string(reader.surface()), reader.freq()});
    if (damaged)
        *damaged = reader.damaged();
    return out;
}

// Forms that try the coding: the empty key of silent letters, spellings that differ from
// their norm at the start, the middle, the end, in length (a ligature) or everywhere, a large
// count; then enough keys for many blocks, one key with more forms than a block holds.
std::vector<Form> sampleForms() {
    std::vector<Form> forms = {
        {"", "h", "", 3},
        {"", "hh", "", 1},
        {"ab", "ab", "\u00e0b", 4},
        {"bo", "bau", "", 1},
        {"bo", "beau", "", 2},
        {"ete", "ete", "\u00e9t\u00e9", 2},
        {"kor", "coeur", "c\u0153ur", 5},
        {"noel", "noel", "no\u00ebl", 1},
        {"x", "abc", "xyz", std::numeric_limits<qint64>::max()},
    };
    for (int k = 0; k < 3000; ++k) {
        const std::string key = "k" + std::to_string(100000 + k);
        const int many = k == 1500 ? 300 : 1 + k % 3;
        for (int i = 0; i < many; ++i)
            forms.push_back(
                {key, key + "n" + std::to_string(i), i % 2 ? key + "\u00e9" : "", k * 7 + i});
    }
    std::sort(forms.begin(), forms.end(), [](const Form& a, const Form& b) {
        return a.phon != b.phon ? a.phon < b.phon : a.norm < b.norm;
    });
    return forms;
}

} // namespace

TEST(PackedRows, VocabularyReadsBackAsGivenWhateverTheBlocks) {
    const std::vector<Form> forms = sampleForms();
    const std::vector<Block> blocks = pack(forms);
    ASSERT_GT(blocks.size(), 20u);
    std::vector<Form> read;
    std::set<std::string> keysSeen;
    for (const Block& b : blocks) {
        bool damaged = true;
        const std::vector<Form> in = unpack(b.bytes, &damaged);
        EXPECT_FALSE(damaged);
        ASSERT_FALSE(in.empty());
        // A block is found by its first key; no key is split over two blocks.
        EXPECT_EQ(in.front().phon, b.first);
        std::set<std::string> keys;
        for (const Form& f : in)
            keys.insert(f.phon);
        for (const std::string& k : keys)
            EXPECT_TRUE(keysSeen.insert(k).second) << k;
        // About a quarter of a page, unless one key alone is larger.
        if (keys.size() > 1)
            EXPECT_LE(b.bytes.size() + static_cast<qsizetype>(b.first.size()), 1000);
        read.insert(read.end(), in.begin(), in.end());
    }
    EXPECT_TRUE(read == forms);
}

TEST(PackedRows, ACutVocabularyBlockIsDamagedOrEndsAtAWholeKey) {
    const std::vector<Form> forms = sampleForms();
    const std::vector<Block> blocks = pack(forms);
    for (const Block& b : {blocks[0], blocks[1], blocks.back()}) {
        const std::vector<Form> whole = unpack(b.bytes);
        for (qsizetype cut = 0; cut < b.bytes.size(); ++cut) {
            bool damaged = false;
            const std::vector<Form> part = unpack(b.bytes.left(cut), &damaged);
            ASSERT_LT(part.size(), whole.size()) << cut;
            EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin())) << cut;
            const bool atKeyEnd = part.empty() || whole[part.size()].phon != part.back().phon;
            EXPECT_TRUE(damaged || atKeyEnd) << cut;
        }
    }
}

TEST(PackedRows, AnchorsReadBackByDocumentAndBlock) {
    struct At {
        qint32 doc;
        int part, offset;
        bool operator==(const At&) const = default;
    };
    // Document 0: every kind of topic, a media anchor before the section it follows in part
    // order, the last part; 31 and 32 on either side of a block's edge; the last id.
    const std::vector<At> anchors = {
        {0, 0, 0},        {0, 1, 120},        {0, 2, 900},
        {0, 0x101, 12},   {0, 0x200, 60},     {0, 0x400, 5},
        {0, 0xFFF, 4000}, {31, 0, 0},         {32, 4095, std::numeric_limits<int>::max()},
        {100, 3, 7},      {524287, 0x800, 7},
    };
    std::vector<std::pair<qint64, QByteArray>> blocks;
    AnchorPacker packer([&](qint64 block, const QByteArray& bytes) {
        blocks.push_back({block, bytes});
    });
    for (const At& a : anchors)
        packer.add(a.doc, a.part, a.offset);
    packer.finish();
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].first, 0);
    EXPECT_EQ(blocks[1].first, 1);
    EXPECT_EQ(blocks[2].first, 3);
    EXPECT_EQ(blocks[3].first, 524287 / kAnchorBlockDocs);

    std::vector<At> all;
    for (const auto& [block, bytes] : blocks)
        EXPECT_TRUE(readAnchors(bytes, block, -1, [&](qint32 d, int p, int o) {
            all.push_back({d, p, o});
        }));
    EXPECT_TRUE(all == anchors);

    for (qint32 doc : {0, 5, 31, 32, 100, 524287}) {
        std::vector<At> mine, expected;
        const auto& [block, bytes] =
            *std::find_if(blocks.begin(), blocks.end(),
                          [&](const auto& b) { return b.first == doc / kAnchorBlockDocs; });
        EXPECT_TRUE(readAnchors(bytes, block, doc, [&](qint32 d, int p, int o) {
            mine.push_back({d, p, o});
        }));
        for (const At& a : anchors)
            if (a.doc == doc)
                expected.push_back(a);
        EXPECT_TRUE(mine == expected) << doc;
    }
}

TEST(PackedRows, DamagedAnchorsAreRefused) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"document past the block", QByteArray("\x20\x02\x00\x00", 4)},
        {"anchors past the end", QByteArray("\x00\x05\x00\x00", 4)},
        {"part past 4095", QByteArray("\x00\x03\x80\x20\x00", 5)},
        {"negative offset", QByteArray("\x00\x02\x00\x01", 4)},
        {"unfinished number", QByteArray("\x00\x02\x00\x80", 4)},
        {"second document past the block", QByteArray("\x05\x02\x00\x00\x1a\x02\x00\x00", 8)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(readAnchors(c.bytes, 0, -1, [](qint32, int, int) {})) << c.what;
}

namespace {

// Words of consonants and vowels that no spelling rule joins, each its own phonetic key;
// written with an "h" after each letter, a word sounds the same and is spelt far from it.
QString word(int k) {
    static const char consonants[] = "bdflmnrtv", vowels[] = "oiu";
    QString w;
    for (int i = 0; i < 3; ++i) {
        w += QLatin1Char(consonants[k % 9]);
        k /= 9;
        w += QLatin1Char(vowels[k % 3]);
        k /= 3;
    }
    return w;
}

QString withSilentH(const QString& w) {
    QString out;
    for (QChar c : w)
        out += QString(c) + 'h';
    return out;
}

class PackedBase : public ::testing::Test {
protected:
    static constexpr int kWords = 1500;
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        BaseWriter w(m_dir.path() + "/talmora.db");
        w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
        w.addDocument(DocumentRecord::of(40, 17, "Mots"));
        QString text = "<p>";
        for (int k = 0; k < kWords; ++k)
            text += spelling(k) + ' ';
        w.addTopic(40, TopicKind::Text, QString(), text + "</p>");
        w.addAnchor(40, 1, 7);
        w.addAnchor(40, 0x200, 3);
        w.finish();
    }
    // Every third word has an accent, its usual spelling then not its folded form.
    static QString spelling(int k) {
        QString w = word(k);
        if (k % 3 == 0)
            w[1] = w[1] == 'o' ? QChar(0xF4) : w[1] == 'i' ? QChar(0xEE) : QChar(0xFB);
        return w;
    }
    // The copy of the base with damage done by SQL.
    QString damaged(const char* sql) {
        const QString copy = m_copy.path() + "/talmora.db";
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(m_dir.path() + "/talmora.db", copy));
        sqlite3* db = nullptr;
        sqlite3_open(copy.toUtf8().constData(), &db);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return m_copy.path();
    }
    QTemporaryDir m_dir, m_copy;
};

} // namespace

// Each word is found by the one that sounds like it, wherever its key falls in its block.
TEST_F(PackedBase, EveryFormIsFoundByAWordThatSoundsTheSame) {
    ContentBase base(m_dir.path());
    auto forms = base.GetApproxFormList();
    for (int k = 0; k < kWords; ++k) {
        forms->Find(withSilentH(word(k)));
        ASSERT_EQ(forms->Count(), 1) << qPrintable(word(k));
        EXPECT_EQ(forms->ItemTitle(0), spelling(k));
    }
}

// A vocabulary missing finds nothing; every block of anchors up to the last document's has
// its row, so that anchors missing are damage, never a document without anchors.
TEST_F(PackedBase,
       ADamagedBlockRaises2002AMissingVocabularyFindsNothingAndMissingAnchorsAreDamage) {
    {
        ContentBase base(damaged("UPDATE vocabulary SET forms = x'0003'"));
        auto forms = base.GetApproxFormList();
        EXPECT_EQ(smallbase::codeOf([&] { forms->Find(withSilentH(word(0))); }), 2002);
    }
    {
        ContentBase base(damaged("UPDATE anchor SET anchors = x'0005'"));
        const auto topics = base.Topics();
        EXPECT_EQ(smallbase::codeOf([&] { topics->AnchorOffset(40, 1); }), 2002);
        EXPECT_EQ(smallbase::codeOf([&] { topics->Address(40, 0x200); }), 2002);
    }
    {
        ContentBase base(damaged("DELETE FROM vocabulary; DELETE FROM anchor"));
        auto forms = base.GetApproxFormList();
        forms->Find(withSilentH(word(0)));
        EXPECT_EQ(forms->Count(), 0);
        const auto topics = base.Topics();
        EXPECT_EQ(smallbase::codeOf([&] { topics->AnchorOffset(40, 1); }), 2002);
        EXPECT_EQ(smallbase::codeOf([&] { topics->Anchors(40, 0); }), 2002);
        // A document the base lacks has no anchors, whatever the table holds.
        EXPECT_EQ(topics->AnchorOffset(999999, 1), -1);
    }
    ContentBase base(m_dir.path());
    const auto topics = base.Topics();
    EXPECT_EQ(topics->AnchorOffset(40, 1), 7);
    const auto anchors = topics->Anchors(40, 0);
    ASSERT_EQ(anchors.size(), 2);
    EXPECT_EQ(anchors[0].part, 0x200); // by offset
    EXPECT_EQ(anchors[1].part, 1);
}

namespace {

// A vocabulary block of one key (key bytes) whose forms are given as (bytes shared with
// the norm before, the rest), each its own spelling, as a writer that bounds nothing would
// pack them.
QByteArray blockOf(const std::string& key, const std::vector<std::pair<int, std::string>>& forms) {
    QByteArray out;
    auto varint = [&out](quint64 v) {
        for (; v >= 0x80; v >>= 7)
            out.append(static_cast<char>((v & 0x7F) | 0x80));
        out.append(static_cast<char>(v));
    };
    auto bytes = [&](const std::string& s) {
        varint(s.size());
        out.append(s.data(), static_cast<qsizetype>(s.size()));
    };
    varint(0);
    bytes(key);
    varint(forms.size());
    for (const auto& [shared, rest] : forms) {
        varint(static_cast<quint64>(shared));
        bytes(rest);
        varint(0); // the norm is its own spelling
        varint(1);
    }
    return out;
}

// Each form one letter longer than the one before, up to length letters.
QByteArray growingForms(int length) {
    std::vector<std::pair<int, std::string>> forms;
    for (int n = 1; n <= length; ++n)
        forms.push_back({n - 1, "a"});
    return blockOf("a", forms);
}

} // namespace

// A small block may not unpack to much: a form past 255 bytes, or forms that unpack to many
// more letters than the block holds (long words differing by a letter), make it damaged,
// however well formed. What the builder writes stays within both.
TEST(PackedRows, AVocabularyBlockPastItsBoundsIsDamaged) {
    // Three hundred words of 200 letters, apart by their last two.
    const std::string stem(198, 'a');
    auto ending = [](int i) { return std::string{char('a' + i / 26), char('a' + i % 26)}; };
    std::vector<std::pair<int, std::string>> lastLettersApart;
    for (int i = 0; i < 300; ++i)
        lastLettersApart.push_back({i == 0 ? 0 : 198, i == 0 ? stem + ending(i) : ending(i)});
    const struct {
        const char* what;
        QByteArray block;
        bool damaged;
    } cases[] = {
        {"forms growing to 40 letters", growingForms(40), false},
        {"forms growing to 256 letters", growingForms(256), true},
        {"a key of 256 bytes", blockOf(std::string(256, 'k'), {{0, "mot"}}), true},
        {"a norm of 256 bytes", blockOf("k", {{0, std::string(256, 'm')}}), true},
        {"words of 200 letters apart by the last two", blockOf("a", lastLettersApart), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool damaged = false;
        unpack(c.block, &damaged);
        EXPECT_EQ(damaged, c.damaged);
    }
    // The writer leaves out what a reader would refuse; the rest of the key is kept.
    std::vector<Form> forms = {{"kle", "clef", "", 3}, {"kle", std::string(256, 'c'), "", 1}};
    for (int i = 0; i < 300; ++i)
        forms.push_back({"lon", stem + ending(i), "", 1});
    forms.push_back({"mo", "mot", "", 2});
    std::vector<Form> read;
    for (const Block& b : pack(forms)) {
        bool damaged = true;
        const auto some = unpack(b.bytes, &damaged);
        EXPECT_FALSE(damaged);
        read.insert(read.end(), some.begin(), some.end());
    }
    EXPECT_EQ(read, (std::vector<Form>{forms.front(), forms.back()}));
}

// The first « Formes approchantes » of a base whose vocabulary holds such a block says it
// is damaged, at once.
TEST_F(PackedBase, AVocabularyBlockPastItsBoundsRaises2002) {
    const QByteArray sql =
        "UPDATE vocabulary SET forms = x'" + growingForms(3000).toHex() + "' WHERE block = 0";
    ContentBase base(damaged(sql.constData()));
    auto forms = base.GetApproxFormList();
    EXPECT_EQ(smallbase::codeOf([&] { forms->Find(withSilentH(word(7))); }), 2002);
    const QString description = smallbase::descriptionOf([&] { forms->Find(word(7)); });
    EXPECT_TRUE(description.contains(QStringLiteral("Vocabulaire illisible")))
        << qPrintable(description);
}
