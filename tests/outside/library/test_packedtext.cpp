#include "smallbase.h"

#include "outside/library/basewriter.h"
#include "outside/library/packedtext.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zstd.h>

using outside::packText;
using outside::unpackText;

namespace {

QString megabyteOfText() {
    // Words drawn at random, so that the frame is large even once compressed.
    QRandomGenerator rng(5);
    QString s;
    while (s.size() < 1024 * 1024) {
        for (int i = 0, n = 2 + static_cast<int>(rng.bounded(8)); i < n; ++i)
            s += QChar(u'a' + static_cast<char16_t>(rng.bounded(26)));
        s += rng.bounded(10) ? QStringLiteral(" ") : QString::fromUtf8("é\n");
    }
    return s;
}

} // namespace

TEST(PackedText, EveryTextComesBackAsWritten) {
    const QString cases[] = {
        QString(""),
        QStringLiteral("a"),
        QString::fromUtf8("Œuvres d'Éluard : « à la fête » — ça, c'est l'été… 𝄞"),
        QStringLiteral("<p><a name=\"0x000\"></a>Le volcan</p>\n<p>Deux</p>"),
        megabyteOfText(),
    };
    for (const QString& text : cases) {
        const QByteArray packed = packText(text);
        const auto back = unpackText(packed);
        ASSERT_TRUE(back) << text.left(40).toStdString();
        EXPECT_EQ(*back, text) << text.left(40).toStdString();
    }
    // A text of repeated words takes much less room packed.
    const QString repeated = QStringLiteral("le volcan gronde ").repeated(1000);
    EXPECT_LT(packText(repeated).size(), repeated.toUtf8().size() / 20);
}

TEST(PackedText, DamagedBlobsAreRefusedNotRead) {
    const QByteArray good = packText(QStringLiteral("Le volcan gronde sous la ville."));
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
    // A whole frame whose bytes are not UTF-8.
    const QByteArray latin1("caf\xe9", 4);
    QByteArray notUtf8(static_cast<qsizetype>(ZSTD_compressBound(4)), '\0');
    notUtf8.resize(static_cast<qsizetype>(ZSTD_compress(
        notUtf8.data(), static_cast<size_t>(notUtf8.size()), latin1.constData(), 4, 3)));
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("plain text, not a frame"),
        good.left(good.size() - 3), // cut short
        good + QByteArray("xyz"),   // trailing bytes
        good + good,                // two frames
        flipped,
        notUtf8,
    };
    for (const QByteArray& blob : cases)
        EXPECT_FALSE(unpackText(blob)) << blob.toHex().toStdString();
}

// Short texts packed against a dictionary trained on their like: smaller, read back only
// with that dictionary, and the same dictionary from the same samples.
TEST(PackedText, ADictionaryPacksShortTextsSmallerAndIsNeededToReadThem) {
    QRandomGenerator rng(9);
    const QStringList words = {"le",         "volcan",  "de",    "la",     "montagne", "éruption",
                               "lave",       "cratère", "fumée", "cendre", "île",      "histoire",
                               "république", "guerre",  "roi",   "fleuve", "ville",    "siècle"};
    auto article = [&] {
        QString s = QStringLiteral("<h2>Section</h2><p>");
        for (int i = 0, n = 150 + static_cast<int>(rng.bounded(200)); i < n; ++i)
            s += words[static_cast<int>(rng.bounded(static_cast<quint32>(words.size())))] +
                 (i % 17 == 16 ? QStringLiteral(".</p>\n<p>") : QStringLiteral(" "));
        return s + QStringLiteral("</p>");
    };
    QList<QByteArray> samples;
    for (int i = 0; i < 400; ++i)
        samples.append(article().toUtf8());
    const QByteArray trained = outside::trainPackDictionary(samples, 16 * 1024);
    ASSERT_FALSE(trained.isEmpty());
    EXPECT_EQ(outside::trainPackDictionary(samples, 16 * 1024), trained);
    const auto dictionary = outside::PackDictionary::load(trained);
    ASSERT_TRUE(dictionary);
    EXPECT_NE(dictionary->id(), 0u);
    EXPECT_TRUE(outside::trainPackDictionary(samples.mid(0, 20), 16 * 1024).isEmpty());

    qsizetype alone = 0, together = 0;
    for (int i = 0; i < 50; ++i) {
        const QString text = article();
        const QByteArray packed = packText(text, outside::kPackLevel, dictionary.get());
        alone += packText(text).size();
        together += packed.size();
        EXPECT_EQ(outside::packDictionaryId(packed), dictionary->id());
        EXPECT_EQ(unpackText(packed, dictionary.get()).value_or(QString()), text);
        EXPECT_FALSE(unpackText(packed)); // the dictionary is needed
    }
    EXPECT_LT(together, alone * 9 / 10);
    // Loaded for unpacking only (as the builder keeps it once every topic is packed), it
    // reads the same frames; a text packed against it is packed alone.
    const auto reading = outside::PackDictionary::loadForUnpacking(trained);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->id(), dictionary->id());
    const QString text = article();
    EXPECT_EQ(unpackText(packText(text, outside::kPackLevel, dictionary.get()), reading.get())
                  .value_or(QString()),
              text);
    const QByteArray packedAlone = packText(text, outside::kPackLevel, reading.get());
    EXPECT_EQ(outside::packDictionaryId(packedAlone), 0u);
    EXPECT_EQ(unpackText(packedAlone).value_or(QString()), text);
    EXPECT_FALSE(outside::PackDictionary::loadForUnpacking(QByteArray("not a dictionary")));
    // A frame packed alone is read with or without the dictionary at hand.
    const QByteArray plain = packText(QStringLiteral("Le volcan gronde."));
    EXPECT_EQ(outside::packDictionaryId(plain), 0u);
    EXPECT_EQ(unpackText(plain, dictionary.get()).value_or(QString()), "Le volcan gronde.");
    // Another dictionary does not read it.
    samples.removeFirst();
    const auto other = outside::PackDictionary::load(outside::trainPackDictionary(samples, 8192));
    ASSERT_TRUE(other);
    ASSERT_NE(other->id(), dictionary->id());
    EXPECT_FALSE(
        unpackText(packText(article(), outside::kPackLevel, dictionary.get()), other.get()));
    EXPECT_FALSE(outside::PackDictionary::load(QByteArray("not a dictionary")));
}

// Stored frames leave out zstd's magic number (the same four bytes in every one); a frame
// that has it, as an older base stores them, is read all the same. Without its magic a
// blob is taken for a frame only if it carries a checksum.
TEST(PackedText, FramesAreStoredWithoutTheirMagicNumberAndOlderOnesStillRead) {
    const QString text = QString::fromUtf8("Le volcan gronde sous la ville. Œuvres, été.");
    const QByteArray utf8 = text.toUtf8();
    const QByteArray packed = packText(text);
    QByteArray whole(static_cast<qsizetype>(ZSTD_compressBound(static_cast<size_t>(utf8.size()))),
                     '\0');
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 1);
    whole.resize(static_cast<qsizetype>(ZSTD_compress2(
        cctx, whole.data(), static_cast<size_t>(whole.size()), utf8.constData(), utf8.size())));
    ZSTD_freeCCtx(cctx);
    ASSERT_TRUE(whole.startsWith("\x28\xB5\x2F\xFD"));
    EXPECT_EQ(packed, whole.mid(4)); // the same frame, four bytes shorter
    EXPECT_EQ(unpackText(packed).value_or(QString()), text);
    EXPECT_EQ(unpackText(whole).value_or(QString()), text);

    // The same frame without a checksum: refused once its magic is gone.
    QByteArray bare(whole.size(), '\0');
    bare.resize(static_cast<qsizetype>(ZSTD_compress(bare.data(), static_cast<size_t>(bare.size()),
                                                     utf8.constData(), utf8.size(), 3)));
    ASSERT_TRUE(unpackText(bare));
    EXPECT_FALSE(unpackText(bare.mid(4)));
    EXPECT_FALSE(unpackText(QByteArray("\x04", 1)));
}

// Texts unpacked one after the other into kept room read as unpackText reads them, whatever
// packed them: a dictionary, none, another of the same id but other content (refused, and
// the right one read again after it), a text far larger than the room before, a damaged one.
TEST(PackedText, TextsUnpackedIntoKeptRoomReadAsUnpackTextReadsThem) {
    QRandomGenerator rng(3);
    auto article = [&](int words) {
        QString s = QStringLiteral("<p>");
        for (int i = 0; i < words; ++i)
            s += QStringLiteral("volcan lave cratère île été ")
                     .section(QLatin1Char(' '), static_cast<int>(rng.bounded(5)),
                              static_cast<int>(rng.bounded(5))) +
                 QLatin1Char(' ');
        return s + QStringLiteral("</p>");
    };
    QList<QByteArray> samples;
    for (int i = 0; i < 300; ++i)
        samples.append(article(200).toUtf8());
    QByteArray trained = outside::trainPackDictionary(samples, 8192);
    const auto dictionary = outside::PackDictionary::load(trained);
    ASSERT_TRUE(dictionary);
    // Another dictionary's content under the same id.
    samples.removeFirst();
    QByteArray otherContent = outside::trainPackDictionary(samples, 4096);
    otherContent.replace(4, 4, trained.mid(4, 4));
    const auto sameId = outside::PackDictionary::load(otherContent);
    ASSERT_TRUE(sameId);
    ASSERT_EQ(sameId->id(), dictionary->id());

    const QString large = megabyteOfText();
    const QByteArray withDictionary = packText(article(300), outside::kPackLevel, dictionary.get());
    QByteArray damaged = withDictionary;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
    const struct {
        QByteArray packed;
        const outside::PackDictionary* dictionary;
    } cases[] = {
        {withDictionary, dictionary.get()},
        {packText(article(50)), nullptr},
        {packText(article(50)), dictionary.get()},
        {packText(article(100), outside::kPackLevel, dictionary.get()), dictionary.get()},
        {withDictionary, sameId.get()},
        {withDictionary, dictionary.get()},
        {packText(large, outside::kPackLevel, dictionary.get()), dictionary.get()},
        {packText(large), nullptr},
        {withDictionary, dictionary.get()},
        {damaged, dictionary.get()},
        {withDictionary, nullptr},
        {packText(QString()), nullptr},
        {withDictionary, dictionary.get()},
    };
    QString room = QStringLiteral("what was there before");
    int read = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(read++);
        const auto expected = unpackText(c.packed, c.dictionary);
        const bool ok = outside::unpackTextTo(c.packed, c.dictionary, room);
        ASSERT_EQ(ok, expected.has_value());
        if (ok)
            EXPECT_TRUE(room == *expected);
    }
    EXPECT_FALSE(unpackText(withDictionary, sameId.get()));
}

// A frame may unpack to no more than the longest text the builder writes: one past it is
// refused before its text is made, one at it of three-byte characters still reads, and the
// writer refuses a longer topic.
TEST(PackedText, AFramePastTheLongestTextIsRefused) {
    using outside::kMaxTextChars;
    EXPECT_FALSE(unpackText(packText(QString(kMaxTextChars + 1, QLatin1Char('x')), 1)));
    const QString longest(kMaxTextChars, QChar(0x20AC));
    const auto back = unpackText(packText(longest, 1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), kMaxTextChars);
    QTemporaryDir dir;
    outside::BaseWriter w(dir.path() + "/talmora.db");
    w.addDocument(outside::DocumentRecord::of(100, 17, "Long"));
    EXPECT_EQ(smallbase::codeOf([&] {
                  w.addTopic(100, outside::TopicKind::Text, QString(),
                             "<p>" + QString(outside::kMaxTextChars, QLatin1Char('x')) + "</p>");
              }),
              103);
}
