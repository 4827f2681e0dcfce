#include "mainwindow/resizelayout.h"
#include "mainwindow/maincontrols.h"

#include "controls/tlmdragger.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "core/ui/errorhandler.h"
#include "host/error.h"
#include "host/form.h"
#include "host/lineshape.h"
#include "host/units.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "mainwindow/navigator.h"
#include "outside/chrono/chronoview.h"
#include "outside/graph/graphview.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"
#include "outside/textengine/medview.h"

#include <QFrame>
#include <QTimer>
#include <algorithm>

namespace {

namespace doctype = domain::doctype;

// Margins of the media area: 35 pixels from the left, right and bottom edges, 130 from the
// top (below the top band and the chronology strip).
constexpr int kMediaSide = 35;
constexpr int kMediaTop = 130;

// Geometry in Qt is whole pixels: a computed size or place is rounded, halves to even,
// when it is applied, and what is read back afterwards is the rounded value.
void setLeft(QWidget* c, int x) {
    c->move(x, c->y());
}

void setWidth(QWidget* c, double width) {
    c->resize(host::roundHalfEven(width), c->height());
}

void setHeight(QWidget* c, double height) {
    c->resize(c->width(), host::roundHalfEven(height));
}

// a overlaps b: a stands left of b, their touching border columns on the same pixel.
void overlap(QWidget* a, const QWidget* b) {
    setLeft(a, b->x() - a->width() + 1);
}

// a is flush with b: a ends exactly where b begins.
void flush(QWidget* a, const QWidget* b) {
    setLeft(a, b->x() - a->width());
}

} // namespace

ResizeLayout::ResizeLayout(const MainControls& controls, MainState& state, NavigatorPane& navigator,
                           MainWindowPort& window)
    : c(controls), st(state), nav(navigator), win(window) {}

ResizeLayout::~ResizeLayout() = default;

// One trap for the whole run: the first error skips what is left of it. The report waits
// until the resize is over: a modal message inside the window system's size change would
// run the event loop in the middle of a frame drag.
void ResizeLayout::onResize() {
    // Before its load handler the window holds its design only; minimised, it shows nothing.
    if (!c.form.isLoaded() || c.form.isMinimized())
        return;
    host::Error error;
    const QString source = QStringLiteral("frmMain.Resize");
    try {
        layOut();
        return;
    } catch (const host::Error& e) {
        error = e.source().isEmpty() ? host::Error(e.number(), e.description(), source) : e;
    } catch (const std::exception& e) {
        error = host::Error(host::makeErrorNumber(0xFFFF), QString::fromUtf8(e.what()), source);
    } catch (...) {
        error =
            host::Error(host::makeErrorNumber(0xFFFF), QStringLiteral("Erreur inconnue"), source);
    }
    QTimer::singleShot(
        0, &c.form, [error] { host::ignoringErrors([&] { HandleDataError(error, nullptr, 0); }); });
}

void ResizeLayout::layOut() {
    const int W = c.form.width();
    const int H = c.form.height();
    placeTopBand(W);
    placeArchiveButtons(W);
    stretchDocumentArea(W, H);
    placeMediaPlayers(W, H);

    for (int i : {0, 1, 4, 6}) {
        const QLine l = c.Lnform[i]->line();
        c.Lnform[i]->setLine(l.x1(), l.y1(), W, l.y2());
    }
    c.drgNavig[0]->setmaxHeight(H - c.drgNavig[0]->height());
    nav.LayoutNavigator();
}

// Each row reads the places the rows above it have just written.
void ResizeLayout::placeTopBand(int W) {
    const bool doc = st.m_Document != nullptr;
    const qint32 type = win.DocumentType();
    // The last column one pixel beyond the client area: the buttons' right borders
    // fall outside the window.
    const auto atRightEdge = [W](QWidget* c) { setLeft(c, W - c->width() + 1); };

    atRightEdge(c.cmdDocLinks[0]);
    atRightEdge(c.cmdDocLinks[1]);
    atRightEdge(c.frmSearchYear);
    flush(c.aclKeywords, c.frmSearchYear);
    flush(c.frmSelectKeyword, c.aclKeywords);
    atRightEdge(c.cmdMvZoom);
    setLeft(c.ppMvZoom, c.cmdMvZoom->x());
    atRightEdge(c.cmdMedZoom);
    overlap(c.frmCmdHilites, c.cmdMvZoom);
    if (doc) {
        // Where the layout per type put it when the document was shown: a resize never
        // moves it against the buttons beside it.
        QWidget* f = c.frmCmdnHilites;
        if (type == doctype::kMusicalExtract)
            setLeft(f, c.cmdMvZoom->x() - c.cmdLegende->width() - c.cmdPlaySon->width() -
                           f->width() + 5);
        else if (type == doctype::kExperiment)
            setLeft(f, c.cmdMvZoom->x() - c.cmdLegende->width() - c.cmdPlayCommentaire->width() -
                           c.cmdAnalyse->width() - f->width() + 5);
        else
            overlap(f, c.cmdMvZoom);
    }
    overlap(c.cmdLegende, c.cmdMedZoom);
    // A page shown as text beside the legend button (an author): the light hit frame gives
    // way to its left, as the layout per type put it.
    if (doc && !c.cmdLegende->isHidden() && !c.frmCmdHilites->isHidden())
        overlap(c.frmCmdHilites, c.cmdLegende);
    overlap(c.cmdPlay, c.cmdLegende);
    overlap(c.cmdStop, c.cmdPlay);
    overlap(c.cmdSources, doc && type == doctype::kPictureWithAnimation
                              ? static_cast<QWidget*>(c.cmdStop)
                              : static_cast<QWidget*>(c.frmCmdHilites));
    // Where cmdSources stands beside the hit frame, even while a picture with animation puts it
    // elsewhere.
    setLeft(c.cmdSom, c.frmCmdHilites->x() - c.cmdSources->width() + 1 - c.cmdSom->width() + 1);
    overlap(c.cmdChronologie, c.cmdSom);
    overlap(c.cmdAnalyse, c.cmdLegende);
    overlap(c.cmdPlaySon, c.cmdLegende);
    flush(c.frmBackCmdFrames, c.cmdLegende);
    overlap(c.cmdPlayCommentaire, c.cmdLegende);
    overlap(c.cmdPlayLabo, c.cmdPlayCommentaire);
    overlap(c.cmdInteractivite, c.cmdStop);
    // The timeline strip's right end reaches 20 pixels into the year search box.
    setLeft(c.swfTL,
            type == doctype::kChronologyEntry ? c.frmSearchYear->x() - c.swfTL->width() + 20 : 218);
    atRightEdge(c.backCmdZoom);
    overlap(c.cmdAtlasFrames[2], c.backCmdZoom);
    overlap(c.cmdAtlasFrames[1], c.cmdAtlasFrames[2]);
    overlap(c.cmdAtlasFrames[0], c.cmdAtlasFrames[1]);
    overlap(c.cmdFicheEconomie, c.cmdAtlasFrames[0]);
    overlap(c.cmdFichePays, c.cmdFicheEconomie);
}

// At the right edge while the menu row has room for them; else right after the tool-menu
// button, even beyond the edge.
void ResizeLayout::placeArchiveButtons(int W) {
    tlmSimpleButton* panier = c.cmdPanier;
    tlmSimpleButton* add0 = c.cmdPanierAdd[0];
    tlmSimpleButton* add1 = c.cmdPanierAdd[1];
    const int a = W - panier->width() - add0->width();
    const int b = c.cmdTool->x() + c.cmdTool->width();
    if (b < a) {
        setLeft(panier, W - panier->width());
        setLeft(add0, panier->x() - add0->width());
        setLeft(add1, panier->x() - add1->width());
    } else {
        setLeft(add0, b);
        setLeft(add1, b);
        setLeft(panier, add0->x() + add0->width());
    }
}

// A control whose Left or Top is at or beyond the edge keeps its size. Inside its frame
// the viewer stays 2 pixels shorter than the frame.
void ResizeLayout::stretchDocumentArea(int W, int H) {
    QFrame* article = c.frmArticle;
    if (article->x() < W) {
        setWidth(article, W - article->x());
        setWidth(c.mvArticle, article->width());
    }
    const int linksWidth = c.cmdDocLinks[0]->width();
    if (c.lblTitle->x() + linksWidth < W)
        setWidth(c.lblTitle, W - c.lblTitle->x() - linksWidth);
    if (article->y() < H) {
        setHeight(article, H - article->y());
        setHeight(c.mvArticle, std::max(0, article->height() - 2));
    }
    if (c.plMedia->y() < H)
        setHeight(c.plMedia, H - c.plMedia->y());
}

void ResizeLayout::placeMediaPlayers(int W, int H) {
    tlmPicture* pic = c.picAMP;
    if (!c.frmArticle->isHidden()) {
        pic->setGeometry(10, 105, 200, 200); // beside the article, in the navigation column
    } else {
        if (pic->FullScreen())
            PlaceMediaControl(pic, !pic->isHidden(), 0, 0, 0, 0);
        // That resize may have dropped the full screen (the window in its normal state): the
        // picture then goes back to the media area of the window's new size.
        if (!pic->FullScreen())
            PlaceMediaControl(pic, !pic->isHidden(), kMediaSide, kMediaTop, kMediaSide, kMediaSide);
    }

    for (QWidget* view : {static_cast<QWidget*>(c.qzGraph), static_cast<QWidget*>(c.qzChrono)}) {
        setWidth(view, std::max(0, W - view->x()));
        setHeight(view, std::max(0, H - view->y()));
    }

    // Without a document the Flash player is left where the media display put it.
    if (st.m_Document) {
        if (win.DocumentType() == doctype::kHome) {
            PlaceFlash();
        } else {
            outside::FlashPlayer* swf = c.swfAMP;
            // The media display puts a movie at the media area's left: the list opened or
            // closed since moves that left.
            const int left = mediaLeft(kMediaSide);
            const bool moved = !swf->isHidden() && swf->x() != left;
            if (moved)
                setLeft(swf, left);
            setWidth(swf, std::max(0, W - kMediaSide - swf->x()));
            setHeight(swf, std::max(0, H - kMediaSide - swf->y()));
            if (moved)
                swf->setAlignMode(swf->AlignMode());
        }
    }

    if (!c.swdAMP->isHidden())
        PlaceShockwave();
    else
        PlaceMediaControl(c.swdAMP, false, kMediaSide, kMediaTop, kMediaSide, kMediaSide);

    // The video frame's visibility is the media display's: it is never changed here.
    QFrame* video = c.frmWMP;
    const bool shown = !video->isHidden();
    if (win.DocumentType() == doctype::kMusicalExtract)
        PlaceMediaControl(video, shown, W + 1, H + 1, kMediaSide, kMediaSide);
    else if (video->y() <= 0) // the full-screen video
        PlaceMediaControl(video, shown, 0, 0, 0, kMediaSide);
    else
        PlaceMediaControl(video, shown, 0, kMediaTop, 0, 0);
    c.wmpAMP->resize(video->size());
}

void ResizeLayout::PlaceMediaBesidePane() {
    // A window not shown yet keeps the places of its design: its first show lays it out.
    if (!c.form.isLoaded() || !c.form.isVisible() || c.form.isMinimized())
        return;
    host::ignoringErrors([this] { placeMediaPlayers(c.form.width(), c.form.height()); });
}

// The open result list lies over the left column and beyond, in front of the document
// area: a medium under it would be hidden in part, a quarter of a photo, the start of a
// map. Closed, or no wider than the margin, it takes nothing from the media area.
int ResizeLayout::mediaLeft(int margin) const {
    return std::max(margin, nav.paneRight());
}

void ResizeLayout::PlaceFlash() {
    const int W = c.form.width();
    const int H = c.form.height();
    const int wide = std::max(W, 0);
    const int high = std::max(H - 21, 0);
    // No room below the menu row: there is no ratio to keep.
    if (high <= 0)
        return;
    outside::FlashPlayer* swf = c.swfAMP;
    if (static_cast<double>(wide) / high > 1024.0 / 727.0) {
        setWidth(swf, (high * 1024) / 727.0);
        setHeight(swf, high);
    } else {
        setHeight(swf, (wide * 727) / 1024.0);
        setWidth(swf, wide);
    }
    swf->move(wide - swf->width(), 22);
}

void ResizeLayout::PlaceShockwave() {
    if (!st.m_Document)
        outside::raise(outside::code::InvalidArgument,
                       QStringLiteral("Aucun document n'est affiché"));
    const int W = c.form.width();
    const int H = c.form.height();
    outside::ShockwavePlayer* swd = c.swdAMP;
    // Centred in the room right of the open result list, and fitted to it at the piece's
    // proportions where it is narrower than the piece; the whole width while it is closed.
    const int edge = mediaLeft(0);
    const int room = W - edge;
    const bool fitted = edge > 0;
    if (st.m_Document->Type() == doctype::kInteractivePiece) {
        const int width = std::clamp(W, 800, 954);
        setWidth(swd, fitted ? std::min(width, std::max(room, 0)) : width);
        setHeight(swd, swd->width() * 508.0 / 954.0);
    } else {
        // An animation's piece writes its caption along its bottom edge: it also fits the
        // height below the band, so that a small window does not cut the caption off.
        double scale = std::min(1.0, std::max(H - 96, 0) / 514.0);
        if (fitted)
            scale = std::min(scale, std::max(room, 0) / 784.0);
        if (scale < 1.0) {
            setWidth(swd, 784.0 * scale);
            setHeight(swd, 514.0 * scale);
        } else {
            swd->resize(784, 514);
        }
    }
    const int x = std::max(0, host::roundHalfEven((room - swd->width()) / 2.0));
    const int y = std::max(0, host::roundHalfEven((H - 96 - swd->height()) / 2.0));
    swd->move(edge + x, 96 + y);
}

void ResizeLayout::PlaceMediaControl(QWidget* control, bool show, qint32 left, qint32 top,
                                     qint32 right, qint32 bottom) {
    const int W = c.form.width();
    const int H = c.form.height();
    if (!show) {
        control->move(W + 1, H + 1);
        if (!control->isHidden())
            control->hide();
        return;
    }
    // The media area lies right of the open result list; a medium the reader put in full
    // screen (placed from the window's top) covers the whole window, the list included.
    if (top > 0)
        left = mediaLeft(left);
    // Only a changed place is written: an outside player may redraw on any write.
    if (control->x() != left)
        setLeft(control, left);
    if (control->y() != top)
        control->move(control->x(), top);
    if (W > qint64(left) + right)
        setWidth(control, double(W) - left - right);
    if (H > qint64(top) + bottom)
        setHeight(control, double(H) - top - bottom);
    // The movie is aligned again in its new frame.
    if (control == c.swfAMP)
        c.swfAMP->setAlignMode(c.swfAMP->AlignMode());
    if (control->isHidden())
        control->show();
}
