#include "controls/tlmsimplebutton.h"
#include "core/ui/dlgsplash.h"
#include "core/ui/frmmessage.h"
#include "host/form.h"
#include "host/services.h"
#include "support/testing.h"
#include "support/xdisplay.h"
#include "virtualtimers.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using core_test::VirtualTimers;
using testing_support::pixel;

namespace {

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Answers modal messages as the reader would: the window is shown, then `act` runs on it.
struct Reader {
    std::function<void(frmMessage*)> act;
    QStringList texts;
    bool hiddenAfter = false;
    host::ScriptedModalRunner runner{[this](QWidget* w) {
        QPointer<frmMessage> m = qobject_cast<frmMessage*>(w);
        EXPECT_NE(m, nullptr);
        if (!m)
            return 0;
        m->show();
        texts << m->lbl->text();
        if (act)
            act(m);
        hiddenAfter = m && !m->isVisible();
        return 0;
    }};
    host::ServiceOverride<host::ModalRunner> use{runner};
};

class Message : public ::testing::Test {
protected:
    void TearDown() override {
        if (frmMessage* m = frmMessage::existing())
            m->unload();
        flushDeletes();
        EXPECT_EQ(frmMessage::existing(), nullptr);
    }
    VirtualTimers timers;
};

// A key pressed and released where the keyboard is, as a person types it: the control of
// the message window that holds it, or the window itself.
std::function<void(frmMessage*)> key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return [k, mods](frmMessage* m) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == m ? focus : m, Qt::Key(k), mods);
    };
}
std::function<void(frmMessage*)> click(int index) {
    return [index](frmMessage* m) { QTest::mouseClick(m->cmdMessage[index], Qt::LeftButton); };
}

} // namespace

namespace {

struct AnswerCase {
    qint32 set;
    const char* name;
    std::function<void(frmMessage*)> act;
    qint32 result;
    bool chosen;             // the window hid itself
    bool enterOrEsc = false; // Enter or Esc, whose answer depends on who holds the keyboard
};

std::vector<AnswerCase> answerCases() {
    return {
        {MsgOk, "Ok Enter", key(Qt::Key_Return), 1, true, true},
        {MsgOk, "Ok keypad Enter", key(Qt::Key_Enter, Qt::KeypadModifier), 1, true, true},
        {MsgOk, "Ok Esc", key(Qt::Key_Escape), 1, true, true},
        {MsgOk, "Ok O", key(Qt::Key_O), 1, true},
        {MsgOk, "Ok A (hidden Annuler)", key(Qt::Key_A), 0, false},
        {MsgOk, "Ok click", click(1), 1, true},
        {MsgOkCancel, "OkCancel Enter", key(Qt::Key_Return), 1, true, true},
        {MsgOkCancel, "OkCancel Esc", key(Qt::Key_Escape), 2, true, true},
        {MsgOkCancel, "OkCancel A", key(Qt::Key_A), 2, true},
        {MsgOkCancel, "OkCancel click Annuler", click(0), 2, true},
        {MsgYesNo, "YesNo Enter", key(Qt::Key_Return), 6, true, true},
        {MsgYesNo, "YesNo keypad Enter", key(Qt::Key_Enter, Qt::KeypadModifier), 6, true, true},
        {MsgYesNo, "YesNo Esc", key(Qt::Key_Escape), 7, true, true},
        {MsgYesNo, "YesNo O", key(Qt::Key_O), 6, true},
        {MsgYesNo, "YesNo N", key(Qt::Key_N), 7, true},
        {MsgYesNo, "YesNo click Oui", click(1), 6, true},
        {MsgYesNo, "YesNo click Non", click(0), 7, true},
        {MsgYesNo, "YesNo Shift+N", key(Qt::Key_N, Qt::ShiftModifier), 0, false},
        {MsgYesNo, "YesNo Ctrl+W", key(Qt::Key_W, Qt::ControlModifier), 0, true},
        {MsgYesNo, "YesNo close button", [](frmMessage* m) { m->close(); }, 0, true},
        {MsgYesNoCancel, "YesNoCancel Enter", key(Qt::Key_Return), 6, true},
        {MsgYesNoCancel, "YesNoCancel Esc", key(Qt::Key_Escape), 2, true},
        {MsgYesNoCancel, "YesNoCancel O", key(Qt::Key_O), 6, true},
        {MsgYesNoCancel, "YesNoCancel N", key(Qt::Key_N), 7, true},
        {MsgYesNoCancel, "YesNoCancel A", key(Qt::Key_A), 2, true},
        {MsgYesNoCancel, "YesNoCancel click Oui", click(1), 6, true},
        {MsgYesNoCancel, "YesNoCancel click Non", click(2), 7, true},
        {MsgYesNoCancel, "YesNoCancel click Annuler", click(0), 2, true},
        {MsgYesNoCancel, "YesNoCancel close button", [](frmMessage* m) { m->close(); }, 0, true},
        {MsgRetryCancel, "RetryCancel R", key(Qt::Key_R), 4, true},
        {MsgRetryCancel, "RetryCancel Esc", key(Qt::Key_Escape), 2, true, true},
        {MsgRetryCancel, "RetryCancel A", key(Qt::Key_A), 2, true},
        {MsgRetryCancel, "RetryCancel Enter (nothing accepts)", key(Qt::Key_Return), 0, false,
         true},
        {MsgRetryCancel, "RetryCancel click Recommencer", click(1), 4, true},
    };
}

// Answers modal messages as a reader at a desktop does: the program's own modal loop shows
// the window and asks for it to be activated, the window system gives it the keyboard, and
// then `act` runs on it. A window that `act` left open is closed, so that the call returns.
struct DesktopReader {
    std::function<void(frmMessage*)> act;
    bool hiddenAfter = false;
    int shown = 0;
    struct Runner : host::ModalRunner {
        explicit Runner(DesktopReader* r) : reader(r) {}
        DesktopReader* reader;
        int run(QWidget* w) override {
            ++reader->shown;
            const QPointer<frmMessage> m = qobject_cast<frmMessage*>(w);
            EXPECT_NE(m, nullptr);
            QTimer::singleShot(0, w, [this, m] {
                EXPECT_EVENTUALLY(m && QApplication::activeWindow() == m, 30000);
                if (m && reader->act)
                    reader->act(m);
                reader->hiddenAfter = !m || !m->isVisible();
                if (m && m->isVisible())
                    m->hideForm();
            });
            return host::ModalRunner::run(w);
        }
    } runner{this};
    host::ServiceOverride<host::ModalRunner> use{runner};
};

} // namespace

TEST_F(Message, ResultsOfEveryButtonSetAndKey) {
    for (const AnswerCase& c : answerCases()) {
        Reader reader;
        reader.act = c.act;
        EXPECT_EQ(ShowMessage(QStringLiteral("Question ?"), c.set, QString(), 1), c.result)
            << c.name;
        EXPECT_EQ(reader.hiddenAfter, c.chosen) << c.name;
        EXPECT_EQ(reader.runner.count(), 1) << c.name;
        // A modal message is unloaded when the call returns.
        flushDeletes();
        EXPECT_EQ(frmMessage::existing(), nullptr) << c.name;
    }
}

// On a desktop the window system activates the shown window, and the keyboard goes where
// the window puts it: never on « Non » or « Annuler », so that Enter, typed where the
// keyboard is, accepts, and Esc cancels.
TEST_F(Message, EnterAndEscOnADesktopAnswerAsTheTableSays) {
    RUN_ON_AN_X_DISPLAY();
    for (const AnswerCase& c : answerCases()) {
        if (!c.enterOrEsc)
            continue;
        DesktopReader reader;
        reader.act = [&](frmMessage* m) {
            EXPECT_NE(QApplication::focusWidget(), m->cmdMessage[0]) << c.name;
            c.act(m);
        };
        EXPECT_EQ(ShowMessage(QStringLiteral("Question ?"), c.set, QString(), 1), c.result)
            << c.name;
        EXPECT_EQ(reader.hiddenAfter, c.chosen) << c.name;
        EXPECT_EQ(reader.shown, 1) << c.name;
        flushDeletes();
        EXPECT_EQ(frmMessage::existing(), nullptr) << c.name;
    }
}

// A message raised by a key's press, the key still down: its release, after repeats or not,
// is no answer; the window answers only the keys pressed in it.
TEST_F(Message, AKeyAnswersOnlyWhenItWasPressedInTheWindow) {
    enum class When {
        InTheWindow,
        InTheWindowHeld,
        BeforeItShowed,
        BeforeAndHeldMarked,
        BeforeAndHeldUnmarked
    };
    const struct {
        Qt::Key key;
        const char* name;
        qint32 answer;
    } keys[] = {{Qt::Key_Return, "Enter", 6},
                {Qt::Key_Escape, "Esc", 7},
                {Qt::Key_O, "O", 6},
                {Qt::Key_N, "N", 7}};
    const struct {
        When when;
        const char* name;
    } whens[] = {{When::InTheWindow, "pressed in the window"},
                 {When::InTheWindowHeld, "pressed in the window, held (unmarked repeats)"},
                 {When::BeforeItShowed, "pressed before it showed"},
                 {When::BeforeAndHeldMarked, "pressed before, held (marked repeats)"},
                 {When::BeforeAndHeldUnmarked, "pressed before, held (unmarked repeats)"}};
    QWidget opener;
    opener.setFocusPolicy(Qt::StrongFocus);
    opener.show();
    for (const auto& k : keys) {
        for (const auto& w : whens) {
            SCOPED_TRACE(std::string(k.name) + ", " + w.name);
            const bool before = w.when != When::InTheWindow && w.when != When::InTheWindowHeld;
            if (before)
                QTest::keyPress(&opener, k.key);
            Reader reader;
            reader.act = [&](frmMessage* m) {
                QWidget* focus = QApplication::focusWidget();
                QWidget* there = focus && focus->window() == m ? focus : m;
                using testing_support::Repeats;
                if (!before) {
                    testing_support::holdKey(there, k.key, Qt::NoModifier,
                                             w.when == When::InTheWindowHeld ? 12 : 0,
                                             Repeats::UnmarkedPairs);
                    return;
                }
                testing_support::holdOnKeyPressedElsewhere(
                    there, k.key, Qt::NoModifier, w.when == When::BeforeItShowed ? 0 : 12,
                    w.when == When::BeforeAndHeldUnmarked ? Repeats::UnmarkedPairs
                                                          : Repeats::Marked);
            };
            EXPECT_EQ(ShowMessage(QStringLiteral("Question ?"), MsgYesNo, QString(), 1),
                      before ? 0 : k.answer);
            EXPECT_EQ(reader.hiddenAfter, !before);
            flushDeletes();
        }
    }
}

TEST_F(Message, ButtonSetsGiveCaptionsToolTipsAndPlaces) {
    const QString accept = QStringLiteral("Valider votre choix et fermer la fenêtre");
    const QString cancel = QStringLiteral("Annuler et fermer la fenêtre");
    const struct {
        qint32 set;
        const char *caption1, *caption0, *caption2; // caption2 nullptr: no middle button
        bool tip1, shown0;
    } cases[] = {
        {MsgOk, "Ok", "Annuler", nullptr, true, false},
        {MsgOkCancel, "Ok", "Annuler", nullptr, true, true},
        {MsgYesNo, "Oui", "Non", nullptr, true, true},
        {MsgYesNoCancel, "Oui", "Annuler", "Non", true, true},
        {MsgRetryCancel, "Recommencer", "Annuler", nullptr, false, true},
    };
    for (const auto& c : cases) {
        Reader reader;
        reader.act = [&](frmMessage* m) {
            tlmSimpleButton* b0 = m->cmdMessage[0];
            tlmSimpleButton* b1 = m->cmdMessage[1];
            tlmSimpleButton* b2 = m->cmdMessage[2];
            EXPECT_EQ(b1->Caption(), c.caption1);
            EXPECT_EQ(host::toolTipText(b1), c.tip1 ? accept : QString());
            EXPECT_TRUE(b1->isVisible());
            EXPECT_EQ(b0->isVisible(), c.shown0);
            EXPECT_EQ(b2->isVisible(), c.caption2 != nullptr);
            const QRect client = m->contentsRect();
            // The right button ends 16 pixels from the inner right edge; each other one
            // stands 15 pixels to the left of its neighbour, left to right Oui, Non, Annuler.
            const QWidget* right = c.shown0 ? static_cast<QWidget*>(b0) : b1;
            EXPECT_EQ(client.right() + 1 - (right->geometry().right() + 1), 16) << c.set;
            const QWidget* leftOfCancel = c.caption2 ? static_cast<QWidget*>(b2) : b1;
            if (c.caption2) {
                EXPECT_EQ(b2->Caption(), c.caption2);
                EXPECT_EQ(b2->x() - (b1->geometry().right() + 1), 15);
                EXPECT_EQ(b2->size(), b1->size());
                EXPECT_EQ(b2->y(), b1->y());
            }
            if (c.shown0) {
                EXPECT_EQ(b0->Caption(), c.caption0);
                EXPECT_EQ(host::toolTipText(b0), cancel);
                EXPECT_EQ(b0->x() - (leftOfCancel->geometry().right() + 1), 15);
            }
            EXPECT_EQ(b1->size(), QSize(62, 17));
            EXPECT_EQ(b1->y() - client.top(), 145);
        };
        ShowMessage(QStringLiteral("Texte"), c.set, QString(), 1);
    }
}

TEST_F(Message, TheLookOfTheWindowAndItsButtons) {
    Reader reader;
    reader.act = [](frmMessage* m) {
        const QRect client = m->contentsRect();
        EXPECT_EQ(client.size(), QSize(283, 178));
        EXPECT_EQ(pixel(m, client.left(), client.top()), host::toQColor(0xC29484));
        EXPECT_EQ(pixel(m, client.right(), client.bottom()), host::toQColor(0xC29484));
        EXPECT_EQ(pixel(m, client.left() + 5, client.top() + 5), host::toQColor(0xEFDED6));
        tlmSimpleButton* yes = m->cmdMessage[1];
        tlmSimpleButton* no = m->cmdMessage[0];
        EXPECT_EQ(yes->currentBackColor(), 0xB2742Du);
        EXPECT_EQ(yes->currentForeColor(), 0xFFFFFFu);
        EXPECT_EQ(no->currentBackColor(), 0xFFF5F0u);
        EXPECT_EQ(no->currentForeColor(), 0x7D4123u);
        EXPECT_EQ(pixel(yes, 2, 2), host::toQColor(0xB2742D));
        for (tlmSimpleButton* b : {yes, no}) {
            EXPECT_EQ(b->BorderSize(), 0);
            EXPECT_EQ(b->BackColorOver(), 0x00A0FFu);
            EXPECT_EQ(b->ForeColorOver(), 0x7D4123u);
            EXPECT_EQ(b->BackColorDown(), 0x00EAFFu);
            EXPECT_EQ(b->BackColorDisabled(), 0xBEBEBEu);
            EXPECT_EQ(b->ForeColorDisabled(), 0xC29484u);
        }
        EXPECT_EQ(m->windowTitle(), "CD-Talmora");
    };
    ShowMessage(QStringLiteral("Supprimer ?"), MsgYesNo, QString(), 1);
}

TEST_F(Message, EnterOnAFocusedButtonPressesThatButton) {
    Reader reader;
    reader.act = [](frmMessage* m) {
        m->cmdMessage[0]->setFocus();
        QTest::keyClick(m->cmdMessage[0], Qt::Key_Return);
    };
    EXPECT_EQ(ShowMessage(QStringLiteral("Continuer ?"), MsgYesNo, QString(), 1), 7);
}

TEST_F(Message, TitleOrTheDesignCaption) {
    Reader reader;
    QStringList captions;
    reader.act = [&](frmMessage* m) { captions << m->windowTitle(); };
    ShowMessage(QStringLiteral("a"), MsgOk, QStringLiteral("Erreur 0x80040065"), 1);
    ShowMessage(QStringLiteral("b"), MsgOk, QString(), 1); // a fresh window
    EXPECT_EQ(captions, QStringList({"Erreur 0x80040065", "CD-Talmora"}));
}

TEST_F(Message, AModelessNoticeClosesItselfAfter4000Ms) {
    qint16 modal = 0;
    EXPECT_EQ(ShowMessage(QStringLiteral("Enregistré."), MsgOk, QString(), modal), 0);
    QPointer<frmMessage> m = frmMessage::existing();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->lbl->text(), "Enregistré.");
    timers.advance(3999);
    EXPECT_TRUE(m->isVisible());
    timers.advance(1);
    EXPECT_FALSE(m->isLoaded());
    EXPECT_EQ(timers.running(), 0);
    flushDeletes();
    EXPECT_FALSE(m);
}

TEST_F(Message, ASecondNoticeKeepsTheFirstCountdown) {
    ShowMessage(QStringLiteral("Premier"), MsgOk, QString(), 0);
    QPointer<frmMessage> m = frmMessage::existing();
    timers.advance(1000);
    // The second notice takes the window, and closes when the first would have.
    qint16 modal = 0;
    EXPECT_EQ(ShowMessage(QStringLiteral("Second"), MsgYesNo, QString(), modal), 0);
    EXPECT_EQ(m, frmMessage::existing());
    EXPECT_EQ(m->lbl->text(), "Second");
    EXPECT_TRUE(m->cmdMessage[0]->isVisible());
    timers.advance(2999);
    EXPECT_TRUE(m->isVisible());
    timers.advance(1);
    EXPECT_FALSE(m && m->isLoaded());
}

// A question, or an error report, asked while a notice is on screen never turns into a
// notice: the notice closes first, and the question waits for the reader's own answer,
// however long after the notice's countdown would have ended.
TEST_F(Message, AModalMessageUnderANoticeWaitsForTheReader) {
    const struct {
        const char* name;
        qint32 set;
        QString title;
        std::function<void(frmMessage*)> act;
        qint32 result;
    } cases[] = {
        {"question, Oui", MsgYesNo, QString(), key(Qt::Key_O), 6},
        {"question, Non clicked", MsgYesNo, QString(), click(0), 7},
        {"error report", MsgOk, QStringLiteral("Erreur 0x80040065"), key(Qt::Key_Return), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowMessage(QStringLiteral("Ce document n'est disponible que sur le DVD"), MsgOk, QString(),
                    0);
        QPointer<frmMessage> notice = frmMessage::existing();
        ASSERT_TRUE(notice && notice->isVisible());
        timers.advance(1000);
        Reader reader;
        QStringList onScreen;
        reader.act = [&](frmMessage* m) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<frmMessage*>(w); f && f->isVisible())
                    onScreen << f->lbl->text() + " | " + f->windowTitle();
            timers.advance(60000);
            ASSERT_TRUE(m->isVisible());
            c.act(m);
        };
        qint16 modal = 1;
        EXPECT_EQ(ShowMessage(QStringLiteral("Voulez-vous ?"), c.set, c.title, modal), c.result);
        EXPECT_EQ(modal, 1);
        EXPECT_EQ(reader.runner.count(), 1);
        EXPECT_EQ(onScreen,
                  QStringList{"Voulez-vous ? | " +
                              (c.title.isEmpty() ? QStringLiteral("CD-Talmora") : c.title)});
        EXPECT_EQ(timers.running(), 0);
        flushDeletes();
        EXPECT_FALSE(notice);
        EXPECT_EQ(frmMessage::existing(), nullptr);
    }
}

TEST_F(Message, ACountdownEndsWithItsMessageAndAStaleAnswerIsNeverRead) {
    ShowMessage(QStringLiteral("Notice"), MsgYesNo, QString(), 0);
    QPointer<frmMessage> m = frmMessage::existing();
    timers.advance(1000);
    // The reader answers Oui: the window hides and its countdown stops.
    QTest::keyClick(m, Qt::Key_O);
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(m->ReturnValue, 6);
    EXPECT_EQ(timers.running(), 0);

    // The next question, in the same window, waits however long the reader takes, and
    // closed without a choice it answers 0, not the earlier 6.
    Reader reader;
    reader.act = [&](frmMessage* w) {
        EXPECT_EQ(w, m);
        timers.advance(10000);
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
    };
    EXPECT_EQ(ShowMessage(QStringLiteral("Vraiment ?"), MsgYesNo, QString(), 1), 0);
}

// Something running while a question waits (a player's late error, a timer) never answers
// the question nor takes its window: a notice shows apart, beside it, and closes with its
// countdown; a message that waits for its answer waits too, in a window of its own, and
// answers its own caller.
TEST_F(Message, AMessageThatComesWhileAQuestionWaitsShowsApartAndNeverAnswersIt) {
    Reader reader;
    QPointer<frmMessage> question, notice, report;
    reader.act = [&](frmMessage* m) {
        if (question) {
            // The error report, above the question.
            report = m;
            EXPECT_EQ(m->lbl->text(), "Erreur");
            EXPECT_TRUE(question->isVisible());
            timers.advance(60000);
            ASSERT_TRUE(m->isVisible());
            QTest::keyClick(m, Qt::Key_Return);
            return;
        }
        question = m;
        qint16 modeless = 0;
        EXPECT_EQ(ShowMessage(QStringLiteral("Notice"), MsgOk, QString(), modeless), 0);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmMessage*>(w); f && f != question && f->isVisible())
                notice = f;
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->lbl->text(), "Notice");

        qint16 modal = 1;
        EXPECT_EQ(ShowMessage(QStringLiteral("Erreur"), MsgOk, QString(), modal), 1);
        EXPECT_EQ(modal, 1);
        EXPECT_TRUE(report && report != question && report != notice);
        // The notice's countdown ran while the report waited: it closed the notice alone.
        EXPECT_FALSE(notice && notice->isLoaded());
        flushDeletes();
        EXPECT_FALSE(report);
        // The question is still open, its text and « Non » there, and the reader answers it.
        ASSERT_TRUE(question->isVisible());
        EXPECT_EQ(question->lbl->text(), "Question ?");
        EXPECT_TRUE(question->cmdMessage[0]->isVisible());
        QTest::keyClick(question, Qt::Key_O);
    };
    EXPECT_EQ(ShowMessage(QStringLiteral("Question ?"), MsgYesNo, QString(), 1), 6);
    EXPECT_EQ(reader.runner.count(), 2);
    EXPECT_FALSE(notice);
}

TEST_F(Message, TheSplashGoesBehindAMessage) {
    QPointer<dlgSplash> splash = new dlgSplash;
    splash->setProgress(5);
    ASSERT_TRUE(splash->isLoaded());
    splash->setFloating(true);
    Reader reader;
    bool floating = true;
    reader.act = [&](frmMessage*) {
        floating = splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    ShowMessage(QStringLiteral("Erreur"), MsgOk, QString(), 1);
    EXPECT_FALSE(floating);
    splash->unload();
    flushDeletes();
}
