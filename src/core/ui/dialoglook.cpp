/*
 * Builds and styles the pieces the program's dialogs share, and reads their keys. The frame
 * helpers size a frameless dialog from its client size in twips plus its contents margins, then
 * hand it to the title bar. The factories create labels, buttons, option buttons, headings and
 * frames as children of the dialog, so Qt's parent owns them. Key handling has two layers:
 * keyAction and releaseAction turn a tracked release into a KeyAction through strokeAction, and
 * answerKey maps that action to the caller's KeyAnswer and runs it.
 */
#include "core/ui/dialoglook.h"

#include "controls/tlmradio.h"
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/gdi.h"
#include "host/keys.h"
#include "host/units.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScreen>

namespace dialoglook {

void initDialog(host::Form* dialog) {
    // Without autofill the palette's Window colour is never painted behind the dialog.
    dialog->setAutoFillBackground(true);
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, host::toQColor(kBack));
    dialog->setPalette(pal);
    dialog->setKeyPreview(true);
}

void setMainWindowOwner(QWidget* window) {
    // qobject_cast gives null when there is no main window or it is no host::Form, so the window
    // stays unowned. Passing windowFlags back keeps it a top-level window, because setParent with
    // a parent alone would reset its flags and turn it into a child widget.
    if (auto* owner = qobject_cast<host::Form*>(mainWindow()); owner && owner->isLoaded())
        window->setParent(owner, window->windowFlags());
}

void setUpFrame(host::Form* dialog, tlmTitleBar& titleBar, int clientWidthTwips,
                int clientHeightTwips) {
    setMainWindowOwner(dialog);
    titleBar.setAutosize(false);
    titleBar.SubClass(dialog);
    // The margins are read after SubClass, so whatever frame the dialog has by then is added. For
    // example, 6000 twips at 15 twips a pixel gives 400 pixels, and margins of 4 and 4 give 408.
    const QMargins frame = dialog->contentsMargins();
    dialog->resize(host::twipsToPixelsX(clientWidthTwips) + frame.left() + frame.right(),
                   host::twipsToPixelsY(clientHeightTwips) + frame.top() + frame.bottom());
    titleBar.setSizeX(dialog->width());
    titleBar.setSizeY(dialog->height());
}

QRect clientRect(const QWidget* dialog, int left, int top, int width, int height) {
    // The offset starts at contentsRect's corner, so the frame margins are skipped. For example,
    // left 120 twips at 15 twips a pixel lands 8 pixels in from the frame.
    return QRect(dialog->contentsRect().topLeft() +
                     QPoint(host::twipsToPixelsX(left), host::twipsToPixelsY(top)),
                 QSize(host::twipsToPixelsX(width), host::twipsToPixelsY(height)));
}

QLabel* makeLabel(QWidget* dialog, const QString& text, const QFont& font, host::ColorRef colour) {
    auto* l = new QLabel(dialog);
    // Plain text keeps a caption with markup characters from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, host::toQColor(colour));
    l->setPalette(pal);
    return l;
}

void fillBackground(QWidget* w, const QColor& colour) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    // Base is set as well, so children that inherit this palette and paint with Base take the same
    // colour.
    pal.setColor(QPalette::Base, colour);
    w->setPalette(pal);
}

QFont font(const char* family, double points, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void centreOnScreen(QWidget* window) {
    // With no primary screen the window is left where it is.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // geometry is the whole screen, taskbar included. The halves are integer divisions.
    const QRect area = screen->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2,
                 area.y() + (area.height() - window->height()) / 2);
}

void centreOnOwner(QWidget* window) {
    const QWidget* owner = mainWindow();
    // With no visible owner the window centres on the screen.
    if (!owner || !owner->isVisible())
        return centreOnScreen(window);
    // The owner's frameGeometry includes its frame, while the window's own width and height do
    // not.
    const QRect o = owner->frameGeometry();
    window->move(o.x() + (o.width() - window->width()) / 2,
                 o.y() + (o.height() - window->height()) / 2);
}

void applyButtonLook(tlmSimpleButton* button, ButtonRole role, host::ColorRef disabledBack) {
    if (!button)
        return;
    // Every role other than Accept takes the cancelling colours.
    const bool accept = role == ButtonRole::Accept;
    button->setBorderSize(0);
    button->setForeColor(accept ? 0xFFFFFF : 0x7D4123);
    button->setBackColor(accept ? 0xB2742D : 0xFFF5F0);
    button->setForeColorOver(0x7D4123);
    button->setBackColorOver(0x00A0FF);
    button->setForeColorDown(0x7D4123);
    button->setBackColorDown(0x00EAFF);
    button->setForeColorDisabled(kOutline);
    button->setBackColorDisabled(disabledBack);
}

tlmSimpleButton* makeButton(QWidget* dialog, const QString& name, const QString& caption,
                            ButtonRole role, host::ColorRef disabledBack) {
    auto* b = new tlmSimpleButton(dialog);
    b->setObjectName(name);
    b->setCaption(caption);
    b->setFont(font("MS Sans Serif", 8.25));
    applyButtonLook(b, role, disabledBack);
    // Tag and tool tip carry the same text.
    const QString& tip = role == ButtonRole::Accept ? kAcceptTip : kCancelTip;
    host::setTag(b, tip);
    host::setToolTipText(b, tip);
    return b;
}

tlmRadio* makeOption(QWidget* container, const QString& name, int index, const QString& caption,
                     const QString& group, const OptionLook& look) {
    auto* r = new tlmRadio(container);
    r->setObjectName(name);
    // The index makes it one member of the name's control array.
    host::setControlIndex(r, index);
    r->setFont(look.font);
    r->setForeColor(look.colour);
    // Mark and caption share one colour.
    r->setHiliteColor(look.colour);
    r->setDisableColor(look.disabledColour);
    r->setBackColor(kBack);
    r->setMarginH(look.marginH);
    r->setAlignV(look.alignV);
    r->setCaption(caption);
    host::setTag(r, group);
    return r;
}

QLabel* makeHeading(QWidget* container, const QString& name, int index, const QString& text,
                    const QFont& font, host::ColorRef colour) {
    auto* l = new QLabel(text, container);
    l->setObjectName(name);
    host::setControlIndex(l, index);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, host::toQColor(colour));
    l->setPalette(pal);
    return l;
}

QWidget* makeFrame(QWidget* dialog, const QString& name) {
    auto* frame = new QWidget(dialog);
    frame->setObjectName(name);
    fillBackground(frame, host::toQColor(kBack));
    return frame;
}

bool answerKey(const QKeyEvent* release, host::KeyTracker& keys, const QWidget* focus,
               const KeyAnswers& answers) {
    const KeyAnswer* answer = nullptr;
    // Each KeyAction value is handled, so answer is set whenever the switch falls through.
    switch (keyAction(release, keys, focus, answers.set)) {
    case KeyAction::Hide:
        answer = &answers.hide;
        break;
    case KeyAction::Cancel:
        answer = &answers.cancel;
        break;
    case KeyAction::Validate:
        answer = &answers.validate;
        break;
    case KeyAction::None:
        return false;
    }
    // An empty step declines the key. An empty offered counts as offered.
    if (!answer->step || (answer->offered && !answer->offered()))
        return false;
    answer->step();
    return true;
}

bool hideOnRelease(host::Form* window, const QKeyEvent* release, host::KeyTracker& keys) {
    // Hide and Cancel share this answer, so Ctrl+W and Esc both hide. Validate stays empty, so
    // Enter answers false and goes on to the control.
    const KeyAnswer hide{[window] { window->hideForm(); }, {}};
    return answerKey(release, keys, window->focusWidget(), {.hide = hide, .cancel = hide});
}

namespace {

KeyAction strokeAction(const host::KeyStroke& k, KeySet set) {
    // In Plain, only Ctrl alone with W hides; any other modifier ends the reading. For example,
    // Shift+Esc gives None. AnyModifiers skips both checks, so Ctrl+W gives None there, since W is
    // neither Esc nor Return.
    if (set == KeySet::Plain) {
        if (k.shift == host::kCtrlBit && k.key == 'W')
            return KeyAction::Hide;
        if (k.shift != 0)
            return KeyAction::None;
    }
    if (k.key == host::VK_ESCAPE)
        return KeyAction::Cancel;
    if (k.key == host::VK_RETURN)
        return KeyAction::Validate;
    return KeyAction::None;
}

} // namespace

KeyAction keyAction(const QKeyEvent* release, host::KeyTracker& keys, const QWidget* focus,
                    KeySet set) {
    const std::optional<host::KeyStroke> k = keys.release(release);
    // An empty stroke means this release is not one keys counts.
    if (!k)
        return KeyAction::None;
    const KeyAction action = strokeAction(*k, set);
    // A focused tlmSimpleButton keeps Enter for itself. Esc and Ctrl+W still act.
    if (action == KeyAction::Validate && qobject_cast<const tlmSimpleButton*>(focus))
        return KeyAction::None;
    return action;
}

KeyAction releaseAction(const QKeyEvent* release, host::KeyTracker& keys, KeySet set) {
    // anyRelease reads every release, and focus plays no part here.
    const std::optional<host::KeyStroke> k = keys.anyRelease(release);
    return k ? strokeAction(*k, set) : KeyAction::None;
}

void paintOutline(QPainter& p, const QRect& client) {
    // QRect's right and bottom are the last pixels inside, so the outline lies on the client
    // area's inner edge.
    host::gdiFrame(p, client.left(), client.top(), client.right(), client.bottom(),
                   host::toQColor(kOutline));
}

void applyTextButtonLook(tlmSimpleButton* button, host::ColorRef normal, host::ColorRef disabled) {
    button->setBorderSize(0);
    // Slot order within each family: normal, hovered, pressed, disabled.
    const host::ColorRef fore[] = {normal, 0x00A0FF, 0x00EAFF, disabled};
    for (int i = 0; i < 4; ++i) {
        const auto state = static_cast<tlmSimpleButton::ColorSlot>(i);
        for (int family : {tlmSimpleButton::ForeNormal, tlmSimpleButton::ForeToggleNormal})
            button->setColor(static_cast<tlmSimpleButton::ColorSlot>(family + state), fore[i]);
        for (int family : {tlmSimpleButton::BackNormal, tlmSimpleButton::BackToggleNormal})
            button->setColor(static_cast<tlmSimpleButton::ColorSlot>(family + state), kBack);
    }
}

QPixmap arrowPicture(host::ColorRef colour, bool pointingLeft) {
    QPixmap pix(14, 14);
    // A new QPixmap holds undefined pixels, so it is cleared before the arrow is drawn.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // Swapping tip and base x mirrors the triangle (base 2 to 12, tip at 7).
    const int tip = pointingLeft ? 3 : 11;
    const int base = pointingLeft ? 11 : 3;
    QPainterPath path;
    path.moveTo(base, 2);
    path.lineTo(tip, 7);
    path.lineTo(base, 12);
    path.closeSubpath();
    p.fillPath(path, host::toQColor(colour));
    return pix;
}

} // namespace dialoglook
