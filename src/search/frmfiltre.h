#pragma once
// The result-type filter window ("Filtrer"): narrows the main window's result list to one
// kind of document. Each row names a kind and how many documents of that kind the list
// holds; only kinds that occur are offered. Choosing a row hands the main window the
// filtered list (origin 150, which keeps this window open), so the reader can try other
// rows until "Valider" closes it.
//
// The rows are built once, at load, from the list then current; later openings show the
// same rows and selection. "Valider", Esc and the close button unload the window (the next
// opening builds it again); Ctrl+W only hides it. The main window unloads it when a list
// of another origin arrives.
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"
#include "host/roleref.h"
#include "search/searchroles.h"

#include <QString>
#include <QtGlobal>
#include <array>

class QLabel;
class tlmSimpleButton;

namespace host {
class LineShape;
}
namespace outside {
class TList;
}

class frmFiltre : public host::Form {
    Q_OBJECT
public:
    static constexpr int kRowCount = 8;
    // The row pitch of the list, pixels.
    static constexpr int kRowHeight = 22;

    // role: the part of the main window it calls, none for a window made on its own.
    explicit frmFiltre(QWidget* parent = nullptr, host::RoleRef<ResultFilterRole> role = {});
    ~frmFiltre() override;
    // A window made before the main window that is made now (bare, or for one gone since)
    // takes that one's role.
    void takeRole(host::RoleRef<ResultFilterRole> role) { m_role = std::move(role); }

    // The window of the run, created (not loaded) on first use.
    static frmFiltre* instance();
    // The window while it exists; asking never creates or loads it.
    static frmFiltre* existing();

    // The mask of fixed row i (0..7) as the library takes it: "every type but 28" keeps the
    // types above 31 (the sign-extended 32-bit mask). 0 outside 0..7.
    static qint64 FilterRowMask(int row);

    // Row row of tlFiltres: the type mask it applies (its "filter" value); 0 for no row.
    qint64 rowFilter(int row) const;

    // Applies the selected row to the main window's list (nothing when no row is selected,
    // without a list, when that filter is in force already or no entry would remain).
    void ApplySelectedRow();

    QLabel* lblTitre = nullptr;
    host::LineShape* Shape1 = nullptr;
    QWidget* listFrame = nullptr;
    outside::TList* tlFiltres = nullptr;
    tlmSimpleButton* btnOk = nullptr;
    tlmTitleBar titleBar;

protected:
    void onLoad() override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    host::RoleRef<ResultFilterRole> m_role;
    host::KeyTracker m_keys;
    void buildRows();
    void layOut(int rows);
    QRect clientRect(int x, int y, int w, int h) const;
};
