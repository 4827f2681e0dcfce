// The movies kept in step with the shown document (map region, layer and zoom, home-page
// state, sheet frame), the timeline strip of the animated maps, the players' link commands
// and the graph's reports, on the real main window over a base and movies made here.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "controls/tlmzoom.h"
#include "core/ctimer.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/library.h"
#include "docview/flashsync.h"
#include "docview/mediacontrols.h"
#include "host/error.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/graph/graphview.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "panels/neighbours.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>

// Designated initialisers leave the other fields at their defaults, as intended.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

namespace doctype = domain::doctype;

using DocPtr = std::shared_ptr<outside::Document>;

// The regions of the maps, in movie units (l, t, r, b) of a 200 x 100 movie.
const QRect kRegions[] = {
    QRect(QPoint(0, 0), QPoint(40, 20)), QRect(QPoint(40, 10), QPoint(80, 30)),
    QRect(QPoint(100, 20), QPoint(140, 40)), QRect(QPoint(120, 60), QPoint(160, 80)),
    QRect(QPoint(150, 70), QPoint(190, 90))};

QJsonArray ltrb(const QRect& r) {
    return QJsonArray{r.left(), r.top(), r.right(), r.bottom()};
}

class FlashSyncTest : public mainwindow_test::InitialisedMainWindow {
protected:
    enum : qint32 {
        Article = 100,
        AnimParent = 300, // the strip's movie; children 301-303 (type 4) and the article
        AnimOne = 301,
        AnimTwo = 302,
        AnimThree = 303,
        OtherParent = 310, // another strip movie; child 311
        OtherChild = 311,
        BareParent = 320, // no movie of its own; child 321
        BareChild = 321,
        AwayParent = 325, // its strip on a disc that is never there; child 326
        AwayChild = 326,
        Lone = 330, // type 4, nobody's child
        Animation = 350,
        Graph = 360,
        Ocean = 361,
        Island = 362,
        Chrono = 370,
        MapA = 400, // three frames, five regions
        MapB = 401, // two frames, three regions
        PlaceP1 = 410,
        PlaceP2 = 411, // on the relief layer
        SubHome = 420,
        SubHomeBare = 421,
        Sheet9 = 430,
        Sheet14 = 431,
        Sheet15 = 432,
    };

    void SetUp() override {
        const QString films = root.filePath(QStringLiteral("tlm/media/disc1/films"));
        ASSERT_TRUE(QDir().mkpath(films));
        writeMovies(films);
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
            w.addDisc(1, QStringLiteral("Disque 1"), QStringLiteral("disc1"));
            w.addDisc(4, QStringLiteral("Disque 4"), QStringLiteral("disc4"));
            mainwindow_test::addHomeAndWorldMap(w);
            auto doc = [&](qint32 id, int type, const QString& title, int value = 0) {
                auto rec = outside::DocumentRecord::of(id, type, title);
                rec.value0 = value;
                w.addDocument(rec);
            };
            auto thumb = [&](qint32 id) { w.addMedia({id, 6, 2, 1, "vignette.png", {}, {}}); };
            auto movie = [&](qint32 id, int role, const char* file, int disc = 1) {
                return w.addMedia({id, role, 4, disc, QString::fromLatin1(file), {}, {}});
            };
            auto text = [&](qint32 id, const QString& body) {
                w.addTopic(id, outside::TopicKind::Text, QString(), body);
                w.addMedia({id, 1, 1, 0, {}, {}, {}});
            };

            doc(Article, doctype::kArticle, QStringLiteral("Volcan"));
            text(Article, QStringLiteral("<p>Le volcan gronde.</p>"));

            doc(MapA, doctype::kCountryMap, QStringLiteral("Valdorie"));
            doc(MapB, doctype::kCountryMap, QStringLiteral("Sarrance"));
            doc(PlaceP1, doctype::kCountryMap, QStringLiteral("Brisac"), 0);
            doc(PlaceP2, doctype::kCountryMap, QStringLiteral("Haute-Lande"), 0x1000);
            for (qint32 id : {qint32(MapA), qint32(MapB), qint32(PlaceP1), qint32(PlaceP2)})
                thumb(id);
            const qint64 listA = movie(MapA, 3, "films/mapa.qzm");
            for (int r = 1; r <= 5; ++r) {
                const qint32 entry = r == 2 ? PlaceP1 : r == 4 ? PlaceP2 : MapA;
                w.addHotspot(listA,
                             {.docId = entry, .localId = r, .context = r, .rect = kRegions[r - 1]});
            }
            for (qint32 place : {qint32(PlaceP1), qint32(PlaceP2)}) {
                w.addMedia({place, 3, 4, 1, "films/mapa.qzm", {}, listA});
                w.addChild(MapA, place);
            }
            const qint64 listB = movie(MapB, 3, "films/mapb.qzm");
            for (int r = 1; r <= 3; ++r)
                w.addHotspot(listB,
                             {.docId = MapB, .localId = r, .context = r, .rect = kRegions[r - 1]});

            doc(SubHome, doctype::kSecondaryHome, QStringLiteral("Sous-accueil"));
            movie(SubHome, 3, "films/home.qzm");
            doc(SubHomeBare, doctype::kSecondaryHome, QStringLiteral("Sous-accueil sans film"));
            doc(Sheet9, doctype::kMap, QStringLiteral("Carte animée"));
            doc(Sheet14, doctype::kEconomySheet, QStringLiteral("Économie"));
            doc(Sheet15, doctype::kCountrySheet, QStringLiteral("Fiche pays"));
            for (qint32 id : {qint32(Sheet9), qint32(Sheet14), qint32(Sheet15)}) {
                thumb(id);
                movie(id, 3, "films/sheet.qzm");
            }

            // The animated maps and their strips.
            doc(AnimParent, doctype::kAnimation, QStringLiteral("L'éruption en trois temps"));
            thumb(AnimParent);
            movie(AnimParent, 3, "films/strip.qzm");
            doc(OtherParent, doctype::kAnimation, QStringLiteral("La coulée"));
            thumb(OtherParent);
            movie(OtherParent, 3, "films/strip2.qzm");
            doc(BareParent, doctype::kAnimation, QStringLiteral("Sans bande"));
            thumb(BareParent);
            movie(BareParent, 5, "films/anim.qzm");
            doc(AwayParent, doctype::kAnimation, QStringLiteral("Bande absente"));
            thumb(AwayParent);
            movie(AwayParent, 3, "films/strip2.qzm", 4);
            const QList<std::pair<qint32, qint32>> children = {
                {AnimOne, AnimParent},     {AnimTwo, AnimParent},   {AnimThree, AnimParent},
                {OtherChild, OtherParent}, {BareChild, BareParent}, {AwayChild, AwayParent}};
            for (const auto& [child, parent] : children) {
                doc(child, doctype::kAnimatedMap, QStringLiteral("Étape %1").arg(child));
                thumb(child);
                movie(child, 5, "films/anim.qzm");
                w.addChild(parent, child);
            }
            w.addChild(AnimParent, Article);
            doc(Lone, doctype::kAnimatedMap, QStringLiteral("Seule"));
            thumb(Lone);
            movie(Lone, 5, "films/anim.qzm");

            // A movie whose own list is the only one: role 5, no role 3.
            doc(Animation, doctype::kAnimation, QStringLiteral("Animation"));
            thumb(Animation);
            const qint64 own = movie(Animation, 5, "films/anim.qzm");
            w.addHotspot(own, {.docId = Article, .localId = 1});

            doc(Graph, doctype::kGraph, QStringLiteral("Autour des volcans"));
            doc(Ocean, doctype::kArticle, QStringLiteral("Océan"));
            text(Ocean, QStringLiteral("<p>L'océan.</p>"));
            doc(Island, doctype::kArticle, QStringLiteral("Île"));
            text(Island, QStringLiteral("<p>L'île.</p>"));
            w.addLink(Graph, Ocean);
            w.addLink(Graph, Island);
            w.addLink(Ocean, Article);
            w.addLink(Ocean, Island);

            doc(Chrono, doctype::kChronologyEntry, QStringLiteral("Chronologie"));
            w.finish();
        }
        open(root.filePath(QStringLiteral("tlm")));
    }
    void TearDown() override {
        neighbours::outlets() = {};
        InitialisedMainWindow::TearDown();
    }

    // Every movie is 200 x 100 units, its frames plain pictures.
    void writeMovies(const QString& folder) {
        auto frames = [&](const QString& name, int count) {
            QJsonArray list;
            for (int i = 0; i < count; ++i) {
                const QString image = QStringLiteral("%1-%2.png").arg(name).arg(i);
                QImage pic(200, 100, QImage::Format_RGB32);
                pic.fill(QColor::fromHsv(i * 90, 200, 200));
                EXPECT_TRUE(pic.save(folder + QLatin1Char('/') + image));
                list.append(QJsonObject{{"image", image}});
            }
            return QJsonObject{{"format", "talmora-movie/1"},
                               {"width", 200},
                               {"height", 100},
                               {"rate", 1},
                               {"frames", list}};
        };
        auto save = [&](const QString& name, const QJsonObject& movie) {
            QFile f(folder + QLatin1Char('/') + name + QStringLiteral(".qzm"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QJsonDocument(movie).toJson());
        };
        QImage lit(8, 8, QImage::Format_RGB32);
        lit.fill(Qt::magenta);
        EXPECT_TRUE(lit.save(folder + QStringLiteral("/lit.png")));
        auto map = [&](const QString& name, int count, int regions) {
            QJsonObject m = frames(name, count);
            QJsonObject sprites;
            QJsonArray spots;
            for (int r = 1; r <= regions; ++r) {
                sprites.insert(QStringLiteral("%1H").arg(r),
                               QJsonObject{{"rect", ltrb(kRegions[r - 1])}, {"image", "lit.png"}});
                spots.append(QJsonObject{{"id", r},
                                         {"rect", ltrb(kRegions[r - 1])},
                                         {"command", QStringLiteral("qz:atl?x=%1").arg(r)}});
            }
            m.insert("sprites", sprites);
            m.insert("hotspots", spots);
            m.insert("loop", false);
            save(name, m);
        };
        map(QStringLiteral("mapa"), 3, 5);
        map(QStringLiteral("mapb"), 2, 3);

        QJsonObject home = frames(QStringLiteral("home"), 3);
        home.insert("variables", QJsonObject{{"mov", "0"}});
        home.insert("loop", true);
        save(QStringLiteral("home"), home);
        QJsonObject sheet = frames(QStringLiteral("sheet"), 3);
        sheet.insert("loop", false);
        save(QStringLiteral("sheet"), sheet);
        save(QStringLiteral("anim"), frames(QStringLiteral("anim"), 1));
        for (const QString& strip : {QStringLiteral("strip"), QStringLiteral("strip2")}) {
            QJsonObject s = frames(strip, 1);
            QJsonArray steps;
            for (int i = 1; i <= 4; ++i)
                steps.append(QJsonObject{{"id", i},
                                         {"rect", QJsonArray{i * 40 - 40, 0, i * 40 - 5, 100}},
                                         {"command", QStringLiteral("qz:chr?x=%1").arg(i)}});
            s.insert("hotspots", steps);
            s.insert("variables", QJsonObject{{"/:numchr", "0"}});
            s.insert("watch", QJsonObject{{"/:numchr", "step"}});
            s.insert("actions", QJsonObject{{"/synchro", "step"}});
            save(strip, s);
        }
    }

    DocPtr doc(qint32 id, qint32 context = -1) const {
        DocPtr d = g_ContentBase->GetDocument(id);
        d->SetContext(context);
        return d;
    }
    QString moviePath(qint32 id) const { return doc(id)->Media(3)->FilePath(); }
    MainState& st() { return main->state(); }
    outside::FlashPlayer* swf() const { return main->swfAMP; }
    QString buttons() const {
        QString s;
        for (tlmSimpleButton* b : main->cmdAtlasFrames)
            s += b->Value() ? QLatin1Char('T') : QLatin1Char('F');
        return s;
    }
    int historyCount() const { return g_History->Count(); }

    QTemporaryDir root;
};

// One row: the movie of `movieOf` loaded afresh and stopped at frame 0, the map region,
// zoom bar and layer buttons reset; the document shown with `before` first (when given),
// then with `context`; what the player and the controls show afterwards.
struct SyncCase {
    const char* name;
    qint32 id;
    qint32 movieOf;
    qint32 before; // INT_MIN: none
    qint32 context;
    qint32 frame;
    qint32 zoomBar;
    const char* lit;   // sprites shown ("" none checked)
    const char* unlit; // sprites hidden
    int view;          // 0 the whole movie, r the rectangle of region r, -1 not checked
    qint16 region;     // MapRegion afterwards
    const char* buttons;
    const char* mov; // nullptr: not checked
    bool watch;      // the play watch runs
};

constexpr qint32 kNone = INT_MIN;

const SyncCase kSyncCases[] = {
    {"home page: mov after frame 1 and play", 420, 420, kNone, 7, 1, 2, "", "", -1, 0, "FFF", "7",
     true},
    {"home page without a map movie: left alone", 421, 420, kNone, 7, 0, 2, "", "", 0, 0, "FFF",
     "0", false},
    {"map context 0: whole, frame 0, highlight kept", 400, 400, 3, 0, 0, 1, "3H", "", 0, 3, "TFF",
     nullptr, false},
    {"region 5 after 3", 400, 400, 3, 5, 1, 3, "5H", "3H", 5, 5, "FTF", nullptr, false},
    {"4096 + 5: relief", 400, 400, kNone, 4096 + 5, 2, 3, "5H", "", 5, 5, "FFT", nullptr, false},
    {"512 + 5: middle layer", 400, 400, kNone, 512 + 5, 1, 3, "5H", "", 5, 5, "FTF", nullptr,
     false},
    {"place with Value 0x1000: relief", 400, 400, kNone, 4, 2, 3, "4H", "", 4, 4, "FFT", nullptr,
     false},
    {"place with Value 0: middle layer", 400, 400, kNone, 2, 1, 3, "2H", "", 2, 2, "FTF", nullptr,
     false},
    {"the place's own document", 411, 400, kNone, 4, 2, 3, "4H", "", 4, 4, "FFT", nullptr, false},
    {"two-frame map at frame 1", 401, 401, kNone, 512 + 2, 1, 3, "2H", "", 2, 2, "FFT", nullptr,
     false},
    {"two-frame map whole", 401, 401, kNone, 0, 0, 1, "", "", 0, 0, "TFF", nullptr, false},
    {"type 9 frame", 430, 430, kNone, 2, 2, 2, "", "", 0, 0, "FFF", nullptr, false},
    {"type 14 frame", 431, 431, kNone, 1, 1, 2, "", "", 0, 0, "FFF", nullptr, false},
    {"type 15 frame", 432, 432, kNone, 2, 2, 2, "", "", 0, 0, "FFF", nullptr, false},
    {"context -1: nothing moves", 400, 400, 3, -1, 1, 3, "3H", "", 3, 3, "FTF", nullptr, false},
};

TEST_F(FlashSyncTest, TheMovieFollowsTheDocumentByType) {
    for (const SyncCase& c : kSyncCases) {
        SCOPED_TRACE(c.name);
        swf()->setMovie(moviePath(c.movieOf));
        swf()->GotoFrame(0);
        main->parts().mediaControls.EndPlayWatch();
        st().m_ViewState.MapRegion = 0;
        main->cmdZoom->setValue(2);
        for (tlmSimpleButton* b : main->cmdAtlasFrames)
            b->setValue(false);
        if (c.before != kNone) {
            st().m_Document = doc(c.id, c.before);
            main->parts().flash.SyncFlashWithDoc();
        }
        st().m_Document = doc(c.id, c.context);
        main->parts().flash.SyncFlashWithDoc();

        EXPECT_EQ(swf()->CurrentFrame(), c.frame);
        EXPECT_EQ(main->cmdZoom->Value(), c.zoomBar);
        for (const QString& s : QString::fromLatin1(c.lit).split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(swf()->SpriteShown(s)) << s.toStdString();
        for (const QString& s : QString::fromLatin1(c.unlit).split(' ', Qt::SkipEmptyParts))
            EXPECT_FALSE(swf()->SpriteShown(s)) << s.toStdString();
        if (c.view == 0) {
            EXPECT_EQ(swf()->ViewRect(), swf()->MovieRect());
        } else if (c.view > 0) {
            const QRectF region(kRegions[c.view - 1].topLeft(), kRegions[c.view - 1].bottomRight());
            const QRectF view = swf()->ViewRect();
            EXPECT_TRUE(view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(region));
            EXPECT_NEAR(view.center().x(), region.center().x(), 1.0);
            EXPECT_NEAR(view.center().y(), region.center().y(), 1.0);
            EXPECT_LT(view.width(), swf()->MovieRect().width());
        }
        EXPECT_EQ(st().m_ViewState.MapRegion, c.region);
        EXPECT_EQ(buttons(), QString::fromLatin1(c.buttons));
        if (c.mov) {
            EXPECT_EQ(swf()->GetVariable(QStringLiteral("mov")), QString::fromLatin1(c.mov));
        }
        EXPECT_EQ(swf()->Playing(), c.watch);
        EXPECT_EQ(main->tmrSWF != nullptr, c.watch);
        if (main->tmrSWF) {
            EXPECT_EQ(main->tmrSWF->Interval(), 100);
        }
    }
    main->parts().mediaControls.EndPlayWatch();
}

// The region map of the first display of a run: MapRegion is 0, so "0H" is cleared first,
// which the player ignores; the display and the media area both synchronise, alike.
TEST_F(FlashSyncTest, TheFirstRegionOfARunIsLitAndASecondSyncChangesNothing) {
    showWindow();
    ASSERT_EQ(st().m_ViewState.MapRegion, 0);
    main->showDocument(doc(MapA, 4096 + 5));
    ASSERT_EQ(main->DocumentID(), MapA);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(swf()->Movie(), moviePath(MapA));
    EXPECT_EQ(swf()->CurrentFrame(), 2);
    EXPECT_TRUE(swf()->SpriteShown(QStringLiteral("5H")));
    EXPECT_EQ(st().m_ViewState.MapRegion, 5);
    EXPECT_EQ(main->cmdZoom->Value(), 3);
    EXPECT_EQ(buttons(), QStringLiteral("FFT"));

    const QRectF view = swf()->ViewRect();
    main->parts().flash.SyncFlashWithDoc();
    EXPECT_EQ(swf()->CurrentFrame(), 2);
    EXPECT_EQ(swf()->ViewRect(), view);
    EXPECT_TRUE(swf()->SpriteShown(QStringLiteral("5H")));
    EXPECT_EQ(buttons(), QStringLiteral("FFT"));

    // A sheet's frame is set by the display alone.
    main->showDocument(doc(Sheet15, 2));
    ASSERT_EQ(main->DocumentID(), Sheet15);
    EXPECT_EQ(swf()->CurrentFrame(), 2);
}

// A click on a region sends "qz:atl?x=N": its entry in the map's list is shown, the map's
// own movie loaded again into the player that is still sending the command.
TEST_F(FlashSyncTest, ARegionClickShowsTheMapAgainInItsOwnPlayer) {
    showWindow();
    main->showDocument(doc(MapA, 0));
    ASSERT_EQ(main->DocumentID(), MapA);
    QSignalSpy loads(swf(), &outside::FlashPlayer::OnReadyStateChange);
    auto clickRegion = [&](int r) {
        const QPointF at = swf()->MovieToWidget(QRectF(kRegions[r - 1]).center());
        QTest::mouseClick(swf(), Qt::LeftButton, {}, at.toPoint());
    };

    clickRegion(3);
    EXPECT_EQ(main->DocumentID(), MapA);
    EXPECT_EQ(main->Document()->Context(), 3);
    EXPECT_EQ(loads.count(), 1);
    EXPECT_TRUE(swf()->SpriteShown(QStringLiteral("3H")));
    EXPECT_EQ(st().m_ViewState.MapRegion, 3);
    EXPECT_EQ(main->cmdZoom->Value(), 3);

    // Zoomed in now: the hotspots follow the view. Region 4 is the place P2, on relief.
    clickRegion(4);
    EXPECT_EQ(main->DocumentID(), PlaceP2);
    EXPECT_EQ(swf()->Movie(), moviePath(MapA));
    EXPECT_EQ(swf()->CurrentFrame(), 2);
    EXPECT_TRUE(swf()->SpriteShown(QStringLiteral("4H")));
    EXPECT_FALSE(swf()->SpriteShown(QStringLiteral("3H")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// The media movie's commands go through the shown document's role-3 list, else its role-5
// list; a document with neither ignores them.
TEST_F(FlashSyncTest, TheMediaMoviesCommandsUseTheShownDocumentsList) {
    struct Row {
        const char* name;
        qint32 shown;
        const char* command;
        qint32 opened; // the window's document afterwards
        qint32 context;
    };
    const Row rows[] = {
        {"map: region entry", MapA, "qz:atl?x=3", MapA, 3},
        {"movie list of role 5", Animation, "qz:atl?x=1", Article, -1},
        {"role 5, a command needing no list", Animation, "qz:atl?doc=401", MapB, 0},
        {"no movie list: nothing", Article, "qz:atl?doc=401", Article, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        main->showDocument(doc(r.shown, r.shown == MapA ? 0 : -1));
        ASSERT_EQ(main->DocumentID(), r.shown);
        emit main->swfAMP->FSCommand(QString::fromLatin1(r.command), QString());
        EXPECT_EQ(main->DocumentID(), r.opened);
        EXPECT_EQ(main->Document()->Context(), r.context);
    }
    // Without a document: nothing, and no failure.
    const DocPtr kept = st().m_Document;
    st().m_Document = nullptr;
    emit main->swfAMP->FSCommand(QStringLiteral("qz:atl?doc=401"), QString());
    EXPECT_EQ(st().m_Document, nullptr);
    st().m_Document = kept;
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// The strip's commands: through the parent's children on an animated map, without a list on
// the chronology, nowhere else.
TEST_F(FlashSyncTest, TheStripsCommandsOnTypes4And29Only) {
    main->showDocument(doc(AnimOne));
    ASSERT_EQ(main->DocumentType(), doctype::kAnimatedMap);
    emit main->swfTL->FSCommand(QStringLiteral("qz:atl?x=4"), QString());
    EXPECT_EQ(main->DocumentID(), Article); // the parent's fourth child

    st().m_Document = doc(Chrono);
    emit main->swfTL->FSCommand(QStringLiteral("qz:atl?x=1"), QString());
    EXPECT_EQ(main->DocumentID(), Chrono); // no list to read the entry from
    emit main->swfTL->FSCommand(QStringLiteral("qz:atl?doc=401"), QString());
    EXPECT_EQ(main->DocumentID(), MapB);

    main->showDocument(doc(Article));
    ASSERT_EQ(main->DocumentType(), doctype::kArticle);
    emit main->swfTL->FSCommand(QStringLiteral("qz:atl?doc=401"), QString());
    EXPECT_EQ(main->DocumentID(), Article);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// The strip along a walk through animated maps: loaded once per parent movie, its position
// written only when it differs as a number, shown at 218; hidden and emptied elsewhere.
TEST_F(FlashSyncTest, TheTimelineStripFollowsTheAnimatedMaps) {
    outside::FlashPlayer* strip = main->swfTL;
    QSignalSpy loads(strip, &outside::FlashPlayer::OnReadyStateChange);
    const QString numchr = QStringLiteral("/:numchr");
    struct Step {
        const char* name;
        qint32 id;
        const char* prepare; // "/:numchr" written into the strip first (nullptr: nothing)
        qint32 movieOf;      // the strip's movie afterwards (0: "a")
        int loads;           // movies loaded by this step
        const char* position;
        bool shown;
        int left; // where the strip stands (it is put at 0 before each step)
    };
    const Step steps[] = {
        {"first child", AnimOne, nullptr, AnimParent, 1, "1", true, 218},
        {"same parent, position already there as a number", AnimTwo, "2.0", AnimParent, 0, "2.0",
         true, 218},
        {"same parent, another position", AnimThree, nullptr, AnimParent, 0, "3", true, 218},
        {"another parent", OtherChild, nullptr, OtherParent, 1, "1", true, 218},
        {"parent without a strip movie: the strip kept", BareChild, "9", OtherParent, 0, "1", true,
         218},
        {"parent's strip on an absent disc: the other steps run", AwayChild, "9", OtherParent, 0,
         "1", true, 218},
        {"not a child: nothing changes", Lone, nullptr, OtherParent, 0, "1", true, 0},
        {"leaving type 4", Article, nullptr, 0, 0, "", false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.prepare)
            strip->SetVariable(numchr, QString::fromLatin1(s.prepare));
        strip->setBGColor(QStringLiteral("123456"));
        strip->move(0, strip->y());
        loads.clear();
        main->showDocument(doc(s.id));
        ASSERT_EQ(main->DocumentID(), s.id);
        EXPECT_EQ(strip->Movie(), s.movieOf ? moviePath(s.movieOf) : QStringLiteral("a"));
        EXPECT_EQ(loads.count(), s.loads);
        EXPECT_EQ(strip->GetVariable(numchr), QString::fromLatin1(s.position));
        EXPECT_EQ(!strip->isHidden(), s.shown);
        if (s.shown) {
            EXPECT_EQ(strip->x(), s.left);
            // The background is cleared before a new movie only.
            EXPECT_EQ(strip->BGColor(), s.loads ? QString() : QStringLiteral("123456"));
        }
    }
}

// The graph's moves: the title and the current document change, nothing is displayed; the
// node asked for afterwards is shown even with the graph page's context.
TEST_F(FlashSyncTest, AGraphMoveMakesTheNodeCurrentWithoutDisplayingIt) {
    showWindow();
    main->showDocument(doc(Graph));
    ASSERT_EQ(main->DocumentID(), Graph);
    ASSERT_TRUE(main->qzGraph->isVisible());
    const int entries = historyCount();
    auto nodeOf = [&](qint32 id) {
        for (int i = 0; i < main->qzGraph->nodeCount(); ++i)
            if (main->qzGraph->nodeDocument(i)->ID() == id)
                return i;
        return -1;
    };
    const int ocean = nodeOf(Ocean);
    ASSERT_GE(ocean, 0);
    QTest::mouseClick(main->qzGraph, Qt::LeftButton, {}, main->qzGraph->nodeRect(ocean).center());

    EXPECT_EQ(main->lblTitle->Caption(), QStringLiteral("Océan"));
    EXPECT_EQ(main->DocumentID(), Ocean);
    EXPECT_EQ(historyCount(), entries);
    EXPECT_EQ(st().m_LayoutType, doctype::kGraph);
    EXPECT_TRUE(main->qzGraph->isVisible());
    EXPECT_FALSE(main->frmArticle->isVisible());

    // The reader asks for that node with the context the graph page had.
    main->showDocument(doc(Ocean, st().m_DocAnchor));
    EXPECT_EQ(main->DocumentID(), Ocean);
    EXPECT_EQ(st().m_LayoutType, doctype::kArticle);
    EXPECT_TRUE(main->frmArticle->isVisible());
    EXPECT_FALSE(main->qzGraph->isVisible());
    EXPECT_EQ(historyCount(), entries + 1);
    EXPECT_FALSE(st().m_DocNotDisplayed);

    // Displayed now: asked for again, it stays as it is.
    main->showDocument(doc(Ocean, st().m_DocAnchor));
    EXPECT_EQ(historyCount(), entries + 1);
}

TEST_F(FlashSyncTest, AGraphLinkRequestOpensTheLinkAssistantOnTheNodesLinks) {
    showWindow();
    main->showDocument(doc(Graph));
    ASSERT_EQ(main->DocumentID(), Graph);
    qint32 asked = -1;
    QVector<qint32> links;
    int calls = 0;
    neighbours::outlets().showLinks = [&](const std::shared_ptr<outside::DocumentList>& dl,
                                          const DocPtr& d, qint32) {
        ++calls;
        asked = d ? d->ID() : -1;
        links = dl ? dl->Ids() : QVector<qint32>();
    };
    emit main->qzGraph->LinksRequested(doc(Ocean));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(asked, Ocean);
    EXPECT_EQ(links, (QVector<qint32>{Article, Island}));
}

// A map region its list lacks: the failure ends the synchronisation and reaches the caller
// (the display's central handler); the map stays shown.
TEST_F(FlashSyncTest, AMapFailureGoesToTheCaller) {
    st().m_Document = doc(MapB, 5); // three regions only
    swf()->setMovie(moviePath(MapB));
    EXPECT_THROW(main->parts().flash.SyncFlashWithDoc(), host::Error);
    EXPECT_EQ(st().m_ViewState.MapRegion, 0);

    main->showDocument(doc(MapB, 5));
    EXPECT_EQ(main->DocumentID(), MapB);
    EXPECT_FALSE(messages.isEmpty());
}

} // namespace
