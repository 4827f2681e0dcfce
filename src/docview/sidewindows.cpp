#include "docview/sidewindows.h"

#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "docview/frmsecond.h"
#include "docview/printdialogs.h"
#include "host/error.h"
#include "host/units.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "outside/library/library.h"
#include "panels/neighbours.h"

#include <QObject>
#include <QScopeGuard>
#include <functional>

namespace {

// The window's top band above the left column, pixels.
constexpr qint32 kTopBand = 95;

} // namespace

SideWindows::SideWindows(const Controls& controls, MainState& state, MainWindowPort& window)
    : c(controls), st(state), win(window) {
    QObject* r = &m_receiver;
    const auto onClick = [&](tlmSimpleButton* button, const QString& where,
                             std::function<void()> body) {
        QObject::connect(button, &tlmControl::Click, r,
                         [body = std::move(body), where] { host::guarded(body, where); });
    };
    onClick(c.cmdSom, QStringLiteral("cmdSom.Click"), [this] { cmdSom_Click(); });
    onClick(c.cmdSources, QStringLiteral("cmdSources.Click"), [this] { cmdSources_Click(); });
    onClick(c.cmdLegende, QStringLiteral("cmdLegende.Click"), [this] { cmdLegende_Click(); });
    onClick(c.cmdAuthor, QStringLiteral("cmdAuthor.Click"), [this] { cmdAuthor_Click(); });
    onClick(c.cmdMedias, QStringLiteral("cmdMedias.Click"), [this] { cmdMedias_Click(); });
    onClick(c.cmdPanier, QStringLiteral("cmdPanier.Click"), [this] { cmdPanier_Click(); });
    onClick(c.cmdPrint, QStringLiteral("cmdPrint.Click"), [this] { frmPrint::Open(m_printing); });
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<size_t>(i);
        onClick(c.cmdDocLinks[k], QStringLiteral("cmdDocLinks.Click"),
                [this, i] { cmdDocLinks_Click(i); });
        onClick(c.cmdPanierAdd[k], QStringLiteral("cmdPanierAdd.Click"),
                [this, i] { cmdPanierAdd_Click(i); });
    }
    QObject::connect(c.ppAuthor, &tlmDynMenu::ItemSelect, r,
                     [this](int index, const QString& caption, qint32 value) {
                         host::guarded([&] { ppAuthor_ItemSelect(index, caption, value); },
                                       QStringLiteral("ppAuthor.ItemSelect"));
                     });
}

SideWindows::~SideWindows() = default;

void SideWindows::cmdSom_Click() {
    const std::shared_ptr<outside::Document> doc = st.m_Document;
    if (!doc || !doc->HasMedia(outside::mediarole::kSummary))
        return;
    // The summary's own start, where it opens when no section is known.
    qint32 context = domain::docpart::kSummary;
    // The table belongs to the article shown; an index it does not reach names no section.
    if (st.m_SomIndex >= 0 && static_cast<size_t>(st.m_SomIndex) < st.m_SomAnchors.size())
        context = static_cast<qint16>(st.m_SomAnchors[static_cast<size_t>(st.m_SomIndex)].key);
    if (c.m_somWnd)
        c.m_somWnd->DisplayDocument(doc, context);
}

void SideWindows::cmdSources_Click() {
    // A window left on the sources of another document would mislead: whatever goes
    // wrong, it goes away.
    bool failed = false;
    try {
        const std::shared_ptr<outside::Document> doc = st.m_Document;
        if (!doc) {
            failed = true;
        } else {
            const bool children = doc->HasChildren();
            const qint32 t = doc->Type();
            if ((t == domain::doctype::kPictureWithAnimation || MainWindowPort::IsArticleType(t)) &&
                children) {
                const std::shared_ptr<outside::Document> sources = doc->Children()->Item(0);
                if (!c.m_secondWnd)
                    failed = true;
                else
                    c.m_secondWnd->DisplayDocument(sources, 0);
            }
        }
    } catch (const host::Error&) {
        failed = true;
    }
    if (failed && c.m_secondWnd)
        c.m_secondWnd->hide();
}

void SideWindows::cmdLegende_Click() {
    host::ignoringErrors([&] {
        if (c.m_secondWnd)
            c.m_secondWnd->DisplayDocument(st.m_Document, 0);
    });
}

void SideWindows::cmdAuthor_Click() {
    // With several authors the button opens the menu instead, whose choice does the work.
    if (c.ppAuthor->count() != 1)
        return;
    const std::shared_ptr<outside::Document> d = win.GetDoc(c.ppAuthor->Value(0));
    if (c.m_secondWnd)
        c.m_secondWnd->DisplayDocument(d, 0);
}

void SideWindows::ppAuthor_ItemSelect(qint32 index, const QString& caption, qint32 value) {
    Q_UNUSED(index);
    Q_UNUSED(caption);
    const std::shared_ptr<outside::Document> d = win.GetDoc(value);
    if (c.m_secondWnd)
        c.m_secondWnd->DisplayDocument(d, 0);
}

qint32 SideWindows::ShowContextMedia(qint32& index, qint32 docId) {
    qint32 result = 1;
    const std::shared_ptr<outside::Document> d = docId == -1 ? st.m_Document : win.GetDoc(docId);
    if (!d || !MainWindowPort::IsArticleType(d->Type()))
        return result;
    const std::shared_ptr<outside::MediaItem> m = d->Media(outside::mediarole::kText);
    if (!m)
        return result;
    const std::shared_ptr<outside::HotspotList> l = m->List();
    if (!l)
        return result;
    const std::shared_ptr<outside::DocumentList> f = l->Filter(MainWindowPort::kMediaTypes);
    result = f->Count();
    // A single media is already in the media area: no gallery for it.
    if (result > 1 && c.m_mediaWnd)
        c.m_mediaWnd->DisplayList(f, d, frmSecond::kMedia, index);
    return result;
}

void SideWindows::cmdMedias_Click() {
    qint32 index = 0;
    ShowContextMedia(index, m_MediasDocId);
    // Enabled again when the gallery is closed by its close button or the window system.
    c.cmdMedias->setEnabled(false);
}

void SideWindows::showChosenMedia(const std::shared_ptr<outside::Document>& media,
                                  const std::shared_ptr<outside::Document>& article) {
    m_MediaSelected = true;
    const auto unflag = qScopeGuard([this] { m_MediaSelected = false; });
    if (article)
        m_MediasDocId = article->ID();
    win.showDocument(media);
}

void SideWindows::enableMediasButton() {
    c.cmdMedias->setEnabled(true);
}

void SideWindows::cmdDocLinks_Click(int index) {
    Q_UNUSED(index);
    const std::shared_ptr<outside::Document> doc = st.m_Document;
    if (doc && doc->HasLinks())
        ShowLinks(doc, doc->Links());
}

void SideWindows::ShowLinks(const std::shared_ptr<outside::Document>& doc,
                            const std::shared_ptr<outside::DocumentList>& dl) {
    win.ShowLinksInAssistant(dl, doc, -1);
}

void SideWindows::cmdPanier_Click() {
    neighbours::ShowArchives();
}

void SideWindows::cmdPanierAdd_Click(int index) {
    Q_UNUSED(index);
    // Added at the top of the archives, quietly: the archives window stays as it is. Filed
    // at the place the reader is at: a text a search took to its hits is at none, and
    // reopens at its top, as its result row opened it, not at the place its link named; a
    // text the media strip took to a medium reopens at that medium.
    const std::shared_ptr<outside::Document> doc = st.m_Document;
    if (doc)
        neighbours::AddToArchives(doc, st.m_DocPlace, -1);
}

SideWindows::Rect SideWindows::SommaireRect(qint32 left, qint32 top, qint32 height,
                                            qint32 stripWidthPixels, qint32 twipsPerPixelX,
                                            qint32 twipsPerPixelY, qint32 captionFramePixels) {
    // 32 bits throughout: a tall window on a large screen passes 32767 twips.
    const qint32 band = kTopBand * twipsPerPixelY;
    const qint32 cy = captionFramePixels * twipsPerPixelY;
    Rect r;
    r.x = left;
    r.y = top + band + cy;
    r.w = stripWidthPixels * twipsPerPixelX;
    r.h = height - band - cy;
    return r;
}

SideWindows::Rect SideWindows::GetSommaireRect() const {
    const int tx = host::twipsPerPixelX();
    const int ty = host::twipsPerPixelY();
    const QRect outer = c.window.frameGeometry();
    // What the window system draws above the client area, however high it really is.
    const qint32 captionFrame = c.window.geometry().y() - outer.y();
    return SommaireRect(outer.x() * tx, outer.y() * ty, outer.height() * ty, c.plMedia->width(), tx,
                        ty, captionFrame);
}
