// The main window's controls as the window creates them, before any of its code runs:
// one row a control, naming the member that holds it, its container, its design place,
// its start flags, captions and tool tip. Code then places, shows and re-colours them.
#include "mainwindow/frmmain.h"

#include "controls/tlmbmparrow.h"
#include "controls/tlmdragger.h"
#include "controls/tlmmaskpicture.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "controls/tlmzoom.h"
#include "host/controls.h"
#include "host/designslot.h"
#include "host/form.h"
#include "host/lineshape.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmclassif.h"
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
#include "panels/tlmephemeride.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <cmath>

namespace {

// A row's flags: how the control starts, and which shape a line shape draws.
enum Flags : unsigned { Shown = 0, Hidden = 1, Disabled = 2, Rectangle = 4 };

using Control = host::design::Slot<frmMain>;
// Ctl(member) names one control field of frmMain, and Ctl(member, n) one element of a control
// array. The slot it builds supplies what createControls uses: a widget accessor, a factory, a
// binder, the name and the index. The #undef after the table keeps this short name local to it.
#define Ctl(member, ...) TALMORA_DESIGN_SLOT(frmMain, member, __VA_ARGS__)
// Rows whose container is Window are placed straight on the form. createControls falls back to the
// form itself whenever a container slot has no widget accessor.
constexpr Control Window{};

// One control of the design. The caption, captionToggle and tip fields are null when the row gives
// none, and createControls then leaves that text of the control alone. The flags combine the Flags
// bits; for example, Hidden | Disabled is 3.
struct Row {
    Control control;
    // The control that holds this one, or Window for the form.
    Control container;
    double place[4]; // left, top, width, height in pixels (lines: x1, y1, x2, y2)
    unsigned flags = Shown;
    const char* caption = nullptr;       // UTF-8
    const char* captionToggle = nullptr; // caption of a toggle's pressed state
    const char* tip = nullptr;           // the tool tip, kept in the tag
};

// Design places are pixels at 15 twips a pixel, rounded halves to even; lines give their two
// end points. A container comes before what it holds.
// clang-format off
const Row kDesign[] = {
    {Ctl(imgCourbeG), Window, {-1, 0, 219, 113}, Shown},
    {Ctl(cmdSection), Ctl(imgCourbeG), {0, 0, 180, 21.3}, Shown},
    {Ctl(cmdNavShow), Ctl(imgCourbeG), {5, 52, 26, 26}, Shown, nullptr, nullptr, "Ouvrir/Fermer le navigateur (F9)"},
    {Ctl(imgNavShowDis), Ctl(imgCourbeG), {6, 59, 12, 14}, Shown},
    {Ctl(cmdNavList, 0), Ctl(imgCourbeG), {4, 85, 12, 13}, Shown, nullptr, nullptr, "Aller au document précédent lié aux résultats (F5)"},
    {Ctl(cmdNavList, 1), Ctl(imgCourbeG), {19, 85, 12, 13}, Shown, nullptr, nullptr, "Aller au document suivant lié aux résultats (F6)"},
    {Ctl(cadreTxtSearch), Ctl(imgCourbeG), {6, 5, 133, 18}, Rectangle},
    {Ctl(frmSearchIndent), Window, {6, 6, 131, 16}, Shown},
    {Ctl(txtSearch), Window, {12, 7, 125, 14}, Shown, nullptr, nullptr, "Taper le(s) mot(s) de votre requête"},
    {Ctl(cmdSearch), Window, {5, 29, 55, 16}, Shown, "chercher", nullptr, "Lancer la recherche"},
    {Ctl(cmdHistReq), Window, {138, 5, 20, 18}, Disabled, nullptr, nullptr, "Afficher les requêtes précédentes"},
    {Ctl(lblRub), Window, {0, 24, 123, 18}, Hidden},
    {Ctl(cmdRub), Window, {0, 24, 123, 18}, Hidden, "<Rubrique>", nullptr, "Changer de mode d'exploration"},
    {Ctl(aclList), Window, {22, 101, 192, 19}, Hidden},
    {Ctl(ppRub), Window, {463, 78, 135, 65}, Hidden},
    {Ctl(cmdNav), Window, {351, 0, 61, 21}, Shown, "Parcours", nullptr, "Choisir un parcours"},
    {Ctl(cmdNavHist, 0), Window, {422, 4, 14, 12}, Disabled, nullptr, nullptr, "Revenir au document précédent"},
    {Ctl(cmdHist), Window, {439, -1, 57, 22}, Disabled, "Historique", nullptr, "Consulter l'historique des documents"},
    {Ctl(cmdNavHist, 1), Window, {499, 4, 14, 12}, Disabled, nullptr, nullptr, "Aller au document suivant"},
    {Ctl(cmdFind), Window, {521, 0, 92, 21}, Shown, "Rechercher", nullptr, "Recherches spécifiques"},
    {Ctl(cmdTool), Window, {623, 0, 42, 21}, Shown, "Outils", nullptr, "Utiliser les outils"},
    {Ctl(cmdPanierAdd, 0), Window, {669, 0, 33, 21}, Hidden, nullptr, nullptr, "Ajouter au dossier personnel"},
    {Ctl(cmdPanierAdd, 1), Window, {678, 0, 33, 21}, Shown, nullptr, nullptr, "Ajouter au dossier personnel"},
    {Ctl(cmdPanier), Window, {701, 0, 83, 21}, Shown, "Mes archives", nullptr, "Déplier le dossier personnel"},
    {Ctl(imgCourbeD), Window, {217, 0, 134, 22}, Shown},
    {Ctl(Line1), Ctl(imgCourbeD), {0, 15, 0, 26.7}, Shown},
    {Ctl(ppNav), Window, {473, 62, 146, 65}, Hidden},
    {Ctl(ppHistReq), Window, {468.7, 55, 146, 65}, Hidden},
    {Ctl(ppHist), Window, {482, 50, 146, 65}, Hidden},
    {Ctl(ppFind), Window, {495, 39, 146, 65}, Hidden},
    {Ctl(ppTool), Window, {508, 31, 146, 65}, Hidden},
    {Ctl(lblTitle), Window, {284, 24, 168, 25}, Hidden},
    {Ctl(lblAuthor), Window, {367, 74, 56, 14}, Hidden, "Auteur(s) : "},
    {Ctl(cmdAuthor), Window, {423, 68, 99, 21}, Hidden, "plusieurs auteurs", nullptr, "Découvrir le(s) auteur(s)"},
    {Ctl(ppAuthor), Window, {411, 87, 146, 65}, Hidden},
    {Ctl(cmdDocLinks, 0), Window, {408, 744, 185, 37}, Hidden, "Assistant de navigation"},
    {Ctl(cmdDocLinks, 1), Window, {696, 40, 185, 33}, Hidden, "Assistant de navigation"},
    {Ctl(cmdMedias), Window, {225, 21, 40, 26}, Hidden, nullptr, nullptr, "Afficher les médias de l'article"},
    {Ctl(cmdSom), Window, {657, 675, 64, 25}, Hidden, "Sommaire"},
    {Ctl(cmdSources), Window, {738, 677, 54, 23}, Hidden, "Sources"},
    {Ctl(cmdChronologie), Window, {666, 708, 94, 23}, Hidden, "Chronologie"},
    {Ctl(cmdMvZoom), Window, {701, 92, 76, 25}, Hidden, "Loupe"},
    {Ctl(ppMvZoom), Window, {477, 574, 153, 65}, Hidden},
    {Ctl(cmdMedZoom), Window, {782, 88, 76, 25}, Hidden, "Loupe"},
    {Ctl(cmdLegende), Window, {720, 122, 88, 33}, Hidden, "Légende"},
    {Ctl(cmdPlay), Window, {720, 160, 80, 25}, Hidden, "Lecture", "Pause"},
    {Ctl(cmdStop), Window, {808, 160, 67, 25}, Hidden, "Stop"},
    {Ctl(cmdInteractivite), Window, {736, 190, 133, 25}, Hidden, "Avec interactivité", "Sans interactivité"},
    {Ctl(cmdPlaySon), Window, {736, 216, 78, 25}, Hidden, "Jouer", "Arrêter"},
    {Ctl(cmdAnalyse), Window, {728, 248, 127, 25}, Hidden, "Analyse d'œuvre", nullptr, "Faire apparaître/disparaître l'analyse d'oeuvre"},
    {Ctl(cmdPlayCommentaire), Window, {728, 305, 112, 25}, Hidden, "Commentaires"},
    {Ctl(cmdPlayLabo), Window, {710, 430, 130, 22}, Hidden, "Jouer l'expérience"},
    {Ctl(backCmdZoom), Window, {450, 505, 112, 24}, Hidden},
    {Ctl(cmdZoom), Ctl(backCmdZoom), {14, 7, 82, 10}, Shown},
    {Ctl(frmBackCmdFrames), Window, {718, 276, 89, 20}, Hidden, nullptr, nullptr, "Consulter les différents niveaux du dessin affiché"},
    {Ctl(cmdFrames, 0), Ctl(frmBackCmdFrames), {11, 5, 10, 10}, Shown, nullptr, nullptr, "Consulter les différents niveaux du dessin affiché"},
    {Ctl(cmdFrames, 1), Ctl(frmBackCmdFrames), {68, 5, 10, 10}, Shown, nullptr, nullptr, "Consulter les différents niveaux du dessin affiché"},
    {Ctl(lblBackCmdFrames), Ctl(frmBackCmdFrames), {26, 3, 39, 14}, Shown, "Dessins", nullptr, "Consulter les différents niveaux du dessin affiché"},
    {Ctl(cmdFicheEconomie), Window, {728, 359, 100, 22}, Hidden, "Économie", nullptr, "Afficher les principales données économiques du pays"},
    {Ctl(cmdFichePays), Window, {720, 336, 115, 21}, Hidden, "Fiche Pays", nullptr, "Afficher la fiche d'identité du pays"},
    {Ctl(cmdAtlasFrames, 0), Window, {695, 380, 73, 20}, Hidden, "Villes", nullptr, "Afficher la carte des principales villes du pays"},
    {Ctl(cmdAtlasFrames, 1), Window, {696, 402, 102, 23}, Hidden, "Circonscriptions", nullptr, "Afficher la carte administrative du pays"},
    {Ctl(cmdAtlasFrames, 2), Window, {718, 462, 79, 19}, Hidden, "Relief", nullptr, "Afficher la carte physique du pays"},
    {Ctl(cmdSciencesInternet), Window, {277, 488, 88, 33}, Hidden, "Actualités"},
    {Ctl(frmCmdHilites), Window, {714, 499, 87, 24}, Hidden},
    {Ctl(cmdHilitesOF), Ctl(frmCmdHilites), {12, 3, 64, 18}, Shown, "Surbrillance"},
    {Ctl(cmdHilites, 0), Ctl(frmCmdHilites), {3, 3, 9, 17}, Shown},
    {Ctl(cmdHilites, 1), Ctl(frmCmdHilites), {75, 3, 9, 17}, Shown},
    {Ctl(frmCmdnHilites), Window, {576, 501, 87, 24}, Hidden},
    {Ctl(cmdHilitesMediaOF), Ctl(frmCmdnHilites), {12, 3, 65, 18}, Shown, "Surbrillance"},
    {Ctl(cmdHilites, 2), Ctl(frmCmdnHilites), {3, 3, 9, 17}, Shown},
    {Ctl(cmdHilites, 3), Ctl(frmCmdnHilites), {75, 3, 9.3, 17}, Shown},
    {Ctl(swfTL), Window, {95, 145, 276, 50}, Hidden},
    {Ctl(frmSearchYear), Window, {249, 533, 198, 22}, Hidden},
    {Ctl(lblSearchYear), Ctl(frmSearchYear), {8, 4, 64, 17}, Shown, "une année :"},
    {Ctl(shapeTxtSearchYear), Ctl(frmSearchYear), {70, 2, 96, 18}, Rectangle},
    {Ctl(txtSearchYear), Ctl(frmSearchYear), {71, 4, 91, 15}, Shown},
    {Ctl(cmdSearchYear), Ctl(frmSearchYear), {166, 3, 25, 16}, Shown, "OK"},
    {Ctl(frmSelectKeyword), Window, {11, 548, 131, 22}, Hidden},
    {Ctl(lblSelectKeyword), Ctl(frmSelectKeyword), {8, 4, 117, 17}, Shown, "Rechercher un mot clé :"},
    {Ctl(aclKeywords), Window, {142, 550, 200, 18}, Shown},
    {Ctl(cmdChronoFilter, 0), Window, {584, 532, 76, 25}, Hidden, "Filtre 0"},
    {Ctl(cmdChronoFilter, 1), Window, {667, 532, 76, 25}, Hidden, "Filtre 1"},
    {Ctl(cmdChronoFilter, 2), Window, {725, 563, 76, 25}, Hidden, "Filtre 2"},
    {Ctl(cmdChronoFilter, 3), Window, {642, 573, 76, 25}, Hidden, "Filtre 3"},
    {Ctl(cmdChronoFilter, 4), Window, {658, 607, 76, 25}, Hidden, "Filtre 4"},
    {Ctl(cmdChronoFilter, 5), Window, {661, 636, 76, 25}, Hidden, "Filtre 5"},
    {Ctl(ppChronoFilter, 0), Window, {483, 650, 153, 65}, Hidden},
    {Ctl(ppChronoFilter, 1), Window, {0, 0, 153, 65}, Hidden},
    {Ctl(ppChronoFilter, 2), Window, {0, 0, 153, 65}, Hidden},
    {Ctl(ppChronoFilter, 3), Window, {0, 0, 153, 65}, Hidden},
    {Ctl(ppChronoFilter, 4), Window, {0, 0, 153, 65}, Hidden},
    {Ctl(ppChronoFilter, 5), Window, {0, 0, 153, 65}, Hidden},
    {Ctl(cmdChronoStopFilter), Window, {110, 60, 101, 14}, Hidden, "Annuler la sélection"},
    {Ctl(frmChronoMove), Window, {199, 131, 41, 19}, Hidden},
    {Ctl(cmdChronoPrevious), Ctl(frmChronoMove), {9, 1, 9, 17}, Shown},
    {Ctl(cmdChronoNext), Ctl(frmChronoMove), {23, 1, 9, 17}, Shown},
    {Ctl(qzChrono), Window, {34, 574, 389, 125}, Hidden},
    {Ctl(frmNavig, 0), Window, {0, 17, 218, 135}, Hidden},
    {Ctl(cmdSearchAgain), Ctl(frmNavig, 0), {94, 51, 118, 13}, Disabled, "Préciser la recherche"},
    {Ctl(cmdSearchInternet), Ctl(frmNavig, 0), {83, 63, 129, 13}, Disabled, "Rechercher sur Internet"},
    {Ctl(cmdPlanisphere), Ctl(frmNavig, 0), {58, 63, 154, 14}, Disabled, "Retour au planisphère"},
    {Ctl(frmResCount), Ctl(frmNavig, 0), {0, 108, 215, 25}, Shown},
    {Ctl(cmdFiltrer), Ctl(frmResCount), {170, 0, 25, 25}, Disabled, nullptr, nullptr, "Filtrer selon le type"},
    {Ctl(cmdNavig), Ctl(frmResCount), {196.7, 7, 13, 11}, Shown, nullptr, nullptr, "Afficher la liste de tous les documents/Afficher la liste des médias"},
    {Ctl(lblResCount), Ctl(frmResCount), {26, 6, 3, 14}, Shown},
    {Ctl(Ln, 0), Ctl(frmNavig, 0), {0, 80, 218, 80}, Shown},
    {Ctl(Ln, 1), Ctl(frmNavig, 0), {217.3, 0, 217.3, 166.7}, Shown},
    {Ctl(Ln, 2), Ctl(frmNavig, 0), {0, 106, 218, 106}, Shown},
    {Ctl(Ln, 3), Ctl(frmNavig, 0), {13, 93, 22, 93}, Shown},
    {Ctl(Ln, 4), Ctl(frmNavig, 0), {13, 93, 13, 106}, Shown},
    {Ctl(Ln, 5), Ctl(frmResCount), {13, 0, 13, 12}, Shown},
    {Ctl(Ln, 6), Ctl(frmResCount), {13, 12, 22, 12}, Shown},
    {Ctl(Ln, 7), Ctl(frmResCount), {22, 6, 22, 18}, Shown},
    {Ctl(frmNavig, 1), Window, {0, 152, 278, 234}, Hidden},
    {Ctl(classif), Ctl(frmNavig, 1), {2, 198, 13, 30}, Shown},
    {Ctl(frmAtlas), Ctl(frmNavig, 1), {19, -1, 250, 198}, Hidden},
    {Ctl(tltList), Ctl(frmNavig, 1), {41, 32, 159, 100}, Shown},
    {Ctl(plList), Ctl(frmNavig, 1), {344, 24, 199, 101}, Hidden},
    {Ctl(drgNavig, 0), Window, {0, 462, 220, 17}, Hidden, nullptr, nullptr, "Ajuster la taille de la liste"},
    {Ctl(drgNavig, 1), Window, {218, 97, 163, 27}, Hidden},
    {Ctl(ephAccueil), Window, {-1, 0, 218, 542}, Hidden},
    {Ctl(frmArticle), Window, {239, 164, 324, 228}, Hidden},
    {Ctl(mvArticle), Ctl(frmArticle), {0, 0, 468, 332}, Shown},
    {Ctl(qzGraph), Window, {281, 97, 98, 120}, Hidden},
    {Ctl(picAMP), Window, {212, 301, 230, 142}, Hidden},
    {Ctl(swfAMP), Window, {16, 408, 30, 45}, Hidden},
    {Ctl(frmWMP), Window, {800, 459, 30, 29}, Hidden},
    {Ctl(wmpAMP), Ctl(frmWMP), {0, 0, 450, 435}, Shown},
    {Ctl(swdAMP), Window, {138, 293, 145, 33}, Hidden},
    {Ctl(plMedia), Window, {0, 309, 210, 93}, Hidden},
    {Ctl(lblCopyright), Window, {239, 464, 103, 42}, Hidden},
    {Ctl(cmdPrint), Window, {110, 74, 101, 14}, Hidden, "Imprimer"},
    {Ctl(cmdDefinir), Window, {110, 60, 101, 14}, Hidden, "Dictionnaire"},
    {Ctl(Lnform, 0), Window, {0, 0, 0, 0}, Shown},
    {Ctl(Lnform, 1), Window, {0, 0, 0, 0}, Shown},
    {Ctl(Lnform, 2), Window, {0, 0, 0, 0}, Shown},
    {Ctl(Lnform, 3), Window, {0, 0, 0, 0}, Shown},
    {Ctl(Lnform, 4), Window, {0, 0, 0, 0}, Shown},
    {Ctl(Lnform, 5), Window, {0, 0, 0, 0}, Shown},
    {Ctl(Lnform, 6), Window, {0, 0, 0, 0}, Shown},
};
// clang-format on

#undef Ctl

QRect designRect(const Row& d) {
    const auto pixels = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    return QRect(pixels(d.place[0]), pixels(d.place[1]), pixels(d.place[2]), pixels(d.place[3]));
}

} // namespace

// Walks kDesign in order. Each row's control is created under its container, bound to its member
// and named after it. Line shapes then take only their geometry; every other control also gets its
// index, design rectangle, start flags, captions and tool-tip tag. After the table, it builds the
// article viewer's and the media player's context menus.
void frmMain::createControls() {
    for (const Row& d : kDesign) {
        // The container is resolved through its slot, which reads a control bound by an earlier
        // row. This is why the table lists each container before what it holds. Q_ASSERT checks,
        // in debug builds, that a parent was found.
        QWidget* parent = d.container.widget ? d.container.widget(*this) : this;
        Q_ASSERT(parent);
        // A control that holds controls of the window is one of the window's containers.
        if (parent != this)
            host::setControlContainer(parent, true);
        // The Rectangle flag goes to the factory, so a line shape is built as a rectangle instead
        // of a line. For example, shapeTxtSearchYear {70, 2, 96, 18} becomes a 96×18 box. Every
        // other factory receives the flag too.
        QObject* o = d.control.create(parent, (d.flags & Rectangle) != 0);
        // Binding happens right after creation. A later row whose container is this control can
        // then resolve it through its slot.
        d.control.bind(*this, o);
        o->setObjectName(QLatin1String(d.control.name));
        // Line shapes stop here: they get no index, visibility, enabled state, caption or tip, so
        // Rectangle is the only flag that affects them. For a line, the rectangle's width and
        // height fields carry x2 and y2. Ln 3 {13, 93, 22, 93} thus runs from (13, 93) to (22,
        // 93), and Line1's 26.7 rounds to an end at y 27.
        if (auto* shape = qobject_cast<host::LineShape*>(o)) {
            const QRect r = designRect(d);
            if (shape->kind() == host::LineShape::Kind::Line)
                shape->setLine(r.left(), r.top(), r.width(), r.height());
            else
                shape->setRect(r);
            continue;
        }
        auto* w = static_cast<QWidget*>(o);
        // A negative index means the row names a single control. Rows written Ctl(member, n), such
        // as cmdHilites 0 to 3, each store their n on the widget.
        if (d.control.index >= 0)
            host::setControlIndex(w, d.control.index);
        // The geometry is relative to the parent container, not the window. cmdZoom {14, 7, 82,
        // 10} sits 14 pixels in from backCmdZoom's left edge, and mvArticle at {0, 0} fills
        // frmArticle from its corner.
        w->setGeometry(designRect(d));
        // Hidden and Disabled are independent bits. Most rows start hidden and enabled, while
        // cmdHistReq starts shown and disabled, and cmdSearchAgain, inside the hidden frmNavig 0,
        // starts disabled.
        if (d.flags & Hidden)
            w->hide();
        if (d.flags & Disabled)
            w->setEnabled(false);
        // An absent or empty caption leaves the control's own text untouched rather than clearing
        // it.
        const QString caption = d.caption ? QString::fromUtf8(d.caption) : QString();
        if (!caption.isEmpty()) {
            // Only a tlmSimpleButton or a QLabel takes a caption, and the button test comes first.
            // A caption on any other kind of control is dropped. For example, cmdSearch gets
            // "chercher" and lblSearchYear gets "une année :".
            if (auto* b = qobject_cast<tlmSimpleButton*>(w))
                b->setCaption(caption);
            else if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(caption);
        }
        // This is applied even when the normal caption is missing, but only to a tlmSimpleButton.
        // For example, cmdPlay gets "Lecture" with "Pause" as its pressed caption.
        if (d.captionToggle)
            if (auto* b = qobject_cast<tlmSimpleButton*>(w))
                b->setCaptionToggle(QString::fromUtf8(d.captionToggle));
        // The tag is set only when the row has a tip, so a control without one keeps whatever tag
        // it already had.
        if (d.tip)
            host::setTag(w, QString::fromUtf8(d.tip));
    }

    // The article viewer's context menu holds three actions, kept in mnuMV_Copy, mnuMV_Define and
    // mnuMV_Search. They are built here instead of in kDesign because a menu action has no design
    // place to apply.
    mnuMV = new QMenu(QStringLiteral("Popup Mediaview"), this);
    mnuMV->setObjectName(QStringLiteral("mnuMV"));
    mnuMV_Copy = mnuMV->addAction(QStringLiteral("&Copier"));
    mnuMV_Copy->setObjectName(QStringLiteral("mnuMV_Copy"));
    mnuMV_Define = mnuMV->addAction(QStringLiteral("&Définir"));
    mnuMV_Define->setObjectName(QStringLiteral("mnuMV_Define"));
    mnuMV_Search = mnuMV->addAction(QStringLiteral("&Rechercher"));
    mnuMV_Search->setObjectName(QStringLiteral("mnuMV_Search"));

    // The media player's context menu. The three zoom actions share one object name and carry
    // their position, 0 to 2, in the "index" property, much as the design's control arrays carry a
    // control index. A separator and the full-screen action follow them.
    mnuWMP = new QMenu(QStringLiteral("Popup WMP"), this);
    mnuWMP->setObjectName(QStringLiteral("mnuWMP"));
    const char* zooms[] = {"Zoom avant", "Zoom arrière", "Afficher tout"};
    // The loop writes mnuWMP_Zoom[0] to [2] from the three entries of zooms, so both must hold at
    // least three elements.
    for (int i = 0; i < 3; ++i) {
        mnuWMP_Zoom[i] = mnuWMP->addAction(QString::fromUtf8(zooms[i]));
        mnuWMP_Zoom[i]->setObjectName(QStringLiteral("mnuWMP_Zoom"));
        mnuWMP_Zoom[i]->setProperty("index", i);
    }
    mnuWMP_Sep = mnuWMP->addSeparator();
    mnuWMP_Sep->setObjectName(QStringLiteral("mnuWMP_Sep"));
    mnuWMP_FullScreen = mnuWMP->addAction(QStringLiteral("Plein écran"));
    mnuWMP_FullScreen->setObjectName(QStringLiteral("mnuWMP_FullScreen"));
}
