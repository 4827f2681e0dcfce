#pragma once
// The prompt "Rechercher dans...": a small modeless window where the reader types an
// expression to search in one scope (the result list, the article, its sources or the
// personal archives). It stays open after a search, the expression selected, so that the
// next one can be typed over it; its own close only hides it.
//
// The main window keeps one instance (frmMain::m_searchWnd), the archives window another.
// Both hand the search to frmMain::SearchIn with their scope.
#include "core/domain.h"
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"
#include "host/roleref.h"
#include "search/searchroles.h"

class QLabel;
class QLineEdit;
class tlmSimpleButton;

class frmSearchIn : public host::Form {
    Q_OBJECT
public:
    // role: the part of the main window it calls, none for a window made on its own.
    explicit frmSearchIn(QWidget* parent = nullptr, host::RoleRef<ScopeSearchRole> role = {});
    ~frmSearchIn() override;
    // A window made before the main window that is made now (bare, or for one gone since)
    // takes that one's role.
    void takeRole(host::RoleRef<ScopeSearchRole> role) { m_role = std::move(role); }

    // The archives window's own instance.
    static frmSearchIn* instance();

    // The scope (domain::scope: results, document, sources, archives); the same numbers are
    // the search menu's values and, for results and sources, the origin of the result list a
    // search gives. Setting one of the four scopes puts its question in lblWhere; any other
    // value stores 0 and leaves the question as it was.
    qint32 WindowType() const { return m_WindowType; }
    void setWindowType(qint32 type);
    // With a scope: the text box emptied and the prompt shown, modeless. Without: nothing.
    void SearchIn();
    // Moves the shown prompt off area (global pixels) when it covers it: below it when the
    // screen has room there, else above it. The prompt otherwise keeps its place.
    void StandClearOf(const QRect& area);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLabel* lblWhere = nullptr;
    tlmSimpleButton* cmdSearchIn = nullptr;
    tlmSimpleButton* cmdCancel = nullptr;
    tlmTitleBar titleBar;

protected:
    void onLoad() override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    host::RoleRef<ScopeSearchRole> m_role;
    void cmdSearchIn_Click();
    void cmdCancel_Click();
    void selectText();

    qint32 m_WindowType = domain::scope::kNone;
    host::KeyTracker m_keys;
};
