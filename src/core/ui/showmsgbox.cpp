/*
 * Builds a plain-text QMessageBox, taking its buttons from the low four bits of the code, and runs
 * it through the host's modal runner. It first takes a loaded splash out of topmost so that the
 * box is not hidden behind it.
 */
#include "core/ui/showmsgbox.h"

#include "core/ui/dlgsplash.h"
#include "host/services.h"

#include <QMessageBox>

void ShowMsgBox(const QString& prompt, int buttons, const QString& title) {
    if (dlgSplash* splash = dlgSplash::loadedInstance())
        splash->setFloating(false);
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(prompt);
    // Plain text, so that markup characters in an error description are shown as they are.
    box.setTextFormat(Qt::PlainText);
    // Button codes of the system box: 0 OK, 1 OK/Cancel, 4 Yes/No; the callers use 0.
    switch (buttons & 0xF) {
    case 1:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case 4:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    host::modalRunner().run(&box);
}
