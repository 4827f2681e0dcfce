// The main window's side buttons: the names other windows call, handed to the component.
#include "mainwindow/frmmain.h"

#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"
#include "outside/textengine/medview.h"
#include "panels/frmonglet.h"
#include "panels/neighbours.h"

#include <QFrame>

void frmMain::ShowLinksInAssistant(const std::shared_ptr<outside::DocumentList>& dl,
                                   const std::shared_ptr<outside::Document>& doc,
                                   qint32 indexToSelect) {
    neighbours::ShowLinks(m_OngletWnd, dl, doc, indexToSelect);
}

namespace {

// The lines of a text a side window leaves in sight: its heading and what follows.
constexpr int kFirstLines = 3;
// The start of every line of the text stays in sight: the left part of the text column,
// this share of its width, where the reader's eye comes back at each line.
constexpr int kLineStartShare = 3;

} // namespace

// What the reader reads first: the menu bar, on every page; the document's title, the
// first lines of its text in view (the title of a section the reader was taken to, and its
// first lines) and the medium as it shows (the picture as drawn, the movie's part in view,
// the video's picture, the piece); then what he may want next: the open result list; then
// what his eye comes back to along the text: the part a road took him to (the section a
// return to the article went back to), the start of every line shown and the article's
// buttons in the band below it; then what he reads on: the rest of the text (a short text
// leaves the room below it free) and the article's media strip. What lies under the open
// list is out of sight already; a home page is a movie to choose from, no page to read.
sideplace::InSight frmMain::pageInSight() const {
    sideplace::InSight areas;
    const QRect client = rect();
    const QRect list = NavigatorArea();
    const auto add = [&](QList<QRect>& to, const QWidget* w, const QRect& r) {
        if (!w->isVisible() || r.isEmpty())
            return;
        const QRect here = QRect(w->mapTo(this, r.topLeft()), r.size()) & client;
        if (!here.isEmpty() && !list.contains(here))
            to << QRect(mapToGlobal(here.topLeft()), here.size());
    };
    QRect menuBar;
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             cmdNav, cmdHist, cmdFind, cmdTool, cmdPanierAdd[0], cmdPanierAdd[1], cmdPanier})
        if (w->isVisible())
            menuBar |= w->geometry();
    add(areas.first, this, menuBar);
    if (!list.isEmpty())
        areas.next << QRect(mapToGlobal(list.topLeft()), list.size());
    if (!Document() || DocumentType() == domain::doctype::kHome)
        return areas;
    add(areas.first, lblTitle, lblTitle->rect());
    if (frmArticle->isVisible()) {
        add(areas.first, mvArticle,
            QRect(0, 0, mvArticle->width(), mvArticle->FirstLinesBottom(kFirstLines)));
        add(areas.along, mvArticle, mvArticle->PlaceInView());
        const QRect text = mvArticle->TextInView();
        add(areas.along, mvArticle,
            QRect(text.topLeft(), QSize(text.width() / kLineStartShare, text.height())));
        add(areas.later, mvArticle, text);
        // The article's buttons in the band below it, the reader's next calls.
        for (const QWidget* b : std::initializer_list<const QWidget*>{
                 cmdSom, cmdSources, cmdChronologie, cmdMvZoom, cmdDocLinks[0]})
            add(areas.along, b, b->rect());
    }
    add(areas.first, picAMP, picAMP->pictureRect().toAlignedRect() & picAMP->rect());
    add(areas.first, swfAMP,
        swfAMP->MovieToWidget(swfAMP->ViewRect()).toAlignedRect() & swfAMP->rect());
    add(areas.first, wmpAMP, wmpAMP->videoRect() & wmpAMP->rect());
    add(areas.first, swdAMP, swdAMP->rect());
    add(areas.later, plMedia, plMedia->rect());
    return areas;
}
