#pragma once
// The main window's "Surbrillance" toggles (cmdHilitesOF, cmdHilitesMediaOF): a click
// records the reader's choice in the window's bUserForceNoHilite and applies it through
// SetHilitesButtonState.
class MainWindowPort;
class tlmSimpleButton;

// What the toggles drive: the two buttons and the window's record of the reader's choice.
struct HitSwitchControls {
    tlmSimpleButton& cmdHilitesOF;
    tlmSimpleButton& cmdHilitesMediaOF;
    bool& bUserForceNoHilite;
};

// Connects both toggles' Click; called once by the window when its controls exist.
void connectHitSwitches(const HitSwitchControls& c, MainWindowPort& window);

// A toggle's Click, its Value already changed by the click: nothing while no hit set is held.
void hitSwitch_Click(MainWindowPort& window, bool& userForceNoHilite,
                     const tlmSimpleButton& toggle);
