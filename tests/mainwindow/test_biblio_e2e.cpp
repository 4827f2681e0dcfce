// The library assistant as a reader uses it, on the real main window over the sample base:
// "Parcours", "Bibliothèque" and the home movie's "Assistant de lecture"; the classics
// narrowed by a genre, a world and a tonality; hidden and shown again as it was by the
// rubric button; a literary path refined; a discovery that opens a work and takes the window
// away, the rubric button then starting anew at the home.
#include "controls/tlmsimplebutton.h"
#include "mainfixture.h"
#include "outside/library/libraryassistant.h"
#include "panels/frmbiblio.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"
#include "xdisplay.h"

#include <QLabel>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace mainwindow_test;

// Readable texts in the failures of this file.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

constexpr int kLibrarySection = 7; // row of "Parcours"
constexpr qint32 kLibraryHome = 5;

const QStringList kDiscoveries = {"Les Caractères", "Maximes",
                                  "Les Regrets",    "Les Nuits",
                                  "Les Chimères",   "Émaux et Camées",
                                  "Manon Lescaut",  "Les Rêveries du promeneur solitaire",
                                  "Lorenzaccio",    "On ne badine pas avec l'amour"};

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

class BiblioByHand : public WithSampleMainWindow {
protected:
    void TearDown() override {
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        if (main) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        }
        WithSampleMainWindow::TearDown();
    }

    // "Parcours", "Bibliothèque", then the home movie's "Assistant de lecture".
    frmBiblio* openFromTheLibraryHome() {
        chooseSection(main, kLibrarySection);
        EXPECT_EQ(main->cmdSection->Caption(), QStringLiteral("Bibliothèque"));
        EXPECT_EQ(main->DocumentID(), kLibraryHome);
        clickMovieZone(main->swfAMP, QStringLiteral("qz:cmd?assist"));
        return frmBiblio::existing();
    }
    // The section's rubric button, which the assistant's link made "Assistant".
    void clickRubricButton() {
        ASSERT_EQ(main->cmdRub->Caption(), QStringLiteral("Assistant"));
        clickShown(main->cmdRub);
    }
    void keyIn(QWidget* w, Qt::Key key) {
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, key);
    }
    void clickCheck(frmBiblio* w, const QString& caption) {
        tlmSimpleButton* b = shownButton(w, caption);
        ASSERT_NE(b, nullptr) << caption.toStdString();
        ASSERT_TRUE(b->isEnabled()) << caption.toStdString();
        clickShown(b);
    }
    // The home: the three choices and their texts, no page.
    static void expectHome(const frmBiblio* w) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(w->cmdChoixAssist[i]->isVisible()) << i;
            EXPECT_TRUE(w->lblTitre[i]->isVisible()) << i;
        }
        EXPECT_FALSE(w->frmAssistant[0]->isVisible());
        EXPECT_FALSE(w->frmAssistant[1]->isVisible());
    }
    // The reader sees w, nothing of its window over it.
    static bool inFront(const QWidget* w) {
        const QWidget* top = w->window();
        const QWidget* under = top->childAt(w->mapTo(top, w->rect().center()));
        return under == w || w->isAncestorOf(under);
    }
    static int countOf(const QLabel* label) { return label->text().toInt(); }

    // The works of a selection, asked of an assistant of our own on the same base.
    static QStringList worksOf(const QStringList& criteria, qint32 mode = 1) {
        const auto a = g_ContentBase->GetLibraryAssistant();
        a->Restart(mode);
        std::shared_ptr<outside::DocumentList> list;
        for (const QString& c : criteria)
            list = a->SetCriterion(a->CriterionIndex(c), true);
        QStringList out;
        for (qint32 i = 0; list && i < list->Count(); ++i)
            out << list->ItemTitle(i);
        return out;
    }
};

TEST_F(BiblioByHand, ClassicsNarrowedHiddenAndShownAgainAsTheyWere) {
    frmBiblio* w = openFromTheLibraryHome();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Assistant"));
    expectHome(w);
    const QPoint off = w->frameGeometry().center() - main->frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();

    // The classics: every one listed at once, and counted.
    clickShown(w->cmdChoixAssist[0]);
    ASSERT_TRUE(w->frmAssistant[0]->isVisible());
    EXPECT_FALSE(w->cmdChoixAssist[0]->isVisible());
    EXPECT_EQ(w->lblDocCount[0]->text(), QStringLiteral("30"));
    const QStringList classics = resultTitles(main);
    EXPECT_EQ(classics.size(), 30);
    for (const QString& t : kDiscoveries)
        EXPECT_FALSE(classics.contains(t)) << t.toStdString();

    // "Poésie": the genre is chosen once, the worlds come in front.
    clickCheck(w, QStringLiteral("Poésie"));
    for (tlmSimpleButton* g : w->chkGenre)
        EXPECT_FALSE(g->isEnabled()) << g->Caption().toStdString();
    EXPECT_TRUE(inFront(w->chkMonde[0]));
    EXPECT_FALSE(inFront(w->chkAction[0]));
    EXPECT_EQ(sorted(resultTitles(main)),
              sorted({"Les Amours", "Fables", "Méditations poétiques", "Les Contemplations",
                      "Les Fleurs du mal", "Poèmes saturniens"}));
    EXPECT_EQ(w->lblDocCount[0]->text(), QStringLiteral("6"));

    // A world narrows the list; the tonalities none of its works has are out of reach.
    clickCheck(w, QStringLiteral("Beauté"));
    EXPECT_EQ(sorted(resultTitles(main)),
              sorted({"Les Amours", "Les Fleurs du mal", "Poèmes saturniens"}));
    EXPECT_EQ(w->lblDocCount[0]->text(), QStringLiteral("3"));
    EXPECT_FALSE(shownButton(w, QStringLiteral("Gaieté"))->isEnabled());
    EXPECT_TRUE(shownButton(w, QStringLiteral("Angoisse"))->isEnabled());
    clickCheck(w, QStringLiteral("Angoisse"));
    EXPECT_EQ(resultTitles(main), QStringList{QStringLiteral("Les Fleurs du mal")});
    EXPECT_EQ(w->lblDocCount[0]->text(), QStringLiteral("1"));

    // "Changer de genre": every classic again, the genres to choose from.
    clickShown(w->cmdReset[0]);
    EXPECT_EQ(w->lblDocCount[0]->text(), QStringLiteral("30"));
    EXPECT_EQ(sorted(resultTitles(main)), sorted(classics));
    for (tlmSimpleButton* g : w->chkGenre)
        EXPECT_TRUE(g->isEnabled() && !g->Value()) << g->Caption().toStdString();
    for (tlmSimpleButton* m : w->chkMonde)
        EXPECT_FALSE(m->isEnabled() || m->Value()) << m->Caption().toStdString();

    // Esc hides it; the rubric button shows it again as it was.
    clickCheck(w, QStringLiteral("Théâtre"));
    const QStringList theatre = resultTitles(main);
    EXPECT_EQ(theatre.size(), 8);
    EXPECT_TRUE(inFront(w->chkAction[0]));
    keyIn(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    clickRubricButton();
    ASSERT_EQ(frmBiblio::existing(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->frmAssistant[0]->isVisible());
    EXPECT_TRUE(shownButton(w, QStringLiteral("Théâtre"))->Value());
    EXPECT_TRUE(w->chkAction[0]->isVisible() && w->chkAction[0]->isEnabled());
    EXPECT_EQ(w->lblDocCount[0]->text(), QString::number(theatre.size()));
    EXPECT_EQ(resultTitles(main), theatre);
}

// Shown again by the rubric button after Esc, the window comes back at its full size, its
// page in view. Disabled: it comes back rolled up to its title (87 pixels high).
TEST_F(BiblioByHand, ShownAgainAtItsFullSize) {
    frmBiblio* w = openFromTheLibraryHome();
    ASSERT_TRUE(w && w->isVisible());
    clickShown(w->cmdChoixAssist[0]);
    const QSize size = w->size();
    ASSERT_TRUE(inFront(w->chkGenre[0]));
    keyIn(w, Qt::Key_Escape);
    ASSERT_FALSE(w->isVisible());
    clickRubricButton();
    // Hidden, it lost the activation and rolled up; the window shown again is the active
    // one (the headless platform does not activate it by itself), which unrolls it.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), size);
    EXPECT_TRUE(inFront(w->chkGenre[0]));
}

// Opened by a click, from the home movie and then by the rubric button, the assistant takes
// the keyboard: Esc, pressed where the keyboard is, hides it.
TEST_F(BiblioByHand, OpenedByAClickItTakesTheKeyboardSoEscHidesIt) {
    RUN_ON_AN_X_DISPLAY();
    showsAsOnADesktop(frmBiblio::instance());
    const struct {
        const char* road;
        std::function<void()> open;
    } roads[] = {
        {"the home movie", [&] { openFromTheLibraryHome(); }},
        {"the rubric button", [&] { clickRubricButton(); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        QApplication::setActiveWindow(main);
        ASSERT_EQ(QApplication::activeWindow(), main.data());
        ASSERT_NO_FATAL_FAILURE(road.open());
        frmBiblio* w = frmBiblio::existing();
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(w), 20000);
        keyWhereTheKeyboardIs(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(BiblioByHand, APathRefinedThenADiscoveryAndTheHomeAgain) {
    frmBiblio* w = openFromTheLibraryHome();
    ASSERT_TRUE(w && w->isVisible());

    // A literary path: six univers to choose from, nothing listed yet.
    clickShown(w->cmdChoixAssist[1]);
    ASSERT_TRUE(w->frmAssistant[1]->isVisible());
    EXPECT_EQ(w->lblDocCount[1]->text(), QStringLiteral("0"));
    EXPECT_TRUE(resultTitles(main).isEmpty());
    EXPECT_TRUE(w->lblHistory->text().isEmpty());
    QStringList drawn;
    for (tlmSimpleButton* u : w->chkUnivers)
        if (u->isVisible())
            drawn << u->Caption();
    ASSERT_EQ(drawn.size(), 6);

    // A univers of more than five works lists them, and can be refined.
    tlmSimpleButton* chosen = nullptr;
    QStringList works;
    for (tlmSimpleButton* u : w->chkUnivers) {
        works = worksOf({u->Caption()}, 0);
        if (works.size() > 5) {
            chosen = u;
            break;
        }
    }
    ASSERT_NE(chosen, nullptr);
    const QString univers = chosen->Caption();
    clickShown(chosen);
    EXPECT_TRUE(chosen->Value());
    EXPECT_EQ(resultTitles(main), works);
    EXPECT_EQ(countOf(w->lblDocCount[1]), works.size());
    ASSERT_TRUE(w->cmdAffiner->isVisible());

    // Refined: the univers is the path, new ones are drawn among those its works carry.
    clickShown(w->cmdAffiner);
    EXPECT_EQ(w->lblHistory->text(), univers);
    EXPECT_TRUE(w->imgFleche->isVisible());
    int shown = 0;
    for (tlmSimpleButton* u : w->chkUnivers) {
        if (!u->isVisible())
            continue;
        ++shown;
        EXPECT_FALSE(u->Value());
        EXPECT_NE(u->Caption(), univers);
        EXPECT_FALSE(worksOf({univers, u->Caption()}, 0).isEmpty()) << u->Caption().toStdString();
    }
    EXPECT_GE(shown, 1);
    EXPECT_EQ(resultTitles(main), works);

    // Discovery: a work drawn among those to discover opens, the window goes.
    clickShown(w->cmdBackContent);
    expectHome(w);
    const QStringList toDiscover = worksOf({QStringLiteral("À découvrir")});
    ASSERT_EQ(sorted(toDiscover), sorted(kDiscoveries));
    host::SequenceRandom random({0.75});
    host::ServiceOverride<host::RandomSource> useRandom(random);
    const QPointer<frmBiblio> gone(w);
    clickShown(w->cmdChoixAssist[2]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_EQ(frmBiblio::existing(), nullptr);
    ASSERT_TRUE(main->Document());
    EXPECT_EQ(main->Document()->Title(),
              toDiscover.value(static_cast<int>(0.75 * toDiscover.size())));

    // The rubric button: a new window, at its home.
    clickRubricButton();
    frmBiblio* again = frmBiblio::existing();
    ASSERT_TRUE(again && again->isVisible());
    expectHome(again);
}

} // namespace
