#include "search/hitswitches.h"

#include "controls/tlmsimplebutton.h"
#include "host/error.h"
#include "mainwindow/frmmain.h"

void hitSwitch_Click(frmMain& w, const tlmSimpleButton& toggle) {
    if (!w.Hilites())
        return;
    bool on = toggle.Value();
    w.bUserForceNoHilite = !on;
    w.SetHilitesButtonState(on);
}

void connectHitSwitches(frmMain& w) {
    const auto wire = [&w](tlmSimpleButton* toggle, const char* name) {
        QObject::connect(toggle, &tlmSimpleButton::Click, &w, [&w, toggle, name] {
            host::guarded([&] { hitSwitch_Click(w, *toggle); },
                          QStringLiteral("frmMain.") + QLatin1String(name));
        });
    };
    wire(w.cmdHilitesOF, "cmdHilitesOF_Click");
    wire(w.cmdHilitesMediaOF, "cmdHilitesMediaOF_Click");
}
