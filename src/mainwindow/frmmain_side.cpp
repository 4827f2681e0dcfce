// The main window's side buttons: the names other windows call, handed to the component.
#include "mainwindow/frmmain.h"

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

} // namespace

// What the reader reads first: the document's title, the first lines of its text in view
// (the title of a section the reader was taken to, and its first lines) and the medium as
// it shows (the picture as drawn, the movie's part in view, the video's picture, the
// piece); then what he may want next: the article's media strip and the open result list.
// What lies under the open list is out of sight already; a home page is a movie to choose
// from, no page to read.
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
    if (!list.isEmpty())
        areas.next << QRect(mapToGlobal(list.topLeft()), list.size());
    if (!Document() || DocumentType() == domain::doctype::kHome)
        return areas;
    add(areas.first, lblTitle, lblTitle->rect());
    if (frmArticle->isVisible())
        add(areas.first, mvArticle,
            QRect(0, 0, mvArticle->width(), mvArticle->FirstLinesBottom(kFirstLines)));
    add(areas.first, picAMP, picAMP->pictureRect().toAlignedRect() & picAMP->rect());
    add(areas.first, swfAMP,
        swfAMP->MovieToWidget(swfAMP->ViewRect()).toAlignedRect() & swfAMP->rect());
    add(areas.first, wmpAMP, wmpAMP->videoRect() & wmpAMP->rect());
    add(areas.first, swdAMP, swdAMP->rect());
    add(areas.next, plMedia, plMedia->rect());
    return areas;
}
