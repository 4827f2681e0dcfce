#pragma once
// The messages a test's code shows, answered at once with OK: the program's own message
// window (its text) and the plain system box (its title and text).
#include "core/ui/frmmessage.h"
#include "host/services.h"

#include <QLabel>
#include <QMessageBox>
#include <QStringList>

namespace core_test {

struct ShownMessages {
    QStringList texts;     // the program's message window
    QStringList titles;    // and its title
    QStringList boxTitles; // the system box
    QStringList boxTexts;
    host::ScriptedModalRunner runner{[this](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w)) {
            texts << m->lbl->text();
            titles << m->windowTitle();
        }
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            boxTitles << box->windowTitle();
            boxTexts << box->text();
        }
        return 1;
    }};
    host::ServiceOverride<host::ModalRunner> use{runner};
};

} // namespace core_test
