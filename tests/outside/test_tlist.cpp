// The tree/list control: row numbering, tree edits, selection, searches, sorting,
// copies, painting and events.
#include "host/error.h"
#include "outside/tlist/tlist.h"
#include "support/testing.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using outside::TList;
using outside::TListCell;

namespace {

// Every row's text in row order, and the texts on screen, for comparing trees.
QStringList allTexts(const TList& t) {
    // listCount() also counts rows hidden under closed folders, so this gives the whole pre-order,
    // not just what is on screen.
    QStringList out;
    for (int r = 0; r < t.listCount(); ++r)
        out << t.itemText(r);
    return out;
}

// k is a position among the visible rows and shownRow(k) turns it into a row index; with F closed
// over a and b, k = 1 gives row 3 (G).
QStringList shownTexts(const TList& t) {
    QStringList out;
    for (int k = 0; k < t.shownCount(); ++k)
        out << t.itemText(t.shownRow(k));
    return out;
}

// The first row whose whole text matches, searching from row 0, so the test trees use unique
// texts; -1 when no row matches.
int rowOf(const TList& t, const QString& text) {
    return t.findText(text);
}

// Builds a tree from lines "text<parent" (parent text, or nothing for a level-0
// row), in the order given, so later children land inside earlier subtrees;
// then closes the rows named in closed.
void build(TList& t, const QStringList& adds, const QStringList& closed) {
    for (const QString& a : adds) {
        const QStringList parts = a.split(QLatin1Char('<'));
        // A line without '<' splits into one part and gets parent -1, a level-0 row; a parent text
        // not yet added also gives -1.
        const int parent = parts.size() > 1 ? rowOf(t, parts[1]) : -1;
        t.addItem(parts[0], parent);
    }
    // Folders are closed only after every row exists, so children are added under open parents and
    // the cases then check counting with those children hidden.
    for (const QString& c : closed)
        t.setExpanded(rowOf(t, c), false);
}

} // namespace

// Table-driven: each case builds a tree, then checks the row count, the full pre-order, the
// visible order, each row's parent, and that every level is its parent's level plus one.
TEST(TList, RowsCountInPreOrderWithClosedFoldersIncluded) {
    const struct Case {
        const char* name;
        QStringList adds;
        QStringList closed;
        QStringList order;  // every row, pre-order
        QStringList shown;  // rows on screen
        QList<int> parents; // ParentIndex of each row, in order
    } cases[] = {
        {"flat", {"A", "B", "C"}, {}, {"A", "B", "C"}, {"A", "B", "C"}, {-1, -1, -1}},
        {"closed folder keeps its children counted",
         {"F", "a<F", "b<F", "G"},
         {"F"},
         {"F", "a", "b", "G"},
         {"F", "G"},
         {-1, 0, 0, -1}},
        {"child added late goes inside its parent's subtree",
         {"F", "G", "a<F", "b<F", "c<G"},
         {},
         {"F", "a", "b", "G", "c"},
         {"F", "a", "b", "G", "c"},
         {-1, 0, 0, -1, 3}},
        {"closed folder inside an open one",
         {"F", "S<F", "x<S", "y<S", "a<F", "G"},
         {"S"},
         {"F", "S", "x", "y", "a", "G"},
         {"F", "S", "a", "G"},
         {-1, 0, 1, 1, 0, -1}},
        {"open folder inside a closed one stays hidden",
         {"F", "S<F", "x<S", "a<F", "G", "g<G"},
         {"F"},
         {"F", "S", "x", "a", "G", "g"},
         {"F", "G", "g"},
         {-1, 0, 1, 0, -1, 4}},
        {"every folder closed",
         {"F", "a<F", "G", "b<G", "H"},
         {"F", "G"},
         {"F", "a", "G", "b", "H"},
         {"F", "G", "H"},
         {-1, 0, -1, 2, -1}},
    };
    // Each case gets a fresh list, so no state carries over between cases.
    for (const Case& c : cases) {
        TList t;
        build(t, c.adds, c.closed);
        EXPECT_EQ(t.listCount(), c.order.size()) << c.name;
        EXPECT_EQ(allTexts(t), c.order) << c.name;
        EXPECT_EQ(shownTexts(t), c.shown) << c.name;
        for (int r = 0; r < t.listCount(); ++r) {
            EXPECT_EQ(t.parentIndex(r), c.parents[r]) << c.name << " row " << r;
            // Levels are derived from parents: in "closed folder inside an open one", x has parent
            // S (row 1), S has level 1, so x must be level 2.
            const int p = t.parentIndex(r);
            EXPECT_EQ(t.itemLevel(r), p < 0 ? 0 : t.itemLevel(p) + 1) << c.name << " row " << r;
        }
    }
}

// insertItem places the new row before the given row and copies that row's parent: with F, a, b,
// G, b is row 2 under F, so "new" becomes row 2 at level 1 with parent 0.
TEST(TList, InsertTakesTheLevelOfTheRowItPrecedes) {
    TList t;
    build(t, {"F", "a<F", "b<F", "G"}, {});
    // The return value and newIndex() both give the row the new item took.
    const int n = t.insertItem("new", rowOf(t, "b"));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(t.newIndex(), 2);
    EXPECT_EQ(t.itemLevel(2), 1);
    EXPECT_EQ(t.parentIndex(2), 0);
    EXPECT_EQ(allTexts(t), (QStringList{"F", "a", "new", "b", "G"}));

    // Before a level-0 row that follows a child: a level-0 row, not a child.
    t.insertItem("top", rowOf(t, "G"));
    // After the first insert G sits at row 4; inserting before it gives a level-0 row even though
    // the row above it, b, is a child.
    EXPECT_EQ(t.itemLevel(rowOf(t, "top")), 0);
    EXPECT_EQ(t.parentIndex(rowOf(t, "top")), -1);

    // A row that does not exist: appended at level 0.
    t.insertItem("end", 99);
    // The appended row is the last one, index listCount() - 1.
    EXPECT_EQ(t.itemText(t.listCount() - 1), "end");
    EXPECT_EQ(t.itemLevel(t.listCount() - 1), 0);
}

// Appends under one parent in a row take a shortcut to the end of the tree; every other
// change in between must send the next append back to the parent's real subtree end.
TEST(TList, AppendsUnderOneParentStayInItsSubtreeWhateverHappensBetween) {
    // Start from F, a, G, x; the next append under G arms the shortcut.
    TList t;
    build(t, {"F", "a<F", "G", "x<G"}, {});
    t.addItem("y", rowOf(t, "G")); // the shortcut is now armed for G
    struct Step {
        std::function<void()> change;
        QStringList expected;
    };
    // Each step runs after all the earlier ones. b under F must land before G, not at the end; H
    // is inserted at level 0 before G, and h under H must go before G; removing F takes a and b
    // with it; after "top" is appended at level 0, v under G must land before "top", because G's
    // subtree no longer ends at the end of the tree.
    const Step steps[] = {
        {[&] { t.addItem("b", rowOf(t, "F")); }, {"F", "a", "b", "G", "x", "y"}},
        {[&] { t.addItem("z", rowOf(t, "G")); }, {"F", "a", "b", "G", "x", "y", "z"}},
        {[&] { t.insertItem("H", rowOf(t, "G")); }, {"F", "a", "b", "H", "G", "x", "y", "z"}},
        {[&] { t.addItem("h", rowOf(t, "H")); }, {"F", "a", "b", "H", "h", "G", "x", "y", "z"}},
        {[&] { t.addItem("w", rowOf(t, "G")); },
         {"F", "a", "b", "H", "h", "G", "x", "y", "z", "w"}},
        {[&] { t.removeItem(rowOf(t, "F")); }, {"H", "h", "G", "x", "y", "z", "w"}},
        {[&] { t.addItem("h2", rowOf(t, "H")); }, {"H", "h", "h2", "G", "x", "y", "z", "w"}},
        {[&] { t.addItem("top", -1); }, {"H", "h", "h2", "G", "x", "y", "z", "w", "top"}},
        {[&] { t.addItem("v", rowOf(t, "G")); },
         {"H", "h", "h2", "G", "x", "y", "z", "w", "v", "top"}},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(allTexts(t), s.expected);
    }
    // v really belongs to G, not just sits near it.
    EXPECT_EQ(t.parentIndex(rowOf(t, "v")), rowOf(t, "G"));
    EXPECT_EQ(t.itemLevel(rowOf(t, "top")), 0);
}

// The tree is F, S (closed, over x), a, G, H.
TEST(TList, RemoveTakesTheDescendantsAndMovesTheSelection) {
    TList t;
    build(t, {"F", "S<F", "x<S", "a<F", "G", "H"}, {"S"});
    // G is row 4 before any removal.
    t.setListIndex(rowOf(t, "G"));
    t.removeItem(rowOf(t, "S")); // S and x, though x is hidden
    // Removing two rows above G moves it from row 4 to row 2, and listIndex() moves with it.
    EXPECT_EQ(allTexts(t), (QStringList{"F", "a", "G", "H"}));
    EXPECT_EQ(t.itemText(t.listIndex()), "G"); // the selection follows its row

    t.removeItem(rowOf(t, "F")); // F and a
    EXPECT_EQ(allTexts(t), (QStringList{"G", "H"}));
    // F and a were above G, so G is now row 0.
    EXPECT_EQ(t.listIndex(), 0);

    t.removeItem(0); // the selected row itself
    // Removing the selected row clears the selection to -1 rather than moving it to a neighbour.
    EXPECT_EQ(t.listIndex(), -1);
    EXPECT_EQ(allTexts(t), QStringList{"H"});

    t.removeItem(5); // no such row: nothing
    t.removeItem(-1);
    EXPECT_EQ(t.listCount(), 1);
}

// With three rows only 0..2 and -1 (no selection) are valid; every other value throws host::Error
// with code 102 and leaves row 1 selected.
TEST(TList, ListIndexOutOfRangeRaises102AndKeepsTheSelection) {
    TList t;
    build(t, {"A", "B", "C"}, {});
    t.setListIndex(1);
    for (int bad : {3, 100, -2, -1000}) {
        try {
            t.setListIndex(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const host::Error& e) {
            EXPECT_EQ(e.code(), 102) << bad;
        }
        EXPECT_EQ(t.listIndex(), 1) << bad;
    }
    t.setListIndex(-1);
    EXPECT_EQ(t.listIndex(), -1);

    TList empty;
    // On an empty list even row 0 is out of range, while -1 is still accepted.
    EXPECT_THROW(empty.setListIndex(0), host::Error);
    EXPECT_NO_THROW(empty.setListIndex(-1));
}

// x lies under S, which lies under F, and both are closed.
TEST(TList, SelectingAHiddenRowOpensItsAncestors) {
    TList t;
    build(t, {"F", "S<F", "x<S", "G"}, {"F", "S"});
    QList<int> opened;
    // expand is emitted with the row index of each folder opened.
    QObject::connect(&t, &TList::expand, [&](int r) { opened << r; });
    t.setListIndex(rowOf(t, "x"));
    // Ancestors open from the outermost down: F first, then S.
    EXPECT_EQ(opened, (QList<int>{rowOf(t, "F"), rowOf(t, "S")}));
    EXPECT_TRUE(t.expanded(rowOf(t, "F")));
    EXPECT_TRUE(t.expanded(rowOf(t, "S")));
    EXPECT_EQ(shownTexts(t), (QStringList{"F", "S", "x", "G"}));

    // Closing an ancestor of the selected row moves the selection to it.
    t.setExpanded(rowOf(t, "F"), false);
    // x becomes hidden again, so the selection moves to F, the ancestor that was closed.
    EXPECT_EQ(t.listIndex(), rowOf(t, "F"));
}

// Rows: 0 " Alpha", 1 Folder (closed), 2 " Beta" and 3 " Alpha", both under Folder and hidden.
TEST(TList, ItemDataAndTextSearches) {
    TList t;
    build(t, {" Alpha", "Folder", " Beta<Folder", " Alpha<Folder"}, {"Folder"});
    t.setItemData("docid", 0, 17);
    t.setItemData("docid", 2, qint64(42));
    t.setItemData("docid", 3, 17);
    t.setItemData("fdtype", 1, 6);

    // Values are compared as numbers, so an int finds a stored qint64 and the other way round.
    EXPECT_EQ(t.findItemData("docid", 42), 2); // int against qint64
    EXPECT_EQ(t.findItemData("docid", qint64(17)), 0);
    // Starting at row 1 skips row 0 and finds the second 17, at row 3.
    EXPECT_EQ(t.findItemData("docid", 17, 1), 3);     // from a start row
    // With rows 1 to 2 as the range, row 3 is never looked at, so nothing is found.
    EXPECT_EQ(t.findItemData("docid", 17, 1, 2), -1); // ... up to a last row
    EXPECT_EQ(t.findItemData("docid", 99), -1);
    EXPECT_EQ(t.findItemData("missing", 17), -1);
    EXPECT_TRUE(t.itemDataExists("fdtype", 1));
    // Row 0 has no fdtype key; row 12 does not exist and gives false or an invalid QVariant
    // instead of an error.
    EXPECT_FALSE(t.itemDataExists("fdtype", 0));
    EXPECT_FALSE(t.itemDataExists("fdtype", 12));
    EXPECT_FALSE(t.itemData("docid", 12).isValid());

    // Whole text, exact, a leading blank ignored; hidden rows are found too.
    EXPECT_EQ(t.findText("Alpha"), 0);
    EXPECT_EQ(t.findText(" Alpha"), 0);
    // Starting at row 1 finds the second " Alpha", at row 3.
    EXPECT_EQ(t.findText("Alpha", 1), 3);
    EXPECT_EQ(t.findText("Beta"), 2);
    // A prefix or a different case does not match.
    EXPECT_EQ(t.findText("Alp"), -1);
    EXPECT_EQ(t.findText("alpha"), -1);
    // A start row past the last row finds nothing.
    EXPECT_EQ(t.findText("Alpha", 4), -1);
}

// A row holds several keys at once; setting a key again replaces its value, and the
// values stay with their row when rows move (an insert before it, a sort).
TEST(TList, EachKeyOfARowKeepsItsLastValueWhereverTheRowGoes) {
    // Row 0 is "b", row 1 is "a".
    TList t;
    build(t, {"b", "a"}, {});
    t.setItemData("docid", 0, 5);
    t.setItemData("sortkey", 0, QStringLiteral("b"));
    t.setItemData("fullpath", 0, QStringLiteral("/x/b"));
    // Setting docid again replaces 5 with 9, which the two searches below check.
    t.setItemData("docid", 0, 9);
    t.setItemData("sortkey", 1, QStringLiteral("a"));
    EXPECT_EQ(t.itemData("docid", 0).toInt(), 9);
    EXPECT_EQ(t.findItemData("docid", 5), -1);
    EXPECT_EQ(t.findItemData("docid", 9), 0);
    EXPECT_EQ(t.itemData("sortkey", 0).toString(), "b");
    EXPECT_EQ(t.itemData("fullpath", 0).toString(), "/x/b");
    // Keys set on row 0 do not show up on row 1.
    EXPECT_FALSE(t.itemDataExists("docid", 1));
    EXPECT_FALSE(t.itemDataExists("fullpath", 1));

    // "c" goes before row 0, so b moves to row 1 and a to row 2, each keeping its keys.
    t.insertItem("c", 0);
    t.setItemData("sortkey", 0, QStringLiteral("c"));
    // Mode 2 orders by the sortkey values a, b, c; b ends at row 1 with docid 9 and its fullpath,
    // and row 0 (a) never had a docid.
    t.setSortMode(2);
    ASSERT_EQ(allTexts(t), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(t.findItemData("docid", 9), 1);
    EXPECT_EQ(t.itemData("fullpath", 1).toString(), "/x/b");
    EXPECT_EQ(t.itemData("sortkey", 2).toString(), "c");
    EXPECT_FALSE(t.itemDataExists("docid", 0));
}

// The tree is F, S (over x), G (over g); x carries a docid and a picture.
TEST(TList, CopyInsertsTheRowWithItsDescendantsAtTheTargetLevel) {
    TList t;
    build(t, {"F", "S<F", "x<S", "G", "g<G"}, {});
    t.setItemData("docid", rowOf(t, "x"), 7);
    t.setItemPicture(rowOf(t, "x"), 1, QPixmap(4, 4));
    // The handle captures S with its child x, their data and pictures included.
    const int h = t.copyRow(rowOf(t, "S"));
    ASSERT_GT(h, 0);
    t.removeItem(rowOf(t, "S")); // the copy outlives its rows

    // After the removal the rows are F, G, g; inserting before g puts S at row 2 under G, at level
    // 1, with x at level 2 after it.
    const int first = t.insertCopy(h, rowOf(t, "g"));
    EXPECT_EQ(allTexts(t), (QStringList{"F", "G", "S", "x", "g"}));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(t.newIndex(), 2);
    EXPECT_EQ(t.itemLevel(2), 1);
    EXPECT_EQ(t.itemLevel(3), 2);
    EXPECT_EQ(t.parentIndex(2), 1);
    EXPECT_EQ(t.itemData("docid", 3).toInt(), 7);
    EXPECT_FALSE(t.itemPicture(3, 1).isNull());

    // Before a level-0 row the copy becomes level 0 with its child one below.
    t.insertCopy(h, 0);
    // The copy keeps its inner shape: S at level 0 and x one level below.
    EXPECT_EQ(t.itemLevel(0), 0);
    EXPECT_EQ(t.itemLevel(1), 1);

    t.releaseCopy(h);
    // Once released, the handle gives -1 instead of inserting.
    EXPECT_EQ(t.insertCopy(h, 0), -1);
}

// Every row's sortkey is its own text.
TEST(TList, SortOrdersSiblingsByFrenchKeyAndKeepsSubtrees) {
    TList t;
    build(t, {"zèbre", "été", "Etage", "abri", "c2<été", "c1<été"}, {});
    for (int r = 0; r < t.listCount(); ++r)
        t.setItemData("sortkey", r, t.itemText(r));
    // c2 is selected before sorting to check that the selection follows it.
    t.setListIndex(rowOf(t, "c2"));
    t.setSortMode(2);
    // Uppercase "Etage" comes after "abri", so the order is not by raw code point; c1 and c2 are
    // sorted among themselves and stay under "été".
    EXPECT_EQ(allTexts(t), (QStringList{"abri", "Etage", "été", "c1", "c2", "zèbre"}));
    EXPECT_EQ(t.itemText(t.listIndex()), "c2");
    EXPECT_EQ(t.parentIndex(rowOf(t, "c1")), rowOf(t, "été"));

    // Mode 0 keeps what is there and the order of later additions.
    t.setSortMode(0);
    // "aaa" would sort first, yet with mode 0 it is appended at the end.
    t.addItem("aaa");
    EXPECT_EQ(t.itemText(t.listCount() - 1), "aaa");
}

// In path mode 2, addItem puts the row under the row that the backslash path names; mode 0 goes
// back to level-0 appends.
TEST(TList, PathModePutsRowsUnderTheNamedRow) {
    TList t;
    t.addItem("Thèmes généraux");
    t.setPathMode(2);
    t.setInsertPath("\\Thèmes généraux\\");
    t.addItem("Sciences");
    t.setInsertPath("\\Thèmes généraux\\Sciences\\");
    t.addItem("Physique");
    t.setPathMode(0);
    t.addItem("flat");
    EXPECT_EQ(allTexts(t), (QStringList{"Thèmes généraux", "Sciences", "Physique", "flat"}));
    // Sciences sits under "Thèmes généraux" (level 1), Physique under Sciences (level 2).
    EXPECT_EQ(t.itemLevel(1), 1);
    EXPECT_EQ(t.itemLevel(2), 2);
    EXPECT_EQ(t.itemLevel(3), 0);
}

// The row's text is its cells joined by tabs; cell 0 keeps its leading blank.
TEST(TList, CellsSplitAtTabs) {
    TList t;
    t.addItem(" mot\t12");
    EXPECT_EQ(t.cellValue(0, 0), " mot");
    EXPECT_EQ(t.cellValue(0, 1), "12");
    t.setCellValue(0, 2, "x");
    // Setting cell 2 adds a third cell to the text, with a tab in front.
    EXPECT_EQ(t.itemText(0), " mot\t12\tx");
    t.setCellBold(0, 0, true);
    EXPECT_TRUE(t.cellBold(0, 0));
    EXPECT_FALSE(t.cellBold(0, 1));
    // Bold is kept per cell; one bold cell does not make the whole row bold.
    EXPECT_FALSE(t.itemBold(0));
}

// ---------------------------------------------------------------------------
// Painting and events

namespace {

// A shown list 200 px wide with 20-px rows, so the default height of 100 holds five rows; rows are
// " row 0", " row 1" and so on.
struct Shown {
    TList t;
    Shown(int rows, int height = 100) {
        t.resize(200, height);
        t.setRowHeight(20);
        t.setBackColor(0xFFFFFF);
        t.setSelBackColor(0x0000FF); // red
        t.setSelForeColor(0xFFFFFF);
        for (int i = 0; i < rows; ++i)
            t.addItem(QStringLiteral(" row %1").arg(i));
        t.show();
    }
};

} // namespace

// Pixels are read at x = 190 in each 20-px row: y 10 is row 0, 30 is row 1 (selected), 50 is row 2
// (own back colour).
TEST(TList, PaintsSelectionAndRowColours) {
    Shown s(3);
    s.t.setListIndex(1);
    s.t.setItemBackColor(2, 0x64D7FD);
    const QWidget* vp = s.t.viewport();
    auto at = [&](int y) { return testing_support::pixel(const_cast<QWidget*>(vp), 190, y); };
    EXPECT_EQ(at(10), QColor(Qt::white));
    // The host colour 0x0000FF set as the selection back colour reads back as pure red.
    EXPECT_EQ(at(30), QColor(255, 0, 0));
    EXPECT_EQ(at(50), host::toQColor(0x64D7FD));
    s.t.clearItemBackColor(2);
    // Clearing row 2's colour brings back the list's white background.
    EXPECT_EQ(at(50), QColor(Qt::white));
}

// While redraw is off the scroll range stays 0 after 50 adds; turning it on sets the maximum to 50
// less the rows that fit.
TEST(TList, RedrawOffDefersTheScrollRangeUntilOn) {
    Shown s(0);
    s.t.setRedraw(false);
    for (int i = 0; i < 50; ++i)
        s.t.addItem("x");
    EXPECT_EQ(s.t.verticalScrollBar()->maximum(), 0);
    s.t.setRedraw(true);
    EXPECT_EQ(s.t.verticalScrollBar()->maximum(), 50 - s.t.visibleRows());
}

// y = 45 falls in row 2 (45 / 20 = 2); the left button is reported as 1.
TEST(TList, ClickSelectsAndReportsTheRow) {
    Shown s(3);
    QList<std::pair<int, int>> clicks;
    QObject::connect(&s.t, &TList::itemClick, [&](int row, int button) {
        clicks.append({row, button});
    });
    QSignalSpy moved(&s.t, &TList::currentRowChanged);
    QTest::mouseClick(s.t.viewport(), Qt::LeftButton, {}, QPoint(50, 45));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0], std::make_pair(2, 1));
    EXPECT_EQ(s.t.listIndex(), 2);
    // currentRowChanged fires once for the move to row 2.
    EXPECT_EQ(moved.count(), 1);

    // Below the rows: an item click for -1, the selection stays.
    QTest::mouseClick(s.t.viewport(), Qt::LeftButton, {}, QPoint(50, 99));
    // Three rows end at y = 60, so y = 99 hits no row.
    EXPECT_EQ(clicks.last(), std::make_pair(-1, 1));
    EXPECT_EQ(s.t.listIndex(), 2);
}

// All events happen at y = 25, which is row 1.
TEST(TList, DoubleClickReportsTheCellOnce) {
    Shown s(5);
    int clicks = 0, doubles = 0;
    TListCell cell;
    QObject::connect(&s.t, &TList::itemClick, [&](int, int) { ++clicks; });
    QObject::connect(&s.t, &TList::dblClick, [&] { ++doubles; });
    QObject::connect(&s.t, &TList::cellDblClick, [&](TListCell c) { cell = c; });
    QTest::mouseClick(s.t.viewport(), Qt::LeftButton, {}, QPoint(50, 25));
    QTest::mouseDClick(s.t.viewport(), Qt::LeftButton, {}, QPoint(50, 25));
    QTest::mouseRelease(s.t.viewport(), Qt::LeftButton, {}, QPoint(50, 25));
    // The press that starts the double-click does not raise a second itemClick.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);
    // Grid rows are one ahead of list rows, grid row 0 being the header, so grid row 2 is list row
    // 1.
    EXPECT_EQ(cell.gridRow, 2);
    EXPECT_EQ(cell.row(), 1);
}

// A 30-px header with column 1 set 80 px wide; the click at (150, 10) falls in the header over
// column 1.
TEST(TList, HeaderClickIsACellClickOnGridRowZero) {
    Shown s(3);
    s.t.setHeaderHeight(30);
    s.t.setColumnWidth(1, 80);
    s.t.setColumnHeader(0, "   Mots clés");
    TListCell got{-1, -1};
    int items = 0;
    QObject::connect(&s.t, &TList::cellClick, [&](TListCell c, int) { got = c; });
    QObject::connect(&s.t, &TList::itemClick, [&](int, int) { ++items; });
    QTest::mouseClick(s.t.viewport(), Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_EQ(got.gridRow, 0);
    EXPECT_EQ(got.column, 1);
    // A header click raises cellClick only, never itemClick.
    EXPECT_EQ(items, 0);
    // The first row now starts below the header.
    EXPECT_EQ(s.t.rowAtPoint(QPoint(10, 35)), 0);
    EXPECT_EQ(s.t.rowAtPoint(QPoint(10, 10)), -1);
}

// Setting the key code to 0 in keyDown stops the list from acting on it; keyPress gets the ASCII
// code and can likewise clear it.
TEST(TList, KeyEventsCanConsumeTheKey) {
    Shown s(5);
    s.t.setListIndex(0);
    int seenAscii = 0;
    QObject::connect(&s.t, &TList::keyDown, [&](int& key, int) {
        if (key == 40) // Down is taken by the window
            key = 0;
    });
    QObject::connect(&s.t, &TList::keyPress, [&](int& ascii) {
        seenAscii = ascii;
        ascii = 0;
    });
    QTest::keyClick(&s.t, Qt::Key_Down);
    // Down (40) is cleared by the handler, so the selection stays at row 0.
    EXPECT_EQ(s.t.listIndex(), 0);
    QTest::keyClick(&s.t, Qt::Key_Return);
    EXPECT_EQ(seenAscii, 13);
    QTest::keyClick(&s.t, Qt::Key_End);
    // End is not cleared, so it moves to the last of the five rows.
    EXPECT_EQ(s.t.listIndex(), 4);
}

// The tree is F (open, over a) and G, at 20 px per row.
TEST(TList, ExpandBoxTogglesAndReports) {
    TList t;
    t.resize(200, 100);
    t.setRowHeight(20);
    build(t, {"F", "a<F", "G"}, {});
    t.show();
    QList<int> collapsed, expanded;
    QObject::connect(&t, &TList::collapse, [&](int r) { collapsed << r; });
    QObject::connect(&t, &TList::expand, [&](int r) { expanded << r; });
    // The box sits at the left of row 0; x = 6, y = 10 hits it and closes F.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(collapsed, QList<int>{0});
    EXPECT_EQ(shownTexts(t), (QStringList{"F", "G"}));
    EXPECT_EQ(t.listIndex(), -1); // the box does not select
    t.setListIndex(0);
    // Right on the selected, closed F opens it and emits expand.
    QTest::keyClick(&t, Qt::Key_Right);
    EXPECT_EQ(expanded, QList<int>{0});
    // Setting the state from code raises nothing.
    t.setExpanded(0, false);
    // Only the earlier click is counted in collapsed.
    EXPECT_EQ(collapsed.size(), 1);
}

// Four rows of 20 px end at y = 80.
TEST(TList, DropHitTestAndFeedback) {
    Shown s(4);
    // y = 45 is row 2; y = 95 is below the rows, so the target is -1.
    s.t.dropHitTest(10, 45);
    EXPECT_EQ(s.t.dropTarget(), 2);
    s.t.dropHitTest(10, 95);
    EXPECT_EQ(s.t.dropTarget(), -1);
    s.t.dragOverFeedback(10, 25, 2);
    // y = 25 is in row 1, which becomes the indicator row.
    EXPECT_EQ(s.t.dropIndicatorRow(), 1);
    bool started = false;
    s.t.setDragStarter([&](TList*) { started = true; });
    // drag calls the function set through setDragStarter.
    s.t.drag(1);
    EXPECT_TRUE(started);
}

// 30000 rows are added with redraw off, then row 20000 is made the top row.
TEST(TList, LongListShowsAnyRowAtTheTop) {
    Shown large(0);
    large.t.setRedraw(false);
    for (int i = 0; i < 30000; ++i)
        large.t.addItem(QStringLiteral(" row %1").arg(i));
    large.t.setRedraw(true);
    large.t.setTopRow(20000);
    EXPECT_EQ(large.t.topRow(), 20000);
    const QImage img = testing_support::grabImage(&large.t);
    EXPECT_FALSE(img.isNull());
    // y = 5 is inside the first visible row, which must be row 20000.
    EXPECT_EQ(large.t.rowAtPoint(QPoint(10, 5)), 20000);
}
