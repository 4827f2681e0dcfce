// The main window's search bar: the box's keys and changes, the start of a search from the
// box or "chercher" (what it does to the window before and after the search, and that
// nothing starts a second search inside a running one), and the Internet search page.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/ui/frmmessage.h"
#include "host/services.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/library.h"
#include "outside/tlist/tlist.h"
#include "search/frmphon.h"
#include "search/frmthesaurus.h"
#include "search/pageparams.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

namespace navmode = domain::navmode;

// Tests the main window's search bar on a sample main window: which keys and clicks start a
// keyword search, what a search does to the box, the navigation mode and the classification panel,
// that nothing starts a second search while frmThesaurus reports one running, and the Internet
// search page. The SearchBox fixture takes the window's box and spies on its returnPressed signal.
// prepare sets the mode, unfolds the panel, focuses the box and sets its text; expectNoSearch
// checks that these three are still as prepare left them. A trimmed text, a changed mode or a
// folded panel therefore each reveal that a search started. Later tests run the real keyword
// search over the sample base and answer modal windows through a scripted runner.
const QString kListTitle = QStringLiteral("Liste des résultats correspondant à la requête : ");
const QString kInternetQuestion =
    QStringLiteral("Aucun résultat trouvé, voulez-vous étendre la recherche sur Internet ?");
// The filter the thesaurus holds after a search started from a mode other than the home mode.
const QString kAllGroups = QStringLiteral("E;M;P;D;T;V;C;");
// No keyword, no text and no near form of the sample base.
const QString kFoundNowhere = QStringLiteral("zqxwkj");

// A key event as the window system sends it, auto-repeat included.
void sendKey(QWidget* to, QEvent::Type type, Qt::Key key, bool autoRepeat = false,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Return and Enter carry a carriage-return text as real keys do; any other key carries no
    // text.
    const QString text =
        key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r") : QString();
    QKeyEvent e(type, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(to, &e);
}

class SearchBox : public mainwindow_test::WithSampleMainWindow {
protected:
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        box = main->txtSearch;
        // Counts the QLineEdit's own returnPressed; the tests expect zero, because Enter's
        // character never reaches the box's default handling.
        returns = std::make_unique<QSignalSpy>(box, &QLineEdit::returnPressed);
    }

    // The state a search changes before it starts: the panel unfolded, the home mode, the
    // box holding `text`.
    void prepare(const QString& text, qint32 mode = 0) {
        // The mode is set before the text, because a mode change turns the Internet button off and
        // the text turns it back on.
        main->setNavMode(mode);
        main->classif->setFolded(false);
        box->setFocus();
        box->setText(text);
    }
    // Nothing of a search happened since prepare().
    void expectNoSearch(const QString& text, qint32 mode = 0) {
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(main->NavMode(), mode);
        EXPECT_FALSE(main->classif->Folded());
    }
    // A real mouse click, going through the button's press and release rather than calling the
    // handler directly.
    void clickSearch() { QTest::mouseClick(main->cmdSearch, Qt::LeftButton); }

    QLineEdit* box = nullptr;
    std::unique_ptr<QSignalSpy> returns;
};

} // namespace

TEST(PageParams, InternetPagesGetTheirFieldsWithQuotesEscaped) {
    const QString data = QStringLiteral("/données/talmora/");
    struct Row {
        QString word;
        QString params;
    };
    // Each row pairs a typed word with its expected parameter string: the word is trimmed and each
    // double quote gets a backslash, e.g. ` "Guerres" ` becomes `\"Guerres\"`, while the data path
    // is copied unchanged.
    const Row rows[] = {
        {QStringLiteral("volcan"), QStringLiteral("userText=volcan|dataPath=/données/talmora/")},
        {QStringLiteral("  lave  "), QStringLiteral("userText=lave|dataPath=/données/talmora/")},
        {QStringLiteral(" \"Guerres\" de \"religion\" "),
         QStringLiteral("userText=\\\"Guerres\\\" de \\\"religion\\\"|dataPath=/données/talmora/")},
        {QStringLiteral("  "), QStringLiteral("userText=|dataPath=/données/talmora/")},
        // The page filler escapes the rest; the string only carries it.
        {QStringLiteral("a|b=c"), QStringLiteral("userText=a|b=c|dataPath=/données/talmora/")},
    };
    for (const Row& r : rows)
        EXPECT_EQ(qzsearchParams(r.word, data), r.params) << r.word.toStdString();

    // qznappParams puts the path first and keeps the title's quotes unescaped; an empty path and
    // an id of -1 pass straight into their fields.
    EXPECT_EQ(qznappParams(data, QStringLiteral("Volcan"), 42),
              QStringLiteral("|dataPath=/données/talmora/|entryTitle=Volcan|entryID=42"));
    EXPECT_EQ(qznappParams(QString(), QStringLiteral("Guerres de \"religion\""), -1),
              QStringLiteral("|dataPath=|entryTitle=Guerres de \"religion\"|entryID=-1"));
}

TEST_F(SearchBox, TheInternetButtonFollowsTheTrimmedText) {
    box->setFocus();
    // The box starts empty, so the button starts disabled.
    EXPECT_FALSE(main->cmdSearchInternet->Enabled());
    struct Step {
        std::function<void()> type;
        bool enabled;
    };
    // The steps run in order on the same box and build on each other: "   ", then "   v", then "
    // volcan "; a tab counts as a blank like a space.
    const Step steps[] = {
        {[&] { QTest::keyClicks(box, QStringLiteral("   ")); }, false},
        {[&] { QTest::keyClicks(box, QStringLiteral("v")); }, true},
        {[&] { QTest::keyClicks(box, QStringLiteral("olcan ")); }, true},
        {[&] { box->setText(QStringLiteral(" \t ")); }, false},
        {[&] { box->setText(QStringLiteral(" lave")); }, true},
        {[&] { box->clear(); }, false},
    };
    for (const Step& s : steps) {
        s.type();
        EXPECT_EQ(main->cmdSearchInternet->Enabled(), s.enabled) << box->text().toStdString();
    }
}

TEST_F(SearchBox, TakingTheFocusSelectsTheWholeText) {
    box->setText(QStringLiteral("éruption du volcan"));
    box->setFocus();
    // The focus is dropped and the selection cleared first, so the final check can only see a
    // selection made by taking the focus again.
    box->clearFocus();
    ASSERT_FALSE(box->hasFocus());
    box->deselect();
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), QStringLiteral("éruption du volcan"));
}

TEST_F(SearchBox, BlanksOnlyStartNothing) {
    prepare(QStringLiteral("   "));
    // Three ways in: Enter in the box, a real click, and a direct call of the handler; none may
    // trim the text, change the mode or fold the panel.
    QTest::keyClick(box, Qt::Key_Return);
    expectNoSearch(QStringLiteral("   "));
    clickSearch();
    expectNoSearch(QStringLiteral("   "));
    main->cmdSearch_Click();
    expectNoSearch(QStringLiteral("   "));
    // The handler returned without leaving a search marked as running.
    EXPECT_FALSE(frmThesaurus::SearchRunning());
}

// A search shows in the box: it ends trimmed. Each row is a way Enter can reach the box.
TEST_F(SearchBox, OnlyAnEnterPressedAndReleasedInTheBoxSearches) {
    // Another window: its keys never pass through the box.
    QWidget elsewhere;
    // Blanks on both sides, so a search that ran shows as the trimmed "volcan" in the box.
    const QString typed = QStringLiteral("  volcan  ");
    struct Row {
        const char* what;
        std::function<void()> keys;
        bool searches;
    };
    // A release searches only when its press reached the box, with no other key pressed between
    // them; auto-repeated presses and releases neither begin nor end the keystroke.
    const Row rows[] = {
        {"Enter in the box",
         [&] {
             sendKey(box, QEvent::KeyPress, Qt::Key_Return);
             sendKey(box, QEvent::KeyRelease, Qt::Key_Return);
         },
         true},
        {"keypad Enter in the box",
         [&] {
             sendKey(box, QEvent::KeyPress, Qt::Key_Enter, false, Qt::KeypadModifier);
             sendKey(box, QEvent::KeyRelease, Qt::Key_Enter, false, Qt::KeypadModifier);
         },
         true},
        {"Shift+Enter in the box",
         [&] {
             sendKey(box, QEvent::KeyPress, Qt::Key_Return, false, Qt::ShiftModifier);
             sendKey(box, QEvent::KeyRelease, Qt::Key_Return, false, Qt::ShiftModifier);
         },
         true},
        {"a release alone", [&] { sendKey(box, QEvent::KeyRelease, Qt::Key_Return); }, false},
        {"pressed in another window",
         [&] {
             sendKey(&elsewhere, QEvent::KeyPress, Qt::Key_Return);
             sendKey(box, QEvent::KeyRelease, Qt::Key_Return);
         },
         false},
        {"held elsewhere, its repeats reaching the box",
         [&] {
             sendKey(&elsewhere, QEvent::KeyPress, Qt::Key_Return);
             sendKey(box, QEvent::KeyPress, Qt::Key_Return, true);
             sendKey(box, QEvent::KeyPress, Qt::Key_Return, true);
             sendKey(box, QEvent::KeyRelease, Qt::Key_Return);
         },
         false},
        {"another key pressed before the release",
         [&] {
             sendKey(box, QEvent::KeyPress, Qt::Key_Return);
             QTest::keyClick(box, Qt::Key_End);
             sendKey(box, QEvent::KeyRelease, Qt::Key_Return);
         },
         false},
        {"pressed here, released elsewhere, then pressed elsewhere and released here",
         [&] {
             sendKey(box, QEvent::KeyPress, Qt::Key_Return);
             // The focus leaves and returns, so the press in the box and the later release in the
             // box are not one keystroke.
             box->clearFocus();
             sendKey(&elsewhere, QEvent::KeyRelease, Qt::Key_Return);
             box->setFocus();
             ASSERT_TRUE(box->hasFocus());
             sendKey(&elsewhere, QEvent::KeyPress, Qt::Key_Return);
             sendKey(box, QEvent::KeyRelease, Qt::Key_Return);
         },
         false},
        {"an auto-repeated release between",
         [&] {
             sendKey(box, QEvent::KeyPress, Qt::Key_Return);
             sendKey(box, QEvent::KeyRelease, Qt::Key_Return, true);
             sendKey(box, QEvent::KeyPress, Qt::Key_Return, true);
             // Still held: nothing yet.
             EXPECT_EQ(box->text(), QStringLiteral("  volcan  "));
             sendKey(box, QEvent::KeyRelease, Qt::Key_Return);
         },
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Every row starts from the same prepared state, so one row's search cannot hide
        // another's.
        prepare(typed, 10);
        r.keys();
        EXPECT_EQ(box->text(), r.searches ? QStringLiteral("volcan") : typed);
        EXPECT_EQ(main->classif->Folded(), r.searches);
        // The character of Enter never reaches the box, and the box does nothing of its own.
        EXPECT_EQ(returns->count(), 0);
        // Whether or not the row searched, no search is left running.
        EXPECT_FALSE(frmThesaurus::SearchRunning());
    }
}

TEST_F(SearchBox, TheSearchedWordIsTrimmedAndTheHomeModeBecomesTheEncyclopedia) {
    prepare(QStringLiteral("  volcan  "), 0);
    main->cmdSearchAgain->setEnabled(true);
    clickSearch();
    EXPECT_EQ(box->text(), QStringLiteral("volcan"));
    // The home mode 0 becomes the encyclopedia mode; a search from any other mode keeps that mode.
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_TRUE(main->classif->Folded());
    // The mode change turned the Internet button off; the box's text brings it back.
    EXPECT_TRUE(main->cmdSearchInternet->Enabled());
    EXPECT_FALSE(frmThesaurus::SearchRunning());
}

TEST_F(SearchBox, AnotherModeStaysAndTheSearchStillRuns) {
    prepare(QStringLiteral(" volcan "), 30);
    // A recent request of this mode runs the Click with the box hidden.
    main->cmdSearch_Click();
    EXPECT_EQ(main->NavMode(), navmode::kArt);
    EXPECT_EQ(box->text(), QStringLiteral("volcan"));
    EXPECT_TRUE(main->classif->Folded());
}

// Pending events run while the panel folds: a click, an Enter or a direct call arriving then
// must not start a second search over the first one's state.
TEST_F(SearchBox, NothingStartsASearchFromInsideARunningOne) {
    prepare(QStringLiteral("volcan"), 0);
    std::optional<bool> runningInside;
    std::optional<qint32> modeInside;
    std::optional<QString> textInside;
    // Queued, so the lambda runs only when the search itself processes pending events while the
    // panel folds; if it never runs, runningInside stays empty and the assertion below fails.
    QMetaObject::invokeMethod(
        main,
        [&] {
            runningInside = frmThesaurus::SearchRunning();
            box->setText(QStringLiteral("  lave  "));
            clickSearch();
            sendKey(box, QEvent::KeyPress, Qt::Key_Return);
            sendKey(box, QEvent::KeyRelease, Qt::Key_Return);
            main->cmdSearch_Click();
            modeInside = main->NavMode();
            textInside = box->text();
        },
        Qt::QueuedConnection);
    // The outer search; the queued lambda runs inside it and tries all three ways in.
    main->cmdSearch_Click();

    ASSERT_TRUE(runningInside.has_value()) << "no pending event ran during the search";
    EXPECT_TRUE(*runningInside);
    // None of the three ran: the mode was still the home's, the text untouched.
    EXPECT_EQ(*modeInside, 0);
    EXPECT_EQ(*textInside, QStringLiteral("  lave  "));
    // The outer search went on to its end with its own word.
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_EQ(box->text(), QStringLiteral("volcan"));
    EXPECT_FALSE(frmThesaurus::SearchRunning());

    // Once it is over, the next one runs.
    box->setText(QStringLiteral("  lave  "));
    // The same click that did nothing inside the running search now searches and trims.
    clickSearch();
    EXPECT_EQ(box->text(), QStringLiteral("lave"));
}

TEST_F(SearchBox, WhileASearchRunsTheBarDoesNothing) {
    prepare(QStringLiteral("  volcan  "), 0);
    {
        // The search counts as running only while this object lives; once the block ends, the same
        // Enter searches.
        const frmThesaurus::RunningSearch running;
        clickSearch();
        QTest::keyClick(box, Qt::Key_Return);
        main->cmdSearch_Click();
        expectNoSearch(QStringLiteral("  volcan  "));
    }
    EXPECT_FALSE(frmThesaurus::SearchRunning());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QStringLiteral("volcan"));
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
}

TEST_F(SearchBox, TheInternetPageHoldsTheWordEscaped) {
    host::RecordingPageOpener opener;
    host::ServiceOverride<host::PageOpener> useOpener(opener);
    // The page handed to the opener is the filled copy of qzsearch.htm in the content base's page
    // folder; filled reads what it holds now.
    const QString page = g_ContentBase->PageFolder() + QStringLiteral("qzsearch.htm");
    const auto filled = [&] {
        QFile f(page);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // The word is trimmed, and its quotes and angle brackets become HTML entities inside the
    // page's bold guillemets.
    main->SearchWordOnInternet(QStringLiteral("  le \"<mot>\"  "));
    // No message means the page was filled and opened without error.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(QFileInfo(page).canonicalFilePath()));
    EXPECT_TRUE(filled().contains(QStringLiteral("« <b>le &quot;&lt;mot&gt;&quot;</b> »")))
        << filled().toStdString();

    box->setText(QStringLiteral("volcan"));
    // The Internet button searches the box's current text and opens the page a second time.
    QTest::mouseClick(main->cmdSearchInternet, Qt::LeftButton);
    EXPECT_EQ(opener.opened.size(), 2);
    EXPECT_TRUE(filled().contains(QStringLiteral("« <b>volcan</b> »")));
}

TEST_F(SearchBox, TheInternetPageFillersFailureIsReportedInOneMessage) {
    host::RecordingPageOpener opener;
    host::ServiceOverride<host::PageOpener> useOpener(opener);
    // The opener reports failure, as when no browser can open the page; the user must get exactly
    // one message.
    opener.answer = false;
    main->SearchWordOnInternet(QStringLiteral("volcan"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("aucun navigateur Internet")))
        << messages[0].toStdString();
}

// ---- with the keyword search itself ----

TEST_F(SearchBox, EnterOnAWordGivesItsListAndTheFocusGoesToTheList) {
    prepare(QStringLiteral("  volcan  "), 0);
    // A real keyword search over the sample base: the list caption is the fixed title followed by
    // the trimmed word, and the focus moves to the result list.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QStringLiteral("volcan"));
    ASSERT_NE(main->DocList(), nullptr);
    EXPECT_EQ(main->DocList()->Caption(), kListTitle + QStringLiteral("volcan"));
    EXPECT_TRUE(main->tltList->hasFocus());
    EXPECT_FALSE(main->cmdSearchAgain->Enabled());
}

TEST_F(SearchBox, AnotherModeSearchesEveryGroup) {
    prepare(QStringLiteral("volcan"), 30);
    main->cmdSearch_Click();
    EXPECT_EQ(main->NavMode(), navmode::kArt);
    // Searching from a mode other than the home mode leaves that mode in place and sets the filter
    // to every group.
    EXPECT_EQ(frmThesaurus::instance()->MediaviewFilter(), kAllGroups);
    ASSERT_NE(main->DocList(), nullptr);
    EXPECT_EQ(main->DocList()->Caption(), kListTitle + QStringLiteral("volcan"));
}

TEST_F(SearchBox, AClickFromInsideTheInternetQuestionDoesNothing) {
    int questions = 0;
    std::optional<bool> foldedInside;
    // Records each message; on the first Internet question it tries a new search from inside the
    // modal window, then answers 7, the "Non" of the message box.
    host::ScriptedModalRunner reader{[&](QWidget* w) {
        auto* m = qobject_cast<frmMessage*>(w);
        if (!m)
            return 0;
        messages << m->lbl->text();
        if (m->lbl->text() == kInternetQuestion && ++questions == 1) {
            // Unfolded first, so a search started by this click would fold it; foldedInside stays
            // false when the click does nothing.
            main->classif->setFolded(false);
            clickSearch();
            foldedInside = main->classif->Folded();
        }
        m->ReturnValue = 7; // "Non"
        return 7;
    }};
    host::ServiceOverride<host::ModalRunner> use{reader};

    // A word found nowhere, padded with blanks, makes the search end on the Internet question.
    prepare(QStringLiteral(" ") + kFoundNowhere + QStringLiteral(" "), 10);
    clickSearch();
    EXPECT_EQ(messages, QStringList{kInternetQuestion});
    // A value here proves the modal window really ran and tried the click.
    ASSERT_TRUE(foldedInside.has_value());
    EXPECT_FALSE(*foldedInside);
    // The outer search ended as a search that found nothing ends.
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), kFoundNowhere);
    EXPECT_FALSE(frmThesaurus::SearchRunning());
}

TEST_F(SearchBox, AClickFromInsideTheFormsWindowDoesNothingAndTheFormIsSearched) {
    QString offered;
    QStringList questions;
    // Answers any message with 7 and records its text; on the forms window it notes the offered
    // form, tries a search for "guerre" from inside, then picks the offered form with Enter and
    // returns 1.
    host::ScriptedModalRunner reader{[&](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w)) {
            questions << m->lbl->text();
            m->ReturnValue = 7;
            return 7;
        }
        auto* phon = qobject_cast<frmPhon*>(w);
        if (!phon)
            return 0;
        offered = phon->tlist->itemText(phon->tlist->listIndex());
        // The reader turns to the main window while the forms are offered.
        box->setText(QStringLiteral("guerre"));
        clickSearch();
        phon->show();
        QTest::keyClick(phon->tlist, Qt::Key_Return);
        phon->hide();
        return 1;
    }};
    host::ServiceOverride<host::ModalRunner> use{reader};

    // "volquan" is not a keyword, so the search offers near forms; the first one offered must be
    // "volcan", which is then searched.
    prepare(QStringLiteral("volquan"), 10);
    clickSearch();

    EXPECT_EQ(offered, QStringLiteral("volcan"));
    EXPECT_TRUE(questions.isEmpty());
    frmThesaurus* keywords = frmThesaurus::existing();
    EXPECT_TRUE(!keywords || !keywords->isVisible()); // "guerre" opened nothing
    ASSERT_NE(main->DocList(), nullptr);
    EXPECT_EQ(main->DocList()->Caption(), kListTitle + QStringLiteral("volcan"));
    EXPECT_EQ(box->text(), QStringLiteral("volcan"));
    EXPECT_FALSE(frmThesaurus::SearchRunning());
}
