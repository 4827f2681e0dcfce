// The keyword search over the real main window and a small base made here: one row per
// road from a typed expression to a result list, the relocation of lost data, the forms
// and Internet offers, "Préciser la recherche" after a search, and typed expressions
// that must stay text.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/ui/frmdialog.h"
#include "core/ui/frmmessage.h"
#include "docview/frmsecond.h"
#include "host/error.h"
#include "host/form.h"
#include "host/services.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"
#include "search/frmphon.h"
#include "search/frmsearchin.h"
#include "search/frmthesaurus.h"
#include "search/keywordsearch.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;

// A base whose keywords and texts make each road happen: "volcan" an exact keyword,
// "basaltes" a variant, "eruption" and "photosynth" one partial keyword each (found in
// the texts or not), "guerre" and "guer" three partial keywords (found in the texts or
// not), "volcanologie" a word of the sources only (out of the searched groups).
class KeywordSearch : public mainwindow_test::InitialisedMainWindow {
protected:
    enum : qint32 {
        Volcan = 100,
        Basalte = 101,
        CentAns = 102,
        Religion = 103,
        Chlorophylle = 104,
        Fissures = 105,
        Sources = 106,
        Before = 800, // the list standing before each search
        KwVolcan = 900,
        KwBasalte = 901,
        KwEruption = 902,
        KwPhotosynthese = 903,
        KwCentAns = 904,
        KwReligion = 905,
        KwFroide = 906,
    };

    void SetUp() override {
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
            mainwindow_test::addHomeAndWorldMap(w);
            auto article = [&](qint32 id, const QString& title, const QString& text,
                               int type = 17) {
                w.addDocument(outside::DocumentRecord::of(id, type, title));
                w.addTopic(id, outside::TopicKind::Text, QString(),
                           QStringLiteral("<p><a name=\"0x000\"></a>%1</p>").arg(text));
                w.addMedia({id, 1, 1, 0, {}, {}, {}});
            };
            article(Volcan, QStringLiteral("Le volcan"),
                    QStringLiteral("Le volcan crache sa lave lors d'une éruption."));
            article(Basalte, QStringLiteral("Basalte"),
                    QStringLiteral("Une roche née de la lave refroidie."));
            article(CentAns, QStringLiteral("Cent Ans"),
                    QStringLiteral("La guerre dura plus de cent ans."));
            article(Religion, QStringLiteral("Religions"),
                    QStringLiteral("Huit guerres en France au seizième siècle."));
            article(Chlorophylle, QStringLiteral("Chlorophylle"),
                    QStringLiteral("Le pigment vert des plantes."));
            article(Fissures, QStringLiteral("Fissures"),
                    QStringLiteral("Une éruption le long d'une fente."));
            article(Sources, QStringLiteral("Bibliographie"),
                    QStringLiteral("Traité de volcanologie."), 24);
            auto keyword = [&](qint32 id, const QString& title, QList<qint32> links) {
                w.addDocument(outside::DocumentRecord::of(id, doctype::kKeyword, title));
                w.addKeyword(id);
                for (qint32 to : links)
                    w.addLink(id, to);
            };
            keyword(KwVolcan, QStringLiteral("volcan"), {Volcan, Basalte});
            keyword(KwBasalte, QStringLiteral("basalte"), {Basalte});
            w.addKeywordForm(KwBasalte, QStringLiteral("basaltes"));
            keyword(KwEruption, QStringLiteral("Éruption fissurale"), {Fissures});
            keyword(KwPhotosynthese, QStringLiteral("Photosynthèse"), {Chlorophylle});
            keyword(KwCentAns, QStringLiteral("Guerre de Cent Ans"), {CentAns});
            keyword(KwReligion, QStringLiteral("Guerres de religion"), {Religion});
            keyword(KwFroide, QStringLiteral("Guerre froide"), {CentAns, Religion});
            w.addDocument(outside::DocumentRecord::of(Before, 47, QStringLiteral("Avant")));
            w.addLink(Before, Chlorophylle);
            w.finish();
        }
        open(root.filePath(QStringLiteral("tlm")));
        showWindow();
        mainwindow_test::addSecondaryWindows(main);
        main->m_searchWnd = new frmSearchIn(main, *main);
        // A section whose lists do not open their first entry: what the search hands the
        // main window stays the current list, whatever document it holds.
        main->setNavMode(navmode::kArt);
    }
    void TearDown() override {
        InitialisedMainWindow::TearDown();
        delete frmThesaurus::existing();
    }

    frmThesaurus* thesaurus() const { return frmThesaurus::instance(); }

    // A search as the search bar starts it.
    bool search(QString& expr) {
        qint32 mode = main->NavMode();
        return thesaurus()->Search(main->mvArticle, expr, mode);
    }

    // The state every row starts from: a list of another search standing, no hits, the
    // keyword window hidden, nothing seen.
    void startOver() {
        main->SetDocList(g_ContentBase->GetDocument(Before)->Links(), QStringLiteral("avant"), 10);
        main->setHilites(nullptr);
        thesaurus()->hideForm();
        formsOffered.clear();
        offers.clear();
        otherMessages.clear();
    }

    // The windows that the keyword window takes the place of, open: the scope prompt, the
    // secondary window and the summary window.
    void showSideWindows() {
        main->m_searchWnd->setWindowType(domain::scope::kDocument);
        main->m_searchWnd->SearchIn();
        main->m_secondWnd->show();
        main->m_somWnd->show();
    }
    bool sideWindowsShown() const {
        return main->m_searchWnd->isVisible() || main->m_secondWnd->isVisible() ||
               main->m_somWnd->isVisible();
    }
    void hideSideWindows() {
        main->m_searchWnd->hide();
        main->m_secondWnd->hide();
        main->m_somWnd->hide();
    }

    QString caption() const {
        return main->DocList() ? main->DocList()->Caption() : QStringLiteral("<aucune>");
    }

    // The reader: takes the first approximate form or cancels, answers "Non" to the
    // Internet question; every other message is kept apart.
    bool takeForm = true;
    QStringList formsOffered; // the first form of each window, "" for a window without
    QStringList offers;
    QStringList otherMessages;
    host::ScriptedModalRunner reader{[this](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w)) {
            const QString text = m->lbl->text();
            if (text.startsWith(QStringLiteral("Aucun résultat trouvé"))) {
                offers << text;
                m->ReturnValue = 7;
            } else {
                otherMessages << text;
                m->ReturnValue = 1;
            }
            return m->ReturnValue;
        }
        if (auto* d = qobject_cast<frmDialog*>(w)) {
            ++discRequests;
            QTest::keyClick(d, Qt::Key_Escape);
            return 0;
        }
        if (auto* d = qobject_cast<frmPhon*>(w)) {
            formsOffered << (d->tlist->listCount() > 0 ? d->tlist->itemText(0) : QString());
            d->show();
            d->activateWindow();
            d->tlist->setFocus();
            QTest::keyClick(d, takeForm ? Qt::Key_Return : Qt::Key_Escape);
            d->hide();
            return 1;
        }
        otherMessages << w->objectName();
        return 1;
    }};
    host::ServiceOverride<host::ModalRunner> useReader{reader};

    QTemporaryDir root;
};

const QString kOffer =
    QStringLiteral("Aucun résultat trouvé, voulez-vous étendre la recherche sur Internet ?");

QString listOf(const char* what) {
    return ResultListCaption(QString::fromUtf8(what));
}

} // namespace

TEST(KeywordKinds, OnlyKindsMadeOfExactAndVariantArePlain) {
    for (qint32 k = 0; k <= 7; ++k)
        EXPECT_EQ(IsPlainMatchKind(k), k == 0 || k == 1 || k == 4 || k == 5) << k;
}

TEST_F(KeywordSearch, EachRoadEndsInItsOutcome) {
    const QString before = QStringLiteral("avant");
    const struct {
        const char* name;
        const char* typed;
        bool takeForm;
        bool result;
        const char* exprAfter;
        QString caption; // of the main window's list
        qint32 entries;  // -1: no list
        bool hits;
        bool windowShown;
        const char* lastSearch;
        bool formsAsked;
        bool offered;
        const char* said; // the message instead of the offer
    } rows[] = {
        {"exact", "  volcan ", true, true, "volcan", listOf("volcan"), 2, true, false, "volcan",
         false, false, nullptr},
        {"variant", "basaltes", true, true, "basaltes", listOf("basalte"), 1, true, false,
         "basaltes", false, false, nullptr},
        {"one partial, in the texts", "eruption", true, true, "eruption", listOf("eruption"), 2,
         true, true, "eruption", false, false, nullptr},
        {"one partial, in no text", "photosynth", true, true, "photosynth", listOf("Photosynthèse"),
         1, false, false, "photosynth", false, false, nullptr},
        {"several, in the texts", "guerre", true, true, "guerre", listOf("guerre"), 1, true, true,
         "guerre", false, false, nullptr},
        {"several, in no text", "guer", true, true, "guer", QStringLiteral("<aucune>"), -1, false,
         true, "guer", false, false, nullptr},
        {"nothing, a form taken", "volquan", true, true, "volcan", listOf("volcan"), 2, true, false,
         "volcan", true, false, nullptr},
        {"nothing, the forms cancelled", "volquan", false, false, "volquan",
         QStringLiteral("<aucune>"), -1, false, false, "", true, true, nullptr},
        {"nothing, ignored words only", "le la", true, false, "le la", before, 1, false, false, "",
         false, false, "Les mots « le », « la » sont trop courants"},
    };
    for (const auto& r : rows) {
        startOver();
        showSideWindows();
        takeForm = r.takeForm;
        QString expr = QString::fromUtf8(r.typed);
        qint32 mode = 30;
        EXPECT_EQ(thesaurus()->Search(main->mvArticle, expr, mode), r.result) << r.name;
        EXPECT_EQ(mode, 10) << r.name;
        EXPECT_EQ(expr, QString::fromUtf8(r.exprAfter)) << r.name;
        EXPECT_EQ(caption(), r.caption) << r.name;
        EXPECT_EQ(main->DocList() ? main->DocList()->Count() : -1, r.entries) << r.name;
        EXPECT_EQ(main->Hilites() != nullptr, r.hits) << r.name;
        if (r.hits) {
            EXPECT_EQ(main->Hilites(), thesaurus()->Hilites()) << r.name;
        }
        EXPECT_EQ(thesaurus()->isVisible(), r.windowShown) << r.name;
        EXPECT_EQ(thesaurus()->UserChoice(), r.windowShown) << r.name;
        EXPECT_EQ(thesaurus()->LastSearch(), QString::fromUtf8(r.lastSearch)) << r.name;
        EXPECT_EQ(formsOffered,
                  r.formsAsked ? QStringList{QStringLiteral("volcan")} : QStringList())
            << r.name;
        EXPECT_EQ(offers, r.offered ? QStringList{kOffer} : QStringList()) << r.name;
        EXPECT_EQ(thesaurus()->MediaviewFilter(), QStringLiteral("E;M;P;D;T;V;C;")) << r.name;
        if (r.said) {
            ASSERT_EQ(otherMessages.size(), 1) << r.name;
            EXPECT_TRUE(otherMessages.first().startsWith(QString::fromUtf8(r.said)))
                << r.name << ": " << otherMessages.first().toStdString();
        } else {
            EXPECT_TRUE(otherMessages.isEmpty())
                << r.name << ": " << otherMessages.join('|').toStdString();
        }
        if (r.windowShown) {
            EXPECT_EQ(thesaurus()->LblRequete->text(),
                      QStringLiteral("\" ") + expr + QStringLiteral(" \""))
                << r.name;
            // The keyword window takes their place.
            EXPECT_FALSE(sideWindowsShown()) << r.name;
        }
        hideSideWindows();
    }
}

// A keyword that the full text finds in no document comes without hits: neither its own
// nor those of the search before it, which would light up the same documents.
TEST_F(KeywordSearch, AKeywordFoundInNoTextDropsTheHitsOfTheSearchBefore) {
    startOver();
    QString expr = QStringLiteral("pigment");
    ASSERT_TRUE(search(expr));
    ASSERT_EQ(caption(), listOf("pigment"));
    ASSERT_NE(main->Hilites(), nullptr);
    ASSERT_NE(thesaurus()->Hilites(), nullptr);

    expr = QStringLiteral("photosynth");
    ASSERT_TRUE(search(expr));
    ASSERT_EQ(caption(), listOf("Photosynthèse"));
    EXPECT_EQ(thesaurus()->Hilites(), nullptr);
    EXPECT_EQ(main->Hilites(), nullptr);

    // Its document opened from the list with the keyboard: nothing is highlighted.
    const qint32 row = static_cast<qint32>(
        mainwindow_test::resultTitles(main).indexOf(QStringLiteral("Chlorophylle")));
    ASSERT_GE(row, 0);
    main->tltList->setListIndex(row);
    outside::TList* grid = main->tltList->ListInt();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(main->DocumentID(), Chlorophylle);
    EXPECT_EQ(main->Hilites(), nullptr);
    EXPECT_FALSE(main->cmdHilitesOF->Value());
    EXPECT_TRUE(otherMessages.isEmpty()) << otherMessages.join('|').toStdString();
}

TEST_F(KeywordSearch, LostDataIsFoundAgainAndTheSearchCompletes) {
    startOver();
    const QString title = main->mvArticle->TitlePath();
    ASSERT_FALSE(title.isEmpty());
    main->mvArticle->setTitlePath(QString());
    QString expr = QStringLiteral("volcan");
    EXPECT_TRUE(search(expr));
    EXPECT_EQ(main->mvArticle->TitlePath(), title);
    EXPECT_EQ(caption(), listOf("volcan"));
    EXPECT_NE(main->Hilites(), nullptr);
    EXPECT_TRUE(otherMessages.isEmpty()) << otherMessages.join('|').toStdString();
    EXPECT_EQ(discRequests, 0);
}

TEST_F(KeywordSearch, DataThatCannotBeFoundIsReportedAndTheSearchEnds) {
    startOver();
    const QString db = root.filePath(QStringLiteral("tlm/talmora.db"));
    ASSERT_TRUE(QFile::rename(db, db + QStringLiteral(".ailleurs")));
    QString expr = QStringLiteral("volcan");
    EXPECT_FALSE(search(expr));
    ASSERT_TRUE(QFile::rename(db + QStringLiteral(".ailleurs"), db));
    EXPECT_GE(discRequests, 1);
    EXPECT_EQ(otherMessages, QStringList{QStringLiteral("Les données ne sont pas disponibles")});
    // Not a search that found nothing: no forms, no Internet.
    EXPECT_TRUE(offers.isEmpty());
    EXPECT_TRUE(formsOffered.isEmpty());
    EXPECT_EQ(caption(), QStringLiteral("avant"));
}

TEST_F(KeywordSearch, ATakenFormThatFindsNothingIsOfferedTheInternetOnce) {
    // "volcanologie" is a word of the base, but only of its sources, which a keyword
    // search does not cover.
    startOver();
    QString expr = QStringLiteral("volcanollogie");
    // As the search bar runs it: the repeat of the taken form is part of the same request.
    const frmThesaurus::RunningSearch running;
    EXPECT_FALSE(search(expr));
    EXPECT_EQ(formsOffered.value(0), QStringLiteral("volcanologie"));
    EXPECT_EQ(expr, QStringLiteral("volcanologie"));
    EXPECT_EQ(offers, QStringList{kOffer});
    // The list behind the offer is no longer the earlier search's.
    EXPECT_EQ(caption(), QStringLiteral("<aucune>"));
    EXPECT_TRUE(otherMessages.isEmpty()) << otherMessages.join('|').toStdString();
}

TEST_F(KeywordSearch, SearchAgainShowsOnlyAWindowTheLastSearchFilled) {
    startOver();
    QString expr = QStringLiteral("guerre");
    ASSERT_TRUE(search(expr));
    ASSERT_TRUE(thesaurus()->isVisible());
    thesaurus()->hideForm();

    // A one-keyword search keeps the keyword set but fills no window.
    expr = QStringLiteral("volcan");
    ASSERT_TRUE(search(expr));
    ASSERT_NE(thesaurus()->Keywords(), nullptr);
    const auto hits = thesaurus()->Hilites();
    thesaurus()->SearchAgain();
    EXPECT_FALSE(thesaurus()->isVisible());
    EXPECT_EQ(thesaurus()->Hilites(), hits);

    // Nothing found: no keyword set either.
    takeForm = false;
    expr = QStringLiteral("le la");
    ASSERT_FALSE(search(expr));
    thesaurus()->SearchAgain();
    EXPECT_FALSE(thesaurus()->isVisible());
}

TEST_F(KeywordSearch, SearchAgainWaitsForTheRunningSearchAndHoldsItsOwn) {
    startOver();
    QString expr = QStringLiteral("guerre");
    ASSERT_TRUE(search(expr));
    thesaurus()->hideForm();
    {
        const frmThesaurus::RunningSearch running;
        thesaurus()->SearchAgain();
        EXPECT_FALSE(thesaurus()->isVisible());
        EXPECT_NE(thesaurus()->DocList(), nullptr);
    }
    // Its pending events see a search running.
    std::optional<bool> runningMeanwhile;
    QTimer::singleShot(0, [&] { runningMeanwhile = frmThesaurus::SearchRunning(); });
    showSideWindows();
    thesaurus()->SearchAgain();
    EXPECT_TRUE(thesaurus()->isVisible());
    EXPECT_FALSE(sideWindowsShown());
    EXPECT_EQ(thesaurus()->DocList(), nullptr);
    EXPECT_EQ(thesaurus()->Hilites(), nullptr);
    EXPECT_EQ(runningMeanwhile, std::optional<bool>(true));
    EXPECT_FALSE(frmThesaurus::SearchRunning());
}

TEST_F(KeywordSearch, TypedSyntaxStaysText) {
    const QString longWord = QStringLiteral("volcan") + QString(1994, QLatin1Char('x'));
    const QStringList typed = {
        QStringLiteral("\""),
        QStringLiteral("volcan\""),
        QStringLiteral("\"volcan"),
        QStringLiteral("*"),
        QStringLiteral("vol*"),
        QStringLiteral(":"),
        QStringLiteral("norm: volcan"),
        QStringLiteral("("),
        QStringLiteral("(volcan"),
        QStringLiteral("-"),
        QStringLiteral("-volcan"),
        QStringLiteral("%"),
        QStringLiteral("vol%"),
        QStringLiteral("_"),
        QStringLiteral("v_lcan"),
        QStringLiteral("'"),
        QStringLiteral("l'volcan'"),
        QStringLiteral("NEAR"),
        QStringLiteral("volcan NEAR lave"),
        QStringLiteral("OR"),
        QStringLiteral("volcan OR guerre"),
        QStringLiteral("'; DROP TABLE document; --"),
        longWord,
    };
    takeForm = false;
    for (const QString& t : typed) {
        startOver();
        QString expr = t;
        const bool found = search(expr);
        // A star after no letter is a prefix too short to search: said so, nothing offered.
        if (t == QStringLiteral("*")) {
            EXPECT_EQ(otherMessages.size(), 1);
            EXPECT_TRUE(otherMessages.value(0).startsWith(QStringLiteral("Le début de mot")))
                << otherMessages.join('|').toStdString();
            EXPECT_TRUE(offers.isEmpty());
            continue;
        }
        EXPECT_TRUE(otherMessages.isEmpty())
            << t.left(40).toStdString() << ": " << otherMessages.join('|').toStdString();
        // A result, or the nothing-found road with its question.
        EXPECT_EQ(offers, found ? QStringList() : QStringList{kOffer}) << t.left(40).toStdString();
    }
    // The base is intact.
    startOver();
    QString expr = QStringLiteral("volcan");
    EXPECT_TRUE(search(expr));
    EXPECT_EQ(caption(), listOf("volcan"));
}
