// The main window's controls as the window creates them, before any of its code runs:
// one table of kind, container, design place, start flags, captions and tool tip.
// Code then places, shows and re-colours them.
#include "mainwindow/frmmain.h"
#include "mainwindow/maincontrols.h"

#include "controls/tlmbmparrow.h"
#include "controls/tlmdragger.h"
#include "controls/tlmmaskpicture.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "controls/tlmzoom.h"
#include "host/controls.h"
#include "host/form.h"
#include "host/lineshape.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "listcontrols/tlmvirtuallist.h"
#include "outside/chrono/chronoview.h"
#include "outside/graph/graphview.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"
#include "outside/textengine/medview.h"
#include "panels/tlmatlas.h"
#include "panels/tlmclassif.h"
#include "panels/tlmephemeride.h"

#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <cmath>

namespace {

using K = MainControlKind;

// Design places are pixels at 15 twips a pixel; lines give their two end points.
const MainControlDesign kDesign[] = {
    {"imgCourbeG",
     -1,
     K::MaskPicture,
     "",
     -1,
     {-1, 0, 219, 113},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdSection",
     -1,
     K::Button,
     "imgCourbeG",
     -1,
     {0, 0, 180, 21.3},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdNavShow",
     -1,
     K::Button,
     "imgCourbeG",
     -1,
     {5, 52, 26, 26},
     false,
     false,
     nullptr,
     nullptr,
     "Ouvrir/Fermer le navigateur (F9)"},
    {"imgNavShowDis",
     -1,
     K::Image,
     "imgCourbeG",
     -1,
     {6, 59, 12, 14},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdNavList",
     0,
     K::Button,
     "imgCourbeG",
     -1,
     {4, 85, 12, 13},
     false,
     false,
     nullptr,
     nullptr,
     "Aller au document précédent lié aux résultats (F5)"},
    {"cmdNavList",
     1,
     K::Button,
     "imgCourbeG",
     -1,
     {19, 85, 12, 13},
     false,
     false,
     nullptr,
     nullptr,
     "Aller au document suivant lié aux résultats (F6)"},
    {"cadreTxtSearch",
     -1,
     K::Shape,
     "imgCourbeG",
     -1,
     {6, 5, 133, 18},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"frmSearchIndent",
     -1,
     K::Frame,
     "",
     -1,
     {6, 6, 131, 16},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"txtSearch",
     -1,
     K::TextBox,
     "",
     -1,
     {12, 7, 125, 14},
     false,
     false,
     nullptr,
     nullptr,
     "Taper le(s) mot(s) de votre requête"},
    {"cmdSearch",
     -1,
     K::Button,
     "",
     -1,
     {5, 29, 55, 16},
     false,
     false,
     "chercher",
     nullptr,
     "Lancer la recherche"},
    {"cmdHistReq",
     -1,
     K::Button,
     "",
     -1,
     {138, 5, 20, 18},
     false,
     true,
     nullptr,
     nullptr,
     "Afficher les requêtes précédentes"},
    {"lblRub", -1, K::Title, "", -1, {0, 24, 123, 18}, true, false, nullptr, nullptr, nullptr},
    {"cmdRub",
     -1,
     K::Button,
     "",
     -1,
     {0, 24, 123, 18},
     true,
     false,
     "<Rubrique>",
     nullptr,
     "Changer de mode d'exploration"},
    {"aclList",
     -1,
     K::AutoCompList,
     "",
     -1,
     {22, 101, 192, 19},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"ppRub", -1, K::DynMenu, "", -1, {463, 78, 135, 65}, true, false, nullptr, nullptr, nullptr},
    {"cmdNav",
     -1,
     K::Button,
     "",
     -1,
     {351, 0, 61, 21},
     false,
     false,
     "Parcours",
     nullptr,
     "Choisir un parcours"},
    {"cmdNavHist",
     0,
     K::BmpArrow,
     "",
     -1,
     {422, 4, 14, 12},
     false,
     true,
     nullptr,
     nullptr,
     "Revenir au document précédent"},
    {"cmdHist",
     -1,
     K::Button,
     "",
     -1,
     {439, -1, 57, 22},
     false,
     true,
     "Historique",
     nullptr,
     "Consulter l'historique des documents"},
    {"cmdNavHist",
     1,
     K::BmpArrow,
     "",
     -1,
     {499, 4, 14, 12},
     false,
     true,
     nullptr,
     nullptr,
     "Aller au document suivant"},
    {"cmdFind",
     -1,
     K::Button,
     "",
     -1,
     {521, 0, 92, 21},
     false,
     false,
     "Rechercher",
     nullptr,
     "Recherches spécifiques"},
    {"cmdTool",
     -1,
     K::Button,
     "",
     -1,
     {623, 0, 42, 21},
     false,
     false,
     "Outils",
     nullptr,
     "Utiliser les outils"},
    {"cmdPanierAdd",
     0,
     K::Button,
     "",
     -1,
     {669, 0, 33, 21},
     true,
     false,
     nullptr,
     nullptr,
     "Ajouter au dossier personnel"},
    {"cmdPanierAdd",
     1,
     K::Button,
     "",
     -1,
     {678, 0, 33, 21},
     false,
     false,
     nullptr,
     nullptr,
     "Ajouter au dossier personnel"},
    {"cmdPanier",
     -1,
     K::Button,
     "",
     -1,
     {701, 0, 83, 21},
     false,
     false,
     "Mes archives",
     nullptr,
     "Déplier le dossier personnel"},
    {"imgCourbeD",
     -1,
     K::PictureBox,
     "",
     -1,
     {217, 0, 134, 22},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"Line1",
     -1,
     K::Line,
     "imgCourbeD",
     -1,
     {0, 15, 0, 26.7},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"ppNav", -1, K::DynMenu, "", -1, {473, 62, 146, 65}, true, false, nullptr, nullptr, nullptr},
    {"ppHistReq",
     -1,
     K::DynMenu,
     "",
     -1,
     {468.7, 55, 146, 65},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"ppHist", -1, K::DynMenu, "", -1, {482, 50, 146, 65}, true, false, nullptr, nullptr, nullptr},
    {"ppFind", -1, K::DynMenu, "", -1, {495, 39, 146, 65}, true, false, nullptr, nullptr, nullptr},
    {"ppTool", -1, K::DynMenu, "", -1, {508, 31, 146, 65}, true, false, nullptr, nullptr, nullptr},
    {"lblTitle", -1, K::Title, "", -1, {284, 24, 168, 25}, true, false, nullptr, nullptr, nullptr},
    {"lblAuthor",
     -1,
     K::Label,
     "",
     -1,
     {367, 74, 56, 14},
     true,
     false,
     "Auteur(s) : ",
     nullptr,
     nullptr},
    {"cmdAuthor",
     -1,
     K::Button,
     "",
     -1,
     {423, 68, 99, 21},
     true,
     false,
     "plusieurs auteurs",
     nullptr,
     "Découvrir le(s) auteur(s)"},
    {"ppAuthor",
     -1,
     K::DynMenu,
     "",
     -1,
     {411, 87, 146, 65},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdDocLinks",
     0,
     K::Button,
     "",
     -1,
     {408, 744, 185, 37},
     true,
     false,
     "Assistant de navigation",
     nullptr,
     nullptr},
    {"cmdDocLinks",
     1,
     K::Button,
     "",
     -1,
     {696, 40, 185, 33},
     true,
     false,
     "Assistant de navigation",
     nullptr,
     nullptr},
    {"cmdMedias",
     -1,
     K::Button,
     "",
     -1,
     {225, 21, 40, 26},
     true,
     false,
     nullptr,
     nullptr,
     "Afficher les médias de l'article"},
    {"cmdSom",
     -1,
     K::Button,
     "",
     -1,
     {657, 675, 64, 25},
     true,
     false,
     "Sommaire",
     nullptr,
     nullptr},
    {"cmdSources",
     -1,
     K::Button,
     "",
     -1,
     {738, 677, 54, 23},
     true,
     false,
     "Sources",
     nullptr,
     nullptr},
    {"cmdChronologie",
     -1,
     K::Button,
     "",
     -1,
     {666, 708, 94, 23},
     true,
     false,
     "Chronologie",
     nullptr,
     nullptr},
    {"cmdMvZoom", -1, K::Button, "", -1, {701, 92, 76, 25}, true, false, "Loupe", nullptr, nullptr},
    {"ppMvZoom",
     -1,
     K::DynMenu,
     "",
     -1,
     {477, 574, 153, 65},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdMedZoom",
     -1,
     K::Button,
     "",
     -1,
     {782, 88, 76, 25},
     true,
     false,
     "Loupe",
     nullptr,
     nullptr},
    {"cmdLegende",
     -1,
     K::Button,
     "",
     -1,
     {720, 122, 88, 33},
     true,
     false,
     "Légende",
     nullptr,
     nullptr},
    {"cmdPlay",
     -1,
     K::Button,
     "",
     -1,
     {720, 160, 80, 25},
     true,
     false,
     "Lecture",
     "Pause",
     nullptr},
    {"cmdStop", -1, K::Button, "", -1, {808, 160, 67, 25}, true, false, "Stop", nullptr, nullptr},
    {"cmdInteractivite",
     -1,
     K::Button,
     "",
     -1,
     {736, 190, 133, 25},
     true,
     false,
     "Avec interactivité",
     "Sans interactivité",
     nullptr},
    {"cmdPlaySon",
     -1,
     K::Button,
     "",
     -1,
     {736, 216, 78, 25},
     true,
     false,
     "Jouer",
     "Arrêter",
     nullptr},
    {"cmdAnalyse",
     -1,
     K::Button,
     "",
     -1,
     {728, 248, 127, 25},
     true,
     false,
     "Analyse d'œuvre",
     nullptr,
     "Faire apparaître/disparaître l'analyse d'oeuvre"},
    {"cmdPlayCommentaire",
     -1,
     K::Button,
     "",
     -1,
     {728, 305, 112, 25},
     true,
     false,
     "Commentaires",
     nullptr,
     nullptr},
    {"cmdPlayLabo",
     -1,
     K::Button,
     "",
     -1,
     {710, 430, 130, 22},
     true,
     false,
     "Jouer l'expérience",
     nullptr,
     nullptr},
    {"backCmdZoom",
     -1,
     K::Button,
     "",
     -1,
     {450, 505, 112, 24},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdZoom",
     -1,
     K::Zoom,
     "backCmdZoom",
     -1,
     {14, 7, 82, 10},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"frmBackCmdFrames",
     -1,
     K::Frame,
     "",
     -1,
     {718, 276, 89, 20},
     true,
     false,
     nullptr,
     nullptr,
     "Consulter les différents niveaux du dessin affiché"},
    {"cmdFrames",
     0,
     K::Button,
     "frmBackCmdFrames",
     -1,
     {11, 5, 10, 10},
     false,
     false,
     nullptr,
     nullptr,
     "Consulter les différents niveaux du dessin affiché"},
    {"cmdFrames",
     1,
     K::Button,
     "frmBackCmdFrames",
     -1,
     {68, 5, 10, 10},
     false,
     false,
     nullptr,
     nullptr,
     "Consulter les différents niveaux du dessin affiché"},
    {"lblBackCmdFrames",
     -1,
     K::Label,
     "frmBackCmdFrames",
     -1,
     {26, 3, 39, 14},
     false,
     false,
     "Dessins",
     nullptr,
     "Consulter les différents niveaux du dessin affiché"},
    {"cmdFicheEconomie",
     -1,
     K::Button,
     "",
     -1,
     {728, 359, 100, 22},
     true,
     false,
     "Économie",
     nullptr,
     "Afficher les principales données économiques du pays"},
    {"cmdFichePays",
     -1,
     K::Button,
     "",
     -1,
     {720, 336, 115, 21},
     true,
     false,
     "Fiche Pays",
     nullptr,
     "Afficher la fiche d'identité du pays"},
    {"cmdAtlasFrames",
     0,
     K::Button,
     "",
     -1,
     {695, 380, 73, 20},
     true,
     false,
     "Villes",
     nullptr,
     "Afficher la carte des principales villes du pays"},
    {"cmdAtlasFrames",
     1,
     K::Button,
     "",
     -1,
     {696, 402, 102, 23},
     true,
     false,
     "Circonscriptions",
     nullptr,
     "Afficher la carte administrative du pays"},
    {"cmdAtlasFrames",
     2,
     K::Button,
     "",
     -1,
     {718, 462, 79, 19},
     true,
     false,
     "Relief",
     nullptr,
     "Afficher la carte physique du pays"},
    {"cmdSciencesInternet",
     -1,
     K::Button,
     "",
     -1,
     {277, 488, 88, 33},
     true,
     false,
     "Actualités",
     nullptr,
     nullptr},
    {"frmCmdHilites",
     -1,
     K::Frame,
     "",
     -1,
     {714, 499, 87, 24},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdHilitesOF",
     -1,
     K::Button,
     "frmCmdHilites",
     -1,
     {12, 3, 64, 18},
     false,
     false,
     "Surbrillance",
     nullptr,
     nullptr},
    {"cmdHilites",
     0,
     K::Button,
     "frmCmdHilites",
     -1,
     {3, 3, 9, 17},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdHilites",
     1,
     K::Button,
     "frmCmdHilites",
     -1,
     {75, 3, 9, 17},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"frmCmdnHilites",
     -1,
     K::Frame,
     "",
     -1,
     {576, 501, 87, 24},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdHilitesMediaOF",
     -1,
     K::Button,
     "frmCmdnHilites",
     -1,
     {12, 3, 65, 18},
     false,
     false,
     "Surbrillance",
     nullptr,
     nullptr},
    {"cmdHilites",
     2,
     K::Button,
     "frmCmdnHilites",
     -1,
     {3, 3, 9, 17},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdHilites",
     3,
     K::Button,
     "frmCmdnHilites",
     -1,
     {75, 3, 9.3, 17},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"swfTL", -1, K::Flash, "", -1, {95, 145, 276, 50}, true, false, nullptr, nullptr, nullptr},
    {"frmSearchYear",
     -1,
     K::Frame,
     "",
     -1,
     {249, 533, 198, 22},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"lblSearchYear",
     -1,
     K::Label,
     "frmSearchYear",
     -1,
     {8, 4, 64, 17},
     false,
     false,
     "une année :",
     nullptr,
     nullptr},
    {"shapeTxtSearchYear",
     -1,
     K::Shape,
     "frmSearchYear",
     -1,
     {70, 2, 96, 18},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"txtSearchYear",
     -1,
     K::TextBox,
     "frmSearchYear",
     -1,
     {71, 4, 91, 15},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdSearchYear",
     -1,
     K::Button,
     "frmSearchYear",
     -1,
     {166, 3, 25, 16},
     false,
     false,
     "OK",
     nullptr,
     nullptr},
    {"frmSelectKeyword",
     -1,
     K::Frame,
     "",
     -1,
     {11, 548, 131, 22},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"lblSelectKeyword",
     -1,
     K::Label,
     "frmSelectKeyword",
     -1,
     {8, 4, 117, 17},
     false,
     false,
     "Rechercher un mot clé :",
     nullptr,
     nullptr},
    {"aclKeywords",
     -1,
     K::AutoCompList,
     "",
     -1,
     {142, 550, 200, 18},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdChronoFilter",
     0,
     K::Button,
     "",
     -1,
     {584, 532, 76, 25},
     true,
     false,
     "Filtre 0",
     nullptr,
     nullptr},
    {"cmdChronoFilter",
     1,
     K::Button,
     "",
     -1,
     {667, 532, 76, 25},
     true,
     false,
     "Filtre 1",
     nullptr,
     nullptr},
    {"cmdChronoFilter",
     2,
     K::Button,
     "",
     -1,
     {725, 563, 76, 25},
     true,
     false,
     "Filtre 2",
     nullptr,
     nullptr},
    {"cmdChronoFilter",
     3,
     K::Button,
     "",
     -1,
     {642, 573, 76, 25},
     true,
     false,
     "Filtre 3",
     nullptr,
     nullptr},
    {"cmdChronoFilter",
     4,
     K::Button,
     "",
     -1,
     {658, 607, 76, 25},
     true,
     false,
     "Filtre 4",
     nullptr,
     nullptr},
    {"cmdChronoFilter",
     5,
     K::Button,
     "",
     -1,
     {661, 636, 76, 25},
     true,
     false,
     "Filtre 5",
     nullptr,
     nullptr},
    {"ppChronoFilter",
     0,
     K::DynMenu,
     "",
     -1,
     {483, 650, 153, 65},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"ppChronoFilter",
     1,
     K::DynMenu,
     "",
     -1,
     {0, 0, 153, 65},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"ppChronoFilter",
     2,
     K::DynMenu,
     "",
     -1,
     {0, 0, 153, 65},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"ppChronoFilter",
     3,
     K::DynMenu,
     "",
     -1,
     {0, 0, 153, 65},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"ppChronoFilter",
     4,
     K::DynMenu,
     "",
     -1,
     {0, 0, 153, 65},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"ppChronoFilter",
     5,
     K::DynMenu,
     "",
     -1,
     {0, 0, 153, 65},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdChronoStopFilter",
     -1,
     K::Button,
     "",
     -1,
     {110, 60, 101, 14},
     true,
     false,
     "Annuler la sélection",
     nullptr,
     nullptr},
    {"frmChronoMove",
     -1,
     K::Frame,
     "",
     -1,
     {199, 131, 41, 19},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdChronoPrevious",
     -1,
     K::Button,
     "frmChronoMove",
     -1,
     {9, 1, 9, 17},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdChronoNext",
     -1,
     K::Button,
     "frmChronoMove",
     -1,
     {23, 1, 9, 17},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"qzChrono",
     -1,
     K::Chrono,
     "",
     -1,
     {34, 574, 389, 125},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"frmNavig", 0, K::Frame, "", -1, {0, 17, 218, 135}, true, false, nullptr, nullptr, nullptr},
    {"cmdSearchAgain",
     -1,
     K::Button,
     "frmNavig",
     0,
     {94, 51, 118, 13},
     false,
     true,
     "Préciser la recherche",
     nullptr,
     nullptr},
    {"cmdSearchInternet",
     -1,
     K::Button,
     "frmNavig",
     0,
     {83, 63, 129, 13},
     false,
     true,
     "Rechercher sur Internet",
     nullptr,
     nullptr},
    {"cmdPlanisphere",
     -1,
     K::Button,
     "frmNavig",
     0,
     {58, 63, 154, 14},
     false,
     true,
     "Retour au planisphère",
     nullptr,
     nullptr},
    {"frmResCount",
     -1,
     K::Frame,
     "frmNavig",
     0,
     {0, 108, 215, 25},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdFiltrer",
     -1,
     K::Button,
     "frmResCount",
     -1,
     {170, 0, 25, 25},
     false,
     true,
     nullptr,
     nullptr,
     "Filtrer selon le type"},
    {"cmdNavig",
     -1,
     K::Button,
     "frmResCount",
     -1,
     {196.7, 7, 13, 11},
     false,
     false,
     nullptr,
     nullptr,
     "Afficher la liste de tous les documents/Afficher la liste des médias"},
    {"lblResCount",
     -1,
     K::Label,
     "frmResCount",
     -1,
     {26, 6, 3, 14},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"Ln", 0, K::Line, "frmNavig", 0, {0, 80, 218, 80}, false, false, nullptr, nullptr, nullptr},
    {"Ln",
     1,
     K::Line,
     "frmNavig",
     0,
     {217.3, 0, 217.3, 166.7},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"Ln", 2, K::Line, "frmNavig", 0, {0, 106, 218, 106}, false, false, nullptr, nullptr, nullptr},
    {"Ln", 3, K::Line, "frmNavig", 0, {13, 93, 22, 93}, false, false, nullptr, nullptr, nullptr},
    {"Ln", 4, K::Line, "frmNavig", 0, {13, 93, 13, 106}, false, false, nullptr, nullptr, nullptr},
    {"Ln", 5, K::Line, "frmResCount", -1, {13, 0, 13, 12}, false, false, nullptr, nullptr, nullptr},
    {"Ln",
     6,
     K::Line,
     "frmResCount",
     -1,
     {13, 12, 22, 12},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"Ln", 7, K::Line, "frmResCount", -1, {22, 6, 22, 18}, false, false, nullptr, nullptr, nullptr},
    {"frmNavig", 1, K::Frame, "", -1, {0, 152, 278, 234}, true, false, nullptr, nullptr, nullptr},
    {"classif",
     -1,
     K::Classif,
     "frmNavig",
     1,
     {2, 198, 13, 30},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"frmAtlas",
     -1,
     K::Atlas,
     "frmNavig",
     1,
     {19, -1, 250, 198},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"tltList",
     -1,
     K::VirtualList,
     "frmNavig",
     1,
     {41, 32, 159, 100},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"plList",
     -1,
     K::PicList,
     "frmNavig",
     1,
     {344, 24, 199, 101},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"drgNavig",
     0,
     K::Dragger,
     "",
     -1,
     {0, 462, 220, 17},
     true,
     false,
     nullptr,
     nullptr,
     "Ajuster la taille de la liste"},
    {"drgNavig", 1, K::Dragger, "", -1, {218, 97, 163, 27}, true, false, nullptr, nullptr, nullptr},
    {"ephAccueil",
     -1,
     K::Ephemeride,
     "",
     -1,
     {-1, 0, 218, 542},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"frmArticle",
     -1,
     K::Frame,
     "",
     -1,
     {239, 164, 324, 228},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"mvArticle",
     -1,
     K::Medview,
     "frmArticle",
     -1,
     {0, 0, 468, 332},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"qzGraph", -1, K::Graph, "", -1, {281, 97, 98, 120}, true, false, nullptr, nullptr, nullptr},
    {"picAMP",
     -1,
     K::Picture,
     "",
     -1,
     {212, 301, 230, 142},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"swfAMP", -1, K::Flash, "", -1, {16, 408, 30, 45}, true, false, nullptr, nullptr, nullptr},
    {"frmWMP", -1, K::Frame, "", -1, {800, 459, 30, 29}, true, false, nullptr, nullptr, nullptr},
    {"wmpAMP",
     -1,
     K::MediaPlayer,
     "frmWMP",
     -1,
     {0, 0, 450, 435},
     false,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"swdAMP",
     -1,
     K::Shockwave,
     "",
     -1,
     {138, 293, 145, 33},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"plMedia", -1, K::PicList, "", -1, {0, 309, 210, 93}, true, false, nullptr, nullptr, nullptr},
    {"lblCopyright",
     -1,
     K::Label,
     "",
     -1,
     {239, 464, 103, 42},
     true,
     false,
     nullptr,
     nullptr,
     nullptr},
    {"cmdPrint",
     -1,
     K::Button,
     "",
     -1,
     {110, 74, 101, 14},
     true,
     false,
     "Imprimer",
     nullptr,
     nullptr},
    {"cmdDefinir",
     -1,
     K::Button,
     "",
     -1,
     {110, 60, 101, 14},
     true,
     false,
     "Dictionnaire",
     nullptr,
     nullptr},
    {"Lnform", 0, K::Line, "", -1, {0, 0, 0, 0}, false, false, nullptr, nullptr, nullptr},
    {"Lnform", 1, K::Line, "", -1, {0, 0, 0, 0}, false, false, nullptr, nullptr, nullptr},
    {"Lnform", 2, K::Line, "", -1, {0, 0, 0, 0}, false, false, nullptr, nullptr, nullptr},
    {"Lnform", 3, K::Line, "", -1, {0, 0, 0, 0}, false, false, nullptr, nullptr, nullptr},
    {"Lnform", 4, K::Line, "", -1, {0, 0, 0, 0}, false, false, nullptr, nullptr, nullptr},
    {"Lnform", 5, K::Line, "", -1, {0, 0, 0, 0}, false, false, nullptr, nullptr, nullptr},
    {"Lnform", 6, K::Line, "", -1, {0, 0, 0, 0}, false, false, nullptr, nullptr, nullptr},
};

QString key(const QString& name, int index) {
    return index < 0 ? name : name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

QObject* makeControl(K kind, QWidget* parent) {
    switch (kind) {
    case K::Button:
        return new tlmSimpleButton(parent);
    case K::BmpArrow:
        return new tlmBmpArrow(parent);
    case K::Title:
        return new tlmTitle(parent);
    case K::Zoom:
        return new tlmZoom(parent);
    case K::Dragger:
        return new tlmDragger(parent);
    case K::MaskPicture:
        return new tlmMaskPicture(parent);
    case K::DynMenu:
        return new tlmDynMenu(parent);
    case K::VirtualList:
        return new tlmVirtualList(parent);
    case K::PicList:
        return new tlmPicList(parent);
    case K::AutoCompList:
        return new tlmAutoCompList(parent);
    case K::Picture:
        return new tlmPicture(parent);
    case K::Classif:
        return new tlmClassif(parent);
    case K::Atlas:
        return new tlmAtlas(parent);
    case K::Ephemeride:
        return new tlmEphemeride(parent);
    case K::Chrono:
        return new outside::ChronoView(parent);
    case K::Graph:
        return new outside::GraphView(parent);
    case K::Shockwave:
        return new outside::ShockwavePlayer(parent);
    case K::Flash:
        return new outside::FlashPlayer(parent);
    case K::Medview:
        return new outside::Medview(parent);
    case K::MediaPlayer:
        return new outside::MediaPlayer(parent);
    case K::Frame: {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::NoFrame);
        return f;
    }
    case K::Label:
    case K::Image:
    case K::PictureBox:
        return new QLabel(parent);
    case K::TextBox:
        return new QLineEdit(parent);
    case K::Shape:
        return new host::LineShape(host::LineShape::Kind::Rectangle, parent);
    case K::Line:
        return new host::LineShape(host::LineShape::Kind::Line, parent);
    }
    return nullptr;
}

int designPixels(double v) {
    return static_cast<int>(std::nearbyint(v));
}

template <class T> void bind(const QHash<QString, QObject*>& made, const char* name, T*& member) {
    member = static_cast<T*>(made.value(QLatin1String(name)));
    Q_ASSERT(member);
}

template <class T, std::size_t N>
void bindArray(const QHash<QString, QObject*>& made, const char* name, std::array<T*, N>& member) {
    for (std::size_t i = 0; i < N; ++i) {
        member[i] = static_cast<T*>(made.value(key(QLatin1String(name), int(i))));
        Q_ASSERT(member[i]);
    }
}

} // namespace

std::span<const MainControlDesign> mainControlDesign() {
    return kDesign;
}

QRect MainControlDesign::designRect() const {
    return QRect(designPixels(place[0]), designPixels(place[1]), designPixels(place[2]),
                 designPixels(place[3]));
}

void frmMain::createControls() {
    QHash<QString, QObject*> made;
    for (const MainControlDesign& d : kDesign) {
        QWidget* parent = this;
        if (d.container && *d.container)
            parent = qobject_cast<QWidget*>(
                made.value(key(QLatin1String(d.container), d.containerIndex)));
        Q_ASSERT(parent);
        // A control that holds controls of the window is one of the window's containers.
        if (parent != this)
            host::setControlContainer(parent, true);
        QObject* o = makeControl(d.kind, parent);
        const QString name = QLatin1String(d.name);
        o->setObjectName(name);
        made.insert(key(name, d.index), o);
        if (auto* shape = qobject_cast<host::LineShape*>(o)) {
            const QRect r = d.designRect();
            if (shape->kind() == host::LineShape::Kind::Line)
                shape->setLine(r.left(), r.top(), r.width(), r.height());
            else
                shape->setRect(r);
            continue;
        }
        auto* w = static_cast<QWidget*>(o);
        if (d.index >= 0)
            host::setControlIndex(w, d.index);
        w->setGeometry(d.designRect());
        if (d.hidden)
            w->hide();
        if (d.disabled)
            w->setEnabled(false);
        const QString caption = d.caption ? QString::fromUtf8(d.caption) : QString();
        if (!caption.isEmpty()) {
            if (auto* b = qobject_cast<tlmSimpleButton*>(w))
                b->setCaption(caption);
            else if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(caption);
        }
        if (d.captionToggle)
            if (auto* b = qobject_cast<tlmSimpleButton*>(w))
                b->setCaptionToggle(QString::fromUtf8(d.captionToggle));
        if (d.tip)
            host::setTag(w, QString::fromUtf8(d.tip));
    }
    bind(made, "imgCourbeG", imgCourbeG);
    bind(made, "cmdSection", cmdSection);
    bind(made, "cmdNavShow", cmdNavShow);
    bind(made, "imgNavShowDis", imgNavShowDis);
    bindArray(made, "cmdNavList", cmdNavList);
    bind(made, "cadreTxtSearch", cadreTxtSearch);
    bind(made, "frmSearchIndent", frmSearchIndent);
    bind(made, "txtSearch", txtSearch);
    bind(made, "cmdSearch", cmdSearch);
    bind(made, "cmdHistReq", cmdHistReq);
    bind(made, "lblRub", lblRub);
    bind(made, "cmdRub", cmdRub);
    bind(made, "aclList", aclList);
    bind(made, "ppRub", ppRub);
    bind(made, "cmdNav", cmdNav);
    bindArray(made, "cmdNavHist", cmdNavHist);
    bind(made, "cmdHist", cmdHist);
    bind(made, "cmdFind", cmdFind);
    bind(made, "cmdTool", cmdTool);
    bindArray(made, "cmdPanierAdd", cmdPanierAdd);
    bind(made, "cmdPanier", cmdPanier);
    bind(made, "imgCourbeD", imgCourbeD);
    bind(made, "Line1", Line1);
    bind(made, "ppNav", ppNav);
    bind(made, "ppHistReq", ppHistReq);
    bind(made, "ppHist", ppHist);
    bind(made, "ppFind", ppFind);
    bind(made, "ppTool", ppTool);
    bind(made, "lblTitle", lblTitle);
    bind(made, "lblAuthor", lblAuthor);
    bind(made, "cmdAuthor", cmdAuthor);
    bind(made, "ppAuthor", ppAuthor);
    bindArray(made, "cmdDocLinks", cmdDocLinks);
    bind(made, "cmdMedias", cmdMedias);
    bind(made, "cmdSom", cmdSom);
    bind(made, "cmdSources", cmdSources);
    bind(made, "cmdChronologie", cmdChronologie);
    bind(made, "cmdMvZoom", cmdMvZoom);
    bind(made, "ppMvZoom", ppMvZoom);
    bind(made, "cmdMedZoom", cmdMedZoom);
    bind(made, "cmdLegende", cmdLegende);
    bind(made, "cmdPlay", cmdPlay);
    bind(made, "cmdStop", cmdStop);
    bind(made, "cmdInteractivite", cmdInteractivite);
    bind(made, "cmdPlaySon", cmdPlaySon);
    bind(made, "cmdAnalyse", cmdAnalyse);
    bind(made, "cmdPlayCommentaire", cmdPlayCommentaire);
    bind(made, "cmdPlayLabo", cmdPlayLabo);
    bind(made, "backCmdZoom", backCmdZoom);
    bind(made, "cmdZoom", cmdZoom);
    bind(made, "frmBackCmdFrames", frmBackCmdFrames);
    bindArray(made, "cmdFrames", cmdFrames);
    bind(made, "lblBackCmdFrames", lblBackCmdFrames);
    bind(made, "cmdFicheEconomie", cmdFicheEconomie);
    bind(made, "cmdFichePays", cmdFichePays);
    bindArray(made, "cmdAtlasFrames", cmdAtlasFrames);
    bind(made, "cmdSciencesInternet", cmdSciencesInternet);
    bind(made, "frmCmdHilites", frmCmdHilites);
    bind(made, "cmdHilitesOF", cmdHilitesOF);
    bindArray(made, "cmdHilites", cmdHilites);
    bind(made, "frmCmdnHilites", frmCmdnHilites);
    bind(made, "cmdHilitesMediaOF", cmdHilitesMediaOF);
    bind(made, "swfTL", swfTL);
    bind(made, "frmSearchYear", frmSearchYear);
    bind(made, "lblSearchYear", lblSearchYear);
    bind(made, "shapeTxtSearchYear", shapeTxtSearchYear);
    bind(made, "txtSearchYear", txtSearchYear);
    bind(made, "cmdSearchYear", cmdSearchYear);
    bind(made, "frmSelectKeyword", frmSelectKeyword);
    bind(made, "lblSelectKeyword", lblSelectKeyword);
    bind(made, "aclKeywords", aclKeywords);
    bindArray(made, "cmdChronoFilter", cmdChronoFilter);
    bindArray(made, "ppChronoFilter", ppChronoFilter);
    bind(made, "cmdChronoStopFilter", cmdChronoStopFilter);
    bind(made, "frmChronoMove", frmChronoMove);
    bind(made, "cmdChronoPrevious", cmdChronoPrevious);
    bind(made, "cmdChronoNext", cmdChronoNext);
    bind(made, "qzChrono", qzChrono);
    bindArray(made, "frmNavig", frmNavig);
    bind(made, "cmdSearchAgain", cmdSearchAgain);
    bind(made, "cmdSearchInternet", cmdSearchInternet);
    bind(made, "cmdPlanisphere", cmdPlanisphere);
    bind(made, "frmResCount", frmResCount);
    bind(made, "cmdFiltrer", cmdFiltrer);
    bind(made, "cmdNavig", cmdNavig);
    bind(made, "lblResCount", lblResCount);
    bindArray(made, "Ln", Ln);
    bind(made, "classif", classif);
    bind(made, "frmAtlas", frmAtlas);
    bind(made, "tltList", tltList);
    bind(made, "plList", plList);
    bindArray(made, "drgNavig", drgNavig);
    bind(made, "ephAccueil", ephAccueil);
    bind(made, "frmArticle", frmArticle);
    bind(made, "mvArticle", mvArticle);
    bind(made, "qzGraph", qzGraph);
    bind(made, "picAMP", picAMP);
    bind(made, "swfAMP", swfAMP);
    bind(made, "frmWMP", frmWMP);
    bind(made, "wmpAMP", wmpAMP);
    bind(made, "swdAMP", swdAMP);
    bind(made, "plMedia", plMedia);
    bind(made, "lblCopyright", lblCopyright);
    bind(made, "cmdPrint", cmdPrint);
    bind(made, "cmdDefinir", cmdDefinir);
    bindArray(made, "Lnform", Lnform);

    mnuMV = new QMenu(QStringLiteral("Popup Mediaview"), this);
    mnuMV->setObjectName(QStringLiteral("mnuMV"));
    mnuMV_Copy = mnuMV->addAction(QStringLiteral("&Copier"));
    mnuMV_Copy->setObjectName(QStringLiteral("mnuMV_Copy"));
    mnuMV_Define = mnuMV->addAction(QStringLiteral("&Définir"));
    mnuMV_Define->setObjectName(QStringLiteral("mnuMV_Define"));
    mnuMV_Search = mnuMV->addAction(QStringLiteral("&Rechercher"));
    mnuMV_Search->setObjectName(QStringLiteral("mnuMV_Search"));

    mnuWMP = new QMenu(QStringLiteral("Popup WMP"), this);
    mnuWMP->setObjectName(QStringLiteral("mnuWMP"));
    const char* zooms[] = {"Zoom avant", "Zoom arrière", "Afficher tout"};
    for (int i = 0; i < 3; ++i) {
        mnuWMP_Zoom[i] = mnuWMP->addAction(QString::fromUtf8(zooms[i]));
        mnuWMP_Zoom[i]->setObjectName(QStringLiteral("mnuWMP_Zoom"));
        mnuWMP_Zoom[i]->setProperty("index", i);
    }
    mnuWMP_Sep = mnuWMP->addSeparator();
    mnuWMP_Sep->setObjectName(QStringLiteral("mnuWMP_Sep"));
    mnuWMP_FullScreen = mnuWMP->addAction(QStringLiteral("Plein écran"));
    mnuWMP_FullScreen->setObjectName(QStringLiteral("mnuWMP_FullScreen"));

    RaiseNavigator();
    applyDesign();
}

// The navigator lies over the left column and the edge of the document area, where pictures,
// the media strip, players, the graph and the article frame also stand: shown, it comes to
// the front of all of them, or the result list would be hidden under the document.
void frmMain::RaiseNavigator() {
    for (QWidget* c :
         std::initializer_list<QWidget*>{frmNavig[0], frmNavig[1], drgNavig[0], drgNavig[1]})
        c->raise();
    // What the reader uses there with the navigator open stays in front of its header: the
    // corner picture (see-through outside its shape) with the section and navigator buttons,
    // the search box and its buttons, the rubric, the theme box and the chronology's own
    // buttons. The article's "Dictionnaire" and "Imprimer" share the header's place and give
    // way to it.
    for (QWidget* c : std::initializer_list<QWidget*>{imgCourbeG, frmSearchIndent, txtSearch,
                                                      cmdSearch, cmdHistReq, lblRub, cmdRub,
                                                      aclList, cmdChronoStopFilter, frmChronoMove})
        c->raise();
    for (QWidget* c : {static_cast<QWidget*>(cmdDefinir), static_cast<QWidget*>(cmdPrint)})
        c->stackUnder(frmNavig[0]);
    // The navigator button's disabled picture lies beneath the button, which takes the clicks.
    imgNavShowDis->stackUnder(cmdNavShow);
}
