// The keyword search as a reader uses it, on the real main window over the sample base:
// typing in the search box, Enter, the keyword window, the approximate forms and the
// Internet question, each answered with the keys and clicks a person would use.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/ui/frmmessage.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmpicture.h"
#include "mainfixture.h"
#include "mainwindow/menubar.h"
#include "outside/library/library.h"
#include "outside/library/searchthread.h"
#include "outside/media/mediaplayer.h"
#include "outside/tlist/tlist.h"
#include "search/frmphon.h"
#include "search/frmsearchin.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"
#include "xdisplay.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using namespace mainwindow_test;

namespace {

const QString kCaption = QStringLiteral("Liste des résultats correspondant à la requête : ");

// What the window shows a person: the document, its title, the result list, the node of
// the classification, a page opened, a window asking something (a disc).
struct Shown {
    qint32 id;
    QString title;
    const outside::DocumentList* list;
    const outside::Document* node;
    qsizetype pages;
    qsizetype asked;
    bool operator==(const Shown&) const = default;
};

// A medium on a disc that is not at hand keeps the document shown without a word, as the
// disc's own request decides: such a document is no row of the tables below.
bool onADiscNotAtHand(const outside::Document& doc) {
    for (int role = 1; role <= 9; ++role)
        try {
            if (doc.HasMedia(role))
                (void)doc.Media(role)->FilePath();
        } catch (const host::Error& e) {
            if (e.number() == host::makeErrorNumber(outside::code::OtherDisc))
                return true;
        }
    return false;
}

// The sample reader whose modal windows (the forms window, the Internet question) are
// shown and answered by `answer`, as a person would.
class SearchByHand : public WithSampleMainWindow {
protected:
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        if (HasFatalFailure())
            return;
        mainwindow_test::clickShown(main->txtSearch);
    }
    void TearDown() override {
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        WithSampleMainWindow::TearDown();
    }

    void type(const QString& text) { mainwindow_test::searchFor(main, text); }

    QStringList titles(const std::shared_ptr<outside::DocumentList>& dl) const {
        QStringList out;
        for (qint32 i = 0; dl && i < dl->Count(); ++i)
            out << dl->ItemTitle(i);
        return out;
    }

    Shown shown() const {
        return Shown{main->DocumentID(),    main->lblTitle->Caption(),
                     main->DocList().get(), main->classif->Document().get(),
                     pages.opened.size(),   windowsShown};
    }
    // Chosen as a list's row opens it, from a document that is none of it (a sources page or
    // an article's part lands on its article, a chronology entry on the chronology's page):
    // true when the window shows something else.
    bool opensSomething(const std::shared_ptr<outside::Document>& doc) {
        outside::ContentBase& base = *g_ContentBase;
        qint32 lands = doc->ID();
        const qint32 type = doc->Type();
        if ((type == domain::doctype::kSources || domain::doctype::isArticlePart(type)) &&
            doc->Parents()->Count() > 0)
            lands = doc->Parents()->ItemID(0);
        if (type == domain::doctype::kChronologyEntry)
            lands = base.RootDocumentId(domain::doctype::kChronologyEntry);
        if (main->DocumentID() == lands)
            main->showDocument(base.GetDocument(lands == 2001 ? 2002 : 2001));
        const Shown before = shown();
        main->showDocument(doc);
        return shown() != before;
    }

    // What the modal windows saw: forms offered (the selected one first), questions asked,
    // windows shown; the pages opened.
    QStringList formsOffered;
    QString formSelected;
    QStringList questions;
    qsizetype windowsShown = 0;
    host::RecordingPageOpener pages;
    host::ServiceOverride<host::PageOpener> usePages{pages};
    std::function<void(QWidget*)> answer;
    host::ScriptedModalRunner hand{[this](QWidget* w) {
        ++windowsShown;
        w->show();
        if (auto* phon = qobject_cast<frmPhon*>(w)) {
            for (int i = 0; i < phon->tlist->listCount(); ++i)
                formsOffered << phon->tlist->itemText(i);
            const int row = phon->tlist->listIndex();
            formSelected = row >= 0 ? phon->tlist->itemText(row) : QString();
            formsOffered.prepend(phon->windowTitle());
        }
        if (auto* m = qobject_cast<frmMessage*>(w))
            questions << m->lbl->text();
        if (answer)
            answer(w);
        const int result =
            qobject_cast<host::Form*>(w) ? static_cast<host::Form*>(w)->modalResult() : 0;
        w->hide();
        // The window system gives the keyboard back to the window the modal one stood over.
        if (main && (!QApplication::activeWindow() || QApplication::activeWindow() == w))
            QApplication::setActiveWindow(main);
        return result;
    }};
    host::ServiceOverride<host::ModalRunner> useHand{hand};
};

// A click at the place of w in the main window, on whatever is shown there.
void clickOnWindow(QWidget* w) {
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, w->rect().center());
    QWidget* under = top->childAt(at);
    ASSERT_EQ(under, w) << "covered by " << (under ? under->objectName().toStdString() : "-");
    mainwindow_test::clickShown(w, w->rect().center());
}

using mainwindow_test::rowCentre;

// The row of the keyword window's list whose keyword is keyword, -1 when none is.
int keywordRow(const outside::TList* list, const QString& keyword) {
    for (int i = 0; i < list->listCount(); ++i)
        if (list->cellValue(i, 0).trimmed() == keyword)
            return i;
    return -1;
}

TEST_F(SearchByHand, AnExactKeywordShowsItsListAndTheHighlightedArticle) {
    type(QStringLiteral("volcan"));

    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(), kCaption + QStringLiteral("volcan"));
    EXPECT_EQ(main->DocumentID(), 2001);
    EXPECT_EQ(main->lblTitle->Caption(), QStringLiteral("Volcan"));
    ASSERT_TRUE(main->Hilites());
    EXPECT_GT(main->Hilites()->Count(), 0);
    EXPECT_TRUE(main->Hilites()->Visible());
    EXPECT_TRUE(main->cmdHilitesOF->Value());
    EXPECT_FALSE(main->cmdSearchAgain->Enabled());
    frmThesaurus* keywords = frmThesaurus::existing();
    EXPECT_TRUE(!keywords || !keywords->isVisible());
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("volcan"));

    // With the result list open, the box and "chercher" are still the reader's.
    mainwindow_test::clickShown(main->txtSearch);
    main->txtSearch->selectAll();
    QTest::keyClicks(main->txtSearch, QStringLiteral("vulcain"));
    clickOnWindow(main->cmdSearch);
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(), kCaption + QStringLiteral("volcan"));
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("vulcain"));
}

// After a search the list has the keyboard; after a search that found nothing the keyboard
// comes back to the box from the question (or from the forms window and the question). Either
// way a click back into the box selects the word searched, so the next word typed replaces it
// instead of being added to it.
TEST_F(SearchByHand, AClickBackIntoTheBoxSelectsTheLastWordSoTheNextOneReplacesIt) {
    const auto no = [](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w))
            mainwindow_test::clickShown(m->cmdMessage[0]);
    };
    const auto cancelFormsThenNo = [no](QWidget* w) {
        if (auto* phon = qobject_cast<frmPhon*>(w))
            mainwindow_test::clickShown(phon->cmdCancel);
        no(w);
    };
    const struct {
        const char* road;
        QString searched;
        std::function<void(QWidget*)> answer;
        qsizetype questions;
        qint32 documentBefore; // 0: whatever was shown before
    } cases[] = {
        {"a search that found", QStringLiteral("volcan"), nullptr, 0, 2001},
        {"« Non » to the question", QStringLiteral("zzqxw"), no, 1, 0},
        {"« Formes approchantes » › « Annuler », then « Non »", QStringLiteral("volquan"),
         cancelFormsThenNo, 1, 0},
    };
    QLineEdit* box = main->txtSearch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        questions.clear();
        formsOffered.clear();
        answer = c.answer;
        type(c.searched);
        answer = nullptr;
        ASSERT_EQ(questions.size(), c.questions) << questions.join(" | ").toStdString();
        if (c.documentBefore != 0) {
            ASSERT_EQ(main->DocumentID(), c.documentBefore);
            ASSERT_NE(QApplication::focusWidget(), box);
        }
        ASSERT_EQ(box->text(), c.searched);
        // On the word itself, where the press puts the caret between two letters.
        const QPoint onWord(
            4 + box->fontMetrics().horizontalAdvance(c.searched.left(c.searched.size() / 2)),
            box->height() / 2);
        mainwindow_test::clickShown(box, onWord);
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), c.searched);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("violon"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(box->text(), QStringLiteral("violon"));
        EXPECT_EQ(main->lblTitle->Caption(), QStringLiteral("Violon"));
        EXPECT_EQ(questions.size(), c.questions) << questions.join(" | ").toStdString();
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
    }
}

// Up held in the result list walks to its first row and stays there: Entrée then opens it.
TEST_F(SearchByHand, UpHeldInTheResultListStopsOnTheFirstRowAndEnterOpensIt) {
    type(QStringLiteral("volcan"));
    const QStringList rows = mainwindow_test::resultTitles(main);
    ASSERT_GT(rows.size(), 3);
    mainwindow_test::clickResultRow(main, rows[3]);
    ASSERT_EQ(main->tltList->ListIndex(), 3);
    ASSERT_EQ(QApplication::focusWidget(), main->tltList->ListInt());
    testing_support::holdKey(nullptr, Qt::Key_Up, Qt::NoModifier, 12);
    EXPECT_EQ(main->tltList->ListIndex(), 0);
    mainwindow_test::keyWhereTheKeyboardIs(Qt::Key_Return);
    EXPECT_EQ(main->lblTitle->Caption(), rows[0]);
    EXPECT_EQ(main->DocumentID(), main->DocList()->ItemID(0));
}

TEST_F(SearchByHand, SeveralKeywordsOpenTheKeywordWindowAndAChoiceNarrowsTheList) {
    type(QStringLiteral("guerre"));

    // The full text's first hit is the theme "La guerre de Cent Ans": shown, it unfolds the
    // theme tree on itself and puts its own list in front of the reader, beside the keyword
    // window.
    ASSERT_TRUE(main->DocList());
    EXPECT_FALSE(main->classif->Folded());
    ASSERT_TRUE(main->classif->Document());
    EXPECT_EQ(main->classif->Document()->Title(), QStringLiteral("La guerre de Cent Ans"));
    frmThesaurus* keywords = frmThesaurus::existing();
    ASSERT_TRUE(keywords);
    ASSERT_TRUE(keywords->isVisible());
    outside::TList* list = keywords->lstThesaurus;
    ASSERT_EQ(list->listCount(), 3);
    EXPECT_EQ(keywords->Lbl[1]->text(), QStringLiteral("( 3 possibilités )"));
    EXPECT_EQ(list->listIndex(), -1);
    EXPECT_TRUE(main->cmdSearchAgain->Enabled());

    const int religion = keywordRow(list, QStringLiteral("Guerres de religion"));
    ASSERT_GE(religion, 0);
    mainwindow_test::clickShown(list->viewport(), rowCentre(list, religion));
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Count(), 3);
    EXPECT_EQ(main->DocList()->Caption(), kCaption + QStringLiteral("Guerres de religion"));

    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(keywords->isVisible());

    // Clicked where the reader sees it: nothing of the left column covers it.
    clickOnWindow(main->cmdSearchAgain);
    ASSERT_TRUE(keywords->isVisible());
    EXPECT_EQ(list->listIndex(), religion);
}

// "guer" reaches three keywords and no text: the keyword window opens over an emptied list.
// A keyword chosen and then "Annuler la précision" clicked goes back to that list, quietly.
TEST_F(SearchByHand, CancellingAChoiceMadeOverTheEmptiedListGoesBackToIt) {
    type(QStringLiteral("guer"));
    frmThesaurus* keywords = frmThesaurus::existing();
    ASSERT_TRUE(keywords);
    ASSERT_TRUE(keywords->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(keywords));
    EXPECT_EQ(main->tltList->ListCount(), 0);
    outside::TList* list = keywords->lstThesaurus;
    const int hundredYears = keywordRow(list, QStringLiteral("Guerre de Cent Ans"));
    ASSERT_GE(hundredYears, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, hundredYears));
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(), kCaption + QStringLiteral("Guerre de Cent Ans"));
    EXPECT_GT(main->tltList->ListCount(), 0);
    ASSERT_TRUE(keywords->cmdSearch[1]->Enabled());
    ASSERT_TRUE(keywords->cmdSearch[2]->Enabled());

    clickOnWindow(keywords->cmdSearch[1]);

    EXPECT_TRUE(questions.isEmpty()) << questions.join('|').toStdString();
    EXPECT_EQ(main->tltList->ListCount(), 0);
    EXPECT_TRUE(!main->DocList() || main->DocList()->Count() == 0);
    EXPECT_EQ(main->Hilites(), nullptr);
    EXPECT_EQ(list->listIndex(), -1);
    EXPECT_FALSE(keywords->cmdSearch[1]->Enabled());
    EXPECT_FALSE(keywords->cmdSearch[2]->Enabled());
    EXPECT_TRUE(keywords->isVisible());
}

// « Préciser la recherche » clicked brings the keyword window back with the keyboard: Échap,
// pressed where the keyboard is, closes it again.
TEST_F(SearchByHand, PreciserLaRechercheClickedTakesTheKeyboard) {
    RUN_ON_AN_X_DISPLAY();
    const QPointer<frmThesaurus> keywords = frmThesaurus::instance();
    showsAsOnADesktop(keywords);
    type(QStringLiteral("guer"));
    ASSERT_TRUE(keywords && keywords->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(keywords));
    outside::TList* list = keywords->lstThesaurus;
    const int hundredYears = keywordRow(list, QStringLiteral("Guerre de Cent Ans"));
    ASSERT_GE(hundredYears, 0);
    mainwindow_test::clickShown(list->viewport(), rowCentre(list, hundredYears));
    ASSERT_TRUE(main->DocList());
    ASSERT_EQ(main->DocList()->Caption(), kCaption + QStringLiteral("Guerre de Cent Ans"));
    // Échap in the window the reader just clicked in.
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_FALSE(keywords->isVisible());
    QApplication::setActiveWindow(main);
    ASSERT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(main.data()), 20000);

    clickOnWindow(main->cmdSearchAgain);

    ASSERT_TRUE(keywords && keywords->isVisible());
    EXPECT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(keywords.data()),
                         20000);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->listIndex(), hundredYears);
    keyWhereTheKeyboardIs(Qt::Key_Escape);
    EXPECT_TRUE(!keywords || !keywords->isVisible());
    EXPECT_TRUE(questions.isEmpty()) << questions.join('|').toStdString();
}

// The keyword window that a search brings up takes the keyboard, as on a desktop: the next
// arrow, pressed where the keyboard is, moves in its list, and Échap closes it.
TEST_F(SearchByHand, TheKeywordWindowASearchBringsUpTakesTheKeyboard) {
    RUN_ON_AN_X_DISPLAY();
    const QPointer<frmThesaurus> keywords = frmThesaurus::instance();
    showsAsOnADesktop(keywords);
    type(QStringLiteral("guerre"));
    ASSERT_TRUE(keywords && keywords->isVisible());
    outside::TList* list = keywords->lstThesaurus;
    EXPECT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(keywords.data()),
                         20000);
    EXPECT_EQ(QApplication::focusWidget(), list);

    const int before = list->listIndex();
    mainwindow_test::keyWhereTheKeyboardIs(Qt::Key_Down);
    EXPECT_NE(list->listIndex(), before);
    mainwindow_test::keyWhereTheKeyboardIs(Qt::Key_Escape);
    EXPECT_FALSE(keywords->isVisible());
}

TEST_F(SearchByHand, AMisspeltWordOffersItsFormAndEnterSearchesIt) {
    answer = [](QWidget* w) {
        if (auto* phon = qobject_cast<frmPhon*>(w))
            QTest::keyClick(phon->tlist, Qt::Key_Return);
    };
    type(QStringLiteral("volquan"));

    ASSERT_FALSE(formsOffered.isEmpty());
    EXPECT_EQ(formsOffered.first(), QStringLiteral("Formes approchantes"));
    EXPECT_EQ(formSelected, QStringLiteral("volcan"));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("volcan"));
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(), kCaption + QStringLiteral("volcan"));
}

// Behind the question the list no longer shows the rows and the count of the search before:
// the word found nothing, and « Non » leaves the list empty and the keyboard in the box.
TEST_F(SearchByHand, AWordFoundNowhereAsksAboutTheInternetOverAnEmptiedList) {
    type(QStringLiteral("volcan"));
    ASSERT_TRUE(main->DocList());
    ASSERT_GT(main->tltList->ListCount(), 1);
    ASSERT_FALSE(main->lblResCount->text().isEmpty());
    qint32 rowsBehind = -1;
    QString countBehind;
    answer = [&](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w)) {
            rowsBehind = main->tltList->ListCount();
            countBehind = main->lblResCount->text();
            QTest::mouseClick(m->cmdMessage[0], Qt::LeftButton);
        }
    };

    type(QStringLiteral("zzxqwv"));

    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(
        questions.first(),
        QStringLiteral("Aucun résultat trouvé, voulez-vous étendre la recherche sur Internet ?"));
    EXPECT_EQ(rowsBehind, 0);
    EXPECT_EQ(countBehind, QString());
    EXPECT_TRUE(!main->DocList() || main->DocList()->Count() == 0);
    EXPECT_EQ(main->tltList->ListCount(), 0);
    EXPECT_EQ(main->lblResCount->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), main->txtSearch);
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("zzxqwv"));
}

// Enter held in the search box searches once, however the display sends its repeats: a word
// found nowhere asks its question once, answered « Non » at once.
TEST_F(SearchByHand, EnterHeldInTheSearchBoxSearchesOnce) {
    using testing_support::Repeats;
    answer = [](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w))
            QTest::mouseClick(m->cmdMessage[0], Qt::LeftButton);
    };
    for (Repeats how : {Repeats::Marked, Repeats::UnmarkedPairs}) {
        SCOPED_TRACE(how == Repeats::Marked ? "marked repeats" : "unmarked repeats");
        questions.clear();
        main->txtSearch->setFocus();
        main->txtSearch->selectAll();
        QTest::keyClicks(main->txtSearch, QStringLiteral("zzkqv"));
        testing_support::holdKey(main->txtSearch, Qt::Key_Return, {}, 12, how);
        EXPECT_EQ(questions.size(), 1) << questions.join('|').toStdString();
        EXPECT_TRUE(pages.opened.isEmpty());
    }
}

// Entrée held on a word found nowhere: the question opens while the key is down, and the rest
// of the hold (the display's unmarked pairs, the first release of which went to the search box)
// comes to the question. Its release is no answer: the question waits for the reader.
TEST_F(SearchByHand, EnterHeldOnAWordFoundNowhereLeavesTheQuestionToTheReader) {
    struct Step {
        QEvent::Type type;
        quint64 at;
    };
    // Held 0.8 s: the first repeat after 660 ms, then one each 40 ms, unmarked.
    std::vector<Step> hold{{QEvent::KeyPress, 1000}};
    for (quint64 at : {1660, 1700, 1740, 1780}) {
        hold.push_back({QEvent::KeyRelease, at});
        hold.push_back({QEvent::KeyPress, at});
    }
    hold.push_back({QEvent::KeyRelease, 1805});
    std::size_t next = 0;
    const auto sendUpTo = [&](QWidget* to, const std::function<bool()>& goOn) {
        while (next < hold.size() && goOn()) {
            QKeyEvent e(hold[next].type, Qt::Key_Return, Qt::NoModifier);
            e.setTimestamp(hold[next].at);
            ++next;
            QApplication::sendEvent(to, &e);
        }
    };
    bool stillAsking = false;
    answer = [&](QWidget* w) {
        auto* m = qobject_cast<frmMessage*>(w);
        if (!m)
            return;
        // The rest of the hold, wherever the key was when the question came up.
        sendUpTo(m, [&] { return m->isVisible(); });
        stillAsking = m->isVisible();
        QTest::mouseClick(m->cmdMessage[0], Qt::LeftButton); // « Non »
    };
    main->txtSearch->setFocus();
    main->txtSearch->selectAll();
    QTest::keyClicks(main->txtSearch, QStringLiteral("zzkqv"));
    sendUpTo(main->txtSearch, [&] { return questions.isEmpty(); });
    ASSERT_EQ(questions.size(), 1) << questions.join('|').toStdString();
    EXPECT_TRUE(stillAsking);
    EXPECT_TRUE(pages.opened.isEmpty());
}

// A word in nearly every article, or a prefix of one letter, is set aside on purpose: the
// reader is told so and what to type, not that nothing was found.
TEST_F(SearchByHand, ATooCommonWordOrTooShortPrefixSaysSoAndWhatToType) {
    type(QStringLiteral("volcan"));
    const std::shared_ptr<outside::DocumentList> before = main->DocList();
    ASSERT_TRUE(before);
    answer = [](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w))
            QTest::keyClick(m, Qt::Key_Return);
    };
    const struct {
        QString typed;
        QString says;
        QString advice;
    } cases[] = {
        {"de", "Le mot « de » est trop courant", "entre guillemets"},
        {"la", "Le mot « la » est trop courant", "entre guillemets"},
        {"à", "Le mot « à » est trop courant", "entre guillemets"},
        {"où", "Le mot « où » est trop courant", "entre guillemets"},
        {"a*", "Le début de mot « a* » est trop court", "au moins 2 lettres"},
        // « magma » is no keyword: the full text is what refuses the prefix beside it.
        {"magma x*", "Le début de mot « x* » est trop court", "au moins 2 lettres"},
        // A star after a separator begins no word, however close « magma » stands.
        {"magma-*", "Le début de mot « magma-* » est trop court", "au moins 2 lettres"},
        {"\"magma \"*", "Le début de mot « \"magma \"* » est trop court", "2 lettres"},
        {"magma×*", "Le début de mot « magma×* » est trop court", "2 lettres"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        questions.clear();
        formsOffered.clear();
        type(c.typed);
        ASSERT_EQ(questions.size(), 1) << questions.join(" | ").toStdString();
        EXPECT_TRUE(questions.first().startsWith(c.says)) << questions.first().toStdString();
        EXPECT_TRUE(questions.first().contains(c.advice)) << questions.first().toStdString();
        EXPECT_TRUE(formsOffered.isEmpty());
        EXPECT_EQ(main->DocList(), before);
        EXPECT_EQ(main->txtSearch->text(), c.typed);
    }
}

// A word that only folds to an ignored one is searched: « dû » is not « du ».
TEST_F(SearchByHand, AWordThatFoldsToAnIgnoredOneIsSearched) {
    type(QString::fromUtf8("dû"));
    EXPECT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
    ASSERT_TRUE(main->DocList());
    EXPECT_GT(main->DocList()->Count(), 0);
    EXPECT_EQ(main->DocList()->Caption(), kCaption + QString::fromUtf8("dû"));
}

// A star after a phrase's closing quote makes its last word a prefix: more articles than the
// phrase alone, never the phrase's list silently.
TEST_F(SearchByHand, AStarAfterAPhraseSearchesItsLastWordAsAPrefix) {
    type(QStringLiteral("\"de la\""));
    ASSERT_TRUE(main->DocList());
    const qint32 phrase = main->DocList()->Count();
    type(QStringLiteral("\"de la\"*"));
    EXPECT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
    ASSERT_TRUE(main->DocList());
    EXPECT_GT(main->DocList()->Count(), phrase);
    EXPECT_EQ(main->DocList()->Caption(), kCaption + QStringLiteral("\"de la\"*"));
}

// Holds the ranking of the first searches until let go or given up (a minute at most, to
// bound a failure): a search of the small sample base that lasts as long as one of a large
// base. The later searches run at once.
class HeldRankings {
public:
    explicit HeldRankings(int held = 1) : m_held(held) {
        outside::SearchThread::setBeforeSearchForTests([this](const std::atomic<bool>& givenUp) {
            if (m_started.fetch_add(1) >= m_held)
                return;
            const QDeadlineTimer bound(60000);
            while (!m_released && !givenUp && !bound.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (givenUp)
                m_givenUp = true;
        });
    }
    ~HeldRankings() { outside::SearchThread::setBeforeSearchForTests({}); }
    HeldRankings(const HeldRankings&) = delete;
    HeldRankings& operator=(const HeldRankings&) = delete;

    int started() const { return m_started; }
    // A held ranking saw its search given up.
    bool givenUp() const { return m_givenUp; }
    void release() { m_released = true; }

private:
    const int m_held;
    std::atomic<int> m_started{0};
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_givenUp{false};
};

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// What a person does while a search runs, done from the window's own events once the
// search's ranking has begun (a timer of the window's thread: nothing else runs there).
class WhileRanking {
public:
    WhileRanking(const HeldRankings& held, std::function<void()> act) {
        m_tick.setInterval(5);
        QObject::connect(&m_tick, &QTimer::timeout, [this, &held, act = std::move(act)] {
            if (held.started() == 0 || m_acted)
                return;
            m_acted = true;
            m_tick.stop();
            act();
        });
        m_tick.start();
    }
    bool acted() const { return m_acted; }

private:
    QTimer m_tick;
    bool m_acted = false;
};

// A search whose ranking takes long runs off the window's thread: meanwhile the window
// paints, takes the keys typed and shows the busy pointer, and Échap gives the search up,
// leaving the list and the article of the search before it and the box with what was typed.
TEST_F(SearchByHand, ALongSearchLeavesTheWindowAnsweringAndEscapeGivesItUp) {
    type(QStringLiteral("\"de la\""));
    const std::shared_ptr<outside::DocumentList> before = main->DocList();
    ASSERT_TRUE(before);
    const qint32 document = main->DocumentID();
    QLineEdit* box = main->txtSearch;
    const PaintCounter painted(box);
    const HeldRankings held;
    const WhileRanking person(held, [&] {
        EXPECT_TRUE(frmThesaurus::SearchRunning());
        ASSERT_TRUE(QGuiApplication::overrideCursor());
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        const int paints = painted.paints;
        box->update();
        EXPECT_EVENTUALLY(painted.paints > paints, 30000);
        ASSERT_EQ(QApplication::focusWidget(), box);
        // The words searched are offered whole: the key replaces them.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
        EXPECT_EQ(box->text(), QStringLiteral("s"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    type(QStringLiteral("\"de la\"*"));

    EXPECT_TRUE(person.acted());
    EXPECT_EVENTUALLY(held.givenUp(), 30000);
    EXPECT_FALSE(frmThesaurus::SearchRunning());
    EXPECT_EQ(main->DocList(), before);
    EXPECT_EQ(main->DocumentID(), document);
    EXPECT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
    EXPECT_EQ(box->text(), QStringLiteral("s"));
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_FALSE(QGuiApplication::overrideCursor());

    // The same search asked again runs to its list.
    type(QStringLiteral("\"de la\"*"));
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(), kCaption + QStringLiteral("\"de la\"*"));
    EXPECT_GT(main->DocList()->Count(), before->Count());
}

// A person who types a new search while a long one runs gets the new one: the long one is
// given up, and the list is the new search's.
TEST_F(SearchByHand, ASearchAskedWhileALongOneRunsGivesItUpAndRunsInstead) {
    const HeldRankings held;
    const WhileRanking person(held, [&] { type(QStringLiteral("\"de la\"")); });
    type(QStringLiteral("\"de la\"*"));

    EXPECT_TRUE(person.acted());
    EXPECT_EVENTUALLY(held.givenUp(), 30000);
    EXPECT_EQ(held.started(), 2);
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("\"de la\""));
    EXPECT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
}

// A person who closes the reader while a long search runs ends it: the search is given up,
// and nothing of the closed windows is touched once it has let go.
TEST_F(SearchByHand, ClosingTheReaderWhileALongSearchRunsGivesItUp) {
    HeldRankings held;
    const WhileRanking person(held, [&] {
        main->close();
        // Bounds the test without the search given up.
        held.release();
    });
    type(QStringLiteral("\"de la\"*"));

    EXPECT_TRUE(person.acted());
    EXPECT_TRUE(held.givenUp());
    EXPECT_FALSE(frmThesaurus::SearchRunning());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main);
    EXPECT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
}

// The last recent request, "" when there is none.
QString lastRecentRequest(const frmMain* main) {
    const int n = main->ppHistReq->count();
    return n > 0 ? main->ppHistReq->Caption(n - 1) : QString();
}

bool keyboardInResultList(const frmMain* main) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == main->tltList || main->tltList->isAncestorOf(focus));
}

// What a person does while a search runs, then the search ends: where the reader was at the
// box (typed, or clicked in it) the box keeps what the reader made of it and the keyboard
// stays where the reader put it, also when the search shows the keyword window; otherwise
// the box shows the words searched and the keyboard goes to the list. The words are offered
// whole from the search's start, so that a click in the box and the first key replace them.
// The recent request is the words searched, whatever the box holds.
TEST_F(SearchByHand, WhatIsDoneWhileASearchRunsIsKeptWhenItEnds) {
    RUN_ON_AN_X_DISPLAY();
    const QString phrase = QStringLiteral("\"de la\"*");
    struct Row {
        const char* name;
        QString searched;
        bool clickInTheBox;
        QString typed;           // typed while the ranking runs, after the click
        bool openARow;           // a row of the list opened, after the typing
        int section = -1;        // the row of « Parcours » chosen, -1 none
        QString typedAfter = {}; // typed where the keyboard is, once the search has ended
    };
    const Row rows[] = {
        {"typed on in the box", phrase, false, QStringLiteral("volcan"), false},
        {"clicked in the box, then typed", phrase, true, QStringLiteral("volcan"), false},
        {"clicked in the box, typed once the search ended", phrase, true, QString(), false, -1,
         QStringLiteral("volcan")},
        {"typed, then an article of the list opened", phrase, false, QStringLiteral("x"), true},
        {"an article of the list opened", phrase, false, QString(), true},
        {"the home page chosen", phrase, false, QString(), false, 0},
        {"the chronology chosen", phrase, false, QString(), false, 2},
        {"typed while the keyword window comes", QStringLiteral("guerre"), false,
         QStringLiteral("volcan"), false},
    };
    QLineEdit* box = main->txtSearch;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        type(QStringLiteral("\"de la\""));
        ASSERT_TRUE(main->DocList());
        const QStringList titles = mainwindow_test::resultTitles(main);
        ASSERT_GE(titles.size(), 2);
        qint32 opened = -1;
        HeldRankings held;
        const WhileRanking person(held, [&] {
            if (row.section >= 0)
                mainwindow_test::chooseSection(main, row.section);
            if (row.clickInTheBox)
                clickOnWindow(box);
            if (!row.typed.isEmpty()) {
                ASSERT_EQ(QApplication::focusWidget(), box);
                QTest::keyClicks(QApplication::focusWidget(), row.typed);
            }
            if (row.openARow) {
                mainwindow_test::clickResultRow(main, titles[1]);
                opened = main->DocumentID();
            }
            // The search ends while the reader is at it.
            held.release();
        });
        type(row.searched);
        ASSERT_TRUE(person.acted());
        ASSERT_TRUE(main->DocList());
        const QPointer<frmThesaurus> keywords = frmThesaurus::existing();
        const bool keywordWindow = keywords && keywords->isVisible();
        EXPECT_EQ(keywordWindow, row.searched != phrase);
        if (!keywordWindow)
            EXPECT_EQ(main->DocList()->Caption(), kCaption + row.searched);
        EXPECT_EQ(lastRecentRequest(main), row.searched);
        // A search's list is the encyclopedia's, wherever the reader went meanwhile.
        EXPECT_EQ(main->NavMode(), domain::navmode::kEncyclopedia);
        if (row.openARow) {
            EXPECT_NE(opened, -1);
        }
        if (keywordWindow) {
            // The window system hands the keyboard over a moment after it is asked: given
            // that moment, the keyboard is still where the reader typed.
            (void)QTest::qWaitFor([&] { return QApplication::activeWindow() != main; }, 2000);
            EXPECT_EQ(QApplication::activeWindow(), main);
        }
        const bool readerAtTheBox = row.clickInTheBox || !row.typed.isEmpty();
        EXPECT_EQ(box->text(), row.typed.isEmpty() ? row.searched : row.typed);
        const std::string focus =
            QApplication::focusWidget()
                ? QApplication::focusWidget()->objectName().toStdString() + std::string(" in ") +
                      QApplication::focusWidget()->window()->objectName().toStdString()
                : std::string("nothing");
        if (row.openARow) {
            // The reader's last click put the keyboard in the list: it stays there.
            EXPECT_TRUE(keyboardInResultList(main)) << focus;
        } else if (readerAtTheBox) {
            EXPECT_EQ(QApplication::focusWidget(), box) << focus;
            // The rest of the typing, Enter, searches what the reader typed.
            if (!row.typedAfter.isEmpty())
                QTest::keyClicks(QApplication::focusWidget(), row.typedAfter);
            const QString next = row.typed + row.typedAfter;
            EXPECT_EQ(box->text(), next);
            mainwindow_test::keyWhereTheKeyboardIs(Qt::Key_Return);
            ASSERT_TRUE(main->DocList());
            EXPECT_EQ(main->DocList()->Caption(), kCaption + next);
            EXPECT_EQ(lastRecentRequest(main), next);
        } else {
            EXPECT_TRUE(keyboardInResultList(main)) << focus;
        }
        EXPECT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
        questions.clear();
        if (keywords)
            keywords->hide();
        clickOnWindow(box);
    }
}

// A window with a loop of its own opened while a search runs (« À propos », the options, the
// print dialog) neither holds the answer back nor throws it away: once the ranking
// ends the pointer is the reader's again and no search is said to run; Échap, pressed once
// the window has the keyboard, closes it, before the ranking's end or after it, and is never
// taken for a give-up; the search's list is shown.
TEST_F(SearchByHand, AWindowOpenedDuringASearchNeitherHoldsNorDropsItsAnswer) {
    RUN_ON_AN_X_DISPLAY();
    host::ModalRunner realLoop;
    const host::ServiceOverride<host::ModalRunner> useRealLoop{realLoop};
    struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool escapeBeforeTheEnd;
    };
    const Row rows[] = {
        {"F2, Échap while the ranking runs", Qt::Key_F2, {}, true},
        {"F2, Échap after it", Qt::Key_F2, {}, false},
        {"F4, Échap while the ranking runs", Qt::Key_F4, {}, true},
        {"F4, Échap after it", Qt::Key_F4, {}, false},
        {"Ctrl+P, Échap while the ranking runs", Qt::Key_P, Qt::ControlModifier, true},
        {"Ctrl+P, Échap after it", Qt::Key_P, Qt::ControlModifier, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool escapeBeforeTheEnd = row.escapeBeforeTheEnd;
        type(QStringLiteral("\"de la\""));
        const std::shared_ptr<outside::DocumentList> before = main->DocList();
        ASSERT_TRUE(before);
        HeldRankings held;
        bool windowOpened = false;
        bool closedByEscape = false;
        // Acts from inside the window's own loop, once it is up.
        QTimer inTheWindow;
        inTheWindow.setInterval(5);
        QObject::connect(&inTheWindow, &QTimer::timeout, [&] {
            const QPointer<QWidget> modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            inTheWindow.stop();
            windowOpened = true;
            // A person sees the window come up, then types in it: on a desktop the window
            // manager gives it the keyboard a moment after it shows.
            EXPECT_EVENTUALLY(QApplication::activeWindow() == modal, 30000);
            if (escapeBeforeTheEnd) {
                mainwindow_test::keyWhereTheKeyboardIs(Qt::Key_Escape);
                closedByEscape = !modal || !modal->isVisible();
                EXPECT_FALSE(held.givenUp());
                held.release();
            } else {
                held.release();
                EXPECT_EVENTUALLY(!QGuiApplication::overrideCursor(), 30000);
                EXPECT_EVENTUALLY(!frmThesaurus::SearchRunning(), 30000);
                EXPECT_TRUE(modal && modal->isVisible());
                mainwindow_test::keyWhereTheKeyboardIs(Qt::Key_Escape);
                closedByEscape = !modal || !modal->isVisible();
            }
            // Bounds the test when Échap went elsewhere.
            if (!closedByEscape && modal)
                modal->hide();
        });
        const WhileRanking person(held, [&] {
            inTheWindow.start();
            mainwindow_test::keyWhereTheKeyboardIs(row.key, row.mods);
        });
        type(QStringLiteral("\"de la\"*"));

        ASSERT_TRUE(person.acted());
        EXPECT_TRUE(windowOpened);
        EXPECT_TRUE(closedByEscape);
        EXPECT_FALSE(held.givenUp());
        ASSERT_TRUE(main->DocList());
        EXPECT_NE(main->DocList(), before);
        EXPECT_EQ(main->DocList()->Caption(), kCaption + QStringLiteral("\"de la\"*"));
        EXPECT_FALSE(QGuiApplication::overrideCursor());
        EXPECT_FALSE(frmThesaurus::SearchRunning());
        EXPECT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
        EXPECT_EVENTUALLY(QApplication::activeWindow() == main, 30000);
        clickOnWindow(main->txtSearch);
    }
}

// « Rechercher dans… » asked while a search of the box waits gives that search up: its list,
// which would have come after, does not cover the one asked last.
TEST_F(SearchByHand, RechercherDansDuringASearchGivesItUpAndItsListStays) {
    RUN_ON_AN_X_DISPLAY();
    main->m_searchWnd = new frmSearchIn(main, *main);
    const QPointer<frmSearchIn> prompt = main->m_searchWnd;
    type(QStringLiteral("volcan"));
    ASSERT_TRUE(main->DocList());
    const QString volcanCaption = main->DocList()->Caption();
    HeldRankings held;
    const WhileRanking person(held, [&] {
        main->parts().menus.ppFind_ItemSelect(domain::scope::kResults);
        ASSERT_TRUE(prompt && prompt->isVisible());
        QTest::keyClicks(prompt->txtSearch, QStringLiteral("pacifique"));
        QTest::keyClick(prompt->txtSearch, Qt::Key_Return);
        // Bounds the test when the search was not given up.
        held.release();
    });
    type(QStringLiteral("\"de la\"*"));

    ASSERT_TRUE(person.acted());
    EXPECT_TRUE(held.givenUp());
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(),
              QStringLiteral("Recherche \"pacifique\" dans la liste: ") + volcanCaption);
    EXPECT_EQ(main->DocList()->Count(), 2);
    EXPECT_FALSE(frmThesaurus::SearchRunning());
    if (prompt)
        prompt->hide();
}

// « Annuler la précision » ranks the whole expression as the box's searches do, off the
// window's thread: the window answers meanwhile and Échap gives it up, leaving the chosen
// keyword's list; clicked again, it shows the whole expression's list.
TEST_F(SearchByHand, AnnulerLaPrecisionRanksOffTheWindowsThread) {
    type(QStringLiteral("guerre"));
    const QPointer<frmThesaurus> keywords = frmThesaurus::existing();
    ASSERT_TRUE(keywords && keywords->isVisible());
    outside::TList* list = keywords->lstThesaurus;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 0));
    const std::shared_ptr<outside::DocumentList> chosen = main->DocList();
    ASSERT_TRUE(chosen);
    ASSERT_NE(chosen->Caption(), kCaption + QStringLiteral("guerre"));
    {
        HeldRankings held;
        const WhileRanking person(held, [&] {
            EXPECT_TRUE(QGuiApplication::overrideCursor());
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : static_cast<QWidget*>(keywords),
                            Qt::Key_Escape);
        });
        QTest::mouseClick(keywords->cmdSearch[1], Qt::LeftButton);
        EXPECT_TRUE(person.acted());
        EXPECT_TRUE(held.givenUp());
        held.release();
    }
    EXPECT_EQ(main->DocList(), chosen);
    EXPECT_EQ(list->listIndex(), 0);
    QTest::mouseClick(keywords->cmdSearch[1], Qt::LeftButton);
    ASSERT_TRUE(main->DocList());
    EXPECT_NE(main->DocList(), chosen);
    EXPECT_EQ(list->listIndex(), -1);
}

// What the reader does while « Annuler la précision » waits for its ranking is the reader's
// latest word, and wins: Entrée in the main box gives the ranking up and searches the box's
// words; another keyword chosen gives it up and its list stays.
TEST_F(SearchByHand, WhatIsDoneWhileAnnulerLaPrecisionRunsWins) {
    RUN_ON_AN_X_DISPLAY();
    struct Row {
        const char* name;
        bool searchInTheBox; // else the second keyword is chosen
    };
    const Row rows[] = {{"a search asked in the main box", true},
                        {"another keyword chosen", false}};
    QLineEdit* box = main->txtSearch;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        type(QStringLiteral("guerre"));
        const QPointer<frmThesaurus> keywords = frmThesaurus::existing();
        ASSERT_TRUE(keywords && keywords->isVisible());
        outside::TList* list = keywords->lstThesaurus;
        ASSERT_GE(list->listCount(), 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 1));
        ASSERT_TRUE(main->DocList());
        const QString secondKeyword = main->DocList()->Caption();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 0));
        ASSERT_NE(main->DocList()->Caption(), secondKeyword);
        HeldRankings held;
        const WhileRanking person(held, [&] {
            if (row.searchInTheBox) {
                // The keys go to the main window's box, its words replaced as a person does
                // it in a line (Ctrl+A is the reader's « Mes archives »).
                QTest::keyClick(box, Qt::Key_Home);
                QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
                QTest::keyClicks(box, QStringLiteral("volcan"));
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 1));
            }
            // Bounds the test when the ranking was not given up.
            held.release();
        });
        QTest::mouseClick(keywords->cmdSearch[1], Qt::LeftButton);
        ASSERT_TRUE(person.acted());
        EXPECT_TRUE(held.givenUp());
        if (row.searchInTheBox) {
            EXPECT_EVENTUALLY(main->DocList() &&
                                  main->DocList()->Caption() == kCaption + QStringLiteral("volcan"),
                              30000);
            EXPECT_EQ(lastRecentRequest(main), QStringLiteral("volcan"));
        } else {
            ASSERT_TRUE(main->DocList());
            EXPECT_EQ(main->DocList()->Caption(), secondKeyword);
            EXPECT_EQ(list->listIndex(), 1);
        }
        EXPECT_FALSE(frmThesaurus::SearchRunning());
        EXPECT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
        questions.clear();
        if (keywords)
            keywords->hide();
        clickOnWindow(box);
    }
}

} // namespace

// Every row of a search's list opens something: a document of the base that has no display
// of its own (the chronology's filter lists, the menus' rubric lists) is never a result.
TEST_F(SearchByHand, EveryDocumentTypeASearchFindsOpensWhenChosen) {
    answer = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
    outside::ContentBase& base = *g_ContentBase;
    int found = 0;
    for (int type = 0; type <= 53; ++type) {
        const auto ofType = base.SortedList(outside::typeBit(type));
        if (!ofType || ofType->Count() == 0)
            continue;
        const auto doc = ofType->Item(0);
        SCOPED_TRACE(QStringLiteral("type %1, document %2 « %3 »")
                         .arg(type)
                         .arg(doc->ID())
                         .arg(doc->Title())
                         .toStdString());
        std::shared_ptr<outside::DocumentList> results;
        try {
            const QString phrase =
                QStringLiteral("\"") + QString(doc->Title()).remove(QLatin1Char('"')) + "\"";
            results = base.GetSearchObject(main->mvArticle->ScrollingPane())
                          ->Search(phrase, KeywordSearchService::AllGroups());
        } catch (const host::Error&) {
            continue; // nothing found, or a title of common words only
        }
        bool listed = false;
        for (qint32 i = 0; results && i < results->Count() && !listed; ++i)
            listed = results->ItemID(i) == doc->ID();
        if (!listed || onADiscNotAtHand(*doc))
            continue;
        ++found;
        EXPECT_TRUE(opensSomething(doc)) << "chosen, nothing opened";
    }
    EXPECT_GT(found, 10);
}

// Every row of every list of the base that names a document opens something when chosen, one
// after the other as a reader goes down a list: the keyword lists, the section lists, the
// classification's, the chronology's and the authors' lists, every document's links (the link
// assistant's tabs), the media strips.
TEST_F(SearchByHand, EveryRowOfEveryListOfTheBaseOpensSomethingWhenChosen) {
    answer = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
    outside::ContentBase& base = *g_ContentBase;
    qint64 everyType = 0;
    for (int type = 0; type <= 53; ++type)
        everyType |= outside::typeBit(type);
    const auto documents = base.SortedList(everyType);
    ASSERT_TRUE(documents);
    // Each document at each place once, with the first list that names it.
    std::map<std::pair<qint32, qint32>, QString> rows;
    const auto gather = [&](const std::shared_ptr<outside::DocumentList>& list,
                            const QString& which) {
        for (qint32 i = 0; list && i < list->Count(); ++i)
            rows.try_emplace({list->ItemID(i), list->ItemContext(i)}, which);
    };
    for (qint32 d = 0; d < documents->Count(); ++d) {
        const auto holder = documents->Item(d);
        const QString named = QStringLiteral("« %1 » (%2)").arg(holder->Title()).arg(holder->ID());
        gather(holder->Links(), QStringLiteral("the links of ") + named);
        if (holder->HasMedia(outside::mediarole::kText))
            gather(holder->Media(outside::mediarole::kText)->List(),
                   QStringLiteral("the media strip of ") + named);
    }
    ASSERT_GT(rows.size(), 50u);
    for (const auto& [row, which] : rows) {
        const auto doc = base.GetDocument(row.first);
        ASSERT_TRUE(doc) << row.first;
        doc->SetContext(row.second);
        if (onADiscNotAtHand(*doc))
            continue;
        EXPECT_TRUE(opensSomething(doc))
            << "« " << doc->Title().toStdString() << " » (" << doc->ID() << ") of "
            << which.toStdString() << ": chosen, nothing opened";
    }
}

// « violon » lists « Air de flûte », a musical extract with a picture and a sound and no
// text: its row opens its picture, filling the media area, with its sound ready to play.
TEST_F(SearchByHand, AMusicalExtractWithoutTextOpensItsPictureAndItsSound) {
    type(QStringLiteral("violon"));
    ASSERT_EQ(main->lblTitle->Caption(), QStringLiteral("Violon"));
    ASSERT_EQ(main->lblResCount->text(), QStringLiteral("1/3 résultats"));
    ASSERT_EQ(resultTitles(main).indexOf(QStringLiteral("Air de flûte")), 2);

    clickResultRow(main, QStringLiteral("Air de flûte"));

    EXPECT_EQ(main->lblResCount->text(), QStringLiteral("3/3 résultats"));
    EXPECT_EQ(main->DocumentID(), 4008);
    EXPECT_EQ(main->lblTitle->Caption(), QStringLiteral("Air de flûte"));
    tlmPicture* picture = main->picAMP;
    ASSERT_TRUE(picture->isVisible());
    EXPECT_FALSE(main->frmArticle->isVisible());
    // The media area takes the text's place, right of the list, and the picture is drawn in it
    // at its own size.
    const QRectF drawn = picture->pictureRect().translated(picture->pos());
    EXPECT_GT(picture->width(), 200);
    EXPECT_GT(drawn.width(), 100);
    EXPECT_GE(drawn.left(), main->tltList->mapTo(main, QPoint(main->tltList->width(), 0)).x());
    const QImage screen = main->grab().toImage();
    const QPoint middle = drawn.center().toPoint();
    EXPECT_NE(screen.pixelColor(middle), screen.pixelColor(picture->pos() + QPoint(1, 1)))
        << "the middle of the picture shows the media area's ground";
    EXPECT_TRUE(main->cmdPlaySon->isVisible());
    EXPECT_TRUE(main->wmpAMP->FileName().endsWith(QStringLiteral("flute.wav")))
        << main->wmpAMP->FileName().toStdString();
}

// A title longer than the list is wide ends with « … » inside the list's edge, not cut in the
// middle of a letter: the last marks of the row are the three dots, on the line's foot.
TEST_F(SearchByHand, ALongTitleEndsWithAnEllipsisInsideTheListsEdge) {
    type(QStringLiteral("volcan"));
    const QString title = QStringLiteral("Entretien avec une volcanologue (disque absent)");
    const qint32 index = static_cast<qint32>(resultTitles(main).indexOf(title));
    ASSERT_GE(index, 0);
    main->tltList->setListIndex(index == 0 ? 1 : 0); // the row itself not selected
    main->tltList->setListIndex(index);              // scrolled into view
    main->tltList->setListIndex(index == 0 ? 1 : 0);
    outside::TList* grid = main->tltList->ListInt();
    const int row = grid->findText(title);
    ASSERT_GE(row, 0);
    QFont font = grid->font();
    font.setBold(grid->cellBold(row, 0));
    const QFontMetrics fm(font);
    QWidget* view = grid->viewport();
    // The text starts right of the row's picture.
    const QPixmap picture = grid->itemPicture(row, 1);
    const int textLeft =
        2 + (picture.isNull() ? 1 : picture.deviceIndependentSize().toSize().width() + 3);
    ASSERT_GT(textLeft + fm.horizontalAdvance(grid->itemText(row)), view->width())
        << "the title fits";

    const QImage shot = view->grab().toImage();
    const int h = grid->rowHeight();
    const int top = rowCentre(grid, row).y() - h / 2;
    const QColor ground = shot.pixelColor(view->width() - 1, top + 1);
    const auto ink = [&](int x, int y) {
        const QColor c = shot.pixelColor(x, y);
        return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                   std::abs(c.blue() - ground.blue()) >
               90;
    };
    int right = -1;
    for (int x = 0; x < view->width(); ++x)
        for (int y = top; y < top + h; ++y)
            if (ink(x, y))
                right = x;
    ASSERT_GE(right, 0) << "nothing drawn in the row";
    EXPECT_LT(right, view->width() - 2) << "the text runs to the list's edge";
    // Dots are low marks on the line's foot; a letter's body stands as high as an « x ».
    const int dots = fm.horizontalAdvance(QString(QChar(0x2026)));
    int highest = top + h, lowest = top - 1;
    for (int x = right - dots + 2; x <= right; ++x)
        for (int y = top; y < top + h; ++y)
            if (ink(x, y)) {
                highest = std::min(highest, y);
                lowest = std::max(lowest, y);
            }
    EXPECT_LE(lowest - highest + 1, std::max(2, fm.xHeight() / 2))
        << "marks " << lowest - highest + 1 << " px high at the end: no « … »";
}

// « catégories » and « mots clés » name the chronology's filter lists only: no list whose
// row opens nothing, the article before stays on screen.
TEST_F(SearchByHand, TheChronologysFilterListsAreNoResults) {
    answer = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
    for (const QString& typed : {QString::fromUtf8("catégories"), QStringLiteral("mots clés")}) {
        SCOPED_TRACE(typed.toStdString());
        type(QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), 2001);
        type(typed);
        for (qint32 i = 0; main->DocList() && i < main->DocList()->Count(); ++i) {
            const qint32 t = main->DocList()->ItemType(i);
            EXPECT_NE(t, 35) << main->DocList()->ItemTitle(i).toStdString();
            EXPECT_NE(t, 36) << main->DocList()->ItemTitle(i).toStdString();
        }
        EXPECT_EQ(main->DocumentID(), 2001);
        EXPECT_EQ(main->lblTitle->Caption(), QStringLiteral("Volcan"));
    }
}
