#pragma once
// The main window's controls, named once for the parts of this folder: the window is made of
// them (frmMain derives from this record and creates each control in its design), and the
// layouts, the navigator, the keys, the sections, the menus, the chronology page, the link
// actions and the atlas views each keep a const reference to it and read the control they
// need when they need it. A new control is one member here, one design row and its looks;
// the parts that place or drive it then name it where they do.
// The folders below keep their own narrow records of what they drive.
#include "host/form.h"

#include <QPointer>
#include <array>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class frmOnglet;
class frmSearchIn;
class frmSecond;
class tlmAtlas;
class tlmAutoCompList;
class tlmBmpArrow;
class tlmClassif;
class tlmDragger;
class tlmDynMenu;
class tlmEphemeride;
class tlmMaskPicture;
class tlmPicList;
class tlmPicture;
class tlmSimpleButton;
class tlmTitle;
class tlmVirtualList;
class tlmZoom;

namespace host {
class LineShape;
}

namespace outside {
class ChronoView;
class FlashPlayer;
class GraphView;
class MediaPlayer;
class Medview;
class ShockwavePlayer;
} // namespace outside

struct MainControls {
    explicit MainControls(host::Form& window) : form(window) {}
    MainControls(const MainControls&) = delete;
    MainControls& operator=(const MainControls&) = delete;

    // The window itself: its palette carries the colour scheme, its size the layout.
    host::Form& form;

    // ---- the other windows, handed over by the start routine; nullptr until then ----
    QPointer<frmSearchIn> m_searchWnd;
    QPointer<frmSecond> m_secondWnd;
    QPointer<frmSecond> m_mediaWnd;
    QPointer<frmSecond> m_somWnd;
    QPointer<frmOnglet> m_OngletWnd;

    // ---- controls (named as in the window's design; arrays carry their index) ----
    tlmMaskPicture* imgCourbeG = nullptr;
    tlmSimpleButton* cmdSection = nullptr;
    tlmSimpleButton* cmdNavShow = nullptr;
    QLabel* imgNavShowDis = nullptr;
    std::array<tlmSimpleButton*, 2> cmdNavList{};
    host::LineShape* cadreTxtSearch = nullptr;
    QFrame* frmSearchIndent = nullptr;
    QLineEdit* txtSearch = nullptr;
    tlmSimpleButton* cmdSearch = nullptr;
    tlmSimpleButton* cmdHistReq = nullptr;
    tlmTitle* lblRub = nullptr;
    tlmSimpleButton* cmdRub = nullptr;
    tlmAutoCompList* aclList = nullptr;
    tlmDynMenu* ppRub = nullptr;
    tlmSimpleButton* cmdNav = nullptr;
    std::array<tlmBmpArrow*, 2> cmdNavHist{};
    tlmSimpleButton* cmdHist = nullptr;
    tlmSimpleButton* cmdFind = nullptr;
    tlmSimpleButton* cmdTool = nullptr;
    std::array<tlmSimpleButton*, 2> cmdPanierAdd{};
    tlmSimpleButton* cmdPanier = nullptr;
    QLabel* imgCourbeD = nullptr;
    host::LineShape* Line1 = nullptr;
    tlmDynMenu* ppNav = nullptr;
    tlmDynMenu* ppHistReq = nullptr;
    tlmDynMenu* ppHist = nullptr;
    tlmDynMenu* ppFind = nullptr;
    tlmDynMenu* ppTool = nullptr;
    tlmTitle* lblTitle = nullptr;
    QLabel* lblAuthor = nullptr;
    tlmSimpleButton* cmdAuthor = nullptr;
    tlmDynMenu* ppAuthor = nullptr;
    std::array<tlmSimpleButton*, 2> cmdDocLinks{};
    tlmSimpleButton* cmdMedias = nullptr;
    tlmSimpleButton* cmdSom = nullptr;
    tlmSimpleButton* cmdSources = nullptr;
    tlmSimpleButton* cmdChronologie = nullptr;
    tlmSimpleButton* cmdMvZoom = nullptr;
    tlmDynMenu* ppMvZoom = nullptr;
    tlmSimpleButton* cmdMedZoom = nullptr;
    tlmSimpleButton* cmdLegende = nullptr;
    tlmSimpleButton* cmdPlay = nullptr;
    tlmSimpleButton* cmdStop = nullptr;
    tlmSimpleButton* cmdInteractivite = nullptr;
    tlmSimpleButton* cmdPlaySon = nullptr;
    tlmSimpleButton* cmdAnalyse = nullptr;
    tlmSimpleButton* cmdPlayCommentaire = nullptr;
    tlmSimpleButton* cmdPlayLabo = nullptr;
    tlmSimpleButton* backCmdZoom = nullptr;
    tlmZoom* cmdZoom = nullptr;
    QFrame* frmBackCmdFrames = nullptr;
    std::array<tlmSimpleButton*, 2> cmdFrames{};
    QLabel* lblBackCmdFrames = nullptr;
    tlmSimpleButton* cmdFicheEconomie = nullptr;
    tlmSimpleButton* cmdFichePays = nullptr;
    std::array<tlmSimpleButton*, 3> cmdAtlasFrames{};
    tlmSimpleButton* cmdSciencesInternet = nullptr;
    QFrame* frmCmdHilites = nullptr;
    tlmSimpleButton* cmdHilitesOF = nullptr;
    std::array<tlmSimpleButton*, 4> cmdHilites{};
    QFrame* frmCmdnHilites = nullptr;
    tlmSimpleButton* cmdHilitesMediaOF = nullptr;
    outside::FlashPlayer* swfTL = nullptr;
    QFrame* frmSearchYear = nullptr;
    QLabel* lblSearchYear = nullptr;
    host::LineShape* shapeTxtSearchYear = nullptr;
    QLineEdit* txtSearchYear = nullptr;
    tlmSimpleButton* cmdSearchYear = nullptr;
    QFrame* frmSelectKeyword = nullptr;
    QLabel* lblSelectKeyword = nullptr;
    tlmAutoCompList* aclKeywords = nullptr;
    std::array<tlmSimpleButton*, 6> cmdChronoFilter{};
    std::array<tlmDynMenu*, 6> ppChronoFilter{};
    tlmSimpleButton* cmdChronoStopFilter = nullptr;
    QFrame* frmChronoMove = nullptr;
    tlmSimpleButton* cmdChronoPrevious = nullptr;
    tlmSimpleButton* cmdChronoNext = nullptr;
    outside::ChronoView* qzChrono = nullptr;
    std::array<QFrame*, 2> frmNavig{};
    tlmSimpleButton* cmdSearchAgain = nullptr;
    tlmSimpleButton* cmdSearchInternet = nullptr;
    tlmSimpleButton* cmdPlanisphere = nullptr;
    QFrame* frmResCount = nullptr;
    tlmSimpleButton* cmdFiltrer = nullptr;
    tlmSimpleButton* cmdNavig = nullptr;
    QLabel* lblResCount = nullptr;
    std::array<host::LineShape*, 8> Ln{};
    tlmClassif* classif = nullptr;
    tlmAtlas* frmAtlas = nullptr;
    tlmVirtualList* tltList = nullptr;
    tlmPicList* plList = nullptr;
    std::array<tlmDragger*, 2> drgNavig{};
    tlmEphemeride* ephAccueil = nullptr;
    QFrame* frmArticle = nullptr;
    outside::Medview* mvArticle = nullptr;
    outside::GraphView* qzGraph = nullptr;
    tlmPicture* picAMP = nullptr;
    outside::FlashPlayer* swfAMP = nullptr;
    QFrame* frmWMP = nullptr;
    outside::MediaPlayer* wmpAMP = nullptr;
    outside::ShockwavePlayer* swdAMP = nullptr;
    tlmPicList* plMedia = nullptr;
    QLabel* lblCopyright = nullptr;
    tlmSimpleButton* cmdPrint = nullptr;
    tlmSimpleButton* cmdDefinir = nullptr;
    std::array<host::LineShape*, 7> Lnform{};
    // The window's popup menus.
    QMenu* mnuMV = nullptr;
    QAction* mnuMV_Copy = nullptr;
    QAction* mnuMV_Define = nullptr;
    QAction* mnuMV_Search = nullptr;
    QMenu* mnuWMP = nullptr;
    std::array<QAction*, 3> mnuWMP_Zoom{};
    QAction* mnuWMP_Sep = nullptr;
    QAction* mnuWMP_FullScreen = nullptr;
};
