#pragma once
// The keyword search and its window "Préciser la recherche ".
//
// One object for the whole run holds the state of the last search from the main window's
// search box: its expression, the keywords the keyword index returned, the result list and
// its hit set. Search shows what the keyword search service (keywordsearch.h) finds: one
// keyword of a plain kind gives its documents at once; otherwise the full text gives the
// list and, when keywords were found, the window opens so that the reader narrows the
// search to one of them; nothing found at all offers the approximate forms, then an
// Internet page. Results reach the main window only through its setResultHilites and
// SetDocList (origin 10): the main window keeps the hits with the list.
//
// The window is never modal and never unloaded while the program runs: the reader's
// close hides it; the main window's shutdown unloads it with the others.
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"
#include "host/roleref.h"
#include "search/keywordsearch.h"
#include "search/searchroles.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class tlmSimpleButton;

namespace host {
class LineShape;
}

namespace outside {
class DocumentList;
class HiliteSet;
class KeywordMatches;
class Medview;
class TList;
} // namespace outside

class frmThesaurus : public host::Form {
    Q_OBJECT
public:
    // role: the part of the main window it calls, none for a window made on its own.
    explicit frmThesaurus(QWidget* parent = nullptr, host::RoleRef<KeywordWindowRole> role = {});
    ~frmThesaurus() override;
    // A window made before the main window that is made now (bare, or for one gone since)
    // takes that one's role.
    void takeRole(host::RoleRef<KeywordWindowRole> role) { m_role = std::move(role); }

    // The search object of the run, created and loaded (hidden) on first use.
    static frmThesaurus* instance();
    // The object while it exists; asking never creates or loads it.
    static frmThesaurus* existing();

    // ---- the search ----

    // The whole search of expr in the viewer's title. expr comes back trimmed, or replaced
    // by the approximate form the reader chose; mode comes back as 10. True when a result
    // list went to the main window or the keyword window was shown. readerAtWork, when given,
    // is asked once the ranking has ended, before anything is shown: true when the reader
    // typed or clicked meanwhile, whose keyboard the keyword window then leaves where it is.
    bool Search(outside::Medview* viewer, QString& expr, qint32& mode,
                const std::function<bool()>& readerAtWork = {});
    // Full-text search of expr in the viewer's title with MediaviewFilter: sets DocList
    // (with its caption) and Hilites. True when the searcher returned a list; false, and
    // nothing set, when the texts hold nothing or the reader gave the ranking up (GivenUp).
    // The base's failures reach the caller.
    bool FullText(outside::Medview* viewer, const QString& expr);
    // Shows the keyword window of the last search again, as the reader left it.
    void SearchAgain();

    // A search from the main window (its button, Enter, a recent request, the article's
    // menu, « Rechercher dans… ») or SearchAgain is running: the pending-event points
    // inside it must not start another over the same state. Held by RunningSearch, and
    // let go as soon as its ranking has ended, whatever loop then still runs above it (a
    // window opened meanwhile): a search begun after that makes its answer stale, and it is
    // given up.
    static bool SearchRunning();
    class RunningSearch {
    public:
        RunningSearch();
        ~RunningSearch();
        RunningSearch(const RunningSearch&) = delete;
        RunningSearch& operator=(const RunningSearch&) = delete;

    private:
        const bool m_outer;
    };
    // A search whose ranking runs off the window's thread is given up (Échap, or a new
    // search asked meanwhile): false when none is waiting for its ranking.
    static bool GiveUpWaitingSearch();
    // The last Search was given up while its ranking ran: it changed nothing shown.
    bool GivenUp() const { return m_GivenUp; }

    // The list of the last keyword, full-text or chosen-keyword search, and its hits.
    std::shared_ptr<outside::DocumentList> DocList() const { return m_DocList; }
    void setDocList(const std::shared_ptr<outside::DocumentList>& dl) { m_DocList = dl; }
    std::shared_ptr<outside::HiliteSet> Hilites() const { return m_Hilites; }
    // The group filter handed to the full-text and hit searches.
    QString MediaviewFilter() const { return m_MediaviewFilter; }
    void setMediaviewFilter(const QString& filter) { m_MediaviewFilter = filter; }
    // The expression of the last lookup that returned keywords, "" otherwise; stored trimmed.
    QString LastSearch() const { return m_LastSearch; }
    void setLastSearch(const QString& expr) { m_LastSearch = expr.trimmed(); }
    // The last Search showed the keyword window.
    bool UserChoice() const { return m_UserChoice; }
    // The number of keywords of the last lookup, 0 without a keyword set.
    qint32 Found() const;
    // The keyword set of the last lookup, nullptr when it returned none.
    std::shared_ptr<outside::KeywordMatches> Keywords() const { return m_Keywords; }

    // ---- the window ----

    // Fills list with one row per keyword (" " keyword, tab, its number of results), the
    // exact matches in bold, and Lbl(1) with the count; no row is selected.
    void FillKeywordList(outside::TList* list,
                         const std::shared_ptr<outside::KeywordMatches>& keywords);

    std::array<QLabel*, 2> Lbl{};
    QLabel* LblRequete = nullptr;
    host::LineShape* shapeTList = nullptr;
    QFrame* cadreTlist = nullptr;
    outside::TList* lstThesaurus = nullptr;
    host::LineShape* ln = nullptr;
    // Indices 1 "Annuler la précision" and 2 "Étendre la recherche sur Internet"; 0 unused.
    std::array<tlmSimpleButton*, 3> cmdSearch{};
    QLabel* Picture1 = nullptr;
    tlmTitleBar titleBar;

    // A row chosen (item click, Enter or Space): that keyword's documents become the
    // result list, with the hits of the whole search expression.
    void lstThesaurus_ItemClick(int index);
    // 1 "Annuler la précision", 2 "Étendre la recherche sur Internet".
    void cmdSearch_Click(int index);

protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void onActivate() override;

private:
    host::RoleRef<KeywordWindowRole> m_role;
    void createControls();
    void layOut();
    void placeBesideNavigator();
    bool m_placed = false;
    bool m_everShown = false; // its first showing moves it beside the list that comes with it

    // The one locate-and-retry boundary of the search: step runs again after its data is
    // located again; a step that keeps failing is reported once. False when it failed for
    // good or this window went meanwhile.
    bool retryingData(const QPointer<outside::Medview>& viewer, const std::function<void()>& step);
    // Nothing found: the approximate forms when the keyword index knew no keyword near the
    // word, then the Internet. The search's result.
    bool offerOtherSearches(outside::Medview* viewer, QString& expr, qint32& mode,
                            KeywordOutcome outcome);

    // The search's state.
    KeywordSearchService m_search;
    std::shared_ptr<outside::KeywordMatches> m_Keywords;
    QPointer<outside::Medview> m_Viewer;
    bool m_UserChoice = false;
    bool m_GivenUp = false;
    std::shared_ptr<outside::DocumentList> m_DocList;
    std::shared_ptr<outside::HiliteSet> m_Hilites;
    QString m_MediaviewFilter;
    QString m_LastSearch;

    // The window's.
    qint32 m_LoadWidth = 0;
    qint32 m_LoadHeight = 0;
    host::KeyTracker m_keys;
};
