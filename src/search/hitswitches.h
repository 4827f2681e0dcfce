#pragma once
// The main window's "Surbrillance" toggles (cmdHilitesOF, cmdHilitesMediaOF): a click
// records the reader's choice in bUserForceNoHilite and applies it through
// SetHilitesButtonState.
class frmMain;
class tlmSimpleButton;

// Connects both toggles' Click; called once by the window when its controls exist.
void connectHitSwitches(frmMain& w);

// A toggle's Click, its Value already changed by the click: nothing while no hit set is held.
void hitSwitch_Click(frmMain& w, const tlmSimpleButton& toggle);
