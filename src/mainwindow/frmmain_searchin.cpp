// The search within a scope: the prompt's expression searched in the current result list,
// the shown article, the article's sources or the personal archives.
#include "mainwindow/frmmain.h"

#include "controls/tlmdragger.h"
#include "core/dataerror.h"
#include "core/ui/errorhandler.h"
#include "docview/articlecommands.h"
#include "docview/frmsecond.h"
#include "host/error.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "panels/frmpanier.h"
#include "search/frmsearchin.h"
#include "search/frmthesaurus.h"
#include "search/searchbar.h"

#include <QTextCursor>
#include <algorithm>

namespace {

using ListPtr = std::shared_ptr<outside::DocumentList>;
using HilitesPtr = std::shared_ptr<outside::HiliteSet>;

// The index's group of the sources; a search in the article takes every group.
const QString kFilterSources = QStringLiteral("S;");

QString searchTitle(const QString& expr) {
    return QStringLiteral("Recherche \"") + expr + QLatin1Char('"');
}

outside::HitPane* paneOf(const outside::Medview* viewer) {
    return viewer ? viewer->ScrollingPane() : nullptr;
}

} // namespace

void frmMain::SearchIn(qint32& mode, QString& expr) {
    expr = expr.trimmed();
    if (expr.isEmpty())
        return;
    // A search of the box still waiting for its ranking would show its list over this
    // one's: it is given up first, as a new search of the box gives it up.
    if (frmThesaurus::SearchRunning())
        frmThesaurus::GiveUpWaitingSearch();
    const frmThesaurus::RunningSearch running;

    if (mode == domain::scope::kResults) {
        outside::Medview* viewer = mvArticle;
        if (!RunDataStep(viewer, 0, [&] { CheckDataAvailable(viewer); }))
            return;
        const ListPtr list = DocList();
        if (!list)
            return;
        const QString title =
            searchTitle(expr) + QStringLiteral(" dans la liste: ") + list->Caption();
        // Dropped before searching: a search that finds nothing must not leave an earlier
        // search's hits for the rows opened next.
        m_state.m_ResultHilites = nullptr;
        HilitesPtr hil;
        ListPtr found;
        if (!RunSearchStep(viewer, 0,
                           [&] { hil = list->SearchIn(paneOf(viewer), expr, QString(), found); }))
            return;
        // One set for both: each row of the new list opened shows it.
        RunDataStep(viewer, 0, [&] {
            setResultHilites(hil);
            SetDocList(found, title, domain::scope::kResults);
        });
        return;
    }

    if (mode == domain::scope::kArchives) {
        if (RunDataStep(mvArticle, 0, [&] { CheckDataAvailable(mvArticle); }))
            frmPanier::instance()->SearchIn(expr);
        return;
    }

    if (mode != domain::scope::kDocument && mode != domain::scope::kSources)
        return;
    const bool inDocument = mode == domain::scope::kDocument;
    outside::Medview* viewer =
        inDocument ? mvArticle : (m_secondWnd ? m_secondWnd->mvText : nullptr);
    if (!RunDataStep(viewer, 0, [&] { CheckDataAvailable(viewer); }))
        return;
    ListPtr list;
    HilitesPtr hil;
    if (!RunSearchStep(viewer, 0, [&] {
            const std::shared_ptr<outside::ContentBase> base = m_state.m_Tlm;
            if (!base)
                return;
            const std::shared_ptr<outside::SearchObject> search =
                base->GetSearchObject(paneOf(viewer));
            list = search->Search(expr, inDocument ? QString() : kFilterSources);
            hil = search->Hilites();
            // Found elsewhere only, the article would show no hit and the reader would see
            // nothing happen: it is nothing found here.
            if (list && inDocument && !(hil && hil->InScope(DocumentID())))
                outside::raiseNothingFound(expr);
        }))
        return;
    if (!list)
        return;
    if (inDocument) {
        RunDataStep(viewer, 0, [&] {
            setHilites(hil);
            bool on = true;
            SetHilitesButtonState(on);
            m_articleCommands->GotoHilite(+1);
        });
        // The prompt stays open for the next word, but not over the hit just found.
        host::ignoringErrors([&] {
            if (!hil || !m_searchWnd || hil->Position() < 0)
                return;
            const QVector<outside::TextRange> all = hil->HitsIn(DocumentID(), 0);
            outside::MvPane* pane = viewer ? viewer->ScrollingPane() : nullptr;
            if (!pane || hil->Position() >= all.size())
                return;
            QTextCursor c(pane->document());
            c.setPosition(
                std::min(all.at(hil->Position()).start, pane->document()->characterCount() - 1));
            const QRect hit = pane->cursorRect(c).adjusted(0, 0, 80, 0);
            m_searchWnd->StandClearOf(
                QRect(pane->viewport()->mapToGlobal(hit.topLeft()), hit.size()));
        });
        return;
    }
    RunDataStep(viewer, 0, [&] {
        if (m_secondWnd)
            m_secondWnd->setHilites(hil);
        SetDocList(list, searchTitle(expr) + QStringLiteral(" dans les sources"),
                   domain::scope::kSources);
    });
}

void frmMain::HideSideWindowsForKeywords() {
    if (m_searchWnd && m_searchWnd->isVisible())
        m_searchWnd->hide();
    if (m_secondWnd && m_secondWnd->isVisible())
        m_secondWnd->hide();
    if (m_somWnd && m_somWnd->isVisible())
        m_somWnd->hide();
}

QRect frmMain::NavigatorArea() const {
    QRect area;
    if (!Navigator())
        return area;
    for (const QWidget* part :
         {static_cast<const QWidget*>(frmNavig[0]), static_cast<const QWidget*>(frmNavig[1]),
          static_cast<const QWidget*>(drgNavig[1])})
        if (!part->isHidden())
            area |= part->geometry();
    return area;
}

// ---- the search bar's names ----

void frmMain::cmdSearch_Click() {
    m_searchBar->cmdSearch_Click();
}
void frmMain::SearchWordOnInternet(const QString& word) {
    m_searchBar->SearchWordOnInternet(word);
}
