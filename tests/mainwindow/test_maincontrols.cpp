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
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/frmmain.h"
#include "panels/tlmephemeride.h"
#include "support/testing.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

using testing_support::grabImage;

namespace {

// How a control starts.
enum class Start { Shown, Hidden, Disabled };
using enum Start;

// One row of the table below, naming a control by its object name and, for members of a control
// array, by its position. A null caption, toggle caption or tip means the control must show an
// empty one, because the tests turn null into an empty QString before comparing. Both the creation
// test and the tool-tip test walk these rows.
struct Expected {
    const char* name;
    // -1 for a lone control, found with findChild; 0 or more for a member of a control array,
    // found through host::controlAt. host::controlIndex of the widget must give back this same
    // value.
    int index;
    // Shown expects the widget not hidden and enabled, Hidden expects it hidden yet still enabled,
    // and Disabled expects it not hidden but disabled. For example, lblSearchYear is Shown even
    // though its frame frmSearchYear is Hidden, because only the widget's own flag is checked.
    Start start;
    // Compared with Caption() on a tlmSimpleButton and with text() on a QLabel. On any other kind
    // of widget it must be null, or the test fails.
    const char* caption = nullptr;
    // Checked only on tlmSimpleButton, against CaptionToggle(); for example, cmdPlay reads
    // "Lecture" off and "Pause" on.
    const char* captionToggle = nullptr;
    // Compared with host::tag(w), the text that ApplyToolTips copies into tool tips and clears
    // again, as the last test shows.
    const char* tip = nullptr;
};

// What a reader sees of each control as the window starts: shown or not, enabled or not,
// its captions and its tool tip.
// clang-format off
const Expected kControls[] = {
    {"imgCourbeG", -1, Shown},
    {"cmdSection", -1, Shown},
    {"cmdNavShow", -1, Shown, nullptr, nullptr, "Ouvrir/Fermer le navigateur (F9)"},
    {"imgNavShowDis", -1, Shown},
    {"cmdNavList", 0, Shown, nullptr, nullptr, "Aller au document précédent lié aux résultats (F5)"},
    {"cmdNavList", 1, Shown, nullptr, nullptr, "Aller au document suivant lié aux résultats (F6)"},
    {"frmSearchIndent", -1, Shown},
    {"txtSearch", -1, Shown, nullptr, nullptr, "Taper le(s) mot(s) de votre requête"},
    {"cmdSearch", -1, Shown, "chercher", nullptr, "Lancer la recherche"},
    {"cmdHistReq", -1, Disabled, nullptr, nullptr, "Afficher les requêtes précédentes"},
    {"lblRub", -1, Hidden},
    {"cmdRub", -1, Hidden, "<Rubrique>", nullptr, "Changer de mode d'exploration"},
    {"aclList", -1, Hidden},
    {"ppRub", -1, Hidden},
    {"cmdNav", -1, Shown, "Parcours", nullptr, "Choisir un parcours"},
    {"cmdNavHist", 0, Disabled, nullptr, nullptr, "Revenir au document précédent"},
    {"cmdHist", -1, Disabled, "Historique", nullptr, "Consulter l'historique des documents"},
    {"cmdNavHist", 1, Disabled, nullptr, nullptr, "Aller au document suivant"},
    {"cmdFind", -1, Shown, "Rechercher", nullptr, "Recherches spécifiques"},
    {"cmdTool", -1, Shown, "Outils", nullptr, "Utiliser les outils"},
    {"cmdPanierAdd", 0, Hidden, nullptr, nullptr, "Ajouter au dossier personnel"},
    {"cmdPanierAdd", 1, Shown, nullptr, nullptr, "Ajouter au dossier personnel"},
    {"cmdPanier", -1, Shown, "Mes archives", nullptr, "Déplier le dossier personnel"},
    {"imgCourbeD", -1, Shown},
    {"ppNav", -1, Hidden},
    {"ppHistReq", -1, Hidden},
    {"ppHist", -1, Hidden},
    {"ppFind", -1, Hidden},
    {"ppTool", -1, Hidden},
    {"lblTitle", -1, Hidden},
    {"lblAuthor", -1, Hidden, "Auteur(s) : "},
    {"cmdAuthor", -1, Hidden, "plusieurs auteurs", nullptr, "Découvrir le(s) auteur(s)"},
    {"ppAuthor", -1, Hidden},
    {"cmdDocLinks", 0, Hidden, "Assistant de navigation"},
    {"cmdDocLinks", 1, Hidden, "Assistant de navigation"},
    {"cmdMedias", -1, Hidden, nullptr, nullptr, "Afficher les médias de l'article"},
    {"cmdSom", -1, Hidden, "Sommaire"},
    {"cmdSources", -1, Hidden, "Sources"},
    {"cmdChronologie", -1, Hidden, "Chronologie"},
    {"cmdMvZoom", -1, Hidden, "Loupe"},
    {"ppMvZoom", -1, Hidden},
    {"cmdMedZoom", -1, Hidden, "Loupe"},
    {"cmdLegende", -1, Hidden, "Légende"},
    {"cmdPlay", -1, Hidden, "Lecture", "Pause"},
    {"cmdStop", -1, Hidden, "Stop"},
    {"cmdInteractivite", -1, Hidden, "Avec interactivité", "Sans interactivité"},
    {"cmdPlaySon", -1, Hidden, "Jouer", "Arrêter"},
    {"cmdAnalyse", -1, Hidden, "Analyse d'œuvre", nullptr, "Faire apparaître/disparaître l'analyse d'oeuvre"},
    {"cmdPlayCommentaire", -1, Hidden, "Commentaires"},
    {"cmdPlayLabo", -1, Hidden, "Jouer l'expérience"},
    {"backCmdZoom", -1, Hidden},
    {"cmdZoom", -1, Shown},
    {"frmBackCmdFrames", -1, Hidden, nullptr, nullptr, "Consulter les différents niveaux du dessin affiché"},
    {"cmdFrames", 0, Shown, nullptr, nullptr, "Consulter les différents niveaux du dessin affiché"},
    {"cmdFrames", 1, Shown, nullptr, nullptr, "Consulter les différents niveaux du dessin affiché"},
    {"lblBackCmdFrames", -1, Shown, "Dessins", nullptr, "Consulter les différents niveaux du dessin affiché"},
    {"cmdFicheEconomie", -1, Hidden, "Économie", nullptr, "Afficher les principales données économiques du pays"},
    {"cmdFichePays", -1, Hidden, "Fiche Pays", nullptr, "Afficher la fiche d'identité du pays"},
    {"cmdAtlasFrames", 0, Hidden, "Villes", nullptr, "Afficher la carte des principales villes du pays"},
    {"cmdAtlasFrames", 1, Hidden, "Circonscriptions", nullptr, "Afficher la carte administrative du pays"},
    {"cmdAtlasFrames", 2, Hidden, "Relief", nullptr, "Afficher la carte physique du pays"},
    {"cmdSciencesInternet", -1, Hidden, "Actualités"},
    {"frmCmdHilites", -1, Hidden},
    {"cmdHilitesOF", -1, Shown, "Surbrillance"},
    {"cmdHilites", 0, Shown},
    {"cmdHilites", 1, Shown},
    {"frmCmdnHilites", -1, Hidden},
    {"cmdHilitesMediaOF", -1, Shown, "Surbrillance"},
    {"cmdHilites", 2, Shown},
    {"cmdHilites", 3, Shown},
    {"swfTL", -1, Hidden},
    {"frmSearchYear", -1, Hidden},
    {"lblSearchYear", -1, Shown, "une année :"},
    {"txtSearchYear", -1, Shown},
    {"cmdSearchYear", -1, Shown, "OK"},
    {"frmSelectKeyword", -1, Hidden},
    {"lblSelectKeyword", -1, Shown, "Rechercher un mot clé :"},
    {"aclKeywords", -1, Shown},
    {"cmdChronoFilter", 0, Hidden, "Filtre 0"},
    {"cmdChronoFilter", 1, Hidden, "Filtre 1"},
    {"cmdChronoFilter", 2, Hidden, "Filtre 2"},
    {"cmdChronoFilter", 3, Hidden, "Filtre 3"},
    {"cmdChronoFilter", 4, Hidden, "Filtre 4"},
    {"cmdChronoFilter", 5, Hidden, "Filtre 5"},
    {"ppChronoFilter", 0, Hidden},
    {"ppChronoFilter", 1, Hidden},
    {"ppChronoFilter", 2, Hidden},
    {"ppChronoFilter", 3, Hidden},
    {"ppChronoFilter", 4, Hidden},
    {"ppChronoFilter", 5, Hidden},
    {"cmdChronoStopFilter", -1, Hidden, "Annuler la sélection"},
    {"frmChronoMove", -1, Hidden},
    {"cmdChronoPrevious", -1, Shown},
    {"cmdChronoNext", -1, Shown},
    {"qzChrono", -1, Hidden},
    {"frmNavig", 0, Hidden},
    {"cmdSearchAgain", -1, Disabled, "Préciser la recherche"},
    {"cmdSearchInternet", -1, Disabled, "Rechercher sur Internet"},
    {"cmdPlanisphere", -1, Disabled, "Retour au planisphère"},
    {"frmResCount", -1, Shown},
    {"cmdFiltrer", -1, Disabled, nullptr, nullptr, "Filtrer selon le type"},
    {"cmdNavig", -1, Shown, nullptr, nullptr, "Afficher la liste de tous les documents/Afficher la liste des médias"},
    {"lblResCount", -1, Shown},
    {"frmNavig", 1, Hidden},
    {"classif", -1, Shown},
    {"frmAtlas", -1, Hidden},
    {"tltList", -1, Shown},
    {"plList", -1, Hidden},
    {"drgNavig", 0, Hidden, nullptr, nullptr, "Ajuster la taille de la liste"},
    {"drgNavig", 1, Hidden},
    {"ephAccueil", -1, Hidden},
    {"frmArticle", -1, Hidden},
    {"mvArticle", -1, Shown},
    {"qzGraph", -1, Hidden},
    {"picAMP", -1, Hidden},
    {"swfAMP", -1, Hidden},
    {"frmWMP", -1, Hidden},
    {"wmpAMP", -1, Shown},
    {"swdAMP", -1, Hidden},
    {"plMedia", -1, Hidden},
    {"lblCopyright", -1, Hidden},
    {"cmdPrint", -1, Hidden, "Imprimer"},
    {"cmdDefinir", -1, Hidden, "Dictionnaire"},
};
// clang-format on

QString key(const QString& name, int index) {
    // Builds the name used in traces and in the string lists of the toggle and picture tests:
    // key("cmdNavList", 1) gives "cmdNavList(1)" and key("cmdSearch", -1) gives "cmdSearch". The
    // list entries must be written in exactly this form to match.
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

// Each test gets a newly built frmMain. The fixture neither shows it nor runs the event loop, so
// the tests see the state the constructor leaves behind.
class MainControls : public ::testing::Test {
protected:
    // A fresh window for every test, so changes one test makes (setValue, setCaption, setState,
    // AddItem, ApplyToolTips) never carry over into the next.
    void SetUp() override { main = std::make_unique<frmMain>(); }

    // Resolves a table row to a widget. An empty name stands for the window itself, which the
    // places test uses as the container "". An index of 0 or more goes through host::controlAt;
    // otherwise findChild searches all descendants and returns nullptr when nothing matches, which
    // the callers assert against.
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

    // Owned here and destroyed with the fixture; Qt parenting deletes every child control along
    // with it.
    std::unique_ptr<frmMain> main;
};

// Grabs the widget's current rendering and turns one pixel into a host::ColorRef, so expectations
// share the integer form of the controls' colour getters. The grab happens on each call, so it
// reflects whatever state the test has just set.
host::ColorRef colorAt(QWidget* w, int x, int y) {
    return host::fromQColor(grabImage(w).pixelColor(x, y));
}

// Checks every row of kControls: that the control exists, its index, its hidden and enabled flags,
// its captions and its tag.
TEST_F(MainControls, EveryControlAsTheDesignCreatesIt) {
    for (const Expected& e : kControls) {
        const QString name = QString::fromUtf8(e.name);
        // Failure messages then carry the row's key, for example "cmdAtlasFrames(2)", since names
        // repeat across array members.
        SCOPED_TRACE(key(name, e.index).toStdString());
        QWidget* w = widget(name, e.index);
        // The remaining checks dereference w, so a missing control stops the test here instead of
        // crashing.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(host::controlIndex(w), e.index);
        // isHidden reads the widget's own hidden flag, so a control inside a hidden frame can
        // still count as shown.
        EXPECT_EQ(w->isHidden(), e.start == Hidden);
        // The picture viewer is created disabled and enables itself when first shown.
        const bool enablesOnShow = name == QLatin1String("picAMP");
        // picAMP is the one exception: the expectation becomes false even though its row says
        // Hidden, which would otherwise expect it enabled.
        EXPECT_EQ(w->isEnabled(), e.start != Disabled && !enablesOnShow);
        const QString caption = e.caption ? QString::fromUtf8(e.caption) : QString();
        const QString toggle = e.captionToggle ? QString::fromUtf8(e.captionToggle) : QString();
        // Buttons are tried first and labels next. Anything else must have a null caption in its
        // row, so a caption given to such a widget fails at the else branch.
        if (auto* b = qobject_cast<tlmSimpleButton*>(w)) {
            EXPECT_EQ(b->Caption(), caption);
            EXPECT_EQ(b->CaptionToggle(), toggle);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(l->text(), caption);
        } else {
            EXPECT_TRUE(caption.isEmpty());
        }
        // Every row compares the tag, so a row with no tip requires the tag to be empty as well.
        EXPECT_EQ(host::tag(w), e.tip ? QString::fromUtf8(e.tip) : QString());
    }
}

// Each entry gives a control, the container it must be parented to (found by the same lookup,
// where "" means the window) and its geometry relative to that container.
TEST_F(MainControls, ControlsStandAtTheirDesignPlaces) {
    // A few places the reader finds things by, in their containers ("": the window); design
    // places are rounded to whole pixels, halves to even.
    const struct {
        // With index, identifies the control just as a kControls row does.
        const char* name;
        int index;
        // Object name of the expected parent; container and containerIndex are resolved by
        // widget() like the control itself.
        const char* container;
        int containerIndex;
        // Parent-relative rectangle after rounding; for example, cmdNavig stands at 196.7 in the
        // design and so at x = 197.
        QRect place;
    } widgets[] = {
        {"txtSearch", -1, "", -1, {12, 7, 125, 14}},
        {"cmdSearch", -1, "", -1, {5, 29, 55, 16}},
        {"cmdSection", -1, "imgCourbeG", -1, {0, 0, 180, 21}}, // 21.3 high
        {"cmdNavShow", -1, "imgCourbeG", -1, {5, 52, 26, 26}},
        {"cmdNavHist", 1, "", -1, {499, 4, 14, 12}},
        {"cmdPanier", -1, "", -1, {701, 0, 83, 21}},
        {"cmdHilites", 3, "frmCmdnHilites", -1, {75, 3, 9, 17}}, // 9.3 wide
        {"tltList", -1, "frmNavig", 1, {41, 32, 159, 100}},
        {"cmdNavig", -1, "frmResCount", -1, {197, 7, 13, 11}}, // at 196.7
        {"txtSearchYear", -1, "frmSearchYear", -1, {71, 4, 91, 15}},
        {"mvArticle", -1, "frmArticle", -1, {0, 0, 468, 332}},
    };
    for (const auto& c : widgets) {
        SCOPED_TRACE(key(QLatin1String(c.name), c.index).toStdString());
        QWidget* w = widget(QLatin1String(c.name), c.index);
        ASSERT_NE(w, nullptr);
        // The parent must be exactly this widget, not some further ancestor, because geometry() is
        // measured from the direct parent.
        EXPECT_EQ(w->parentWidget(), widget(QLatin1String(c.container), c.containerIndex));
        EXPECT_EQ(w->geometry(), c.place);
    }
    // A menu's height follows its rows.
    EXPECT_EQ(main->ppHistReq->pos(), QPoint(469, 55)); // at 468.7
    // Only the width is fixed; the position is rounded from 468.7 to 469.
    EXPECT_EQ(main->ppHistReq->width(), 146);

    // The shapes: the search box's frame and the navigator's rules.
    EXPECT_EQ(main->cadreTxtSearch->container(), main->imgCourbeG);
    // The search box frame is a shape drawn by its container imgCourbeG, not a widget, so it is
    // checked through its kind and rectangle.
    EXPECT_EQ(main->cadreTxtSearch->kind(), host::LineShape::Kind::Rectangle);
    EXPECT_EQ(main->cadreTxtSearch->rect(), QRect(6, 5, 133, 18));
    EXPECT_EQ(main->Line1->container(), main->imgCourbeD);
    // A vertical rule at x = 0 of imgCourbeD; a later test reads its colour at pixel (0, 18),
    // which lies on this line.
    EXPECT_EQ(main->Line1->line(), QLine(0, 15, 0, 27)); // to 26.7
    // The first five rules belong to frmNavig[0] and the last three to frmResCount, matching the
    // container test inside the loop. The first rule, from (0,80) to (218,80), is the one whose
    // pixels a later test samples at y = 80.
    const QLine rules[] = {{0, 80, 218, 80}, {217, 0, 217, 167}, {0, 106, 218, 106},
                           {13, 93, 22, 93}, {13, 93, 13, 106},  {13, 0, 13, 12},
                           {13, 12, 22, 12}, {22, 6, 22, 18}};
    // Eight is fixed here; the array test confirms Ln holds exactly eight shapes.
    for (int i = 0; i < 8; ++i) {
        host::LineShape* l = main->Ln[static_cast<size_t>(i)];
        EXPECT_EQ(l->kind(), host::LineShape::Kind::Line) << i;
        EXPECT_EQ(l->container(), i < 5 ? main->frmNavig[0] : main->frmResCount) << i;
        EXPECT_EQ(l->line(), rules[i]) << i;
    }
}

// Seven shapes named Lnform, each owned by the window, each a Line whose two ends coincide, with
// one shared colour and their own visible flag set.
TEST_F(MainControls, TheFrameRulesAreZeroLengthLinesOfTheWindow) {
    for (int i = 0; i < 7; ++i) {
        host::LineShape* l = main->Lnform[static_cast<size_t>(i)];
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->objectName(), QStringLiteral("Lnform"));
        EXPECT_EQ(l->container(), main.get());
        EXPECT_EQ(l->kind(), host::LineShape::Kind::Line);
        // Zero length: the start point equals the end point for every one of the seven.
        EXPECT_EQ(l->line().p1(), l->line().p2()) << i;
        EXPECT_EQ(l->color(), 0x7D4123u) << i;
        EXPECT_TRUE(l->isOwnVisible());
    }
}

// For each control array, checks that the frmMain field, host::controlArray and host::controlAt
// agree on every member and its position, so that code indexing the field and code looking up by
// name reach the same widget.
TEST_F(MainControls, ArraysHoldTheirMembersInIndexOrder) {
    // A generic lambda, so it works for any member container offering size() and operator[];
    // members[i] must carry the array's name and index i, and be the very pointer controlAt
    // returns for (name, i).
    const auto expectWidgets = [&](const auto& members, const char* name, size_t size) {
        SCOPED_TRACE(name);
        ASSERT_EQ(members.size(), size);
        // The name lookup must find the same number of members as the field holds; an extra widget
        // with that object name would make the counts differ.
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
    // Ln and Lnform hold shapes rather than widgets, so only their sizes, names and distinctness
    // are checked.
    EXPECT_EQ(main->Ln.size(), 8u);
    EXPECT_EQ(main->Lnform.size(), 7u);
    for (host::LineShape* l : main->Ln)
        EXPECT_EQ(l->objectName(), QStringLiteral("Ln"));
    // The same shape is never held twice.
    EXPECT_EQ(QSet<host::LineShape*>(main->Ln.begin(), main->Ln.end()).size(), 8);
    // A set drops duplicates: if one shape were stored in two slots, the set would hold 6 shapes
    // instead of 7 and the check would fail.
    EXPECT_EQ(QSet<host::LineShape*>(main->Lnform.begin(), main->Lnform.end()).size(), 7);
}

// Every tlmSimpleButton outside the classification panel must be a toggle exactly when its key is
// in this list, and every button must start with its value off.
TEST_F(MainControls, TogglesAreTheDesignsAndNoOthers) {
    const QStringList toggles = {"cmdNavShow",        "cmdNavig",           "cmdMedZoom",
                                 "cmdPlay",           "cmdInteractivite",   "cmdPlaySon",
                                 "cmdAnalyse",        "cmdPlayCommentaire", "cmdAtlasFrames(0)",
                                 "cmdAtlasFrames(1)", "cmdAtlasFrames(2)",  "cmdHilitesOF",
                                 "cmdHilitesMediaOF"};
    int seen = 0;
    // findChildren searches all descendants, so buttons inside frames are included.
    for (tlmSimpleButton* b : main->findChildren<tlmSimpleButton*>()) {
        if (main->classif->isAncestorOf(b))
            continue; // the classification panel's own buttons
        // Keys use the same form as the list entries; for example, cmdAtlasFrames with index 1
        // gives "cmdAtlasFrames(1)".
        const QString k = key(b->objectName(), host::controlIndex(b));
        EXPECT_EQ(b->Toggle(), toggles.contains(k)) << k.toStdString();
        EXPECT_FALSE(b->Value()) << k.toStdString();
        seen += toggles.contains(k);
    }
    // Adds up the listed toggles actually found. This fails if a listed key matches no button, and
    // also if one key matches more than one button.
    EXPECT_EQ(seen, toggles.size());
    // A toggle shows its on-position caption once pressed.
    main->cmdPlay->setValue(true);
    // After setValue(true) the caption is the toggle caption that kControls gives cmdPlay.
    EXPECT_EQ(main->cmdPlay->fittedCaptionToggle(), QStringLiteral("Pause"));
}

// Buttons in the list must carry one picture per state, and every other button must carry none.
// For example, cmdChronoFilter(4) and (5) are not listed, so all of their slots must be empty or
// null.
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
    // Every tlmSimpleButton in the window is checked, except those belonging to the two panels
    // skipped below.
    for (B* b : main->findChildren<B*>()) {
        // The almanac's and the classification panel's own buttons are their business
        // (their own tests).
        if (main->classif->isAncestorOf(b) || main->ephAccueil->isAncestorOf(b))
            continue;
        const QString k = key(b->objectName(), host::controlIndex(b));
        SCOPED_TRACE(k.toStdString());
        if (!withPictures.contains(k)) {
            // Unlisted buttons have every slot up to PictureSlotCount checked, not just the first
            // four.
            for (int s = 0; s < B::PictureSlotCount; ++s) {
                const auto& pic = b->picture(static_cast<B::PictureSlot>(s));
                EXPECT_TRUE(!pic || pic->isNull()) << s;
            }
            continue;
        }
        // A toggle must fill eight slots and a plain button four; slots 0, 1, 2 and 3 serve as
        // normal, over, pressed and disabled in the checks below.
        const int states = b->Toggle() ? 8 : 4;
        QList<QImage> images;
        for (int s = 0; s < states; ++s) {
            const auto& pic = b->picture(static_cast<B::PictureSlot>(s));
            // A missing or null picture in a required slot stops the checks for this button.
            ASSERT_TRUE(pic && !pic->isNull()) << s;
            // Drawn at a size that fits the button.
            EXPECT_LE(pic->width(), b->width()) << s;
            EXPECT_LE(pic->height(), b->height()) << s;
            images << pic->toImage();
        }
        // The states look different (normal, over, pressed).
        EXPECT_NE(images[0], images[1]);
        // Only neighbouring pairs are compared; the pressed and disabled pictures may still equal
        // others.
        EXPECT_NE(images[1], images[2]);
        // Where the picture is empty the button shows through.
        const QImage normal = images[0].convertToFormat(QImage::Format_ARGB32);
        // The search stops at the first fully transparent pixel of the normal picture; a picture
        // opaque everywhere fails.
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
    // The glyph counts as drawn if any pixel of the grab differs from 0xB2742D.
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            glyph = glyph || host::fromQColor(face.pixelColor(x, y)) != 0xB2742D;
    EXPECT_TRUE(glyph);
}

namespace {

// Where a button really draws its picture: the left column at which every opaque pixel of
// the picture of its present state matches the face; -1 when it is nowhere.
int pictureColumn(const QImage& face, const QImage& picture) {
    // Both images are converted to ARGB32 so that pixel() returns an alpha byte that can be
    // compared directly.
    const QImage pic = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage img = face.convertToFormat(QImage::Format_ARGB32);
    // Tries every top-left position where the picture fits, row by row and left to right, and
    // returns the first one that matches. A 10-pixel-wide picture on a 40-pixel face is tried at
    // left columns 0 to 30.
    for (int top = 0; top + pic.height() <= img.height(); ++top)
        for (int left = 0; left + pic.width() <= img.width(); ++left) {
            bool same = true;
            for (int y = 0; y < pic.height() && same; ++y)
                for (int x = 0; x < pic.width() && same; ++x) {
                    const QRgb p = pic.pixel(x, y);
                    // Pixels that are not fully opaque are skipped, and opaque ones must match the
                    // face in red, green and blue. The 0xFFFFFF mask drops the alpha byte of both
                    // pixels.
                    same = qAlpha(p) < 255 ||
                           (p & 0xFFFFFF) == (img.pixel(left + x, top + y) & 0xFFFFFF);
                }
            if (same)
                return left;
        }
    // Returned when no position matches, including when the picture is taller or wider than the
    // face.
    return -1;
}

// The columns the caption takes: where the face differs from the same face without it.
std::pair<int, int> captionColumns(const QImage& face, const QImage& bare) {
    // Columns are scanned left to right, so first is the leftmost column with any differing pixel
    // and last the rightmost. Both stay -1 when the two images are the same. The caller grabs both
    // images from one button, so they share a size.
    int first = -1, last = -1;
    for (int x = 0; x < face.width(); ++x)
        for (int y = 0; y < face.height(); ++y)
            if (face.pixel(x, y) != bare.pixel(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
            }
    return {first, last};
}

} // namespace

// For one button of each layout, finds where the picture is drawn and which columns the caption's
// ink takes, then compares them with the insets given in the table.
TEST_F(MainControls, PictureAndCaptionPlacesInsideTheButtons) {
    // Left, Right and Centre describe both pictures and captions; NoPicture applies only to the
    // picture column.
    enum Side { Left, Right, Centre, NoPicture };
    // One button of each way of placing a picture and a caption, with its insets: the
    // picture's from its side, the caption's from the left and from the right. A button
    // without a picture places its caption alone.
    const struct {
        const char* name;
        int index;
        Side picture;
        // Distance in pixels from the picture's side: from the left edge for Left, from the right
        // edge for Right; unused for Centre.
        int pictureInset;
        Side caption;
        // The caption's box runs from captionLeft to W − captionRight; only the edge its side
        // names is tested, and Centre uses both.
        int captionLeft, captionRight;
    } families[] = {
        {"cmdPlayLabo", -1, Left, 13, Right, 0, 13},
        {"cmdPlay", -1, Left, 11, Left, 31, 0},
        {"cmdChronoFilter", 0, Left, 6, Centre, 12, 0},
        {"cmdSection", -1, NoPicture, 0, Left, 23, 0},
        {"cmdPrint", -1, NoPicture, 0, Right, 0, 0},
        {"cmdSearch", -1, NoPicture, 0, Centre, 0, 0},
        {"cmdNavShow", -1, Centre, 0, Centre, 0, 0},
        {"cmdFrames", 0, Right, 0, Centre, 0, 0},
    };
    for (const auto& f : families) {
        auto* b = qobject_cast<tlmSimpleButton*>(widget(QString::fromLatin1(f.name), f.index));
        SCOPED_TRACE(std::string(f.name) + "(" + std::to_string(f.index) + ")");
        ASSERT_NE(b, nullptr);
        // Forces the off state, so the normal picture and the normal caption are the ones drawn.
        b->setValue(false);
        if (b->Caption().isEmpty())
            b->setCaption(QStringLiteral("Mot"));
        const int W = b->width();
        const QImage face = grabImage(b);
        const QString caption = b->Caption();
        // The face is grabbed once with the caption and once without, then the caption is put
        // back. The difference between the two grabs is the caption alone, and the bare grab holds
        // the picture undisturbed.
        b->setCaption(QString());
        const QImage bare = grabImage(b);
        b->setCaption(caption);
        const bool pictured = b->currentPicture() && !b->currentPicture()->isNull();
        ASSERT_EQ(pictured, f.picture != NoPicture);
        const int pw = pictured ? b->currentPicture()->width() : 0;
        // The picture is searched for in the bare grab, so caption ink overlapping it cannot spoil
        // the match.
        const int x = pictured ? pictureColumn(bare, b->currentPicture()->toImage()) : -1;
        switch (f.picture) {
        case Left:
            EXPECT_EQ(x, f.pictureInset);
            break;
        case Right:
            // Counted from the right: with W = 100, pw = 20 and an inset of 0, the picture must
            // start at x = 80.
            EXPECT_EQ(x, W - f.pictureInset - pw);
            break;
        case Centre:
            // Within one pixel of the centre: with W = 26 and pw = 12, x may be 6, 7 or 8.
            EXPECT_NEAR(x, (W - pw) / 2.0, 1.0);
            break;
        case NoPicture:
            break;
        }

        // A glyph's ink starts and ends a few pixels inside the text's box.
        const auto [first, last] = captionColumns(face, bare);
        // The caption must leave some ink, otherwise first and last are both -1.
        ASSERT_GE(first, 0);
        switch (f.caption) {
        case Left:
            EXPECT_GE(first, f.captionLeft);
            // Ink may begin up to four pixels after the box's left edge; for cmdSection, with
            // captionLeft 23, the first column must lie in 23 to 27.
            EXPECT_LE(first, f.captionLeft + 4);
            break;
        case Right:
            EXPECT_LE(last, W - f.captionRight - 1);
            // Ink may end up to five pixels before the box's right edge; for cmdPlayLabo, with
            // captionRight 13, a width of 100 allows a last column from 81 to 86.
            EXPECT_GE(last, W - f.captionRight - 6);
            break;
        case Centre:
            // The ink's midpoint must lie within three pixels of the box's midpoint; for
            // cmdChronoFilter(0) the box starts at 12 and ends at W.
            EXPECT_NEAR((first + last) / 2.0, (f.captionLeft + W - f.captionRight) / 2.0, 3.0);
            break;
        case NoPicture:
            // No row gives a caption the NoPicture side, so this branch only catches a wrong table
            // entry.
            ADD_FAILURE() << "a caption always has a side";
            break;
        }
    }
}

// Compares the id each button stores; values repeat across buttons, as cmdMvZoom and both chrono
// filters show with 101.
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
    // The button's name is printed on failure, since several cases expect the same id.
    for (const auto& [b, id] : cases)
        EXPECT_EQ(b->id(), id) << b->objectName().toStdString();
}

// Checks both popup menus: their names and titles, the order and text of their rows, and that each
// row is the same QAction object as the frmMain field pointing at it.
TEST_F(MainControls, WindowPopupMenusAndTheirRows) {
    ASSERT_NE(main->mnuMV, nullptr);
    EXPECT_EQ(main->mnuMV->objectName(), QStringLiteral("mnuMV"));
    EXPECT_EQ(main->mnuMV->title(), QStringLiteral("Popup Mediaview"));
    const QList<QAction*> mv = main->mnuMV->actions();
    // The "&" marks each row's keyboard mnemonic in its text, and it is compared as written.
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
    // The three zoom rows share one object name and are told apart by their "index" property, 0 to
    // 2, which also gives their slot in mnuWMP_Zoom.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wmp[i], main->mnuWMP_Zoom[static_cast<size_t>(i)]);
        EXPECT_EQ(wmp[i]->objectName(), QStringLiteral("mnuWMP_Zoom"));
        EXPECT_EQ(wmp[i]->property("index").toInt(), i);
        EXPECT_EQ(wmp[i]->text(), wmpTexts[i]);
    }
    // The separator sits fourth; its empty entry in wmpTexts only keeps positions aligned and is
    // never compared.
    EXPECT_TRUE(wmp[3]->isSeparator());
    EXPECT_EQ(wmp[3], main->mnuWMP_Sep);
    EXPECT_EQ(wmp[3]->objectName(), QStringLiteral("mnuWMP_Sep"));
    EXPECT_EQ(wmp[4], main->mnuWMP_FullScreen);
    EXPECT_EQ(wmp[4]->objectName(), QStringLiteral("mnuWMP_FullScreen"));
    EXPECT_EQ(wmp[4]->text(), wmpTexts[4]);
}

// Every popup menu must share one font, its colours, its row height and its reserved height; the
// other settings vary per menu and are listed row by row.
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
        // Rows start further right when the menu draws icons: 37 with icons, 7 without.
        EXPECT_EQ(c.menu->ItemOffsetX(), c.icons ? 37 : 7);
        EXPECT_EQ(c.menu->BorderColor(), c.border);
        EXPECT_EQ(c.menu->ShadowColor(), c.shadow);
        EXPECT_EQ(c.menu->RememberSelection(), c.keepSelection);
        EXPECT_EQ(c.menu->ReverseOrder(), c.rowZeroAtBottom);
        EXPECT_EQ(c.menu->Autosize(), c.widthFollowsRows);
        EXPECT_EQ(c.menu->Sorted(), c.sorted);
        EXPECT_EQ(c.menu->HasIcon(), c.icons);
        if (c.icons) {
            // Written as a sum, so IconOffsetX must be 10.
            EXPECT_EQ(c.menu->IconOffsetX() + 5, 15);
            ASSERT_TRUE(c.menu->CurrentIndexPicture());
            EXPECT_FALSE(c.menu->CurrentIndexPicture()->isNull());
        }
    }
    // Rows as the menu draws them: row 0 at the bottom of the request history.
    main->ppHistReq->AddItem(QStringLiteral("premier"), 1);
    main->ppHistReq->AddItem(QStringLiteral("second"), 2);
    const QImage img = grabImage(main->ppHistReq);
    // The corner pixel is the border, using the border colour the table gives ppHistReq; pixel
    // (3,3) lies inside a row and shows the item back colour.
    EXPECT_EQ(host::fromQColor(img.pixelColor(0, 0)), 0x461400u);
    EXPECT_EQ(host::fromQColor(img.pixelColor(3, 3)), 0xEFDED6u);
}

// Takes one button from each look family and checks its caption, back and frame colours in all
// four states, its border size, whether it is transparent, its font, and what the grab shows.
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
    // The colour slots are addressed as a base plus i, so each group must stay in the order
    // normal, over, pressed, disabled, and as four adjacent slots.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        B* b = c.button;
        for (int i = 0; i < 4; ++i) {
            // "others" gives cmdAuthor no caption colour but in two states.
            if (b != main->cmdAuthor || i >= 2) {
                EXPECT_EQ(b->color(static_cast<B::ColorSlot>(B::ForeNormal + i)), c.fore[i]) << i;
            }
            // Back slots are skipped for a transparent button, whose container shows through
            // instead.
            if (c.back[i] != kNone) {
                EXPECT_EQ(b->color(static_cast<B::ColorSlot>(B::BackNormal + i)), c.back[i]) << i;
            }
            // Border and shadow must both equal the one frame colour in all four states.
            if (c.frame != kNone) {
                EXPECT_EQ(b->color(static_cast<B::ColorSlot>(B::BorderNormal + i)), c.frame);
                EXPECT_EQ(b->color(static_cast<B::ColorSlot>(B::ShadowNormal + i)), c.frame);
            }
        }
        // A framed family has a 1-pixel border and a frameless one has none; Transparent is set
        // exactly when the normal back is kNone.
        EXPECT_EQ(b->BorderSize(), c.frame == kNone ? 0 : 1);
        EXPECT_EQ(b->Transparent(), c.back[0] == kNone);
        EXPECT_EQ(b->Font().family(), QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(b->Font().pointSizeF(), 8.25);

        // The look on screen, in the present state (the navigator's buttons start disabled).
        const int column = b->Enabled() ? 0 : 3;
        const QImage img = grabImage(b);
        // For a transparent button the grab is expected to show 0x2D1405 at the back pixel.
        const host::ColorRef back =
            c.back[column] == kNone ? host::ColorRef(0x2D1405) : c.back[column];
        EXPECT_EQ(host::fromQColor(img.pixelColor(c.backPixel)), back);
        if (c.frame != kNone) {
            // Sampling the top-left and bottom-right pixels tests both the border and the shadow
            // edge.
            EXPECT_EQ(host::fromQColor(img.pixelColor(0, 0)), c.frame);
            EXPECT_EQ(host::fromQColor(img.pixelColor(b->width() - 1, b->height() - 1)), c.frame);
        }
        // Skipped for cmdAuthor, whose normal caption colour is not set by the table.
        if (b != main->cmdAuthor) {
            EXPECT_EQ(b->currentForeColor(), c.fore[column]);
        }
    }
}

// Covers settings that differ from a button's family, one button or a few at a time.
TEST_F(MainControls, LookFamiliesOddButtons) {
    using B = tlmSimpleButton;
    // Pressed and hovered backs show as drawn.
    main->cmdNav->setState(1);
    // setState(1) draws the pressed back, which is slot 2 in the table above (0xBEA096 for
    // cmdNav). setState(2) on cmdSearch draws its over back, slot 1.
    EXPECT_EQ(colorAt(main->cmdNav, 1, 1), 0xBEA096u);
    main->cmdSearch->setState(2);
    EXPECT_EQ(colorAt(main->cmdSearch, 1, 1), 0x00A0FFu);
    // On position: the hit switch's back, the atlas frames' orange caption.
    main->cmdHilitesOF->setValue(true);
    // Switched on, the hit switch's back is 0xEFDED6, although its off back in the family table is
    // 0xFFFFFF.
    EXPECT_EQ(colorAt(main->cmdHilitesOF, 1, 1), 0xEFDED6u);
    main->cmdHilitesMediaOF->setValue(true);
    EXPECT_EQ(colorAt(main->cmdHilitesMediaOF, 1, 1), 0xBEA096u);
    EXPECT_EQ(main->cmdHilitesMediaOF->currentForeColor(), 0x0F5D5Du);
    EXPECT_EQ(main->cmdHilitesMediaOF->BackColor(), 0x2D1405u);
    EXPECT_EQ(main->cmdHilitesMediaOF->ForeColorDisabled(), 0x7D4123u);
    // All four of the on-position caption slots, starting at ForeToggleNormal, hold the same
    // colour for these three buttons.
    for (B* b : {main->cmdAtlasFrames[0], main->cmdFicheEconomie, main->cmdFichePays})
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b->color(static_cast<B::ColorSlot>(B::ForeToggleNormal + i)), 0x00A0FFu);
    EXPECT_EQ(main->cmdFicheEconomie->ForeColor(), 0x949494u);
    EXPECT_EQ(main->backCmdZoom->ForeColorToggle(), 0x000000u);
    // Frameless tool buttons and the white-framed odd ones.
    EXPECT_EQ(main->cmdFrames[0]->BorderSize(), 0);
    EXPECT_EQ(main->cmdFrames[0]->BackColor(), 0x2D1405u);
    // These three share the same pressed back, disabled caption, on-position over caption and
    // border colour.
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
    // These four use another font family at the common size.
    for (B* b : {main->cmdNavShow, main->cmdHilites[0], main->cmdHilites[3], main->cmdSearchYear}) {
        EXPECT_EQ(b->Font().family(), QStringLiteral("MS Sans Serif"));
        EXPECT_DOUBLE_EQ(b->Font().pointSizeF(), 8.25);
    }
    // Pictures only, no border.
    for (B* b : {main->cmdNavig, main->cmdChronoPrevious, main->cmdChronoNext})
        EXPECT_EQ(b->BorderSize(), 0);
}

// Checks the remaining properties of the title labels, the lists, the picture viewer, the history
// arrows, the drag bars, the zoom control and the two corner pictures.
TEST_F(MainControls, OtherControlsSettings) {
    EXPECT_EQ(main->lblTitle->Font().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(main->lblTitle->Font().pointSizeF(), 12);
    EXPECT_TRUE(main->lblTitle->Font().bold());
    EXPECT_EQ(main->lblTitle->ForeColor(), 0x7D4123u);
    EXPECT_EQ(main->lblTitle->BackColor(), 0x2D1405u);
    EXPECT_EQ(main->lblTitle->BorderColor(), 0xD7F3FEu);
    EXPECT_EQ(main->lblTitle->CaptionOffsetX(), 22);
    // Pixel x = 5 lies left of the caption, which starts 22 pixels in, so it shows only the back
    // colour.
    EXPECT_EQ(colorAt(main->lblTitle, 5, 12), 0x2D1405u);
    EXPECT_EQ(main->lblRub->ForeColor(), 0xFFFFFFu); // white reads on its blue back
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

    // Both history arrows share every shape and back colour; the back is the same value in all
    // four states.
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
    // Only the forward arrow is flipped, so one set of settings draws both directions.
    EXPECT_FALSE(main->cmdNavHist[0]->FlipHorizontal());
    EXPECT_TRUE(main->cmdNavHist[1]->FlipHorizontal());
    // Mirrored faces: one is the other read from the right.
    const QImage back = main->cmdNavHist[0]->faceMask(14, 12);
    const QImage forward = main->cmdNavHist[1]->faceMask(14, 12);
    EXPECT_EQ(forward, back.mirrored(true, false));
    // This rules out a mask that is symmetric left to right, which would make the mirror check
    // above pass trivially.
    EXPECT_NE(forward, back);

    // Both drag bars share a border style; only the first has a caption and can be dragged.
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
    // Each of the three zoom back pictures is present and 82 by 10.
    for (const auto* pic : {&main->cmdZoom->BackPicture(), &main->cmdZoom->BackPictureOver(),
                            &main->cmdZoom->BackPictureDown()}) {
        ASSERT_TRUE(*pic);
        EXPECT_EQ((*pic)->size(), QSize(82, 10));
    }

    // The left corner: shaped by its mask. The search bar's strip and the navigator
    // buttons' strip are part of it; where the navigator's header opens it is see-through.
    ASSERT_TRUE(main->imgCourbeG->maskPicture());
    // The region is built from the mask. Points in the search strip and the button strip lie
    // inside it, while (100,70) and (210,60) lie outside it.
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
    // The line drawn at x = 0 from the places test sits over the picture, so pixel (0,18) shows
    // the line's colour and pixel (1,18) beside it does not.
    EXPECT_EQ(main->Line1->color(), 0xC29484u);
    EXPECT_EQ(colorAt(main->imgCourbeD, 0, 18), 0xC29484u);
    EXPECT_NE(colorAt(main->imgCourbeD, 1, 18), 0xC29484u);
}

// Checks that each frame has no frame shape, fills its own background, and has the expected window
// colour in its palette and, where visible, on screen; then checks the labels, the two text boxes
// and the line colours.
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
        // Each frame's background comes from its palette, since autoFillBackground makes the frame
        // paint that colour.
        EXPECT_EQ(host::fromQColor(f->palette().color(QPalette::Window)), c);
        // Where no control covers it.
        if (f != main->frmArticle && f != main->frmWMP) {
            EXPECT_EQ(colorAt(f, 1, 1), c);
        }
    }
    EXPECT_EQ(main->frmSearchIndent->frameShape(), QFrame::NoFrame);
    // The expected colour is derived by host::toQColor from 0x80000005 and converted back, so no
    // literal value is fixed here.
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
        // Every listed label must take its text literally, with its point size, text colour and
        // fill as given.
        EXPECT_EQ(l.label->textFormat(), Qt::PlainText);
        EXPECT_EQ(l.label->font().family(), QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(l.label->font().pointSizeF(), l.points);
        EXPECT_EQ(host::fromQColor(l.label->palette().color(QPalette::WindowText)), l.text);
        EXPECT_EQ(l.label->autoFillBackground(), l.opaque);
    }
    // lblAuthor is the one opaque label, so its corner shows its own back colour.
    EXPECT_EQ(colorAt(main->lblAuthor, 0, 0), 0xFFFFFFu);
    // Sized to its text: the caption "Dessins" is not cut.
    EXPECT_GE(main->lblBackCmdFrames->width(),
              main->lblBackCmdFrames->fontMetrics().horizontalAdvance(QStringLiteral("Dessins")));
    // A label shows text as it is, never as markup.
    main->lblCopyright->setText(QStringLiteral("<b>x</b>"));
    // Setting markup text must not switch the label to rich text.
    EXPECT_EQ(main->lblCopyright->textFormat(), Qt::PlainText);

    for (QLineEdit* t : {main->txtSearch, main->txtSearchYear}) {
        EXPECT_FALSE(t->hasFrame());
        EXPECT_EQ(t->font().family(), QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(t->font().pointSizeF(), 8.25);
        // The right edge of the top row is checked, where the box's own back shows.
        EXPECT_EQ(colorAt(t, t->width() - 1, 0), 0xFFFFFFu);
    }
    EXPECT_EQ(main->shapeTxtSearchYear->color(), 0x9E9E9Eu);
    // The year box's frame painted by its container.
    EXPECT_EQ(colorAt(main->frmSearchYear, 70, 10), 0x9E9E9Eu);
    // The first three rules share one colour and the last five another.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(main->Ln[static_cast<size_t>(i)]->color(), i < 3 ? 0xC29484u : 0xD5B6A8u) << i;
    // The navigator's rule, painted over its frame and under its controls.
    EXPECT_EQ(colorAt(main->frmNavig[0], 5, 80), 0xC29484u);
    EXPECT_EQ(colorAt(main->frmNavig[0], 5, 81), 0xEFDED6u);
}

// Gathers the custom controls that have a tip row, then checks that tool tips start empty, are
// filled from the tags by ApplyToolTips(true), and are emptied again by ApplyToolTips(false).
TEST_F(MainControls, ToolTipsFollowTheSettingFromTheTags) {
    QList<tlmControl*> tipped;
    for (const Expected& e : kControls) {
        if (!e.tip)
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
        // Once switched on, each tool tip is exactly the control's tag.
        EXPECT_EQ(c->toolTip(), host::tag(c)) << c->objectName().toStdString();
        EXPECT_FALSE(c->toolTip().isEmpty());
    }
    EXPECT_EQ(main->cmdNavShow->toolTip(), QStringLiteral("Ouvrir/Fermer le navigateur (F9)"));
    EXPECT_EQ(main->drgNavig[0]->toolTip(), QStringLiteral("Ajuster la taille de la liste"));

    // Switching off must empty every gathered tool tip, not just the ones set above.
    ApplyToolTips(main.get(), false);
    for (tlmControl* c : tipped)
        EXPECT_TRUE(c->toolTip().isEmpty()) << c->objectName().toStdString();
    // The tag keeps the text for the next time.
    EXPECT_EQ(host::tag(main->cmdSearch), QStringLiteral("Lancer la recherche"));
}

// The tests stand in the namespace of their fixture, whose name the window's own record of
// its controls also bears.
} // namespace
