// The archive rearranged by dragging its rows, and the search inside the archive that paints
// the rows of the documents holding an expression.
#include "core/dataerror.h"
#include "core/domain.h"
#include "core/ui/errorhandler.h"
#include "host/error.h"
#include "outside/library/archivefolder.h"
#include "outside/library/document.h"
#include "outside/library/errors.h"
#include "outside/library/types.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"
#include "panels/frmpanier.h"

#include <QPointer>
#include <QSet>
#include <cmath>

namespace {

// The root's articles (types 17 and 18): one of them names the title whose data a failed
// search looks for again.
constexpr qint64 kArticleTypes = outside::typeBit(domain::doctype::kArticle) |
                                 outside::typeBit(domain::doctype::kLiteraryArticle);

} // namespace

// ---- drag and drop ----

void frmPanier::tlist_MouseDown(int button, int x, int y) {
    if (button != 1)
        return;
    // Twips, as the drag threshold counts them: a press on the tree's left or top edge is 0
    // and starts no drag. Qt holds the mouse for the tree until the release by itself.
    m_PressX = static_cast<float>(x * m_TwipsPerPixelX);
    m_PressY = static_cast<float>(y * m_TwipsPerPixelY);
}

void frmPanier::tlist_MouseMove(int button, int x, int y) {
    if (!(button & 1) || m_PressX <= 0 || m_PressY <= 0)
        return;
    const float tx = static_cast<float>(x * m_TwipsPerPixelX);
    const float ty = static_cast<float>(y * m_TwipsPerPixelY);
    if (std::abs(m_PressX - tx) <= 1 && std::abs(m_PressY - ty) <= 1)
        return;
    // One press starts one drag at most.
    m_PressX = 0;
    m_PressY = 0;
    completeTreeFill();
    const int row = tlist->listIndex();
    if (row < 0)
        return;
    m_Dragging = true;
    tlist->releaseCopy(m_DragRow);
    m_DragRow = tlist->copyRow(row);
    QPointer<frmPanier> self(this);
    tlist->drag(1);
    // The drag is over wherever it ended: a drop outside the tree must not leave the openings
    // blocked.
    if (self)
        m_Dragging = false;
}

void frmPanier::tlist_DragDrop(int x, int y) {
    completeTreeFill();
    host::Error error;
    try {
        tlist->dropHitTest(x, y);
        // Only this window's own drag moves rows.
        const int s = tlist->listIndex();
        if (m_Dragging && s >= 0) {
            const int t = tlist->dropTarget();
            int v = s;
            if (t != s) {
                tlist->setRedraw(false);
                v = isDocumentRow(s) ? dropDocument(s, t) : dropFolder(s, t);
            }
            if (v >= 0)
                SetItemColor(v);
        }
    } catch (const host::Error& e) {
        // The changes made so far stay; those after the failing call are not made.
        error = e;
    }
    tlist->setRedraw(true);
    m_Dragging = false;
    HandleDataError(error, nullptr, 0);
}

int frmPanier::dropDocument(int s, int t) {
    const int l = DocumentIndexOfRow(s);
    const auto src = FolderOfRow(tlist->parentIndex(s));
    const auto doc = src->Item(l);
    const qint32 ctx = src->ItemContext(l);
    // The model changes before the tree. Going down the entry is appended and moved before
    // the old one is removed, going up after it: either way it lands at h.
    if (t >= 0 && isDocumentRow(t)) {
        const int h = DocumentIndexOfRow(t);
        const auto dst = FolderOfRow(tlist->parentIndex(t));
        if (s < t) {
            dst->AppendDocument(doc, ctx);
            dst->MoveDocument(h, dst->DocumentCount() - 1);
            src->RemoveDocument(l);
            tlist->insertCopy(m_DragRow, t);
            tlist->removeItem(s);
            return t - 1;
        }
        src->RemoveDocument(l);
        dst->AppendDocument(doc, ctx);
        dst->MoveDocument(h, dst->DocumentCount() - 1);
        tlist->removeItem(s);
        tlist->insertCopy(m_DragRow, t);
        return t;
    }
    // A folder row takes the document at its end; no row stands for the root.
    const auto dst = FolderOfRow(t);
    if (s < t) {
        dst->AppendDocument(doc, ctx);
        src->RemoveDocument(l);
        const int n = addDocumentRow(*doc, t);
        tlist->removeItem(s);
        return n - 1;
    }
    src->RemoveDocument(l);
    dst->AppendDocument(doc, ctx);
    tlist->removeItem(s);
    return addDocumentRow(*doc, t);
}

int frmPanier::dropFolder(int s, int t) {
    // Folders move among the root's folders only: a nested folder's index among its own
    // siblings names another folder of the root, and model and tree would part.
    if (tlist->itemLevel(s) != 0)
        return -1;
    if (t == -1)
        t = tlist->listCount() - 1;
    // A row inside a folder stands for its top folder.
    while (t >= 0 && tlist->itemLevel(t) > 0)
        t = tlist->parentIndex(t);
    // A root document stands for the place after the last folder.
    if (isDocumentRow(t)) {
        while (t > 0 && tlist->itemLevel(t - 1) == 0 && isDocumentRow(t - 1))
            --t;
    }
    if (t == s)
        return t;
    const int e = SiblingIndexOfRow(s);
    const int p =
        isDocumentRow(t) ? SiblingIndexOfRow(FirstDocumentChild(-1)) : SiblingIndexOfRow(t);
    if (s < t) {
        // The folder's own place goes first.
        m_Folder->MoveFolder(p - 1, e);
        tlist->insertCopy(m_DragRow, t);
        const int withCopy = tlist->listCount();
        tlist->removeItem(s);
        // The folder's row: its old rows, documents included, went from above it.
        return t - (withCopy - tlist->listCount());
    }
    m_Folder->MoveFolder(p, e);
    tlist->removeItem(s);
    tlist->insertCopy(m_DragRow, t);
    return t;
}

// ---- search ----

void frmPanier::SearchIn(QString& expr) {
    expr = expr.trimmed();
    if (expr.isEmpty() || !m_Folder)
        return;
    completeTreeFill();
    ResetItemColors();

    const PanelRole* main = m_role.get();
    outside::Medview* viewer = main ? main->ArticleViewer() : nullptr;
    // Every document of the archive, those filed into folders (the link assistant's, the
    // media window's) as much as the root's own.
    std::shared_ptr<outside::DocumentList> list;
    qint32 docId = 0;
    if (!RunDataStep(viewer, docId, [&] {
            list = m_Folder->AllDocuments();
            bool articles = false;
            list->HasTypes(kArticleTypes, articles);
            if (articles)
                docId = list->Filter(kArticleTypes)->ItemID(0);
        }))
        return;
    if (!RunDataStep(viewer, docId, [&] { CheckDataAvailable(viewer); }))
        return;
    std::shared_ptr<outside::DocumentList> found;
    // Nothing found, or nothing to search in: the library's words for the reader; the
    // colours stay reset. A search never ends without a word.
    if (!RunSearchStep(viewer, docId, [&] {
            if (list->Count() == 0)
                outside::raiseNothingFound(expr);
            list->SearchIn(viewer ? viewer->ScrollingPane() : nullptr, expr, QString(), found);
        }))
        return;
    if (!found)
        return;
    // One pass over the rows: a document filed in several places is painted in each, and
    // the folders holding it open so that its row shows.
    QSet<qint32> ids;
    const qint32 n = found->Count();
    ids.reserve(n);
    for (qint32 i = 0; i < n; ++i)
        ids.insert(found->ItemID(i));
    int uppermost = -1;
    for (int r = 0; r < tlist->listCount(); ++r) {
        if (!isDocumentRow(r) || !ids.contains(tlist->itemData(kDocId, r).toInt()))
            continue;
        tlist->setItemBackColor(r, kHitBack);
        for (int p = tlist->parentIndex(r); p >= 0 && !tlist->expanded(p);
             p = tlist->parentIndex(p))
            tlist->setExpanded(p, true);
        if (uppermost == -1)
            uppermost = r;
    }
    // A list none of whose documents has a row selects nothing.
    if (uppermost >= 0)
        tlist->setListIndex(uppermost);
}
