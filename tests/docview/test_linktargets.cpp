// The targets of the link commands ("per", "chi", "lnk", "web" and the navigation heads) and
// the presentation of an item by its type, on a small base made here, with the main window
// replaced by the recording actions.
#include "core/domain.h"
#include "docview/linkcommands.h"
#include "docview/linkfake.h"
#include "host/error.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "search/pageparams.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace doctype = domain::doctype;

// Gives googletest a printer for QString, so failed comparisons of QString values show the text in
// quotes and not raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using linktest::RecordingActions;

// The peer the interpreter lets in: it calls the heads' actions one by one.
class LinkTargetsTest : public ::testing::Test {
protected:
    // Ids of the documents that SetUpTestSuite writes into the base. The tests refer to them by
    // name; ids 611 to 613 are written as literals.
    enum : qint32 {
        Home = 0,
        ArtHome = 3,
        Volcan = 100,
        Ocean = 101,
        Sciences = 400, // children 401..403, consecutive
        Physique = 401,
        Chimie = 402,
        Biologie = 403,
        Arts = 500, // children 510, 512, 515: gaps
        Peinture = 510,
        Sculpture = 512,
        Danse = 515,
        OneChildRubric = 600,
        OnlyChild = 601,
        ThreeChildRubric = 610,
        MapRubric = 700, // type 47 with a map (role 3)
        LinksPage = 710, // type 50
        LinksDoc = 720,  // type 31
        Chronology = 290,
        Movie = 800,    // its media list answers hotspot lookups
        ResultsA = 950, // links 100, 401, 402
        ResultsB = 951, // links 401, 402, 100
        ResultsC = 952, // links 720, 401
        Atlas = 960,
    };

    // Builds the base once for the whole suite in a temporary folder. Every test then opens it
    // read-only through its own ContentBase in SetUp.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        outside::BaseWriter w(dir->filePath(QStringLiteral("talmora.db")));
        // Parts are set only when non-empty, so a record written without parts keeps whatever
        // DocumentRecord::of gave it.
        auto doc = [&](qint32 id, int type, const QString& title, const QString& part0 = {},
                       const QString& part1 = {}) {
            auto r = outside::DocumentRecord::of(id, type, title);
            if (!part0.isEmpty())
                r.part0 = part0;
            if (!part1.isEmpty())
                r.part1 = part1;
            w.addDocument(r);
        };
        doc(Home, doctype::kHome, QStringLiteral("Accueil"));
        doc(ArtHome, doctype::kHome, QStringLiteral("Accueil Art"));
        doc(Volcan, doctype::kArticle, QStringLiteral("Volcan"));
        doc(Ocean, doctype::kArticle, QStringLiteral("Océan"));
        doc(Chronology, doctype::kChronologyEntry, QStringLiteral("Chronologie"));
        // The chronology root is the document that chi opens: ChronologyHeads expects
        // showDocument(290@-1) after chronoGoToIndex.
        w.setRootDocument(doctype::kChronologyEntry, Chronology);

        // part0 is the label that showRubricLabel records ("Sciences"). part1 is the sub-list
        // caption that TheSubListTakesTheRubricsSecondPartAsCaption reads ("Disciplines").
        doc(Sciences, 4, QStringLiteral("Les sciences"), QStringLiteral("Sciences"),
            QStringLiteral("Disciplines"));
        // Children are added in this order. Chimie (402) is therefore at index 1 of the menu,
        // which here also equals 402 - 401.
        for (qint32 id : {Physique, Chimie, Biologie}) {
            doc(id, 7, QStringLiteral("Discipline %1").arg(id), QStringLiteral("D%1").arg(id));
            w.addChild(Sciences, id);
        }
        doc(Arts, 4, QStringLiteral("Les arts"));
        // With ids 510, 512 and 515, Danse is at index 2. Its id minus 510 would give 5, so the
        // expected index proves that the position comes from the list order.
        for (qint32 id : {Peinture, Sculpture, Danse}) {
            doc(id, 9, QStringLiteral("Art %1").arg(id), QStringLiteral("A%1").arg(id));
            w.addChild(Arts, id);
        }

        // The rubric itself has no links, but its only child links to 100 and 101. Presenting it
        // records SetDocList([100,101],...): the child's links, not the rubric's.
        doc(OneChildRubric, 42, QStringLiteral("Un seul"), QStringLiteral("Rubrique 1"));
        doc(OnlyChild, doctype::kArticle, QStringLiteral("Enfant unique"));
        w.addChild(OneChildRubric, OnlyChild);
        w.addLink(OnlyChild, Volcan);
        w.addLink(OnlyChild, Ocean);
        // This rubric also has its own link to Ocean. With three children the presentation lists
        // the children and records SetDocList(null,,0), so that own link never appears.
        doc(ThreeChildRubric, 42, QStringLiteral("Trois"), QStringLiteral("Rubrique 3"),
            QStringLiteral("Les trois"));
        w.addLink(ThreeChildRubric, Ocean);
        for (qint32 id : {611, 612, 613}) {
            doc(id, doctype::kArticle, QStringLiteral("Fille %1").arg(id));
            w.addChild(ThreeChildRubric, id);
        }

        // Presenting this rubric lists its own single link [100] with origin 10 and then records
        // showDocument(700@-1).
        doc(MapRubric, 47, QStringLiteral("Carte des volcans"), QStringLiteral("Carte"));
        w.addLink(MapRubric, Volcan);
        // This media record with role 3 is what the enum comment calls the map.
        w.addMedia({MapRubric, 3, 1, 0, {}, {}, {}});
        // A links page. Its presentation records setSubList(null,0,0), unlike the other rubrics.
        doc(LinksPage, doctype::kSectionHome, QStringLiteral("Liens"));
        w.addLink(LinksPage, Ocean);
        // A type 31 document with one link. Presenting it records ShowLinksInAssistant([100],720)
        // instead of showing the document.
        doc(LinksDoc, 31, QStringLiteral("Voir aussi"));
        w.addLink(LinksDoc, Volcan);

        doc(Movie, doctype::kArticle, QStringLiteral("Animation"));
        // The media list kept here is the one that Media(1)->List() returns in
        // ListHeadsLookUpTheHotspotsLowSixteenBits.
        const qint64 list = w.addMedia({Movie, 1, 1, 0, {}, {}, {}});
        // The second value is the local id that IndexOf matches: 10 here, and 4465 for Physique on
        // the next line, which is found at index 1.
        w.addHotspot(list, {Volcan, 10, 0, -1, {}, {}});
        w.addHotspot(list, {Physique, 4465, 0, -1, {}, {}});

        // The three result lists hold the same ids in different orders. Counting from zero, index
        // 2 is 402 in ResultsA and 100 in ResultsB, which is what the chr cases rely on.
        doc(ResultsA, doctype::kArticle, QStringLiteral("Résultats A"));
        for (qint32 id : {Volcan, Physique, Chimie})
            w.addLink(ResultsA, id);
        doc(ResultsB, doctype::kArticle, QStringLiteral("Résultats B"));
        for (qint32 id : {Physique, Chimie, Volcan})
            w.addLink(ResultsB, id);
        // ResultsC gives a links document at position 1 and a child rubric at position 2, used by
        // ListHeadsSkipAFailingPresentationStep.
        doc(ResultsC, doctype::kArticle, QStringLiteral("Résultats C"));
        for (qint32 id : {LinksDoc, Physique})
            w.addLink(ResultsC, id);
        doc(Atlas, doctype::kArticle, QStringLiteral("Atlas"));
        // The base must be finished before any test opens it in SetUp.
        w.finish();
    }
    // Deleting the QTemporaryDir removes the base file along with the folder.
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    // Opens a fresh base and fresh recording actions. Tests call SetUp() again inside loops,
    // because replacing acts clears the recorded calls, the shown document, the list, the
    // navigator flag and the mode.
    void SetUp() override {
        base = std::make_unique<outside::ContentBase>(dir->path());
        acts = std::make_unique<RecordingActions>(*base);
    }

    // Reads the document from the base opened in SetUp, not from the writer.
    LinkActions::DocPtr docOf(qint32 id) const { return base->GetDocument(id); }
    // Sets the document the actions report as shown; chr, nav and web read it.
    void show(qint32 id) { acts->doc = docOf(id); }

    // The heads' actions, as the dispatcher calls them (parameters already lower-cased).
    void per(const QString& params) { LinkCommands(*acts).per(params); }
    // Each helper wraps *acts in a new LinkCommands, so nothing held by a LinkCommands object
    // carries over from one call to the next.
    void chi(const QString& params) { LinkCommands(*acts).chi(params); }
    void lnk(const QString& params) { LinkCommands(*acts).lnk(params); }
    void web(const QString& params) { LinkCommands(*acts).web(params); }
    void navigate(const QString& head, const QString& params, const LinkActions::ListPtr& dl) {
        navigateWith(*acts, head, params, dl);
    }
    // Static so that the long-list test can drive actions built over another base.
    static void navigateWith(LinkActions& actions, const QString& head, const QString& params,
                             const LinkActions::ListPtr& dl) {
        LinkCommands(actions).navigate(head, params, dl);
    }
    void present(qint32 id) { LinkCommands(*acts).present(docOf(id)); }

    // The two calls that end a presentation in most expectations; tests append them or compare the
    // last two recorded calls.
    QStringList closingStep() const {
        return {QStringLiteral("setNavigator(1)"), QStringLiteral("updateResultCount()")};
    }

    // Owned by the fixture from SetUpTestSuite to TearDownTestSuite, outliving every test.
    static QTemporaryDir* dir;
    // Declared before acts, so at the end of a test acts is destroyed before the base it was built
    // on.
    std::unique_ptr<outside::ContentBase> base;
    std::unique_ptr<RecordingActions> acts;
};

QTemporaryDir* LinkTargetsTest::dir = nullptr;

namespace {

// Actions whose members named here fail as the main window's may (the link assistant
// before it exists, a result list that cannot be made).
class FailingActions : public RecordingActions {
public:
    using RecordingActions::RecordingActions;
    // Both flags start false, so FailingActions records exactly like RecordingActions until a test
    // sets one.
    bool failLinks = false;
    bool failDoclist = false;
    // The throw comes before the call to the base class, so a refused step leaves no entry in
    // calls. That is why the expected lists lack ShowLinksInAssistant or SetDocList.
    void ShowLinksInAssistant(const ListPtr& dl, const DocPtr& d) override {
        if (failLinks)
            throw host::Error(109, QStringLiteral("Fonction non disponible dans cette version"));
        RecordingActions::ShowLinksInAssistant(dl, d);
    }
    void SetDocList(const ListPtr& dl, const QString& title, qint32 origin) override {
        if (failDoclist)
            throw host::Error(103, QStringLiteral("Liste impossible"));
        RecordingActions::SetDocList(dl, title, origin);
    }
};

// navigatorShown seeds acts->nav. Across the cases, the last value recorded by setSubList follows
// it, except for the links page, which records 0 either way.
struct PresentCase {
    const char* what;
    qint32 id;
    bool navigatorShown;
    QStringList calls;
};

} // namespace

// When a list is given, SetDocList records the section prefix plus the item's title. When there is
// none, it records null, an empty title and 0. The origin is 10 for the map rubric and the links
// page, and 0 for the one-child rubric.
TEST_F(LinkTargetsTest, PresentsAnItemByItsType) {
    const QString sect = QStringLiteral("Encyclopédie - ");
    const QStringList closing = closingStep();
    const PresentCase cases[] = {
        {"an article is shown", Volcan, false, {QStringLiteral("showDocument(100@-1)")}},
        {"a links document opens the link assistant",
         LinksDoc,
         false,
         {QStringLiteral("ShowLinksInAssistant([100],720)")}},
        {"a sub-list rubric with one child lists that child's links", OneChildRubric, true,
         QStringList{
             QStringLiteral("showRubricLabel(Rubrique 1)"), QStringLiteral("setSubList(null,1,1)"),
             QStringLiteral("SetDocList([100,101],") + sect + QStringLiteral("Un seul,0)")} +
             closing},
        {"a sub-list rubric with three children lists them and empties the results",
         ThreeChildRubric, false,
         QStringList{QStringLiteral("showRubricLabel(Rubrique 3)"),
                     QStringLiteral("setSubList([611,612,613],1,0)"),
                     QStringLiteral("SetDocList(null,,0)")} +
             closing},
        {"a rubric with a map lists its own links and shows the map", MapRubric, true,
         QStringList{QStringLiteral("showRubricLabel(Carte des volcans)"),
                     QStringLiteral("setSubList(null,1,1)"),
                     QStringLiteral("SetDocList([100],") + sect +
                         QStringLiteral("Carte des volcans,10)"),
                     QStringLiteral("showDocument(700@-1)")} +
             closing},
        {"a links page keeps its rubric out of the navigator pane", LinksPage, true,
         QStringList{QStringLiteral("showRubricLabel(Liens)"),
                     QStringLiteral("setSubList(null,0,0)"),
                     QStringLiteral("SetDocList([101],") + sect + QStringLiteral("Liens,10)")} +
             closing},
        {"a child rubric marks its own row among consecutive siblings", Chimie, false,
         QStringList{QStringLiteral("showRubricMenu([401,402,403],1,D402)"),
                     QStringLiteral("setSubList([],1,0)"), QStringLiteral("SetDocList(null,,0)")} +
             closing},
        {"a child rubric marks its own row when the siblings' ids leave gaps", Danse, false,
         QStringList{QStringLiteral("showRubricMenu([510,512,515],2,A515)"),
                     QStringLiteral("setSubList([],1,0)"), QStringLiteral("SetDocList(null,,0)")} +
             closing},
        {"a rubric that is no child is a label over its children", Sciences, true,
         QStringList{QStringLiteral("showRubricLabel(Sciences)"),
                     QStringLiteral("setSubList([401,402,403],1,1)"),
                     QStringLiteral("SetDocList(null,,0)")} +
             closing},
    };
    for (const auto& c : cases) {
        // Resets the actions so each case starts with no recorded calls before its navigator flag
        // is set.
        SetUp();
        acts->nav = c.navigatorShown;
        present(c.id);
        EXPECT_EQ(acts->calls, c.calls) << c.what;
    }
}

TEST_F(LinkTargetsTest, TheSubListTakesTheRubricsSecondPartAsCaption) {
    LinkActions::ListPtr shown;
    // The recorded call shows the list's ids but not its caption, so this override keeps the list
    // that setSubList receives.
    struct Keeping : RecordingActions {
        using RecordingActions::RecordingActions;
        LinkActions::ListPtr* kept = nullptr;
        void setSubList(const ListPtr& dl, const QString& tag, bool visible) override {
            *kept = dl;
            RecordingActions::setSubList(dl, tag, visible);
        }
    };
    auto keeping = std::make_unique<Keeping>(*base);
    // kept must point somewhere before present is called, since the override writes through it
    // unconditionally.
    keeping->kept = &shown;
    // Replaces acts without calling SetUp, so present still reads from the base opened by the
    // fixture.
    acts = std::move(keeping);
    present(ThreeChildRubric);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Caption(), QStringLiteral("Les trois"));
    // The second present overwrites shown, so each caption checked belongs to the rubric presented
    // just before it.
    present(Sciences);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Caption(), QStringLiteral("Disciplines"));
}

// The failing SetDocList is swallowed. Its entry is absent, while the label, setSubList and the
// closing step remain. acts->nav is false here, so setSubList ends with 0.
TEST_F(LinkTargetsTest, SubListRubricsSkipAFailingResultList) {
    auto failing = std::make_unique<FailingActions>(*base);
    failing->failDoclist = true;
    FailingActions* f = failing.get();
    acts = std::move(failing);
    EXPECT_NO_THROW(present(OneChildRubric));
    EXPECT_EQ(f->calls, (QStringList{QStringLiteral("showRubricLabel(Rubrique 1)"),
                                     QStringLiteral("setSubList(null,1,0)")} +
                         closingStep()));
}

// A doc= parameter ignores the caller's list under every list head and records position 0 (@0),
// whereas x= positions record @-1.
TEST_F(LinkTargetsTest, DocItemOpensTheDocumentFromItsStartWhateverTheList) {
    const auto list = docOf(ResultsA)->Links();
    for (const char* head : {"atl", "chr", "mus", "nav", "me"}) {
        SetUp();
        navigate(QString::fromLatin1(head), QStringLiteral("doc=101"), list);
        EXPECT_EQ(acts->calls, QStringList{QStringLiteral("showDocument(101@0)")}) << head;
    }
}

// Under atl, an unknown id, a position past the three links, a position of 0 and a non-number all
// throw, and none records anything first. Compare ListHeadsTakeTheValueAsAPositionInAPlainList,
// where mus and me stay silent.
TEST_F(LinkTargetsTest, AnUnknownDocumentOrAPositionOutsideTheListReachesTheErrorBox) {
    const auto list = docOf(ResultsA)->Links();
    EXPECT_THROW(navigate(QStringLiteral("atl"), QStringLiteral("doc=999999"), list), host::Error);
    EXPECT_THROW(navigate(QStringLiteral("atl"), QStringLiteral("x=4"), list), host::Error);
    EXPECT_THROW(navigate(QStringLiteral("atl"), QStringLiteral("x=0"), list), host::Error);
    EXPECT_THROW(navigate(QStringLiteral("atl"), QStringLiteral("x=abc"), list), host::Error);
    EXPECT_THROW(lnk(QStringLiteral("doc=999999")), host::Error);
    EXPECT_TRUE(acts->calls.isEmpty()) << acts->calls.join(u';').toStdString();
}

// Positions count from 1: x=1 gives the first link of ResultsA, 100.
TEST_F(LinkTargetsTest, AtlTakesAOneBasedPosition) {
    navigate(QStringLiteral("atl"), QStringLiteral("x=1"), docOf(ResultsA)->Links());
    EXPECT_EQ(acts->calls, QStringList{QStringLiteral("showDocument(100@-1)")});
}

TEST_F(LinkTargetsTest, ListHeadsLookUpTheHotspotsLowSixteenBits) {
    const auto spots = docOf(Movie)->Media(1)->List();
    // Checks the data the lookup relies on: local id 4465 is at index 1 of the movie's list.
    ASSERT_EQ(spots->IndexOf(4465), 1);
    // 70001 & 0xFFFF = 4465: the second hotspot, a child rubric.
    navigate(QStringLiteral("mus"), QStringLiteral("x=70001"), spots);
    ASSERT_FALSE(acts->calls.isEmpty());
    // Physique is the first child of Sciences, hence index 0 and its part0 D401.
    EXPECT_EQ(acts->calls.first(), QStringLiteral("showRubricMenu([401,402,403],0,D401)"));
    EXPECT_EQ(acts->calls.mid(acts->calls.size() - 2), closingStep());

    // A local id no hotspot has: nothing at all.
    SetUp();
    // Only local ids 10 and 4465 exist in this list, so 99 matches nothing and even the closing
    // step is left out.
    navigate(QStringLiteral("mus"), QStringLiteral("x=99"), spots);
    EXPECT_TRUE(acts->calls.isEmpty()) << acts->calls.join(u';').toStdString();
}

// In a list without hotspots, x is used whole as a position counted from 1, not masked to 16 bits.
TEST_F(LinkTargetsTest, ListHeadsTakeTheValueAsAPositionInAPlainList) {
    {
        // A list long enough to hold entry 70000, which the low 16 bits would not reach.
        QTemporaryDir longDir;
        {
            outside::BaseWriter w(longDir.filePath(QStringLiteral("talmora.db")));
            w.addDocument(
                outside::DocumentRecord::of(1, doctype::kArticle, QStringLiteral("Remplissage")));
            w.addDocument(
                outside::DocumentRecord::of(2, doctype::kArticle, QStringLiteral("Cible")));
            w.addDocument(
                outside::DocumentRecord::of(3, doctype::kArticle, QStringLiteral("Longue liste")));
            // 70000 filler links put document 2 at position 70001, the position that x=70001
            // names.
            for (int i = 0; i < 70000; ++i)
                w.addLink(3, 1);
            w.addLink(3, 2);
            w.finish();
        }
        // A separate base and actions, destroyed at the end of this block, so the fixture's base
        // and acts stay untouched.
        outside::ContentBase longBase(longDir.path());
        RecordingActions longActs(longBase);
        navigateWith(longActs, QStringLiteral("mus"), QStringLiteral("x=70001"),
                     longBase.GetDocument(3)->Links());
        EXPECT_EQ(longActs.calls, QStringList{QStringLiteral("showDocument(2@-1)")});
    }

    // Beyond a short list: no item, only the closing step.
    SetUp();
    // ResultsA has three links. Position 70001 is past its end, so no item is shown but the
    // closing step is still recorded, where atl would throw.
    navigate(QStringLiteral("mus"), QStringLiteral("x=70001"), docOf(ResultsA)->Links());
    EXPECT_EQ(acts->calls, closingStep());

    // Not a number, or below 1: nothing.
    for (const char* params : {"x=abc", "x=0", "x=-3", "x"}) {
        SetUp();
        navigate(QStringLiteral("me"), QString::fromLatin1(params), docOf(ResultsA)->Links());
        EXPECT_TRUE(acts->calls.isEmpty()) << params;
    }
}

// With a null list and a home page shown, every list head records only the closing step for x=3.
TEST_F(LinkTargetsTest, WithoutACallersListAnItemOnlyShowsTheNavigator) {
    for (const char* head : {"atl", "chr", "mus", "nav", "me"}) {
        SetUp();
        show(Home);
        navigate(QString::fromLatin1(head), QStringLiteral("x=3"), nullptr);
        EXPECT_EQ(acts->calls, closingStep()) << head;
    }
}

TEST_F(LinkTargetsTest, ListHeadsSkipAFailingPresentationStep) {
    auto failing = std::make_unique<FailingActions>(*base);
    failing->failLinks = true;
    failing->failDoclist = true;
    FailingActions* f = failing.get();
    acts = std::move(failing);
    const auto list = docOf(ResultsC)->Links(); // 720 (links), 401 (child rubric)
    // The link assistant refuses: nothing else was to follow.
    EXPECT_NO_THROW(navigate(QStringLiteral("mus"), QStringLiteral("x=1"), list));
    EXPECT_TRUE(f->calls.isEmpty()) << f->calls.join(u';').toStdString();
    // The result list cannot be made: the rubric and the closing step still come.
    EXPECT_NO_THROW(navigate(QStringLiteral("mus"), QStringLiteral("x=2"), list));
    EXPECT_EQ(f->calls, (QStringList{QStringLiteral("showRubricMenu([401,402,403],0,D401)"),
                                     QStringLiteral("setSubList([],1,0)")} +
                         closingStep()));
    // The same failures under "atl" end the command.
    for (const char* params : {"x=1", "x=2"}) {
        // f stays valid because acts owns the same object and is not replaced in this test; only
        // its record is cleared.
        f->calls.clear();
        // Under atl, the same failures propagate as host::Error before the closing step, so
        // setNavigator(1) never appears.
        EXPECT_THROW(navigate(QStringLiteral("atl"), QString::fromLatin1(params), list),
                     host::Error)
            << params;
        EXPECT_FALSE(f->calls.contains(QStringLiteral("setNavigator(1)"))) << params;
    }
}

TEST_F(LinkTargetsTest, NavFromAHomePageSetsTheModeFirst) {
    const auto list = docOf(ResultsA)->Links(); // 100, 401, 402
    show(ArtHome);
    // ArtHome is a home page. Position 3 of ResultsA is 402, the second child of Sciences, giving
    // menu index 1 after setNavMode(30).
    navigate(QStringLiteral("nav"), QStringLiteral("x=3"), list);
    ASSERT_FALSE(acts->calls.isEmpty());
    EXPECT_EQ(acts->calls.first(), QStringLiteral("setNavMode(30)"));
    EXPECT_EQ(acts->calls.value(1), QStringLiteral("showRubricMenu([401,402,403],1,D402)"));

    // From an article, or under another head, the mode stays.
    for (const auto& [head, shown] : {std::pair{"nav", Volcan}, std::pair{"mus", ArtHome}}) {
        SetUp();
        show(shown);
        navigate(QString::fromLatin1(head), QStringLiteral("x=3"), list);
        // The mode keeps the value 10 that a fresh RecordingActions holds.
        EXPECT_EQ(acts->mode, 10) << head;
        EXPECT_FALSE(acts->calls.isEmpty()) << head;
        EXPECT_FALSE(acts->calls.first().startsWith(QStringLiteral("setNavMode"))) << head;
    }
}

TEST_F(LinkTargetsTest, ChrOpensASiblingAndSelectsTheResultRowThatShowsIt) {
    struct Case {
        const char* what;
        qint32 shown;
        qint32 results;
        QStringList calls;
    };
    const Case cases[] = {
        {"a child: its second sibling; entry 2 of the results is another",
         Physique,
         ResultsB,
         {QStringLiteral("showDocument(402@-1)")}},
        {"a child: its second sibling, which entry 2 of the results is",
         Physique,
         ResultsA,
         {QStringLiteral("showDocument(402@-1)"), QStringLiteral("selectResultRow(2)")}},
        {"no child: nothing opens, entry 2 is the shown document",
         Volcan,
         ResultsB,
         {QStringLiteral("selectResultRow(2)")}},
        {"no child: nothing opens, entry 2 is another", Volcan, ResultsA, {}},
    };
    for (const auto& c : cases) {
        SetUp();
        show(c.shown);
        // chr reads the actions' own result list; the caller passes nullptr.
        acts->list = docOf(c.results)->Links();
        // Under mus, chr=2 names Physique's second sibling, 402. Its row is then selected only if
        // index 2 of the results, counted from zero, holds the document now shown.
        navigate(QStringLiteral("mus"), QStringLiteral("chr=2"), nullptr);
        EXPECT_EQ(acts->calls, c.calls) << c.what;
    }
    // A sibling that is not there reaches the error box.
    SetUp();
    show(Physique);
    // Sciences has three children, so a ninth sibling does not exist and chr throws.
    EXPECT_THROW(navigate(QStringLiteral("chr"), QStringLiteral("chr=9"), nullptr), host::Error);
}

TEST_F(LinkTargetsTest, ChronologyHeads) {
    // An empty year, or an empty or non-numeric n, records nothing and does not throw.
    per(QStringLiteral("an="));
    chi(QStringLiteral("n=abc"));
    chi(QStringLiteral("n="));
    EXPECT_TRUE(acts->calls.isEmpty()) << acts->calls.join(u';').toStdString();

    per(QStringLiteral("an=1789"));
    chi(QStringLiteral("n=12"));
    EXPECT_EQ(acts->calls, (QStringList{QStringLiteral("setChronoDate(1789)"),
                                        QStringLiteral("chronoGoToIndex(12)"),
                                        QStringLiteral("showDocument(290@-1)")}));
    // A non-numeric year throws, while a non-numeric n above was silent.
    EXPECT_THROW(per(QStringLiteral("an=abc")), host::Error);
    // 99999999999 does not fit in 32 bits and throws rather than being truncated.
    EXPECT_THROW(chi(QStringLiteral("n=99999999999")), host::Error);
}

TEST_F(LinkTargetsTest, LnkOpensTheLinkAssistantOnlyOnADocumentWithLinks) {
    // Volcan has no links, so no assistant call is recorded.
    lnk(QStringLiteral("doc=") + QString::number(Volcan));
    EXPECT_TRUE(acts->calls.isEmpty());
    lnk(QStringLiteral("doc=") + QString::number(MapRubric));
    EXPECT_EQ(acts->calls, QStringList{QStringLiteral("ShowLinksInAssistant([100],700)")});
}

TEST_F(LinkTargetsTest, WebFillsTheDocPageWithTheLinksParametersAndTheTitle) {
    // The parameters come lower-cased; the title is the shown document's own.
    show(Atlas);
    const QString t = base->TemplateFolder() + QStringLiteral("qzdoc.htp");
    const QString p = base->PageFolder() + QStringLiteral("qzdoc.htm");
    // The parameters are split on & and rejoined with | in the recorded call, followed by docTitle
    // and dataPath.
    web(QStringLiteral("url=a&t=b"));
    EXPECT_EQ(acts->calls,
              QStringList{QStringLiteral("fillTemplate(%1,%2,%3)")
                              .arg(t, p,
                                   QStringLiteral("url=a|t=b|docTitle=Atlas|dataPath=") +
                                       base->DataPath())});
}

TEST_F(LinkTargetsTest, TheInterpreterHandsTheHeadsToTheirTargets) {
    // When DoCommandHotspot returns false, the only recorded call must be reportError carrying the
    // code of the first error the actions kept. When it returns true, the calls are not checked
    // here.
    if (!LinkCommands(*acts).DoCommandHotspot(QStringLiteral("qz:atl?doc=999999"), nullptr)) {
        EXPECT_EQ(acts->calls,
                  QStringList{QStringLiteral("reportError(%1)").arg(acts->errors.value(0).code())});
    }
    // Whatever the return value, the unknown id stops the command before the closing step.
    EXPECT_FALSE(acts->calls.contains(QStringLiteral("setNavigator(1)")));

    acts->calls.clear();
    show(Atlas);
    // Upper-case A and B come out as a and b, so the interpreter lower-cases the parameters before
    // handing them to web.
    EXPECT_TRUE(LinkCommands(*acts).DoCommandHotspot(QStringLiteral("qz:web?url=A&t=B"), nullptr));
    EXPECT_EQ(acts->calls,
              QStringList{QStringLiteral("fillTemplate(%1,%2,%3)")
                              .arg(base->TemplateFolder() + QStringLiteral("qzdoc.htp"),
                                   base->PageFolder() + QStringLiteral("qzdoc.htm"),
                                   QStringLiteral("url=a|t=b|docTitle=Atlas|dataPath=") +
                                       base->DataPath())});
}
