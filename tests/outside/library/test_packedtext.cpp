#include "outside/library/packedtext.h"

#include <QRandomGenerator>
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
