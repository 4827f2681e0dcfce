// The document display: every document handed to the main window, on the sample base and
// on small bases made here for what the sample does not hold.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/library.h"
#include "core/ui/errorhandler.h"
#include "core/ui/frmdialog.h"
#include "core/ui/frmmessage.h"
#include "docview/frmsecond.h"
#include "host/form.h"
#include "host/services.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/chrono/chronoview.h"
#include "outside/graph/graphview.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/media/mediaplayer.h"
#include "outside/textengine/medview.h"
#include "panels/tlmephemeride.h"
#include "search/frmsearchin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;

using DocPtr = std::shared_ptr<outside::Document>;

// The main window over a content base, initialised (the home page shown), with the
// history read back.
class DisplayWindow : public mainwindow_test::InitialisedMainWindow {
protected:
    // The context is set on the fetched document before it is handed to the window. -1 is the
    // default, used whenever a test gives no place.
    DocPtr doc(qint32 id, qint32 context = -1) {
        DocPtr d = g_ContentBase->GetDocument(id);
        d->SetContext(context);
        return d;
    }
    // Number of entries the history holds, compared before and after a display to see whether one
    // was added.
    int historyCount() const { return g_History->Count(); }
    // The history's current entry: its document and context.
    std::pair<qint32, qint32> current() const {
        // The id and context stored at the history's current position are returned as a pair, so
        // tests compare them with std::make_pair(id, context).
        const qint32 p = g_History->Position();
        return {g_History->ItemID(p), g_History->ItemContext(p)};
    }
};

// Unlike SmallDisplay, this fixture writes no base and opens the sample one.
class SampleDisplay : public DisplayWindow {
protected:
    void SetUp() override { openSample(); }
};

// What the sample lacks: a type-7 document, country maps with sheet links, a chronology
// page without text, a theme without classification links, a credit line with markup, an
// article whose text the title lacks. The base lives in tlm/ so that the folder can be
// taken away like a disc.
class SmallDisplay : public DisplayWindow {
protected:
    // These document numbers are written into the small base. The home page (0), the world map (8)
    // and the keyword holder (12) are written as literals instead.
    enum : qint32 {
        Article = 100,
        NoTopic = 101,
        Theme = 270,
        Interactive = 700, // type 7: its interactive version is on an absent disc
        Animation = 701,   // type 8 with the same media: the interactive version is not its
        ChronoPage = 11,
        ChronoEntry = 611,
        MapBoth = 30,
        MapCountry = 33,
        MapBare = 34,
        CountrySheet = 31,
        EconomySheet = 32,
        Extract = 40,
        Commented = 50,
        Uncommented = 51,
    };

    // Only media/disc1 is created, so disc 1 is found and disc 4 has no folder. The writer's block
    // ends before open() reads the base.
    void SetUp() override {
        QDir(root.path()).mkpath(QStringLiteral("tlm/media/disc1"));
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
            w.addDisc(1, QStringLiteral("Disque 1"), QStringLiteral("disc1"));
            w.addDisc(4, QStringLiteral("Disque 4"), QStringLiteral("disc4")); // never there
            // Gives a document a text topic and a media entry built like the lambda below's
            // record, with role 1, kind 1, disc 0 and no file name.
            auto text = [&](qint32 id, const QString& body) {
                w.addTopic(id, outside::TopicKind::Text, QString(), body);
                w.addMedia({id, 1, 1, 0, {}, {}, {}});
            };
            // Adds a media entry on the given disc, with a file name built from id and role. Role
            // 8 of document 700 is named "m700-8".
            auto media = [&](qint32 id, int role, int kind, int disc) {
                w.addMedia(
                    {id, role, kind, disc, QStringLiteral("m%1-%2").arg(id).arg(role), {}, {}});
            };
            w.addDocument(
                outside::DocumentRecord::of(0, doctype::kHome, QStringLiteral("Accueil")));
            text(0, QStringLiteral("<p>Accueil</p>"));
            w.addDocument(outside::DocumentRecord::of(8, doctype::kCountryMap,
                                                      QStringLiteral("Les pays du monde")));
            w.setRootDocument(doctype::kCountryMap, 8);
            media(8, 6, 2, 1);
            media(8, 3, 4, 1);

            w.addDocument(
                outside::DocumentRecord::of(Article, doctype::kArticle, QStringLiteral("Volcan")));
            text(Article, QStringLiteral("<p><a name=\"0x000\"></a>Le volcan gronde.</p>"));
            w.addDocument(outside::DocumentRecord::of(NoTopic, doctype::kArticle,
                                                      QStringLiteral("Sans texte")));
            w.addMedia({NoTopic, 1, 1, 0, {}, {}, {}});

            w.addDocument(
                outside::DocumentRecord::of(Theme, doctype::kTheme, QStringLiteral("Thème")));
            w.addLink(Theme, Article);
            media(Theme, 6, 2, 1);
            media(Theme, 5, 2, 1);

            for (qint32 id : {qint32(Interactive), qint32(Animation)}) {
                w.addDocument(outside::DocumentRecord::of(
                    id, id == Interactive ? doctype::kInteractivePiece : doctype::kAnimation,
                    QStringLiteral("Animation %1").arg(id)));
                media(id, 6, 2, 1);
                // The role-8 entry of both documents lies on disc 4, which has no folder, so only
                // a display that chooses that entry reaches the absent disc.
                media(id, 8, 4, 4);
                media(id, 5, 4, 1);
            }

            // A photo whose picture lies on the absent disc, with and without a commentary.
            for (qint32 id : {qint32(Commented), qint32(Uncommented)}) {
                w.addDocument(outside::DocumentRecord::of(id, doctype::kPhoto,
                                                          QStringLiteral("Photo %1").arg(id)));
                media(id, 6, 2, 1);
                // Both photos have their role-5 entry on disc 4. Only Commented also gets a
                // role-4, kind-7 entry on disc 1.
                media(id, 5, 2, 4);
                if (id == Commented)
                    media(id, 4, 7, 1);
            }

            w.addDocument(outside::DocumentRecord::of(ChronoPage, doctype::kChronologyEntry,
                                                      QStringLiteral("Chronologie")));
            w.setRootDocument(doctype::kChronologyEntry, ChronoPage);
            w.addDocument(outside::DocumentRecord::of(ChronoEntry, doctype::kChronologyEntry,
                                                      QStringLiteral("1789")));
            w.addChronoEvent({ChronoEntry, 1789, 7, 14, 0});
            // The chronology's layout reads its keyword holder.
            w.addDocument(outside::DocumentRecord::of(12, 36, QStringLiteral("Mots clés")));
            w.setRootDocument(36, 12);

            w.addDocument(outside::DocumentRecord::of(CountrySheet, doctype::kCountrySheet,
                                                      QStringLiteral("Fiche pays")));
            w.addDocument(outside::DocumentRecord::of(EconomySheet, doctype::kEconomySheet,
                                                      QStringLiteral("Économie")));
            // The three maps have the same media and differ only in the sheets they link: both,
            // the country sheet only, or none.
            for (qint32 id : {qint32(MapBoth), qint32(MapCountry), qint32(MapBare)}) {
                w.addDocument(outside::DocumentRecord::of(id, doctype::kCountryMap,
                                                          QStringLiteral("Carte %1").arg(id)));
                media(id, 6, 2, 1);
                media(id, 3, 4, 1);
            }
            w.addLink(MapBoth, CountrySheet);
            w.addLink(MapBoth, EconomySheet);
            w.addLink(MapCountry, CountrySheet);

            auto extract = outside::DocumentRecord::of(Extract, doctype::kMusicalExtract,
                                                       QStringLiteral("Air"));
            // The credit holds markup and an ampersand, so the label test can show that both reach
            // the label unchanged.
            extract.credit = QStringLiteral("<b>Image</b> : l'atelier & co");
            w.addDocument(extract);
            media(Extract, 6, 2, 1);
            media(Extract, 4, 7, 1);
            text(Extract, QStringLiteral("<p>Une mélodie.</p>"));
            w.finish();
        }
        open(root.filePath(QStringLiteral("tlm")));
    }
    // The DataPath key is cleared from the user-scope settings after the base teardown, so a value
    // left there by this run does not outlive the temporary folder.
    void TearDown() override {
        DisplayWindow::TearDown();
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Talmora", "CD-Talmora")
            .remove("DataPath");
    }
    QTemporaryDir root;
};

// isHidden reads only the widget's own hidden flag, so it answers even when the main window was
// never shown. isVisible would also need every parent to be shown.
bool ownVisible(const QWidget* w) {
    return !w->isHidden();
}

// Counts the times a widget is hidden.
struct HideCounter : QObject {
    explicit HideCounter(QWidget* w) { w->installEventFilter(this); }
    // The filter returns false, so each Hide event still reaches the widget. Only the count
    // changes.
    bool eventFilter(QObject*, QEvent* e) override {
        count += e->type() == QEvent::Hide ? 1 : 0;
        return false;
    }
    int count = 0;
};

} // namespace

// One row: a document handed to the window (after an optional preparation), what the
// window shows then and what the history records.
struct DisplayCase {
    // Passed to SCOPED_TRACE, so a failing row names itself.
    const char* name;
    qint32 id;
    // Set on the document before it is shown; -1 means no place.
    qint32 context;
    qint32 shown;      // the window's document afterwards
    qint32 recorded;   // the new history entry, -1 none
    qint32 anchor;     // m_DocAnchor afterwards
    const char* title; // nullptr: not checked
    // Runs after the home page is shown and before the row's document is. nullptr skips it.
    std::function<void(frmMain&)> prepare;
    // Runs after the common checks. nullptr skips it.
    std::function<void(frmMain&)> check;
};

// Rows share one window, so every row starts from the home page and undoes what would reach the
// next. The loop checks the shown document, the anchor, the history and the title, then the row's
// own check.
TEST_F(SampleDisplay, EachTypeTakesItsRoad) {
    const DisplayCase cases[] = {
        {"theme with a classification link: the node goes to the panel, whose list opens its "
         "first document",
         341, -1, 2001, 2001, -1, nullptr,
         [](frmMain& m) {
             // The panel is folded and the navigator closed beforehand, so the check can show that
             // the theme unfolded the one and opened the other.
             m.setNavMode(navmode::kMediaLibrary);
             ASSERT_TRUE(m.classif->Folded());
             ASSERT_FALSE(m.Navigator());
         },
         [](frmMain& m) {
             EXPECT_EQ(m.NavMode(), navmode::kEncyclopedia);
             EXPECT_FALSE(m.classif->Folded());
             EXPECT_TRUE(m.Navigator());
         }},
        {"classification node: mode 10, panel unfolded, navigator shown, the node's first "
         "document opened (no other one recorded)",
         7000, -1, 2105, 2105, -1, nullptr,
         [](frmMain& m) {
             m.setNavMode(navmode::kArt);
             m.classif->setFolded(true);
             m.setNavigator(false);
         },
         [](frmMain& m) {
             EXPECT_EQ(m.NavMode(), navmode::kEncyclopedia);
             EXPECT_FALSE(m.classif->Folded());
             EXPECT_TRUE(m.Navigator());
         }},
        {"keyword: its links become the list, whose first entry opens", 5001, -1, 2001, 2001, 1,
         nullptr, [](frmMain& m) { m.setNavMode(navmode::kMusic); },
         [](frmMain& m) {
             EXPECT_EQ(m.NavMode(), navmode::kEncyclopedia);
             ASSERT_NE(m.DocList(), nullptr);
             EXPECT_EQ(m.DocList()->Caption(), QStringLiteral("Mot clé: volcan"));
             EXPECT_EQ(m.DocList()->Count(), 7);
             EXPECT_EQ(m.SearchOrigin(), 0);
         }},
        {"part of type 31: the article at the part's value, the part recorded", 336, -1, 2001, 336,
         2, "Volcan", nullptr, nullptr},
        {"part of type 32", 337, -1, 2001, 337, 4, "Volcan", nullptr, nullptr},
        {"sources: the article shown and recorded, its sources window opened", 2501, -1, 2001, 2001,
         -1, "Volcan", [](frmMain& m) { m.m_secondWnd = m.adoptSecondWindow(new frmSecond(&m)); },
         [](frmMain& m) {
             // The sources window was adopted in prepare. hideForm closes it, so it is not still
             // open when the next rows run.
             ASSERT_TRUE(m.m_secondWnd);
             EXPECT_TRUE(m.m_secondWnd->isVisible());
             EXPECT_EQ(m.m_secondWnd->WindowType(), frmSecond::kSources);
             m.m_secondWnd->hideForm();
         }},
        {"chronology entry: the page shown and recorded, the event marked", 6003, -1, 11, 11, -1,
         "Chronologie", nullptr,
         [](frmMain& m) {
             // The page shown is 11, but the chronology selects the entry itself, 6003.
             EXPECT_EQ(m.qzChrono->selectedEvent(), 6003);
             EXPECT_TRUE(ownVisible(m.qzChrono));
             EXPECT_FALSE(m.cmdLegende->Enabled());
         }},
        {"chronology entry under a filter: the filter names the title", 6003, -1, 11, 11, -1,
         "Chronologie - Volcans", [](frmMain& m) { m.qzChrono->SetFilter(5114); }, nullptr},
        {"a filter the base does not know: the plain title", 6003, -1, 11, 11, -1, "Chronologie",
         [](frmMain& m) { m.qzChrono->SetFilter(424242); }, nullptr},
        {"graph page without media", 340, -1, 340, 340, -1, "Autour des volcans", nullptr,
         [](frmMain& m) {
             EXPECT_TRUE(ownVisible(m.qzGraph));
             ASSERT_NE(m.qzGraph->document(), nullptr);
             EXPECT_EQ(m.qzGraph->document()->ID(), 340);
             EXPECT_FALSE(m.cmdLegende->Enabled());
             EXPECT_FALSE(ownVisible(m.qzChrono));
         }},
        {"a photo in place of the article: the prompt of a search in the document hides", 4001, -1,
         4001, 4001, -1, nullptr,
         [](frmMain& m) {
             // A search window is created only when none exists yet. It is then set to search the
             // document and opened, so the check can show the photo hiding it.
             if (!m.m_searchWnd)
                 m.m_searchWnd = new frmSearchIn(&m, m);
             m.m_searchWnd->setWindowType(domain::scope::kDocument);
             m.m_searchWnd->SearchIn();
             ASSERT_TRUE(m.m_searchWnd->isVisible());
         },
         [](frmMain& m) { EXPECT_FALSE(m.m_searchWnd->isVisible()); }},
        {"neither thumbnail nor text: not shown", 20, -1, 0, -1, -1, nullptr, nullptr, nullptr},
        {"a musical extract without its text: its picture fills the media area, with its sound",
         4008, -1, 4008, 4008, -1, "Air de flûte", nullptr,
         [](frmMain& m) {
             EXPECT_FALSE(ownVisible(m.frmArticle));
             EXPECT_TRUE(ownVisible(m.picAMP));
             EXPECT_GT(m.picAMP->width(), 200);
             EXPECT_TRUE(m.wmpAMP->FileName().endsWith(QStringLiteral("flute.wav")))
                 << m.wmpAMP->FileName().toStdString();
             EXPECT_FALSE(m.cmdLegende->Enabled());
         }},
        {"article: shown at its context", 2001, 2, 2001, 2001, 2, "Volcan", nullptr,
         [](frmMain& m) {
             EXPECT_TRUE(ownVisible(m.frmArticle));
             EXPECT_TRUE(ownVisible(m.plMedia));
             EXPECT_FALSE(ownVisible(m.ephAccueil));
             EXPECT_TRUE(m.cmdSection->Enabled());
         }},
        {"the section button compares mode / 10 as a real number", 1, -1, 1, 1, -1, nullptr,
         [](frmMain& m) { m.setNavMode(15); },
         [](frmMain& m) { EXPECT_TRUE(m.cmdSection->Enabled()); }},
        {"a section's home page: its section button is off", 2, -1, 2, 2, -1, nullptr,
         [](frmMain& m) { m.setNavMode(navmode::kMediaLibrary); },
         [](frmMain& m) { EXPECT_FALSE(m.cmdSection->Enabled()); }},
        {"article without a position: the first of the hits held", 2001, -1, 2001, 2001, -1,
         "Volcan",
         [](frmMain& m) {
             // The shift builds a type mask holding the article type's bit. The hits for "volcan"
             // found over those articles are set before the article is shown without a context.
             const auto articles = g_ContentBase->SortedList(qint64(1) << doctype::kArticle);
             m.setHilites(articles->Hits(m.mvArticle->ScrollingPane(), QStringLiteral("volcan")));
         },
         [](frmMain& m) {
             ASSERT_TRUE(m.Hilites());
             EXPECT_GE(m.Hilites()->Count(), 2);
             EXPECT_EQ(m.Hilites()->Position(), 0);
             // The hits are cleared, so later rows do not start with them.
             m.setHilites(nullptr);
         }},
        {"home page: almanac shown, navigator closed", 0, 5, 0, 0, 5, nullptr,
         [](frmMain& m) { m.setNavigator(true); },
         [&](frmMain& m) {
             // The home page was already the current entry, so context 5 is written into that
             // entry instead of a new one, as the pair (0, 5) shows.
             EXPECT_TRUE(ownVisible(m.ephAccueil));
             EXPECT_FALSE(m.Navigator());
             EXPECT_EQ(current(), std::make_pair(0, 5));
         }},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each row from the home page makes `before` the home entry, so every row is
        // measured from the same history state.
        main->showDocument(doc(0, -1)); // a known start: the home page
        const std::pair<qint32, qint32> before = current();
        const int count = historyCount();
        if (c.prepare)
            c.prepare(*main);
        main->showDocument(doc(c.id, c.context));
        EXPECT_EQ(main->DocumentID(), c.shown);
        EXPECT_EQ(main->state().m_DocAnchor, c.anchor);
        // A negative recorded value means the history must stay untouched: same count, same
        // current entry.
        if (c.recorded < 0) {
            EXPECT_EQ(historyCount(), count);
            EXPECT_EQ(current(), before);
        } else {
            // The history's current entry takes a new context when it is that document.
            EXPECT_EQ(historyCount(), count + (before.first == c.recorded ? 0 : 1));
            // For the home-page row, before.first and recorded are both 0, so the count stays. For
            // the article row, 2001 differs from 0, so the count grows by one.
            EXPECT_EQ(current().first, c.recorded);
        }
        if (c.title) {
            EXPECT_EQ(main->lblTitle->Caption(), QString::fromUtf8(c.title));
        }
        if (c.check)
            c.check(*main);
        // Messages are checked and cleared for each row, so one row's message cannot fail the
        // next.
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        messages.clear();
        // Two rows set a chronology filter. Resetting it after each row keeps their title from
        // reaching later chronology rows.
        main->qzChrono->SetFilter(-1);
    }
}

// A null document leaves document 0, the home page from initialisation, and adds no history entry.
TEST_F(SampleDisplay, NothingChangesNothing) {
    const int count = historyCount();
    main->showDocument(nullptr);
    EXPECT_EQ(main->DocumentID(), 0);
    EXPECT_EQ(historyCount(), count);
}

TEST_F(SampleDisplay, APartRecordsItselfWithItsOwnContext) {
    // Part 336 is given context 7. The window shows its article 2001 at the part's value 2, while
    // the history records 336 with context 7.
    DocPtr part = doc(336, 7);
    main->showDocument(part);
    EXPECT_EQ(main->DocumentID(), 2001);
    EXPECT_EQ(main->Document()->Context(), 2);
    // The part keeps its own context in the history; showing it again redirects again.
    EXPECT_EQ(current(), std::make_pair(336, 7));
}

TEST_F(SampleDisplay, LinksPagesLeaveTheWindowAsItWas) {
    // Only the links page is filled with the document's title and number, and opened.
    host::RecordingPageOpener opener;
    host::ServiceOverride<host::PageOpener> useOpener(opener);
    // The page path is compared in canonical form, since the opener is expected to receive the
    // resolved file.
    const QString page = g_ContentBase->PageFolder() + QStringLiteral("qzlinks.htm");
    for (const auto& [id, title] : {std::pair<qint32, QString>{339, "Liens : volcans du monde"},
                                    {8001, "La Terre et ses paysages"}}) {
        SCOPED_TRACE(id);
        messages.clear();
        opener.opened.clear();
        const int count = historyCount();
        const QString caption = main->lblTitle->Caption();
        main->showDocument(doc(id));
        // Document 0 is still the one from initialisation, so the links page changed nothing in
        // the window.
        EXPECT_EQ(main->DocumentID(), 0);
        EXPECT_EQ(main->lblTitle->Caption(), caption);
        EXPECT_EQ(historyCount(), count);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(QFileInfo(page).canonicalFilePath()));
        QFile filled(page);
        ASSERT_TRUE(filled.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(filled.readAll());
        EXPECT_TRUE(html.contains("<h1>" + title.toHtmlEscaped() + "</h1>")) << html.toStdString();
        EXPECT_TRUE(html.contains(QString::number(id)));
    }
}

TEST_F(SampleDisplay, WithoutPositionTheArticleOpensAtPartZero) {
    // The window is sized and shown, so the viewer's scroll positions are real.
    main->resize(800, 600);
    main->show();
    // Shown once first, so that the article frame is up for the jumps compared.
    main->showDocument(doc(2001, 1));
    main->showDocument(doc(2001, 0));
    ASSERT_EQ(main->DocumentID(), 2001);
    // The scroll position of part 0 is the baseline that a display without a place must return to.
    const int atPartZero = main->mvArticle->ScrollY();
    main->showDocument(doc(2001, 3));
    // Part 3 lies further down, so the return to part 0 in the next step can be seen.
    ASSERT_GT(main->mvArticle->ScrollY(), atPartZero);
    main->showDocument(doc(2001, -1));
    // A context of -1 gives the part-0 scroll, keeps -1 as the anchor, and records -1 in the
    // history.
    EXPECT_EQ(main->state().m_DocAnchor, -1);
    EXPECT_EQ(main->mvArticle->ScrollY(), atPartZero);
    EXPECT_EQ(current(), std::make_pair(2001, -1));
}

TEST_F(SampleDisplay, TheSameDocumentAtTheSamePlaceChangesNothing) {
    main->resize(800, 600);
    main->show();
    main->showDocument(doc(2001, -1));
    const int count = historyCount();
    // The viewer is scrolled by hand, so the test can show that the same document at the same
    // place leaves the scroll alone.
    main->mvArticle->ScrollTo(0, 200);
    const int scrolled = main->mvArticle->ScrollY();
    ASSERT_GT(scrolled, 0);
    main->showDocument(doc(2001, -1));
    EXPECT_EQ(historyCount(), count);
    EXPECT_EQ(main->mvArticle->ScrollY(), scrolled);
    // Another place in it is shown, and the history's entry takes that place.
    main->showDocument(doc(2001, 2));
    EXPECT_EQ(main->state().m_DocAnchor, 2);
    EXPECT_NE(main->mvArticle->ScrollY(), scrolled);
    EXPECT_EQ(current(), std::make_pair(2001, 2));
}

TEST_F(SampleDisplay, AVideoOnAnAbsentDiscLeavesThePreviousDocumentSilently) {
    // Document 2002, titled "Océan", is shown first as the document that must remain after the
    // video fails.
    main->showDocument(doc(2002));
    const int count = historyCount();
    main->showDocument(doc(4010));
    EXPECT_EQ(main->DocumentID(), 2002);
    EXPECT_EQ(main->lblTitle->Caption(), QStringLiteral("Océan"));
    EXPECT_EQ(historyCount(), count);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // discRequests counts the disc requests the fixture receives. Zero means the absent disc was
    // not asked for.
    EXPECT_EQ(discRequests, 0);
}

TEST_F(SampleDisplay, AClearedViewerTitleIsLocatedAgainAndTheJumpRetried) {
    const int count = historyCount();
    // Clearing the viewer's title path makes the first jump fail. The window locates the title
    // again, equal to the base's TitlePath, retries, and records one entry.
    main->mvArticle->setTitlePath(QString());
    main->showDocument(doc(2001, 2));
    EXPECT_EQ(main->DocumentID(), 2001);
    EXPECT_EQ(main->mvArticle->TitlePath(), g_ContentBase->TitlePath());
    EXPECT_GT(main->mvArticle->Topic(), 0);
    EXPECT_EQ(historyCount(), count + 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SampleDisplay, Buttons) {
    struct Row {
        qint32 id;
        bool som;
        bool sourcesVisible, sourcesEnabled;
        bool sourcesBesideStop; // Left taken from cmdStop, else from frmCmdHilites
        bool planisphere;
    };
    const Row rows[] = {
        {2001, true, true, true, false, true},    // article with summary and sources
        {322, false, true, true, true, true},     // picture with animation and sources
        {4001, false, false, false, false, true}, // photo
        {8, false, false, false, false, false},   // the world map
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        main->showDocument(doc(r.id));
        ASSERT_EQ(main->DocumentID(), r.id);
        EXPECT_EQ(ownVisible(main->cmdSom), r.som);
        EXPECT_EQ(main->cmdSom->Enabled(), r.som);
        EXPECT_EQ(ownVisible(main->cmdSources), r.sourcesVisible);
        EXPECT_EQ(main->cmdSources->Enabled(), r.sourcesEnabled);
        // cmdSources is expected to end on its neighbour's x, so its left edge is right - width +
        // 1. A neighbour at 500 and a width of 60 give 441, with the last pixel at 500.
        const int right = r.sourcesBesideStop ? main->cmdStop->x() : main->frmCmdHilites->x();
        EXPECT_EQ(main->cmdSources->x(), right - main->cmdSources->width() + 1);
        EXPECT_EQ(main->cmdPlanisphere->Enabled(), r.planisphere);
    }
}

TEST_F(SampleDisplay, AMusicalExtractShowsItsCreditLine) {
    main->showDocument(doc(4004));
    ASSERT_EQ(main->DocumentID(), 4004);
    EXPECT_EQ(main->lblCopyright->text(),
              QStringLiteral("Image: Violon dans l'atelier du luthier"));
    EXPECT_TRUE(ownVisible(main->lblCopyright));
    // Shown as a commented picture: no caption window, no hit frame.
    EXPECT_FALSE(main->cmdLegende->Enabled());
    EXPECT_FALSE(ownVisible(main->frmCmdHilites));
    // A photo has none.
    main->showDocument(doc(4001));
    EXPECT_TRUE(main->lblCopyright->text().isEmpty());
    EXPECT_FALSE(ownVisible(main->lblCopyright));
}

TEST_F(SampleDisplay, AnOpenSourcesWindowFollowsTheSourcesDocument) {
    // The sources window is made visible before 2501 is shown, so the test can see whether the
    // display hides it.
    main->m_secondWnd = main->adoptSecondWindow(new frmSecond(main));
    main->m_secondWnd->show();
    main->showDocument(doc(2501));
    EXPECT_EQ(main->DocumentID(), 2001);
    // The article's sources button is enabled: the window is not hidden.
    EXPECT_TRUE(main->m_secondWnd->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SmallDisplay, AThemeWithoutClassificationLinksIsShownAsItself) {
    // Without classification links the theme is shown as itself, and the panel stays folded.
    main->showDocument(doc(Theme));
    EXPECT_EQ(main->DocumentID(), Theme);
    EXPECT_EQ(current().first, Theme);
    EXPECT_TRUE(main->classif->Folded());
}

TEST_F(SmallDisplay, AChronologyPageWithoutMediaIsShown) {
    // The entry opens chronology page 11 even though the page has no media, and the chronology
    // selects the entry.
    main->showDocument(doc(ChronoEntry));
    EXPECT_EQ(main->DocumentID(), ChronoPage);
    EXPECT_EQ(current().first, ChronoPage);
    EXPECT_EQ(main->qzChrono->selectedEvent(), ChronoEntry);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SmallDisplay, TheChosenMediaIsProbedForItsDisc) {
    // Media on an absent disc stop the display silently when they are the ones chosen and
    // probed: a type 7 plays its interactive version first (a type 8 does not), and the
    // main media's disc is not probed when a commentary comes with it.
    struct Row {
        qint32 id;
        bool shown;
    };
    for (const Row& row : {Row{Interactive, false}, Row{Animation, true}, Row{Uncommented, false},
                           Row{Commented, true}}) {
        SCOPED_TRACE(row.id);
        // The home page comes first in every row, so a display that stops leaves document 0.
        main->showDocument(doc(0));
        main->showDocument(doc(row.id));
        EXPECT_EQ(main->DocumentID(), row.shown ? row.id : 0);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SmallDisplay, ACountryMapEnablesTheSheetsItLinks) {
    struct Row {
        qint32 id;
        bool country, economy;
    };
    for (const Row& r : {Row{MapBoth, true, true}, Row{MapCountry, true, false},
                         Row{MapBare, false, false}, Row{Article, false, false}}) {
        SCOPED_TRACE(r.id);
        // Both buttons are enabled before each row, so a display that turns one off can be seen.
        // Article is the non-map row.
        main->cmdFichePays->setEnabled(true);
        main->cmdFicheEconomie->setEnabled(true);
        main->showDocument(doc(r.id));
        ASSERT_EQ(main->DocumentID(), r.id);
        EXPECT_EQ(main->cmdFichePays->Enabled(), r.country);
        EXPECT_EQ(main->cmdFicheEconomie->Enabled(), r.economy);
    }
}

TEST_F(SmallDisplay, ACreditLineIsPlainText) {
    main->showDocument(doc(Extract));
    ASSERT_EQ(main->DocumentID(), Extract);
    // In plain-text format the markup and the ampersand are shown as written, not interpreted.
    EXPECT_EQ(main->lblCopyright->textFormat(), Qt::PlainText);
    EXPECT_EQ(main->lblCopyright->text(), QStringLiteral("<b>Image</b> : l'atelier & co"));
}

TEST_F(SmallDisplay, AJumpThatRelocationCannotMendIsReportedOnce) {
    qint64 now = 1000000;
    bool moving = false;
    int asked = 0;
    // The clock counts each read. While moving is false it stays at 1000000; once it is true each
    // read moves it 10000 further.
    g_ContentBase->SetClock([&] {
        ++asked;
        return moving ? now += 10000 : now;
    });
    // The title lacks the article's text: located again, the jump fails again, and the
    // content base's give-up rule ends it with one message.
    const int count = historyCount();
    main->showDocument(doc(NoTopic));
    EXPECT_EQ(main->DocumentID(), 0);
    EXPECT_EQ(historyCount(), count);
    EXPECT_EQ(messages.size(), 1) << messages.join('|').toStdString();

    // A content base that never gives up: the retries are bounded all the same, and the
    // last failure is said once.
    moving = true;
    asked = 0;
    messages.clear();
    main->showDocument(doc(NoTopic));
    EXPECT_EQ(main->DocumentID(), 0);
    // With the moving clock the retries stop at the round limit, so the clock is read
    // kDataStepRounds - 1 times.
    EXPECT_EQ(asked, kDataStepRounds - 1);
    EXPECT_EQ(messages.size(), 1) << messages.join('|').toStdString();
}

TEST_F(SmallDisplay, ACancelledDiscRequestStopsWhereTheDisplayWas) {
    // Article is shown first as the place the display must stay at when the request is cancelled.
    main->showDocument(doc(Article));
    ASSERT_EQ(main->DocumentID(), Article);
    const int count = historyCount();
    // The data go away, as a disc taken out; the reader cancels the disc request.
    ASSERT_TRUE(QDir(root.path()).rename(QStringLiteral("tlm"), QStringLiteral("tlm2")));
    // Clearing the title path forces a relocation, which now finds no data and asks for the disc.
    main->mvArticle->setTitlePath(QString());
    main->showDocument(doc(0, 3));
    // One disc request is made and cancelled. The window keeps Article, the history is unchanged,
    // and one message reports the missing data.
    EXPECT_EQ(discRequests, 1);
    EXPECT_EQ(main->DocumentID(), Article);
    EXPECT_EQ(historyCount(), count);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), QStringLiteral("Les données ne sont pas disponibles"));
}

TEST_F(SampleDisplay, TheArticleFrameStaysUpBetweenTwoArticles) {
    // The window is shown, so isVisible on the article frame reflects whether it is up on screen.
    main->show();
    main->showDocument(doc(2001));
    ASSERT_TRUE(main->frmArticle->isVisible());
    // The counter is installed after the frame is up, so only hides caused by later displays are
    // counted.
    HideCounter hides(main->frmArticle);
    main->showDocument(doc(2002));
    // From one article to another the frame is never hidden.
    EXPECT_EQ(hides.count, 0);
    // A part shows its article but is recorded as itself: the two answers differ, the frame
    // goes down and comes up again.
    main->showDocument(doc(337));
    ASSERT_EQ(main->DocumentID(), 2001);
    EXPECT_EQ(hides.count, 1);
    EXPECT_TRUE(main->frmArticle->isVisible());
}
