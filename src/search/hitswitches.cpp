/*
 * Routes clicks on either hit toggle to one handler, which stores the reader's choice in the
 * window's flag and applies it, but only while the window holds a hit set.
 */
#include "search/hitswitches.h"

#include "controls/tlmsimplebutton.h"
#include "core/mainwindowport.h"
#include "host/error.h"

void hitSwitch_Click(MainWindowPort& window, bool& userForceNoHilite,
                     const tlmSimpleButton& toggle) {
    if (!window.Hilites())
        return;
    bool on = toggle.Value();
    userForceNoHilite = !on;
    window.SetHilitesButtonState(on);
}

void connectHitSwitches(const HitSwitchControls& c, MainWindowPort& window) {
    bool& force = c.bUserForceNoHilite;
    const auto wire = [&window, &force](tlmSimpleButton* toggle, const char* name) {
        // The toggle is the connection's context, so the connection ends with it; the window and
        // the flag are captured by reference and must outlive it.
        QObject::connect(toggle, &tlmSimpleButton::Click, toggle, [&window, &force, toggle, name] {
            host::guarded([&] { hitSwitch_Click(window, force, *toggle); }, QLatin1String(name));
        });
    };
    wire(&c.cmdHilitesOF, "cmdHilitesOF.Click");
    wire(&c.cmdHilitesMediaOF, "cmdHilitesMediaOF.Click");
}
