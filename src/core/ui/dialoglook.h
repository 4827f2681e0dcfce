#pragma once
// The look the program's dialogs share: their background and outline, and the
// accepting and cancelling buttons.
#include "host/colors.h"

#include <QString>

class QPainter;
class QRect;
class tlmSimpleButton;

namespace dialoglook {

inline constexpr host::ColorRef kBack = 0xEFDED6;
inline constexpr host::ColorRef kOutline = 0xC29484;

inline const QString kAcceptTip = QStringLiteral("Valider votre choix et fermer la fenêtre");
inline const QString kCancelTip = QStringLiteral("Annuler et fermer la fenêtre");

enum class ButtonRole { Accept, Cancel };

// Colours of a dialog button: accepting white on &HB2742D, cancelling &H7D4123 on
// &HFFF5F0; both &H7D4123 on &H00A0FF when hovered and on &H00EAFF when pressed; the
// disabled look &HC29484 on disabledBack (dialogs differ there). Borderless.
void applyButtonLook(tlmSimpleButton* button, ButtonRole role, host::ColorRef disabledBack);

// The one-pixel outline along the inner edges of a dialog's client area.
void paintOutline(QPainter& p, const QRect& client);

} // namespace dialoglook
