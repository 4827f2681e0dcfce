#include "mainwindow/typelayout.h"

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

void setFrameColours(B* b, ColorRef c) {
    for (int s = B::ShadowNormal; s <= B::BorderDisabled; ++s)
        b->setColor(static_cast<B::ColorSlot>(s), c);
}

void setColours(B* b, std::initializer_list<B::ColorSlot> which, ColorRef c) {
    for (B::ColorSlot s : which)
        b->setColor(s, c);
}

void setPaletteColour(QWidget* wid, QPalette::ColorRole role, ColorRef c) {
    QPalette pal = wid->palette();
    pal.setColor(role, host::toQColor(c));
    wid->setPalette(pal);
}

template <class... W> void hideAll(W*... ws) {
    (ws->hide(), ...);
}

template <class... W> void showAll(W*... ws) {
    (ws->show(), ...);
}

template <class T, size_t N> void hideAll(const std::array<T*, N>& ws) {
    for (T* x : ws)
        x->hide();
}

} // namespace

TypeLayout::TypeLayout(const Controls& controls, MainState& state, MainWindowPort& window)
    : w(controls), st(state), win(window) {}

void TypeLayout::attach(NavigatorPane& navigator) {
    nav = &navigator;
}

TypeLayout::~TypeLayout() = default;

bool TypeLayout::isLightType(qint32 t) {
    const Group g = groupOf(t);
    return g == Group::Article || g == Group::Graph || g == Group::Chronology;
}

void TypeLayout::apply(qint32 t) {
    if (t == st.m_LayoutType ||
        (MainWindowPort::IsArticleType(t) && MainWindowPort::IsArticleType(st.m_LayoutType)))
        return;
    // Before any control: a failure below leaves the type applied.
    st.m_LayoutType = t;

    w.swfTL->hide();
    hideAll(w.cmdNav, w.cmdHist, w.cmdFind, w.cmdTool, w.cmdPanier);
    hideAll(w.cmdPanierAdd);
    hideAll(w.cmdNavHist);
    for (host::LineShape* l : w.Lnform)
        l->setVisible(false);
    w.cmdChronoStopFilter->hide();
    hideAll(w.cmdChronoFilter);
    w.frmChronoMove->hide();
    hideAll(w.cmdPlay, w.cmdStop, w.cmdPlaySon, w.cmdInteractivite, w.cmdAnalyse);
    w.frmBackCmdFrames->hide();
    hideAll(w.cmdPlayCommentaire, w.cmdPlayLabo, w.cmdFichePays, w.cmdFicheEconomie);
    hideAll(w.cmdAtlasFrames);
    w.backCmdZoom->hide();
    hideAll(w.cmdDefinir, w.cmdPrint, w.cmdSources, w.cmdSom, w.cmdMvZoom);
    hideAll(w.frmSearchYear, w.frmSelectKeyword, w.aclKeywords, w.cmdChronologie);
    hideAll(w.lblAuthor, w.cmdAuthor);
    w.cmdAuthor->setCaption(QString());
    hideAll(w.frmCmdHilites, w.frmCmdnHilites);

    firstPass(t);
    // The movie brought forward there stays behind the navigator.
    nav->RaiseNavigator();

    ViewerColours vc;
    if (viewerColoursOf(t, vc)) {
        w.mvArticle->setTextColour41(vc.link);
        w.mvArticle->setTextColour40(vc.hover);
        w.mvArticle->setColour44(vc.hit);
    }

    w.lblTitle->hide();

    const bool light = isLightType(t);
    const ColorRef back = light ? kLightBack : kDarkBack;
    const ColorRef accent = light ? kLightAccent : kDarkAccent;
    w.lblTitle->setBackColor(back);
    w.lblTitle->setForeColor(light ? 0x7D4123 : 0xB2742D);
    setPaletteColour(&w.window, QPalette::Window, back);
    // Nothing recolours the hit switches: their design colours are each scheme's text.
    const B* scheme = light ? w.cmdHilitesOF : w.cmdHilitesMediaOF;
    const ColorRef text = scheme->ForeColor();
    const ColorRef textDisabled = scheme->ForeColorDisabled();

    SkinZoomButton(t);

    w.swfTL->setBackgroundColor(back);

    for (B* b : {w.cmdSources, w.cmdSom}) {
        b->setBackColor(back);
        setFrameColours(b, accent);
        b->setForeColor(text);
        b->setForeColorDisabled(textDisabled);
    }

    setPaletteColour(w.lblAuthor, QPalette::Window, back);
    setPaletteColour(w.lblAuthor, QPalette::WindowText, text);
    for (int s = B::BackNormal; s <= B::BackToggleDisabled; ++s)
        w.cmdAuthor->setColor(static_cast<B::ColorSlot>(s), back);
    w.cmdAuthor->setForeColor(w.cmdSources->ForeColor());
    w.cmdAuthor->setForeColorDisabled(w.cmdSources->ForeColorDisabled());

    // The pressed back of the menu row keeps its design colour.
    for (B* b : {w.cmdNav, w.cmdHist, w.cmdFind, w.cmdTool})
        setColours(b, {B::BackNormal, B::BackOver, B::BackDisabled}, back);
    w.cmdHist->setForeColorDisabled(accent);

    setColours(w.cmdPanier, {B::BackNormal, B::BackOver, B::BackDown, B::BackDisabled}, accent);

    for (tlmBmpArrow* a : w.cmdNavHist) {
        a->setBackColor(back);
        a->setBackColorOver(back);
        a->setBackColorDown(back);
        a->setBackColorDisabled(back);
        a->setShapeColorDisabled(accent);
    }

    w.imgCourbeD->setPixmap(host::resBitmap(light ? kRightCornerLight : kRightCornerDark));
    w.imgCourbeD->raise();

    UpdateLeftCorner();

    setPaletteColour(&w.window, QPalette::WindowText, accent);
    const ColorRef lines = host::fromQColor(w.window.palette().color(QPalette::WindowText));
    for (host::LineShape* l : w.Lnform)
        l->setColor(lines);

    w.cmdDefinir->setBackColor(back);
    w.cmdPrint->setBackColor(back);

    w.lblTitle->setVisible(t != doctype::kHome);

    placeDarkHitFrame(t);

    const bool withAuthor = t >= doctype::kArticle && t <= doctype::kLastLinkedTextPage;
    w.lblAuthor->setVisible(withAuthor);
    w.cmdAuthor->setVisible(withAuthor);

    secondPass(t);
    placeLightHitFrame();

    w.Lnform[0]->setVisible(true);
    if (t != doctype::kHome) {
        w.Lnform[1]->setVisible(true);
        w.Lnform[3]->setVisible(true);
        w.Lnform[4]->setVisible(true);
        w.Lnform[2]->setVisible(t != doctype::kChronologyEntry);
        w.Lnform[5]->setVisible(t == doctype::kChronologyEntry);
        w.Lnform[6]->setVisible(t == doctype::kChronologyEntry);
    }

    showAll(w.cmdNav, w.cmdHist, w.cmdFind, w.cmdTool, w.cmdPanier);
    showAll(w.cmdNavHist[0], w.cmdNavHist[1]);
    nav->FitChronologyPage();
}

void TypeLayout::firstPass(qint32 t) {
    switch (groupOf(t)) {
    case Group::Home:
    case Group::TextPage:
        hideAll(w.cmdDocLinks[0], w.cmdDocLinks[1], w.cmdSources, w.cmdLegende, w.cmdMedZoom);
        w.cmdPanierAdd[1]->setEnabled(t == doctype::kTextPage);
        w.cmdPanierAdd[1]->show();
        w.swfAMP->raise();
        break;
    case Group::Article:
    case Group::Chronology:
    case Group::Graph:
        hideAll(w.cmdDocLinks[1], w.cmdLegende, w.cmdMedZoom);
        break;
    case Group::LinkedText:
        hideAll(w.cmdDocLinks[0], w.cmdSources, w.cmdLegende, w.cmdMedZoom);
        w.cmdPanierAdd[1]->setEnabled(true);
        w.cmdPanierAdd[1]->show();
        w.swfAMP->lower();
        break;
    case Group::Media:
        hideAll(w.cmdAuthor, w.lblAuthor, w.cmdDocLinks[0]);
        w.cmdMvZoom->hide();
        w.cmdMvZoom->setEnabled(false);
        break;
    }
}

void TypeLayout::secondPass(qint32 t) {
    const auto enableAndShow = [](QWidget* c, bool on) {
        c->setEnabled(on);
        c->setVisible(on);
    };
    switch (groupOf(t)) {
    case Group::Home:
        w.cmdMvZoom->setEnabled(false);
        w.cmdMvZoom->hide();
        break;
    case Group::TextPage:
    case Group::LinkedText:
        enableAndShow(w.cmdMvZoom, true);
        w.cmdDocLinks[1]->setVisible(t != doctype::kTextPage);
        break;
    case Group::Article:
    case Group::Graph: {
        enableAndShow(w.cmdPanierAdd[0], true);
        const bool text = t != doctype::kGraph;
        w.lblAuthor->setVisible(text);
        w.cmdAuthor->setVisible(text);
        w.cmdSources->setVisible(text);
        enableAndShow(w.cmdMvZoom, text);
        showAll(w.cmdDocLinks[0], w.cmdDefinir, w.cmdPrint);
        break;
    }
    case Group::Chronology:
        w.cmdDocLinks[0]->show();
        w.cmdPanierAdd[0]->setEnabled(false);
        w.cmdPanierAdd[0]->show();
        w.cmdChronoStopFilter->show();
        for (B* b : w.cmdChronoFilter)
            b->show();
        giveChronologyKeywords();
        showAll(w.frmChronoMove, w.frmSearchYear, w.frmSelectKeyword, w.aclKeywords);
        break;
    case Group::Media:
        enableAndShow(w.cmdPanierAdd[1], true);
        w.cmdDocLinks[1]->show();
        enableAndShow(w.cmdMedZoom, t != doctype::kSecondaryHome && t != doctype::kExperiment);
        showAll(w.cmdLegende, w.cmdDefinir, w.cmdPrint);
        switch (t) {
        case doctype::kCountryMap:
            showAll(w.cmdFichePays, w.cmdFicheEconomie);
            for (B* b : w.cmdAtlasFrames)
                b->show();
            w.backCmdZoom->show();
            w.cmdLegende->hide();
            break;
        case doctype::kAnimatedMap:
        case doctype::kVideo:
        case doctype::kAnimationWithPiece:
        case doctype::kInteractivePiece:
        case doctype::kAnimation:
        case doctype::kPictureWithAnimation:
            showAll(w.cmdPlay, w.cmdStop);
            w.cmdInteractivite->setVisible(t == doctype::kAnimationWithPiece);
            break;
        case doctype::kMusicalExtract:
            w.cmdPlaySon->show();
            w.frmCmdHilites->hide();
            w.frmCmdnHilites->show();
            w.cmdMedZoom->hide();
            w.cmdMedZoom->setEnabled(false);
            enableAndShow(w.cmdMvZoom, true);
            break;
        case doctype::kArtwork:
            w.cmdAnalyse->show();
            break;
        case doctype::kExperiment:
            showAll(w.cmdPlayCommentaire, w.cmdPlayLabo);
            enableAndShow(w.cmdMvZoom, true);
            w.frmCmdHilites->hide();
            w.frmCmdnHilites->show();
            break;
        default:
            break;
        }
        break;
    }
}

// Loaded by the first chronology layout and kept for the rest of the run.
void TypeLayout::giveChronologyKeywords() {
    if (w.aclKeywords->DocList() || !st.m_Tlm)
        return;
    const qint32 holder = st.m_Tlm->RootDocumentId(kChronologyKeywords);
    w.aclKeywords->setDocList(st.m_Tlm->GetDocument(holder)->Children());
}

// The dark hit frame stands left of the text zoom, and further left of the buttons that
// share the tool row with it on a musical extract and an experiment.
void TypeLayout::placeDarkHitFrame(qint32 t) {
    const int left = w.cmdMvZoom->x();
    const int own = w.frmCmdnHilites->width();
    int x;
    if (t == doctype::kMusicalExtract)
        x = left - w.cmdLegende->width() - w.cmdPlaySon->width() - own + 5;
    else if (t == doctype::kExperiment)
        x = left - w.cmdLegende->width() - w.cmdPlayCommentaire->width() - w.cmdAnalyse->width() -
            own + 5;
    else
        x = left - own + 1;
    w.frmCmdnHilites->move(x, w.frmCmdnHilites->y());
}

// The light hit frame stands left of the text zoom; a page shown as text that keeps the
// legend button (an author) has both at the right edge, and the frame gives way to the left
// of the legend.
void TypeLayout::placeLightHitFrame() {
    QWidget* f = w.frmCmdHilites;
    const QWidget* right = w.cmdLegende->isHidden() ? static_cast<QWidget*>(w.cmdMvZoom)
                                                    : static_cast<QWidget*>(w.cmdLegende);
    f->move(right->x() - f->width() + 1, f->y());
}

void TypeLayout::SkinZoomButton(qint32 t) {
    const bool dark = darkZoomSkin(t);
    B* z = w.cmdMvZoom;
    setColours(z, {B::BackNormal, B::BackOver, B::BackDisabled}, dark ? kDarkBack : kLightBack);
    z->setBackColorDown(kZoomDown);
    setFrameColours(z, dark ? kDarkAccent : kLightAccent);
    const QPixmap pic = host::resBitmap(dark ? kZoomDark : kZoomLight);
    z->setPicture(pic);
    z->setPictureOver(pic);
    z->setState(0);
}

void TypeLayout::ResetMediaButtons(qint32 t) {
    if (t == doctype::kHome || t == doctype::kGraph || MainWindowPort::IsArticleType(t))
        return;
    // A button that is no toggle ignores its Value: release it first. The layouts with
    // the dark text zoom make the media zoom a plain button.
    w.cmdMedZoom->setValue(false);
    w.cmdMedZoom->setToggle(!darkZoomSkin(t));
    switch (t) {
    case doctype::kAnimatedMap:
    case doctype::kVideo:
    case doctype::kAnimationWithPiece:
    case doctype::kInteractivePiece:
    case doctype::kPictureWithAnimation:
        w.cmdPlay->setToggle(true);
        w.cmdPlay->setEnabled(true);
        w.cmdPlay->setValue(true);
        w.cmdStop->setEnabled(true);
        w.cmdInteractivite->setValue(t == doctype::kInteractivePiece);
        break;
    case doctype::kAnimation:
        w.cmdPlay->setToggle(false);
        w.cmdPlay->setEnabled(false);
        w.cmdStop->setEnabled(true);
        break;
    case doctype::kMusicalExtract:
        presetSoundButton(w.cmdPlaySon);
        break;
    case doctype::kArtwork:
        w.cmdAnalyse->setValue(true);
        break;
    case doctype::kExperiment:
        presetSoundButton(w.cmdPlayCommentaire);
        break;
    default:
        break;
    }
}

// Pressed and usable exactly when the machine has a sound output.
void TypeLayout::presetSoundButton(tlmSimpleButton* b) {
    const bool sound = w.wmpAMP->SoundAvailable();
    b->setValue(sound);
    b->setEnabled(sound);
}

void TypeLayout::UpdateLeftCorner() {
    int pic;
    if (nav->Navigator())
        pic = kLeftCornerNavigator;
    else if (!st.m_Document)
        pic = kLeftCornerDark;
    else
        pic = isLightType(win.DocumentType()) ? kLeftCornerLight : kLeftCornerDark;
    w.imgCourbeG->setPicture(host::resBitmap(pic));
}
