// The atlas as a reader walks it, on the real main window over the sample base: "Les pays"
// with its panel, place names typed and opened, the map's layers, zoom and sheets, the
// panel's and the world map's zones; the strip of an animated map; the graph of links.
// Movie zones are clicked where the player draws them.
#include "controls/tlmradio.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "controls/tlmzoom.h"
#include "core/domain.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainfixture.h"
#include "outside/graph/graphview.h"
#include "outside/library/documentlist.h"
#include "outside/library/history.h"
#include "outside/library/library.h"
#include "outside/media/flashmovie.h"
#include "outside/media/flashplayer.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"
#include "panels/neighbours.h"
#include "panels/tlmatlas.h"
#include "search/frmthesaurus.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <optional>

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;

using namespace mainwindow_test;

// Readable texts in the failures of this file.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

constexpr qint32 kWorldMap = 8;
constexpr qint32 kValdorie = 400;
constexpr qint32 kSarrance = 401;
constexpr qint32 kValdorieSheet = 410;

// The map's layer buttons: 0 "Villes" (or "Pays"), 1 "Circonscriptions", 2 "Relief".
constexpr int kTowns = 0;
constexpr int kDistricts = 1;
constexpr int kRelief = 2;

class AtlasByHand : public WithSampleMainWindow {
protected:
    void TearDown() override {
        neighbours::outlets() = {};
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        if (main) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        }
        WithSampleMainWindow::TearDown();
    }

    QString title() const { return main->lblTitle->Caption(); }
    tlmSimpleButton* layer(int i) const { return main->cmdAtlasFrames[static_cast<size_t>(i)]; }
    // The layer buttons' pressed states, 0 to 2.
    std::array<bool, 3> layers() const {
        return {layer(0)->Value(), layer(1)->Value(), layer(2)->Value()};
    }

    // The row of the result list titled text, clicked.
    void clickRow(const QString& text) {
        const std::shared_ptr<outside::DocumentList> dl = main->tltList->DocList();
        ASSERT_TRUE(dl);
        qint32 index = -1;
        for (qint32 i = 0; i < dl->Count() && index < 0; ++i)
            if (dl->ItemTitle(i) == text)
                index = i;
        ASSERT_GE(index, 0) << text.toStdString();
        main->tltList->setListIndex(index); // scrolls it into view, as the reader's wheel would
        outside::TList* grid = main->tltList->ListInt();
        const int row = index - std::max(0, main->tltList->topIndex());
        clickShown(grid->viewport(), rowCentre(grid, row));
    }

    QStringList listTitles() const {
        QStringList out;
        const auto dl = main->DocList();
        for (qint32 i = 0; dl && i < dl->Count(); ++i)
            out << dl->ItemTitle(i);
        return out;
    }
    QString selectedTitle() const {
        const qint32 i = main->tltList->ListIndex();
        return i >= 0 ? main->DocList()->ItemTitle(i) : QString();
    }

    // The rectangle of region r of a map (its role-3 list's entry r - 1).
    static QRectF regionRect(qint32 map, qint32 r) {
        const auto spots = std::dynamic_pointer_cast<outside::HotspotList>(
            g_ContentBase->GetDocument(map)->Media(3)->List());
        EXPECT_TRUE(spots);
        if (!spots)
            return {};
        qint16 l = 0, t = 0, rr = 0, b = 0;
        spots->GetRect(r - 1, l, t, rr, b);
        return QRectF(QPointF(l, t), QPointF(rr, b));
    }

    // The view shows rect whole, centred on it, in the movie's proportions, filling one side.
    static void expectViewOn(const outside::FlashPlayer* player, const QRectF& rect) {
        const QRectF view = player->ViewRect();
        const QRectF movie = player->MovieRect();
        EXPECT_LT(view.width(), movie.width());
        EXPECT_NEAR(view.width() / view.height(), movie.width() / movie.height(), 0.01);
        EXPECT_TRUE(view.adjusted(-1, -1, 1, 1).contains(rect))
            << "view " << view.x() << "," << view.y() << " " << view.width() << "x"
            << view.height();
        EXPECT_TRUE(qAbs(view.width() - rect.width()) < 1 ||
                    qAbs(view.height() - rect.height()) < 1);
        EXPECT_NEAR(view.center().x(), rect.center().x(), 1);
        EXPECT_NEAR(view.center().y(), rect.center().y(), 1);
    }

    qint32 historyCount() const { return g_History ? g_History->Count() : 0; }
};

TEST_F(AtlasByHand, CountriesPlacesLayersZoomSheetsAndTheMapsZones) {
    outside::FlashPlayer* map = main->swfAMP;
    tlmAtlas* panel = main->frmAtlas;

    // "Parcours", "Les pays": the world map; the list of every place name opens the navigator
    // with the panel above it, its small map loaded.
    chooseSection(main, 6);
    ASSERT_EQ(main->NavMode(), navmode::kCountries);
    ASSERT_EQ(main->DocumentID(), kWorldMap);
    EXPECT_EQ(title(), QStringLiteral("Les pays du monde"));
    EXPECT_TRUE(map->isVisible());
    EXPECT_FALSE(map->IsEmpty());
    EXPECT_TRUE(main->Navigator());
    EXPECT_TRUE(panel->isVisible());
    ASSERT_NE(panel->swfNAV(), nullptr);
    EXPECT_TRUE(panel->swfNAV()->isVisible());
    EXPECT_FALSE(panel->swfNAV()->IsEmpty());
    EXPECT_EQ(panel->Value(), 0);
    EXPECT_TRUE(main->tltList->isVisible());
    ASSERT_EQ(main->tltList->ListCount(), 14);
    const QStringList everyPlace = listTitles();
    EXPECT_TRUE(everyPlace.contains(QStringLiteral("Brisac")));
    EXPECT_TRUE(everyPlace.contains(QStringLiteral("Pic du Sel")));
    EXPECT_TRUE(main->cmdPlanisphere->isVisible());
    EXPECT_FALSE(main->cmdPlanisphere->Enabled());

    // "Bri" typed in the panel's box selects "Brisac" and opens nothing.
    QLineEdit* box = panel->txtAtlas();
    clickShown(box);
    QTest::keyClicks(box, QStringLiteral("Bri"));
    EXPECT_EQ(selectedTitle(), QStringLiteral("Brisac"));
    EXPECT_EQ(main->DocumentID(), kWorldMap);

    // Enter: "Brisac" on map A, its region lit, the map zoomed on it, "Circonscriptions"
    // pressed (the place lies on the districts' layer); the box keeps the keyboard.
    const qint32 brisac = main->DocList()->ItemID(main->tltList->ListIndex());
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(main->DocumentID(), brisac);
    EXPECT_EQ(title(), QStringLiteral("Brisac"));
    EXPECT_EQ(main->DocumentType(), doctype::kCountryMap);
    EXPECT_EQ(map->TotalFrames(), 3);
    EXPECT_EQ(map->CurrentFrame(), 1);
    EXPECT_TRUE(map->SpriteShown(QStringLiteral("2H")));
    expectViewOn(map, regionRect(kValdorie, 2));
    EXPECT_EQ(main->cmdZoom->Value(), 3);
    EXPECT_EQ(layers(), (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_TRUE(main->cmdPlanisphere->Enabled());
    const QRectF onBrisac = map->ViewRect();

    // "Relief": the third frame, the same view; the other layer released.
    clickShown(layer(kRelief));
    EXPECT_EQ(map->CurrentFrame(), 2);
    EXPECT_EQ(map->ViewRect(), onBrisac);
    EXPECT_EQ(layers(), (std::array<bool, 3>{false, false, true}));
    EXPECT_TRUE(map->SpriteShown(QStringLiteral("2H")));

    // The zoom bar's first cell: two steps out, each doubling the view around its centre.
    clickShown(main->cmdZoom, QPoint(tlmZoom::EndZoneWidth() + 8, main->cmdZoom->height() / 2));
    EXPECT_EQ(main->cmdZoom->Value(), 1);
    const QRectF out = map->ViewRect();
    EXPECT_TRUE(map->MovieRect().contains(out));
    EXPECT_NEAR(out.width(), std::min(4 * onBrisac.width(), map->MovieRect().width()), 1);
    EXPECT_NEAR(out.height(), std::min(4 * onBrisac.height(), map->MovieRect().height()), 1);
    EXPECT_EQ(map->CurrentFrame(), 2);

    // "carte affichée": the five places of the map, under "Atlas : Brisac".
    clickShown(panel->optAtlas(1));
    EXPECT_EQ(panel->Value(), 1);
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(), QStringLiteral("Atlas : Brisac"));
    EXPECT_EQ(listTitles(), (QStringList{QStringLiteral("Ormoy"), QStringLiteral("Brisac"),
                                         QStringLiteral("Bréval"), QStringLiteral("Haute-Lande"),
                                         QStringLiteral("Val d'Aigue")}));
    // The typed letters follow into the new list.
    EXPECT_EQ(selectedTitle(), QStringLiteral("Brisac"));
    EXPECT_EQ(main->DocumentID(), brisac);

    // "tous les toponymes": the fourteen again.
    clickShown(panel->optAtlas(0));
    EXPECT_EQ(panel->Value(), 0);
    EXPECT_EQ(listTitles(), everyPlace);
    EXPECT_EQ(selectedTitle(), QStringLiteral("Brisac"));

    // The panel map's zone of the other country: map B whole, its two layers on "Pays" and
    // "Relief", no economy sheet.
    clickMovieZone(panel->swfNAV(), QStringLiteral("qz:atl?doc=%1").arg(kSarrance));
    ASSERT_EQ(main->DocumentID(), kSarrance);
    EXPECT_EQ(title(), QStringLiteral("Sarrance"));
    EXPECT_EQ(map->TotalFrames(), 2);
    EXPECT_EQ(map->CurrentFrame(), 0);
    EXPECT_EQ(map->ViewRect(), map->MovieRect());
    EXPECT_FALSE(map->SpriteShown(QStringLiteral("2H")));
    EXPECT_EQ(main->cmdZoom->Value(), 1);
    EXPECT_EQ(layer(kTowns)->Caption(), QStringLiteral("Pays"));
    EXPECT_FALSE(layer(kDistricts)->Enabled());
    EXPECT_EQ(layers(), (std::array<bool, 3>{true, false, false}));
    EXPECT_TRUE(main->cmdFichePays->Enabled());
    EXPECT_FALSE(main->cmdFicheEconomie->Enabled());
    EXPECT_EQ(panel->Document()->ID(), kSarrance);

    // "Pic du Sel" from the list: a relief name on a two-frame map shows its second frame,
    // region 3 lit, "Relief" pressed.
    clickRow(QStringLiteral("Pic du Sel"));
    EXPECT_EQ(main->DocumentID(), kSarrance);
    EXPECT_EQ(main->Document()->Context(), 0x1003);
    EXPECT_EQ(map->CurrentFrame(), 1);
    EXPECT_TRUE(map->SpriteShown(QStringLiteral("3H")));
    expectViewOn(map, regionRect(kSarrance, 3));
    EXPECT_EQ(layers(), (std::array<bool, 3>{false, false, true}));

    // "Retour au planisphère", then the world map's zone of A: A whole, "Villes" pressed.
    clickShown(main->cmdPlanisphere);
    ASSERT_EQ(main->DocumentID(), kWorldMap);
    EXPECT_FALSE(main->cmdPlanisphere->Enabled());
    clickMovieZone(map, QStringLiteral("qz:atl?doc=%1").arg(kValdorie));
    ASSERT_EQ(main->DocumentID(), kValdorie);
    EXPECT_EQ(title(), QStringLiteral("Valdorie"));
    EXPECT_EQ(map->CurrentFrame(), 0);
    EXPECT_EQ(map->ViewRect(), map->MovieRect());
    EXPECT_FALSE(map->SpriteShown(QStringLiteral("2H")));
    EXPECT_EQ(layers(), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(layer(kTowns)->Caption(), QStringLiteral("Villes"));
    EXPECT_TRUE(layer(kDistricts)->Enabled());
    EXPECT_TRUE(main->cmdFicheEconomie->Enabled());

    // "Fiche Pays": the country sheet on its second frame.
    clickShown(main->cmdFichePays);
    ASSERT_EQ(main->DocumentID(), kValdorieSheet);
    EXPECT_EQ(title(), QStringLiteral("Valdorie : fiche pays"));
    EXPECT_EQ(map->CurrentFrame(), 1);
}

// The reader chose « carte affichée », which keeps the keyboard; the program then selects
// « tous les toponymes ». A click on « carte affichée » marks it again, and the map's places
// stay listed under it.
// A zoomed map follows the hand that drags it: the part in view moves the other way, keeps
// its size, stays inside the map, and the zone under the release opens nothing.
TEST_F(AtlasByHand, AZoomedMapIsDraggedByHand) {
    outside::FlashPlayer* map = main->swfAMP;
    chooseSection(main, 6);
    ASSERT_EQ(main->DocumentID(), kWorldMap);
    QLineEdit* box = main->frmAtlas->txtAtlas();
    clickShown(box);
    QTest::keyClicks(box, QStringLiteral("Bri"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(title(), QStringLiteral("Brisac"));
    const qint32 brisac = main->DocumentID();
    const QRectF zoomed = map->ViewRect();
    ASSERT_LT(zoomed.width(), map->MovieRect().width());
    const qint32 entries = historyCount();

    // Pressed in the middle of the map and dragged down and right, as a hand does.
    const QPoint from = map->rect().center();
    ASSERT_EQ(reachedBy(map, from), map);
    QWindow* win = main->windowHandle();
    const auto onWindow = [&](QPoint p) { return map->mapTo(main, p); };
    QTest::mouseMove(win, onWindow(from));
    QTest::mousePress(win, Qt::LeftButton, {}, onWindow(from));
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(win, onWindow(from + QPoint(6 * step, 4 * step)));
    QTest::mouseRelease(win, Qt::LeftButton, {}, onWindow(from + QPoint(60, 40)));

    const QRectF dragged = map->ViewRect();
    EXPECT_EQ(dragged.size(), zoomed.size());
    EXPECT_LT(dragged.x(), zoomed.x()) << "the part left of the view did not come into it";
    EXPECT_LT(dragged.y(), zoomed.y()) << "the part above the view did not come into it";
    EXPECT_TRUE(map->MovieRect().contains(dragged));
    EXPECT_EQ(main->DocumentID(), brisac);
    EXPECT_EQ(title(), QStringLiteral("Brisac"));
    EXPECT_EQ(historyCount(), entries);
    EXPECT_EQ(main->cmdZoom->Value(), 3);
}

TEST_F(AtlasByHand, AClickOnTheMapOptionThatTheProgramUnselectedMarksIt) {
    tlmAtlas* panel = main->frmAtlas;
    tlmRadio* mapOption = panel->optAtlas(1);
    chooseSection(main, 6);
    ASSERT_EQ(main->DocumentID(), kWorldMap);
    const QStringList everyPlace = listTitles();
    clickMovieZone(main->swfAMP, QStringLiteral("qz:atl?doc=%1").arg(kValdorie));
    ASSERT_EQ(main->DocumentID(), kValdorie);
    ASSERT_TRUE(mapOption->Enabled());
    clickShown(mapOption);
    ASSERT_EQ(panel->Value(), 1);
    const QStringList places = listTitles();
    ASSERT_NE(places, everyPlace);
    ASSERT_EQ(QApplication::focusWidget(), mapOption);

    // The program's choice, made through the panel's setter while the option keeps the
    // keyboard.
    panel->setValue(0);
    ASSERT_TRUE(panel->optAtlas(0)->Value());
    ASSERT_FALSE(mapOption->Value());
    ASSERT_EQ(QApplication::focusWidget(), mapOption);

    clickShown(mapOption);
    EXPECT_TRUE(mapOption->Value());
    EXPECT_FALSE(panel->optAtlas(0)->Value());
    EXPECT_EQ(panel->Value(), 1);
    EXPECT_EQ(listTitles(), places);
}

TEST_F(AtlasByHand, TheAnimatedMapsStripFollowsItsStepsAndLeavesWithIt) {
    outside::FlashPlayer* strip = main->swfTL;

    // "carte", then "Le réveil du volcan" from the list: the strip of its parent on step 1.
    searchFor(main, QStringLiteral("carte"));
    ASSERT_TRUE(main->DocList());
    clickRow(QStringLiteral("Le réveil du volcan"));
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Le réveil du volcan"));
    EXPECT_EQ(main->DocumentType(), doctype::kAnimatedMap);
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->x(), 218);
    EXPECT_FALSE(strip->IsEmpty());
    EXPECT_EQ(strip->GetVariable(QStringLiteral("/:numchr")), QStringLiteral("1"));
    const QString stripMovie = strip->Movie();
    const qint32 parent = main->Document()->Parents()->ItemID(0);

    // The strip's step 2: "L'explosion", the same movie kept, its step number moved on.
    QSignalSpy reloads(strip, &outside::FlashPlayer::OnReadyStateChange);
    clickMovieZone(strip, QStringLiteral("qz:chr?chr=2"));
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("L'explosion"));
    EXPECT_EQ(title(), QStringLiteral("L'explosion"));
    EXPECT_EQ(main->Document()->Parents()->ItemID(0), parent);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->x(), 218);
    EXPECT_EQ(strip->Movie(), stripMovie);
    EXPECT_EQ(reloads.count(), 0);
    EXPECT_EQ(strip->GetVariable(QStringLiteral("/:numchr")), QStringLiteral("2"));

    // Map A from the list: the strip hidden and emptied.
    clickRow(QStringLiteral("Valdorie"));
    ASSERT_EQ(main->DocumentID(), kValdorie);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(strip->IsEmpty());
}

TEST_F(AtlasByHand, TheGraphMovesToANodeWithoutHistoryAndAsksForItsLinks) {
    QList<std::pair<qint32, qint32>> linksAsked; // (document, list size)
    neighbours::outlets().showLinks = [&](const neighbours::ListPtr& dl,
                                          const neighbours::DocPtr& d, qint32) {
        linksAsked.append({d ? d->ID() : -1, dl ? dl->Count() : -1});
    };

    // "volcan", the article's link to "le coin des volcans", its zone "Autour des volcans".
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), 2001);
    clickArticleLink(main, QStringLiteral("le coin des volcans"));
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Le coin des volcans"));
    clickMovieZone(main->swfAMP, QStringLiteral("qz:atl?doc=340"));
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Autour des volcans"));
    EXPECT_EQ(title(), QStringLiteral("Autour des volcans"));
    outside::GraphView* graph = main->qzGraph;
    ASSERT_TRUE(graph->isVisible());
    const int nodes = graph->nodeCount();
    EXPECT_EQ(nodes, 7); // the centre and its six links
    int ocean = -1;
    for (int i = 0; i < nodes; ++i)
        if (graph->nodeDocument(i)->Title() == QStringLiteral("Océan"))
            ocean = i;
    ASSERT_GE(ocean, 0);
    const qint32 oceanId = graph->nodeDocument(ocean)->ID();
    const QRect oceanBox = graph->nodeRect(ocean);
    const qint32 history = historyCount();
    const QRect graphPlace = graph->geometry();

    // A click on "Océan": the graph centres on it and the title follows; nothing else moves.
    clickShown(graph, oceanBox.center());
    EXPECT_EQ(graph->Caption(), QStringLiteral("Océan"));
    EXPECT_EQ(title(), QStringLiteral("Océan"));
    EXPECT_EQ(main->DocumentID(), oceanId);
    EXPECT_EQ(historyCount(), history);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(graph->geometry(), graphPlace);
    EXPECT_TRUE(linksAsked.isEmpty());

    // A double click on the centre, "Océan" now: its links asked for.
    int centre = -1;
    for (int i = 0; i < graph->nodeCount(); ++i)
        if (graph->nodeDocument(i)->ID() == oceanId)
            centre = i;
    ASSERT_GE(centre, 0);
    mainwindow_test::dclickShown(graph, graph->nodeRect(centre).center());
    ASSERT_EQ(linksAsked.size(), 1);
    EXPECT_EQ(linksAsked[0].first, oceanId);
    EXPECT_EQ(linksAsked[0].second, g_ContentBase->GetDocument(oceanId)->Links()->Count());
    EXPECT_EQ(main->DocumentID(), oceanId);

    // The reader then asks for "ocean" itself: the article opens in place of the graph,
    // though the graph had already made it the current document.
    searchFor(main, QStringLiteral("ocean"));
    ASSERT_EQ(main->DocumentID(), oceanId);
    EXPECT_FALSE(graph->isVisible());
    EXPECT_TRUE(main->mvArticle->isVisible());
    EXPECT_TRUE(main->mvArticle->ScrollingPane()->toPlainText().contains(QStringLiteral("océan"),
                                                                         Qt::CaseInsensitive));
    EXPECT_EQ(historyCount(), history + 1);
}

} // namespace
