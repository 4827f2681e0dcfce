// The link assistant window: which tabs a document's links give, where the tabs stand, their
// order on screen, the keys, the themes' gathering, the window's size and place.
#include "panels/ongletfixture.h"

#include "docview/sidewindows.h"
#include "host/keys.h"
#include "host/units.h"
#include "outside/library/types.h"

#include <QTest>

namespace onglet_test {
namespace {

using outside::maskFromLong;

// The assistant on an extra reading suggestion whose links give all six tabs.
class AllTabs : public LinkAssistant {
protected:
    // Links of a work to one document of every tab's kind.
    static ListPtr everyKind() {
        const auto links = g_ContentBase->NewArchiveFolder();
        for (qint32 id : {qint32(Picture), qint32(Keyword), qint32(OtherWork), qint32(ThemeFrance),
                          qint32(Context), qint32(VolcanoSite)})
            links->AddDocument(doc(id), -1);
        return links;
    }
    // Tab lefts in twips of the enabled tabs.
    QList<int> lefts() const {
        QList<int> out;
        for (int i = 0; i < frmOnglet::kTabCount; ++i)
            if (wnd->cmdOnglet[i]->Enabled())
                out << wnd->TabLeftTwips(i);
        return out;
    }
    // The window resized so that its client area is width pixels wide.
    void setInnerWidth(int width) {
        const QMargins m = wnd->contentsMargins();
        wnd->resize(width + m.left() + m.right(), wnd->height());
        ASSERT_EQ(wnd->contentsRect().width(), width);
    }
};

TEST_F(LinkAssistant, MasksFollowTheShownDocument) {
    // Tab 0 takes the types above 31 (graph, links pages, home pages) and never 29; a work's
    // own kind goes to tab 2 for a work only.
    showLinksOf(Work);
    EXPECT_EQ(wnd->Tab(0).Mask, maskFromLong(qint32(0x93FBFFFD)));
    EXPECT_EQ(wnd->Tab(2).Mask, 0x40000);
    showLinksOf(Author);
    EXPECT_EQ(wnd->Tab(0).Mask, maskFromLong(qint32(0x93FFFFFD)));
    EXPECT_EQ(wnd->Tab(2).Mask, 0);
    for (int type : {18, 32, 33, 51, 53})
        EXPECT_TRUE(outside::maskHasType(wnd->Tab(0).Mask, type)) << type;
    for (int type : {1, 26, 27, 29, 30})
        EXPECT_FALSE(outside::maskHasType(wnd->Tab(0).Mask, type)) << type;
    const qint32 folderTypes[] = {0, 4, 2, 5, 3, 1};
    for (int i = 0; i < frmOnglet::kTabCount; ++i)
        EXPECT_EQ(wnd->Tab(i).FolderType, folderTypes[i]) << i;
}

struct DisplayCase {
    const char* name;
    qint32 id;
    bool homeShown; // the main window shows a course's home page
    QStringList tabs;
    int current;
    QStringList rows;
    bool addShown;
};

TEST_F(LinkAssistant, DisplayListSortsTheLinksIntoTabs) {
    const DisplayCase cases[] = {
        {"work: its kind goes to the suggestions",
         Work,
         false,
         {"Documents liés", "Mots clés associés", "Suggestions de lecture"},
         0,
         {" Portrait de Voltaire"},
         true},
        {"article: a work is a linked document",
         Author,
         false,
         {"Documents liés"},
         0,
         {" Candide"},
         true},
        {"links page from a home page, no links",
         LinksPage,
         true,
         {"Liens Internet"},
         5,
         {"Liens : volcans du monde"},
         false},
        {"links page from a home page, two links",
         LinksPageWithLinks,
         true,
         {"Liens Internet"},
         5,
         {" Observatoire du Piton", " Autres liens", "Liens : <b>volcans</b> | docID=1"},
         false},
        {"links page elsewhere, two links",
         LinksPageWithLinks,
         false,
         {"Liens Internet"},
         5,
         {" Observatoire du Piton", " Autres liens", "Liens : <b>volcans</b> | docID=1"},
         false},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        main->showDocument(doc(c.homeShown ? CourseHome : Author));
        ASSERT_EQ(main->Document()->Type(), c.homeShown ? 33 : 17);
        showLinksOf(c.id);
        EXPECT_TRUE(wnd->isVisible());
        EXPECT_EQ(wnd->Title(), doc(c.id)->Title());
        EXPECT_EQ(shownTabs(wnd), c.tabs);
        for (auto* b : wnd->cmdOnglet)
            EXPECT_EQ(b->Enabled(), !b->isHidden());
        EXPECT_EQ(wnd->CurrentTab(), c.current);
        EXPECT_TRUE(wnd->cmdOnglet[c.current]->Value());
        EXPECT_EQ(rowTexts(wnd->tlist), c.rows);
        EXPECT_EQ(wnd->tlist->listIndex(), -1);
        EXPECT_EQ(!wnd->cmdPanierAdd->isHidden(), c.addShown);
    }
    // The links page's own row opens it, and carries no index of the list.
    const int last = wnd->tlist->listCount() - 1;
    EXPECT_EQ(wnd->tlist->itemData(frmOnglet::kDocId, last).toInt(), -1);
    EXPECT_FALSE(wnd->tlist->itemDataExists(frmOnglet::kAbsIndex, last));
}

TEST_F(LinkAssistant, ALinksPageWithoutLinksShownElsewhereGetsNoTab) {
    main->showDocument(doc(Author));
    showLinksOf(Work);
    showLinksOf(LinksPage);
    EXPECT_TRUE(shownTabs(wnd).isEmpty());
    EXPECT_EQ(wnd->CurrentTab(), -1);
}

TEST_F(LinkAssistant, ChronologyEntriesOnlyLeaveNothingOfThePreviousDocument) {
    showLinksOf(Work);
    ASSERT_EQ(wnd->tlist->listCount(), 1);
    showLinksOf(ChronoOnly);
    EXPECT_EQ(wnd->Title(), QStringLiteral("Filtre"));
    EXPECT_TRUE(shownTabs(wnd).isEmpty());
    EXPECT_EQ(wnd->tlist->listCount(), 0);
    EXPECT_TRUE(wnd->cmdPanierAdd->isHidden());
    EXPECT_EQ(wnd->CurrentTab(), -1);

    // Neither the keys nor the add do anything now, and the tab search ends.
    const qint32 folders = archives()->Folder()->FolderCount();
    QTest::keyClick(wnd->tlist, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(wnd->tlist, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(wnd->tlist, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    wnd->cmdPanierAdd_Click();
    EXPECT_EQ(wnd->CurrentTab(), -1);
    EXPECT_EQ(panier->Folder()->FolderCount(), folders);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(LinkAssistant, NoListOrNoDocumentChangesNothing) {
    main->ShowLinksInAssistant(nullptr, doc(Work), -1);
    main->ShowLinksInAssistant(linksOf(Work), nullptr, -1);
    EXPECT_FALSE(wnd->isLoaded());
    EXPECT_FALSE(wnd->isVisible());
    showLinksOf(Author);
    const ListPtr shown = wnd->List();
    main->ShowLinksInAssistant(linksOf(Work), nullptr, -1);
    main->ShowLinksInAssistant(nullptr, doc(Work), -1);
    EXPECT_EQ(wnd->Title(), QStringLiteral("Voltaire"));
    EXPECT_EQ(wnd->List(), shown);
    EXPECT_EQ(rowTexts(wnd->tlist), QStringList{" Candide"});
}

TEST_F(LinkAssistant, CaptionSizeAndPlace) {
    EXPECT_EQ(wnd->windowTitle(), QStringLiteral("Assistant de Navigation "));
    showLinksOf(Work);
    // The least width from the tabs shown and their captions, 304 from the design; 400 x 300
    // asked, the larger wins.
    EXPECT_GT(wnd->SizeX(), 0);
    EXPECT_EQ(wnd->SizeY(), 304);
    EXPECT_EQ(wnd->size(), QSize(std::max(400, wnd->SizeX()), 304));
    const QPoint centre = main->frameGeometry().center();
    EXPECT_LE((wnd->frameGeometry().center() - centre).manhattanLength(), 2);

    // Moved by the reader, hidden and asked again: it stays where it was put.
    wnd->move(main->x() + 20, main->y() + 30);
    const QPoint placed = wnd->pos();
    QTest::keyRelease(wnd->tlist, Qt::Key_Escape);
    ASSERT_FALSE(wnd->isVisible());
    showLinksOf(Author);
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_EQ(wnd->pos(), placed);
    // Closing hides it; it stays loaded for the run.
    wnd->close();
    EXPECT_FALSE(wnd->isVisible());
    EXPECT_TRUE(wnd->isLoaded());
}

TEST_F(AllTabs, TabLeftsFollowTheWidth) {
    const ListPtr links = everyKind();
    main->ShowLinksInAssistant(links, doc(Work), -1);
    ASSERT_EQ(shownTabs(wnd).size(), 6);
    const int tpp = 15;
    // The tab row from 70 twips, each tab overlapping its left neighbour by one same amount,
    // the last one ending inside the list's margin, every caption whole.
    const auto expectRowFits = [&](const char* where) {
        SCOPED_TRACE(where);
        const QList<int> l = lefts();
        ASSERT_EQ(l.size(), 6);
        EXPECT_EQ(l[0], 70);
        const int overlap = 1575 - (l[1] - l[0]);
        const int widths[] = {1575, 1935, 2325, 1935, 1500, 1530};
        for (int i = 1; i < 6; ++i)
            EXPECT_EQ(l[i] - l[i - 1], widths[i - 1] - overlap) << i;
        EXPECT_GE(overlap, 120);
        EXPECT_LE(overlap, 900);
        const int inner = wnd->contentsRect().width() * tpp;
        EXPECT_LE(l[5] + widths[5], inner - 11 * tpp + tpp);
        for (tlmSimpleButton* b : wnd->cmdOnglet)
            EXPECT_EQ(b->fittedCaption(), b->Caption());
    };
    // Opened at its least width: the largest overlap that keeps the captions whole.
    EXPECT_EQ(wnd->width(), wnd->SizeX());
    expectRowFits("opened");
    const QList<int> atLeast = lefts();
    // Asked again at the same size: the same row, not one running past the window's edge.
    main->ShowLinksInAssistant(links, doc(Work), -1);
    EXPECT_EQ(lefts(), atLeast);
    // Wider: less overlap.
    setInnerWidth(wnd->contentsRect().width() + 40);
    expectRowFits("40 pixels wider");
    EXPECT_GT(lefts()[5], atLeast[5]);
    // 1200 pixels: the least overlap.
    setInnerWidth(1200);
    EXPECT_EQ(lefts(), (QList<int>{70, 1525, 3340, 5545, 7360, 8740}));
    // The tabs stand at their twips in pixels of the client area.
    const int ox = wnd->contentsRect().x();
    EXPECT_EQ(wnd->cmdOnglet[3]->x(), ox + host::roundHalfEven(5545 / 15.0));
    // Back below the minimum: the least width again, and its row.
    wnd->resize(300, 200);
    EXPECT_EQ(wnd->size(), QSize(wnd->SizeX(), 304));
    EXPECT_EQ(lefts(), atLeast);
    // The list and the button follow the client area.
    const QRect c = wnd->contentsRect();
    EXPECT_EQ(wnd->tlist->width(), c.width() - 22);
    EXPECT_EQ(wnd->tlist->y() + wnd->tlist->height(), c.bottom() + 1 - 40);
    EXPECT_EQ(wnd->cmdPanierAdd->y(), wnd->tlist->y() + wnd->tlist->height() + 5);

    // One tab: 70 whatever the width.
    showLinksOf(Author);
    setInnerWidth(600);
    EXPECT_EQ(lefts(), QList<int>{70});
}

TEST_F(AllTabs, RolledUpItIsNotLaidOut) {
    main->ShowLinksInAssistant(everyKind(), doc(Work), -1);
    setInnerWidth(wnd->contentsRect().width() + 40);
    const QList<int> before = lefts();
    const int listWidth = wnd->tlist->width();
    // Rolled up by its title bar: lower than its least height, only painted.
    wnd->titleBar.Minimize();
    ASSERT_LT(wnd->height(), wnd->SizeY());
    wnd->resize(1200, wnd->height());
    EXPECT_EQ(lefts(), before);
    EXPECT_EQ(wnd->tlist->width(), listWidth);
    // Rolled down: laid out for its width again.
    wnd->titleBar.Minimize();
    ASSERT_GE(wnd->height(), wnd->SizeY());
    EXPECT_EQ(wnd->tlist->width(), wnd->contentsRect().width() - 22);
    EXPECT_NE(lefts(), before);
}

TEST_F(AllTabs, SelectedTabLiesAboveTheOthers) {
    main->ShowLinksInAssistant(everyKind(), doc(Work), -1);
    wnd->cmdOnglet_Click(2);
    // Bottom to top among the tabs: 5, 4, 3, 0, 1, 2.
    QList<int> order;
    for (QObject* o : wnd->children())
        for (int i = 0; i < frmOnglet::kTabCount; ++i)
            if (o == wnd->cmdOnglet[i])
                order << i;
    EXPECT_EQ(order, (QList<int>{5, 4, 3, 0, 1, 2}));
    for (int i = 0; i < frmOnglet::kTabCount; ++i)
        EXPECT_EQ(wnd->cmdOnglet[i]->Value(), i == 2) << i;
}

TEST_F(LinkAssistant, KeysWalkTheEnabledTabs) {
    // Work: tabs 0, 1 and 2.
    showLinksOf(Work);
    // The keys that reach the list, the modifiers' own presses left out.
    int listKeys = 0;
    QObject::connect(wnd->tlist, &outside::TList::keyDown, wnd, [&](int& vk, int) {
        if (vk != host::VK_SHIFT && vk != host::VK_CONTROL && vk != host::VK_MENU)
            ++listKeys;
    });
    // The tab's rows filed into the archives.
    int filings = 0;
    auto& o = neighbours::outlets();
    o.beginUpdate = [&] { ++filings; };
    o.endUpdate = [] {};
    o.addFolder = [](qint32, const QString&) { return 0; };
    o.addDocument = [](const DocPtr&, qint32, qint32) {};
    o.collapseFolder = [](qint32) {};
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct KeyCase {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        int repeats; // auto-repeat presses before the release: the key held down
        int from, to;
        bool consumed;
        int filed;
        testing_support::Repeats how = testing_support::Repeats::Marked;
    };
    const KeyCase cases[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 0, 0, 1, true, 0},
        {"Ctrl+Tab wraps past the disabled tabs", Qt::Key_Tab, Qt::ControlModifier, 0, 2, 0, true,
         0},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, ctrlShift, 0, 1, 0, true, 0},
        {"Ctrl+Shift+Tab wraps", Qt::Key_Backtab, ctrlShift, 0, 0, 2, true, 0},
        {"Ctrl+Alt+Tab is not ours", Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier, 0, 1, 1,
         false, 0},
        {"Insert alone is eaten", Qt::Key_Insert, Qt::NoModifier, 0, 1, 1, true, 0},
        {"Ctrl+Insert is eaten", Qt::Key_Insert, Qt::ControlModifier, 0, 1, 1, true, 0},
        {"Ctrl+Shift+Insert files the tab", Qt::Key_Insert, ctrlShift, 0, 1, 1, true, 1},
        {"Ctrl+Shift+Insert held files it once", Qt::Key_Insert, ctrlShift, 3, 1, 1, true, 1},
        {"Ctrl+Shift+Insert held, its repeats unmarked, files it once", Qt::Key_Insert, ctrlShift,
         3, 1, 1, true, 1, testing_support::Repeats::UnmarkedPairs},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        wnd->cmdOnglet_Click(c.from);
        listKeys = 0;
        filings = 0;
        testing_support::holdKey(wnd->tlist, Qt::Key(c.key), c.mods, c.repeats, c.how);
        EXPECT_EQ(wnd->CurrentTab(), c.to);
        EXPECT_EQ(listKeys == 0, c.consumed);
        EXPECT_EQ(filings, c.filed);
    }
    EXPECT_TRUE(wnd->isVisible());

    // One tab: nothing moves.
    showLinksOf(Author);
    QTest::keyClick(wnd->tlist, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(wnd->tlist, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(wnd->CurrentTab(), 0);
}

TEST_F(LinkAssistant, EscAndCtrlWHideOnTheirReleaseAlone) {
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool hides;
    };
    const KeyCase cases[] = {
        {"Esc", Qt::Key_Escape, Qt::NoModifier, true},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, true},
        {"Ctrl+Shift+W", Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"W", Qt::Key_W, Qt::NoModifier, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        showLinksOf(Work);
        ASSERT_TRUE(wnd->isVisible());
        // The press went elsewhere: the release alone acts.
        QTest::keyRelease(wnd->tlist, c.key, c.mods);
        EXPECT_EQ(wnd->isVisible(), !c.hides);
    }
}

TEST_F(LinkAssistant, ThemesAreGatheredOncePerDisplay) {
    showLinksOf(War);
    EXPECT_EQ(shownTabs(wnd), (QStringList{"Documents liés", "Thèmes associés", "Contextes"}));
    EXPECT_FALSE(wnd->ThemeSet());
    wnd->cmdOnglet_Click(3);
    const auto themes = wnd->ThemeSet();
    ASSERT_TRUE(themes);
    // The type-28 links of each theme entry, in order; the article linked beside them is not.
    EXPECT_EQ(themes->Ids(), (QVector<qint32>{Battles, History, France}));
    wnd->cmdOnglet_Click(0);
    wnd->cmdOnglet_Click(3);
    EXPECT_EQ(wnd->ThemeSet(), themes);
    EXPECT_EQ(themes->Count(), 3);
    EXPECT_EQ(wnd->tlist->listCount(), 3);
    // The next display gathers them again.
    showLinksOf(War);
    EXPECT_FALSE(wnd->ThemeSet());
    wnd->cmdOnglet_Click(3);
    ASSERT_TRUE(wnd->ThemeSet());
    EXPECT_NE(wnd->ThemeSet(), themes);
    EXPECT_TRUE(wnd->cmdPanierAdd->isVisible());
}

TEST_F(LinkAssistant, ClickingATabSelectsIt) {
    showLinksOf(Work);
    QTest::mouseClick(wnd->cmdOnglet[1], Qt::LeftButton, {}, wnd->cmdOnglet[1]->rect().center());
    EXPECT_EQ(wnd->CurrentTab(), 1);
    EXPECT_TRUE(wnd->cmdOnglet[1]->Value());
    EXPECT_EQ(rowTexts(wnd->tlist), QStringList{" Optimisme"});
    // The selected tab clicked again stays selected.
    QTest::mouseClick(wnd->cmdOnglet[1], Qt::LeftButton, {}, wnd->cmdOnglet[1]->rect().center());
    EXPECT_TRUE(wnd->cmdOnglet[1]->Value());
}

// The sample base: the links button's road through the main window.
class SampleLinks : public mainwindow_test::WithSampleMainWindow {
protected:
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        if (HasFatalFailure())
            return;
        wnd = new frmOnglet(main, *main);
        main->m_OngletWnd = wnd;
    }
    QPointer<frmOnglet> wnd;
};

TEST_F(SampleLinks, ShowLinksOpensTheAssistant) {
    const auto volcano = g_ContentBase->GetDocument(2001);
    main->parts().side.ShowLinks(volcano, volcano->Links());
    ASSERT_TRUE(wnd->isVisible());
    EXPECT_EQ(wnd->windowTitle(), QStringLiteral("Assistant de Navigation "));
    EXPECT_EQ(wnd->Title(), volcano->Title());
    EXPECT_GE(wnd->CurrentTab(), 0);
    EXPECT_GT(wnd->tlist->listCount(), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

} // namespace
} // namespace onglet_test
