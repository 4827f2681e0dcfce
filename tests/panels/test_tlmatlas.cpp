// The atlas panel on a small base of maps written here: the document setter and its events,
// the small map's movie, the panel hidden and shown, the place-name box, the options, the
// map's commands, the layout and look, and the stored properties.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "controls/tlmradio.h"
#include "host/colors.h"
#include "host/form.h"
#include "host/propertybag.h"
#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/media/flashplayer.h"
#include "panels/tlmatlas.h"
#include "support/testing.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using testing_support::pixel;

namespace {

// Documents of the base.
enum : qint32 {
    // buildBase gives these IDs their documents, parent links and media. The set covers every mix
    // the tests need: a map with or without its own movie (role 7), and a place-name list (role 3)
    // that is filled, empty, absent, or shared with another document.
    MapA = 400,    // role 7 movie with a hotspot, role 3 with three place names
    MapB = 401,    // role 7 movie, role 3 without place names
    MapC = 402,    // role 7 movie, no role 3 at all
    MapD = 403,    // no role 7, no parent, role 3 with place names
    PlaceA = 410,  // type 3, child of A, no role 7, role 3 sharing A's list
    PlaceD = 411,  // type 3, child of D (which has no movie either)
    Article = 420, // type 17
};

// The command on the hotspot of A's movie, which TheMapsCommandsGoOutAsHotspotClicked expects back
// unchanged in HotspotClicked. Its doc value equals MapB's ID, but that test's handler loads MapB
// by itself and never parses the string.
const QString kToB = QStringLiteral("qz:atl?doc=401");
// The hotspot of A's movie, in movie units (l, t, r, b).
constexpr int kSpot[4] = {20, 20, 60, 60};

// Writes a 200×100 PNG filled with one colour and a .qzm movie beside it that shows that image as
// its only frame. An ASSERT failing here returns from this helper only, so the caller still goes
// on to write the next movie.
void writeMovie(const QString& folder, const QString& name, const QColor& colour,
                const QJsonArray& hotspots = {}) {
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(colour);
    ASSERT_TRUE(img.save(folder + "/" + name + ".png", "PNG"));
    // The single entry in "frames" is why TheSmallMapIsTheMapsOrItsParentsMovie expects
    // TotalFrames() to be 1. The hotspot rectangles are in these 200×100 movie units.
    const QJsonObject movie{{"format", "talmora-movie/1"},
                            {"width", 200},
                            {"height", 100},
                            {"rate", 1},
                            {"loop", false},
                            {"frames", QJsonArray{QJsonObject{{"image", name + ".png"}}}},
                            {"hotspots", hotspots}};
    QFile f(folder + "/" + name + ".qzm");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(movie).toJson());
}

// Writes the base file, then the movies under media/disc1, the folder named for disc 1. The media
// records point at those movies by file name only, so the base can be finished before the movie
// files exist.
void buildBase(const QString& dir) {
    using namespace outside;
    BaseWriter w(dir + "/talmora.db");
    w.setMeta("title", "Cartes d'essai");
    w.addDisc(1, "Disque 1", "disc1");
    w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
    w.addDocument(DocumentRecord::of(MapA, 3, "Valdorie"));
    w.addDocument(DocumentRecord::of(MapB, 3, "Sarrance"));
    w.addDocument(DocumentRecord::of(MapC, 3, "Carte sans liste"));
    w.addDocument(DocumentRecord::of(MapD, 3, "Carte sans film"));
    w.addDocument(DocumentRecord::of(PlaceA, 3, "Brisac"));
    w.addDocument(DocumentRecord::of(PlaceD, 3, "Lieu sans film"));
    w.addDocument(DocumentRecord::of(Article, 17, "Volcan"));
    // PlaceA's first parent is MapA, so PlaceA's small map is A's movie. MapD has no movie, so
    // PlaceD's parent gives it none.
    w.addChild(MapA, PlaceA);
    w.addChild(MapD, PlaceD);

    // Only A, B and C get a role-7 movie. MapD and both places have none, so showing them keeps
    // whatever movie is already loaded.
    for (auto [id, file] : {std::pair{MapA, "a.qzm"}, {MapB, "b.qzm"}, {MapC, "c.qzm"}})
        w.addMedia({.docId = id, .role = 7, .kind = 4, .disc = 1, .file = file});
    // The returned ID is the list the hotspots below are attached to. PlaceA later shares this
    // same list.
    const qint64 listA =
        w.addMedia({.docId = MapA, .role = 3, .kind = 4, .disc = 1, .file = "a.qzm"});
    // Three entries with local IDs and contexts 1 to 3. Entries 1 and 3 point at MapA and entry 2
    // at PlaceA.
    for (int r = 1; r <= 3; ++r)
        w.addHotspot(listA, {.docId = r == 2 ? PlaceA : MapA, .localId = r, .context = r});
    // B's role-3 medium gets no hotspots, so it is the map whose list exists but holds no names.
    // That is the case where the "carte affichée" option is disabled.
    w.addMedia({.docId = MapB, .role = 3, .kind = 4, .disc = 1, .file = "b.qzm"});
    // D's list is a kind-1 medium with no file. It holds one entry, PlaceD.
    const qint64 listD = w.addMedia({.docId = MapD, .role = 3, .kind = 1});
    w.addHotspot(listD, {.docId = PlaceD, .localId = 1, .context = 1});
    // listOf ties PlaceA's role-3 medium to A's list. This is the "place sharing the map's names"
    // step: the option stays enabled when PlaceA is shown.
    w.addMedia(
        {.docId = PlaceA, .role = 3, .kind = 4, .disc = 1, .file = "a.qzm", .listOf = listA});
    w.finish();

    const QString movies = dir + "/media/disc1";
    QDir().mkpath(movies);
    // Only A's movie has a zone, at kSpot, carrying kToB. Red is the colour the painting test
    // reads at (100, 60) inside the map.
    writeMovie(movies, "a", Qt::red,
               QJsonArray{QJsonObject{{"id", 1},
                                      {"rect", QJsonArray{kSpot[0], kSpot[1], kSpot[2], kSpot[3]}},
                                      {"command", kToB}}});
    writeMovie(movies, "b", Qt::green);
    writeMovie(movies, "c", Qt::blue);
}

class AtlasPanel : public ::testing::Test {
protected:
    // Each test gets a fresh base in its own temporary folder. The container is 300×240 and the
    // panel is 250×198; the layout and painting tests derive every coordinate from these two
    // sizes.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        buildBase(dir.path());
        base = std::make_shared<outside::ContentBase>(dir.path());
        container.resize(300, 240);
        panel = new tlmAtlas(&container);
        panel->setGeometry(0, 0, 250, 198);
        container.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
        // Init runs after the container is exposed. It is what makes the player: a panel never
        // given Init has swfNAV() null, as TheMapPlayerIsMadeByInitWithoutMenuLoopPlayOrFocus
        // checks.
        panel->Init();
        // Every event is stored as a short string in the order it is raised. The tests then
        // compare whole lists such as {"Option 0 @400", "Text "}, where -1 stands for no document.
        QObject::connect(panel, &tlmAtlas::OptionClicked, panel, [this](qint32 i) {
            // The handlers read the panel's document: it is the new one already.
            const auto d = panel->Document();
            events << QStringLiteral("Option %1 @%2").arg(i).arg(d ? d->ID() : -1);
        });
        QObject::connect(panel, &tlmAtlas::TextChanged, panel,
                         [this](const QString& t) { events << "Text " + t; });
        QObject::connect(panel, &tlmAtlas::TextValidated, panel,
                         [this](const QString& t) { events << "Validated " + t; });
        QObject::connect(panel, &tlmAtlas::HotspotClicked, panel,
                         [this](const QString& c) { events << "Hotspot " + c; });
    }

    std::shared_ptr<outside::Document> doc(qint32 id) const { return base->GetDocument(id); }
    // Path of the role-7 movie. It is only ever called with A, B or C, the documents that have
    // one.
    QString movieOf(qint32 id) const { return doc(id)->Media(7)->FilePath(); }
    qint32 shownId() const { return panel->Document() ? panel->Document()->ID() : -1; }
    // Returns the events so far and empties the list, so each check sees only what its own action
    // raised.
    QStringList takeEvents() { return std::exchange(events, {}); }

    QTemporaryDir dir;
    std::shared_ptr<outside::ContentBase> base;
    QWidget container;
    tlmAtlas* panel = nullptr;
    QStringList events;
};

} // namespace

// One panel through the setter's cases in turn: which documents refresh the options and
// raise the two events, which leave the panel alone.
TEST_F(AtlasPanel, TheDocumentSetterRefreshesTheOptionsOnlyForANewMap) {
    const QString option0 = QStringLiteral("Option 0 @%1");
    // One step of the table. act does the action; events is the exact list it must raise; value is
    // Value() afterwards; mapOptionEnabled is option 1's Enabled(); shown is the panel's document
    // ID, or -1 for none.
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList events;
        qint32 value;
        bool mapOptionEnabled;
        qint32 shown;
    };
    // Returns a closure rather than calling setDocument, so the table can be built before any step
    // runs.
    const auto show = [this](qint32 id) { return [this, id] { panel->setDocument(doc(id)); }; };
    // The steps share one panel and run in order, so each step's expectations rest on the state
    // the step before it left. For example, B shown with Value 0 at step three raises nothing. The
    // later B after A with Value 1 resets Value to 0 and raises "Option 0 @401" and then the box's
    // text.
    const Step steps[] = {
        {"the first map after start", show(MapA), {option0.arg(MapA), "Text "}, 0, true, MapA},
        {"the same map again", show(MapA), {}, 0, true, MapA},
        {"a map without place names, all toponyms chosen", show(MapB), {}, 0, false, MapB},
        {"a new map with place names", show(MapA), {}, 0, true, MapA},
        {"\"carte affichée\" chosen from code", [this] { panel->setValue(1); }, {}, 1, true, MapA},
        {"the same map with \"carte affichée\"", show(MapA), {}, 1, true, MapA},
        {"a place sharing the map's names",
         show(PlaceA),
         {"Option 1 @410", "Text "},
         1,
         true,
         PlaceA},
        {"a map without a role-3 medium", show(MapC), {option0.arg(MapC), "Text "}, 0, false, MapC},
        {"an article", show(Article), {}, 0, false, MapC},
        {"back to A, then \"carte affichée\"",
         [&] {
             // Calls the closure made by show at once, so that setValue(1) comes after A is
             // loaded.
             show(MapA)();
             panel->setValue(1);
         },
         {},
         1,
         true,
         MapA},
        {"a map whose medium has no names",
         show(MapB),
         {option0.arg(MapB), "Text "},
         0,
         false,
         MapB},
        {"nothing", [this] { panel->setDocument(nullptr); }, {}, 0, false, -1},
        {"the first map after clearing", show(MapD), {option0.arg(MapD), "Text "}, 0, true, MapD},
        {"letters typed",
         [this] { panel->txtAtlas()->setText(QStringLiteral("Bri")); },
         {"Text Bri"},
         0,
         true,
         MapD},
        {"cleared again, then A: the box's text goes out",
         [&] {
             // The box's "Bri" survives clearing the document. The first map after that, A, raises
             // option 0 followed by "Text Bri", not an empty text.
             panel->setDocument(nullptr);
             show(MapA)();
         },
         {option0.arg(MapA), "Text Bri"},
         0,
         true,
         MapA},
    };
    // Each expectation carries the step's name, so a failure points at the step in the table.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(takeEvents(), s.events) << s.what;
        EXPECT_EQ(panel->Value(), s.value) << s.what;
        EXPECT_EQ(panel->optAtlas(1)->Enabled(), s.mapOptionEnabled) << s.what;
        EXPECT_EQ(shownId(), s.shown) << s.what;
    }
}

// A map without a role-3 medium has no place names: the option is off, not left as the
// map before set it (reading the missing list must not stop the update half-way).
TEST_F(AtlasPanel, AMapWithoutPlaceNamesDisablesTheMapOption) {
    // A first, so option 1 starts enabled. The check then proves that C turned it off rather than
    // leaving it as it was.
    panel->setDocument(doc(MapA));
    ASSERT_TRUE(panel->optAtlas(1)->Enabled());
    panel->setDocument(doc(MapC));
    EXPECT_FALSE(panel->optAtlas(1)->Enabled());
    // Both the option's own Enabled property and the Qt widget state must agree.
    EXPECT_FALSE(panel->optAtlas(1)->isEnabled());
}

TEST_F(AtlasPanel, NothingEmptiesTheMapAndOnlyMapsMarkTheDocumentChanged) {
    // The spy's first argument is the property's name. The checks below look for "Document" among
    // everything recorded.
    QSignalSpy changed(panel, &tlmControl::propertyChanged);
    panel->setDocument(doc(Article));
    EXPECT_FALSE(changed.contains(QVariantList{QStringLiteral("Document")}));
    panel->setDocument(doc(MapA));
    EXPECT_TRUE(changed.contains(QVariantList{QStringLiteral("Document")}));
    // Choosing option 1 and loading a movie first means the checks after clearing really see a
    // reset back to option 0 and an empty player.
    panel->setValue(1);
    ASSERT_FALSE(panel->swfNAV()->IsEmpty());

    changed.clear();
    panel->setDocument(nullptr);
    EXPECT_TRUE(panel->swfNAV()->IsEmpty());
    EXPECT_FALSE(panel->swfNAV()->Playing());
    EXPECT_EQ(panel->Value(), 0);
    EXPECT_TRUE(panel->optAtlas(0)->Value());
    EXPECT_FALSE(panel->optAtlas(1)->Value());
    EXPECT_EQ(panel->Document(), nullptr);
    EXPECT_TRUE(changed.contains(QVariantList{QStringLiteral("Document")}));
    // Clearing may raise other events, but none of them may speak of option 1.
    EXPECT_TRUE(takeEvents().filter("Option 1").isEmpty());
}

// The small map comes from the map's role 7, else from its first parent's; without either
// the movie shown stays.
TEST_F(AtlasPanel, TheSmallMapIsTheMapsOrItsParentsMovie) {
    // Cases run in order and each depends on the movie left by the one before. MapD has no movie
    // and no parent, so it keeps A's movie from PlaceA. PlaceD's parent MapD has none either, so
    // it keeps C's.
    const struct {
        qint32 id;
        qint32 movieFrom;
    } cases[] = {{MapB, MapB}, {PlaceA, MapA}, {MapD, MapA}, {MapC, MapC}, {PlaceD, MapC}};
    for (const auto& c : cases) {
        panel->setDocument(doc(c.id));
        EXPECT_EQ(panel->swfNAV()->Movie(), movieOf(c.movieFrom)) << c.id;
    }
    EXPECT_EQ(panel->swfNAV()->TotalFrames(), 1);
}

TEST_F(AtlasPanel, TheMapPlayerIsMadeByInitWithoutMenuLoopPlayOrFocus) {
    outside::FlashPlayer* swf = panel->swfNAV();
    ASSERT_NE(swf, nullptr);
    EXPECT_EQ(swf->parentWidget(), panel);
    EXPECT_FALSE(swf->Menu());
    EXPECT_FALSE(swf->Loop());
    EXPECT_FALSE(swf->Playing());
    EXPECT_EQ(swf->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(swf->isVisible());
    // A second Init must reuse the same player rather than add another, which the count of
    // FlashPlayer children confirms.
    panel->Init();
    EXPECT_EQ(panel->swfNAV(), swf);
    EXPECT_EQ(panel->findChildren<outside::FlashPlayer*>().size(), 1);

    // Before Init the panel has no player; the options are still refreshed.
    tlmAtlas early(&container);
    // A panel that never ran Init and has no player. setDocument still raises one OptionClicked,
    // and hide and show are exercised without a player.
    early.show();
    QSignalSpy options(&early, &tlmAtlas::OptionClicked);
    early.setDocument(doc(MapA));
    EXPECT_EQ(early.swfNAV(), nullptr);
    EXPECT_EQ(options.count(), 1);
    early.hide();
    early.show();
}

// Hidden, the panel loads no movie; shown, it loads the held map's again and raises nothing.
TEST_F(AtlasPanel, AHiddenPanelLoadsNothingAndItsShowReloadsWithoutEvents) {
    panel->setDocument(doc(MapA));
    takeEvents();
    panel->hide();
    // Hiding the panel empties the player and stops it.
    EXPECT_TRUE(panel->swfNAV()->IsEmpty());
    EXPECT_FALSE(panel->swfNAV()->Playing());

    // While hidden, a new map updates the document and the options but loads no movie. The movie
    // comes on the next show.
    panel->setDocument(doc(MapB));
    EXPECT_TRUE(panel->swfNAV()->IsEmpty());
    EXPECT_FALSE(panel->optAtlas(1)->Enabled()); // the options follow the map all the same
    EXPECT_EQ(shownId(), MapB);

    panel->show();
    EXPECT_EQ(panel->swfNAV()->Movie(), movieOf(MapB));
    EXPECT_EQ(shownId(), MapB);
    // A second show on a panel already shown reloads nothing and raises nothing.
    panel->show(); // already shown: nothing to do
    EXPECT_TRUE(takeEvents().isEmpty());

    // Only the panel's own hide counts: a hidden container leaves the map alone.
    container.hide();
    EXPECT_EQ(panel->swfNAV()->Movie(), movieOf(MapB));
    container.show();
    EXPECT_EQ(panel->swfNAV()->Movie(), movieOf(MapB));
    EXPECT_TRUE(takeEvents().isEmpty());
}

TEST_F(AtlasPanel, TheBoxTellsItsTextAndValidatesOnEitherEnter) {
    QLineEdit* box = panel->txtAtlas();
    container.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&container));
    panel->setFocus();
    // The panel's focus proxy is the box (checked in OptionsAndBoxHaveTheirLooks), so focusing the
    // panel lands in the box.
    ASSERT_EQ(QApplication::focusWidget(), box); // the panel's focus goes to its box

    QTest::keyClicks(box, QStringLiteral("br"));
    EXPECT_EQ(takeEvents(), (QStringList{"Text b", "Text br"}));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    // Backspacing "br" raises "Text b" for the first key and nothing for the one that empties the
    // box.
    EXPECT_EQ(takeEvents(), (QStringList{"Text b"})); // emptied: nothing

    // Enter goes no further than the box.
    int keysReachingContainer = 0;
    // Counts key presses that reach the container. It returns false, so the filter never swallows
    // an event; it only observes whether Enter leaks past the box.
    struct Counter : QObject {
        int* n;
        explicit Counter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress)
                ++*n;
            return false;
        }
    } counter(&keysReachingContainer);
    container.installEventFilter(&counter);
    // The surrounding spaces show that TextValidated trims its text while the box keeps the text
    // untouched.
    box->setText(QStringLiteral("  Haute-Lande "));
    takeEvents();
    QTest::keyClick(box, Qt::Key_Return);
    // Keypad Enter must validate exactly like Return.
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(takeEvents(), (QStringList{"Validated Haute-Lande", "Validated Haute-Lande"}));
    EXPECT_EQ(keysReachingContainer, 0);
    EXPECT_EQ(box->text(), QStringLiteral("  Haute-Lande "));
    container.removeEventFilter(&counter);

    // Focus that arrives selects the whole text.
    box->deselect();
    // The selection is removed and focus taken away first, so any selection seen after setFocus
    // comes from focus arriving.
    box->clearFocus();
    panel->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(box->selectedText(), QStringLiteral("  Haute-Lande "));
    EXPECT_EQ(box->selectionStart(), 0);
}

// A reader's click on an option raises both events, the box's text even when empty; code
// selects the options silently; a disabled option hears nothing.
TEST_F(AtlasPanel, AReadersClickOnAnOptionRaisesItsIndexThenTheText) {
    panel->setDocument(doc(MapA));
    takeEvents();
    // Clicks near the option's left edge at mid-height, as a reader would.
    const auto click = [](tlmRadio* r) {
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(4, r->height() / 2));
    };

    click(panel->optAtlas(1));
    EXPECT_EQ(takeEvents(), (QStringList{"Option 1 @400", "Text "}));
    EXPECT_EQ(panel->Value(), 1);
    EXPECT_FALSE(panel->optAtlas(0)->Value());

    panel->txtAtlas()->setText(QStringLiteral("Or"));
    takeEvents();
    click(panel->optAtlas(0));
    EXPECT_EQ(takeEvents(), (QStringList{"Option 0 @400", "Text Or"}));
    EXPECT_EQ(panel->Value(), 0);

    // Values other than 0 and 1 are folded: 2 reads back as 0 and 3 as 1. Setting the value from
    // code raises no event.
    panel->setValue(1);
    panel->setValue(2);
    EXPECT_EQ(panel->Value(), 0);
    panel->setValue(3);
    EXPECT_EQ(panel->Value(), 1);
    EXPECT_TRUE(takeEvents().isEmpty());

    panel->setDocument(doc(MapB)); // "carte affichée" disabled, option 0 chosen
    takeEvents();
    click(panel->optAtlas(1));
    EXPECT_TRUE(takeEvents().isEmpty());
    EXPECT_EQ(panel->Value(), 0);
}

// A click on the small map's zone sends its command, and the handler may load the next map
// into that same player.
TEST_F(AtlasPanel, TheMapsCommandsGoOutAsHotspotClicked) {
    panel->setDocument(doc(MapA));
    takeEvents();
    outside::FlashPlayer* swf = panel->swfNAV();
    // This handler runs after the fixture's own recorder and loads B into the same player during
    // the click.
    QObject::connect(panel, &tlmAtlas::HotspotClicked, panel,
                     [this](const QString&) { panel->setDocument(doc(MapB)); });
    // The zone's centre is (40, 40) in movie units. MovieToWidget turns it into the player's pixel
    // position for the click.
    const QPointF centre((kSpot[0] + kSpot[2]) / 2.0, (kSpot[1] + kSpot[3]) / 2.0);
    QTest::mouseClick(swf, Qt::LeftButton, {}, swf->MovieToWidget(centre).toPoint());
    // Loading B from inside the handler adds no option event, because option 0 is already chosen.
    EXPECT_EQ(takeEvents(), (QStringList{"Hotspot " + kToB}));
    EXPECT_EQ(swf->Movie(), movieOf(MapB));
    EXPECT_EQ(shownId(), MapB);

    // B's movie has no zone there: nothing.
    QTest::mouseClick(swf, Qt::LeftButton, {}, swf->MovieToWidget(centre).toPoint());
    EXPECT_TRUE(takeEvents().isEmpty());
}

TEST_F(AtlasPanel, ChildrenSitInTheirBandsWithBottomHeight26) {
    // With bottom height 26 on a 250×198 panel, the player is 221×124 at (16, 14), since 198 −
    // 2×26 − 22 = 124. The options are centred on 198 − 13 = 185 and the box on 198 − 39 = 159.
    // The box is 200 wide, which is 250 − 50.
    const QSize opt0 = panel->optAtlas(0)->size();
    const QSize opt1 = panel->optAtlas(1)->size();
    const int boxHeight = panel->txtAtlas()->height();
    // Rounds the top edge of a widget of height h centred on mid, for example mid 185 and h 15
    // give 178 after rounding 177.5.
    const auto centred = [](double mid, int h) {
        return static_cast<int>(std::nearbyint(mid - h / 2.0));
    };
    EXPECT_EQ(panel->swfNAV()->geometry(), QRect(16, 14, 250 - 29, 198 - 52 - 22));
    EXPECT_EQ(panel->optAtlas(0)->pos(), QPoint(25, centred(198 - 13, opt0.height())));
    EXPECT_EQ(panel->optAtlas(1)->pos(), QPoint(250 - 13 - opt1.width(), panel->optAtlas(0)->y()));
    EXPECT_EQ(panel->txtAtlas()->geometry(),
              QRect(25, centred(198 - 39, boxHeight), 200, boxHeight));
    // The captions fit their options.
    for (int i = 0; i < 2; ++i) {
        tlmRadio* r = panel->optAtlas(i);
        // Each option must be wide enough for its box, its margin and the whole caption in its own
        // font.
        EXPECT_GE(r->width(), r->BoxSize() + r->MarginH() +
                                  QFontMetrics(r->Font()).horizontalAdvance(r->Caption()))
            << i;
    }

    // Bottom height 30: the player is 198 − 60 − 22 = 116 high and the options are centred on 198
    // − 15 = 183. Widening the panel to 300 makes the box 250 wide.
    panel->setBottomHeight(30);
    EXPECT_EQ(panel->swfNAV()->geometry(), QRect(16, 14, 221, 198 - 60 - 22));
    EXPECT_EQ(panel->optAtlas(0)->y(), centred(198 - 15, opt0.height()));
    panel->resize(300, 250);
    EXPECT_EQ(panel->swfNAV()->geometry(), QRect(16, 14, 300 - 29, 250 - 60 - 22));
    EXPECT_EQ(panel->optAtlas(1)->x(), 300 - 13 - opt1.width());
    EXPECT_EQ(panel->txtAtlas()->width(), 250);
}

TEST_F(AtlasPanel, ThePanelPaintsItsBandsFramesAndTheBoxAroundTheMap) {
    panel->setDocument(doc(MapA));
    const QColor back = host::toQColor(0xFFF5F0), border = host::toQColor(0xC29484),
                 bottom = host::toQColor(0xEFDED6), upright = host::toQColor(0xD5B6A8);
    // SW 250, SH 198, BH 26: bands from 146; map 16..236 x 14..137.
    const struct {
        // The bands start at 198 − 2×26 = 146 and the separator is at 198 − 26 = 172. The map
        // spans 16..236 × 14..137, and its box is drawn one pixel outside that, at 15..237 ×
        // 13..138.
        int x, y;
        QColor colour;
        const char* what;
    } cases[] = {
        {5, 5, back, "back colour"},
        {5, 140, back, "between map and bands"},
        {0, 0, border, "outer frame, top left"},
        {249, 197, border, "outer frame, bottom right"},
        {249, 100, border, "outer frame, right"},
        {15, 13, border, "box around the map, top left"},
        {237, 138, border, "box around the map, bottom right"},
        {15, 80, border, "box, left"},
        {100, 138, border, "box, bottom"},
        {14, 80, back, "left of the box"},
        {100, 139, back, "below the box"},
        {5, 146, border, "upper band separator"},
        {5, 172, border, "lower band separator"},
        {240, 160, bottom, "upper band"},
        {5, 190, bottom, "lower band"},
        {10, 165, upright, "upright line"},
        {10, 180, upright, "upright line, lower band"},
        {10, 160, upright, "upright line, below the upper arm"},
        {10, 172, border, "upright line crossed by the separator"},
        {15, 159, border, "upper arm"},
        {15, 185, border, "lower arm"},
        {21, 157, border, "upper tick"},
        {21, 187, border, "lower tick"},
        {21, 170, bottom, "between the ticks"},
        {100, 60, QColor(Qt::red), "the map"},
    };
    // Each pixel check reports its name and position, so a wrong band or frame can be found.
    for (const auto& c : cases)
        EXPECT_EQ(pixel(panel, c.x, c.y), c.colour) << c.what << " (" << c.x << ", " << c.y << ")";

    // 0x0000FF paints red and 0x00FF00 paints green, so these colour values keep red in their low
    // byte.
    panel->setBorderColor(0x0000FF);
    EXPECT_EQ(pixel(panel, 0, 0), QColor(Qt::red));
    panel->setBottomColor(0x00FF00);
    EXPECT_EQ(pixel(panel, 5, 190), QColor(Qt::green));
    // The bottom colour is also passed to the options' back colour, so the options blend into the
    // band.
    EXPECT_EQ(panel->optAtlas(1)->BackColor(), 0x00FF00u);
}

TEST_F(AtlasPanel, OptionsAndBoxHaveTheirLooks) {
    for (int i = 0; i < 2; ++i) {
        tlmRadio* r = panel->optAtlas(i);
        EXPECT_EQ(r->Caption(),
                  i == 0 ? QStringLiteral("tous les toponymes") : QStringLiteral("carte affichée"));
        EXPECT_EQ(host::tag(r), QStringLiteral("Toponymes"));
        EXPECT_EQ(r->DrawShape(), 1);
        EXPECT_EQ(r->ForeColor(), 0x7D4123u);
        EXPECT_EQ(r->HiliteColor(), 0x7D4123u);
        EXPECT_EQ(r->DisableColor(), 0xBEBEBEu);
        EXPECT_EQ(r->AlignV(), 2);
        EXPECT_EQ(r->MarginH(), 4);
        EXPECT_EQ(r->Font().family(), QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(r->Font().pointSizeF(), 6.75);
        // 0xEFDED6 is also the default bottom colour in the painting test, so the options match
        // the band until setBottomColor changes both.
        EXPECT_EQ(r->BackColor(), 0xEFDED6u);
    }
    EXPECT_EQ(host::toolTipText(panel->txtAtlas()),
              QStringLiteral("Taper les premières lettres du toponyme"));
    EXPECT_DOUBLE_EQ(panel->txtAtlas()->font().pointSizeF(), 8.25);
    EXPECT_EQ(panel->focusProxy(), panel->txtAtlas());
    // Black on white, not the navigator's colours.
    EXPECT_EQ(panel->txtAtlas()->palette().color(QPalette::Base), QColor(Qt::white));
    // The box's palette is set to black on white.
    EXPECT_EQ(panel->txtAtlas()->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(AtlasPanel, StoredPropertiesReadInTheirOrderAndRoundTrip) {
    host::PropertyBag empty;
    // The log shows the keys read, in lowercase and in a fixed order. A panel with only defaults
    // writes an empty bag.
    panel->ReadProperties(empty);
    EXPECT_EQ(empty.readLog(), (QStringList{"bordercolor", "forecolor", "backcolor", "bottomcolor",
                                            "bottomheight", "value"}));
    host::PropertyBag written;
    panel->WriteProperties(written);
    EXPECT_TRUE(written.isEmpty()) << written.toText().toStdString();

    // Every value here differs from the defaults, so each one must be read, raise propertyChanged
    // in the same order, and then be written back.
    host::PropertyBag stored;
    stored.write(QStringLiteral("BorderColor"), QVariant::fromValue<quint32>(0x0000FF));
    stored.write(QStringLiteral("ForeColor"), QVariant::fromValue<quint32>(0x123456));
    stored.write(QStringLiteral("BackColor"), QVariant::fromValue<quint32>(0xFFFFFF));
    stored.write(QStringLiteral("BottomColor"), QVariant::fromValue<quint32>(0x00FF00));
    stored.write(QStringLiteral("BottomHeight"), 30);
    stored.write(QStringLiteral("Value"), 1);
    QSignalSpy changed(panel, &tlmControl::propertyChanged);
    panel->ReadProperties(stored);
    QStringList names;
    for (const auto& args : changed)
        names << args.at(0).toString();
    EXPECT_EQ(names, (QStringList{"BorderColor", "ForeColor", "BackColor", "BottomColor",
                                  "BottomHeight", "Value"}));
    EXPECT_EQ(panel->Value(), 1);
    EXPECT_EQ(panel->optAtlas(0)->ForeColor(), 0x123456u);
    EXPECT_EQ(panel->optAtlas(1)->BackColor(), 0x00FF00u);
    // 116 = 198 − 2×30 − 22 proves the stored BottomHeight of 30 was applied to the layout.
    EXPECT_EQ(panel->swfNAV()->height(), 198 - 60 - 22);
    host::PropertyBag again;
    panel->WriteProperties(again);
    // Writing the bag again must give back exactly what was stored, with nothing extra and nothing
    // dropped.
    EXPECT_EQ(again, stored);
}
