// The dictionary sources of talmora-mkbase: blocks read into entries, faults named with
// their file and line, the folder the files go to.
#include "dictionary.h"

#include "outside/lexicon/lexicon.h"
#include "outside/print/rtf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace mkbase;

namespace {

TEST(MkbaseDictionary, ReadsBlocksFormsAndDefinitions) {
    // The source holds two blocks. The "#" line before the first block is skipped. The blank line
    // inside the first definition adds no empty paragraph, as the expected plain text shows.
    const auto entries = readDictionaryText(QStringLiteral("dictionnaire/a.txt"),
                                            QString::fromUtf8("# un commentaire\n"
                                                              "[mot volcan]\n"
                                                              "formes: volcans, Volcans ,\n"
                                                              "*n. m.* Relief.\n"
                                                              "\n"
                                                              "Second paragraphe.\n"
                                                              "[mot aller]\n"
                                                              "Se déplacer.\n"
                                                              "formes: ceci est du texte\n"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].headword, "volcan");
    // Forms are split on commas and trimmed, so "volcans, Volcans ," gives two forms: the trailing
    // empty item is dropped and the two case variants stay separate.
    EXPECT_EQ(entries[0].forms, QStringList({"volcans", "Volcans"}));
    // The headword opens the definition; each line is a paragraph.
    QTextDocument doc;
    // The entry's RTF is read back through the RTF reader, so the check is on plain text; the *n.
    // m.* markers do not appear in it.
    outside::readRtf(entries[0].rtf.toLatin1(), doc);
    EXPECT_EQ(doc.toPlainText(), "volcan n. m. Relief.\nSecond paragraphe.");
    // A "formes:" line only counts as forms before the definition text. Here it follows "Se
    // déplacer.", so it stays as a second paragraph.
    EXPECT_TRUE(entries[1].forms.isEmpty()) << "formes: after the definition is text";
    outside::readRtf(entries[1].rtf.toLatin1(), doc);
    EXPECT_EQ(doc.toPlainText(),
              QString::fromUtf8("aller Se déplacer.\nformes: ceci est du texte"));
}

TEST(MkbaseDictionary, RefusesFaultySourcesNamingTheLine) {
    // Each case pairs a faulty source with the file:line its Failure must name. The faults are:
    // text before any block, a bracket line other than "[mot ...]", a block with no definition, a
    // block holding only forms, a blank headword and an unclosed bracket.
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"du texte\n[mot a]\nx\n", "a.txt:1"}, {"[mot a]\nx\n[doc 3]\n", "a.txt:3"},
        {"[mot a]\n[mot b]\nx\n", "a.txt:1"},  {"[mot a]\nx\n[mot b]\nformes: c\n", "a.txt:3"},
        {"[mot  ]\nx\n", "a.txt:1"},           {"[mot a\nx\n", "a.txt:1"},
    };
    for (const auto& c : cases) {
        try {
            readDictionaryText(QStringLiteral("a.txt"), QString::fromUtf8(c.text));
            // Reaching this line means the faulty text was accepted without a Failure.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Failure& f) {
            EXPECT_TRUE(f.text().contains(QString::fromUtf8(c.where))) << f.text().toStdString();
        }
    }
}

TEST(MkbaseDictionary, AHeadwordIsDefinedOnceAcrossFiles) {
    QTemporaryDir src;
    QDir(src.path()).mkpath("dictionnaire");
    auto put = [&](const char* name, const char* text) {
        QFile f(src.filePath(QStringLiteral("dictionnaire/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    put("1.txt", "[mot Été]\nSaison.\n");
    put("2.txt", "[mot ete]\nAutre.\n");
    // "Été" and "ete" in two files must clash, so headwords are compared across files after
    // folding case and accents.
    EXPECT_THROW(readDictionarySources(src.path()), Failure);
    // Rewriting 2.txt removes the clash, and both entries then load.
    put("2.txt", "[mot hiver]\nSaison froide.\n");
    EXPECT_EQ(readDictionarySources(src.path()).size(), 2);
    QTemporaryDir none;
    // A base with no dictionnaire folder yields no entries instead of a failure.
    EXPECT_TRUE(readDictionarySources(none.path()).isEmpty());
}

TEST(MkbaseDictionary, TheFolderStaysInsideTheBase) {
    EXPECT_EQ(dictionaryFolder({{"dico_folder", "dico/"}}), "dico");
    EXPECT_EQ(dictionaryFolder({{"dico_folder", "a\\b"}}), "a/b");
    EXPECT_EQ(dictionaryFolder({}), "");
    // A parent step or an absolute path would lead outside the base, so each one throws.
    for (const char* bad : {"../dico", "/tmp/dico", "a/../../b"})
        EXPECT_THROW(dictionaryFolder({{"dico_folder", bad}}), Failure) << bad;

    QTemporaryDir base;
    // An empty folder writes the dictionary at the base root, and Lexical_init then opens what was
    // written.
    writeDictionary(base.path(), QString(), {{"mot", "{\\rtf1 mot}", {}}});
    const QString dic = base.filePath(outside::kLexiconDicName);
    const qint32 handle =
        outside::Lexical_init(outside::kLexiconFixed, dic, base.filePath(outside::kLexiconRefName));
    // A handle of 1 or more means the written files opened; Lexical_fini releases it.
    EXPECT_GE(handle, 1);
    outside::Lexical_fini(handle);
}

} // namespace
