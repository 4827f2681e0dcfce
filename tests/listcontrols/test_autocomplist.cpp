// The keyword box with completion: the caption, completion 300 ms after the last
// key (not before), typed signs as plain data, browsing, Enter, Esc, the drop-down
// choice, focus and painting.
#include "listbase.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmvirtuallist.h"
#include "support/errorlog.h"
#include "support/testing.h"

#include "controls/tlmarrow.h"
#include "controls/tlmsimplebutton.h"
#include "core/ctimer.h"
#include "host/colors.h"
#include "host/error.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/tlist/tlist.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using testing_support::ErrorLog;

// System timers that tick only when the test says so: the completion countdown is
// checked without waiting for it.
struct ManualTimers {
    std::map<int, int> running; // id -> interval
    int next = 1;
    ManualTimers() {
        MTimer::setSystemTimersForTests({[this](int ms) {
                                             running[next] = ms;
                                             return next++;
                                         },
                                         [this](int id) { running.erase(id); }});
    }
    ~ManualTimers() { MTimer::setSystemTimersForTests({}); }
    bool countdownRunning() const {
        for (const auto& [id, ms] : running)
            if (ms == tlmAutoCompList::kCompletionDelay)
                return true;
        return false;
    }
    // The countdown elapses: its timer ticks once.
    void elapse() {
        std::vector<int> ids;
        for (const auto& [id, ms] : running)
            if (ms == tlmAutoCompList::kCompletionDelay)
                ids.push_back(id);
        for (int id : ids)
            MTimer::TimerProc(id);
    }
};

// The window active and the text box holding the keyboard: the completion steps only there.
void takeKeyboard(QWidget* window, QLineEdit* text) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    text->setFocus();
    EXPECT_TRUE(text->hasFocus());
}

struct Box {
    ManualTimers timers;
    QWidget window;
    tlmAutoCompList* box;
    QLineEdit* other;
    std::shared_ptr<outside::DocumentList> words = listbase::links(listbase::Words);

    Box() {
        window.resize(300, 300);
        box = new tlmAutoCompList(&window);
        box->InitProperties();
        box->setGeometry(10, 10, 200, 19);
        other = new QLineEdit(&window);
        other->setGeometry(10, 250, 100, 20);
        window.show();
        // The box holds the keyboard, as when a person types in it.
        takeKeyboard(&window, text());
        box->setDocList(words);
    }
    QLineEdit* text() const { return box->textBox(); }
    qint32 listIndex() const { return box->List1()->ListIndex(); }
    int indexOf(const QString& title) const { return int(listbase::wordTitles().indexOf(title)); }
    void type(const QString& keys) { QTest::keyClicks(text(), keys); }
    void key(Qt::Key k) { QTest::keyClick(text(), k); }
};

} // namespace

TEST(AutoCompList, BindingShowsTheCaptionOrDisablesTheBox) {
    Box b;
    EXPECT_EQ(b.text()->text(), "Choisissez parmi les 25 choix");
    EXPECT_FALSE(b.text()->hasSelectedText());
    EXPECT_EQ(b.text()->cursorPosition(), 0);
    EXPECT_TRUE(b.text()->isEnabled());
    EXPECT_EQ(b.box->committedIndex(), -1);
    EXPECT_EQ(b.box->SelectedDocument(), nullptr);

    b.words->SetCaption("Mots clés");
    b.box->setDocList(b.words);
    EXPECT_EQ(b.text()->text(), "Mots clés");

    b.box->setDocList(nullptr);
    EXPECT_EQ(b.text()->text(), "");
    EXPECT_FALSE(b.text()->isEnabled());
    EXPECT_FALSE(b.box->btnContainer()->isEnabled());
    QTest::mouseClick(b.box->arrowButton(), Qt::LeftButton, {}, QPoint(4, 2));
    EXPECT_FALSE(b.box->isDropped()); // nothing to open
    EXPECT_EQ(b.box->height(), 19);
}

TEST(AutoCompList, CompletesAfterThePauseNotBefore) {
    Box b;
    b.text()->clear();
    b.type("fra");
    EXPECT_EQ(b.text()->text(), "fra");
    EXPECT_FALSE(b.box->isDropped());
    EXPECT_EQ(b.listIndex(), -1);
    ASSERT_TRUE(b.timers.countdownRunning());

    b.timers.elapse();
    EXPECT_TRUE(b.box->isDropped());
    EXPECT_EQ(b.box->height(), 150);
    EXPECT_EQ(b.listIndex(), b.indexOf("Fraise")); // the first in list order
    EXPECT_EQ(b.text()->text(), "Fraise");
    EXPECT_EQ(b.text()->selectedText(), "ise"); // what follows the typed letters
    EXPECT_FALSE(b.timers.countdownRunning());  // one step per countdown

    b.type("m"); // replaces the completed part
    EXPECT_EQ(b.text()->text(), "Fram");
    b.timers.elapse();
    EXPECT_EQ(b.text()->text(), "Framboise");
    EXPECT_EQ(b.text()->selectedText(), "boise");
    EXPECT_EQ(b.box->committedIndex(), -1); // completion commits nothing
}

TEST(AutoCompList, CompletionKeepsWhatLiesBeforeTheCaret) {
    // The typed head is the text before the caret, not the whole typed text.
    const struct {
        const char* typed;
        int caretLeft; // Left presses after typing
        const char* selected;
    } cases[] = {
        {"fram", 0, "boise"},
        {"fram", 2, "amboise"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caretLeft);
        Box b;
        b.text()->clear();
        b.type(c.typed);
        for (int i = 0; i < c.caretLeft; ++i)
            b.key(Qt::Key_Left);
        b.timers.elapse();
        EXPECT_EQ(b.text()->text(), "Framboise");
        EXPECT_EQ(b.text()->selectedText(), c.selected);
    }
}

TEST(AutoCompList, PasteAndCutRestartTheCountdownLikeTyping) {
    // Ctrl+V and Ctrl+X as the keyboard sends them (a control character), and the same
    // from the text box's own menu.
    const auto ctrlKey = [](QLineEdit* t, Qt::Key k, char c) {
        QTest::sendKeyEvent(QTest::Press, t, k, QString(QChar(c & 0x1f)), Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Release, t, k, QString(QChar(c & 0x1f)), Qt::ControlModifier);
    };
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> act;
        const char* after;
    } cases[] = {
        {"Ctrl+V", [&](QLineEdit* t) { ctrlKey(t, Qt::Key_V, 'v'); }, "FraFra"},
        {"Ctrl+X", [&](QLineEdit* t) { ctrlKey(t, Qt::Key_X, 'x'); }, "Fra"},
        {"menu paste", [](QLineEdit* t) { t->paste(); }, "FraFra"},
        {"menu cut", [](QLineEdit* t) { t->cut(); }, "Fra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box b;
        QGuiApplication::clipboard()->setText("Fra");
        // "Fra|ise" with "ise" selected: a cut leaves "Fra", a paste puts "Fra" over it.
        b.text()->setText("Fraise");
        b.text()->setSelection(3, 3);
        ASSERT_FALSE(b.timers.countdownRunning());
        c.act(b.text());
        EXPECT_EQ(b.text()->text(), c.after);
        ASSERT_TRUE(b.timers.countdownRunning());
        b.timers.elapse();
        EXPECT_TRUE(b.box->isDropped());
    }
}

TEST(AutoCompList, FastTypingGivesOneStepAfterTheLastKey) {
    Box b;
    b.text()->clear();
    int started = 0;
    b.type("p");
    const auto countStarts = [&] {
        int n = 0;
        for (const auto& [id, ms] : b.timers.running)
            n += ms == tlmAutoCompList::kCompletionDelay;
        return n;
    };
    started = countStarts();
    b.type("oi");
    EXPECT_EQ(countStarts(), started); // restarted, not added
    EXPECT_EQ(b.text()->text(), "poi");
    b.timers.elapse();
    EXPECT_EQ(b.text()->text(), "Poire");
}

TEST(AutoCompList, CompletionRunsOnTheRealTimer) {
    // The one test on the system's timers: nothing before the pause, one step after.
    QWidget window;
    auto* box = new tlmAutoCompList(&window);
    box->setGeometry(0, 0, 200, 19);
    window.show();
    takeKeyboard(&window, box->textBox());
    box->setDocList(listbase::links(listbase::Words));
    box->textBox()->clear();
    QElapsedTimer typed;
    typed.start();
    QTest::keyClicks(box->textBox(), "Ban");
    QTest::qWait(100);
    // A loaded machine may oversleep past the pause itself.
    if (typed.elapsed() < tlmAutoCompList::kCompletionDelay)
        EXPECT_EQ(box->textBox()->text(), "Ban");
    EXPECT_EVENTUALLY_EQ(box->textBox()->text(), QString("Banane"), 30000);
}

TEST(AutoCompList, TypedSignsAreOnlyData) {
    ErrorLog log;
    const struct {
        const char* typed;
        const char* completed; // "" = nothing begins with it: the text stays
    } cases[] = {
        {"(", "(Parenthèse)"},
        {"&", "&Esperluette"},
        {"!", "!Exclamation"},
        {"$", "$Dollar"},
        {"\"", "\"Guillemets\""},
        {"\"G", "\"Guillemets\""},
        {"%", ""},
        {"_", ""},
        {"'", ""},
        {"*", ""},
        {"' OR 1=1 --", ""},
        {"\") OR (\"", ""},
    };
    for (const auto& c : cases) {
        Box b;
        b.text()->clear();
        b.type(QString::fromUtf8(c.typed));
        EXPECT_TRUE(b.timers.countdownRunning()) << c.typed;
        b.timers.elapse();
        const QString expected =
            *c.completed ? QString::fromUtf8(c.completed) : QString::fromUtf8(c.typed);
        EXPECT_EQ(b.text()->text(), expected) << c.typed;
        EXPECT_EQ(b.listIndex() >= 0, *c.completed != 0) << c.typed;
    }
    for (const auto& e : log.errors)
        ADD_FAILURE() << e.description().toStdString();
}

TEST(AutoCompList, EmptyTextAndPauseSelectsTheFirstEntry) {
    Box b;
    b.text()->selectAll();
    b.key(Qt::Key_Backspace);
    EXPECT_TRUE(b.timers.countdownRunning());
    b.timers.elapse();
    EXPECT_TRUE(b.box->isDropped());
    EXPECT_EQ(b.listIndex(), 0);
}

TEST(AutoCompList, ArrowKeysBrowseWithoutCommitting) {
    Box b;
    b.key(Qt::Key_Down); // from no selection: entry 0
    EXPECT_TRUE(b.box->isDropped());
    EXPECT_EQ(b.listIndex(), 0);
    EXPECT_EQ(b.text()->text(), "Abricot");
    EXPECT_EQ(b.text()->selectedText(), "Abricot");
    b.key(Qt::Key_Down);
    EXPECT_EQ(b.text()->text(), "Banane");
    b.key(Qt::Key_Up);
    b.key(Qt::Key_Up); // Up on entry 0 clears the list's selection, the text stays
    EXPECT_EQ(b.listIndex(), -1);
    EXPECT_EQ(b.text()->text(), "Abricot");
    b.box->SelectIndex(24);
    b.key(Qt::Key_Down); // Down on the last entry stays on it
    EXPECT_EQ(b.listIndex(), 24);
    EXPECT_EQ(b.text()->text(), "Tomate");
    EXPECT_EQ(b.box->committedIndex(), -1);
}

TEST(AutoCompList, PageKeysMoveByTheRowsOfTheOpenList) {
    Box b;
    // Closed 19, open 150: the list is 125 pixels = 1,875 twips; 1875 \ 270 = 6 rows.
    b.key(Qt::Key_Down);
    EXPECT_EQ(b.box->List1()->height(), 125);
    b.key(Qt::Key_PageDown);
    EXPECT_EQ(b.listIndex(), 6);
    b.key(Qt::Key_PageDown);
    EXPECT_EQ(b.listIndex(), 12);
    b.key(Qt::Key_PageUp);
    EXPECT_EQ(b.listIndex(), 6);
}

TEST(AutoCompList, EnterCommitsAtOnce) {
    Box b;
    QSignalSpy selected(b.box, &tlmAutoCompList::ItemSelected);
    b.text()->clear();
    b.type("pom");
    b.key(Qt::Key_Return); // within the pause: the step runs now
    ASSERT_EQ(selected.count(), 1);
    const int pomme = b.indexOf("Pomme");
    EXPECT_EQ(selected[0][0].toInt(), b.words->ItemID(pomme));
    EXPECT_EQ(selected[0][1].toInt(), pomme);
    EXPECT_EQ(b.text()->text(), "Pomme");
    EXPECT_EQ(b.text()->selectedText(), "Pomme");
    EXPECT_FALSE(b.box->isDropped());
    EXPECT_EQ(b.box->committedIndex(), pomme);
    EXPECT_EQ(b.box->SelectedDocument()->ID(), b.words->ItemID(pomme));
}

TEST(AutoCompList, EnterWithNothingSelectedCommitsNothing) {
    const struct {
        const char* name;
        const char* typed; // null: the caption stays in the box
    } cases[] = {{"no entry begins with the text", "zzz"}, {"the caption", nullptr}};
    for (const auto& c : cases) {
        Box b;
        QSignalSpy selected(b.box, &tlmAutoCompList::ItemSelected);
        if (c.typed) {
            b.text()->clear();
            b.type(c.typed);
        }
        const QString before = b.text()->text();
        b.key(Qt::Key_Return);
        EXPECT_EQ(selected.count(), 0) << c.name;
        EXPECT_EQ(b.text()->text(), before) << c.name;
        EXPECT_EQ(b.box->committedIndex(), -1) << c.name;
        EXPECT_EQ(b.box->SelectedDocument(), nullptr) << c.name;
    }
}

TEST(AutoCompList, ChoiceInTheDropDownCommitsTheRow) {
    Box b;
    QSignalSpy selected(b.box, &tlmAutoCompList::ItemSelected);
    QTest::mouseClick(b.box->btnContainer(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(b.box->isDropped());
    outside::TList* grid = b.box->List1()->ListInt();
    const int hugo = b.indexOf("Victor Hugo");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      QPoint(20, hugo * grid->rowHeight() + 3));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toInt(), b.words->ItemID(hugo));
    EXPECT_EQ(selected[0][1].toInt(), hugo);
    EXPECT_EQ(b.text()->text(), "Hugo Victor"); // an author: surname, first name
    EXPECT_EQ(b.text()->selectedText(), "Hugo Victor");
    EXPECT_FALSE(b.box->isDropped());
    EXPECT_EQ(b.box->height(), 19);
    EXPECT_EQ(b.box->committedIndex(), hugo);
}

TEST(AutoCompList, ArrowTogglesTheDropDown) {
    Box b;
    QTest::mouseClick(b.box->arrowButton(), Qt::LeftButton, {}, QPoint(4, 2));
    EXPECT_TRUE(b.box->isDropped());
    QTest::mouseClick(b.box->arrowButton(), Qt::LeftButton, {}, QPoint(4, 2));
    EXPECT_FALSE(b.box->isDropped());
}

TEST(AutoCompList, EscGoesBackToTheCommittedEntry) {
    Box b;
    b.key(Qt::Key_Down);
    b.key(Qt::Key_Down);
    b.key(Qt::Key_Escape); // nothing committed: the caption
    EXPECT_FALSE(b.box->isDropped());
    EXPECT_EQ(b.listIndex(), -1);
    EXPECT_EQ(b.text()->text(), "Choisissez parmi les 25 choix");

    b.box->SelectIndex(4);
    b.key(Qt::Key_Return); // commits Châtaigne
    b.key(Qt::Key_Down);
    EXPECT_EQ(b.text()->text(), "Datte");
    b.key(Qt::Key_Escape);
    EXPECT_EQ(b.listIndex(), 4);
    EXPECT_EQ(b.text()->text(), "Châtaigne");
}

// An author's row reads surname first: Enter, Esc and leaving the box show the entry so, as
// the completion and a click on the row do.
TEST(AutoCompList, AnAuthorReadsAsItsRowWhenCommittedAndWhenGoneBackTo) {
    Box b;
    const int hugo = b.indexOf("Victor Hugo");
    b.box->SelectIndex(hugo);
    EXPECT_EQ(b.text()->text(), "Hugo Victor");
    b.key(Qt::Key_Return);
    ASSERT_EQ(b.box->committedIndex(), hugo);
    EXPECT_EQ(b.text()->text(), "Hugo Victor");
    EXPECT_EQ(b.text()->selectedText(), "Hugo Victor");

    const struct {
        const char* name;
        std::function<void(Box&)> away; // the reader moves off the committed entry
        std::function<void(Box&)> back;
    } cases[] = {
        {"Down, Esc", [](Box& b) { b.key(Qt::Key_Down); }, [](Box& b) { b.key(Qt::Key_Escape); }},
        {"typed text that finds nothing, Esc",
         [](Box& b) {
             b.text()->clear();
             b.type("zzz");
             b.timers.elapse();
         },
         [](Box& b) { b.key(Qt::Key_Escape); }},
        {"Down, the focus elsewhere", [](Box& b) { b.key(Qt::Key_Down); },
         [](Box& b) { b.other->setFocus(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        b.text()->setFocus();
        c.away(b);
        ASSERT_NE(b.text()->text(), "Hugo Victor");
        c.back(b);
        EXPECT_EQ(b.listIndex(), hugo);
        EXPECT_EQ(b.text()->text(), "Hugo Victor");
    }
}

TEST(AutoCompList, LeavingTheBoxClosesAndGoesBack) {
    Box b;
    b.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b.window));
    b.text()->setFocus();
    b.key(Qt::Key_Down);
    b.key(Qt::Key_Down);
    ASSERT_TRUE(b.box->isDropped());
    b.other->setFocus();
    EXPECT_FALSE(b.box->isDropped());
    EXPECT_EQ(b.listIndex(), -1);
    EXPECT_EQ(b.text()->text(), "Choisissez parmi les 25 choix");
}

// A click on a part of the window that takes no keyboard (a title) closes the list as Esc
// does; a click in the box itself leaves it open.
TEST(AutoCompList, AClickOutsideClosesTheListAsEscDoes) {
    const struct {
        const char* name;
        int where; // 0 the title, 1 the text, 2 the box's own strip under the text
        bool open;
        QString text;
    } cases[] = {
        {"on the title", 0, false, "Choisissez parmi les 25 choix"},
        {"in the box", 1, true, "Groseille"},
        {"in the box, on no control of it", 2, true, "Groseille"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box b;
        auto* title = new QLabel(QStringLiteral("Chronologie"), &b.window);
        title->setGeometry(10, 200, 150, 20);
        title->show();
        b.text()->clear();
        b.type("gr");
        b.timers.elapse();
        ASSERT_TRUE(b.box->isDropped());
        ASSERT_EQ(b.text()->text(), "Groseille");
        if (c.where == 0) {
            QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(20, 10));
        } else if (c.where == 1) {
            QTest::mouseClick(b.text(), Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            const QPoint strip(b.text()->x() + 5, b.text()->geometry().bottom() + 2);
            ASSERT_TRUE(b.box->rect().contains(strip));
            ASSERT_EQ(b.box->childAt(strip), nullptr) << "a control lies on the strip";
            QTest::mouseClick(b.box, Qt::LeftButton, {}, strip);
        }
        EXPECT_EQ(b.box->isDropped(), c.open);
        EXPECT_EQ(b.text()->text(), c.text);
        EXPECT_EQ(b.box->committedIndex(), -1);
        EXPECT_FALSE(b.timers.countdownRunning());
    }
}

// The reader leaves the box before the pause is over: no step follows, the list stays
// closed, the keyboard stays where the reader put it and the box shows what leaving left.
TEST(AutoCompList, LeavingBeforeThePauseStopsTheCountdown) {
    const QString caption = "Choisissez parmi les 25 choix";
    const struct {
        const char* name;
        std::function<void(Box&)> leave;
        bool boxKeepsTheKeyboard;
        bool captionBack; // leaving the box put its caption back
    } cases[] = {
        {"Esc", [](Box& b) { b.key(Qt::Key_Escape); }, true, true},
        {"the focus moved elsewhere", [](Box& b) { b.other->setFocus(); }, false, true},
        {"a new binding", [](Box& b) { b.box->setDocList(b.words); }, true, true},
        {"the box hidden", [](Box& b) { b.box->hide(); }, false, true},
        // With nothing else to take it, the keyboard stays with the hidden box: only the
        // hide itself stops the countdown, whose step would open the list out of sight.
        {"the box hidden, nothing else to take the keyboard",
         [](Box& b) {
             b.other->setFocusPolicy(Qt::NoFocus);
             b.box->hide();
         },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box b;
        QSignalSpy selected(b.box, &tlmAutoCompList::ItemSelected);
        b.type("gu");
        ASSERT_TRUE(b.timers.countdownRunning());
        c.leave(b);
        EXPECT_FALSE(b.timers.countdownRunning());
        b.timers.elapse();
        EXPECT_FALSE(b.box->isDropped());
        EXPECT_EQ(b.box->height(), 19);
        EXPECT_EQ(b.text()->hasFocus(), c.boxKeepsTheKeyboard);
        if (c.captionBack)
            EXPECT_EQ(b.text()->text(), caption);
        EXPECT_EQ(b.listIndex(), -1);
        EXPECT_EQ(selected.count(), 0);
    }
}

// Keys that reach the box while the keyboard is elsewhere start a countdown, but its step
// neither opens the list nor takes the keyboard back.
TEST(AutoCompList, AStepWithoutTheKeyboardDoesNothing) {
    Box b;
    b.other->setFocus();
    ASSERT_TRUE(b.other->hasFocus());
    b.text()->clear();
    b.type("gu");
    ASSERT_TRUE(b.timers.countdownRunning());
    b.timers.elapse();
    EXPECT_FALSE(b.timers.countdownRunning());
    EXPECT_FALSE(b.box->isDropped());
    EXPECT_TRUE(b.other->hasFocus());
    EXPECT_EQ(b.text()->text(), "gu");
    EXPECT_EQ(b.listIndex(), -1);
}

TEST(AutoCompList, ShownAgainClosedSoTheKeysOpenItAgain) {
    Box b;
    b.key(Qt::Key_Down);
    ASSERT_TRUE(b.box->isDropped());
    b.box->hide();
    b.box->show();
    EXPECT_FALSE(b.box->isDropped());
    EXPECT_EQ(b.box->height(), 19);
    EXPECT_FALSE(b.box->List1()->isVisible());
    b.key(Qt::Key_Down);
    EXPECT_TRUE(b.box->isDropped());
    EXPECT_EQ(b.box->height(), 150);
    EXPECT_TRUE(b.box->List1()->isVisible());
}

TEST(AutoCompList, DeletingAPanelThatHoldsTheFocusedBox) {
    // Its text box loses the focus while the panel takes the box apart: nothing of the
    // box may run then (the sanitizers watch).
    Box b;
    b.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b.window));
    auto* panel = new QWidget(&b.window);
    panel->setGeometry(0, 40, 300, 200);
    auto* box = new tlmAutoCompList(panel);
    box->setGeometry(10, 10, 200, 19);
    panel->show();
    box->setDocList(b.words);
    box->textBox()->setFocus();
    ASSERT_TRUE(box->textBox()->hasFocus());
    QTest::keyClick(box->textBox(), Qt::Key_Down); // browsed, not committed
    ASSERT_EQ(box->List1()->ListIndex(), 0);
    delete panel;
}

TEST(AutoCompList, BindingNoneWhileOpenCloses) {
    Box b;
    b.key(Qt::Key_Down);
    ASSERT_TRUE(b.box->isDropped());
    b.box->setDocList(nullptr);
    EXPECT_FALSE(b.box->isDropped());
    EXPECT_EQ(b.box->height(), 19);
}

TEST(AutoCompList, BordersChangeColourWhenOpen) {
    Box b;
    const QColor closed = host::toQColor(0xC29484);
    const QColor open = host::toQColor(0x7D4123);
    EXPECT_EQ(testing_support::pixel(b.box, 0, 10), closed);
    EXPECT_EQ(testing_support::pixel(b.box, 199 - 14, 10), closed); // the button's frame
    b.key(Qt::Key_Down);
    EXPECT_EQ(testing_support::pixel(b.box, 0, 10), open);
    // The joining lines run down to y = m + 8 at both edges, the list frame from m + 4.
    EXPECT_EQ(testing_support::pixel(b.box, 199, 20), open);
    EXPECT_EQ(testing_support::pixel(b.box, 0, 26), open);
    EXPECT_EQ(testing_support::pixel(b.box, 100, 23), open);  // top of the list frame
    EXPECT_EQ(testing_support::pixel(b.box, 100, 149), open); // its bottom edge
}

TEST(AutoCompList, LayoutRoundTrip) {
    tlmAutoCompList box;
    host::PropertyBag bag;
    bag.write("MinSize", 21);
    bag.write("MaxSize", 200);
    bag.write("ID", 7);
    bag.write("listID", 303);
    box.ReadProperties(bag);
    EXPECT_EQ(box.MinSize(), 21);
    EXPECT_EQ(box.MaxSize(), 200);
    EXPECT_EQ(box.id(), 7);
    EXPECT_EQ(box.List1()->id(), 303);
    host::PropertyBag out;
    box.WriteProperties(out);
    EXPECT_EQ(out.readInt("MinSize", 0), 21);
    EXPECT_EQ(out.readInt("MaxSize", 0), 200);
    EXPECT_EQ(out.readInt("listID", 0), 303);

    tlmAutoCompList fresh;
    fresh.InitProperties();
    host::PropertyBag none;
    fresh.WriteProperties(none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(AutoCompList, CompletesOnALongSortedListShownByWindow) {
    ManualTimers timers;
    QWidget window;
    auto* box = new tlmAutoCompList(&window);
    box->setGeometry(0, 0, 200, 19);
    window.show();
    takeKeyboard(&window, box->textBox());
    auto list = listbase::articles();
    ASSERT_EQ(list->Count(), 100000);
    box->setDocList(list);
    EXPECT_TRUE(box->List1()->Virtual());
    box->textBox()->clear();
    QTest::keyClicks(box->textBox(), "mor");
    timers.elapse();
    const qint32 index = box->List1()->ListIndex();
    ASSERT_GE(index, 0);
    EXPECT_TRUE(box->textBox()->text().startsWith("Mor "));
    EXPECT_EQ(box->textBox()->text(), list->ItemTitle(index));
    EXPECT_FALSE(list->ItemTitle(index - 1).startsWith("Mor")); // the first one
    // The drop-down's window holds the entry.
    const outside::TList* grid = box->List1()->ListInt();
    EXPECT_EQ(grid->itemData("index", grid->listIndex()).toInt(), index);
}
