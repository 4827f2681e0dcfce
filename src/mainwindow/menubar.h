#pragma once
// The menu bar's popup menus and the menus beside it: built and placed once at load
// ("Parcours" ppNav, "Historique" ppHist, "Rechercher" ppFind, "Outils" ppTool, the recent
// requests ppHistReq, the zoom ppMvZoom, the authors ppAuthor and the rubrics ppRub), their
// opening and closing, their choices, and the ring that Left and Right walk between the
// bar's menus.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

struct MainControls;
class ArticleCommands;
class DocumentDisplay;
class MainWindowPort;
class NavigatorPane;
class PrintExportCommands;
class SectionModes;
class tlmDynMenu;
class tlmSimpleButton;
struct MainState;

class MenuBar {
public:
    // What the menus' choices hand on: a section's home page, the navigator, the
    // dictionary on the article's selection, the display of a history entry.
    struct Parts {
        SectionModes& sections;
        NavigatorPane& navigator;
        ArticleCommands& commands;
        DocumentDisplay& display;
        // The target of the print and export dialogs it opens.
        PrintExportCommands& print;
    };

    MenuBar(const MainControls& controls, MainState& state, const Parts& parts,
            MainWindowPort& window);
    ~MenuBar();

    // Once, from the window's load, after the initial layout.
    void InitPopupMenus();

    // The choices, also called directly (keys, the search menu, the link commands): only
    // the value (or, for the history, the row) counts.
    void ppNav_ItemSelect(qint32 value);
    // Row index of the history menu as it was last opened (row 0 the newest entry).
    void ppHist_ItemSelect(int index);
    void ppHistReq_ItemSelect(const QString& caption, qint32 value);
    void ppFind_ItemSelect(qint32 value);
    void ppTool_ItemSelect(qint32 value);

    // The search menu's scope choice: the prompt "Rechercher dans..." opened on that scope;
    // for the archives (140) only while they hold something, their window shown first.
    void OpenSearchIn(qint32 scope);

private:
    // The bar button whose menu Right (goNext) or Left opens from menu, by the ring
    // Parcours, Historique (passed over while disabled), Rechercher, Outils; nullptr for a
    // menu outside the ring.
    tlmSimpleButton* ringNeighbour(const tlmDynMenu* menu, bool goNext) const;
    void connectMenu(tlmDynMenu* menu, const char* name);
    void menu_Show(tlmDynMenu* menu);
    void menu_Hide(tlmDynMenu* menu);
    void menu_ChangeMenu(tlmDynMenu* menu, bool goNext);
    void menu_ItemSelect(tlmDynMenu* menu, int index, const QString& caption, qint32 value);
    void ppHist_Fill();
    void ppFind_Fill();

    const MainControls& c;
    MainState& st;
    Parts parts;
    MainWindowPort& win;
    // The history's count when its menu last opened: the rows are gone when the choice
    // arrives, and the history may have grown meanwhile.
    qint32 m_histCount = 0;
    // Receives the menus' events; going first, it takes the connections with it.
    QObject m_receiver;
};
