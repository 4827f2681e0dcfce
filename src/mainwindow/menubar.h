#pragma once
// The menu bar's popup menus and the menus beside it: built and placed once at load
// ("Parcours" ppNav, "Historique" ppHist, "Rechercher" ppFind, "Outils" ppTool, the recent
// requests ppHistReq, the zoom ppMvZoom, the authors ppAuthor and the rubrics ppRub), their
// opening and closing, their choices, and the ring that Left and Right walk between the
// bar's menus.
#include <QtGlobal>

class frmMain;
struct MainState;

class MenuBar {
public:
    MenuBar(frmMain& window, MainState& state);
    ~MenuBar();

    // Once, from the window's load, after the initial layout.
    void InitPopupMenus();

    // The choices, also called directly (keys, the search menu, the link commands): only
    // the value (or, for the history, the row) counts.
    void ppNav_ItemSelect(qint32 value);
    void ppHist_ItemSelect(int index);
    void ppFind_ItemSelect(qint32 value);
    void ppTool_ItemSelect(qint32 value);

private:
    frmMain& w;
    MainState& st;
};
