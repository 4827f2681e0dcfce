#pragma once
// What the program's dialogs share: their frame (owner, title bar, size), their
// background and outline, their place on the screen, and the accepting and cancelling
// buttons.
#include "host/colors.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <functional>

class QColor;
class QKeyEvent;
class QLabel;
class QPainter;
class QWidget;
class tlmRadio;
class tlmSimpleButton;
class tlmTitleBar;

namespace host {
class Form;
class KeyTracker;
} // namespace host

namespace dialoglook {

inline constexpr host::ColorRef kBack = 0xEFDED6;
inline constexpr host::ColorRef kOutline = 0xC29484;

inline const QString kAcceptTip = QStringLiteral("Valider votre choix et fermer la fenêtre");
inline const QString kCancelTip = QStringLiteral("Annuler et fermer la fenêtre");

enum class ButtonRole { Accept, Cancel };

// The background colour and key preview of a dialog (its constructor's part).
void initDialog(host::Form* dialog);

// The main window, once it is loaded, becomes the window's owner: the window stays above it
// and goes with it.
void setMainWindowOwner(QWidget* window);

// The load handler's part: the main window becomes the owner once it is loaded; the title
// bar (no roll-up) hooks the dialog; the window takes the size that gives its client area
// the design size in twips, and that size is its minimum.
void setUpFrame(host::Form* dialog, tlmTitleBar& titleBar, int clientWidthTwips,
                int clientHeightTwips);

// A rectangle of the design, in twips from the client area's top-left corner, in the
// dialog's pixels.
QRect clientRect(const QWidget* dialog, int left, int top, int width, int height);

// A font of the design: family at points, bold when asked.
QFont font(const char* family, double points, bool bold = false);

// A plain-text label of a dialog in font and text colour.
QLabel* makeLabel(QWidget* dialog, const QString& text, const QFont& font, host::ColorRef colour);

// Paints w's background (and the base of what it holds) in colour.
void fillBackground(QWidget* w, const QColor& colour);

// Moves a window to the middle of the primary screen.
void centreOnScreen(QWidget* window);
// Moves a window so that its middle is the middle of the main window (of the primary screen
// while there is no main window shown).
void centreOnOwner(QWidget* window);

// Colours of a dialog button: accepting white on &HB2742D, cancelling &H7D4123 on
// &HFFF5F0; both &H7D4123 on &H00A0FF when hovered and on &H00EAFF when pressed; the
// disabled look &HC29484 on disabledBack (dialogs differ there). Borderless.
void applyButtonLook(tlmSimpleButton* button, ButtonRole role, host::ColorRef disabledBack);

// A dialog's accepting or cancelling button: a tlmSimpleButton of that name and caption in
// MS Sans Serif 8.25 with the look above, whose tag and tool tip say what it does.
tlmSimpleButton* makeButton(QWidget* dialog, const QString& name, const QString& caption,
                            ButtonRole role, host::ColorRef disabledBack);

// The look of a dialog's option button: font, text and mark colour, the colour it takes
// while disabled, the gap between mark and caption, and where mark and caption sit
// (tlmRadio::AlignV); the background is the dialog's.
struct OptionLook {
    QFont font;
    host::ColorRef colour = 0x7D4123;
    host::ColorRef disabledColour = 0x555555;
    int marginH = 8;
    int alignV = 0;
};

// Member index of the option array name in container, with its caption; its tag (its tool
// tip's source) is the title of its group.
tlmRadio* makeOption(QWidget* container, const QString& name, int index, const QString& caption,
                     const QString& group, const OptionLook& look);

// Member index of a dialog's group headings array name: plain text in font and colour,
// transparent over the dialog's background.
QLabel* makeHeading(QWidget* container, const QString& name, int index, const QString& text,
                    const QFont& font, host::ColorRef colour);

// A borderless frame of the dialog's background that holds a group of controls.
QWidget* makeFrame(QWidget* dialog, const QString& name);

// What a key release asks of a dialog. Keys act at release, and only a key whose press the
// dialog saw (recorded in keys): Ctrl+W hides it; Esc cancels; Enter validates unless a
// button has the focus (the button then takes Enter itself). Every other key is left to the
// control that has it (None). With AnyModifiers, Esc and Enter count whatever modifiers are
// held, and Ctrl+W means nothing (a prompt that has no hidden state to keep).
enum class KeyAction { None, Hide, Cancel, Validate };
enum class KeySet { Plain, AnyModifiers };
KeyAction keyAction(const QKeyEvent* release, host::KeyTracker& keys, const QWidget* focus,
                    KeySet set = KeySet::Plain);
// The same reading for the windows whose keys act on every release, wherever the press
// went and whatever has the focus (keys gives the modifiers of a press seen there); an
// auto-repeat asks nothing.
KeyAction releaseAction(const QKeyEvent* release, host::KeyTracker& keys,
                        KeySet set = KeySet::Plain);
// What a dialog does at each action keyAction reads. An action with no step, or whose
// `offered` answers false (its button is disabled), leaves its key to the control that has
// it; an empty `offered` always offers.
struct KeyAnswer {
    std::function<void()> step;
    std::function<bool()> offered;
};
struct KeyAnswers {
    KeyAnswer hide{}, cancel{}, validate{};
    KeySet set = KeySet::Plain;
};
// Reads the release as keyAction does and runs its answer; true when the key was taken.
bool answerKey(const QKeyEvent* release, host::KeyTracker& keys, const QWidget* focus,
               const KeyAnswers& answers);
// For a window that only hides on Esc and Ctrl+W and leaves Enter to its controls: hides it
// and answers true (key consumed) when the release asks for it.
bool hideOnRelease(host::Form* window, const QKeyEvent* release, host::KeyTracker& keys);

// A borderless button whose text alone changes colour on the window's background: normal,
// &H00A0FF hovered, &H00EAFF pressed, disabled.
void applyTextButtonLook(tlmSimpleButton* button, host::ColorRef normal, host::ColorRef disabled);

// A small filled arrow of 14 x 14 pixels in colour, pointing right (or left).
QPixmap arrowPicture(host::ColorRef colour, bool pointingLeft = false);

// The one-pixel outline along the inner edges of a dialog's client area.
void paintOutline(QPainter& p, const QRect& client);

} // namespace dialoglook
