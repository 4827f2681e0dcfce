#include "core/ui/dialoglook.h"

#include "controls/tlmsimplebutton.h"
#include "host/gdi.h"

#include <QPainter>

namespace dialoglook {

void applyButtonLook(tlmSimpleButton* button, ButtonRole role, host::ColorRef disabledBack) {
    if (!button)
        return;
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

void paintOutline(QPainter& p, const QRect& client) {
    host::gdiFrame(p, client.left(), client.top(), client.right(), client.bottom(),
                   host::toQColor(kOutline));
}

} // namespace dialoglook
