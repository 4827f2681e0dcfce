#pragma once
// The main window's one-time set-up of its controls: frame rules, title and tool rows,
// the chronology filter strip, the navigation column and the media area.
#include <QPointer>
#include <array>
#include <memory>

class MediaArea;
class NavigatorPane;
class QFrame;
class QLabel;
class QWidget;
class WindowHook;
class tlmAtlas;
class tlmAutoCompList;
class tlmClassif;
class tlmDragger;
class tlmDynMenu;
class tlmPicList;
class tlmPicture;
class tlmSimpleButton;
class tlmTitle;
class tlmVirtualList;
struct MainState;

namespace host {
class LineShape;
}

namespace outside {
class ChronoView;
class FlashPlayer;
class GraphView;
class MediaPlayer;
class ShockwavePlayer;
} // namespace outside

class InitialLayout {
public:
    // The window (its size and font) and the controls set up, with the window's record of
    // the Flash player's hook, which the shutdown removes.
    struct Controls {
        QWidget& window;
        tlmSimpleButton* cmdNavShow;
        std::array<tlmSimpleButton*, 2> cmdPanierAdd;
        QLabel* imgCourbeD;
        host::LineShape* Line1;
        tlmDynMenu* ppHist;
        tlmTitle* lblTitle;
        QLabel* lblAuthor;
        tlmSimpleButton* cmdAuthor;
        std::array<tlmSimpleButton*, 2> cmdDocLinks;
        tlmSimpleButton* cmdMedias;
        tlmSimpleButton* cmdSom;
        tlmSimpleButton* cmdSources;
        tlmSimpleButton* cmdChronologie;
        tlmSimpleButton* cmdMvZoom;
        tlmSimpleButton* cmdMedZoom;
        tlmSimpleButton* cmdLegende;
        tlmSimpleButton* cmdPlay;
        tlmSimpleButton* cmdStop;
        tlmSimpleButton* cmdInteractivite;
        tlmSimpleButton* cmdPlaySon;
        tlmSimpleButton* cmdAnalyse;
        tlmSimpleButton* cmdPlayCommentaire;
        tlmSimpleButton* cmdPlayLabo;
        tlmSimpleButton* backCmdZoom;
        QFrame* frmBackCmdFrames;
        std::array<tlmSimpleButton*, 2> cmdFrames;
        tlmSimpleButton* cmdFicheEconomie;
        tlmSimpleButton* cmdFichePays;
        std::array<tlmSimpleButton*, 3> cmdAtlasFrames;
        QFrame* frmCmdHilites;
        QFrame* frmCmdnHilites;
        outside::FlashPlayer* swfTL;
        QFrame* frmSearchYear;
        host::LineShape* shapeTxtSearchYear;
        QFrame* frmSelectKeyword;
        tlmAutoCompList* aclKeywords;
        std::array<tlmSimpleButton*, 6> cmdChronoFilter;
        std::array<tlmDynMenu*, 6> ppChronoFilter;
        tlmSimpleButton* cmdChronoStopFilter;
        QFrame* frmChronoMove;
        tlmSimpleButton* cmdChronoPrevious;
        tlmSimpleButton* cmdChronoNext;
        outside::ChronoView* qzChrono;
        std::array<QFrame*, 2> frmNavig;
        tlmSimpleButton* cmdFiltrer;
        tlmSimpleButton* cmdNavig;
        tlmClassif* classif;
        tlmAtlas* frmAtlas;
        tlmVirtualList* tltList;
        tlmPicList* plList;
        std::array<tlmDragger*, 2> drgNavig;
        QFrame* frmArticle;
        outside::GraphView* qzGraph;
        tlmPicture* picAMP;
        outside::FlashPlayer* swfAMP;
        QFrame* frmWMP;
        outside::MediaPlayer* wmpAMP;
        outside::ShockwavePlayer* swdAMP;
        tlmPicList* plMedia;
        QLabel* lblCopyright;
        std::array<host::LineShape*, 7> Lnform;
        QPointer<QWidget>& m_SWFhWnd;
        WindowHook*& m_SWFHook;
    };

    // navigator is laid out and closed; media sees the Flash player's events first.
    InitialLayout(const Controls& controls, MainState& state, NavigatorPane& navigator,
                  MediaArea& media);
    ~InitialLayout();

    // Runs once, from the window's load handler, before the menu-bar popups are built and
    // before the window chooses its article font.
    // Nothing is trapped but the filter strip's statements: any other error ends the
    // set-up and reaches the load handler.
    void run();

private:
    void placeRulesAndRows();
    void buildChronoFilters();
    void layOutNavigationColumn();
    void placeMediaArea();
    void hookFlashPlayer();

    class FlashHook;

    Controls c;
    MainState& st;
    NavigatorPane& nav;
    MediaArea& media;
    std::unique_ptr<FlashHook> m_flashHook;
};
