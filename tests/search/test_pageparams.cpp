// The parameter strings of the template pages, one builder per page (the search and keyword
// pages' own rows are with the search bar's tests), and what the page filler reads back.
#include "outside/library/htmlpage.h"
#include "search/pageparams.h"
#include "support/testing.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
// Checks the strings the page-parameter builders produce, and that the filler splits those strings
// back into the values that went in. Each builder joins key=value fields with "|". The filler is
// handed the set of keys to look for, so a title holding "|" or "=" comes back whole. The last
// test ties the builders to the sample templates: every placeholder a template names must come
// back from its page's string. P, with its accented letters and trailing slash, is the data path
// given to every builder.
const QString P = QStringLiteral("/données/talmora/");
}

// Each row pairs a builder call with its exact output. The search string starts at userText with
// no leading bar, while the links and doc strings start with "|". 41 + 200000 is written as
// docID=200041, "url=a&t=b" becomes "url=a|t=b", and an empty title still yields "docTitle=".
TEST(PageParams, EachPageHasItsFieldsInOrder) {
    const struct {
        const char* name;
        QString built;
        QString expected;
    } cases[] = {
        {"search: the word trimmed, its quotes escaped, no bar first",
         qzsearchParams(QStringLiteral(" Le \"Monde\" "), P),
         "userText=Le \\\"Monde\\\"|dataPath=" + P},
        {"links page of the web1 item of \"Accueil Histoire\", id 41",
         qzlinksParams(P, QStringLiteral("Actualités en ligne du parcours Histoire"), 41 + 200000),
         "|dataPath=" + P + "|docTitle=Actualités en ligne du parcours Histoire|docID=200041"},
        {"links page of a document, a title holding a bar and an equals sign",
         qzlinksParams(P, QStringLiteral("Eau | feu = vie"), 8001),
         "|dataPath=" + P + "|docTitle=Eau | feu = vie|docID=8001"},
        {"web link: its parameters, the title trimmed, not lower-cased",
         qzdocParams(QStringLiteral("url=a&t=b"), QStringLiteral("  Atlas "), P),
         "url=a|t=b|docTitle=Atlas|dataPath=" + P},
        {"web link without parameters", qzdocParams(QString(), QStringLiteral("Atlas"), P),
         "|docTitle=Atlas|dataPath=" + P},
        {"numbers in decimal", qzlinksParams(P, QString(), -7),
         "|dataPath=" + P + "|docTitle=|docID=-7"},
    };
    // SCOPED_TRACE tags any failure with the row's name, so the expectation inside needs no
    // message of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.built, c.expected);
    }
}

// The filler gives back each value as the caller had it, even one holding "|" or "=".
TEST(PageParams, TheFillerReadsBackEveryValueWhole) {
    const QStringList& keys = outside::pageParameterKeys();
    QSet<QString> known(keys.begin(), keys.end());
    // The doc page's url and t fields come from its own parameter string, not the standard keys,
    // so they are added to the set the filler splits on.
    known += QSet<QString>{QStringLiteral("url"), QStringLiteral("t")};
    const QString title = QStringLiteral("Eau | feu = vie");

    auto f = outside::splitPageParameters(qzlinksParams(P, title, 8001), known);
    EXPECT_EQ(f.value("docTitle"), title);
    EXPECT_EQ(f.value("docID"), "8001");
    EXPECT_EQ(f.value("dataPath"), P);

    // The builder trims the text and escapes its quotes, and the filler undoes the escaping. "
    // x=y" stays inside userText because x is not in the known set.
    f = outside::splitPageParameters(qzsearchParams(QStringLiteral(" Le \"Monde\" | x=y "), P),
                                     known);
    EXPECT_EQ(f.value("userText"), QStringLiteral("Le \"Monde\" | x=y"));
    EXPECT_EQ(f.value("dataPath"), P);

    f = outside::splitPageParameters(qzdocParams(QStringLiteral("url=a&t=b"), title, P), known);
    EXPECT_EQ(f.value("url"), "a");
    EXPECT_EQ(f.value("t"), "b");
    EXPECT_EQ(f.value("docTitle"), title);

    // The qznapp builder names its fields entryTitle and entryID rather than docTitle and docID.
    f = outside::splitPageParameters(qznappParams(P, title, 3), known);
    EXPECT_EQ(f.value("entryTitle"), title);
    EXPECT_EQ(f.value("entryID"), "3");
}

// Every placeholder of the sample's templates is given a value by its page's builder (the
// web link of the sample's "Volcan" article carries "theme").
TEST(PageParams, TheSampleTemplatesNameOnlyWhatTheirBuildersGive) {
    // Each name is both the trace label and the template file name under sample/templates.
    const struct {
        const char* name;
        QString parameters;
    } pages[] = {
        {"qzsearch", qzsearchParams(QStringLiteral("mot"), P)},
        {"qzlinks", qzlinksParams(P, QStringLiteral("Volcan"), 17)},
        {"qzdoc", qzdocParams(QStringLiteral("theme=volcans"), QStringLiteral("Volcan"), P)},
        {"qznapp", qznappParams(P, QStringLiteral("volcan"), 12)},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        QFile f(
            testing_support::sourcePath(QStringLiteral("sample/templates/%1.htp").arg(page.name)));
        // A missing template stops the test instead of letting the loop pass on nothing.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QSet<QString> used = outside::templateKeys(QString::fromUtf8(f.readAll()));
        // An empty key set would make the check below pass trivially.
        EXPECT_FALSE(used.isEmpty());
        const QStringList& six = outside::pageParameterKeys();
        // The standard keys join the template's own, so that fields the template does not use are
        // still cut off and cannot run into a value it does use.
        const auto given = outside::splitPageParameters(
            page.parameters, used + QSet<QString>(six.begin(), six.end()));
        for (const QString& key : used)
            EXPECT_TRUE(given.contains(key)) << key.toStdString();
    }
}
