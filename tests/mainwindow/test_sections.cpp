// The navigation modes, the section button and the sections menu, on the real main window
// over the sample base.
#include "mainfixture.h"

#include "controls/tlmdragger.h"
#include "controls/tlmmaskpicture.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/settings.h"
#include "docview/frmsecond.h"
#include "host/lineshape.h"
#include "host/resources.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/sections.h"
#include "outside/library/library.h"
#include "panels/frmbiblio.h"
#include "panels/tlmatlas.h"
#include "search/frmfiltre.h"
#include "search/frmsearchin.h"
#include "search/frmthesaurus.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace navmode = domain::navmode;

namespace {

using mainwindow_test::WithSampleMainWindow;

using mainwindow_test::ownVisible;
using mainwindow_test::someHits;

// Holds only when the handle is set, its image is not null and its pixels equal those of the
// resource bitmap numbered `bitmap`. For example, 1021 gives the Médiathèque button's normal face.
bool samePicture(const tlmControl::Picture& p, int bitmap) {
    return p && !p->isNull() && p->toImage() == host::resBitmap(bitmap).toImage();
}

// Adds to the sample main window one helper, dirty(). The tests call it before a mode switch so
// that each reset the switch must make can be seen.
class Sections : public WithSampleMainWindow {
protected:
    // Everything a switch resets, set otherwise: a list, hits, the navigator and the
    // rubric shown, the tree unfolded, an atlas document, the side windows open.
    void dirty() {
        // First: a new map makes the atlas panel hand over its place names, which would
        // undo the state set below.
        main->frmAtlas->setDocument(g_ContentBase->GetDocument(8));
        // Gives the main list a document list, so that a switch can be seen to empty both the main
        // list and the text list.
        main->SetDocList(g_ContentBase->AuthorList(), QString(), 0);
        main->setHilites(someHits());
        main->setNavigator(true);
        main->cmdRub->show();
        main->lblRub->show();
        main->classif->setFolded(false);
        main->tltList->setAutoSelect(false);
        main->lblResCount->setText(QStringLiteral("12 résultats"));
        main->cmdNavShow->setEnabled(true);
        main->cmdSearchInternet->setEnabled(true);
        // The second window and the search window are created only when absent. The twelve calls
        // of dirty() in the table test therefore reuse the same two windows instead of piling up
        // new ones.
        if (!main->m_secondWnd)
            main->m_secondWnd = main->adoptSecondWindow(new frmSecond(main));
        if (!main->m_searchWnd)
            main->m_searchWnd = new frmSearchIn(main, *main);
        const QList<host::Form*> windows = {frmThesaurus::instance(), frmBiblio::instance(),
                                            frmFiltre::instance(), main->m_secondWnd.data(),
                                            main->m_searchWnd.data()};
        // Every side window is shown here so that the tests can check that a switch hides each
        // one, or unloads it in the filter's case.
        for (host::Form* f : windows)
            f->showForm();
        // Focus is put on cmdNav, so that focus found on txtSearch after a switch can only come
        // from the switch itself.
        QApplication::setActiveWindow(main);
        main->cmdNav->setFocus();
    }
};

} // namespace

// Each row runs dirty() and then one switch. The columns give what differs between modes, and the
// checks after them hold for all twelve modes.
TEST_F(Sections, EveryModeShowsWhatItsTableSaysAndEverySwitchResetsTheWindow) {
    // `header` is the navigator header's height in pixels. It is 132 in every row whose thematic
    // column is true and 106 in every other row, so the thematic modes add 26 pixels.
    const struct Row {
        qint32 mode;
        bool thematic;
        bool search; // the search group and cmdSearchAgain; the section button otherwise
        bool internet;
        bool filter;
        bool atlas; // the world-map button and the atlas panel
        bool tree;
        bool authors;
        bool autoSelect;
        int header;
    } rows[] = {
        {0, false, true, false, true, false, false, false, false, 106},
        {10, false, true, true, true, false, true, false, true, 106},
        {20, true, false, false, true, false, false, false, true, 132},
        {30, true, false, false, false, false, false, false, false, 132},
        {40, true, false, false, false, false, false, false, false, 132},
        {50, true, false, false, false, false, false, false, false, 132},
        {60, true, false, false, false, false, false, false, false, 132},
        {70, true, false, false, false, false, false, false, false, 132},
        {80, false, false, false, false, true, false, false, false, 106},
        {90, false, false, false, false, false, false, false, false, 106},
        {100, true, false, false, false, false, false, true, false, 132},
        {110, false, false, false, false, false, false, false, false, 106},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        // Every row starts from the same altered state, whatever the previous row's switch left
        // behind.
        dirty();
        // The pointer is taken before the switch because existing() must be null after it. A
        // QPointer turns null when its object is deleted, so the check below passes whether the
        // filter was deleted or only unloaded.
        const QPointer<frmFiltre> filter = frmFiltre::existing();
        main->setNavMode(r.mode);

        EXPECT_EQ(main->NavMode(), r.mode);
        EXPECT_EQ(main->state().bThematic, r.thematic);
        const QList<QWidget*> searchGroup = {main->txtSearch, main->frmSearchIndent,
                                             main->cmdSearch, main->cmdHistReq,
                                             main->cmdSearchAgain};
        for (QWidget* w : searchGroup)
            EXPECT_EQ(ownVisible(w), r.search) << w->objectName().toStdString();
        EXPECT_EQ(main->cadreTxtSearch->isOwnVisible(), r.search);
        // In every row, either the section button or the search group is shown, never both.
        EXPECT_EQ(ownVisible(main->cmdSection), !r.search);
        // The curved lines are drawn only where the section button takes the search group's place.
        EXPECT_EQ(main->imgCourbeG->HasLines(), !r.search);
        EXPECT_EQ(ownVisible(main->cmdSearchInternet), r.internet);
        // The button stays disabled even in mode 10, where it is shown, although dirty() enabled
        // it.
        EXPECT_FALSE(main->cmdSearchInternet->Enabled());
        EXPECT_EQ(ownVisible(main->cmdFiltrer), r.filter);
        EXPECT_EQ(ownVisible(main->cmdPlanisphere), r.atlas);
        EXPECT_EQ(main->cmdPlanisphere->Enabled(), r.atlas);
        EXPECT_EQ(ownVisible(main->frmAtlas), r.atlas);
        // The tree ends folded in every mode. It is enabled only in mode 10, the one row whose
        // tree column is true.
        EXPECT_TRUE(main->classif->Folded());
        EXPECT_EQ(main->classif->isEnabled(), r.tree);
        // The tag is "1" only in mode 100, the authors mode, and that is also the only mode in
        // which aclList keeps a list.
        EXPECT_EQ(host::tag(main->aclList), r.authors ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(main->aclList->DocList() != nullptr, r.authors);
        EXPECT_EQ(main->tltList->AutoSelect(), r.autoSelect);

        // The header with the count at its bottom, the lists right below it.
        QFrame* header = main->frmNavig[0];
        QFrame* lists = main->frmNavig[1];
        EXPECT_EQ(header->height(), r.header);
        // The result count frame ends at the header's bottom. For example, in mode 20 it ends at
        // 132, and the lists frame starts 132 pixels below the header's top.
        EXPECT_EQ(main->frmResCount->y() + main->frmResCount->height(), r.header);
        EXPECT_EQ(lists->y(), header->y() + r.header);
        const int atlasBottom = main->frmAtlas->y() + main->frmAtlas->height();
        // m_NavigTop lies below the atlas panel only in mode 80. In every other mode it equals the
        // lists frame's top.
        EXPECT_EQ(main->state().m_NavigTop, lists->y() + (r.atlas ? main->frmAtlas->height() : 0));
        // In mode 80 the text list starts at the atlas panel's bottom. In every other mode it
        // starts at 1.
        EXPECT_EQ(main->tltList->y(), r.atlas ? atlasBottom : 1);
        // The dragger's bottom edge lies one pixel below the top of the lists frame.
        EXPECT_EQ(main->drgNavig[1]->y() + main->drgNavig[1]->height(), lists->y() + 1);
        // Ln[3] and Ln[4] are shown only in the thematic modes, the rows whose header is 132.
        EXPECT_EQ(main->Ln[3]->isOwnVisible(), r.thematic);
        EXPECT_EQ(main->Ln[4]->isOwnVisible(), r.thematic);

        // What every switch does.
        EXPECT_FALSE(main->Navigator());
        // The checks from here on hold for every mode: each one undoes something dirty() set.
        EXPECT_FALSE(main->cmdNavShow->Enabled());
        EXPECT_FALSE(ownVisible(main->cmdRub));
        EXPECT_FALSE(ownVisible(main->lblRub));
        EXPECT_EQ(main->frmAtlas->Document(), nullptr);
        EXPECT_EQ(main->DocList(), nullptr);
        EXPECT_EQ(main->tltList->DocList(), nullptr);
        EXPECT_EQ(main->lblResCount->text(), QString());
        EXPECT_EQ(main->Hilites(), nullptr);
        EXPECT_FALSE(frmThesaurus::existing()->isVisible());
        EXPECT_FALSE(main->m_secondWnd->isVisible());
        EXPECT_FALSE(main->m_searchWnd->isVisible());
        EXPECT_FALSE(frmBiblio::existing()->isVisible());
        // The bibliography window is hidden but stays loaded, unlike the filter window, which is
        // unloaded.
        EXPECT_TRUE(frmBiblio::existing()->isLoaded());
        // Unloaded at once, not at the next turn of the event loop.
        EXPECT_EQ(frmFiltre::existing(), nullptr);
        EXPECT_FALSE(filter && filter->isLoaded());
        // Focus is checked only in modes 0 and 10, the rows that show the search group.
        if (r.search) {
            EXPECT_EQ(main->focusWidget(), main->txtSearch);
        }
    }
    // The fixture's message list must stay empty across all twelve switches.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

// In the table, autoSelect is true only in modes 10 and 20. It reads false in every other mode
// only because dirty() set it false; a switch to any other mode keeps the earlier value.
TEST_F(Sections, AutoSelectIsLeftAloneOutsideTheEncyclopediaAndTheMediaLibrary) {
    main->tltList->setAutoSelect(true);
    main->setNavMode(navmode::kArt);
    EXPECT_TRUE(main->tltList->AutoSelect());
}

// dirty() runs after a first switch to kArt. The second switch to kArt must then leave every item
// it set in place.
TEST_F(Sections, TheCurrentModeAgainChangesNothing) {
    main->setNavMode(navmode::kArt);
    dirty();
    // The pointers are kept so that the checks below can test identity, not only that a list is
    // present.
    const auto list = main->DocList();
    const auto hits = main->Hilites();
    main->setNavMode(navmode::kArt);
    EXPECT_EQ(main->DocList(), list);
    EXPECT_EQ(main->tltList->DocList(), list);
    EXPECT_EQ(main->Hilites(), hits);
    EXPECT_TRUE(main->Navigator());
    EXPECT_TRUE(ownVisible(main->cmdRub));
    EXPECT_FALSE(main->classif->Folded());
    EXPECT_NE(main->frmAtlas->Document(), nullptr);
    EXPECT_EQ(main->lblResCount->text(), QStringLiteral("12 résultats"));
    EXPECT_TRUE(main->cmdNavShow->Enabled());
    EXPECT_TRUE(frmThesaurus::existing()->isVisible());
    EXPECT_TRUE(main->m_secondWnd->isVisible());
    EXPECT_NE(frmFiltre::existing(), nullptr);
    EXPECT_TRUE(frmBiblio::existing()->isVisible());
}

// Each section's pictures are three consecutive bitmaps: normal at `faces`, pointer-over at faces
// + 1 and pressed at faces + 2. In modes 0 and 10 only the caption changes. For example, after
// mode 20, mode 0 shows "Accueil" with bitmaps 1021 to 1023 and the Médiathèque tip.
TEST_F(Sections, TheSectionButtonShowsTheSectionAndKeepsItThroughTheHomeModes) {
    struct Step {
        qint32 mode;
        qint32 faces; // first of the three pictures
        const char* caption;
        const char* tip;
    };
    const Step steps[] = {
        {20, 1021, "Médiathèque", "Retourner à la page d'accueil Médiathèque"},
        // No pictures and no tip for the home modes: the button keeps the section's.
        {0, 1021, "Accueil", "Retourner à la page d'accueil Médiathèque"},
        {20, 1021, "Médiathèque", "Retourner à la page d'accueil Médiathèque"},
        {10, 1021, "Encyclopédie", "Retourner à la page d'accueil Médiathèque"},
        {30, 1031, "Art", "Retourner à la page d'accueil Art"},
        {110, 1111, "Chronologie", "Retourner à la page d'accueil Chronologie"},
    };
    tlmSimpleButton* b = main->cmdSection;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        // As while the previous section's home page is shown.
        b->setEnabled(false);
        main->setNavMode(s.mode);
        // The face shown is the normal one, even though the button was disabled just before the
        // switch.
        EXPECT_TRUE(samePicture(b->currentPicture(), s.faces));
        EXPECT_TRUE(samePicture(b->picture(tlmSimpleButton::PicNormal), s.faces));
        EXPECT_TRUE(samePicture(b->picture(tlmSimpleButton::PicOver), s.faces + 1));
        EXPECT_TRUE(samePicture(b->picture(tlmSimpleButton::PicDown), s.faces + 2));
        EXPECT_EQ(b->Caption(), QString::fromUtf8(s.caption));
        // The tip goes both to the tag and to the tooltip.
        EXPECT_EQ(host::tag(b), QString::fromUtf8(s.tip));
        EXPECT_EQ(host::toolTipText(b), QString::fromUtf8(s.tip));
    }
}

// With tips off, a switch still writes the new section's tip into the tag. After tips are turned
// back on, the tooltip shows that text.
TEST_F(Sections, WithTipsOffTheSectionButtonKeepsItsTipInTheTagOnly) {
    main->setNavMode(navmode::kMediaLibrary);
    ApplyToolTips(main, false);
    main->setNavMode(navmode::kArt);
    EXPECT_EQ(host::toolTipText(main->cmdSection), QString());
    EXPECT_EQ(host::tag(main->cmdSection), QStringLiteral("Retourner à la page d'accueil Art"));
    ApplyToolTips(main, true);
    EXPECT_EQ(host::toolTipText(main->cmdSection),
              QStringLiteral("Retourner à la page d'accueil Art"));
}

// Each case keeps the list's bottom (top + height) and moves only its top. For example, in mode
// 30, bottom 7 + 100 = 107 with top 1 gives height 106. In mode 80, bottom 1 + 400 = 401 gives
// height 401 - atlasBottom. In the last case, bottom 21 lies above the panel's bottom, so the
// height stops at 0.
TEST_F(Sections, TheTextListMovesItsTopAndKeepsItsBottom) {
    // The switch's own placing of the list; the navigator's layout comes after it.
    tlmVirtualList* list = main->tltList;
    const int atlasBottom = main->frmAtlas->y() + main->frmAtlas->height();
    const struct {
        qint32 mode;
        int top, height; // before
        int newTop, newHeight;
    } cases[] = {
        {80, 1, 400, atlasBottom, 401 - atlasBottom},
        {10, atlasBottom, 50, 1, 49 + atlasBottom},
        {30, 7, 100, 1, 106},
        {80, 1, 20, atlasBottom, 0}, // a list ending above the atlas panel's bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // x and width stay as they are; only the top and height are set from the case.
        list->setGeometry(list->x(), c.top, list->width(), c.height);
        // The static is called directly, with no mode switch, so that no layout runs after it.
        SectionModes::placeTextList(*list, *main->frmAtlas, c.mode);
        EXPECT_EQ(list->y(), c.newTop);
        EXPECT_EQ(list->height(), c.newHeight);
    }
}

// Only the authors mode gives aclList a list: six entries with a prompt caption. Any other mode
// takes the list away and sets the tag back to "0".
TEST_F(Sections, TheAuthorsModeOffersTheAuthorsAndLeavingItEmptiesTheThemeList) {
    main->setNavMode(navmode::kAuthors);
    const auto authors = main->aclList->DocList();
    ASSERT_NE(authors, nullptr);
    EXPECT_EQ(authors->Count(), 6);
    EXPECT_EQ(authors->Caption(), QStringLiteral("Recherchez dans la liste..."));
    EXPECT_EQ(host::tag(main->aclList), QStringLiteral("1"));
    main->setNavMode(navmode::kSport);
    EXPECT_EQ(main->aclList->DocList(), nullptr);
    EXPECT_EQ(host::tag(main->aclList), QStringLiteral("0"));
}

// Each section's home page is document mode / 10: 110 gives 11, 20 gives 2 and 80 gives 8.
TEST_F(Sections, TheSectionButtonOpensTheSectionsHomePage) {
    const struct {
        qint32 mode;
        qint32 home;
    } cases[] = {{110, 11}, {20, 2}, {80, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        main->setNavMode(c.mode);
        // Article 2001 is opened first so that the button is enabled and the click has something
        // to do.
        main->showDocument(g_ContentBase->GetDocument(2001));
        ASSERT_TRUE(main->cmdSection->Enabled());
        QTest::mouseClick(main->cmdSection, Qt::LeftButton);
        EXPECT_EQ(main->DocumentID(), c.home);
        // Pointless while the home page is shown.
        EXPECT_FALSE(main->cmdSection->Enabled());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

// ---- the sections menu ----

TEST_F(Sections, TheSectionsMenuListsTheTwelveSectionsUnderParcours) {
    // The menu lists sections in its own order, not in order of mode value: Chronologie (110)
    // comes third.
    tlmDynMenu* menu = main->ppNav;
    const struct {
        qint32 mode;
        const char* caption;
    } rows[] = {
        {0, "Accueil"},      {10, "Encyclopédie"}, {110, "Chronologie"},
        {20, "Médiathèque"}, {90, "Sport"},        {60, "Atlas historique"},
        {80, "Les pays"},    {50, "Bibliothèque"}, {30, "Art"},
        {40, "Musique"},     {70, "Sciences"},     {100, "Les auteurs Talmora"},
    };
    ASSERT_EQ(menu->count(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(menu->Value(i), rows[i].mode) << i;
        EXPECT_EQ(menu->Caption(i), QString::fromUtf8(rows[i].caption)) << i;
    }
    // The menu opens 21 pixels down, aligned with cmdNav's left edge and 146 pixels wide. It is
    // cmdNav's popup and stays hidden until it is called.
    EXPECT_EQ(menu->y(), 21);
    EXPECT_EQ(menu->x(), main->cmdNav->x());
    EXPECT_EQ(menu->width(), 146);
    EXPECT_TRUE(menu->RememberSelection());
    EXPECT_EQ(main->cmdNav->PopupMenu(), menu);
    EXPECT_TRUE(menu->isHidden());
}

TEST_F(Sections, AChoiceUsesItsValueOnlyAndOpensTheSectionsHomePage) {
    const struct {
        qint32 value;
        qint32 home;
        const char* caption;
        bool searchFocus;
    } cases[] = {
        {20, 2, "Médiathèque", false},
        // The current section again: its home page opens, its list and hits stay.
        {20, 2, "Médiathèque", false},
        {10, 1, "Encyclopédie", true},
        {0, 0, "Accueil", true},
        {100, 10, "Les auteurs Talmora", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        main->showDocument(g_ContentBase->GetDocument(2001));
        const auto list = g_ContentBase->AuthorList();
        main->SetDocList(list, QString(), 0);
        // A choice keeps the main list only when it repeats the current mode, as in the second
        // case, which chooses 20 twice.
        const bool again = main->NavMode() == c.value;
        main->cmdNav->setFocus();
        // The row and caption that come with the value are not read.
        emit main->ppNav->ItemSelect(7, QStringLiteral("Bibliothèque"), c.value);
        EXPECT_EQ(main->NavMode(), c.value);
        // The home page is value / 10: 100 opens document 10 and 0 opens document 0.
        EXPECT_EQ(main->DocumentID(), c.home);
        EXPECT_EQ(main->cmdSection->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(main->DocList() == list, again);
        // The search field takes focus only for values 10 and 0.
        EXPECT_EQ(main->focusWidget() == main->txtSearch, c.searchFocus);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}
