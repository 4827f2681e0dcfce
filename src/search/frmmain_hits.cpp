// The main window's search-hit buttons.
#include "mainwindow/frmmain.h"

#include "outside/library/library.h"

// bOn goes in as the state asked for and comes out as the state applied. It stays true only if the
// reader has not forced hits off and the set holds at least one hit.
void frmMain::SetHilitesButtonState(bool& bOn) {
    const std::shared_ptr<outside::HiliteSet> hil = m_state.m_Hilites;
    bOn = bOn && !bUserForceNoHilite && hil && hil->Count() > 0;
    if (hil && hil->Visible() != bOn)
        hil->SetVisible(bOn);
}
