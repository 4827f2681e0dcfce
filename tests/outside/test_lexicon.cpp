// The lexicon over a small dictionary written in the test, and over the sample's.
#include "outside/lexicon/lexicon.h"
#include "outside/lexicon/lexiconwriter.h"

#include "host/services.h"
#include "outside/library/sqlite.h"
#include "outside/print/rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace outside;

// Parses RTF with the project's reader. Paragraph and line separators become '\n' so the expected
// strings can use plain newlines.
QString plainText(const QString& rtf) {
    QTextDocument doc;
    readRtf(rtf.toLatin1(), doc);
    // Raw, so that a no-break space reads as what the window lays out.
    QString t = doc.toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return t;
}

// The definition as the window takes it: before the first NUL, less the padding.
QString shownRtf(const QString& def) {
    // left(nul - 1) drops the NUL and the character before it, the '\n' the other tests show at
    // every definition's end. For example, "{\\rtf1 a}\n" plus NUL gives "{\\rtf1 a}". No NUL, or
    // one at position 0, gives an empty string.
    const qsizetype nul = def.indexOf(QChar(0));
    return nul > 0 ? def.left(nul - 1) : QString();
}

// Writes a ten-word dictionary with inflected forms into a fresh folder and opens it. Each test
// starts with a handle of at least 1, and TearDown closes it.
class Lexicon : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Each entry is a headword, its RTF text and the forms that lead to it.
        write({
            {"abeille", "{\\rtf1 abeille}", {"abeilles"}},
            {"aller", "{\\rtf1 aller}", {"vais", "va", "allons", "allez", "vont", "allée"}},
            {"arbre", "{\\rtf1 arbre}", {"arbres"}},
            {"cheval", "{\\rtf1 cheval}", {"chevaux"}},
            {"éruption", "{\\rtf1 éruption}", {"éruptions"}},
            {"lave", "{\\rtf1 lave}", {"laves"}},
            {"montagne", "{\\rtf1 montagne}", {"montagnes"}},
            {"montagnard", "{\\rtf1 montagnard}", {"montagnarde", "montagnards"}},
            {"œuvre", "{\\rtf1 œuvre}", {"œuvres"}},
            {"volcan", "{\\rtf1 volcan}", {"volcans"}},
        });
        m_handle = Lexical_init(kLexiconFixed, dic(), ref());
        ASSERT_GE(m_handle, 1);
    }
    void TearDown() override { Lexical_fini(m_handle); }

    void write(const QList<LexiconEntry>& entries) { writeLexicon(dic(), ref(), entries); }
    QString dic() const { return m_dir.filePath(kLexiconDicName); }
    QString ref() const { return m_dir.filePath(kLexiconRefName); }

    // The lowest qint32 means "use the fixture's handle". Tests can then pass any other value,
    // including 0 and negatives, as a handle.
    static constexpr qint32 kOwn = std::numeric_limits<qint32>::min();
    // Fills m_lemma and m_def, bounded by the lexicon's maximum sizes, and returns the status
    // code.
    qint16 ask(const QString& word, qint32 handle = kOwn) {
        return Lexical_demande(word, 0, m_lemma, kLexiconLemmaMax, m_def, kLexiconDefinitionMax,
                               handle == kOwn ? m_handle : handle);
    }

    QTemporaryDir m_dir;
    qint32 m_handle = 0;
    QString m_lemma, m_def;
};

TEST_F(Lexicon, FindsTheHeadwordOfAFormElseTheFirstHeadwordBeginningWithTheWord) {
    // A form leads to its headword, ignoring case, accents, surrounding spaces and "oe" for "œ". A
    // word that is no form falls back to the first headword in order beginning with it: "montag"
    // gives "montagnard", which sorts before "montagne".
    const struct {
        const char* word;
        const char* headword;
    } cases[] = {
        {"volcans", "volcan"},    {"VOLCANS", "volcan"},     {"Éruptions", "éruption"},
        {"eruption", "éruption"}, {"vont", "aller"},         {"chevaux", "cheval"},
        {"oeuvres", "œuvre"},     {"  volcan ", "volcan"},   {"volc", "volcan"},
        {"montag", "montagnard"}, {"montagnes", "montagne"}, {"montagnarde", "montagnard"},
        {"Ab", "abeille"},
    };
    for (const auto& c : cases) {
        m_def.clear();
        ASSERT_EQ(ask(QString::fromUtf8(c.word)), kLexiconOk) << c.word;
        EXPECT_EQ(m_lemma, QString::fromUtf8(c.headword)) << c.word;
        EXPECT_EQ(shownRtf(m_def), "{\\rtf1 " + QString::fromUtf8(c.headword) + "}") << c.word;
        // Every definition returned ends with '}', a newline and a NUL.
        EXPECT_TRUE(m_def.endsWith(QStringLiteral("}\n") + QChar(0))) << c.word;
    }
}

TEST_F(Lexicon, AnUnknownWordIsAnsweredWithItsNeighbours) {
    // An unknown word gets an empty lemma and a generated text. The text quotes the word between
    // guillemets with no-break spaces, then lists five neighbouring headwords in accent-free
    // order. "fleuve" gets two before and three after. "aa" and "zèbre" get the first and the last
    // five; "volcanique", placed after "volcan", also gets the last five.
    const struct {
        const char* word;
        const char* text;
    } cases[] = {
        {"fleuve",
         "Aucune définition pour «\u00A0fleuve\u00A0».\n\nMots voisins : cheval, éruption, "
         "lave, montagnard, montagne."},
        {"aa", "Aucune définition pour «\u00A0aa\u00A0».\n\nMots voisins : abeille, aller, arbre, "
               "cheval, éruption."},
        {"zèbre", "Aucune définition pour «\u00A0zèbre\u00A0».\n\nMots voisins : lave, montagnard, "
                  "montagne, œuvre, volcan."},
        {"volcanique", "Aucune définition pour «\u00A0volcanique\u00A0».\n\nMots voisins : lave, "
                       "montagnard, montagne, œuvre, volcan."},
    };
    for (const auto& c : cases) {
        // Preset so the test proves the call empties the lemma.
        m_lemma = "gardé";
        ASSERT_EQ(ask(QString::fromUtf8(c.word)), kLexiconOk) << c.word;
        EXPECT_TRUE(m_lemma.isEmpty()) << c.word;
        EXPECT_EQ(plainText(shownRtf(m_def)), QString::fromUtf8(c.text)) << c.word;
    }
    // The word reaches the text as text, never as RTF.
    ASSERT_EQ(ask("a}\\par{\\b b"), kLexiconOk);
    EXPECT_TRUE(
        plainText(shownRtf(m_def))
            .startsWith(QString::fromUtf8("Aucune définition pour «\u00A0a}\\par{\\b b\u00A0».")));
}

TEST_F(Lexicon, AnEmptyDictionaryAnswersWithoutNeighbours) {
    // With no entries, only the first sentence is given and there is no neighbours line.
    Lexical_fini(m_handle);
    write({});
    m_handle = Lexical_init(kLexiconFixed, dic(), ref());
    ASSERT_GE(m_handle, 1);
    ASSERT_EQ(ask("volcan"), kLexiconOk);
    EXPECT_EQ(plainText(shownRtf(m_def)),
              QString::fromUtf8("Aucune définition pour «\u00A0volcan\u00A0»."));
}

TEST_F(Lexicon, LemmaAndDefinitionAreCutAtACharacterBoundary) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8C\x8B"); // a volcan, two code units
    const QString x(QStringLiteral("x"));
    Lexical_fini(m_handle);
    // The lemma keeps at most 31 code units and a definition at most 10239, and a cut never splits
    // a surrogate pair. For example, 30 x plus the emoji is 32 units, so cutting to 31 would split
    // the pair and only the 30 x remain. 29 x plus the emoji is exactly 31 and stays whole.
    write({
        {x.repeated(31), "a", {"l31"}},
        {x.repeated(32), "b", {"l32"}},
        {x.repeated(30) + emoji + "yy", "c", {"lpair"}},
        {x.repeated(29) + emoji + "yy", "d", {"lpairin"}},
        {"d10239", x.repeated(10239), {}},
        {"d10240", x.repeated(10240), {}},
        {"dpair", x.repeated(10238) + emoji, {}},
        {"dpairin", x.repeated(10237) + emoji, {}},
    });
    m_handle = Lexical_init(kLexiconFixed, dic(), ref());
    const struct {
        const char* word;
        QString lemma;
        QString rtf;
    } cases[] = {
        {"l31", x.repeated(31), "a"},
        {"l32", x.repeated(31), "b"},
        {"lpair", x.repeated(30), "c"},
        {"lpairin", x.repeated(29) + emoji, "d"},
        {"d10239", "d10239", x.repeated(10239)},
        {"d10240", "d10240", x.repeated(10239)},
        {"dpair", "dpair", x.repeated(10238)},
        {"dpairin", "dpairin", x.repeated(10237) + emoji},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(ask(c.word), kLexiconOk) << c.word;
        EXPECT_EQ(m_lemma, c.lemma) << c.word;
        // The whole buffer is compared, so the cut text must be followed directly by '\n' and the
        // NUL.
        EXPECT_EQ(m_def, c.rtf + QLatin1Char('\n') + QChar(0)) << c.word;
    }
}

TEST_F(Lexicon, ANulInsideADefinitionDoesNotCutItShort) {
    // A NUL stored inside a definition is dropped rather than ending the text. For an unknown word
    // holding a NUL, the only NUL in the answer is the final one.
    Lexical_fini(m_handle);
    write({{"nul", QStringLiteral("{\\rtf1 a") + QChar(0) + QStringLiteral("b}"), {}}});
    m_handle = Lexical_init(kLexiconFixed, dic(), ref());
    ASSERT_EQ(ask("nul"), kLexiconOk);
    EXPECT_EQ(shownRtf(m_def), "{\\rtf1 ab}");
    ASSERT_EQ(ask(QStringLiteral("z") + QChar(0) + QStringLiteral("z")), kLexiconOk);
    EXPECT_EQ(m_def.indexOf(QChar(0)), m_def.size() - 1) << "an unknown word holding a NUL";
}

TEST_F(Lexicon, AnEntryWithoutTextIsWrittenEmpty) {
    // Entries with an empty text or an empty headword can be written. The empty text comes back as
    // a newline and a NUL alone, and the form "rien" leads to an empty lemma.
    Lexical_fini(m_handle);
    ASSERT_NO_THROW(write({{"vide", QString(), {}}, {QString(), QString(), {"rien"}}}));
    m_handle = Lexical_init(kLexiconFixed, dic(), ref());
    ASSERT_EQ(ask("vide"), kLexiconOk);
    EXPECT_EQ(m_def, QStringLiteral("\n") + QChar(0));
    ASSERT_EQ(ask("rien"), kLexiconOk);
    EXPECT_EQ(m_lemma, "");
}

TEST_F(Lexicon, OpeningCodes) {
    QTemporaryDir other;
    const QString text = other.filePath("texte.dic");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Ceci n'est pas un dictionnaire, mais un texte assez long pour SQLite.");
    }
    const QString foreign = other.filePath("autre.dic");
    {
        // A real SQLite file whose entry table has no folded column. The callback fails the test
        // on any SQL error.
        sql::Database db;
        db.open(foreign, false, [](int, const QString& m) { FAIL() << m.toStdString(); });
        db.execScript("CREATE TABLE entry(id INTEGER PRIMARY KEY, headword TEXT, rtf TEXT);");
    }
    const QString missing = other.filePath("absent.dic");
    const struct {
        const char* what;
        qint32 fixed;
        QString dicPath, refPath;
        qint32 code;
    } cases[] = {
        {"fixed 0", 0, dic(), ref(), kLexiconBadFixed},
        {"fixed 2", 2, dic(), ref(), kLexiconBadFixed},
        {"fixed before files", 0, missing, missing, kLexiconBadFixed},
        {"dic missing", 1, missing, ref(), kLexiconFileMissing},
        {"ref missing", 1, dic(), missing, kLexiconFileMissing},
        {"empty path", 1, QString(), ref(), kLexiconFileMissing},
        {"a folder", 1, other.path(), ref(), kLexiconFileMissing},
        {"a NUL in the path", 1, dic() + QChar(0) + "x", ref(), kLexiconFileMissing},
        {"text as dic", 1, text, ref(), kLexiconNotDictionary},
        {"text as ref", 1, dic(), text, kLexiconNotDictionary},
        {"dic and ref swapped", 1, ref(), dic(), kLexiconNotDictionary},
        {"entry without folded", 1, foreign, ref(), kLexiconNotDictionary},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lexical_init(c.fixed, c.dicPath, c.refPath), c.code) << c.what;
}

TEST_F(Lexicon, HandlesAndLookupCodes) {
    // Each init gives a new handle. Unknown handles and empty or all-space words are answered by
    // their codes and leave both buffers untouched.
    const qint32 second = Lexical_init(kLexiconFixed, dic(), ref());
    ASSERT_GE(second, 1);
    EXPECT_NE(second, m_handle);
    for (const qint32 bad : {0, -1, -2, 99999})
        EXPECT_EQ(ask("volcan", bad), kLexiconBadHandle) << bad;

    m_lemma = "l";
    m_def = "d";
    for (const char* empty : {"", "   "})
        EXPECT_EQ(ask(empty), kLexiconEmptyWord) << empty;
    EXPECT_EQ(m_lemma, "l");
    EXPECT_EQ(m_def, "d");

    Lexical_fini(second);
    EXPECT_EQ(ask("volcan", second), kLexiconBadHandle);
    Lexical_fini(second); // again: ignored
    EXPECT_EQ(ask("volcan"), kLexiconOk) << "the other handle stays open";
    const qint32 third = Lexical_init(kLexiconFixed, dic(), ref());
    // A closed handle's number is not handed out again, even after the second close was ignored.
    EXPECT_NE(third, second) << "a closed handle is never handed out again";
    Lexical_fini(third);
}

TEST_F(Lexicon, TheWindowReachesAnInstalledLexicon) {
    // Answers every call with fixed values and counts lookups, to show which object lexicon()
    // reaches.
    struct Fake : outside::Lexicon {
        int calls = 0;
        qint32 init(qint32, const QString&, const QString&) override { return 7; }
        qint16 demande(const QString&, qint32, QString&, qint32, QString&, qint32,
                       qint32) override {
            ++calls;
            return 42;
        }
    } fake;
    QString lemma, def;
    {
        // While the override lives, lexicon() reaches the fake. Once it ends, lexicon() again
        // reaches the real dictionary, which resolves "volcans" with the fixture's handle.
        host::ServiceOverride<outside::Lexicon> use(fake);
        EXPECT_EQ(lexicon().init(kLexiconFixed, dic(), ref()), 7);
        EXPECT_EQ(lexicon().demande("volcan", 0, lemma, 31, def, 10239, m_handle), 42);
        EXPECT_EQ(fake.calls, 1);
    }
    EXPECT_EQ(lexicon().demande("volcans", 0, lemma, 31, def, 10239, m_handle), kLexiconOk);
    EXPECT_EQ(lemma, "volcan");
}

TEST(LexiconMarkup, BoldItalicAndParagraphsBecomeRtf) {
    QTextDocument doc;
    // Double asterisks give bold and single ones italic; a newline starts a new paragraph and an
    // escaped asterisk stays literal. Braces come through as plain text.
    readRtf(markupToRtf(u"**Volcan** *n. m.*\nRelief {formé} de \\*lave\\*."), doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Volcan n. m.\nRelief {formé} de *lave*."));
    const QTextBlock first = doc.firstBlock();
    // Each fragment of the first paragraph is scored 1 for bold plus 2 for italic, so each kind of
    // run gets its own number.
    QList<QPair<QString, int>> runs; // text, 1 bold + 2 italic
    for (auto it = first.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        runs.append({it.fragment().text(),
                     (f.fontWeight() >= QFont::Bold ? 1 : 0) + (f.fontItalic() ? 2 : 0)});
    }
    const QList<QPair<QString, int>> expected = {{"Volcan", 1}, {" ", 0}, {"n. m.", 2}};
    EXPECT_EQ(runs, expected);
}

TEST(LexiconSample, TheSampleDictionaryDefinesItsWords) {
    // TALMORA_SAMPLE_DB names a file in the environment. The sample dictionary lies in the "dico"
    // folder beside it.
    const QString folder = QFileInfo(qEnvironmentVariable("TALMORA_SAMPLE_DB")).absolutePath() +
                           QStringLiteral("/dico/");
    const qint32 handle =
        Lexical_init(kLexiconFixed, folder + kLexiconDicName, folder + kLexiconRefName);
    ASSERT_GE(handle, 1) << folder.toStdString();
    const struct {
        const char* word;
        const char* headword;
    } cases[] = {{"volcans", "volcan"},
                 {"laves", "lave"},
                 {"éruptions", "éruption"},
                 {"montagnes", "montagne"}};
    for (const auto& c : cases) {
        QString lemma, def;
        ASSERT_EQ(Lexical_demande(QString::fromUtf8(c.word), 0, lemma, kLexiconLemmaMax, def,
                                  kLexiconDefinitionMax, handle),
                  kLexiconOk)
            << c.word;
        EXPECT_EQ(lemma, QString::fromUtf8(c.headword)) << c.word;
        // Only the start of the definition's text is checked, without regard to case, against the
        // headword.
        EXPECT_TRUE(
            plainText(shownRtf(def)).startsWith(QString::fromUtf8(c.headword), Qt::CaseInsensitive))
            << c.word;
    }
    Lexical_fini(handle);
}

} // namespace
