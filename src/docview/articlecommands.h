#pragma once
// The article's commands: stepping through the search hits, the text zoom and its menu,
// and the selection's commands (the dictionary, the right-button menu of the viewer).
#include <QString>
#include <QtGlobal>

class frmMain;
struct MainState;

namespace outside {
class Medview;
}

class ArticleCommands {
public:
    // Connects the hit arrows, the zoom menu, the dictionary button and the viewer's mouse.
    ArticleCommands(frmMain& window, MainState& state);
    ~ArticleCommands();

    void GotoHilite(qint32 step);
    void cmdHilites_Click(int index);
    void cmdHilites_DblClick(int index);

    void SetMvZoom();
    void setFontZoom(bool on);
    void ppMvZoom_Show();
    void ppMvZoom_ItemSelect();

    void DefineSelection();
    // The viewer's right-button menu over viewer (the main window's or a secondary one's).
    void showViewerMenu(outside::Medview* viewer);
    void mnuMV_Copy_Click();
    void mnuMV_Define_Click();
    void mnuMV_Search_Click();

private:
    frmMain& w;
    MainState& st;
};
