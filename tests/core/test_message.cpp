#include "controls/tlmsimplebutton.h"
#include "core/ui/dlgsplash.h"
#include "core/ui/frmmessage.h"
#include "host/form.h"
#include "host/services.h"
#include "support/testing.h"
#include "virtualtimers.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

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

std::function<void(frmMessage*)> key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return [k, mods](frmMessage* m) { QTest::keyClick(m, Qt::Key(k), mods); };
}
std::function<void(frmMessage*)> click(int index) {
    return [index](frmMessage* m) { QTest::mouseClick(m->cmdMessage[index], Qt::LeftButton); };
}

} // namespace

TEST_F(Message, ResultsOfEveryButtonSetAndKey) {
    const struct {
        qint32 set;
        const char* name;
        std::function<void(frmMessage*)> act;
        qint32 result;
        bool chosen; // the window hid itself
    } cases[] = {
        {MsgOk, "Ok Enter", key(Qt::Key_Return), 1, true},
        {MsgOk, "Ok keypad Enter", key(Qt::Key_Enter, Qt::KeypadModifier), 1, true},
        {MsgOk, "Ok Esc", key(Qt::Key_Escape), 1, true},
        {MsgOk, "Ok O", key(Qt::Key_O), 1, true},
        {MsgOk, "Ok A (hidden Annuler)", key(Qt::Key_A), 0, false},
        {MsgOk, "Ok click", click(1), 1, true},
        {MsgOkCancel, "OkCancel Enter", key(Qt::Key_Return), 1, true},
        {MsgOkCancel, "OkCancel Esc", key(Qt::Key_Escape), 2, true},
        {MsgOkCancel, "OkCancel A", key(Qt::Key_A), 2, true},
        {MsgOkCancel, "OkCancel click Annuler", click(0), 2, true},
        {MsgYesNo, "YesNo Enter", key(Qt::Key_Return), 6, true},
        {MsgYesNo, "YesNo Esc", key(Qt::Key_Escape), 7, true},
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
        {MsgRetryCancel, "RetryCancel Esc", key(Qt::Key_Escape), 2, true},
        {MsgRetryCancel, "RetryCancel A", key(Qt::Key_A), 2, true},
        {MsgRetryCancel, "RetryCancel Enter (nothing accepts)", key(Qt::Key_Return), 0, false},
        {MsgRetryCancel, "RetryCancel click Recommencer", click(1), 4, true},
    };
    for (const auto& c : cases) {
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
    // A modal call while the window is on screen becomes modeless.
    qint16 modal = 1;
    EXPECT_EQ(ShowMessage(QStringLiteral("Second"), MsgYesNo, QString(), modal), 0);
    EXPECT_EQ(modal, 0);
    EXPECT_EQ(m, frmMessage::existing());
    EXPECT_EQ(m->lbl->text(), "Second");
    EXPECT_TRUE(m->cmdMessage[0]->isVisible());
    timers.advance(2999);
    EXPECT_TRUE(m->isVisible());
    timers.advance(1);
    EXPECT_FALSE(m && m->isLoaded());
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

TEST_F(Message, AMessageThatComesWhileAQuestionWaitsShowsApartAndNeverAnswersIt) {
    Reader reader;
    QPointer<frmMessage> notice;
    reader.act = [&](frmMessage* question) {
        // Something running in the question's loop shows messages, modal asked or not: each
        // returns at once in a window of its own, a later one taking over an earlier one.
        for (int modal : {1, 0}) {
            qint16 m = static_cast<qint16>(modal);
            EXPECT_EQ(ShowMessage(QStringLiteral("Notice %1").arg(modal), MsgOk, QString(), m), 0);
            EXPECT_EQ(m, 0);
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmMessage*>(w); f && f != question && f->isVisible())
                notice = f;
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->lbl->text(), "Notice 0");
        EXPECT_EQ(question->lbl->text(), "Question ?");
        EXPECT_TRUE(question->cmdMessage[0]->isVisible()); // "Non" is still there
        timers.advance(4000);
        EXPECT_FALSE(notice && notice->isLoaded());
        flushDeletes();
        // The question is still open, and the reader answers it.
        ASSERT_TRUE(question->isVisible());
        QTest::keyClick(question, Qt::Key_O);
    };
    EXPECT_EQ(ShowMessage(QStringLiteral("Question ?"), MsgYesNo, QString(), 1), 6);
    EXPECT_EQ(reader.runner.count(), 1);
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
