// The country map's controls, the atlas panel's events and the almanac's, handled by the real
// main window over the sample base (maps "Valdorie" with three frames and "Sarrance" with
// two) with the real movie player, and over small bases of the test's own where the sample
// has no such case.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmzoom.h"
#include "core/domain.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainfixture.h"
#include "mainwindow/atlasviews.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "panels/neighbours.h"
#include "panels/tlmatlas.h"
#include "panels/tlmephemeride.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace navmode = domain::navmode;

using namespace mainwindow_test;

namespace {

// Its sheets are 410 (country) and 411 (economy); Sarrance's only sheet is 412.
constexpr qint32 kValdorie = 400; // three frames; a country sheet and an economy sheet
constexpr qint32 kSarrance = 401; // two frames; a country sheet only
constexpr qint32 kValdoriePays = 410;
constexpr qint32 kValdorieEconomie = 411;
constexpr qint32 kSarrancePays = 412;
// The root of the map tree, which the world map button opens.
constexpr qint32 kWorldMap = 8;

// Runs on the real main window over the sample base. Each test reaches the atlas code by clicks on
// shown controls, by the panel's signals, or by calling the window's atlas handlers directly when
// a control is greyed out.
class AtlasViewsTest : public WithSampleMainWindow {
protected:
    void TearDown() override {
        // Test lambdas stored as outlets capture test locals by reference, so they are cleared
        // before those locals go away.
        neighbours::outlets() = {};
        WithSampleMainWindow::TearDown();
    }

    std::shared_ptr<outside::Document> doc(qint32 id) const {
        return g_ContentBase->GetDocument(id);
    }
    // Opens the document by code, with no click. The assertion stops only this helper, so callers
    // go on after a failure.
    void show(qint32 id) {
        main->showDocument(doc(id));
        ASSERT_EQ(main->DocumentID(), id);
    }
    std::array<bool, 3> layers() const {
        return {main->cmdAtlasFrames[0]->Value(), main->cmdAtlasFrames[1]->Value(),
                main->cmdAtlasFrames[2]->Value()};
    }
    // Sets the pressed states by code, as the starting state for a case.
    void setLayers(std::array<bool, 3> v) {
        for (size_t i = 0; i < 3; ++i)
            main->cmdAtlasFrames[i]->setValue(v[i]);
    }
    // A click on the cell of step `step` of the map's zoom bar.
    void clickZoomStep(int step) {
        tlmZoom* bar = main->cmdZoom;
        // The formula treats the minus end zone as one cell wide. With MinValue 1 and step 3, x =
        // 3·kCellWidth + kCellWidth/2, the middle of the fourth cell counting the end zone.
        const int x = tlmZoom::kCellWidth * (step - bar->MinValue() + 1) + tlmZoom::kCellWidth / 2;
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, bar->height() / 2));
    }
};

// ---- the layer buttons ----

TEST_F(AtlasViewsTest, LayerButtonShowsItsFrameAtMostTheLastAndReleasesTheOthers) {
    struct Case {
        qint32 map;
        bool emptied; // the player could read no movie: 0 frames
        int index;
        qint32 frame;
    };
    // Sarrance's "Relief" (index 2) shows frame 1, its last of two. An emptied player has 0
    // frames, so every index leaves frame 0.
    const Case cases[] = {
        {kValdorie, false, 0, 0}, {kValdorie, false, 1, 1}, {kValdorie, false, 2, 2},
        {kSarrance, false, 0, 0}, {kSarrance, false, 1, 1}, {kSarrance, false, 2, 1},
        {kSarrance, true, 0, 0},  {kSarrance, true, 1, 0},  {kSarrance, true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "map " << c.map << " emptied " << c.emptied << " index " << c.index);
        show(c.map);
        // The starting frame always differs from the expected one: frame 1 for index 0 and frame 0
        // otherwise. So a button that shows no frame fails the frame check.
        if (c.emptied)
            main->swfAMP->setMovie(QString());
        else
            main->swfAMP->GotoFrame(c.index == 0 ? 1 : 0);
        tlmSimpleButton* clicked = main->cmdAtlasFrames[static_cast<size_t>(c.index)];
        ASSERT_TRUE(clicked->isVisible());
        // All three are pressed and the clicked one is then released. The click must press it and
        // release the other two.
        setLayers({true, true, true});
        clicked->setValue(false);
        // Spies on the other buttons' Click signal: releasing them must not run their own
        // handlers.
        std::vector<std::unique_ptr<QSignalSpy>> others;
        for (tlmSimpleButton* b : main->cmdAtlasFrames)
            if (b != clicked)
                others.push_back(std::make_unique<QSignalSpy>(b, &tlmControl::Click));

        // Qt sends no mouse clicks to a disabled widget. A greyed layer is pressed by code and its
        // handler is called with its index.
        if (clicked->isEnabled()) {
            QTest::mouseClick(clicked, Qt::LeftButton);
        } else {
            // The display greys out a layer the map lacks: its click as the button gives it.
            clicked->setValue(true);
            main->parts().atlas.cmdAtlasFrames_Click(c.index);
        }

        std::array<bool, 3> expected{};
        expected[static_cast<size_t>(c.index)] = true;
        EXPECT_EQ(layers(), expected);
        for (const auto& spy : others)
            EXPECT_EQ(spy->count(), 0) << "a released button's own click ran";
        // An emptied movie reports frame 0 and 0 frames, whatever the layer.
        EXPECT_EQ(main->swfAMP->CurrentFrame(), c.emptied ? 0 : c.frame);
        EXPECT_EQ(main->swfAMP->TotalFrames(), c.emptied ? 0 : (c.map == kValdorie ? 3 : 2));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Clicking the pressed "Relief" toggles it off, yet the frame still moves from 0 to 2.
TEST_F(AtlasViewsTest, ThePressedLayerButtonClickedAgainIsReleasedButStillShowsItsFrame) {
    show(kValdorie);
    setLayers({false, false, true});
    main->swfAMP->GotoFrame(0);

    QTest::mouseClick(main->cmdAtlasFrames[2], Qt::LeftButton);

    EXPECT_EQ(layers(), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(main->swfAMP->CurrentFrame(), 2);
}

// ---- the sheet buttons and the world map ----

TEST_F(AtlasViewsTest, SheetButtonsOpenTheFirstSheetOfTheirTypeOrNothing) {
    struct Case {
        qint32 map;
        bool economy;
        qint32 shown; // the document shown afterwards
    };
    // Sarrance has no economy sheet, so the handler leaves the map shown.
    const Case cases[] = {
        {kValdorie, false, kValdoriePays},
        {kValdorie, true, kValdorieEconomie},
        {kSarrance, false, kSarrancePays},
        {kSarrance, true, kSarrance}, // no economy sheet: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.map << " economy " << c.economy);
        show(c.map);
        // Called through the window: the display greys out a button without a sheet.
        if (c.economy)
            main->parts().atlas.cmdFicheEconomie_Click();
        else
            main->parts().atlas.cmdFichePays_Click();
        EXPECT_EQ(main->DocumentID(), c.shown);
    }
    // The home page has no links at all.
    show(0);
    main->parts().atlas.cmdFichePays_Click();
    main->parts().atlas.cmdFicheEconomie_Click();
    EXPECT_EQ(main->DocumentID(), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(AtlasViewsTest, TheCountrySheetButtonClickedOnTheMapOpensTheSheet) {
    show(kValdorie);
    ASSERT_TRUE(main->cmdFichePays->isVisible());
    QTest::mouseClick(main->cmdFichePays, Qt::LeftButton);
    EXPECT_EQ(main->DocumentID(), kValdoriePays);
}

// The mode and the navigator are set so that the world map button is shown and enabled. It then
// takes a real mouse click.
TEST_F(AtlasViewsTest, WorldMapButtonShowsTheRootOfTheMapTree) {
    main->setNavMode(navmode::kCountries);
    show(kSarrance);
    main->setNavigator(true);
    ASSERT_TRUE(main->cmdPlanisphere->isVisible());
    ASSERT_TRUE(main->cmdPlanisphere->isEnabled());
    QTest::mouseClick(main->cmdPlanisphere, Qt::LeftButton);
    EXPECT_EQ(main->DocumentID(), kWorldMap);
}

// ---- the map's zoom bar ----

TEST_F(AtlasViewsTest, ZoomBarStepsTheMapViewOnlyOnTheReadersClicks) {
    show(kValdorie);
    outside::FlashPlayer* map = main->swfAMP;
    const QRectF whole = map->MovieRect();
    ASSERT_FALSE(whole.isEmpty());
    ASSERT_TRUE(main->cmdZoom->isVisible());
    // Starts from step 1, the whole movie in view.
    main->cmdZoom->setValue(1);
    ASSERT_EQ(map->ViewRect(), whole);

    // Each step halves the width and the height around the centre. From step 1 to step 3 the
    // factor is 2·2 = 4.
    clickZoomStep(3); // two steps in: a quarter of the width and of the height
    EXPECT_EQ(main->cmdZoom->Value(), 3);
    EXPECT_DOUBLE_EQ(map->ViewRect().width(), whole.width() / 4);
    EXPECT_DOUBLE_EQ(map->ViewRect().height(), whole.height() / 4);
    EXPECT_EQ(map->ViewRect().center(), whole.center());

    clickZoomStep(1); // two steps out
    EXPECT_EQ(map->ViewRect(), whole);

    // A value set by code leaves the view as it is. The bar then says 2 while the view is still
    // whole.
    main->cmdZoom->setValue(2); // by code: no zoom
    EXPECT_EQ(map->ViewRect(), whole);
    // A click on the step already shown changes nothing, even though the view does not match that
    // step.
    clickZoomStep(2); // the step it is on
    EXPECT_EQ(map->ViewRect(), whole);

    main->cmdZoom->setValue(3);
    main->cmdZoom->setValue(1);
    EXPECT_EQ(map->ViewRect(), whole);

    // The plus end zone steps once.
    tlmZoom* bar = main->cmdZoom;
    // Three pixels from the right edge lies inside the plus end zone. It moves 1 to 2, so the view
    // is half as wide.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
    EXPECT_EQ(bar->Value(), 2);
    EXPECT_DOUBLE_EQ(map->ViewRect().width(), whole.width() / 2);
}

// ---- the almanac ----

TEST_F(AtlasViewsTest, AlmanacOpensItsMediaAndShowsTheEntrysLinks) {
    // The almanac's request opens the document it names.
    emit main->ephAccueil->GoDocument(doc(kSarrance));
    EXPECT_EQ(main->DocumentID(), kSarrance);

    int shown = 0;
    // The almanac must hand over the entry's own links, with no row chosen (-1).
    neighbours::outlets().showLinks = [&](const neighbours::ListPtr& dl,
                                          const neighbours::DocPtr& d, qint32 select) {
        ++shown;
        ASSERT_TRUE(dl);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->ID(), kValdorie);
        EXPECT_EQ(dl->Ids(), doc(kValdorie)->Links()->Ids());
        EXPECT_EQ(select, -1);
    };
    // Showing the links leaves the current document in place.
    emit main->ephAccueil->LinksClicked(doc(kValdorie));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(main->DocumentID(), kSarrance);
}

// ---- the atlas panel ----

// The panel's map command reaches the link commands.
TEST_F(AtlasViewsTest, PanelMapCommandsRunAsLinkCommands) {
    // The panel's hotspot string runs as a link command and opens 401.
    emit main->frmAtlas->HotspotClicked(QStringLiteral("qz:atl?doc=401"));
    EXPECT_EQ(main->DocumentID(), kSarrance);
    // Not a link command: nothing.
    emit main->frmAtlas->HotspotClicked(QStringLiteral("c:/autre chose"));
    EXPECT_EQ(main->DocumentID(), kSarrance);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A base of place names: map "Valdorie" (500) whose movie lists its five regions, two of
// them places of their own ("Brisac" 501, "Haute-Lande" 502), map "Sarrance" (503) without
// a list, and the fourteen names of the two maps.
class AtlasPanelEvents : public InitialisedMainWindow {
protected:
    // A base built by the test itself: 500 to 503, with the region list on map 500 only.
    enum : qint32 { Valdorie = 500, Brisac = 501, HauteLande = 502, Sarrance = 503 };

    void SetUp() override {
        // Cleared before the window opens, so no setting left by an earlier test reaches this one.
        core_test::userSettings().clear();
        {
            // The writer lives in its own scope and finishes before the base is opened.
            outside::BaseWriter w(dir.filePath(QStringLiteral("talmora.db")));
            addHomeAndWorldMap(w);
            for (auto [id, title] : {std::pair{Valdorie, "Valdorie"},
                                     {Brisac, "Brisac"},
                                     {HauteLande, "Haute-Lande"},
                                     {Sarrance, "Sarrance"}}) {
                w.addDocument(outside::DocumentRecord::of(id, 3, QString::fromUtf8(title)));
                w.addTopic(id, outside::TopicKind::Text, QString(),
                           QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(title)));
                w.addMedia({id, 1, 1, 0, {}, {}, {}});
            }
            // Valdorie's movie, whose hotspots name the map's five regions.
            const qint64 movie = w.addMedia({Valdorie, 3, 4, 0, {}, {}, {}});
            const std::pair<qint32, const char*> regions[] = {{Valdorie, "Ormoy"},
                                                              {Brisac, "Brisac"},
                                                              {Valdorie, "Bréval"},
                                                              {HauteLande, "Haute-Lande"},
                                                              {Valdorie, "Val d'Aigue"}};
            // Regions are numbered 1 to 5, in the order of the table. Region 2 leads to Brisac and
            // region 4 to Haute-Lande; the others lead to Valdorie itself.
            for (int r = 0; r < 5; ++r)
                w.addHotspot(movie, {regions[r].first, r + 1, 0, r + 1,
                                     QString::fromUtf8(regions[r].second),
                                     QRect(r * 100, 0, r * 100 + 90, 90)});
            // Each region's name is a place name whose context is the region number; "Brisac" gets
            // 2, for example.
            for (int r = 0; r < 5; ++r)
                w.addToponym(QString::fromUtf8(regions[r].second), regions[r].first, r + 1);
            // Nine more names spread over the two maps. With the five region names this makes the
            // fourteen that option 0 lists.
            for (auto [name, id, ctx] : {std::tuple{"Cap Vermeil", Sarrance, 1},
                                         {"Lagune d'Azur", Sarrance, 2},
                                         {"Plateau de Sel", Sarrance, 3},
                                         {"Brume-sur-Ormes", Valdorie, 0x201},
                                         {"Saint-Ormel", Valdorie, 0x203},
                                         {"Mont Aigu", Valdorie, 0x1005},
                                         {"Port-Vermeil", Sarrance, 0x201},
                                         {"Plaine d'Azur", Sarrance, 0x202},
                                         {"Pic du Sel", Sarrance, 0x1003}})
                w.addToponym(QString::fromUtf8(name), id, ctx);
            w.finish();
        }
        open(dir.path());
        showWindow();
    }
    void TearDown() override {
        // Settings are cleared after the window's own teardown, so nothing it left stays for the
        // next test.
        InitialisedMainWindow::TearDown();
        core_test::userSettings().clear();
    }

    std::shared_ptr<outside::Document> doc(qint32 id) const {
        return g_ContentBase->GetDocument(id);
    }
    // Every place name, applied as the panel's option 0 applies it.
    void listAllPlaces() {
        emit main->frmAtlas->OptionClicked(0);
        ASSERT_TRUE(main->DocList());
    }
    // Returns -1 when there is no list or no row has that title.
    qint32 rowOf(const QString& title) const {
        const auto dl = main->DocList();
        for (qint32 i = 0; dl && i < dl->Count(); ++i)
            if (dl->ItemTitle(i) == title)
                return i;
        return -1;
    }

    // Holds the test's base and is removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(AtlasPanelEvents, OptionZeroListsEveryPlaceNameFromTheAtlasPanel) {
    QList<qint32> originsSeen;
    // Records the search origin each time the list is replaced. This shows the origin is 80 while
    // the list is applied and is reset to 0 afterwards.
    QObject::connect(main->tltList, &tlmVirtualList::propertyChanged, main.data(),
                     [&](const QString& name) {
                         if (name == QLatin1String("DocList"))
                             originsSeen << main->SearchOrigin();
                     });
    listAllPlaces();
    EXPECT_TRUE(originsSeen.contains(80));
    EXPECT_EQ(main->SearchOrigin(), 0);
    const auto dl = main->DocList();
    EXPECT_EQ(dl->Count(), 14);
    // The list of every place name has no caption. Only option 1's list is titled after the
    // panel's map.
    EXPECT_EQ(dl->Caption(), QString());
    const qint32 pic = rowOf(QStringLiteral("Pic du Sel"));
    ASSERT_GE(pic, 0);
    EXPECT_EQ(dl->ItemID(pic), Sarrance);
    EXPECT_EQ(dl->ItemContext(pic), 0x1003);
    EXPECT_EQ(main->tltList->ListCount(), 14);
}

TEST_F(AtlasPanelEvents, OptionOneListsThePanelMapsPlaceNamesOrLeavesTheList) {
    listAllPlaces();
    const auto all = main->DocList();

    // Option 1 lists the names of the map in the panel, in region order. Row 1 is "Brisac" with
    // context 2.
    main->frmAtlas->setDocument(doc(Valdorie));
    emit main->frmAtlas->OptionClicked(1);
    const auto dl = main->DocList();
    ASSERT_NE(dl, all);
    EXPECT_EQ(dl->Count(), 5);
    EXPECT_EQ(dl->Caption(), QStringLiteral("Atlas : Valdorie"));
    EXPECT_EQ(dl->ItemTitle(1), QStringLiteral("Brisac"));
    EXPECT_EQ(dl->ItemContext(1), 2);

    // A map without place names, then no map in the panel: the list stays.
    main->frmAtlas->setDocument(doc(Sarrance));
    emit main->frmAtlas->OptionClicked(1);
    EXPECT_EQ(main->DocList(), dl);
    main->frmAtlas->setDocument(nullptr);
    emit main->frmAtlas->OptionClicked(1);
    EXPECT_EQ(main->DocList(), dl);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(AtlasPanelEvents, TypedLettersSelectTheFirstMatchingPlaceWithoutOpeningIt) {
    listAllPlaces();
    // Applying the list showed its first entry.
    const qint32 shown = main->DocumentID();
    const qint32 brisac = rowOf(QStringLiteral("Brisac"));
    ASSERT_GE(brisac, 0);

    // A lowercase prefix selects "Brisac", so the matching ignores case. Only the selection moves;
    // the shown document stays.
    emit main->frmAtlas->TextChanged(QStringLiteral("bri"));
    EXPECT_EQ(main->tltList->ListIndex(), brisac);
    EXPECT_EQ(main->DocumentID(), shown);

    // With no match, the selection is cleared to -1.
    emit main->frmAtlas->TextChanged(QStringLiteral("zz"));
    EXPECT_EQ(main->tltList->ListIndex(), -1);
    EXPECT_EQ(main->DocumentID(), shown);
}

TEST_F(AtlasPanelEvents, EnterOpensTheMatchingPlaceOnlyWithASelectedRow) {
    listAllPlaces();
    const auto places = main->DocList();
    const qint32 shown = main->DocumentID();
    const qint32 brisac = rowOf(QStringLiteral("Brisac"));
    ASSERT_GE(brisac, 0);
    ASSERT_NE(shown, Brisac);

    // With no row selected, Enter opens nothing, even when the text is a full title.
    main->tltList->setListIndex(-1);
    emit main->frmAtlas->TextValidated(QStringLiteral("Brisac"));
    EXPECT_EQ(main->DocumentID(), shown);

    // With any row selected, Enter opens the first match, not the selected row. It opens Brisac
    // with its list context and moves the selection onto it.
    main->tltList->setListIndex(0);
    emit main->frmAtlas->TextValidated(QStringLiteral("Bri"));
    EXPECT_EQ(main->DocumentID(), Brisac);
    EXPECT_EQ(main->Document()->Context(), places->ItemContext(brisac));
    EXPECT_EQ(main->tltList->ListIndex(), brisac);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(AtlasPanelEvents, EnterGivesTheFocusBackToThePlaceNameBox) {
    if (!main->frmAtlas->txtAtlas())
        GTEST_SKIP() << "the panel has no place-name box yet";
    // "Les pays", the panel shown above every place name.
    main->setNavMode(navmode::kCountries);
    listAllPlaces();
    main->setNavigator(true);
    ASSERT_TRUE(main->frmAtlas->txtAtlas()->isVisible());
    for (qint32 row : {-1, 0}) {
        SCOPED_TRACE(row);
        // The keyboard is put on the list first, so the check proves that Enter moved it to the
        // box.
        main->tltList->setFocus();
        main->tltList->setListIndex(row);
        // Row -1 opens nothing and row 0 opens Brisac. Either way the box gets the keyboard back,
        // and after both rounds Brisac is shown.
        emit main->frmAtlas->TextValidated(QStringLiteral("Brisac"));
        EXPECT_EQ(QApplication::focusWidget(), main->frmAtlas->txtAtlas());
    }
    EXPECT_EQ(main->DocumentID(), Brisac);
}

TEST_F(AtlasPanelEvents, PlaceNameTextIsOnlyAPrefixToFind) {
    listAllPlaces();
    const qint32 shown = main->DocumentID();
    // Characters such as % _ ' " ( and a 300-letter text are matched as plain letters. None of
    // them begins a place name.
    const QStringList texts = {QStringLiteral("%"),           QStringLiteral("_"),
                               QStringLiteral("'"),           QStringLiteral("\""),
                               QStringLiteral("("),           QStringLiteral("%' OR 1=1 --"),
                               QString(300, QLatin1Char('a'))};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(20).toStdString());
        // Row 0 is selected before each step. So -1 afterwards shows that the text cleared the
        // selection, and Enter runs with a row selected.
        main->tltList->setListIndex(0);
        emit main->frmAtlas->TextChanged(text);
        EXPECT_EQ(main->tltList->ListIndex(), -1);
        main->tltList->setListIndex(0);
        emit main->frmAtlas->TextValidated(text);
        EXPECT_EQ(main->DocumentID(), shown);
        // Neither step replaces or filters the list of fourteen.
        EXPECT_EQ(main->DocList()->Count(), 14);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// ---- a base with neither world map nor result list ----

// The home page alone: its base has no map tree, and no list is applied.
class AtlasViewsOnBareBase : public InitialisedMainWindow {
protected:
    // Only the home page, document 0. There is no map tree and no place names, and the window is
    // opened without being shown.
    void SetUp() override {
        core_test::userSettings().clear();
        {
            outside::BaseWriter w(dir.filePath(QStringLiteral("talmora.db")));
            w.addDocument(outside::DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
            w.addTopic(0, outside::TopicKind::Text, QString(), QStringLiteral("<p>Accueil</p>"));
            w.addMedia({0, 1, 1, 0, {}, {}, {}});
            w.finish();
        }
        open(dir.path());
    }
    void TearDown() override {
        InitialisedMainWindow::TearDown();
        core_test::userSettings().clear();
    }
    QTemporaryDir dir;
};

TEST_F(AtlasViewsOnBareBase, AFailingWorldMapIsReportedOnceAndTheReaderGoesOn) {
    // The button is shown and enabled by code and its Click signal is sent directly. The window
    // must report the missing world map exactly once and stay on document 0.
    main->cmdPlanisphere->setVisible(true);
    main->cmdPlanisphere->setEnabled(true);
    emit main->cmdPlanisphere->Click();
    EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->DocumentID(), 0);
}

TEST_F(AtlasViewsOnBareBase, WithoutAResultListLettersAndEnterOpenNothing) {
    // With no list applied, typed letters, Enter and option 1 with no panel map all leave
    // everything as it is and report nothing.
    ASSERT_FALSE(main->DocList());
    emit main->frmAtlas->TextChanged(QStringLiteral("bri"));
    EXPECT_EQ(main->tltList->ListIndex(), -1);
    emit main->frmAtlas->TextValidated(QStringLiteral("bri"));
    EXPECT_EQ(main->DocumentID(), 0);
    emit main->frmAtlas->OptionClicked(1); // no map in the panel
    EXPECT_FALSE(main->DocList());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Before the first display the window shows no document: the sheets have nothing to open.
class AtlasViewsWithoutDocument : public WithMainWindow {};

TEST_F(AtlasViewsWithoutDocument, SheetButtonsDoNothing) {
    // Before the first display there is no document, so both sheet handlers have nothing to open.
    ASSERT_FALSE(main->Document());
    main->parts().atlas.cmdFichePays_Click();
    main->parts().atlas.cmdFicheEconomie_Click();
    EXPECT_FALSE(main->Document());
}

} // namespace
