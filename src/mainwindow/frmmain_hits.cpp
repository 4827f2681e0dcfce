// The main window's search-hit buttons: the two "Surbrillance" toggles and the four arrows
// follow the held hit set, its position and the reader's own choice.
#include "mainwindow/frmmain.h"

#include "controls/tlmsimplebutton.h"
#include "outside/library/library.h"

#include <QFrame>

void frmMain::SetHilitesButtonState(bool& bOn) {
    const std::shared_ptr<outside::HiliteSet> hil = m_state.m_Hilites;
    bOn = bOn && !bUserForceNoHilite && hil;
    const bool hasHits = hil && hil->Count() > 0;
    if (!hasHits)
        bOn = false;
    bool previousAllowed = bOn;
    bool nextAllowed = bOn;
    if (hasHits) {
        previousAllowed = !hil->AtFirst();
        nextAllowed = !hil->AtLast();
    }
    cmdHilitesOF->setValue(bOn);
    cmdHilitesMediaOF->setValue(bOn);
    frmCmdHilites->setEnabled(hasHits);
    frmCmdnHilites->setEnabled(hasHits);
    cmdHilitesOF->setEnabled(hasHits);
    cmdHilitesMediaOF->setEnabled(hasHits);
    for (const int i : {0, 2})
        cmdHilites[i]->setEnabled(previousAllowed && bOn);
    for (const int i : {1, 3})
        cmdHilites[i]->setEnabled(nextAllowed && bOn);
    // Writing Visible repaints the viewer: only a change is written.
    if (hil && hil->Visible() != bOn)
        hil->SetVisible(bOn);
}
