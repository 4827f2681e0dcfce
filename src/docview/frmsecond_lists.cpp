// The secondary window's lists: the media of an article, the chronology events and an
// author's links; opening a row in the main window, the events list's arrows and the
// media window's two buttons.
#include "docview/frmsecond.h"

#include "controls/tlmbmparrow.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/mainmodule.h"
#include "core/ui/errorhandler.h"
#include "host/error.h"
#include "host/lineshape.h"
#include "host/units.h"
#include "listcontrols/rowstep.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"
#include "panels/neighbours.h"

#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QScopeGuard>

namespace {

// The title band: frame and caption come on top of it.
constexpr int kTitleBand = 38;
constexpr int kRowPitch = 27;
// Room the list always keeps for its rows: four.
constexpr int kListRows = 4;

} // namespace

void frmSecond::DisplayList(const std::shared_ptr<outside::DocumentList>& plist,
                            const std::shared_ptr<outside::Document>& pdoc, qint32 wndType,
                            qint32& indexToSelect) {
    if (!plist || !pdoc)
        return;
    try {
        load();
        tlist->clear();
        frameLinks->hide();
        frameNavig->hide();
        lblArtInfos->hide();
        lblCopyright->hide();
        mvText->hide();

        SetWindowType(wndType);
        m_List = plist;
        m_Doc = pdoc;
        SetTitle(pdoc->Title());

        // Frame and caption: what the title bar keeps around the window's inner area.
        int h = height() - contentsRect().height() + kTitleBand;
        if (wndType == kMedia) {
            emit galleryListed(pdoc->ID());
            FillList(tlist, plist->Filter(domain::doctype::kMediaMask), false, true, true,
                     indexToSelect);
        } else if (wndType == kEvents) {
            frameNavig->show();
            h += frameNavig->height();
            FillList(tlist, plist, false, true, false, indexToSelect);
            const bool browse = tlist->listCount() > 1;
            cmdNavList[0]->setEnabled(browse);
            cmdNavList[1]->setEnabled(browse);
        }

        const int rows = tlist->listCount();
        frameLinks->setVisible(rows > 0);
        if (rows > 0) {
            h += ListBottom(kListRows);
            if (indexToSelect >= 0)
                tlist->setListIndex(indexToSelect);
        }

        // Exactly as high as the content needs, and never lower while unrolled.
        titleBar.setSizeY(h);
        resize(width(), h);

        // A gallery of one media adds nothing to the strip that opened it.
        if (isHidden() && !(wndType == kMedia && rows <= 1)) {
            showForm();
            titleBar.TakeKeyboard();
        }
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    }
}

void frmSecond::FillList(outside::TList* list, const std::shared_ptr<outside::DocumentList>& dl,
                         bool openFirst, bool pictures, bool noDuplicates, qint32& indexToSelect) {
    host::Error last;
    {
        list->setRedraw(false);
        const auto redrawAgain = qScopeGuard([list] { list->setRedraw(true); });
        try {
            list->clear();
            const qint32 limit = indexToSelect;
            const qint32 count = dl ? dl->Count() : 0;
            if (count >= 1) {
                host::WaitCursor wait;
                list->setAppendFlag(false);
                // The row of each document already listed: duplicates are found without
                // searching the rows, so a long list fills in linear time.
                QHash<qint32, int> rowOfDoc;
                if (noDuplicates)
                    rowOfDoc.reserve(count);
                for (qint32 i = 0; i < count; ++i) {
                    try {
                        const qint32 id = dl->ItemID(i);
                        if (noDuplicates) {
                            const auto seen = rowOfDoc.constFind(id);
                            if (seen != rowOfDoc.cend()) {
                                // The entry to select is itself a dropped copy: its
                                // document's row stands for it, as the main window
                                // opens that document. Earlier copies only shift it.
                                if (i == limit)
                                    indexToSelect = seen.value();
                                else if (i < limit)
                                    --indexToSelect;
                                continue;
                            }
                        }
                        const qint32 type = dl->ItemType(i);
                        // A chronology entry's row shows its text part 0, not its title.
                        const QString text =
                            QLatin1Char(' ') + (type == domain::doctype::kChronologyEntry
                                                    ? dl->ItemTextPart(i, 0)
                                                    : dl->ItemTitle(i));
                        const qint32 source = dl->SourceIndex(i);
                        const int r = list->addItem(text);
                        list->setItemData(QStringLiteral("docid"), r, id);
                        list->setItemData(QStringLiteral("index"), r, i);
                        list->setItemData(QStringLiteral("source"), r, source);
                        if (pictures) {
                            const QPixmap picture = GetResPicture(type);
                            list->setItemPicture(r, 1, picture);
                            list->setItemPicture(r, 2, picture);
                        }
                        if (noDuplicates)
                            rowOfDoc.insert(id, r);
                    } catch (const host::Error& e) {
                        last = e;
                    }
                }
                if (openFirst) {
                    try {
                        list->setListIndex(0);
                        openSelectedRow();
                    } catch (const host::Error& e) {
                        last = e;
                    }
                }
            }
        } catch (const host::Error& e) {
            last = e;
        }
    }
    // Painting and the pointer are back before the message shows.
    if (last.isSet())
        HandleDataError(last, nullptr, 0);
}

void frmSecond::openSelectedRow() {
    const int row = tlist->listIndex();
    if (row < 0 || !m_List)
        return;
    const qint32 source = tlist->itemData(QStringLiteral("source"), row).toInt();
    const auto d = m_List->Item(m_List->IndexFromSource(source));
    if (m_WindowType == kMedia)
        emit mediaChosen(d, m_Doc);
    else
        emit documentChosen(d);
    tlist->setFocus();
}

void frmSecond::tlist_ItemClick(int row, int button) {
    // The selected row is opened; the row under the click has been selected by now.
    Q_UNUSED(row);
    if (button != 1)
        return;
    try {
        openSelectedRow();
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    }
}

void frmSecond::tlist_KeyPress(int& keyAscii) {
    if (keyAscii != 13 && keyAscii != 32)
        return;
    keyAscii = 0;
    tlist_ItemClick(tlist->listIndex(), 1);
}

void frmSecond::cmdNavList_Click(int index) {
    if (index < 0 || index > 1 || !cmdNavList[index]->isEnabled())
        return;
    host::ignoringErrors([&] {
        const int n = tlist->listCount();
        if (n <= 0)
            return;
        const int row = steppedRow(tlist->listIndex(), index == 0 ? -1 : 1, n);
        tlist->setListIndex(row);
        tlist_ItemClick(row, 1);
    });
}

void frmSecond::cmdBackDocPic_Click() {
    if (!m_Doc || !m_List)
        return;
    const int row = tlist->listIndex();
    if (row < 0)
        return;
    const auto media = m_Doc->Media(outside::mediarole::kText);
    if (!media)
        return;
    const auto spots = media->List();
    const qint32 j = tlist->itemData(QStringLiteral("index"), row).toInt();
    qint16 part = 0;
    qint32 other = 0;
    spots->GetAnchor(m_List->SourceIndex(j), part, other);
    m_Doc->SetContext(part);
    emit articleResumed(m_Doc);
}

void frmSecond::cmdPanierAdd_Click() {
    if (m_WindowType != kMedia || !m_List)
        return;
    neighbours::BeginArchiveUpdate();
    // The archives must not stay suspended when an entry fails.
    const auto endUpdate = qScopeGuard([] { neighbours::EndArchiveUpdate(); });
    const qint32 folder = neighbours::AddArchiveFolder(kMedia, lblTitle->Caption());
    // Every media entry, a media listed twice twice: only the gallery's rows are unique.
    const auto media = m_List->Filter(domain::doctype::kMediaMask);
    const qint32 count = media->Count();
    for (qint32 i = 0; i < count; ++i) {
        const auto d = media->Item(i);
        neighbours::AddToArchives(d, d->Context(), folder);
    }
    neighbours::CollapseArchiveFolder(folder);
}

void frmSecond::LayoutLinks(int top, int height) {
    frameLinks->setGeometry(frameLinks->x(), top, frameLinks->width(), height);
    // 11 twips of margin under the list, less than a pixel on most screens.
    const double room = height - tlist->y() - 11.0 / host::twipsPerPixelY() - 1;
    if (room > 0) {
        const int listHeight = height - tlist->y() - 1;
        tlist->resize(tlist->width(), listHeight);
        QRect box = shapetl->rect();
        box.setHeight(listHeight + 2);
        shapetl->setRect(box);
    }
}

int frmSecond::ListBottom(int rows) const {
    return tlist->y() + kRowPitch * rows + 12;
}
