// The roles this window plays for the other windows, handed to each window when it is made.
#include "core/ui/frmoptions.h"
#include "mainwindow/frmmain.h"
#include "panels/frmbiblio.h"
#include "panels/frmpanier.h"
#include "search/frmfiltre.h"
#include "search/frmsearchin.h"
#include "search/frmthesaurus.h"

namespace {

// New windows of class F are made with main in their role, or bare without a main window;
// the one already made, if any, takes main's role (or none), as it would have reached the
// main window of the moment.
template <class F, class Role> void makeWith(frmMain* main) {
    F* made = host::SingleForm<F>::existing();
    if (!main) {
        if (made)
            made->takeRole({});
        return host::SingleForm<F>::makeWith({});
    }
    if (made)
        made->takeRole(host::RoleRef<Role>(*main));
    host::SingleForm<F>::makeWith([main = QPointer<frmMain>(main)] {
        return main ? new F(nullptr, host::RoleRef<Role>(*main)) : new F;
    });
}

} // namespace

void frmMain::handRoles(bool hand) {
    frmMain* main = hand ? this : nullptr;
    makeWith<frmThesaurus, KeywordWindowRole>(main);
    makeWith<frmFiltre, ResultFilterRole>(main);
    makeWith<frmSearchIn, ScopeSearchRole>(main);
    makeWith<frmPanier, PanelRole>(main);
    makeWith<frmBiblio, PanelRole>(main);
    makeWith<frmOptions, OptionsRole>(main);
}
