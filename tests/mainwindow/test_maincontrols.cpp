// The main window's controls as its design creates them, before any of its code runs.
// The expected values are written from the window's design, not read from the table the
// window is built from.
#include "controls/tlmbmparrow.h"
#include "controls/tlmdragger.h"
#include "controls/tlmmaskpicture.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "controls/tlmzoom.h"
#include "core/settings.h"
#include "host/colors.h"
#include "host/form.h"
#include "host/lineshape.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/frmmain.h"
#include "panels/tlmclassif.h"
#include "panels/tlmephemeride.h"
#include "support/testing.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

using testing_support::grabImage;

void PrintTo(const QRect& r, std::ostream* os) {
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace {

enum class S { Widget, Line, Rect };

struct Expected {
    const char* name;
    int index;
    const char* className;
    S shape;
    const char* container;
    int containerIndex;
    int place[4]; // rounded halves to even; lines: x1, y1, x2, y2
    bool hidden;
    bool disabled;
    const char* caption;
    const char* captionToggle;
    const char* tip;
};

// clang-format off
const Expected kControls[] = {
    {"imgCourbeG", -1, "tlmMaskPicture", S::Widget, "", -1, {-1, 0, 219, 113}, false, false, nullptr, nullptr, nullptr},  // -1, 0, 219 × 113
    {"cmdSection", -1, "tlmSimpleButton", S::Widget, "imgCourbeG", -1, {0, 0, 180, 21}, false, false, nullptr, nullptr, nullptr},  // 0, 0, 180 × 21.3
    {"cmdNavShow", -1, "tlmSimpleButton", S::Widget, "imgCourbeG", -1, {5, 52, 26, 26}, false, false, nullptr, nullptr, "Ouvrir/Fermer le navigateur (F9)"},  // 5, 52, 26 × 26
    {"imgNavShowDis", -1, "QLabel", S::Widget, "imgCourbeG", -1, {6, 59, 12, 14}, false, false, nullptr, nullptr, nullptr},  // 6, 59, 12 × 14
    {"cmdNavList", 0, "tlmSimpleButton", S::Widget, "imgCourbeG", -1, {4, 85, 12, 13}, false, false, nullptr, nullptr, "Aller au document précédent lié aux résultats (F5)"},  // 4, 85, 12 × 13
    {"cmdNavList", 1, "tlmSimpleButton", S::Widget, "imgCourbeG", -1, {19, 85, 12, 13}, false, false, nullptr, nullptr, "Aller au document suivant lié aux résultats (F6)"},  // 19, 85, 12 × 13
    {"cadreTxtSearch", -1, "host::LineShape", S::Rect, "imgCourbeG", -1, {6, 5, 133, 18}, false, false, nullptr, nullptr, nullptr},  // 6, 5, 133 × 18
    {"frmSearchIndent", -1, "QFrame", S::Widget, "", -1, {6, 6, 131, 16}, false, false, nullptr, nullptr, nullptr},  // 6, 6, 131 × 16
    {"txtSearch", -1, "QLineEdit", S::Widget, "", -1, {12, 7, 125, 14}, false, false, nullptr, nullptr, "Taper le(s) mot(s) de votre requête"},  // 12, 7, 125 × 14
    {"cmdSearch", -1, "tlmSimpleButton", S::Widget, "", -1, {5, 29, 55, 16}, false, false, "chercher", nullptr, "Lancer la recherche"},  // 5, 29, 55 × 16
    {"cmdHistReq", -1, "tlmSimpleButton", S::Widget, "", -1, {138, 5, 20, 18}, false, true, nullptr, nullptr, "Afficher les requêtes précédentes"},  // 138, 5, 20 × 18
    {"lblRub", -1, "tlmTitle", S::Widget, "", -1, {0, 24, 123, 18}, true, false, nullptr, nullptr, nullptr},  // 0, 24, 123 × 18
    {"cmdRub", -1, "tlmSimpleButton", S::Widget, "", -1, {0, 24, 123, 18}, true, false, "<Rubrique>", nullptr, "Changer de mode d'exploration"},  // 0, 24, 123 × 18
    {"aclList", -1, "tlmAutoCompList", S::Widget, "", -1, {22, 101, 192, 19}, true, false, nullptr, nullptr, nullptr},  // 22, 101, 192 × 19
    {"ppRub", -1, "tlmDynMenu", S::Widget, "", -1, {463, 78, 135, 65}, true, false, nullptr, nullptr, nullptr},  // 463, 78, 135 × 65
    {"cmdNav", -1, "tlmSimpleButton", S::Widget, "", -1, {351, 0, 61, 21}, false, false, "Parcours", nullptr, "Choisir un parcours"},  // 351, 0, 61 × 21
    {"cmdNavHist", 0, "tlmBmpArrow", S::Widget, "", -1, {422, 4, 14, 12}, false, true, nullptr, nullptr, "Revenir au document précédent"},  // 422, 4, 14 × 12
    {"cmdHist", -1, "tlmSimpleButton", S::Widget, "", -1, {439, -1, 57, 22}, false, true, "Historique", nullptr, "Consulter l'historique des documents"},  // 439, -1, 57 × 22
    {"cmdNavHist", 1, "tlmBmpArrow", S::Widget, "", -1, {499, 4, 14, 12}, false, true, nullptr, nullptr, "Aller au document suivant"},  // 499, 4, 14 × 12
    {"cmdFind", -1, "tlmSimpleButton", S::Widget, "", -1, {521, 0, 92, 21}, false, false, "Rechercher", nullptr, "Recherches spécifiques"},  // 521, 0, 92 × 21
    {"cmdTool", -1, "tlmSimpleButton", S::Widget, "", -1, {623, 0, 42, 21}, false, false, "Outils", nullptr, "Utiliser les outils"},  // 623, 0, 42 × 21
    {"cmdPanierAdd", 0, "tlmSimpleButton", S::Widget, "", -1, {669, 0, 33, 21}, true, false, nullptr, nullptr, "Ajouter au dossier personnel"},  // 669, 0, 33 × 21
    {"cmdPanierAdd", 1, "tlmSimpleButton", S::Widget, "", -1, {678, 0, 33, 21}, false, false, nullptr, nullptr, "Ajouter au dossier personnel"},  // 678, 0, 33 × 21
    {"cmdPanier", -1, "tlmSimpleButton", S::Widget, "", -1, {701, 0, 83, 21}, false, false, "Mes archives", nullptr, "Déplier le dossier personnel"},  // 701, 0, 83 × 21
    {"imgCourbeD", -1, "QLabel", S::Widget, "", -1, {217, 0, 134, 22}, false, false, nullptr, nullptr, nullptr},  // 217, 0, 134 × 22
    {"Line1", -1, "host::LineShape", S::Line, "imgCourbeD", -1, {0, 15, 0, 27}, false, false, nullptr, nullptr, nullptr},  // (0, 15) to (0, 26.7)
    {"ppNav", -1, "tlmDynMenu", S::Widget, "", -1, {473, 62, 146, 65}, true, false, nullptr, nullptr, nullptr},  // 473, 62, 146 × 65
    {"ppHistReq", -1, "tlmDynMenu", S::Widget, "", -1, {469, 55, 146, 65}, true, false, nullptr, nullptr, nullptr},  // 468.7, 55, 146 × 65
    {"ppHist", -1, "tlmDynMenu", S::Widget, "", -1, {482, 50, 146, 65}, true, false, nullptr, nullptr, nullptr},  // 482, 50, 146 × 65
    {"ppFind", -1, "tlmDynMenu", S::Widget, "", -1, {495, 39, 146, 65}, true, false, nullptr, nullptr, nullptr},  // 495, 39, 146 × 65
    {"ppTool", -1, "tlmDynMenu", S::Widget, "", -1, {508, 31, 146, 65}, true, false, nullptr, nullptr, nullptr},  // 508, 31, 146 × 65
    {"lblTitle", -1, "tlmTitle", S::Widget, "", -1, {284, 24, 168, 25}, true, false, nullptr, nullptr, nullptr},  // 284, 24, 168 × 25
    {"lblAuthor", -1, "QLabel", S::Widget, "", -1, {367, 74, 56, 14}, true, false, "Auteur(s) : ", nullptr, nullptr},  // 367, 74, 56 × 14
    {"cmdAuthor", -1, "tlmSimpleButton", S::Widget, "", -1, {423, 68, 99, 21}, true, false, "plusieurs auteurs", nullptr, "Découvrir le(s) auteur(s)"},  // 423, 68, 99 × 21
    {"ppAuthor", -1, "tlmDynMenu", S::Widget, "", -1, {411, 87, 146, 65}, true, false, nullptr, nullptr, nullptr},  // 411, 87, 146 × 65
    {"cmdDocLinks", 0, "tlmSimpleButton", S::Widget, "", -1, {408, 744, 185, 37}, true, false, "Assistant de navigation", nullptr, nullptr},  // 408, 744, 185 × 37
    {"cmdDocLinks", 1, "tlmSimpleButton", S::Widget, "", -1, {696, 40, 185, 33}, true, false, "Assistant de navigation", nullptr, nullptr},  // 696, 40, 185 × 33
    {"cmdMedias", -1, "tlmSimpleButton", S::Widget, "", -1, {225, 21, 40, 26}, true, false, nullptr, nullptr, "Afficher les médias de l'article"},  // 225, 21, 40 × 26
    {"cmdSom", -1, "tlmSimpleButton", S::Widget, "", -1, {657, 675, 64, 25}, true, false, "Sommaire", nullptr, nullptr},  // 657, 675, 64 × 25
    {"cmdSources", -1, "tlmSimpleButton", S::Widget, "", -1, {738, 677, 54, 23}, true, false, "Sources", nullptr, nullptr},  // 738, 677, 54 × 23
    {"cmdChronologie", -1, "tlmSimpleButton", S::Widget, "", -1, {666, 708, 94, 23}, true, false, "Chronologie", nullptr, nullptr},  // 666, 708, 94 × 23
    {"cmdMvZoom", -1, "tlmSimpleButton", S::Widget, "", -1, {701, 92, 76, 25}, true, false, "Loupe", nullptr, nullptr},  // 701, 92, 76 × 25
    {"ppMvZoom", -1, "tlmDynMenu", S::Widget, "", -1, {477, 574, 153, 65}, true, false, nullptr, nullptr, nullptr},  // 477, 574, 153 × 65
    {"cmdMedZoom", -1, "tlmSimpleButton", S::Widget, "", -1, {782, 88, 76, 25}, true, false, "Loupe", nullptr, nullptr},  // 782, 88, 76 × 25
    {"cmdLegende", -1, "tlmSimpleButton", S::Widget, "", -1, {720, 122, 88, 33}, true, false, "Légende", nullptr, nullptr},  // 720, 122, 88 × 33
    {"cmdPlay", -1, "tlmSimpleButton", S::Widget, "", -1, {720, 160, 80, 25}, true, false, "Lecture", "Pause", nullptr},  // 720, 160, 80 × 25
    {"cmdStop", -1, "tlmSimpleButton", S::Widget, "", -1, {808, 160, 67, 25}, true, false, "Stop", nullptr, nullptr},  // 808, 160, 67 × 25
    {"cmdInteractivite", -1, "tlmSimpleButton", S::Widget, "", -1, {736, 190, 133, 25}, true, false, "Avec interactivité", "Sans interactivité", nullptr},  // 736, 190, 133 × 25
    {"cmdPlaySon", -1, "tlmSimpleButton", S::Widget, "", -1, {736, 216, 78, 25}, true, false, "Jouer", "Arrêter", nullptr},  // 736, 216, 78 × 25
    {"cmdAnalyse", -1, "tlmSimpleButton", S::Widget, "", -1, {728, 248, 127, 25}, true, false, "Analyse d'œuvre", nullptr, "Faire apparaître/disparaître l'analyse d'oeuvre"},  // 728, 248, 127 × 25
    {"cmdPlayCommentaire", -1, "tlmSimpleButton", S::Widget, "", -1, {728, 305, 112, 25}, true, false, "Commentaires", nullptr, nullptr},  // 728, 305, 112 × 25
    {"cmdPlayLabo", -1, "tlmSimpleButton", S::Widget, "", -1, {710, 430, 130, 22}, true, false, "Jouer l'expérience", nullptr, nullptr},  // 710, 430, 130 × 22
    {"backCmdZoom", -1, "tlmSimpleButton", S::Widget, "", -1, {450, 505, 112, 24}, true, false, nullptr, nullptr, nullptr},  // 450, 505, 112 × 24
    {"cmdZoom", -1, "tlmZoom", S::Widget, "backCmdZoom", -1, {14, 7, 82, 10}, false, false, nullptr, nullptr, nullptr},  // 14, 7, 82 × 10
    {"frmBackCmdFrames", -1, "QFrame", S::Widget, "", -1, {718, 276, 89, 20}, true, false, nullptr, nullptr, "Consulter les différents niveaux du dessin affiché"},  // 718, 276, 89 × 20
    {"cmdFrames", 0, "tlmSimpleButton", S::Widget, "frmBackCmdFrames", -1, {11, 5, 10, 10}, false, false, nullptr, nullptr, "Consulter les différents niveaux du dessin affiché"},  // 11, 5, 10 × 10
    {"cmdFrames", 1, "tlmSimpleButton", S::Widget, "frmBackCmdFrames", -1, {68, 5, 10, 10}, false, false, nullptr, nullptr, "Consulter les différents niveaux du dessin affiché"},  // 68, 5, 10 × 10
    {"lblBackCmdFrames", -1, "QLabel", S::Widget, "frmBackCmdFrames", -1, {26, 3, 39, 14}, false, false, "Dessins", nullptr, "Consulter les différents niveaux du dessin affiché"},  // 26, 3, 39 × 14
    {"cmdFicheEconomie", -1, "tlmSimpleButton", S::Widget, "", -1, {728, 359, 100, 22}, true, false, "Économie", nullptr, "Afficher les principales données économiques du pays"},  // 728, 359, 100 × 22
    {"cmdFichePays", -1, "tlmSimpleButton", S::Widget, "", -1, {720, 336, 115, 21}, true, false, "Fiche Pays", nullptr, "Afficher la fiche d'identité du pays"},  // 720, 336, 115 × 21
    {"cmdAtlasFrames", 0, "tlmSimpleButton", S::Widget, "", -1, {695, 380, 73, 20}, true, false, "Villes", nullptr, "Afficher la carte des principales villes du pays"},  // 695, 380, 73 × 20
    {"cmdAtlasFrames", 1, "tlmSimpleButton", S::Widget, "", -1, {696, 402, 102, 23}, true, false, "Circonscriptions", nullptr, "Afficher la carte administrative du pays"},  // 696, 402, 102 × 23
    {"cmdAtlasFrames", 2, "tlmSimpleButton", S::Widget, "", -1, {718, 462, 79, 19}, true, false, "Relief", nullptr, "Afficher la carte physique du pays"},  // 718, 462, 79 × 19
    {"cmdSciencesInternet", -1, "tlmSimpleButton", S::Widget, "", -1, {277, 488, 88, 33}, true, false, "Actualités", nullptr, nullptr},  // 277, 488, 88 × 33
    {"frmCmdHilites", -1, "QFrame", S::Widget, "", -1, {714, 499, 87, 24}, true, false, nullptr, nullptr, nullptr},  // 714, 499, 87 × 24
    {"cmdHilitesOF", -1, "tlmSimpleButton", S::Widget, "frmCmdHilites", -1, {12, 3, 64, 18}, false, false, "Surbrillance", nullptr, nullptr},  // 12, 3, 64 × 18
    {"cmdHilites", 0, "tlmSimpleButton", S::Widget, "frmCmdHilites", -1, {3, 3, 9, 17}, false, false, nullptr, nullptr, nullptr},  // 3, 3, 9 × 17
    {"cmdHilites", 1, "tlmSimpleButton", S::Widget, "frmCmdHilites", -1, {75, 3, 9, 17}, false, false, nullptr, nullptr, nullptr},  // 75, 3, 9 × 17
    {"frmCmdnHilites", -1, "QFrame", S::Widget, "", -1, {576, 501, 87, 24}, true, false, nullptr, nullptr, nullptr},  // 576, 501, 87 × 24
    {"cmdHilitesMediaOF", -1, "tlmSimpleButton", S::Widget, "frmCmdnHilites", -1, {12, 3, 65, 18}, false, false, "Surbrillance", nullptr, nullptr},  // 12, 3, 65 × 18
    {"cmdHilites", 2, "tlmSimpleButton", S::Widget, "frmCmdnHilites", -1, {3, 3, 9, 17}, false, false, nullptr, nullptr, nullptr},  // 3, 3, 9 × 17
    {"cmdHilites", 3, "tlmSimpleButton", S::Widget, "frmCmdnHilites", -1, {75, 3, 9, 17}, false, false, nullptr, nullptr, nullptr},  // 75, 3, 9.3 × 17
    {"swfTL", -1, "outside::FlashPlayer", S::Widget, "", -1, {95, 145, 276, 50}, true, false, nullptr, nullptr, nullptr},  // 95, 145, 276 × 50
    {"frmSearchYear", -1, "QFrame", S::Widget, "", -1, {249, 533, 198, 22}, true, false, nullptr, nullptr, nullptr},  // 249, 533, 198 × 22
    {"lblSearchYear", -1, "QLabel", S::Widget, "frmSearchYear", -1, {8, 4, 64, 17}, false, false, "une année :", nullptr, nullptr},  // 8, 4, 64 × 17
    {"shapeTxtSearchYear", -1, "host::LineShape", S::Rect, "frmSearchYear", -1, {70, 2, 96, 18}, false, false, nullptr, nullptr, nullptr},  // 70, 2, 96 × 18
    {"txtSearchYear", -1, "QLineEdit", S::Widget, "frmSearchYear", -1, {71, 4, 91, 15}, false, false, nullptr, nullptr, nullptr},  // 71, 4, 91 × 15
    {"cmdSearchYear", -1, "tlmSimpleButton", S::Widget, "frmSearchYear", -1, {166, 3, 25, 16}, false, false, "OK", nullptr, nullptr},  // 166, 3, 25 × 16
    {"frmSelectKeyword", -1, "QFrame", S::Widget, "", -1, {11, 548, 131, 22}, true, false, nullptr, nullptr, nullptr},  // 11, 548, 131 × 22
    {"lblSelectKeyword", -1, "QLabel", S::Widget, "frmSelectKeyword", -1, {8, 4, 117, 17}, false, false, "Rechercher un mot clé :", nullptr, nullptr},  // 8, 4, 117 × 17
    {"aclKeywords", -1, "tlmAutoCompList", S::Widget, "", -1, {142, 550, 200, 18}, false, false, nullptr, nullptr, nullptr},  // 142, 550, 200 × 18
    {"cmdChronoFilter", 0, "tlmSimpleButton", S::Widget, "", -1, {584, 532, 76, 25}, true, false, "Filtre 0", nullptr, nullptr},  // 584, 532, 76 × 25
    {"cmdChronoFilter", 1, "tlmSimpleButton", S::Widget, "", -1, {667, 532, 76, 25}, true, false, "Filtre 1", nullptr, nullptr},  // 667, 532, 76 × 25
    {"cmdChronoFilter", 2, "tlmSimpleButton", S::Widget, "", -1, {725, 563, 76, 25}, true, false, "Filtre 2", nullptr, nullptr},  // 725, 563, 76 × 25
    {"cmdChronoFilter", 3, "tlmSimpleButton", S::Widget, "", -1, {642, 573, 76, 25}, true, false, "Filtre 3", nullptr, nullptr},  // 642, 573, 76 × 25
    {"cmdChronoFilter", 4, "tlmSimpleButton", S::Widget, "", -1, {658, 607, 76, 25}, true, false, "Filtre 4", nullptr, nullptr},  // 658, 607, 76 × 25
    {"cmdChronoFilter", 5, "tlmSimpleButton", S::Widget, "", -1, {661, 636, 76, 25}, true, false, "Filtre 5", nullptr, nullptr},  // 661, 636, 76 × 25
    {"ppChronoFilter", 0, "tlmDynMenu", S::Widget, "", -1, {483, 650, 153, 65}, true, false, nullptr, nullptr, nullptr},  // 483, 650, 153 × 65
    {"ppChronoFilter", 1, "tlmDynMenu", S::Widget, "", -1, {0, 0, 153, 65}, true, false, nullptr, nullptr, nullptr},  // 0, 0, 153 × 65
    {"ppChronoFilter", 2, "tlmDynMenu", S::Widget, "", -1, {0, 0, 153, 65}, true, false, nullptr, nullptr, nullptr},  // 0, 0, 153 × 65
    {"ppChronoFilter", 3, "tlmDynMenu", S::Widget, "", -1, {0, 0, 153, 65}, true, false, nullptr, nullptr, nullptr},  // 0, 0, 153 × 65
    {"ppChronoFilter", 4, "tlmDynMenu", S::Widget, "", -1, {0, 0, 153, 65}, true, false, nullptr, nullptr, nullptr},  // 0, 0, 153 × 65
    {"ppChronoFilter", 5, "tlmDynMenu", S::Widget, "", -1, {0, 0, 153, 65}, true, false, nullptr, nullptr, nullptr},  // 0, 0, 153 × 65
    {"cmdChronoStopFilter", -1, "tlmSimpleButton", S::Widget, "", -1, {110, 60, 101, 14}, true, false, "Annuler la sélection", nullptr, nullptr},  // 110, 60, 101 × 14
    {"frmChronoMove", -1, "QFrame", S::Widget, "", -1, {199, 131, 41, 19}, true, false, nullptr, nullptr, nullptr},  // 199, 131, 41 × 19
    {"cmdChronoPrevious", -1, "tlmSimpleButton", S::Widget, "frmChronoMove", -1, {9, 1, 9, 17}, false, false, nullptr, nullptr, nullptr},  // 9, 1, 9 × 17
    {"cmdChronoNext", -1, "tlmSimpleButton", S::Widget, "frmChronoMove", -1, {23, 1, 9, 17}, false, false, nullptr, nullptr, nullptr},  // 23, 1, 9 × 17
    {"qzChrono", -1, "outside::ChronoView", S::Widget, "", -1, {34, 574, 389, 125}, true, false, nullptr, nullptr, nullptr},  // 34, 574, 389 × 125
    {"frmNavig", 0, "QFrame", S::Widget, "", -1, {0, 17, 218, 135}, true, false, nullptr, nullptr, nullptr},  // 0, 17, 218 × 135
    {"cmdSearchAgain", -1, "tlmSimpleButton", S::Widget, "frmNavig", 0, {94, 51, 118, 13}, false, true, "Préciser la recherche", nullptr, nullptr},  // 94, 51, 118 × 13
    {"cmdSearchInternet", -1, "tlmSimpleButton", S::Widget, "frmNavig", 0, {83, 63, 129, 13}, false, true, "Rechercher sur Internet", nullptr, nullptr},  // 83, 63, 129 × 13
    {"cmdPlanisphere", -1, "tlmSimpleButton", S::Widget, "frmNavig", 0, {58, 63, 154, 14}, false, true, "Retour au planisphère", nullptr, nullptr},  // 58, 63, 154 × 14
    {"frmResCount", -1, "QFrame", S::Widget, "frmNavig", 0, {0, 108, 215, 25}, false, false, nullptr, nullptr, nullptr},  // 0, 108, 215 × 25
    {"cmdFiltrer", -1, "tlmSimpleButton", S::Widget, "frmResCount", -1, {170, 0, 25, 25}, false, true, nullptr, nullptr, "Filtrer selon le type"},  // 170, 0, 25 × 25
    {"cmdNavig", -1, "tlmSimpleButton", S::Widget, "frmResCount", -1, {197, 7, 13, 11}, false, false, nullptr, nullptr, "Afficher la liste de tous les documents/Afficher la liste des médias"},  // 196.7, 7, 13 × 11
    {"lblResCount", -1, "QLabel", S::Widget, "frmResCount", -1, {26, 6, 3, 14}, false, false, nullptr, nullptr, nullptr},  // 26, 6, 3 × 14
    {"Ln", 0, "host::LineShape", S::Line, "frmNavig", 0, {0, 80, 218, 80}, false, false, nullptr, nullptr, nullptr},  // (0, 80) to (218, 80)
    {"Ln", 1, "host::LineShape", S::Line, "frmNavig", 0, {217, 0, 217, 167}, false, false, nullptr, nullptr, nullptr},  // (217.3, 0) to (217.3, 166.7)
    {"Ln", 2, "host::LineShape", S::Line, "frmNavig", 0, {0, 106, 218, 106}, false, false, nullptr, nullptr, nullptr},  // (0, 106) to (218, 106)
    {"Ln", 3, "host::LineShape", S::Line, "frmNavig", 0, {13, 93, 22, 93}, false, false, nullptr, nullptr, nullptr},  // (13, 93) to (22, 93)
    {"Ln", 4, "host::LineShape", S::Line, "frmNavig", 0, {13, 93, 13, 106}, false, false, nullptr, nullptr, nullptr},  // (13, 93) to (13, 106)
    {"Ln", 5, "host::LineShape", S::Line, "frmResCount", -1, {13, 0, 13, 12}, false, false, nullptr, nullptr, nullptr},  // (13, 0) to (13, 12)
    {"Ln", 6, "host::LineShape", S::Line, "frmResCount", -1, {13, 12, 22, 12}, false, false, nullptr, nullptr, nullptr},  // (13, 12) to (22, 12)
    {"Ln", 7, "host::LineShape", S::Line, "frmResCount", -1, {22, 6, 22, 18}, false, false, nullptr, nullptr, nullptr},  // (22, 6) to (22, 18)
    {"frmNavig", 1, "QFrame", S::Widget, "", -1, {0, 152, 278, 234}, true, false, nullptr, nullptr, nullptr},  // 0, 152, 278 × 234
    {"classif", -1, "tlmClassif", S::Widget, "frmNavig", 1, {2, 198, 13, 30}, false, false, nullptr, nullptr, nullptr},  // 2, 198, 13 × 30
    {"frmAtlas", -1, "tlmAtlas", S::Widget, "frmNavig", 1, {19, -1, 250, 198}, true, false, nullptr, nullptr, nullptr},  // 19, -1, 250 × 198
    {"tltList", -1, "tlmVirtualList", S::Widget, "frmNavig", 1, {41, 32, 159, 100}, false, false, nullptr, nullptr, nullptr},  // 41, 32, 159 × 100
    {"plList", -1, "tlmPicList", S::Widget, "frmNavig", 1, {344, 24, 199, 101}, true, false, nullptr, nullptr, nullptr},  // 344, 24, 199 × 101
    {"drgNavig", 0, "tlmDragger", S::Widget, "", -1, {0, 462, 220, 17}, true, false, nullptr, nullptr, "Ajuster la taille de la liste"},  // 0, 462, 220 × 17
    {"drgNavig", 1, "tlmDragger", S::Widget, "", -1, {218, 97, 163, 27}, true, false, nullptr, nullptr, nullptr},  // 218, 97, 163 × 27
    {"ephAccueil", -1, "tlmEphemeride", S::Widget, "", -1, {-1, 0, 218, 542}, true, false, nullptr, nullptr, nullptr},  // -1, 0, 218 × 542
    {"frmArticle", -1, "QFrame", S::Widget, "", -1, {239, 164, 324, 228}, true, false, nullptr, nullptr, nullptr},  // 239, 164, 324 × 228
    {"mvArticle", -1, "outside::Medview", S::Widget, "frmArticle", -1, {0, 0, 468, 332}, false, false, nullptr, nullptr, nullptr},  // 0, 0, 468 × 332
    {"qzGraph", -1, "outside::GraphView", S::Widget, "", -1, {281, 97, 98, 120}, true, false, nullptr, nullptr, nullptr},  // 281, 97, 98 × 120
    {"picAMP", -1, "tlmPicture", S::Widget, "", -1, {212, 301, 230, 142}, true, false, nullptr, nullptr, nullptr},  // 212, 301, 230 × 142
    {"swfAMP", -1, "outside::FlashPlayer", S::Widget, "", -1, {16, 408, 30, 45}, true, false, nullptr, nullptr, nullptr},  // 16, 408, 30 × 45
    {"frmWMP", -1, "QFrame", S::Widget, "", -1, {800, 459, 30, 29}, true, false, nullptr, nullptr, nullptr},  // 800, 459, 30 × 29
    {"wmpAMP", -1, "outside::MediaPlayer", S::Widget, "frmWMP", -1, {0, 0, 450, 435}, false, false, nullptr, nullptr, nullptr},  // 0, 0, 450 × 435
    {"swdAMP", -1, "outside::ShockwavePlayer", S::Widget, "", -1, {138, 293, 145, 33}, true, false, nullptr, nullptr, nullptr},  // 138, 293, 145 × 33
    {"plMedia", -1, "tlmPicList", S::Widget, "", -1, {0, 309, 210, 93}, true, false, nullptr, nullptr, nullptr},  // 0, 309, 210 × 93
    {"lblCopyright", -1, "QLabel", S::Widget, "", -1, {239, 464, 103, 42}, true, false, nullptr, nullptr, nullptr},  // 239, 464, 103 × 42
    {"cmdPrint", -1, "tlmSimpleButton", S::Widget, "", -1, {110, 74, 101, 14}, true, false, "Imprimer", nullptr, nullptr},  // 110, 74, 101 × 14
    {"cmdDefinir", -1, "tlmSimpleButton", S::Widget, "", -1, {110, 60, 101, 14}, true, false, "Dictionnaire", nullptr, nullptr},  // 110, 60, 101 × 14
};
// clang-format on

// Labels sized to their text.
const QStringList kSizedToText = {QStringLiteral("lblAuthor"), QStringLiteral("lblBackCmdFrames"),
                                  QStringLiteral("lblResCount")};

QString key(const QString& name, int index) {
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

class MainControls : public ::testing::Test {
protected:
    void SetUp() override { main = std::make_unique<frmMain>(); }

    // The shapes of the design, which are no widgets and carry no index of their own.
    host::LineShape* shape(const QString& name, int index) const {
        if (name == QLatin1String("Ln"))
            return main->Ln.at(static_cast<size_t>(index));
        if (name == QLatin1String("Lnform"))
            return main->Lnform.at(static_cast<size_t>(index));
        return main->findChild<host::LineShape*>(name);
    }

    QWidget* widget(const QString& name, int index) const {
        if (name.isEmpty())
            return main.get();
        if (index >= 0)
            return host::controlAt(main.get(), name, index);
        return main->findChild<QWidget*>(name);
    }

    template <class T> T* at(const char* name, int index = -1) const {
        return qobject_cast<T*>(widget(QLatin1String(name), index));
    }

    std::unique_ptr<frmMain> main;
};

host::ColorRef colorAt(QWidget* w, int x, int y) {
    return host::fromQColor(grabImage(w).pixelColor(x, y));
}

} // namespace

TEST_F(MainControls, EveryControlAsTheDesignCreatesIt) {
    for (const Expected& e : kControls) {
        const QString name = QString::fromUtf8(e.name);
        SCOPED_TRACE(key(name, e.index).toStdString());
        QWidget* container = widget(QString::fromUtf8(e.container), e.containerIndex);
        ASSERT_NE(container, nullptr);
        if (e.shape != S::Widget) {
            host::LineShape* l = shape(name, e.index);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->objectName(), name);
            EXPECT_EQ(l->container(), container);
            if (e.shape == S::Line) {
                EXPECT_EQ(l->kind(), host::LineShape::Kind::Line);
                EXPECT_EQ(l->line(), QLine(e.place[0], e.place[1], e.place[2], e.place[3]));
            } else {
                EXPECT_EQ(l->kind(), host::LineShape::Kind::Rectangle);
                EXPECT_EQ(l->rect(), QRect(e.place[0], e.place[1], e.place[2], e.place[3]));
            }
            EXPECT_EQ(l->isOwnVisible(), !e.hidden);
            continue;
        }
        QWidget* w = widget(name, e.index);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), e.className);
        EXPECT_EQ(host::controlIndex(w), e.index);
        EXPECT_EQ(w->parentWidget(), container);
        const QRect place(e.place[0], e.place[1], e.place[2], e.place[3]);
        if (qobject_cast<tlmDynMenu*>(w)) {
            // A menu's height follows its rows.
            EXPECT_EQ(w->pos(), place.topLeft());
            EXPECT_EQ(w->width(), place.width());
        } else if (kSizedToText.contains(name)) {
            EXPECT_EQ(w->pos(), place.topLeft());
        } else {
            EXPECT_EQ(w->geometry(), place);
        }
        EXPECT_EQ(w->isHidden(), e.hidden);
        // The picture viewer is created disabled and enables itself when first shown.
        const bool enablesOnShow = name == QLatin1String("picAMP");
        EXPECT_EQ(w->isEnabled(), !e.disabled && !enablesOnShow);
        const QString caption = e.caption ? QString::fromUtf8(e.caption) : QString();
        const QString toggle = e.captionToggle ? QString::fromUtf8(e.captionToggle) : QString();
        if (auto* b = qobject_cast<tlmSimpleButton*>(w)) {
            EXPECT_EQ(b->Caption(), caption);
            EXPECT_EQ(b->CaptionToggle(), toggle);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(l->text(), caption);
        } else {
            EXPECT_TRUE(caption.isEmpty());
        }
        EXPECT_EQ(host::tag(w), e.tip ? QString::fromUtf8(e.tip) : QString());
    }
}

TEST_F(MainControls, TheFrameRulesAreZeroLengthLinesOfTheWindow) {
    for (int i = 0; i < 7; ++i) {
        host::LineShape* l = main->Lnform[static_cast<size_t>(i)];
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->objectName(), QStringLiteral("Lnform"));
        EXPECT_EQ(l->container(), main.get());
        EXPECT_EQ(l->kind(), host::LineShape::Kind::Line);
        EXPECT_EQ(l->line().p1(), l->line().p2()) << i;
        EXPECT_EQ(l->color(), 0x7D4123u) << i;
        EXPECT_TRUE(l->isOwnVisible());
    }
}

TEST_F(MainControls, ArraysHoldTheirMembersInIndexOrder) {
    const auto expectWidgets = [&](const auto& members, const char* name, size_t size) {
        SCOPED_TRACE(name);
        ASSERT_EQ(members.size(), size);
        EXPECT_EQ(host::controlArray(main.get(), QLatin1String(name)).size(), qsizetype(size));
        for (size_t i = 0; i < size; ++i) {
            ASSERT_NE(members[i], nullptr);
            EXPECT_EQ(members[i]->objectName(), QLatin1String(name));
            EXPECT_EQ(host::controlIndex(members[i]), int(i));
            EXPECT_EQ(members[i], widget(QLatin1String(name), int(i)));
        }
    };
    expectWidgets(main->cmdNavList, "cmdNavList", 2);
    expectWidgets(main->cmdNavHist, "cmdNavHist", 2);
    expectWidgets(main->cmdPanierAdd, "cmdPanierAdd", 2);
    expectWidgets(main->cmdDocLinks, "cmdDocLinks", 2);
    expectWidgets(main->cmdFrames, "cmdFrames", 2);
    expectWidgets(main->cmdAtlasFrames, "cmdAtlasFrames", 3);
    expectWidgets(main->cmdHilites, "cmdHilites", 4);
    expectWidgets(main->cmdChronoFilter, "cmdChronoFilter", 6);
    expectWidgets(main->ppChronoFilter, "ppChronoFilter", 6);
    expectWidgets(main->frmNavig, "frmNavig", 2);
    expectWidgets(main->drgNavig, "drgNavig", 2);
    EXPECT_EQ(main->Ln.size(), 8u);
    EXPECT_EQ(main->Lnform.size(), 7u);
    for (host::LineShape* l : main->Ln)
        EXPECT_EQ(l->objectName(), QStringLiteral("Ln"));
    // The same shape is never held twice.
    EXPECT_EQ(QSet<host::LineShape*>(main->Ln.begin(), main->Ln.end()).size(), 8);
    EXPECT_EQ(QSet<host::LineShape*>(main->Lnform.begin(), main->Lnform.end()).size(), 7);
}

TEST_F(MainControls, TogglesAreTheDesignsAndNoOthers) {
    const QStringList toggles = {"cmdNavShow",        "cmdNavig",           "cmdMedZoom",
                                 "cmdPlay",           "cmdInteractivite",   "cmdPlaySon",
                                 "cmdAnalyse",        "cmdPlayCommentaire", "cmdAtlasFrames(0)",
                                 "cmdAtlasFrames(1)", "cmdAtlasFrames(2)",  "cmdHilitesOF",
                                 "cmdHilitesMediaOF"};
    int seen = 0;
    for (tlmSimpleButton* b : main->findChildren<tlmSimpleButton*>()) {
        if (main->classif->isAncestorOf(b))
            continue; // the classification panel's own buttons
        const QString k = key(b->objectName(), host::controlIndex(b));
        EXPECT_EQ(b->Toggle(), toggles.contains(k)) << k.toStdString();
        EXPECT_FALSE(b->Value()) << k.toStdString();
        seen += toggles.contains(k);
    }
    EXPECT_EQ(seen, toggles.size());
    // A toggle shows its on-position caption once pressed.
    main->cmdPlay->setValue(true);
    EXPECT_EQ(main->cmdPlay->fittedCaptionToggle(), QStringLiteral("Pause"));
}

TEST_F(MainControls, ButtonsWithAPicturePerState) {
    const QStringList withPictures = {"cmdFrames(0)",
                                      "cmdFrames(1)",
                                      "cmdPlayLabo",
                                      "cmdFicheEconomie",
                                      "cmdFichePays",
                                      "cmdRub",
                                      "cmdHistReq",
                                      "cmdNavShow",
                                      "cmdNavList(0)",
                                      "cmdNavList(1)",
                                      "cmdNavig",
                                      "cmdFiltrer",
                                      "cmdDocLinks(0)",
                                      "cmdDocLinks(1)",
                                      "cmdMvZoom",
                                      "cmdMedZoom",
                                      "cmdLegende",
                                      "cmdStop",
                                      "cmdPlay",
                                      "cmdInteractivite",
                                      "cmdPlaySon",
                                      "cmdAnalyse",
                                      "cmdPlayCommentaire",
                                      "cmdPanierAdd(0)",
                                      "cmdPanierAdd(1)",
                                      "cmdAtlasFrames(0)",
                                      "cmdAtlasFrames(1)",
                                      "cmdAtlasFrames(2)",
                                      "cmdMedias",
                                      "cmdHilites(0)",
                                      "cmdHilites(1)",
                                      "cmdHilites(2)",
                                      "cmdHilites(3)",
                                      "cmdChronoFilter(0)",
                                      "cmdChronoFilter(1)",
                                      "cmdChronoFilter(2)",
                                      "cmdChronoFilter(3)",
                                      "cmdChronoPrevious",
                                      "cmdChronoNext",
                                      "cmdChronologie",
                                      "cmdSciencesInternet"};
    using B = tlmSimpleButton;
    for (B* b : main->findChildren<B*>()) {
        // The almanac's and the classification panel's own buttons are their business
        // (their own tests).
        if (main->classif->isAncestorOf(b) || main->ephAccueil->isAncestorOf(b))
            continue;
        const QString k = key(b->objectName(), host::controlIndex(b));
        SCOPED_TRACE(k.toStdString());
        if (!withPictures.contains(k)) {
            for (int s = 0; s < B::PictureSlotCount; ++s) {
                const auto& pic = b->picture(static_cast<B::PictureSlot>(s));
                EXPECT_TRUE(!pic || pic->isNull()) << s;
            }
            continue;
        }
        const int states = b->Toggle() ? 8 : 4;
        QList<QImage> images;
        for (int s = 0; s < states; ++s) {
            const auto& pic = b->picture(static_cast<B::PictureSlot>(s));
            ASSERT_TRUE(pic && !pic->isNull()) << s;
            // Drawn at a size that fits the button.
            EXPECT_LE(pic->width(), b->width()) << s;
            EXPECT_LE(pic->height(), b->height()) << s;
            images << pic->toImage();
        }
        // The states look different (normal, over, pressed).
        EXPECT_NE(images[0], images[1]);
        EXPECT_NE(images[1], images[2]);
        // Where the picture is empty the button shows through.
        const QImage normal = images[0].convertToFormat(QImage::Format_ARGB32);
        bool seeThrough = false;
        for (int y = 0; y < normal.height() && !seeThrough; ++y)
            for (int x = 0; x < normal.width() && !seeThrough; ++x)
                seeThrough = qAlpha(normal.pixel(x, y)) == 0;
        EXPECT_TRUE(seeThrough);
        // The picture of the present state is the one shown.
        EXPECT_EQ(b->currentPicture()->toImage(), b->Enabled() ? images[0] : images[3]);
    }
    // A picture-only button shows its picture: the navigator button's glyph.
    const QImage face = grabImage(main->cmdNavShow);
    bool glyph = false;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            glyph = glyph || host::fromQColor(face.pixelColor(x, y)) != 0xB2742D;
    EXPECT_TRUE(glyph);
}

TEST_F(MainControls, PictureAndCaptionPlacesInsideTheButtons) {
    // Picture: align (0 left, 1 right, 2 centre) and inset from that side; caption: align,
    // left inset, right inset.
    const struct {
        const char* name;
        int pictureAlign, pictureInset, captionAlign, captionLeft, captionRight;
    } cases[] = {
        {"cmdPlayLabo", 0, 13, 1, 0, 13},
        {"cmdFicheEconomie", 0, 13, 1, 0, 13},
        {"cmdMvZoom", 0, 13, 1, 0, 13},
        {"cmdMedZoom", 0, 13, 1, 0, 13},
        {"cmdLegende", 0, 13, 1, 0, 13},
        {"cmdAtlasFrames(0)", 0, 13, 1, 0, 13},
        {"cmdAtlasFrames(2)", 0, 13, 1, 0, 13},
        {"cmdStop", 0, 11, 1, 0, 13},
        {"cmdPlay", 0, 11, 0, 31, 0},
        {"cmdInteractivite", 0, 11, 0, 45, 0},
        {"cmdPlaySon", 0, 11, 0, 35, 0},
        {"cmdAnalyse", 0, 11, 0, 35, 0},
        {"cmdPlayCommentaire", 0, 11, 0, 35, 0},
        {"cmdFichePays", 0, 20, 1, 0, 14},
        {"cmdAtlasFrames(1)", 0, 6, 0, 22, 0},
        {"cmdDocLinks(0)", 0, 10, 1, 0, 10},
        {"cmdDocLinks(1)", 0, 10, 1, 0, 10},
        {"cmdSciencesInternet", 0, 8, 1, 0, 13},
        {"cmdChronologie", 0, 5, 1, 0, 10},
        {"cmdChronoFilter(0)", 0, 6, 2, 12, 0},
        {"cmdChronoFilter(3)", 0, 6, 2, 12, 0},
        {"cmdChronoFilter(4)", 2, 0, 2, 0, 0},
        {"cmdChronoFilter(5)", 2, 0, 2, 0, 0},
        {"cmdRub", 0, 4, 0, 23, 0},
        {"cmdSection", 2, 0, 0, 23, 0},
        {"cmdAuthor", 2, 0, 0, 4, 0},
        {"cmdHilitesOF", 2, 0, 2, 1, 0},
        {"cmdSearchAgain", 2, 0, 1, 0, 0},
        {"cmdSearchInternet", 2, 0, 1, 0, 0},
        {"cmdPlanisphere", 2, 0, 1, 0, 0},
        {"cmdPrint", 2, 0, 1, 0, 0},
        {"cmdDefinir", 2, 0, 1, 0, 0},
        {"cmdChronoStopFilter", 2, 0, 1, 0, 0},
        {"cmdFrames(0)", 1, 0, 2, 0, 0},
        {"cmdFrames(1)", 0, 0, 2, 0, 0},
        {"cmdSearch", 2, 0, 2, 0, 0},
        {"cmdNav", 2, 0, 2, 0, 0},
        {"cmdPanier", 2, 0, 2, 0, 0},
        {"cmdSom", 2, 0, 2, 0, 0},
        {"cmdHilitesMediaOF", 2, 0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString named = QString::fromLatin1(c.name);
        const int paren = named.indexOf(QLatin1Char('('));
        auto* b = paren < 0 ? at<tlmSimpleButton>(c.name)
                            : qobject_cast<tlmSimpleButton*>(widget(
                                  named.left(paren), named.mid(paren + 1).chopped(1).toInt()));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->PictureAlignH(), c.pictureAlign);
        EXPECT_EQ(c.pictureAlign == 1 ? b->PicturePaddingRight() : b->PicturePaddingLeft(),
                  c.pictureInset);
        EXPECT_EQ(b->CaptionAlignH(), c.captionAlign);
        EXPECT_EQ(b->CaptionPaddingLeft(), c.captionLeft);
        EXPECT_EQ(b->CaptionPaddingRight(), c.captionRight);
    }
    // Placed as said: cmdStop's caption ends 13 pixels from its right edge.
    main->cmdStop->setValue(false);
    const QImage img = grabImage(main->cmdStop);
    int rightmost = -1;
    for (int x = 0; x < img.width() - 1; ++x)
        for (int y = 2; y < img.height() - 2; ++y)
            if (host::fromQColor(img.pixelColor(x, y)) != 0x2D1405)
                rightmost = x;
    EXPECT_GT(rightmost, main->cmdStop->width() - 13 - 5);
    EXPECT_LT(rightmost, main->cmdStop->width() - 13);
}

TEST_F(MainControls, WindowIdsAreStored) {
    const std::pair<tlmSimpleButton*, int> cases[] = {
        {main->cmdMvZoom, 101},
        {main->cmdMedZoom, 102},
        {main->cmdPlay, 103},
        {main->cmdStop, 104},
        {main->cmdInteractivite, 105},
        {main->cmdPlaySon, 106},
        {main->cmdAnalyse, 107},
        {main->cmdFrames[0], 108},
        {main->cmdFrames[1], 109},
        {main->cmdPlayCommentaire, 110},
        {main->cmdChronoFilter[0], 101},
        {main->cmdChronoFilter[5], 101},
        {main->cmdSearch, 0},
    };
    for (const auto& [b, id] : cases)
        EXPECT_EQ(b->id(), id) << b->objectName().toStdString();
}

TEST_F(MainControls, WindowPopupMenusAndTheirRows) {
    ASSERT_NE(main->mnuMV, nullptr);
    EXPECT_EQ(main->mnuMV->objectName(), QStringLiteral("mnuMV"));
    EXPECT_EQ(main->mnuMV->title(), QStringLiteral("Popup Mediaview"));
    const QList<QAction*> mv = main->mnuMV->actions();
    const QStringList mvTexts = {"&Copier", "&Définir", "&Rechercher"};
    const QStringList mvNames = {"mnuMV_Copy", "mnuMV_Define", "mnuMV_Search"};
    ASSERT_EQ(mv.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mv[i]->text(), mvTexts[i]);
        EXPECT_EQ(mv[i]->objectName(), mvNames[i]);
    }
    EXPECT_EQ(mv[0], main->mnuMV_Copy);
    EXPECT_EQ(mv[1], main->mnuMV_Define);
    EXPECT_EQ(mv[2], main->mnuMV_Search);

    ASSERT_NE(main->mnuWMP, nullptr);
    EXPECT_EQ(main->mnuWMP->objectName(), QStringLiteral("mnuWMP"));
    EXPECT_EQ(main->mnuWMP->title(), QStringLiteral("Popup WMP"));
    const QList<QAction*> wmp = main->mnuWMP->actions();
    ASSERT_EQ(wmp.size(), 5);
    const QStringList wmpTexts = {"Zoom avant", "Zoom arrière", "Afficher tout", "", "Plein écran"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wmp[i], main->mnuWMP_Zoom[static_cast<size_t>(i)]);
        EXPECT_EQ(wmp[i]->objectName(), QStringLiteral("mnuWMP_Zoom"));
        EXPECT_EQ(wmp[i]->property("index").toInt(), i);
        EXPECT_EQ(wmp[i]->text(), wmpTexts[i]);
    }
    EXPECT_TRUE(wmp[3]->isSeparator());
    EXPECT_EQ(wmp[3], main->mnuWMP_Sep);
    EXPECT_EQ(wmp[3]->objectName(), QStringLiteral("mnuWMP_Sep"));
    EXPECT_EQ(wmp[4], main->mnuWMP_FullScreen);
    EXPECT_EQ(wmp[4]->objectName(), QStringLiteral("mnuWMP_FullScreen"));
    EXPECT_EQ(wmp[4]->text(), wmpTexts[4]);
}

TEST_F(MainControls, PopupMenuSettings) {
    constexpr host::ColorRef kDefaultShadow = 0x7D4123;
    const struct {
        tlmDynMenu* menu;
        bool keepSelection, rowZeroAtBottom, widthFollowsRows, sorted, icons;
        host::ColorRef border, shadow;
    } cases[] = {
        {main->ppNav, true, false, false, false, false, 0x461400, 0xBEA096},
        {main->ppMvZoom, true, false, false, false, false, 0x461400, 0x461400},
        {main->ppRub, true, false, false, false, false, 0x461400, 0x461400},
        {main->ppChronoFilter[0], true, false, false, false, false, 0x461400, 0x461400},
        {main->ppChronoFilter[5], true, false, false, false, false, 0x461400, 0x461400},
        {main->ppFind, false, false, false, false, false, 0x461400, kDefaultShadow},
        {main->ppTool, false, false, false, false, false, 0x461400, kDefaultShadow},
        {main->ppAuthor, false, false, false, true, false, 0x7D4123, kDefaultShadow},
        {main->ppHistReq, false, true, true, false, false, 0x461400, kDefaultShadow},
        {main->ppHist, false, true, true, false, true, 0x461400, kDefaultShadow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu->objectName().toStdString());
        EXPECT_EQ(c.menu->font().family(), QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(c.menu->font().pointSizeF(), 8.25);
        EXPECT_EQ(c.menu->BackColor(), 0xBEA096u);
        EXPECT_EQ(c.menu->ItemBackColor(), 0xEFDED6u);
        EXPECT_EQ(c.menu->ItemBorderColor(), 0xFFF5F0u);
        EXPECT_EQ(c.menu->ItemShadowColor(), 0xFFF5F0u);
        EXPECT_EQ(c.menu->ForeColorDown(), 0xFFF5F0u);
        EXPECT_EQ(c.menu->ItemHeight(), 19);
        EXPECT_EQ(c.menu->ReservedHeight(), 8);
        EXPECT_EQ(c.menu->ItemOffsetX(), c.icons ? 37 : 7);
        EXPECT_EQ(c.menu->BorderColor(), c.border);
        EXPECT_EQ(c.menu->ShadowColor(), c.shadow);
        EXPECT_EQ(c.menu->RememberSelection(), c.keepSelection);
        EXPECT_EQ(c.menu->ReverseOrder(), c.rowZeroAtBottom);
        EXPECT_EQ(c.menu->Autosize(), c.widthFollowsRows);
        EXPECT_EQ(c.menu->Sorted(), c.sorted);
        EXPECT_EQ(c.menu->HasIcon(), c.icons);
        if (c.icons) {
            EXPECT_EQ(c.menu->IconOffsetX() + 5, 15);
            ASSERT_TRUE(c.menu->CurrentIndexPicture());
            EXPECT_FALSE(c.menu->CurrentIndexPicture()->isNull());
        }
    }
    // Rows as the menu draws them: row 0 at the bottom of the request history.
    main->ppHistReq->AddItem(QStringLiteral("premier"), 1);
    main->ppHistReq->AddItem(QStringLiteral("second"), 2);
    const QImage img = grabImage(main->ppHistReq);
    EXPECT_EQ(host::fromQColor(img.pixelColor(0, 0)), 0x461400u);
    EXPECT_EQ(host::fromQColor(img.pixelColor(3, 3)), 0xEFDED6u);
}

TEST_F(MainControls, OneButtonOfEachLookFamily) {
    using B = tlmSimpleButton;
    constexpr host::ColorRef kNone = 0xFFFFFFFFu;
    const struct {
        const char* family;
        B* button;
        std::array<host::ColorRef, 4> fore; // normal, over, pressed, disabled
        std::array<host::ColorRef, 4> back; // kNone: the container shows through
        host::ColorRef frame;               // border and shadow, kNone: no border
        QPoint backPixel;                   // a point of the back, away from picture and text
    } cases[] = {
        {"dark tool",
         main->cmdStop,
         {0x949494, 0x00A0FF, 0x00EAFF, 0x7D4123},
         {0x2D1405, 0x2D1405, 0x2D1405, 0x2D1405},
         0x7D4123,
         {3, 3}},
        {"dark menu",
         main->cmdNav,
         {0x949494, 0x00A0FF, 0xFFFFFF, 0xEFDED6},
         {0x2D1405, 0x2D1405, 0xBEA096, 0x2D1405},
         kNone,
         {1, 1}},
        {"archives",
         main->cmdPanier,
         {0x949494, 0x00A0FF, 0x00EAFF, 0xEFDED6},
         {0x7D4123, 0x7D4123, 0x7D4123, 0x7D4123},
         kNone,
         {1, 1}},
        {"white framed",
         main->cmdChronologie,
         {0x949494, 0x00A0FF, 0x00EAFF, 0xEFDED6},
         {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
         0xEFDED6,
         {2, 2}},
        {"white text",
         main->cmdSom,
         {0x949494, 0x00A0FF, 0x00EAFF, 0x7D4123},
         {kNone, kNone, kNone, kNone},
         0x7D4123,
         {2, 2}},
        {"navigator",
         main->cmdSearchAgain,
         {0x7D4123, 0x00A0FF, 0x00EAFF, 0xD5B6A8},
         {0xEFDED6, 0xEFDED6, 0xEFDED6, 0xEFDED6},
         kNone,
         {1, 1}},
        {"column head",
         main->cmdRub,
         {0xD1A982, 0x00A0FF, 0xFFFFFF, 0xD1A982},
         {0xB2742D, 0xB2742D, 0xB2742D, 0xB2742D},
         kNone,
         {120, 2}},
        {"search",
         main->cmdSearch,
         {0x7D4123, 0x7D4123, 0x7D4123, 0xC29484},
         {0xEFDED6, 0x00A0FF, 0x00EAFF, 0xBEBEBE},
         kNone,
         {1, 1}},
        {"hit switches",
         main->cmdHilitesOF,
         {0x949494, 0x00A0FF, 0x00EAFF, 0xBEBEBE},
         {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
         kNone,
         {1, 1}},
        {"others",
         main->cmdAuthor,
         {0x949494, 0x00A0FF, 0xFFFFFF, 0xEFDED6},
         {0xFFFFFF, 0xFFFFFF, 0xBEA096, 0xFFFFFF},
         kNone,
         {96, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        B* b = c.button;
        for (int i = 0; i < 4; ++i) {
            // "others" gives cmdAuthor no caption colour but in two states.
            if (b != main->cmdAuthor || i >= 2) {
                EXPECT_EQ(b->color(static_cast<B::ColorSlot>(B::ForeNormal + i)), c.fore[i]) << i;
            }
            if (c.back[i] != kNone) {
                EXPECT_EQ(b->color(static_cast<B::ColorSlot>(B::BackNormal + i)), c.back[i]) << i;
            }
            if (c.frame != kNone) {
                EXPECT_EQ(b->color(static_cast<B::ColorSlot>(B::BorderNormal + i)), c.frame);
                EXPECT_EQ(b->color(static_cast<B::ColorSlot>(B::ShadowNormal + i)), c.frame);
            }
        }
        EXPECT_EQ(b->BorderSize(), c.frame == kNone ? 0 : 1);
        EXPECT_EQ(b->Transparent(), c.back[0] == kNone);
        EXPECT_EQ(b->Font().family(), QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(b->Font().pointSizeF(), 8.25);

        // The look on screen, in the present state (the navigator's buttons start disabled).
        const int column = b->Enabled() ? 0 : 3;
        const QImage img = grabImage(b);
        const host::ColorRef back =
            c.back[column] == kNone ? host::ColorRef(0x2D1405) : c.back[column];
        EXPECT_EQ(host::fromQColor(img.pixelColor(c.backPixel)), back);
        if (c.frame != kNone) {
            EXPECT_EQ(host::fromQColor(img.pixelColor(0, 0)), c.frame);
            EXPECT_EQ(host::fromQColor(img.pixelColor(b->width() - 1, b->height() - 1)), c.frame);
        }
        if (b != main->cmdAuthor) {
            EXPECT_EQ(b->currentForeColor(), c.fore[column]);
        }
    }
}

TEST_F(MainControls, LookFamiliesOddButtons) {
    using B = tlmSimpleButton;
    // Pressed and hovered backs show as drawn.
    main->cmdNav->setState(1);
    EXPECT_EQ(colorAt(main->cmdNav, 1, 1), 0xBEA096u);
    main->cmdSearch->setState(2);
    EXPECT_EQ(colorAt(main->cmdSearch, 1, 1), 0x00A0FFu);
    // On position: the hit switch's back, the atlas frames' orange caption.
    main->cmdHilitesOF->setValue(true);
    EXPECT_EQ(colorAt(main->cmdHilitesOF, 1, 1), 0xEFDED6u);
    main->cmdHilitesMediaOF->setValue(true);
    EXPECT_EQ(colorAt(main->cmdHilitesMediaOF, 1, 1), 0xBEA096u);
    EXPECT_EQ(main->cmdHilitesMediaOF->currentForeColor(), 0x0F5D5Du);
    EXPECT_EQ(main->cmdHilitesMediaOF->BackColor(), 0x2D1405u);
    EXPECT_EQ(main->cmdHilitesMediaOF->ForeColorDisabled(), 0x7D4123u);
    for (B* b : {main->cmdAtlasFrames[0], main->cmdFicheEconomie, main->cmdFichePays})
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b->color(static_cast<B::ColorSlot>(B::ForeToggleNormal + i)), 0x00A0FFu);
    EXPECT_EQ(main->cmdFicheEconomie->ForeColor(), 0x949494u);
    EXPECT_EQ(main->backCmdZoom->ForeColorToggle(), 0x000000u);
    // Frameless tool buttons and the white-framed odd ones.
    EXPECT_EQ(main->cmdFrames[0]->BorderSize(), 0);
    EXPECT_EQ(main->cmdFrames[0]->BackColor(), 0x2D1405u);
    for (B* b : {main->cmdMvZoom, main->cmdChronoFilter[0], main->cmdChronoFilter[5]}) {
        EXPECT_EQ(b->BackColorDown(), 0xBEA696u);
        EXPECT_EQ(b->ForeColorDisabled(), 0x949494u);
        EXPECT_EQ(b->ForeColorToggleOver(), 0x949494u);
        EXPECT_EQ(b->BorderColor(), 0xEFDED6u);
    }
    // Disabled captions of their own.
    EXPECT_EQ(main->cmdHist->currentForeColor(), 0x7D4123u); // starts disabled
    EXPECT_EQ(main->cmdSources->ForeColorDisabled(), 0xBEBEBEu);
    EXPECT_EQ(main->cmdChronoStopFilter->ForeColorDisabled(), 0xEFDED6u);
    EXPECT_EQ(main->cmdChronoStopFilter->BorderSize(), 0);
    EXPECT_EQ(main->cmdHistReq->currentForeColor(), 0xC29484u); // starts disabled
    EXPECT_EQ(main->cmdHistReq->ForeColor(), 0x7D4123u);
    EXPECT_EQ(main->cmdSection->ForeColorDown(), 0x00EAFFu);
    // Backs of their own.
    EXPECT_EQ(colorAt(main->cmdPanierAdd[0], 1, 1), 0xEFDED6u);
    EXPECT_EQ(colorAt(main->cmdPanierAdd[1], 1, 1), 0x7D4123u);
    EXPECT_EQ(main->cmdNavList[0]->BackColor(), 0xDECAC0u);
    EXPECT_EQ(main->cmdSearchYear->BackColor(), 0xFFF5F0u);
    EXPECT_EQ(main->cmdAuthor->ForeColorDown(), 0xFFFFFFu);
    // Fonts other than Arial 8.25.
    EXPECT_DOUBLE_EQ(main->cmdSection->Font().pointSizeF(), 11.25);
    EXPECT_EQ(main->cmdSection->Font().family(), QStringLiteral("Arial"));
    for (B* b : {main->cmdNavShow, main->cmdHilites[0], main->cmdHilites[3], main->cmdSearchYear}) {
        EXPECT_EQ(b->Font().family(), QStringLiteral("MS Sans Serif"));
        EXPECT_DOUBLE_EQ(b->Font().pointSizeF(), 8.25);
    }
    // Pictures only, no border.
    for (B* b : {main->cmdNavig, main->cmdChronoPrevious, main->cmdChronoNext})
        EXPECT_EQ(b->BorderSize(), 0);
}

TEST_F(MainControls, OtherControlsSettings) {
    EXPECT_EQ(main->lblTitle->Font().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(main->lblTitle->Font().pointSizeF(), 12);
    EXPECT_TRUE(main->lblTitle->Font().bold());
    EXPECT_EQ(main->lblTitle->ForeColor(), 0x7D4123u);
    EXPECT_EQ(main->lblTitle->BackColor(), 0x2D1405u);
    EXPECT_EQ(main->lblTitle->BorderColor(), 0xD7F3FEu);
    EXPECT_EQ(main->lblTitle->CaptionOffsetX(), 22);
    EXPECT_EQ(colorAt(main->lblTitle, 5, 12), 0x2D1405u);
    EXPECT_EQ(main->lblRub->ForeColor(), 0xD1A982u);
    EXPECT_EQ(main->lblRub->BackColor(), 0xB2742Du);
    EXPECT_EQ(main->lblRub->BorderColor(), 0x222222u);
    EXPECT_EQ(main->lblRub->CaptionOffsetX(), 5);
    EXPECT_DOUBLE_EQ(main->lblRub->Font().pointSizeF(), 8.25);

    EXPECT_EQ(main->tltList->Font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(main->tltList->ForeColor(), 0x7D4123u);
    EXPECT_EQ(main->tltList->BackColor(), 0xFFF5F0u);
    EXPECT_EQ(main->tltList->SelForeColor(), 0x461400u);
    EXPECT_EQ(main->tltList->SelBackColor(), 0xFFFFFFu);
    EXPECT_EQ(main->tltList->GridColor(), 0xC29484u);
    EXPECT_EQ(main->tltList->RowHeight(), 390);
    EXPECT_FALSE(main->tltList->AutoSelect());
    EXPECT_EQ(main->tltList->id(), 301);
    EXPECT_EQ(main->aclList->id(), 400);
    EXPECT_EQ(main->aclKeywords->MinSize(), 18);
    EXPECT_EQ(main->plList->MaxPicLoaded(), 50);
    EXPECT_EQ(main->plList->CadreColorSelected(), 0xC29484u);
    EXPECT_EQ(main->plMedia->MaxPicLoaded(), 50);
    EXPECT_EQ(main->plMedia->CadreColorSelected(), 0xB2742Du);
    EXPECT_EQ(main->plMedia->PicMaxWidth(), 170);
    EXPECT_EQ(main->plMedia->PicMaxHeight(), 180);
    EXPECT_EQ(main->plMedia->MarginTop(), 21);
    EXPECT_EQ(main->plMedia->MarginLeft(), 20);
    EXPECT_EQ(main->plMedia->MarginRight(), 28);
    EXPECT_EQ(main->plMedia->TextHeight(), 25);
    EXPECT_EQ(main->plMedia->IconHeight(), 15);
    EXPECT_EQ(main->picAMP->ForeColor(), 0xFFF5F0u);
    EXPECT_EQ(main->picAMP->AlignH(), 2);
    EXPECT_EQ(main->picAMP->AlignV(), 2);

    for (tlmBmpArrow* a : main->cmdNavHist) {
        EXPECT_EQ(a->ShapeColor(), 0xD5B6A8u);
        EXPECT_EQ(a->ShapeColorOver(), 0x00A0FFu);
        EXPECT_EQ(a->ShapeColorDown(), 0x00EAFFu);
        EXPECT_EQ(a->ShapeColorDisabled(), 0x7D4123u);
        for (host::ColorRef c :
             {a->BackColor(), a->BackColorOver(), a->BackColorDown(), a->BackColorDisabled()})
            EXPECT_EQ(c, 0x2D1405u);
        // Starts disabled: the arrow in &H7D4123 on &H2D1405.
        EXPECT_EQ(a->currentShapeColor(), 0x7D4123u);
    }
    EXPECT_FALSE(main->cmdNavHist[0]->FlipHorizontal());
    EXPECT_TRUE(main->cmdNavHist[1]->FlipHorizontal());
    // Mirrored faces: one is the other read from the right.
    const QImage back = main->cmdNavHist[0]->faceMask(14, 12);
    const QImage forward = main->cmdNavHist[1]->faceMask(14, 12);
    EXPECT_EQ(forward, back.mirrored(true, false));
    EXPECT_NE(forward, back);

    EXPECT_EQ(main->drgNavig[0]->BorderStyle(), 1);
    EXPECT_EQ(main->drgNavig[0]->minWidth(), 218);
    EXPECT_EQ(main->drgNavig[0]->TextColorOver(), 0x00A0FFu);
    EXPECT_EQ(main->drgNavig[0]->TextColorDown(), 0x00EAFFu);
    EXPECT_TRUE(main->drgNavig[0]->draggable());
    EXPECT_EQ(main->drgNavig[1]->BorderStyle(), 1);
    EXPECT_TRUE(main->drgNavig[1]->Caption().isEmpty());
    EXPECT_FALSE(main->drgNavig[1]->draggable());
    EXPECT_EQ(main->drgNavig[1]->CornerStyle(), 1);
    EXPECT_EQ(main->drgNavig[1]->CornerPosition(), 1);

    EXPECT_EQ(main->cmdZoom->BackColor(), 0x2D1405u);
    EXPECT_EQ(main->cmdZoom->MaxValue(), 3);
    for (const auto* pic : {&main->cmdZoom->BackPicture(), &main->cmdZoom->BackPictureOver(),
                            &main->cmdZoom->BackPictureDown()}) {
        ASSERT_TRUE(*pic);
        EXPECT_EQ((*pic)->size(), QSize(82, 10));
    }

    // The left corner: shaped by its mask. The search bar's strip and the navigator
    // buttons' strip are part of it; where the navigator's header opens it is see-through.
    ASSERT_TRUE(main->imgCourbeG->maskPicture());
    const QRegion corner = main->imgCourbeG->shapeRegion();
    EXPECT_TRUE(corner.contains(QPoint(10, 10)));
    EXPECT_TRUE(corner.contains(QPoint(100, 30)));
    EXPECT_TRUE(corner.contains(QPoint(20, 90)));
    EXPECT_FALSE(corner.contains(QPoint(100, 70)));
    EXPECT_FALSE(corner.contains(QPoint(210, 60)));
    ASSERT_TRUE(main->imgCourbeG->picture());
    EXPECT_FALSE(main->imgCourbeG->picture()->isNull());
    EXPECT_FALSE(main->imgNavShowDis->pixmap().isNull());
    EXPECT_EQ(main->imgNavShowDis->pixmap().size(), QSize(12, 14));
    // The right corner's picture, with its line painted over it.
    EXPECT_EQ(main->imgCourbeD->pixmap().size(), QSize(134, 22));
    EXPECT_EQ(main->Line1->color(), 0xC29484u);
    EXPECT_EQ(colorAt(main->imgCourbeD, 0, 18), 0xC29484u);
    EXPECT_NE(colorAt(main->imgCourbeD, 1, 18), 0xC29484u);
}

TEST_F(MainControls, FramesLabelsTextBoxesAndLines) {
    const std::pair<QFrame*, host::ColorRef> frames[] = {
        {main->frmSearchYear, 0xFFFFFF},    {main->frmSelectKeyword, 0xFFFFFF},
        {main->frmChronoMove, 0xFFFFFF},    {main->frmCmdHilites, 0xFFFFFF},
        {main->frmArticle, 0xFFFFFF},       {main->frmCmdnHilites, 0x2D1405},
        {main->frmBackCmdFrames, 0x2D1405}, {main->frmNavig[0], 0xEFDED6},
        {main->frmResCount, 0xEFDED6},      {main->frmNavig[1], 0xC29484},
        {main->frmWMP, 0x000000},
    };
    for (const auto& [f, c] : frames) {
        SCOPED_TRACE(key(f->objectName(), host::controlIndex(f)).toStdString());
        EXPECT_EQ(f->frameShape(), QFrame::NoFrame);
        EXPECT_TRUE(f->autoFillBackground());
        EXPECT_EQ(host::fromQColor(f->palette().color(QPalette::Window)), c);
        // Where no control covers it.
        if (f != main->frmArticle && f != main->frmWMP) {
            EXPECT_EQ(colorAt(f, 1, 1), c);
        }
    }
    EXPECT_EQ(main->frmSearchIndent->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(colorAt(main->frmSearchIndent, 1, 1), host::fromQColor(host::toQColor(0x80000005)));

    const struct {
        QLabel* label;
        double points;
        host::ColorRef text;
        bool opaque;
    } labels[] = {
        {main->lblSearchYear, 8.25, 0x9E9E9E, false},
        {main->lblSelectKeyword, 8.25, 0x9E9E9E, false},
        {main->lblBackCmdFrames, 8.25, 0x949494, false},
        {main->lblResCount, 8.25, 0x7D4123, false},
        {main->lblAuthor, 8.25, 0x949494, true},
        {main->lblCopyright, 6.75, 0xD5B6A8, false},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.label->objectName().toStdString());
        EXPECT_EQ(l.label->textFormat(), Qt::PlainText);
        EXPECT_EQ(l.label->font().family(), QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(l.label->font().pointSizeF(), l.points);
        EXPECT_EQ(host::fromQColor(l.label->palette().color(QPalette::WindowText)), l.text);
        EXPECT_EQ(l.label->autoFillBackground(), l.opaque);
    }
    EXPECT_EQ(colorAt(main->lblAuthor, 0, 0), 0xFFFFFFu);
    // Sized to its text: the caption "Dessins" is not cut.
    EXPECT_GE(main->lblBackCmdFrames->width(),
              main->lblBackCmdFrames->fontMetrics().horizontalAdvance(QStringLiteral("Dessins")));
    // A label shows text as it is, never as markup.
    main->lblCopyright->setText(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(main->lblCopyright->textFormat(), Qt::PlainText);

    for (QLineEdit* t : {main->txtSearch, main->txtSearchYear}) {
        EXPECT_FALSE(t->hasFrame());
        EXPECT_EQ(t->font().family(), QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(t->font().pointSizeF(), 8.25);
        EXPECT_EQ(colorAt(t, t->width() - 1, 0), 0xFFFFFFu);
    }
    EXPECT_EQ(main->shapeTxtSearchYear->color(), 0x9E9E9Eu);
    // The year box's frame painted by its container.
    EXPECT_EQ(colorAt(main->frmSearchYear, 70, 10), 0x9E9E9Eu);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(main->Ln[static_cast<size_t>(i)]->color(), i < 3 ? 0xC29484u : 0xD5B6A8u) << i;
    // The navigator's rule, painted over its frame and under its controls.
    EXPECT_EQ(colorAt(main->frmNavig[0], 5, 80), 0xC29484u);
    EXPECT_EQ(colorAt(main->frmNavig[0], 5, 81), 0xEFDED6u);
}

TEST_F(MainControls, ToolTipsFollowTheSettingFromTheTags) {
    QList<tlmControl*> tipped;
    for (const Expected& e : kControls) {
        if (!e.tip || e.shape != S::Widget)
            continue;
        if (auto* c = qobject_cast<tlmControl*>(widget(QString::fromUtf8(e.name), e.index)))
            tipped << c;
    }
    // Buttons, arrows and the drag bar; plain widgets have no switch and are passed over.
    ASSERT_TRUE(tipped.contains(main->cmdNavShow));
    ASSERT_TRUE(tipped.contains(main->cmdNavHist[1]));
    ASSERT_TRUE(tipped.contains(main->drgNavig[0]));
    for (tlmControl* c : tipped)
        EXPECT_TRUE(c->toolTip().isEmpty()) << c->objectName().toStdString();

    ApplyToolTips(main.get(), true);
    for (tlmControl* c : tipped) {
        EXPECT_EQ(c->toolTip(), host::tag(c)) << c->objectName().toStdString();
        EXPECT_FALSE(c->toolTip().isEmpty());
    }
    EXPECT_EQ(main->cmdNavShow->toolTip(), QStringLiteral("Ouvrir/Fermer le navigateur (F9)"));
    EXPECT_EQ(main->drgNavig[0]->toolTip(), QStringLiteral("Ajuster la taille de la liste"));

    ApplyToolTips(main.get(), false);
    for (tlmControl* c : tipped)
        EXPECT_TRUE(c->toolTip().isEmpty()) << c->objectName().toStdString();
    // The tag keeps the text for the next time.
    EXPECT_EQ(host::tag(main->cmdSearch), QStringLiteral("Lancer la recherche"));
}
