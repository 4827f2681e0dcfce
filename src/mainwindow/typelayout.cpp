/*
 * Gives the main window the controls and colours of a document type. apply hides every control
 * that depends on the type, lets firstPass hide or restack the group's own controls, recolours the
 * window, the title, the menu row, the zoom button and the corners in the light or dark scheme,
 * places the hit frames, lets secondPass show what the type offers, and then shows the menu row
 * again and lets the navigator fit. st.m_LayoutType holds the type last applied, so a repeat
 * changes nothing. attach must come before apply and UpdateLeftCorner, which both use the
 * navigator. ResetMediaButtons presets the media buttons' pressed states on its own.
 */
#include "mainwindow/typelayout.h"
#include "mainwindow/maincontrols.h"

#include "controls/tlmbmparrow.h"
#include "controls/tlmmaskpicture.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "host/colors.h"
#include "host/lineshape.h"
#include "host/resources.h"
#include "listcontrols/tlmautocomplist.h"
#include "mainwindow/navigator.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/textengine/medview.h"

#include <QFrame>
#include <QLabel>

namespace {

namespace doctype = domain::doctype;
using host::ColorRef;
using B = tlmSimpleButton;

// The groups of document types the layout tells apart.
enum class Group { Home, TextPage, LinkedText, Article, Graph, Chronology, Media };

// The tests run in order, so a type that matches several of them takes the first group. Every type
// that none of them matches, the secondary home included, falls into Media.
Group groupOf(qint32 t) {
    if (t == doctype::kHome || t == doctype::kSectionHome)
        return Group::Home;
    if (t == doctype::kTextPage)
        return Group::TextPage;
    if (doctype::isLinkedTextPage(t))
        return Group::LinkedText;
    if (doctype::isLaidOutAsArticle(t))
        return Group::Article;
    if (t == doctype::kGraph)
        return Group::Graph;
    if (t == doctype::kChronologyEntry)
        return Group::Chronology;
    return Group::Media;
}

// Pictures by number.
constexpr int kRightCornerLight = 201;
constexpr int kRightCornerDark = 202;
constexpr int kLeftCornerLight = 203;
constexpr int kLeftCornerDark = 204;
constexpr int kLeftCornerNavigator = 205;
constexpr int kZoomLight = 3200;
constexpr int kZoomDark = 3201;

// The document whose children are the chronology's keywords.
constexpr qint32 kChronologyKeywords = 36;

// The zoom button's pressed back, the same in both skins.
constexpr ColorRef kZoomDown = 0xBEA096;

// The article viewer's link, hovered link and hit colours of a type; false for the types
// that leave them as they are.
struct ViewerColours {
    ColorRef link, hover, hit;
};

// Only the page, linked-text, article and chronology groups, plus the musical extract and the
// experiment from the Media group, fill c. For every other type c is left untouched and the caller
// keeps the viewer's current colours.
bool viewerColoursOf(qint32 t, ViewerColours& c) {
    switch (groupOf(t)) {
    case Group::TextPage:
    case Group::LinkedText:
        c = {0x7D4123, 0x7D4123, 0xD5B6A8};
        return true;
    case Group::Article:
    case Group::Chronology:
        c = {0xD5B6A8, 0xD5B6A8, 0x10212A};
        return true;
    default:
        if (t == doctype::kMusicalExtract || t == doctype::kExperiment) {
            c = {0xFFFFFF, 0xFFFFFF, 0xF0A2A2};
            return true;
        }
        return false;
    }
}

// The dark layouts that show the text zoom wear its dark skin.
bool darkZoomSkin(qint32 t) {
    return t == doctype::kTextPage || t == doctype::kMusicalExtract || t == doctype::kExperiment ||
           doctype::isLinkedTextPage(t);
}

// Walks the enum's integer values. Every ColorSlot declared between ShadowNormal and
// BorderDisabled, both included, gets c.
void setFrameColours(B* b, ColorRef c) {
    for (int s = B::ShadowNormal; s <= B::BorderDisabled; ++s)
        b->setColor(static_cast<B::ColorSlot>(s), c);
}

void setColours(B* b, std::initializer_list<B::ColorSlot> which, ColorRef c) {
    for (B::ColorSlot s : which)
        b->setColor(s, c);
}

// The widget's palette is copied, one role is changed and the copy is set back, so the widget's
// other roles keep their values.
void setPaletteColour(QWidget* wid, QPalette::ColorRole role, ColorRef c) {
    QPalette pal = wid->palette();
    pal.setColor(role, host::toQColor(c));
    wid->setPalette(pal);
}

// The fold expression hides the widgets in argument order.
template <class... W> void hideAll(W*... ws) {
    (ws->hide(), ...);
}

template <class... W> void showAll(W*... ws) {
    (ws->show(), ...);
}

// Overload for the fixed arrays of button pointers, such as cmdPanierAdd and cmdAtlasFrames.
template <class T, size_t N> void hideAll(const std::array<T*, N>& ws) {
    for (T* x : ws)
        x->hide();
}

} // namespace

TypeLayout::TypeLayout(const MainControls& controls, MainState& state, MainWindowPort& window)
    : c(controls), st(state), win(window) {}

// nav stays unset until this call, and apply and UpdateLeftCorner dereference it.
void TypeLayout::attach(NavigatorPane& navigator) {
    nav = &navigator;
}

TypeLayout::~TypeLayout() = default;

// Article, graph and chronology layouts use the light back and accent; every other group uses the
// dark ones.
bool TypeLayout::isLightType(qint32 t) {
    const Group g = groupOf(t);
    return g == Group::Article || g == Group::Graph || g == Group::Chronology;
}

// Two article types share one layout, so going from one article type to another changes nothing.
void TypeLayout::apply(qint32 t) {
    if (t == st.m_LayoutType ||
        (MainWindowPort::IsArticleType(t) && MainWindowPort::IsArticleType(st.m_LayoutType)))
        return;
    // Before any control: a failure below leaves the type applied.
    st.m_LayoutType = t;

    // Everything that depends on the type starts hidden, so each pass only has to show what its
    // type needs.
    c.swfTL->hide();
    hideAll(c.cmdNav, c.cmdHist, c.cmdFind, c.cmdTool, c.cmdPanier);
    hideAll(c.cmdPanierAdd);
    hideAll(c.cmdNavHist);
    for (host::LineShape* l : c.Lnform)
        l->setVisible(false);
    c.cmdChronoStopFilter->hide();
    hideAll(c.cmdChronoFilter);
    c.frmChronoMove->hide();
    hideAll(c.cmdPlay, c.cmdStop, c.cmdPlaySon, c.cmdInteractivite, c.cmdAnalyse);
    c.frmBackCmdFrames->hide();
    hideAll(c.cmdPlayCommentaire, c.cmdPlayLabo, c.cmdFichePays, c.cmdFicheEconomie);
    hideAll(c.cmdAtlasFrames);
    c.backCmdZoom->hide();
    hideAll(c.cmdDefinir, c.cmdPrint, c.cmdSources, c.cmdSom, c.cmdMvZoom);
    hideAll(c.frmSearchYear, c.frmSelectKeyword, c.aclKeywords, c.cmdChronologie);
    hideAll(c.lblAuthor, c.cmdAuthor);
    // The caption is cleared so that an author name from the last document does not show in a
    // layout that shows the button again.
    c.cmdAuthor->setCaption(QString());
    hideAll(c.frmCmdHilites, c.frmCmdnHilites);

    firstPass(t);
    // The movie brought forward there stays behind the navigator.
    nav->RaiseNavigator();

    // The viewer's colours are kept when viewerColoursOf returns false.
    ViewerColours vc;
    if (viewerColoursOf(t, vc)) {
        c.mvArticle->setTextColour41(vc.link);
        c.mvArticle->setTextColour40(vc.hover);
        c.mvArticle->setColour44(vc.hit);
    }

    c.lblTitle->hide();

    const bool light = isLightType(t);
    // The light or dark back and accent chosen here drive every recolouring below.
    const ColorRef back = light ? kLightBack : kDarkBack;
    const ColorRef accent = light ? kLightAccent : kDarkAccent;
    c.lblTitle->setBackColor(back);
    c.lblTitle->setForeColor(light ? 0x7D4123 : 0xB2742D);
    setPaletteColour(&c.form, QPalette::Window, back);
    // Nothing recolours the hit switches: their design colours are each scheme's text.
    const B* scheme = light ? c.cmdHilitesOF : c.cmdHilitesMediaOF;
    const ColorRef text = scheme->ForeColor();
    const ColorRef textDisabled = scheme->ForeColorDisabled();

    SkinZoomButton(t);

    c.swfTL->setBackgroundColor(back);

    // cmdSources and cmdSom take the scheme's back, its accent on every frame slot, and the hit
    // switch's text colours.
    for (B* b : {c.cmdSources, c.cmdSom}) {
        b->setBackColor(back);
        setFrameColours(b, accent);
        b->setForeColor(text);
        b->setForeColorDisabled(textDisabled);
    }

    setPaletteColour(c.lblAuthor, QPalette::Window, back);
    setPaletteColour(c.lblAuthor, QPalette::WindowText, text);
    for (int s = B::BackNormal; s <= B::BackToggleDisabled; ++s)
        c.cmdAuthor->setColor(static_cast<B::ColorSlot>(s), back);
    // Reads the colours that the loop above has just written to cmdSources, so this line must stay
    // after it.
    c.cmdAuthor->setForeColor(c.cmdSources->ForeColor());
    c.cmdAuthor->setForeColorDisabled(c.cmdSources->ForeColorDisabled());

    // The pressed back of the menu row keeps its design colour.
    for (B* b : {c.cmdNav, c.cmdHist, c.cmdFind, c.cmdTool})
        setColours(b, {B::BackNormal, B::BackOver, B::BackDisabled}, back);
    c.cmdHist->setForeColorDisabled(accent);

    // The archive button is filled with the accent, not the back, in all four of its back states.
    setColours(c.cmdPanier, {B::BackNormal, B::BackOver, B::BackDown, B::BackDisabled}, accent);

    for (tlmBmpArrow* a : c.cmdNavHist) {
        a->setBackColor(back);
        a->setBackColorOver(back);
        a->setBackColorDown(back);
        a->setBackColorDisabled(back);
        a->setShapeColorDisabled(accent);
    }

    // Raised so the right corner picture stays in front of the top band's controls.
    c.imgCourbeD->setPixmap(host::resBitmap(light ? kRightCornerLight : kRightCornerDark));
    c.imgCourbeD->raise();

    UpdateLeftCorner();

    // The line colour is read back from the palette after going through QColor, so the lines get
    // the form's stored text colour.
    setPaletteColour(&c.form, QPalette::WindowText, accent);
    const ColorRef lines = host::fromQColor(c.form.palette().color(QPalette::WindowText));
    for (host::LineShape* l : c.Lnform)
        l->setColor(lines);

    c.cmdDefinir->setBackColor(back);
    c.cmdPrint->setBackColor(back);

    // The home page shows no title.
    c.lblTitle->setVisible(t != doctype::kHome);

    // Uses cmdMvZoom's current left and the buttons' current widths.
    placeDarkHitFrame(t);

    // The author label and button show for the type numbers from kArticle to kLastLinkedTextPage;
    // secondPass can hide them again for a graph.
    const bool withAuthor = t >= doctype::kArticle && t <= doctype::kLastLinkedTextPage;
    c.lblAuthor->setVisible(withAuthor);
    c.cmdAuthor->setVisible(withAuthor);

    // placeLightHitFrame must run after secondPass: it picks its neighbour from cmdLegende's
    // visibility, which secondPass decides.
    secondPass(t);
    placeLightHitFrame();

    c.Lnform[0]->setVisible(true);
    if (t != doctype::kHome) {
        c.Lnform[1]->setVisible(true);
        c.Lnform[3]->setVisible(true);
        c.Lnform[4]->setVisible(true);
        c.Lnform[2]->setVisible(t != doctype::kChronologyEntry);
        c.Lnform[5]->setVisible(t == doctype::kChronologyEntry);
        c.Lnform[6]->setVisible(t == doctype::kChronologyEntry);
    }

    // The menu row is shown again after the colours are applied. FitBesidePane runs last, once the
    // visibility is final.
    showAll(c.cmdNav, c.cmdHist, c.cmdFind, c.cmdTool, c.cmdPanier);
    showAll(c.cmdNavHist[0], c.cmdNavHist[1]);
    nav->FitBesidePane();
}

// For the home page and the text page, the second add button shows but is enabled only on a text
// page. The Flash movie is raised for those two groups and lowered for a linked text.
void TypeLayout::firstPass(qint32 t) {
    switch (groupOf(t)) {
    case Group::Home:
    case Group::TextPage:
        hideAll(c.cmdDocLinks[0], c.cmdDocLinks[1], c.cmdSources, c.cmdLegende, c.cmdMedZoom);
        c.cmdPanierAdd[1]->setEnabled(t == doctype::kTextPage);
        c.cmdPanierAdd[1]->show();
        c.swfAMP->raise();
        break;
    case Group::Article:
    case Group::Chronology:
    case Group::Graph:
        hideAll(c.cmdDocLinks[1], c.cmdLegende, c.cmdMedZoom);
        break;
    case Group::LinkedText:
        hideAll(c.cmdDocLinks[0], c.cmdSources, c.cmdLegende, c.cmdMedZoom);
        c.cmdPanierAdd[1]->setEnabled(true);
        c.cmdPanierAdd[1]->show();
        c.swfAMP->lower();
        break;
    case Group::Media:
        hideAll(c.cmdAuthor, c.lblAuthor, c.cmdDocLinks[0]);
        c.cmdMvZoom->hide();
        c.cmdMvZoom->setEnabled(false);
        break;
    }
}

// The Media group first shows its shared set (add, links, legend, define, print, and the media
// zoom except on a secondary home and an experiment); the inner switch then adds to it or takes
// from it per type.
void TypeLayout::secondPass(qint32 t) {
    const auto enableAndShow = [](QWidget* c, bool on) {
        c->setEnabled(on);
        c->setVisible(on);
    };
    switch (groupOf(t)) {
    case Group::Home:
        c.cmdMvZoom->setEnabled(false);
        c.cmdMvZoom->hide();
        break;
    case Group::TextPage:
    case Group::LinkedText:
        enableAndShow(c.cmdMvZoom, true);
        // The second link button shows on a linked text page, never on the plain text page.
        c.cmdDocLinks[1]->setVisible(t != doctype::kTextPage);
        break;
    case Group::Article:
    case Group::Graph: {
        enableAndShow(c.cmdPanierAdd[0], true);
        // A graph shows no author, no sources and no text zoom; the other article-like types show
        // all three.
        const bool text = t != doctype::kGraph;
        c.lblAuthor->setVisible(text);
        c.cmdAuthor->setVisible(text);
        c.cmdSources->setVisible(text);
        enableAndShow(c.cmdMvZoom, text);
        showAll(c.cmdDocLinks[0], c.cmdDefinir, c.cmdPrint);
        break;
    }
    case Group::Chronology:
        c.cmdDocLinks[0]->show();
        // The chronology shows the first add button but keeps it disabled.
        c.cmdPanierAdd[0]->setEnabled(false);
        c.cmdPanierAdd[0]->show();
        c.cmdChronoStopFilter->show();
        for (B* b : c.cmdChronoFilter)
            b->show();
        giveChronologyKeywords();
        showAll(c.frmChronoMove, c.frmSearchYear, c.frmSelectKeyword, c.aclKeywords);
        break;
    case Group::Media:
        enableAndShow(c.cmdPanierAdd[1], true);
        c.cmdDocLinks[1]->show();
        enableAndShow(c.cmdMedZoom, t != doctype::kSecondaryHome && t != doctype::kExperiment);
        showAll(c.cmdLegende, c.cmdDefinir, c.cmdPrint);
        switch (t) {
        case doctype::kCountryMap:
            showAll(c.cmdFichePays, c.cmdFicheEconomie);
            for (B* b : c.cmdAtlasFrames)
                b->show();
            c.backCmdZoom->show();
            // A country map hides the legend that was shown for the whole Media group just above.
            c.cmdLegende->hide();
            break;
        case doctype::kAnimatedMap:
        case doctype::kVideo:
        case doctype::kAnimationWithPiece:
        case doctype::kInteractivePiece:
        case doctype::kAnimation:
        case doctype::kPictureWithAnimation:
            showAll(c.cmdPlay, c.cmdStop);
            c.cmdInteractivite->setVisible(t == doctype::kAnimationWithPiece);
            break;
        case doctype::kMusicalExtract:
            c.cmdPlaySon->show();
            // The musical extract and the experiment swap the light hit frame for the dark one and
            // show the text zoom.
            c.frmCmdHilites->hide();
            c.frmCmdnHilites->show();
            c.cmdMedZoom->hide();
            c.cmdMedZoom->setEnabled(false);
            enableAndShow(c.cmdMvZoom, true);
            break;
        case doctype::kArtwork:
            c.cmdAnalyse->show();
            break;
        case doctype::kExperiment:
            showAll(c.cmdPlayCommentaire, c.cmdPlayLabo);
            enableAndShow(c.cmdMvZoom, true);
            c.frmCmdHilites->hide();
            c.frmCmdnHilites->show();
            break;
        default:
            break;
        }
        break;
    }
}

// Loaded by the first chronology layout and kept for the rest of the run.
void TypeLayout::giveChronologyKeywords() {
    // Once aclKeywords holds a list, later chronology layouts keep it; without a library nothing
    // is loaded.
    if (c.aclKeywords->DocList() || !st.m_Tlm)
        return;
    const qint32 holder = st.m_Tlm->RootDocumentId(kChronologyKeywords);
    c.aclKeywords->setDocList(st.m_Tlm->GetDocument(holder)->Children());
}

// The dark hit frame stands left of the text zoom, and further left of the buttons that
// share the tool row with it on a musical extract and an experiment.
void TypeLayout::placeDarkHitFrame(qint32 t) {
    // Example: the zoom at x 500 and a frame 60 wide give x = 500 - 60 + 1 = 441, so the frame's
    // right border column lies on the zoom's left one. On a musical extract, with a legend and a
    // sound button each 30 wide, x = 500 - 30 - 30 - 60 + 5 = 385.
    const int left = c.cmdMvZoom->x();
    const int own = c.frmCmdnHilites->width();
    int x;
    if (t == doctype::kMusicalExtract)
        x = left - c.cmdLegende->width() - c.cmdPlaySon->width() - own + 5;
    else if (t == doctype::kExperiment)
        x = left - c.cmdLegende->width() - c.cmdPlayCommentaire->width() - c.cmdAnalyse->width() -
            own + 5;
    else
        x = left - own + 1;
    c.frmCmdnHilites->move(x, c.frmCmdnHilites->y());
}

// The light hit frame stands left of the text zoom; a page shown as text that keeps the
// legend button (an author) has both at the right edge, and the frame gives way to the left
// of the legend.
void TypeLayout::placeLightHitFrame() {
    QWidget* f = c.frmCmdHilites;
    const QWidget* right = c.cmdLegende->isHidden() ? static_cast<QWidget*>(c.cmdMvZoom)
                                                    : static_cast<QWidget*>(c.cmdLegende);
    // The frame overlaps its right neighbour by one column: the legend while it is shown, else the
    // text zoom.
    f->move(right->x() - f->width() + 1, f->y());
}

void TypeLayout::SkinZoomButton(qint32 t) {
    const bool dark = darkZoomSkin(t);
    B* z = c.cmdMvZoom;
    // The back, frame and picture follow the dark or light zoom skin. The pressed back and the
    // hovered picture match the other states in both skins. setState(0) shows the new look at
    // once.
    setColours(z, {B::BackNormal, B::BackOver, B::BackDisabled}, dark ? kDarkBack : kLightBack);
    z->setBackColorDown(kZoomDown);
    setFrameColours(z, dark ? kDarkAccent : kLightAccent);
    const QPixmap pic = host::resBitmap(dark ? kZoomDark : kZoomLight);
    z->setPicture(pic);
    z->setPictureOver(pic);
    z->setState(0);
}

void TypeLayout::ResetMediaButtons(qint32 t) {
    // The home page, the graph and the article types have no media buttons to preset.
    if (t == doctype::kHome || t == doctype::kGraph || MainWindowPort::IsArticleType(t))
        return;
    // A button that is no toggle ignores its Value: release it first. The layouts with
    // the dark text zoom make the media zoom a plain button.
    c.cmdMedZoom->setValue(false);
    c.cmdMedZoom->setToggle(!darkZoomSkin(t));
    // Only when playButtonToggle yields a value are play and stop touched. Play takes that value
    // as its toggle and its enabled state, and stop is always enabled. When it is a toggle, play
    // starts pressed, and the interactivity button is pressed only for the interactive piece.
    if (const std::optional<bool> toggle = playButtonToggle(t)) {
        // A player that pauses starts pressed; an animation's plain button only shows it runs.
        c.cmdPlay->setToggle(*toggle);
        c.cmdPlay->setEnabled(*toggle);
        c.cmdStop->setEnabled(true);
        if (*toggle) {
            c.cmdPlay->setValue(true);
            c.cmdInteractivite->setValue(t == doctype::kInteractivePiece);
        }
    }
    switch (t) {
    case doctype::kMusicalExtract:
        presetSoundButton(c.cmdPlaySon);
        break;
    case doctype::kArtwork:
        c.cmdAnalyse->setValue(true);
        break;
    case doctype::kExperiment:
        presetSoundButton(c.cmdPlayCommentaire);
        break;
    default:
        break;
    }
}

// Pressed and usable exactly when the machine has a sound output.
void TypeLayout::presetSoundButton(tlmSimpleButton* b) {
    // With no sound output the button is both released and disabled.
    const bool sound = c.wmpAMP->SoundAvailable();
    b->setValue(sound);
    b->setEnabled(sound);
}

void TypeLayout::UpdateLeftCorner() {
    int pic;
    // An open navigator always takes its own corner. With no document the corner is dark;
    // otherwise it follows the shown document's scheme.
    if (nav->Navigator())
        pic = kLeftCornerNavigator;
    else if (!st.m_Document)
        pic = kLeftCornerDark;
    else
        pic = isLightType(win.DocumentType()) ? kLeftCornerLight : kLeftCornerDark;
    c.imgCourbeG->setPicture(host::resBitmap(pic));
}
