#pragma once
// The program's own message window and ShowMessage, through which every message
// and question of the running program goes.
//
// A modal message waits for the reader's answer and returns the chosen button's
// code (1 Ok, 2 Annuler, 4 Recommencer, 6 Oui, 7 Non); closed without a choice it
// returns 0. A modeless message returns 0 at once and the window closes itself
// 4000 ms later. A modal message never turns modeless: a notice on screen closes first,
// and under a question that waits for its answer (from a nested loop) it waits in a window
// of its own. A notice takes over a notice on screen, keeping its countdown, and under a
// question it shows apart, beside it.
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"

#include <QtGlobal>
#include <array>
#include <memory>

class CTimer;
class QLabel;
class tlmSimpleButton;

// Button sets of ShowMessage.
enum MessageButtons : qint32 {
    MsgOk = 0,          // "Ok"
    MsgOkCancel = 1,    // "Ok", "Annuler"
    MsgYesNoCancel = 3, // "Oui", "Non", "Annuler"
    MsgYesNo = 4,       // "Oui", "Non"
    MsgRetryCancel = 5, // "Recommencer", "Annuler"
};

class frmMessage : public host::Form {
    Q_OBJECT
public:
    // The countdown of a modeless message.
    static constexpr qint32 kSelfCloseMs = 4000;

    explicit frmMessage(QWidget* parent = nullptr);
    ~frmMessage() override;

    // The message window in use, created (not loaded) when there is none.
    static frmMessage* instance();
    // The message window while one exists and is not going away, else nullptr.
    static frmMessage* existing();

    // Creates the countdown on first need and sets it to 4000 ms; a countdown already
    // running goes on (it is not restarted).
    void StartTimer();
    // The countdown, nullptr before the first modeless message.
    CTimer* timer() const { return m_Timer.get(); }

    // Fills the buttons from a set (captions, tool tips, result codes in their tags);
    // another value leaves them as they are.
    void applyButtonSet(qint32 buttons);

    // The result code of the button chosen; 0 until one is.
    qint32 ReturnValue = 0;

    // Whether a question waits in this window for the reader's answer.
    bool isAsking() const { return m_asking; }

    QLabel* lbl;
    // cmdMessage[1] accepts, cmdMessage[0] cancels; cmdMessage[2], between them, refuses
    // without cancelling ("Non" of "Oui", "Non", "Annuler") and is hidden in the other sets.
    std::array<tlmSimpleButton*, 3> cmdMessage{};
    tlmTitleBar titleBar;

protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void choose(int index);
    void layoutButtons();
    void stopTimer();

    std::unique_ptr<CTimer> m_Timer;
    bool m_asking = false;
    host::KeyTracker m_keys;

    friend qint32 ShowMessage(const QString&, qint32, const QString&, qint16&);
};

// Shows text in the message window with a button set and a title ("" keeps the
// window's caption, "CD-Talmora" on a fresh window). modal: 1 waits for the answer, 0
// returns at once; the call leaves it as it is. Returns the chosen button's code, 0 when
// none was chosen.
qint32 ShowMessage(const QString& text, qint32 buttons, const QString& title, qint16& modal);
qint32 ShowMessage(const QString& text, qint32 buttons = MsgOk, const QString& title = QString(),
                   int modal = 1);
