// Approximate forms over the vocabulary of a small base built here: what a word that
// found nothing is offered, in which order, and what gets nothing.
#include "smallbase.h"

#include "outside/library/approxforms.h"
#include "outside/library/contentbase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace outside;

namespace {

QStringList formsOf(ContentBase& base, const QString& expression) {
    auto list = base.GetApproxFormList();
    list->Find(expression);
    QStringList forms;
    for (qint32 i = 0; i < list->Count(); ++i)
        forms << list->ItemTitle(i);
    return forms;
}

// Words once each unless repeated; "volcans" more frequent than "volcan", so distance
// has to come before frequency for "volcan" to lead.
void buildVocabularyBase(const QString& dir) {
    BaseWriter w(dir + "/talmora.db");
    w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
    w.addDocument(DocumentRecord::of(10, 17, "Volcan"));
    QString text = "<p>Le volcan, les volcans, les volcans, les volcans et le vulcain. "
                   "Le sable du jardin. Une photographie de l'éruption. Un volant. "
                   "Une épreuve sur un trépied.";
    // Twelve words one letter from "lorax", the last the most frequent.
    const QString suffixes = "abcfgijklmno";
    for (int i = 0; i < suffixes.size(); ++i)
        text += QString(" lorax%1").arg(suffixes[i]).repeated(i + 1);
    w.addTopic(10, TopicKind::Text, QString(), text + "</p>");
    w.finish();
}

class ApproxForms : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        buildVocabularyBase(m_dir.path());
        m_base = std::make_unique<ContentBase>(m_dir.path());
    }
    QTemporaryDir m_dir;
    std::unique_ptr<ContentBase> m_base;
};

} // namespace

TEST_F(ApproxForms, MisspeltWordOffersTheIntendedWordFirst) {
    const QStringList forms = formsOf(*m_base, "volquan");
    ASSERT_FALSE(forms.isEmpty());
    EXPECT_EQ(forms[0], "volcan");
    // Same sound, farther in spelling, though more frequent.
    EXPECT_EQ(forms, QStringList({"volcan", "volcans"}));
}

TEST_F(ApproxForms, SpellingLimitFollowsTheWordLength) {
    struct Case {
        const char* typed;
        const char* form; // "" = none
    } const cases[] = {
        {"sablo", "sable"},       // 5 letters, 1 apart
        {"sabxy", ""},            // 5 letters, 2 apart
        {"sbale", "sable"},       // 5 letters, one transposition
        {"jarbim", "jardin"},     // 6 letters, 2 apart
        {"jxrbim", ""},           // 6 letters, 3 apart
        {"jradni", "jardin"},     // 6 letters, two transpositions
        {"eruptian", "éruption"}, // the written form, accents and all
        {"eprxuve", "épreuve"},   // each spelling of a length its own, beside words written
        {"trxpied", "trépied"},   // as they are folded ("vulcain", "volcans")
    };
    for (const Case& c : cases) {
        const QStringList forms = formsOf(*m_base, QString::fromUtf8(c.typed));
        if (*c.form)
            EXPECT_EQ(forms, QStringList({QString::fromUtf8(c.form)})) << c.typed;
        else
            EXPECT_TRUE(forms.isEmpty()) << c.typed << ": " << forms.join(',').toStdString();
    }
}

TEST(EditDistance, TranspositionCountsOne) {
    EXPECT_EQ(editDistance(u"sable", u"sbale"), 1);
    EXPECT_EQ(editDistance(u"jardin", u"jradni"), 2);
    EXPECT_EQ(editDistance(u"volquan", u"volcan"), 2);
    EXPECT_EQ(editDistance(u"abc", u""), 3);
    // Bounded: anything beyond the limit reads limit + 1.
    EXPECT_EQ(editDistance(u"jardin", u"xxxxxx", 2), 3);
    EXPECT_EQ(editDistance(u"a", u"abcd", 1), 2);
}

TEST_F(ApproxForms, SameSoundIsOfferedWhateverTheSpelling) {
    // Four edits apart, one sound: ph -> f, final e silent.
    EXPECT_EQ(formsOf(*m_base, "fotografie"), QStringList({"photographie"}));
    EXPECT_EQ(formsOf(*m_base, "FOTOGRAFI"), QStringList({"photographie"}));
}

TEST_F(ApproxForms, TheWordItselfIsNoForm) {
    // Six letters: up to two apart, equals by name.
    const QStringList expected = {"volcans", "volant", "vulcain"};
    EXPECT_EQ(formsOf(*m_base, "volcan"), expected);
    EXPECT_EQ(formsOf(*m_base, "  VOLCÀN "), expected);
}

TEST_F(ApproxForms, AtMostTenClosestThenMostFrequent) {
    const QStringList forms = formsOf(*m_base, "lorax");
    const QStringList expected = {"loraxo", "loraxn", "loraxm", "loraxl", "loraxk",
                                  "loraxj", "loraxi", "loraxg", "loraxf", "loraxc"};
    EXPECT_EQ(forms, expected);
}

TEST_F(ApproxForms, OnlyOneWordGetsForms) {
    for (const QString& e :
         {QString(""), QString("   "), QString("volquan sablo"), QString("volquan-sablo"),
          QString("\"*:(-%_'"), QString("zzzzzz"), QString("q").repeated(2000)}) {
        auto list = m_base->GetApproxFormList();
        list->Find("volquan");
        ASSERT_EQ(list->Count(), 2);
        list->Find(e); // never an error, and the previous forms are gone
        EXPECT_EQ(list->Count(), 0) << e.left(20).toStdString();
        EXPECT_THROW(list->ItemTitle(0), host::Error);
    }
}

TEST_F(ApproxForms, EachBaseHasItsOwnVocabulary) {
    QTemporaryDir other;
    {
        BaseWriter w(other.path() + "/talmora.db");
        w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
        w.addDocument(DocumentRecord::of(10, 17, "Potager"));
        w.finish();
    }
    EXPECT_EQ(formsOf(*m_base, "jarbim"), QStringList({"jardin"}));
    ContentBase second(other.path());
    EXPECT_TRUE(formsOf(second, "jarbim").isEmpty());
    EXPECT_EQ(formsOf(second, "potagor"), QStringList({"potager"}));
    m_base.reset();
    ContentBase third(m_dir.path());
    EXPECT_EQ(formsOf(third, "jarbim"), QStringList({"jardin"}));
}
