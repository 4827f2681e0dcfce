// The library assistant over a small base of five works built here: criterion names,
// selections and their works in the order of the titles, what can still be chosen, and
// the univers drawn for a selection.
#include "smallbase.h"

#include "host/services.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/errors.h"
#include "outside/library/libraryassistant.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace outside;
using smallbase::codeOf;
using smallbase::descriptionOf;

namespace {

// Criterion indexes (not contiguous: the base decides them).
enum : qint16 {
    Poetry = 0,
    Novel = 1,
    Love = 2,
    Wandering = 3,
    Classic = 4,
    Discovery = 5,
    Sea = 6,
    Journey = 7,
    City = 8,
    Dream = 9,
    FarIsland = 100, // a univers no work carries
};

// Works: ids in another order than their titles.
enum : qint32 { Zadig = 101, Amours = 102, Candide = 103, Emaux = 104, BelAmi = 105 };

void buildWorksBase(const QString& dir) {
    BaseWriter w(dir + "/talmora.db");
    w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
    w.addDocument(DocumentRecord::of(Zadig, 18, "Zadig"));
    w.addDocument(DocumentRecord::of(Amours, 18, "Les Amours"));
    w.addDocument(DocumentRecord::of(Candide, 18, "Candide"));
    w.addDocument(DocumentRecord::of(Emaux, 18, "Émaux"));
    w.addDocument(DocumentRecord::of(BelAmi, 18, "Bel-Ami"));
    w.addCriterion(Poetry, "Poésie", "genre");
    w.addCriterion(Novel, "Roman et récit", "genre");
    w.addCriterion(Love, "Amour", "monde");
    w.addCriterion(Wandering, "Errance", "action");
    w.addCriterion(Classic, "Un classique", "classique");
    w.addCriterion(Discovery, "À découvrir", "decouverte");
    w.addCriterion(Sea, "La mer", "univers");
    w.addCriterion(Journey, "Le voyage", "univers");
    w.addCriterion(City, "La ville", "univers");
    w.addCriterion(Dream, "Le rêve", "univers");
    w.addCriterion(FarIsland, "Île lointaine", "univers");
    const QList<QPair<qint32, QList<int>>> works = {
        {Zadig, {Novel, Wandering, Classic, Sea, Journey}},
        {Amours, {Poetry, Love, Classic, Dream, City}},
        {Candide, {Novel, Wandering, Classic, Journey, City}},
        {Emaux, {Poetry, Love, Discovery, Dream, Sea}},
        {BelAmi, {Novel, Love, Classic, City}},
    };
    for (const auto& [doc, criteria] : works)
        for (int c : criteria)
            w.addWork(doc, c);
    w.finish();
}

QList<qint32> idsOf(const std::shared_ptr<DocumentList>& list) {
    QList<qint32> ids;
    for (qint32 i = 0; i < list->Count(); ++i)
        ids << list->ItemID(i);
    return ids;
}

QStringList drawnOf(const LibraryAssistant& a) {
    QStringList names;
    for (qint32 i = 0; i < a.Count(); ++i)
        names << a.ItemTitle(i);
    return names;
}

class Assistant : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        buildWorksBase(m_dir.path());
        m_base = std::make_unique<ContentBase>(m_dir.path());
        m_assistant = m_base->GetLibraryAssistant();
    }
    // Draws with a fixed sequence of random numbers.
    QStringList draw(qint32 count, QList<double> values) {
        host::SequenceRandom random(std::move(values));
        host::ServiceOverride<host::RandomSource> use(random);
        m_assistant->DrawUnivers(count);
        return drawnOf(*m_assistant);
    }
    QTemporaryDir m_dir;
    std::unique_ptr<ContentBase> m_base;
    std::shared_ptr<LibraryAssistant> m_assistant;
};

} // namespace

TEST_F(Assistant, NamesAreComparedFoldedAndTrimmed) {
    const QList<QPair<QString, qint16>> cases = {
        {"Poésie", Poetry},           {"poesie", Poetry},         {"  POÉSIE ", Poetry},
        {"Errance ", Wandering},      {"À découvrir", Discovery}, {"a  decouvrir", Discovery},
        {"Île lointaine", FarIsland}, {"Un classique", Classic},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(m_assistant->CriterionIndex(name), index) << name.toStdString();
}

TEST_F(Assistant, AnUnknownNameRaises107NamingIt) {
    for (const QString name : {"Théâtre", "", "Poésies"}) {
        EXPECT_EQ(codeOf([&] { m_assistant->CriterionIndex(name); }), code::UnknownCriterion);
        EXPECT_EQ(descriptionOf([&] { m_assistant->CriterionIndex(name); }),
                  "(107) Critère inconnu : " + name);
    }
}

TEST_F(Assistant, ResultsAreNothingWhileTheSelectionIsEmpty) {
    EXPECT_EQ(m_assistant->Results(), nullptr);
    m_assistant->SetCriterion(Classic, true);
    EXPECT_NE(m_assistant->Results(), nullptr);
    EXPECT_EQ(m_assistant->SetCriterion(Classic, true), nullptr); // toggled out
    EXPECT_EQ(m_assistant->Results(), nullptr);
}

// Each step: the call, then the works of the resulting selection in the order of their
// titles (Bel-Ami, Candide, Émaux, Les Amours, Zadig).
TEST_F(Assistant, SetCriterionTogglesOrRemovesAndListsTheWorksByTitle) {
    struct Step {
        qint16 index;
        bool flag;
        QList<qint32> works;
    };
    const Step steps[] = {
        {Classic, true, {BelAmi, Candide, Amours, Zadig}},
        {Novel, true, {BelAmi, Candide, Zadig}},
        {Wandering, true, {Candide, Zadig}},
        {Novel, true, {Candide, Zadig}},                      // toggled out
        {Wandering, false, {BelAmi, Candide, Amours, Zadig}}, // taken out
        {Wandering, false, {BelAmi, Candide, Amours, Zadig}}, // not in: nothing changes
        {Poetry, true, {Amours}},
        {Discovery, true, {}}, // no work: an empty list, not Nothing
    };
    for (const Step& s : steps) {
        const auto list = m_assistant->SetCriterion(s.index, s.flag);
        ASSERT_NE(list, nullptr) << s.index;
        EXPECT_EQ(idsOf(list), s.works) << s.index << (s.flag ? " on" : " off");
        EXPECT_EQ(idsOf(m_assistant->Results()), s.works) << s.index;
    }
    const auto list = m_assistant->SetCriterion(Discovery, true);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->ItemTitle(0), "Les Amours");
    EXPECT_EQ(list->ItemType(0), 18);
    EXPECT_EQ(list->Item(0)->Context(), -1);
}

TEST_F(Assistant, AnIndexThatIsNoCriterionIsRefused) {
    EXPECT_EQ(codeOf([&] { m_assistant->SetCriterion(42, true); }), code::InvalidArgument);
    EXPECT_EQ(codeOf([&] { m_assistant->SetCriterion(-1, false); }), code::InvalidArgument);
    EXPECT_EQ(codeOf([&] { m_assistant->IsSelectable(42); }), code::InvalidArgument);
    EXPECT_EQ(m_assistant->Results(), nullptr); // the selection did not change
}

TEST_F(Assistant, ACriterionIsSelectableWhenSelectedOrWhenWorksWouldRemain) {
    // Empty selection: any criterion some work carries.
    for (qint16 i : {Poetry, Novel, Love, Wandering, Classic, Discovery, Sea, Dream})
        EXPECT_TRUE(m_assistant->IsSelectable(i)) << i;
    EXPECT_FALSE(m_assistant->IsSelectable(FarIsland));

    m_assistant->SetCriterion(Poetry, true); // Les Amours, Émaux
    const QList<QPair<qint16, bool>> cases = {
        {Poetry, true},     {Love, true},   {Discovery, true}, {Sea, true},
        {Wandering, false}, {Novel, false}, {Journey, false},  {FarIsland, false},
    };
    for (const auto& [index, selectable] : cases)
        EXPECT_EQ(m_assistant->IsSelectable(index), selectable) << index;

    // A selection with no work left: only its own criteria stay selectable.
    m_assistant->SetCriterion(Wandering, true);
    EXPECT_TRUE(m_assistant->IsSelectable(Wandering));
    EXPECT_TRUE(m_assistant->IsSelectable(Poetry));
    EXPECT_FALSE(m_assistant->IsSelectable(Love));
}

TEST_F(Assistant, RestartEmptiesTheSelectionAndKeepsTheMode) {
    EXPECT_EQ(m_assistant->Mode(), 1);
    m_assistant->SetCriterion(Novel, true);
    m_assistant->Restart(0);
    EXPECT_EQ(m_assistant->Mode(), 0);
    EXPECT_EQ(m_assistant->Results(), nullptr);
    EXPECT_EQ(m_assistant->IsSelectable(Poetry), true); // no longer limited by Novel
    m_assistant->SetCriterion(Poetry, true);
    m_assistant->Restart(1);
    EXPECT_EQ(m_assistant->Mode(), 1);
    EXPECT_EQ(m_assistant->Results(), nullptr);
}

// Univers of every work: La mer 2, Le voyage 2, La ville 3, Le rêve 2 (9 in all), Île
// lointaine none. A draw falls on the first candidate whose running weight passes the
// random number times the weights left, candidates in index order.
TEST_F(Assistant, DrawUniversIsWeightedByTheWorksOfTheSelection) {
    EXPECT_EQ(draw(6, {0.0}), QStringList({"La mer", "Le voyage", "La ville", "Le rêve"}));
    EXPECT_EQ(draw(6, {0.99}), QStringList({"Le rêve", "La ville", "Le voyage", "La mer"}));
    // 4.5 of 9 -> La ville; 3 of 6 -> Le voyage; 2 of 4 -> Le rêve.
    EXPECT_EQ(draw(6, {0.5}), QStringList({"La ville", "Le voyage", "Le rêve", "La mer"}));
    // At most count; the list holds the index as id, type 0.
    EXPECT_EQ(draw(2, {0.0}), QStringList({"La mer", "Le voyage"}));
    EXPECT_EQ(m_assistant->ItemID(1), Journey);
    EXPECT_EQ(m_assistant->ItemType(1), 0);
    EXPECT_EQ(m_assistant->ItemTextPart(1, 0), "Le voyage");
    EXPECT_EQ(codeOf([&] { m_assistant->ItemTitle(2); }), code::IndexOutOfRange);
    EXPECT_TRUE(draw(0, {0.0}).isEmpty());

    // Novels (Zadig, Candide, Bel-Ami): La mer 1, Le voyage 2, La ville 2, Le rêve none.
    // 0.21 of 5 passes La mer's 1 (of all works' 9 it would not pass its 2); then 0.21 of
    // the 3 left falls on La mer.
    m_assistant->SetCriterion(Novel, true);
    EXPECT_EQ(draw(6, {0.21}), QStringList({"Le voyage", "La mer", "La ville"}));
}

TEST_F(Assistant, DrawUniversLeavesOutSelectedAndUncarriedUnivers) {
    m_assistant->SetCriterion(Poetry, true); // Les Amours, Émaux
    m_assistant->SetCriterion(Dream, true);  // both carry it
    for (double r : {0.0, 0.4, 0.7, 0.99}) {
        const QStringList drawn = draw(6, {r});
        EXPECT_EQ(drawn.size(), 2) << r;
        EXPECT_TRUE(drawn.contains("La mer")) << r;
        EXPECT_TRUE(drawn.contains("La ville")) << r;
    }
    // Nothing left to draw: an empty list.
    m_assistant->Restart(0);
    m_assistant->SetCriterion(Discovery, true); // Émaux: Le rêve, La mer
    m_assistant->SetCriterion(Dream, true);
    m_assistant->SetCriterion(Sea, true);
    EXPECT_TRUE(draw(6, {0.3}).isEmpty());
    EXPECT_EQ(m_assistant->Count(), 0);
}
