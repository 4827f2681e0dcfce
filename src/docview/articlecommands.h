#pragma once
// The article's commands: stepping through the search hits, the text zoom and its menu,
// and the selection's commands (the dictionary, the right-button menu of the viewer).
#include <QPoint>
#include <QString>
#include <QtGlobal>
#include <array>

class ArticleExtras;
class MainWindowPort;
class QAction;
class QLineEdit;
class QMenu;
class tlmDynMenu;
class tlmSimpleButton;
struct MainState;

namespace outside {
class Medview;
}

class ArticleCommands {
public:
    // What it drives: the article viewer, its hit arrows, its zoom menu and right-button
    // menu, the dictionary button and the search box the menu's search fills.
    struct Controls {
        outside::Medview* mvArticle;
        std::array<tlmSimpleButton*, 4> cmdHilites;
        tlmDynMenu* ppMvZoom;
        tlmSimpleButton* cmdDefinir;
        QMenu* mnuMV;
        QAction* mnuMV_Copy;
        QAction* mnuMV_Define;
        QAction* mnuMV_Search;
        QLineEdit* txtSearch;
    };

    // Connects the hit arrows, the zoom menu, the dictionary button, the viewer's mouse and
    // the items of the viewer's menu.
    ArticleCommands(const Controls& controls, MainState& state, ArticleExtras& extras,
                    MainWindowPort& window);
    ~ArticleCommands();

    // One step (-1 previous, +1 next) through the held hit set; never wraps.
    void GotoHilite(qint32 step);
    // Arrows 0 and 2 step back, 1 and 3 forward.
    void cmdHilites_Click(int index);
    // The second click of a double click steps once more.
    void cmdHilites_DblClick(int index);

    // The zoom menu's offset on the normal base, while a title is open.
    void SetMvZoom();
    // The zoomed or the normal base as it is, without the menu's offset.
    void setFontZoom(bool on);
    void ppMvZoom_Show();
    void ppMvZoom_ItemSelect();

    // The dictionary on the selected word, or the dictionary without a word.
    void DefineSelection();
    // A mouse press on viewer (x, y in its pixels): the right button over a selection opens
    // the viewer's menu there.
    void viewer_MouseButton(outside::Medview* viewer, int button, int x, int y);
    // The viewer's menu over viewer's selection, at the global position at; nothing when
    // the selection holds only blanks.
    void showViewerMenu(outside::Medview* viewer, const QPoint& at);
    // The same menu over a secondary window's selection: unlike the article, a selection
    // of blanks still opens it, and the search entry keeps the state the article gave it.
    void showSecondaryViewerMenu(const QString& selected, const QPoint& at);
    void mnuMV_Copy_Click();
    void mnuMV_Define_Click();
    void mnuMV_Search_Click();

private:
    Controls c;
    MainState& st;
    ArticleExtras& extras;
    MainWindowPort& win;
};
