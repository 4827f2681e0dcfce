#include "core/ui/frmmessage.h"

#include "controls/tlmsimplebutton.h"
#include "core/ctimer.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/dialoglook.h"
#include "core/ui/dlgsplash.h"
#include "host/error.h"
#include "host/keys.h"
#include "host/services.h"
#include "host/units.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

// Design values in twips (client area, 15 twips a pixel).
constexpr int kClientWidth = 4245;
constexpr int kClientHeight = 2670;
constexpr int kLabelLeft = 330, kLabelTop = 705, kLabelWidth = 3510, kLabelHeight = 1125;
constexpr int kButtonTop = 2175, kButtonWidth = 930, kButtonHeight = 255;
constexpr int kButtonGap = 15; // pixels between the buttons and from the right edge + 1
constexpr host::ColorRef kTextColour = 0x7D4123;
constexpr host::ColorRef kDisabledBack = 0xBEBEBE;

const QString kCaption = QStringLiteral("CD-Talmora");

struct ButtonLook {
    const char* caption;
    bool acceptTip; // false: no tool tip
    qint32 code;
};
struct ButtonSetLook {
    qint32 set;
    ButtonLook accept; // cmdMessage(1)
    ButtonLook cancel; // cmdMessage(0); code 0 = hidden
    ButtonLook refuse; // cmdMessage(2); code 0 = hidden
};
const ButtonSetLook kSets[] = {
    {MsgOk, {"Ok", true, host::ResultOk}, {nullptr, false, 0}, {}},
    {MsgOkCancel, {"Ok", true, host::ResultOk}, {"Annuler", false, host::ResultCancel}, {}},
    {MsgYesNoCancel,
     {"Oui", true, host::ResultYes},
     {"Annuler", false, host::ResultCancel},
     {"Non", false, host::ResultNo}},
    {MsgYesNo, {"Oui", true, host::ResultYes}, {"Non", false, host::ResultNo}, {}},
    {MsgRetryCancel,
     {"Recommencer", false, host::ResultRetry},
     {"Annuler", false, host::ResultCancel},
     {}},
};

qint32 codeOf(const QWidget* button) {
    return host::tag(button).toInt();
}

} // namespace

frmMessage::frmMessage(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(kCaption);
    dialoglook::initDialog(this);

    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setTextFormat(Qt::PlainText);
    lbl->setWordWrap(true);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl->setAttribute(Qt::WA_TranslucentBackground);
    QPalette lp = lbl->palette();
    lp.setColor(QPalette::WindowText, host::toQColor(kTextColour));
    lbl->setPalette(lp);
    QFont lf(QStringLiteral("Verdana"));
    lf.setPointSizeF(8.25);
    lbl->setFont(lf);

    QFont bf(QStringLiteral("Arial"));
    bf.setPointSizeF(8.25);
    for (int i = 0; i < static_cast<int>(cmdMessage.size()); ++i) {
        auto* b = new tlmSimpleButton(this);
        b->setObjectName(QStringLiteral("cmdMessage"));
        host::setControlIndex(b, i);
        b->setFont(bf);
        dialoglook::applyButtonLook(
            b, i == 1 ? dialoglook::ButtonRole::Accept : dialoglook::ButtonRole::Cancel,
            kDisabledBack);
        connect(b, &tlmControl::Click, this, [this, i] {
            host::guarded([this, i] { choose(i); }, QStringLiteral("frmMessage.cmdMessage.Click"));
        });
        cmdMessage[i] = b;
    }
    // The design captions, until a button set replaces them.
    cmdMessage[1]->setCaption(QStringLiteral("Ok"));
    cmdMessage[0]->setCaption(QStringLiteral("Annuler"));
    cmdMessage[2]->setCaption(QStringLiteral("Non"));
    cmdMessage[2]->hide();
}

frmMessage::~frmMessage() = default;

frmMessage* frmMessage::instance() {
    return host::SingleForm<frmMessage>::instance();
}

frmMessage* frmMessage::existing() {
    return host::SingleForm<frmMessage>::existing();
}

void frmMessage::onLoad() {
    dialoglook::setUpFrame(this, titleBar, kClientWidth, kClientHeight);
    lbl->setGeometry(
        dialoglook::clientRect(this, kLabelLeft, kLabelTop, kLabelWidth, kLabelHeight));
    for (tlmSimpleButton* b : cmdMessage)
        b->resize(host::twipsToPixelsX(kButtonWidth), host::twipsToPixelsY(kButtonHeight));
    layoutButtons();

    ApplyToolTips(this);
}

void frmMessage::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    // Stopped, not released: the unload may come from the countdown's own tick.
    stopTimer();
}

void frmMessage::applyButtonSet(qint32 buttons) {
    for (const ButtonSetLook& s : kSets) {
        if (s.set != buttons)
            continue;
        tlmSimpleButton* accept = cmdMessage[1];
        accept->setCaption(QString::fromUtf8(s.accept.caption));
        host::setToolTipText(accept, s.accept.acceptTip ? dialoglook::kAcceptTip : QString());
        host::setTag(accept, QString::number(s.accept.code));
        tlmSimpleButton* cancel = cmdMessage[0];
        if (s.cancel.code != 0) {
            cancel->setCaption(QString::fromUtf8(s.cancel.caption));
            host::setToolTipText(cancel, dialoglook::kCancelTip);
            host::setTag(cancel, QString::number(s.cancel.code));
        }
        cancel->setVisible(s.cancel.code != 0);
        tlmSimpleButton* refuse = cmdMessage[2];
        if (s.refuse.code != 0) {
            refuse->setCaption(QString::fromUtf8(s.refuse.caption));
            host::setToolTipText(refuse, QString());
            host::setTag(refuse, QString::number(s.refuse.code));
        }
        refuse->setVisible(s.refuse.code != 0);
        break;
    }
    cmdMessage[1]->setVisible(true);
    // The accepting button takes the cancelling one's place when that one is hidden.
    layoutButtons();
}

void frmMessage::layoutButtons() {
    const int left = contentsRect().left();
    const int top = dialoglook::clientRect(this, 0, kButtonTop, 0, 0).y();
    // From the right edge leftwards, a hidden button leaving no gap: "Annuler", then "Non",
    // then the accepting button.
    int right = contentsRect().width() - 1;
    for (tlmSimpleButton* b : {cmdMessage[0], cmdMessage[2], cmdMessage[1]}) {
        if (b->isHidden() && b != cmdMessage[1])
            continue;
        right -= kButtonGap + b->width();
        b->move(left + right, top);
    }
}

void frmMessage::StartTimer() {
    if (!m_Timer) {
        m_Timer = std::make_unique<CTimer>();
        connect(m_Timer.get(), &CTimer::ThatTime, this, [this] {
            host::guarded([this] { unload(); }, QStringLiteral("frmMessage.m_Timer.ThatTime"));
        });
    }
    m_Timer->setInterval(kSelfCloseMs);
}

void frmMessage::stopTimer() {
    if (m_Timer)
        m_Timer->setInterval(0);
}

void frmMessage::choose(int index) {
    ReturnValue = codeOf(cmdMessage[index]);
    hideForm();
}

bool frmMessage::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    return false;
}

bool frmMessage::formKeyUp(QKeyEvent* e) {
    // A key whose press raised the message, or came before it, is no answer: its release
    // would choose before the reader saw the question.
    const std::optional<host::KeyStroke> k = m_keys.release(e);
    if (!k)
        return false;
    const int vk = k->key;
    const int shift = k->shift;
    if (shift == 2 && vk == 'W') {
        hideForm();
        return true;
    }
    if (shift != 0)
        return false;
    if (vk == host::VK_ESCAPE) {
        choose(cmdMessage[0]->isHidden() ? 1 : 0);
        return true;
    }
    if (vk == host::VK_RETURN) {
        // A button that has the focus answers Enter itself.
        if (qobject_cast<tlmSimpleButton*>(focusWidget()))
            return false;
        for (int i = 0; i < static_cast<int>(cmdMessage.size()); ++i) {
            const qint32 code = codeOf(cmdMessage[i]);
            if (!cmdMessage[i]->isHidden() && (code == host::ResultOk || code == host::ResultYes)) {
                choose(i);
                return true;
            }
        }
        return false;
    }
    if (vk >= 'A' && vk <= 'Z') {
        for (int i = 0; i < static_cast<int>(cmdMessage.size()); ++i) {
            const QString caption = cmdMessage[i]->Caption();
            if (!cmdMessage[i]->isHidden() && !caption.isEmpty() &&
                caption.at(0).toUpper() == QChar(vk)) {
                choose(i);
                return true;
            }
        }
    }
    return false;
}

void frmMessage::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
    QPainter p(this);
    dialoglook::paintOutline(p, contentsRect());
}

void frmMessage::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
    layoutButtons();
}

void frmMessage::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) {
        // Keys pressed for an earlier message are no press for this one.
        m_keys.clear();
        dialoglook::centreOnScreen(this);
        layoutButtons();
        // The keyboard goes to the window, not to its first button: on a desktop the
        // activated window would give it to « Non » or « Annuler », and Enter would choose
        // it. The window's own keys choose the accepting button.
        setFocus(Qt::ActiveWindowFocusReason);
    }
    host::Form::showEvent(e);
}

void frmMessage::hideEvent(QHideEvent* e) {
    // A countdown belongs to the message that started it: it never closes a later one.
    stopTimer();
    host::Form::hideEvent(e);
}

namespace {
// The window of the notices that come while a question waits in the message window: the
// question keeps its window, its text and its answer.
frmMessage* noticeWindow() {
    static QPointer<frmMessage> side;
    if (!side || side->isUnloading())
        side = new frmMessage;
    return side;
}
// Below the question (above it when the screen ends first), so that the notice covers
// neither its text nor its buttons.
void placeBeside(QWidget* notice, const QWidget* question) {
    constexpr int kGap = 8;
    const QRect q = question->frameGeometry();
    const QScreen* screen = question->screen();
    const QRect free = screen ? screen->availableGeometry() : QRect();
    QPoint at(q.left(), q.bottom() + 1 + kGap);
    if (!free.isEmpty() && at.y() + notice->frameGeometry().height() > free.bottom() + 1)
        at.setY(q.top() - kGap - notice->frameGeometry().height());
    notice->move(at);
}

} // namespace

qint32 ShowMessage(const QString& text, qint32 buttons, const QString& title, qint16& modal) {
    QPointer<frmMessage> w = frmMessage::instance();
    // A modal message waits for the reader, whatever is on screen: every caller reads what
    // the reader chose, and a « Non » the reader never gave loses work.
    QPointer<frmMessage> question;
    if (w->isAsking()) {
        // Something running in a question's loop (a player's late error, a timer) never
        // takes the question's place: a message that waits too waits above it, in a window
        // of its own; a notice shows beside it.
        question = w;
        w = modal == 1 ? new frmMessage : noticeWindow();
    } else if (modal == 1 && w->isVisible()) {
        // A notice on screen closes first, and its countdown with it: the countdown never
        // closes a message that waits for an answer.
        w->unload();
        w = frmMessage::instance();
    }
    if (!title.isEmpty())
        w->setWindowTitle(title);
    w->load();
    if (!w || !w->isLoaded())
        return 0;
    w->lbl->setText(text);
    // Nothing chosen yet: an answer left from an earlier message is never read as this one's.
    w->ReturnValue = 0;
    w->applyButtonSet(buttons);
    // A notice that comes while another is on screen takes its window and keeps its
    // countdown.
    if (modal == 0)
        w->StartTimer();
    if (dlgSplash* splash = dlgSplash::loadedInstance())
        splash->setFloating(false);
    if (!w->isVisible()) {
        if (modal == 1) {
            w->m_asking = true;
            w->showModal();
            if (w)
                w->m_asking = false;
        } else {
            w->showForm();
            if (question && w)
                placeBeside(w, question);
        }
    }
    // The window may have been closed, even unloaded, while the call waited.
    const qint32 value = w && w->isLoaded() ? w->ReturnValue : 0;
    if (modal == 1 && w)
        w->unload();
    return value;
}

qint32 ShowMessage(const QString& text, qint32 buttons, const QString& title, int modal) {
    qint16 m = static_cast<qint16>(modal);
    return ShowMessage(text, buttons, title, m);
}
