// The classification panel over a small tree of themes built here: the chain of ancestors
// and the lower list at each node, the lists handed to the host, folding, clicks and keys,
// a base without a classification and a base whose parents loop.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "controls/tlmdragger.h"
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "host/error.h"
#include "host/services.h"
#include "listcontrols/tlmclassif.h"
#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/tlist/tlist.h"
#include "support/errorlog.h"
#include "support/testing.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using testing_support::ErrorLog;

using outside::TList;

// The tree: Root > T1 (3) > T1a (0) > T1a1 (-2); T1 > "A\B" (1); Root > T2 (2, no links);
// two nodes whose parents loop outside the tree. Each linked node's first link is its holder.
enum : qint32 {
    // Nodes take ids in the 100s, their holders the same last digits in the 200s and plain
    // documents the 300s; T2, Loop1 and Loop2 have no holder, so 204, 206 and 207 never appear.
    Root = 100,
    T1 = 101,
    T1a = 102,
    T1a1 = 103,
    T2 = 104,
    AB = 105,
    Loop1 = 106,
    Loop2 = 107,
    HolderRoot = 200,
    Holder1 = 201,
    Holder1a = 202,
    Holder1a1 = 203,
    HolderAB = 205,
    Article = 301, // type 17
    Graph = 302,   // type 53: above 31, kept
    Map = 303,     // type 10
};

// Writes a new base into dir: every document first, then the parent edges, then the links, and
// closes it with finish(). With withRoot false no root document is set, which gives the base
// without a classification used by WithoutARootTheTreeUnfoldsEmpty; all else stays the same.
void buildTree(const QString& dir, bool withRoot) {
    using outside::DocumentRecord;
    outside::BaseWriter w(dir + "/talmora.db");
    w.setMeta("title", "Arbre d'essai");
    w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
    // value0 is what the lower list shows in parentheses: Root's children read "T1 (3)" and "T2
    // (2)", while T1a with 0 and T1a1 with -2 show bare titles, so only a positive value is
    // appended.
    w.addDocument({.id = Root, .type = 28, .title = "Racine", .value0 = 3});
    w.addDocument({.id = T1, .type = 28, .title = "T1", .value0 = 3});
    w.addDocument({.id = T1a, .type = 28, .title = "T1a", .value0 = 0});
    w.addDocument({.id = T1a1, .type = 28, .title = "T1a1", .value0 = -2});
    w.addDocument({.id = T2, .type = 28, .title = "T2", .value0 = 2});
    w.addDocument({.id = AB, .type = 28, .title = "A\\B", .value0 = 1});
    // The two loop nodes get no value0 and no holder; their rows are read only in
    // AParentLoopReturns.
    w.addDocument(DocumentRecord::of(Loop1, 28, "Boucle 1"));
    w.addDocument(DocumentRecord::of(Loop2, 28, "Boucle 2"));
    // Holders for five of the nodes; the titles need only differ, and the %1 is the holder id.
    for (qint32 h : {HolderRoot, Holder1, Holder1a, Holder1a1, HolderAB})
        w.addDocument(DocumentRecord::of(h, 30, QStringLiteral("Thème %1").arg(h)));
    w.addDocument(DocumentRecord::of(Article, 17, "Article"));
    w.addDocument(DocumentRecord::of(Graph, 53, "Graphe"));
    w.addDocument(DocumentRecord::of(Map, 10, "Carte"));

    // Parent edges: Root has T1 and T2, T1 has T1a and AB, T1a has T1a1. The lower lists show the
    // children in the order T1, T2 and T1a, A\B.
    w.addChild(Root, T1);
    w.addChild(Root, T2);
    w.addChild(T1, T1a);
    w.addChild(T1, AB);
    w.addChild(T1a, T1a1);
    // Loop1 and Loop2 are each other's parent, so walking up from either never reaches Root and
    // only the level cap ends the chain.
    w.addChild(Loop1, Loop2);
    w.addChild(Loop2, Loop1);

    // Each row gives a node, its holder and what the holder links, in order. Root's holder also
    // links T1 and T1's holder links AB; those are nodes, so the lists sent for Root and T1 drop
    // them, leaving {Article, Graph, Map} and {Article}.
    const struct {
        qint32 node, holder;
        std::initializer_list<qint32> docs;
    } lists[] = {
        {Root, HolderRoot, {Article, Graph, T1, Map}}, // a holder linking a node
        {T1, Holder1, {Article, AB}},
        {T1a, Holder1a, {Graph}},
        {T1a1, Holder1a1, {Map, Article}},
        {AB, HolderAB, {Graph, Map}},
    };
    // The node-to-holder link is written before the holder's own links, and a sent list keeps the
    // holder's link order, as Root's {Article, Graph, Map} shows.
    for (const auto& l : lists) {
        w.addLink(l.node, l.holder);
        for (qint32 d : l.docs)
            w.addLink(l.holder, d);
    }
    // Only a node's first link is its holder.
    w.addLink(T1, Article);
    // Only here does the base get a root; rootId() then reads Root, and 0 when this is skipped.
    if (withRoot)
        w.setRootDocument(28, Root);
    w.finish();
}

// Texts of all rows, top to bottom, so a whole list is compared in one expectation.
QStringList rowTexts(const TList* list) {
    QStringList texts;
    for (int r = 0; r < list->listCount(); ++r)
        texts << list->itemText(r);
    return texts;
}

// Ids of a sent list in its own order; the expectations compare order as well as content.
QList<qint32> ids(const std::shared_ptr<outside::DocumentList>& dl) {
    QList<qint32> out;
    for (qint32 i = 0; i < dl->Count(); ++i)
        out << dl->ItemID(i);
    return out;
}

// The centre of a row of a list in view (rows from the top, none scrolled away).
QPoint rowPoint(const TList* list, int row) {
    // x is the middle of the list and y the middle of the row, e.g. with a row height of 18, row 1
    // is hit at 18 + 9 = 27.
    return QPoint(list->width() / 2, list->rowHeight() * row + list->rowHeight() / 2);
}

// Each test gets its own temporary base, opened into the global g_ContentBase, and a new panel
// made after it.
class ClassifPanel : public ::testing::Test {
protected:
    void SetUp() override { open(true); }
    // The panel goes before the base, the reverse of the order open() makes them in.
    void TearDown() override {
        panel.reset();
        g_ContentBase.reset();
    }

    // Panel and base are dropped before dir is replaced: assigning a new QTemporaryDir destroys
    // the old one, which by default deletes the directory holding the previous base file.
    void open(bool withRoot) {
        panel.reset();
        g_ContentBase.reset();
        dir = std::make_unique<QTemporaryDir>();
        buildTree(dir->path(), withRoot);
        g_ContentBase = std::make_shared<outside::ContentBase>(dir->path());
        // make() must follow the base: a freshly made panel already reports rootId() Root and
        // stands on it, as StartsAtTheRootFolded checks.
        make();
    }
    void make() {
        // The host widget owns the panel, so panel.reset() also deletes classif and leaves that
        // pointer dangling until make() runs again.
        panel = std::make_unique<QWidget>();
        panel->resize(320, 480);
        classif = new tlmClassif(panel.get());
        // The panel starts folded, so it is given the folded width here; unfolding widens it to
        // kUnfoldedWidth.
        classif->setGeometry(1, 1, tlmClassif::kFoldedWidth, 470);
        // The spies are attached as soon as the panel exists, so they count every NewDocList (a
        // list and a chosen flag) and every FoldingChange raised afterwards; tests clear them to
        // count per step.
        lists = std::make_unique<QSignalSpy>(classif, &tlmClassif::NewDocList);
        folds = std::make_unique<QSignalSpy>(classif, &tlmClassif::FoldingChange);
    }
    std::shared_ptr<outside::Document> doc(qint32 id) const {
        return g_ContentBase->GetDocument(id);
    }
    // -1 stands for no document, as with a base without a root.
    qint32 current() const { return classif->Document() ? classif->Document()->ID() : -1; }
    // Clicks, keys and pixel grabs need an exposed window; an ASSERT failing here ends only this
    // helper, not the calling test.
    void show() {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }

    // Owns the directory of the current base; replacing or destroying it removes the files.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QWidget> panel;
    tlmClassif* classif = nullptr;
    std::unique_ptr<QSignalSpy> lists;
    std::unique_ptr<QSignalSpy> folds;
};

// ---- the node's rows ----

TEST_F(ClassifPanel, StartsAtTheRootFolded) {
    // Before any call the panel stands on the root and is folded: both lists are hidden, yet the
    // chain list already holds the root's single row.
    EXPECT_EQ(classif->rootId(), Root);
    EXPECT_EQ(current(), Root);
    EXPECT_TRUE(classif->Folded());
    EXPECT_FALSE(classif->tlArbo()->isVisibleTo(panel.get()));
    EXPECT_FALSE(classif->tlChildren()->isVisibleTo(panel.get()));
    EXPECT_EQ(rowTexts(classif->tlArbo()), QStringList{"Thèmes généraux"});
}

TEST_F(ClassifPanel, EachNodeShowsItsChainItsLowerListAndItsTitles) {
    // Each case moves to a node and checks the chain list, the lower list, the level-up button and
    // which titles show. The lower list holds the node's children, or its siblings when it is a
    // leaf, with flag 1 on a child that has children of its own: T1 and T1a get 1, while T2, AB
    // and T1a1 get 0. lowerSelected is -1 at an inner node and the leaf's own row otherwise.
    const QString top = tlmClassif::kTopRowText;
    const struct {
        qint32 node;
        QStringList chain;
        QList<qint32> chainIds;
        QStringList lower;
        QList<int> flags;
        int lowerSelected;
    } cases[] = {
        {Root, {top}, {Root}, {"T1 (3)", "T2 (2)"}, {1, 0}, -1},
        {T1, {top, "T1"}, {Root, T1}, {"T1a", "A\\B (1)"}, {1, 0}, -1},
        {T1a, {top, "T1", "T1a"}, {Root, T1, T1a}, {"T1a1"}, {0}, -1},
        // A leaf: its siblings, itself selected.
        {T1a1, {top, "T1", "T1a", "T1a1"}, {Root, T1, T1a, T1a1}, {"T1a1"}, {0}, 0},
        {AB, {top, "T1", "A\\B"}, {Root, T1, AB}, {"T1a", "A\\B (1)"}, {1, 0}, 1},
        {T2, {top, "T2"}, {Root, T2}, {"T1 (3)", "T2 (2)"}, {1, 0}, 1},
        {Root, {top}, {Root}, {"T1 (3)", "T2 (2)"}, {1, 0}, -1},
    };
    // Root comes twice: the second time after T2, whose row was selected, so leaving a leaf must
    // clear the lower selection back to -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        classif->setDocument(doc(c.node));
        ASSERT_EQ(current(), c.node);
        const TList* arbo = classif->tlArbo();
        EXPECT_EQ(rowTexts(arbo), c.chain);
        // The node's own row is the last one; it alone is bold, and it is the chain list's
        // selected row.
        const int last = arbo->listCount() - 1;
        for (int r = 0; r <= last; ++r) {
            EXPECT_EQ(arbo->itemData(tlmClassif::kDocId, r).toInt(), c.chainIds.value(r));
            EXPECT_EQ(arbo->itemLevel(r), r); // each ancestor one level below the one before
            EXPECT_EQ(arbo->itemBold(r), r == last);
        }
        EXPECT_EQ(arbo->listIndex(), last);
        // The level-up button and titles 0 and 1 show everywhere but at the root; title 2 shows
        // only at the root.
        EXPECT_EQ(classif->cmdLevelUp()->Enabled(), c.node != Root);
        EXPECT_EQ(classif->picTitle(0)->isVisibleTo(classif), c.node != Root);
        EXPECT_EQ(classif->picTitle(1)->isVisibleTo(classif), c.node != Root);
        EXPECT_EQ(classif->picTitle(2)->isVisibleTo(classif), c.node == Root);

        const TList* lower = classif->tlChildren();
        EXPECT_EQ(rowTexts(lower), c.lower);
        EXPECT_TRUE(lower->isEnabled());
        for (int r = 0; r < lower->listCount(); ++r) {
            EXPECT_EQ(lower->rowStyle(r), 2);
            EXPECT_EQ(lower->rowFlag(r), c.flags.value(r)) << r;
            const qint32 id = lower->itemData(tlmClassif::kDocId, r).toInt();
            // A row's text is its document's title, plus " (n)" when value0 is positive: "T1 (3)"
            // cut at the first " (" gives "T1", and "A\B" has no " (" to cut.
            EXPECT_EQ(doc(id)->Title(), lower->itemText(r).section(" (", 0, 0));
        }
        EXPECT_EQ(lower->listIndex(), c.lowerSelected);
    }
}

// A base whose parents loop cannot hang the reader: the walk up stops after 64 levels.
TEST_F(ClassifPanel, AParentLoopReturns) {
    // Loop1's ancestors repeat endlessly, so the chain is cut: the top row, kMaxAncestorLevels
    // ancestor rows and Loop1's own bold row make 2 + kMaxAncestorLevels. Its lower list holds its
    // child Loop2.
    classif->setDocument(doc(Loop1));
    EXPECT_EQ(current(), Loop1);
    const TList* arbo = classif->tlArbo();
    EXPECT_EQ(arbo->listCount(), 2 + tlmClassif::kMaxAncestorLevels);
    EXPECT_EQ(arbo->itemText(0), tlmClassif::kTopRowText);
    const int last = arbo->listCount() - 1;
    EXPECT_EQ(arbo->itemText(last), "Boucle 1");
    EXPECT_TRUE(arbo->itemBold(last));
    EXPECT_EQ(rowTexts(classif->tlChildren()), QStringList{"Boucle 2"});
}

// ---- the lists handed to the host ----

TEST_F(ClassifPanel, NewDocListGivesTheHoldersDocumentsWithoutNodes) {
    // Each step sets a document, or nullptr, and checks where the panel stands and whether exactly
    // one list was sent. Map, which is not a node, and nullptr leave the panel on T2; setting the
    // node already shown sends nothing; T2 moves the panel but sends nothing, so the host keeps
    // its last list.
    const struct {
        std::optional<qint32> set; // none: nullptr
        qint32 nodeAfter;
        std::optional<QList<qint32>> sent; // none: no NewDocList
    } steps[] = {
        {T1, T1, QList<qint32>{Article}}, // the node AB left out
        {T1, T1, std::nullopt},           // the same node
        {T2, T2, std::nullopt},           // no links: the panel moves, the list stays
        {Map, T2, std::nullopt},          // type 10
        {std::nullopt, T2, std::nullopt}, // nothing
        {Root, Root, QList<qint32>{Article, Graph, Map}},
        {AB, AB, QList<qint32>{Graph, Map}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.set.value_or(-1));
        // Cleared per step, so count() is what this step alone sent.
        lists->clear();
        classif->setDocument(s.set ? doc(*s.set) : nullptr);
        EXPECT_EQ(current(), s.nodeAfter);
        ASSERT_EQ(lists->count(), s.sent ? 1 : 0);
        if (s.sent) {
            // The first argument is the shared document list, the second the chosen flag.
            const auto dl = lists->at(0).at(0).value<std::shared_ptr<outside::DocumentList>>();
            ASSERT_NE(dl, nullptr);
            EXPECT_EQ(ids(dl), *s.sent);
            EXPECT_TRUE(lists->at(0).at(1).toBool()); // a node set is a node chosen
        }
    }
}

// ---- folding ----

TEST_F(ClassifPanel, FoldingSetsTheWidthThenRaisesFoldingChangeThenResendsTheList) {
    // Each event is recorded as it arrives, with the width read inside the FoldingChange handler:
    // "fold 301" shows the width was already set when the signal came, and the order of entries
    // shows the list follows it.
    QStringList order;
    QObject::connect(classif, &tlmClassif::FoldingChange,
                     [&] { order << QStringLiteral("fold %1").arg(classif->width()); });
    // The list an unfolding resends says the reader chose nothing.
    QObject::connect(classif, &tlmClassif::NewDocList,
                     [&](const auto&, bool chosen) { order << (chosen ? "chosen list" : "list"); });
    // Moving while folded still sends the list, marked chosen.
    classif->setDocument(doc(T1));
    EXPECT_EQ(order, QStringList{"chosen list"});
    order.clear();

    // Unfolding from T1 sets width 301, raises FoldingChange, then resends T1's list unchosen;
    // unfolding again does nothing; folding gives width 13 and sends no list; folding again does
    // nothing. In every step the fold button's value is the opposite of Folded.
    const struct {
        bool folded;
        QStringList events;
        bool listsShown;
    } steps[] = {
        {false, {"fold 301", "list"}, true},
        {false, {}, true},
        {true, {"fold 13"}, false},
        {true, {}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.folded);
        order.clear();
        classif->setFolded(s.folded);
        EXPECT_EQ(order, s.events);
        EXPECT_EQ(classif->Folded(), s.folded);
        EXPECT_EQ(classif->cmdFold()->Value(), !s.folded);
        EXPECT_EQ(classif->tlArbo()->isVisibleTo(panel.get()), s.listsShown);
        EXPECT_EQ(classif->tlChildren()->isVisibleTo(panel.get()), s.listsShown);
    }

    // A node without links: unfolding raises FoldingChange only.
    classif->setDocument(doc(T2));
    // Cleared after the move, so only what the unfolding raises is recorded.
    order.clear();
    classif->setFolded(false);
    EXPECT_EQ(order, QStringList{"fold 301"});
}

// The fold button and a double click on the bar fold and unfold as Folded does.
TEST_F(ClassifPanel, TheFoldButtonAndTheBarToggleThePanel) {
    // Shown for real, since the button is clicked with the mouse.
    show();
    host::ManualClock clock; // the bar's click flashes the button without sleeping
    host::ServiceOverride<host::Clock> useClock(clock);
    tlmSimpleButton* fold = classif->cmdFold();
    // Each way runs twice: once to unfold from the folded start, once to fold back.
    const std::function<void()> ways[] = {
        [&] { QTest::mouseClick(fold, Qt::LeftButton, {}, QPoint(5, 20)); },
        [&] { emit classif->dragger()->DblClick(); },
    };
    for (const auto& way : ways) {
        folds->clear();
        lists->clear();
        way();
        EXPECT_FALSE(classif->Folded());
        EXPECT_EQ(classif->width(), tlmClassif::kUnfoldedWidth);
        EXPECT_EQ(folds->count(), 1);
        EXPECT_EQ(lists->count(), 1); // the root's list again
        way();
        EXPECT_TRUE(classif->Folded());
        EXPECT_EQ(classif->width(), tlmClassif::kFoldedWidth);
        EXPECT_EQ(folds->count(), 2);
        // Folding sends no list, so the count stays at the one from unfolding.
        EXPECT_EQ(lists->count(), 1);
    }
}

// Without a classification the panel has no node: unfolding shows it empty and raises
// FoldingChange only, by every way of unfolding.
TEST_F(ClassifPanel, WithoutARootTheTreeUnfoldsEmpty) {
    // First with no base at all (g_ContentBase dropped and a panel made without it), then with a
    // base written without a root; both leave the panel with root id 0 and no document.
    for (const bool withBase : {false, true}) {
        SCOPED_TRACE(withBase);
        if (withBase) {
            open(false);
        } else {
            panel.reset();
            g_ContentBase.reset();
            make();
        }
        EXPECT_EQ(classif->rootId(), 0);
        EXPECT_EQ(current(), -1);
        // Unfolding still widens the panel and raises FoldingChange, but with no node both lists
        // stay empty and no list is sent.
        classif->setFolded(false);
        EXPECT_EQ(classif->width(), tlmClassif::kUnfoldedWidth);
        EXPECT_EQ(folds->count(), 1);
        EXPECT_EQ(lists->count(), 0);
        EXPECT_EQ(classif->tlArbo()->listCount(), 0);
        EXPECT_EQ(classif->tlChildren()->listCount(), 0);

        emit classif->dragger()->DblClick(); // folds
        emit classif->dragger()->DblClick(); // unfolds again
        // Three FoldingChange in all: the first unfold, the fold and the second unfold.
        EXPECT_EQ(folds->count(), 3);
        EXPECT_EQ(lists->count(), 0);
        if (withBase) {
            classif->setDocument(doc(T1)); // ignored: no root
            EXPECT_EQ(current(), -1);
        }
    }
}

// ---- clicks and keys ----

TEST_F(ClassifPanel, ClicksOnTheRowsAndLevelUpMoveThroughTheTree) {
    // The steps walk down Root > T1 > T1a > T1a1 by row 0 of the lower list, back to T1 by its
    // chain row, over to AB, then up twice to Root, where level-up does nothing. Right clicks
    // change nothing. Row 1 at Root moves to T2 without a list, and the top chain row returns to
    // Root and sends one.
    classif->setFolded(false);
    show();
    TList* arbo = classif->tlArbo();
    TList* lower = classif->tlChildren();
    // Rows are hit at their centres on the list's viewport.
    const auto click = [](TList* list, int row, Qt::MouseButton b) {
        QTest::mouseClick(list->viewport(), b, {}, rowPoint(list, row));
    };
    const struct {
        std::function<void()> act;
        qint32 nodeAfter;
        int sent;
    } steps[] = {
        {[&] { click(lower, 0, Qt::LeftButton); }, T1, 1},
        {[&] { click(lower, 0, Qt::LeftButton); }, T1a, 1},
        {[&] { click(lower, 0, Qt::LeftButton); }, T1a1, 1},
        {[&] { click(arbo, 1, Qt::LeftButton); }, T1, 1},
        {[&] { click(lower, 1, Qt::RightButton); }, T1, 0},
        {[&] { click(arbo, 0, Qt::RightButton); }, T1, 0},
        {[&] { click(lower, 1, Qt::LeftButton); }, AB, 1},
        {[&] { QTest::mouseClick(classif->cmdLevelUp(), Qt::LeftButton); }, T1, 1},
        {[&] { QTest::mouseClick(classif->cmdLevelUp(), Qt::LeftButton); }, Root, 1},
        {[&] { QTest::mouseClick(classif->cmdLevelUp(), Qt::LeftButton); }, Root, 0},
        {[&] { click(lower, 1, Qt::LeftButton); }, T2, 0}, // no links
        {[&] { click(arbo, 0, Qt::LeftButton); }, Root, 1},
    };
    // The step number labels a failure.
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(i++);
        lists->clear();
        s.act();
        EXPECT_EQ(current(), s.nodeAfter);
        ASSERT_EQ(lists->count(), s.sent);
        if (s.sent) {
            EXPECT_TRUE(lists->at(0).at(1).toBool());
        }
    }
}

// Enter opens the lower list's selected row and goes no further; other keys stay the list's.
TEST_F(ClassifPanel, EnterOpensTheSelectedRowAndIsConsumed) {
    // Unfolded and shown so the lower list can take focus and keys; at Root it holds T1 and T2.
    classif->setFolded(false);
    show();
    TList* lower = classif->tlChildren();
    QList<int> seenAfter;
    // The slot gets the key by reference, so it sees what earlier handlers left: 0 after Enter,
    // the letter's code after A.
    QObject::connect(lower, &TList::keyPress, [&](int& key) { seenAfter << key; });
    lower->setFocus();
    // Row 1 is T2, so Enter must move the panel there.
    lower->setListIndex(1);
    QTest::keyClick(lower, Qt::Key_Return);
    EXPECT_EQ(current(), T2);
    EXPECT_EQ(seenAfter, QList<int>{0});

    // At T2 the lower list shows its siblings; row 0 is T1, which a letter key must not open.
    lower->setListIndex(0);
    QTest::keyClick(lower, Qt::Key_A);
    EXPECT_EQ(current(), T2);
    EXPECT_EQ(seenAfter.last(), int('a'));
}

// A library error under a click is reported once; the reader goes on and the rows stay.
TEST_F(ClassifPanel, ALibraryErrorInAClickKeepsTheRows) {
    // The click happens at T1, whose lower rows are T1a and A\B; ErrorLog is set up just before
    // it.
    classif->setFolded(false);
    classif->setDocument(doc(T1));
    show();
    ErrorLog log;
    TList* lower = classif->tlChildren();
    const QStringList before = rowTexts(lower);
    lower->setItemData(tlmClassif::kDocId, 0, 999999); // a node the base cannot give
    lists->clear();
    QTest::mouseClick(lower->viewport(), Qt::LeftButton, {}, rowPoint(lower, 0));
    // One error for the click; the panel stays at T1 with its rows and chain as before, and no
    // list is sent.
    EXPECT_EQ(log.errors.size(), 1);
    EXPECT_EQ(current(), T1);
    EXPECT_EQ(rowTexts(lower), before);
    EXPECT_EQ(rowTexts(classif->tlArbo()), (QStringList{tlmClassif::kTopRowText, "T1"}));
    EXPECT_EQ(lists->count(), 0);

    // Row 1 still holds AB's real id, so the next click moves the panel normally.
    QTest::mouseClick(lower->viewport(), Qt::LeftButton, {}, rowPoint(lower, 1));
    EXPECT_EQ(current(), AB);
}

// ---- look ----

TEST_F(ClassifPanel, PlacesItsPartsInPixels) {
    // Each part's rectangle in pixels, with h the panel's height. A frame is its list grown by one
    // pixel on each side (11,22,254,148 gives 10,21,256,150); titles are 17 pixels tall and sit
    // right on a frame's top; level-up is 29 wide, right-aligned to 266 = 10 + 256 just below the
    // upper frame at 171 = 21 + 150; the bar is 13 wide with its left at 289.
    classif->setFolded(false);
    show();
    const int h = classif->height();
    const struct {
        const char* name;
        QRect got, want;
    } parts[] = {
        {"tlArbo", classif->tlArbo()->geometry(), QRect(11, 22, 254, 148)},
        {"shapeTl(0)", classif->shapeTl(0), QRect(10, 21, 256, 150)},
        {"picTitle(0)", classif->picTitle(0)->geometry(),
         QRect(13, 21 - 17, classif->picTitle(0)->width(), 17)},
        {"cmdLevelUp", classif->cmdLevelUp()->geometry(), QRect(266 - 29, 171, 29, 17)},
        {"tlChildren", classif->tlChildren()->geometry(), QRect(11, 193, 254, h - 193 - 22)},
        {"shapeTl(1)", classif->shapeTl(1), QRect(10, 192, 256, h - 193 - 22 + 2)},
        {"picTitle(1)", classif->picTitle(1)->geometry(),
         QRect(13, 192 - 17, classif->picTitle(1)->width(), 17)},
        {"picTitle(2)", classif->picTitle(2)->geometry(),
         QRect(13, 192 - 17, classif->picTitle(2)->width(), 17)},
        {"dragger", classif->dragger()->geometry(), QRect(301 - 13 + 1, 0, 13, h)},
        {"picArrow", classif->picArrow()->geometry(), QRect(267, 21, 23, 13)},
    };
    for (const auto& p : parts)
        EXPECT_EQ(p.got, p.want) << p.name;
    // The fold button sits at the left edge, centred in height.
    const QRect fold = classif->cmdFold()->geometry();
    EXPECT_EQ(fold.left(), 0);
    EXPECT_EQ(fold.top(), (h - fold.height()) / 2);
    // The three titles are the words' pictures; Sous-thèmes the widest.
    EXPECT_GT(classif->picTitle(1)->width(), classif->picTitle(2)->width());
    EXPECT_GT(classif->picTitle(2)->width(), classif->picTitle(0)->width());

    // After a resize the lower list and the bar follow the new height: 400 - 193 - 22 = 185 for
    // the list.
    classif->resize(301, 400);
    EXPECT_EQ(classif->tlChildren()->height(), 400 - 193 - 22);
    EXPECT_EQ(classif->dragger()->geometry(), QRect(289, 0, 13, 400));
}

// Pixels of the unfolded panel: background at x 3, the upper frame's edges at x 10 and 265 (10 +
// 256 - 1), the lower frame's top at y 192, and a point inside the bar, which spans 289 to 301.
TEST_F(ClassifPanel, PaintsItsBackgroundFramesAndBar) {
    classif->setFolded(false);
    show();
    const struct {
        int x, y;
        QColor want;
    } pixels[] = {
        {3, 100, QColor(0xA8, 0xB6, 0xD5)},   // the panel's own background &HD5B6A8
        {10, 100, QColor(0x84, 0x94, 0xC2)},  // the upper frame &HC29484
        {265, 100, QColor(0x84, 0x94, 0xC2)}, // its right edge
        {150, 192, QColor(0x84, 0x94, 0xC2)}, // the lower frame's top
        {294, 11, QColor(0xA8, 0xB6, 0xD5)},  // the bar, between its grip's dots
    };
    for (const auto& p : pixels)
        EXPECT_EQ(testing_support::pixel(classif, p.x, p.y), p.want) << p.x << "," << p.y;
    // The level-up arrow is drawn on white.
    classif->setDocument(doc(T1));
    const QImage up = testing_support::grabImage(classif->cmdLevelUp());
    EXPECT_EQ(up.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_TRUE(up.pixelColor(15, 3) != QColor(Qt::white));
}

TEST_F(ClassifPanel, DisabledTheBarAndFoldButtonTurnPale) {
    show();
    // Colours of the bar and button face, enabled and disabled.
    const QColor normal(0xA8, 0xB6, 0xD5), pale(0xD6, 0xDE, 0xEF);
    // Disabled, enabled, disabled: both ways are checked, and the panel ends disabled for the last
    // checks.
    for (const bool enabled : {false, true, false}) {
        SCOPED_TRACE(enabled);
        classif->setEnabled(enabled);
        EXPECT_EQ(classif->isEnabled(), enabled);
        EXPECT_EQ(classif->cmdFold()->Enabled(), enabled);
        EXPECT_EQ(classif->dragger()->BackColor(), enabled ? 0xD5B6A8u : 0xEFDED6u);
        tlmSimpleButton* fold = classif->cmdFold();
        // The painted bar and the fold button both turn pale with the panel.
        EXPECT_EQ(testing_support::pixel(classif->dragger(), 5, 3), enabled ? normal : pale);
        EXPECT_EQ(testing_support::pixel(fold, 1, 1), enabled ? normal : pale);
    }
    // A disabled panel does not unfold by its bar.
    emit classif->dragger()->DblClick();
    EXPECT_TRUE(classif->Folded());
    // No FoldingChange at all: setEnabled never folded or unfolded the panel, and the double click
    // was refused.
    EXPECT_EQ(folds->count(), 0);
}

} // namespace
