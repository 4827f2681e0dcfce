// The virtual document list: whole and windowed filling, rows equal to the
// library's entries at every scroll position, bold rows, icons, keys and clicks.
#include "listbase.h"
#include "listcontrols/tlmvirtuallist.h"
#include "support/testing.h"

#include "core/mainmodule.h"
#include "host/units.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/tlist/tlist.h"

#include <QFrame>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using outside::DocumentList;
using outside::TList;

namespace {

// 112 pixels = 1,680 twips: 7 window rows at the row height 270.
constexpr int kHeight = 112;

// A list 240 wide and kHeight tall, with the icon and bold switches set before any list is bound;
// both default to on because expectRowsMatch expects icons and bold rows.
std::unique_ptr<tlmVirtualList> makeList(bool icons = true, bool bold = true) {
    auto vl = std::make_unique<tlmVirtualList>();
    vl->resize(240, kHeight);
    vl->setHasIcon(icons);
    vl->setBoldIfContext(bold);
    return vl;
}

// Every grid row k shows entry top + k as the library gives it, and the grid holds
// exactly the rows of the window (or the whole list when it is not virtual).
void expectRowsMatch(const tlmVirtualList& vl, const DocumentList& list, const char* where) {
    // Rows are compared from the window's top, and top is 0 for a list shown whole. At the end of
    // a long list the window holds fewer rows, e.g. 1,000 entries with top 994 and 7 window rows
    // give min(7, 6) = 6.
    const TList* grid = vl.ListInt();
    const qint32 n = list.Count();
    const qint32 top = vl.Virtual() ? vl.topIndex() : 0;
    const int expected = vl.Virtual() ? std::min<qint32>(vl.windowRows(), n - top) : n;
    ASSERT_EQ(grid->listCount(), expected) << where << " top " << top;
    for (int k = 0; k < grid->listCount(); ++k) {
        const qint32 i = top + k;
        // Each row's text is the library's row text after one leading space.
        ASSERT_EQ(grid->itemText(k), " " + outside::rowText(list, i)) << where << " row " << k;
        // Index, docid and the row's data each tie a grid row back to its entry.
        ASSERT_EQ(grid->itemData("index", k).toInt(), i) << where;
        ASSERT_EQ(grid->itemData("docid", k).toInt(), list.ItemID(i)) << where;
        ASSERT_EQ(grid->rowData(k), list.ItemID(i)) << where;
        // Bold exactly when the entry's context is not -1; this check and the icon checks assume
        // both switches are on.
        ASSERT_EQ(grid->itemBold(k), list.ItemContext(i) != -1) << where << " row " << k;
        // Both picture columns show the type's resource picture; equal cache keys mean the same
        // pixmap data.
        const QPixmap icon = GetResPicture(list.ItemType(i));
        ASSERT_EQ(grid->itemPicture(k, 1).cacheKey(), icon.cacheKey()) << where;
        ASSERT_EQ(grid->itemPicture(k, 2).cacheKey(), icon.cacheKey()) << where;
    }
}

} // namespace

// 150 and 200 entries are shown whole, 201 and 100,000 windowed, so 200 is the last count shown
// whole. A windowed list shows its own scroll bar and the grid's scrollBars setting is 0; shown
// whole, it is 2.
TEST(VirtualList, RowsEqualTheEntriesAtEveryScrollPosition) {
    const struct Case {
        listbase::Hub hub;
        qint32 count;
        bool isVirtual;
    } cases[] = {{listbase::Hub150, 150, false},
                 {listbase::Hub200, 200, false},
                 {listbase::Hub201, 201, true},
                 {listbase::Hub100k, 100000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto list = listbase::links(c.hub);
        ASSERT_EQ(list->Count(), c.count);
        auto vl = makeList();
        vl->setDocList(list);
        EXPECT_EQ(vl->Virtual(), c.isVirtual);
        EXPECT_EQ(vl->ListCount(), c.count);
        EXPECT_EQ(!vl->vScroll()->isHidden(), c.isVirtual);
        EXPECT_EQ(vl->ListInt()->scrollBars(), c.isVirtual ? 0 : 2);
        expectRowsMatch(*vl, *list, "bound");
        // A list shown whole has no window to scroll.
        if (!c.isVirtual)
            continue;
        QScrollBar* sb = vl->vScroll();
        const int max = sb->maximum();
        // Every position one by one for the short list; for the long one single steps,
        // pages, far jumps both ways and the end.
        QList<int> positions;
        // The short list walks every position up, then down in steps of 3, so small steps are
        // checked in both directions.
        if (c.count < 1000) {
            for (int v = 0; v <= max; ++v)
                positions << v;
            for (int v = max; v >= 0; v -= 3)
                positions << v;
        } else {
            positions = {1,     2,     5,     12,  11,      4,       0, 7, 14,
                         50000, 50003, 49990, max, max - 1, max - 9, 3, 0};
        }
        for (int v : positions) {
            sb->setValue(v);
            // The scroll bar's value is the window's top entry.
            ASSERT_EQ(vl->topIndex(), v);
            expectRowsMatch(*vl, *list, qPrintable(QStringLiteral("at %1").arg(v)));
        }
    }
}

TEST(VirtualList, WindowArithmeticOnAThousandEntries) {
    auto list = listbase::links(listbase::Hub1000);
    auto vl = makeList();
    vl->setDocList(list);
    // 1,979 / 300 = 6.597 rows, rounded to 7; maximum 1000 - 6.597 + 1 rounded = 994.
    EXPECT_EQ(vl->windowRows(), 7);
    EXPECT_EQ(vl->vScroll()->maximum(), 994);
    // A page is one window of rows.
    EXPECT_EQ(vl->vScroll()->pageStep(), 7);
    vl->vScroll()->setValue(994);
    EXPECT_EQ(vl->ListInt()->listCount(), 6); // entries 994 to 999
    EXPECT_EQ(vl->ListInt()->itemData("index", 5).toInt(), 999);
}

TEST(VirtualList, SmallStepsKeepTheRowsThatStay) {
    auto list = listbase::links(listbase::Hub1000);
    auto vl = makeList();
    vl->setDocList(list);
    TList* grid = vl->ListInt();
    // Mark the row of entry 4: a row that is kept keeps the mark, a rebuilt one loses it.
    grid->setItemData("probe", 4, true);
    vl->vScroll()->setValue(3); // removes rows 0..2, appends entries 7, 8, 9
    // Entry 4 now sits on row 1 (4 - 3) and kept the mark.
    EXPECT_TRUE(grid->itemDataExists("probe", 1));
    EXPECT_EQ(grid->itemData("index", 6).toInt(), 9);
    vl->vScroll()->setValue(1); // removes the last 2, inserts entries 1, 2 at the top
    // Entry 4 moves down to row 3 (4 - 1), still marked; the window now covers entries 1 to 7.
    EXPECT_TRUE(grid->itemDataExists("probe", 3));
    EXPECT_EQ(grid->itemData("index", 0).toInt(), 1);
    EXPECT_EQ(grid->itemData("index", 6).toInt(), 7);
    vl->vScroll()->setValue(500); // a jump at least as long as the window rebuilds it
    // No row kept the mark, so every row was rebuilt.
    EXPECT_EQ(grid->findItemData("probe", true), -1);
    expectRowsMatch(*vl, *list, "after jump");
}

// Unbinding leaves no entries, no selection, an empty grid and no windowed mode, even after a
// windowed 201-entry list.
TEST(VirtualList, BindingNoneEmptiesTheControl) {
    auto vl = makeList();
    vl->setDocList(listbase::links(listbase::Hub201));
    vl->setDocList(nullptr);
    EXPECT_EQ(vl->ListCount(), 0);
    EXPECT_EQ(vl->ListIndex(), -1);
    EXPECT_EQ(vl->SelectedDocument(), nullptr);
    EXPECT_EQ(vl->ListInt()->listCount(), 0);
    EXPECT_FALSE(vl->Virtual());
}

// The spy is attached before any binding. While the list has never been shown, binding selects
// entry 0 silently; once it is shown, binding another list selects and raises one ItemClickQZ with
// the index and the entry's id.
TEST(VirtualList, AutoSelectRaisesOneClickOnlyWhenVisible) {
    auto list = listbase::links(listbase::Hub150);
    auto vl = makeList();
    QSignalSpy qz(vl.get(), &tlmVirtualList::ItemClickQZ);
    vl->setDocList(list); // hidden: the selection only
    EXPECT_EQ(vl->ListIndex(), 0);
    EXPECT_EQ(qz.count(), 0);
    vl->show();
    vl->setDocList(listbase::links(listbase::Hub201));
    ASSERT_EQ(qz.count(), 1);
    EXPECT_EQ(qz[0][0].toInt(), 0);
    EXPECT_EQ(qz[0][1].toInt(), listbase::links(listbase::Hub201)->ItemID(0));
}

// The list's own Visible setting decides, not whether it is on screen: the navigator binds
// lists while its frame is hidden and before the main window is first shown. The event comes
// last, with the list filled and its row selected.
TEST(VirtualList, AutoSelectFollowsTheListsOwnVisibleSettingAndComesLast) {
    // Four placements. A list in a frame hidden later, or in a window never shown, still raises; a
    // list hidden itself does not, nor does a child created after its window was shown, since Qt
    // does not show such a child by itself.
    enum class Place { HiddenFrame, WindowNotYetShown, HiddenItself, AddedToAShownWindow };
    const struct {
        Place place;
        listbase::Hub hub;
        bool raised;
    } cases[] = {
        {Place::HiddenFrame, listbase::Hub150, true},
        {Place::HiddenFrame, listbase::Hub1000, true}, // bound by window
        {Place::WindowNotYetShown, listbase::Hub201, true},
        {Place::HiddenItself, listbase::Hub150, false},
        {Place::AddedToAShownWindow, listbase::Hub150, false}, // never shown itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.place));
        QWidget window;
        window.resize(300, 200);
        auto* frame = new QFrame(&window);
        tlmVirtualList* vl = nullptr;
        // Every placement but the last creates the list before the window is shown.
        if (c.place != Place::AddedToAShownWindow)
            vl = new tlmVirtualList(frame);
        if (c.place != Place::WindowNotYetShown)
            window.show();
        if (c.place == Place::AddedToAShownWindow)
            vl = new tlmVirtualList(&window);
        if (c.place == Place::HiddenFrame)
            frame->hide();
        if (c.place == Place::HiddenItself)
            vl->hide();
        vl->resize(240, kHeight);
        const auto list = listbase::links(c.hub);
        // -2 marks a slot that never ran, distinct from -1 for no selection.
        qint32 seenIndex = -2, seenCount = -2, seenRows = -2;
        // Connected before the spy, it reads the list's state at the moment of the event: entry 0
        // selected, every entry counted and the grid already filled.
        QObject::connect(vl, &tlmVirtualList::ItemClickQZ, [&] {
            seenIndex = vl->ListIndex();
            seenCount = vl->ListCount();
            seenRows = vl->ListInt()->listCount();
        });
        QSignalSpy qz(vl, &tlmVirtualList::ItemClickQZ);
        vl->setDocList(list);
        EXPECT_EQ(vl->ListIndex(), 0);
        if (!c.raised) {
            EXPECT_EQ(qz.count(), 0);
            continue;
        }
        ASSERT_EQ(qz.count(), 1);
        EXPECT_EQ(qz[0][0].toInt(), 0);
        EXPECT_EQ(qz[0][1].toInt(), list->ItemID(0));
        EXPECT_EQ(seenIndex, 0);
        EXPECT_EQ(seenCount, list->Count());
        // A windowed list holds windowRows rows in the grid; a list shown whole holds all its
        // entries.
        EXPECT_EQ(seenRows, vl->Virtual() ? vl->windowRows() : list->Count());
        EXPECT_GT(seenRows, 0);
    }
}

// With auto-select off, binding leaves nothing selected. Setting an index scrolls only when the
// entry is outside the window: 502 stays in the window 500 to 506, 999 can bring the top only to
// 994, 5000 is clamped to 999, and a negative value clears the selection and returns the top to 0.
TEST(VirtualList, ListIndexIsClampedAndScrollsTheEntryIntoTheWindow) {
    auto list = listbase::links(listbase::Hub1000);
    auto vl = makeList();
    vl->setAutoSelect(false);
    vl->setDocList(list);
    EXPECT_EQ(vl->ListIndex(), -1);
    const struct {
        qint32 set;
        qint32 read;
        qint32 top;
    } cases[] = {
        {3, 3, 0},                         // inside the window: no scroll
        {500, 500, 500},                   // outside: the entry comes to the top
        {502, 502, 500},  {999, 999, 994}, // the top stops at the maximum
        {5000, 999, 994},                  // beyond the last entry: the last one
        {-1, -1, 0},                       // none: back to the top
        {-7, -1, 0},
    };
    for (const auto& c : cases) {
        vl->setListIndex(c.set);
        EXPECT_EQ(vl->ListIndex(), c.read) << c.set;
        EXPECT_EQ(vl->topIndex(), c.top) << c.set;
        // The grid selects the entry's row in the window: 502 with top 500 is grid row 2.
        EXPECT_EQ(vl->ListInt()->listIndex(), c.read < 0 ? -1 : c.read - c.top) << c.set;
    }
    // A list shown whole clamps too, and never makes the grid raise.
    auto small = makeList();
    small->setDocList(listbase::links(listbase::Hub150));
    small->setListIndex(400);
    EXPECT_EQ(small->ListIndex(), 149);
    EXPECT_NO_THROW(small->setListIndex(-30));
    EXPECT_EQ(small->ListIndex(), -1);
}

// Scrolling entry 2 out of the window keeps it selected and its document readable; the grid has no
// selected row until the entry comes back, at grid row 1 with top 1.
TEST(VirtualList, SelectionSurvivesScrollingAway) {
    auto list = listbase::links(listbase::Hub1000);
    auto vl = makeList();
    vl->setDocList(list);
    vl->setListIndex(2);
    vl->vScroll()->setValue(600);
    EXPECT_EQ(vl->ListIndex(), 2);
    EXPECT_EQ(vl->ListInt()->listIndex(), -1);
    EXPECT_EQ(vl->SelectedDocument()->ID(), list->ItemID(2));
    vl->vScroll()->setValue(1);
    EXPECT_EQ(vl->ListInt()->listIndex(), 1);
}

// Shown so the grid takes keys. From entry 6, the last row of the window 0 to 6, Down reaches 7,
// which is not present, so the top moves to 7. Page Up then returns to 7 and Up to 6.
TEST(VirtualList, KeysMoveTheSelectionThroughTheWindow) {
    auto list = listbase::links(listbase::Hub1000);
    auto vl = makeList();
    vl->show();
    vl->setDocList(list);
    TList* grid = vl->ListInt();
    vl->setListIndex(6);
    QTest::keyClick(grid, Qt::Key_Down); // below the last present row: the window follows
    EXPECT_EQ(vl->ListIndex(), 7);
    EXPECT_EQ(vl->topIndex(), 7);
    QTest::keyClick(grid, Qt::Key_PageDown); // 7 + 1949 / 270 = 14.2, rounded 14
    EXPECT_EQ(vl->ListIndex(), 14);
    QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_EQ(vl->ListIndex(), 7);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(vl->ListIndex(), 6);
}

// Up or Page Up held walks to the first entry and stays there: Enter still has a row to
// open, in a list shown whole as in a windowed one.
TEST(VirtualList, UpHeldStopsOnTheFirstEntry) {
    const struct {
        const char* name;
        listbase::Hub hub;
        qint32 from;
        Qt::Key key;
    } cases[] = {
        {"whole, Up", listbase::Hub150, 3, Qt::Key_Up},
        {"whole, Page Up", listbase::Hub150, 10, Qt::Key_PageUp},
        {"windowed, Up", listbase::Hub1000, 3, Qt::Key_Up},
        {"windowed, Page Up", listbase::Hub1000, 10, Qt::Key_PageUp},
        {"windowed, Page Up from further down", listbase::Hub1000, 500, Qt::Key_PageUp},
    };
    // 80 presses reach entry 0 from every start: from 500, Page Up needs about 72 steps of 7
    // entries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = listbase::links(c.hub);
        auto vl = makeList();
        vl->show();
        vl->setAutoSelect(false);
        vl->setDocList(list);
        // Auto-select is off and the index is set by hand, so the spy counts only what Enter
        // raises.
        vl->setListIndex(c.from);
        QSignalSpy qz(vl.get(), &tlmVirtualList::ItemClickQZ);
        for (int i = 0; i < 80; ++i)
            QTest::keyPress(vl->ListInt(), c.key); // held: presses, no release
        EXPECT_EQ(vl->ListIndex(), 0);
        EXPECT_EQ(vl->ListInt()->listIndex(), 0);
        EXPECT_EQ(vl->topIndex(), 0);
        // Enter at entry 0 raises it once, with its id.
        QTest::keyClick(vl->ListInt(), Qt::Key_Return);
        ASSERT_EQ(qz.count(), 1);
        EXPECT_EQ(qz[0][0].toInt(), 0);
        EXPECT_EQ(qz[0][1].toInt(), list->ItemID(0));
    }
}

TEST(VirtualList, EnterRaisesTheSelectedEntryAndNothingWithoutOne) {
    auto list = listbase::links(listbase::Hub201);
    auto vl = makeList();
    vl->show();
    // Auto-select off, so the list starts with no selection.
    vl->setAutoSelect(false);
    vl->setDocList(list);
    QSignalSpy qz(vl.get(), &tlmVirtualList::ItemClickQZ);
    QTest::keyClick(vl->ListInt(), Qt::Key_Return);
    EXPECT_EQ(qz.count(), 0); // no row selected: nothing to open
    // Entry 30 of 201, then opened by Enter.
    vl->setListIndex(30);
    QTest::keyClick(vl->ListInt(), Qt::Key_Return);
    ASSERT_EQ(qz.count(), 1);
    EXPECT_EQ(qz[0][0].toInt(), 30);
    EXPECT_EQ(qz[0][1].toInt(), list->ItemID(30));
}

TEST(VirtualList, ClickRaisesTheClickedEntryByEventMode) {
    auto list = listbase::links(listbase::Hub1000);
    auto vl = makeList();
    vl->show();
    vl->setAutoSelect(false);
    vl->setDocList(list);
    // With the window at 40, a click 3 pixels into grid row 2 hits entry 42.
    vl->vScroll()->setValue(40);
    QSignalSpy qz(vl.get(), &tlmVirtualList::ItemClickQZ);
    QSignalSpy plain(vl.get(), &tlmVirtualList::ItemClick);
    const int rowHeight = vl->ListInt()->rowHeight();
    QTest::mouseClick(vl->ListInt()->viewport(), Qt::LeftButton, {}, QPoint(30, 2 * rowHeight + 3));
    ASSERT_EQ(qz.count(), 1);
    EXPECT_EQ(qz[0][0].toInt(), 42);
    EXPECT_EQ(qz[0][1].toInt(), list->ItemID(42));
    EXPECT_EQ(plain.count(), 0);

    // Event mode 2 turns the same kind of click into ItemClick, so ItemClickQZ stays at 1; the
    // click at y 3 is on grid row 0.
    vl->setEventMode(2);
    QTest::mouseClick(vl->ListInt()->viewport(), Qt::LeftButton, {}, QPoint(30, 3));
    EXPECT_EQ(qz.count(), 1);
    ASSERT_EQ(plain.count(), 1);
    EXPECT_EQ(plain[0][0].toInt(), 0); // the grid row
    EXPECT_EQ(plain[0][1].toInt(), 1);
}

TEST(VirtualList, RowTextsFollowTheDocumentType) {
    auto list = listbase::links(listbase::Hub150);
    auto vl = makeList();
    vl->setDocList(list);
    const TList* grid = vl->ListInt();
    EXPECT_EQ(grid->itemText(3), " Nom0003 Prénom"); // author: part 0, part 1
    EXPECT_EQ(grid->itemText(7), " Événement 0007"); // chronology: part 0
    EXPECT_EQ(grid->itemText(5), " Image 0005");     // any other: the title
    // Entry 0 has a context and is bold; entry 1 has none.
    EXPECT_TRUE(grid->itemBold(0));
    EXPECT_FALSE(grid->itemBold(1));
}

TEST(VirtualList, IconAndBoldSwitchesApplyToThePresentRows) {
    auto list = listbase::links(listbase::Hub201);
    // Both switches start off, so the rows show neither icons nor bold.
    auto vl = makeList(false, false);
    vl->setDocList(list);
    vl->vScroll()->setValue(7); // entry 7 on top: a context, and a chronology icon
    const TList* grid = vl->ListInt();
    EXPECT_TRUE(grid->itemPicture(0, 1).isNull());
    EXPECT_FALSE(grid->itemBold(0));
    // Turning both on updates the rows already in the grid, which then match the entries fully.
    vl->setHasIcon(true);
    vl->setBoldIfContext(true);
    expectRowsMatch(*vl, *list, "switched on");
    // Each switch turned off again clears its effect on the present row 0.
    vl->setBoldIfContext(false);
    EXPECT_FALSE(grid->itemBold(0));
    vl->setHasIcon(false);
    EXPECT_TRUE(grid->itemPicture(0, 1).isNull());
}

TEST(VirtualList, RowHeightIgnoresZeroAndRefillsOtherwise) {
    auto list = listbase::links(listbase::Hub1000);
    auto vl = makeList();
    vl->setDocList(list);
    vl->vScroll()->setValue(20);
    // A row height of 0 is ignored, leaving 270 and 7 rows; 120 then refills the window with 12.
    vl->setRowHeight(0);
    vl->setRowHeight(270);
    EXPECT_EQ(vl->windowRows(), 7);
    vl->setRowHeight(120); // (1680 + 149) / 150 = 12.19 rows
    EXPECT_EQ(vl->RowHeight(), 120);
    EXPECT_EQ(vl->windowRows(), 12);
    expectRowsMatch(*vl, *list, "taller window");
}

TEST(VirtualList, TallerControlFillsTheRowsThatNowFit) {
    auto list = listbase::links(listbase::Hub1000);
    auto vl = makeList();
    vl->show();
    vl->setDocList(list);
    vl->vScroll()->setValue(10);
    // Doubling the height grows the window, and the rows that now fit are filled from top 10 on.
    vl->resize(240, 2 * kHeight);
    EXPECT_EQ(vl->windowRows(), 12); // (3360 + 299) / 300 = 12.2
    expectRowsMatch(*vl, *list, "after growing");
}

TEST(VirtualList, WheelMovesTheWindow) {
    auto list = listbase::links(listbase::Hub1000);
    auto vl = makeList();
    vl->show();
    vl->setDocList(list);
    // An angle delta of -120 on y is one wheel notch scrolling down, sent straight to the grid's
    // viewport.
    QWheelEvent wheel(QPointF(20, 20), vl->ListInt()->viewport()->mapToGlobal(QPointF(20, 20)),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(vl->ListInt()->viewport(), &wheel);
    // The window moved down, and its rows still match.
    EXPECT_GT(vl->topIndex(), 0);
    expectRowsMatch(*vl, *list, "after wheel");
}

// Reading a bag sets each property; LeftMargin reads 300 though the bag held none, and nothing
// counts as changed after loading. Writing back keeps the values given but omits properties equal
// to their defaults, such as LeftMargin and ForeColor.
TEST(VirtualList, LayoutRoundTrip) {
    tlmVirtualList vl;
    host::PropertyBag bag;
    bag.write("RowHeight", 300);
    bag.write("HasIcon", true);
    bag.write("BackColor", 0xFFF5F0u);
    bag.write("ID", 302);
    bag.write("BoldIfContext", true);
    vl.ReadProperties(bag);
    EXPECT_EQ(vl.RowHeight(), 300);
    EXPECT_TRUE(vl.HasIcon());
    EXPECT_EQ(vl.BackColor(), 0xFFF5F0u);
    EXPECT_EQ(vl.id(), 302);
    EXPECT_TRUE(vl.BoldIfContext());
    EXPECT_EQ(vl.LeftMargin(), 300);
    EXPECT_TRUE(vl.changedProperties().isEmpty());
    host::PropertyBag out;
    vl.WriteProperties(out);
    EXPECT_EQ(out.readInt("RowHeight", 0), 300);
    EXPECT_EQ(out.readColor("BackColor", 0), 0xFFF5F0u);
    EXPECT_FALSE(out.contains("LeftMargin")); // equal to its default
    EXPECT_FALSE(out.contains("ForeColor"));
}
