// The keyword search: from a typed expression to a result list, through the keyword index,
// the full text, the approximate forms and the Internet offer.
#include "search/keywordsearch.h"

#include "controls/tlmsimplebutton.h"
#include "core/dataerror.h"
#include "core/globals.h"
#include "core/ui/errorhandler.h"
#include "core/ui/frmmessage.h"
#include "host/error.h"
#include "host/services.h"
#include "core/mainwindowport.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "search/frmphon.h"
#include "search/frmthesaurus.h"

#include <QLabel>
#include <QPointer>
#include <array>
#include <exception>

namespace {

bool& searchRunningFlag() {
    static bool running = false;
    return running;
}

// Internet offers made so far: a repeated search that made its own offer is not followed
// by a second one for the same word.
int& internetOffers() {
    static int offers = 0;
    return offers;
}

// The steps of a search, in their order. A step either acts or tests a condition; the
// names say which.
enum class Step : int {
    Trim,            // expr trimmed, written back to the caller
    ClearLastSearch, //
    IfEmpty,         // nothing to search: False
    CheckData,       // the viewer's data file is there
    KeepViewer,      //
    AskIndex,        // the keyword index, once
    Reset,           // count, approx, keyword set
    SetFilter,       // every group, unrestricted
    Lookup,          //
    ArmForms,        // no keyword set and 304: approximate forms allowed
    TakeCount,       // keywords found: LastSearch, result
    IfPlainOne,      // exactly one keyword, of a plain kind
    PlainList,       //   its documents
    PlainHits,       //   the hits of the expression in them
    PlainMainHits,   //   to the main window
    PlainShow,       //   the list titled with the keyword
    IfFullText,      // the full text of the expression; False: result
    IfNot603,        // the full text gave a list
    IfKeywords,      //   keywords to choose from: the window
    WindowResult,    //     result
    FillList,        //     the keyword list
    ShowRequest,     //     the expression above it
    HideSideWindows, //     the scope prompt, secondary and summary windows hidden
    LetEventsRun,    //
    SetUserChoice,   //
    ShowWindow,      //     modeless
    FullTextHits,    //   the full text's hits to the main window
    FullTextShow,    //   its list, with its own caption
    IfOneKeyword,    // nothing in the full text, one keyword
    OneList,         //   its documents
    OneShow,         //   titled with the keyword, without hits
    ReturnTrue,      // a list went to the main window or the window was shown
    Return,          // result
    Count
};

// Where a search goes on after an error it passes over (304, 506, or 603 with keywords):
// after an action, the next step; after a failed condition, the first action of that
// condition's branch (the full-text search failing goes on with its outcome).
struct Resume {
    Step step;
    Step resumeAt;
};
constexpr std::array<Resume, static_cast<int>(Step::Count)> kResume{{
    {Step::Trim, Step::ClearLastSearch},
    {Step::ClearLastSearch, Step::IfEmpty},
    {Step::IfEmpty, Step::CheckData},
    {Step::CheckData, Step::KeepViewer},
    {Step::KeepViewer, Step::AskIndex},
    {Step::AskIndex, Step::Reset},
    {Step::Reset, Step::SetFilter},
    {Step::SetFilter, Step::Lookup},
    {Step::Lookup, Step::ArmForms},
    {Step::ArmForms, Step::TakeCount},
    {Step::TakeCount, Step::IfPlainOne},
    {Step::IfPlainOne, Step::PlainList},
    {Step::PlainList, Step::PlainHits},
    {Step::PlainHits, Step::PlainMainHits},
    {Step::PlainMainHits, Step::PlainShow},
    {Step::PlainShow, Step::ReturnTrue},
    {Step::IfFullText, Step::IfNot603},
    {Step::IfNot603, Step::IfKeywords},
    {Step::IfKeywords, Step::WindowResult},
    {Step::WindowResult, Step::FillList},
    {Step::FillList, Step::ShowRequest},
    {Step::ShowRequest, Step::HideSideWindows},
    {Step::HideSideWindows, Step::LetEventsRun},
    {Step::LetEventsRun, Step::SetUserChoice},
    {Step::SetUserChoice, Step::ShowWindow},
    {Step::ShowWindow, Step::FullTextHits},
    {Step::FullTextHits, Step::FullTextShow},
    {Step::FullTextShow, Step::ReturnTrue},
    {Step::IfOneKeyword, Step::OneList},
    {Step::OneList, Step::OneShow},
    {Step::OneShow, Step::ReturnTrue},
    {Step::ReturnTrue, Step::Return},
    {Step::Return, Step::Return},
}};

constexpr bool resumeTableInOrder() {
    for (int i = 0; i < static_cast<int>(kResume.size()); ++i)
        if (static_cast<int>(kResume[i].step) != i)
            return false;
    return true;
}
static_assert(resumeTableInOrder(), "one row per step, in step order");

constexpr Step resumeAfter(Step failed) {
    return kResume[static_cast<int>(failed)].resumeAt;
}

constexpr Step next(Step s) {
    return static_cast<Step>(static_cast<int>(s) + 1);
}

outside::ContentBase& contentBase() {
    if (!g_ContentBase)
        outside::raise(outside::code::BaseUnusable,
                       QStringLiteral("La base documentaire n'est pas ouverte."));
    return *g_ContentBase;
}

} // namespace

bool frmThesaurus::SearchRunning() {
    return searchRunningFlag();
}

frmThesaurus::RunningSearch::RunningSearch() {
    searchRunningFlag() = true;
}

frmThesaurus::RunningSearch::~RunningSearch() {
    searchRunningFlag() = false;
}

qint32 frmThesaurus::Found() const {
    return m_Keywords ? m_Keywords->Count() : 0;
}

bool frmThesaurus::Search(outside::Medview* viewer, QString& expr, qint32& mode) {
    mode = 10;
    m_UserChoice = false;
    bool result = false;
    cmdSearch[1]->setEnabled(false);
    cmdSearch[2]->setEnabled(false);

    qint32 code = 0;
    qint16 count = -1;
    bool approx = false;
    const QPointer<frmThesaurus> self(this);
    const QPointer<outside::Medview> view(viewer);
    // Asked at each use: the window's own event loops may have closed it meanwhile.
    const auto main = [] { return MainWindowPort::current(); };

    // Runs one step; answers the step that follows, or Step::Return.
    auto perform = [&](Step s) -> Step {
        switch (s) {
        case Step::Trim:
            expr = expr.trimmed();
            return next(s);
        case Step::ClearLastSearch:
            setLastSearch(QString());
            return next(s);
        case Step::IfEmpty:
            return expr.isEmpty() ? Step::Return : next(s);
        case Step::CheckData:
            CheckDataAvailable(view.data());
            return next(s);
        case Step::KeepViewer:
            m_Viewer = view.data();
            return next(s);
        case Step::AskIndex:
            if (!m_KeywordIndex)
                m_KeywordIndex = contentBase().KeywordIndex();
            return next(s);
        case Step::Reset:
            count = -1;
            approx = false;
            m_Keywords = nullptr;
            return next(s);
        case Step::SetFilter:
            m_MediaviewFilter = QStringLiteral("E;M;P;D;T;V;C;");
            return next(s);
        case Step::Lookup:
            m_Keywords = m_KeywordIndex->Lookup(expr, false, 3, 7, count);
            return next(s);
        case Step::ArmForms:
            if (!m_Keywords && code == outside::code::NoKeyword)
                approx = true;
            return next(s);
        case Step::TakeCount:
            if (count > 0) {
                setLastSearch(expr);
                result = true;
            }
            return next(s);
        case Step::IfPlainOne:
            return count == 1 && m_Keywords && IsPlainMatchKind(m_Keywords->MatchKind(0))
                       ? Step::PlainList
                       : Step::IfFullText;
        case Step::PlainList:
            m_DocList = m_Keywords->Results(0);
            return next(s);
        case Step::PlainHits:
            m_Hilites = m_DocList->HitsWithFilter(view ? view->ScrollingPane() : nullptr, expr,
                                                  m_MediaviewFilter);
            return next(s);
        case Step::PlainMainHits:
            if (main())
                main()->setHilites(m_Hilites);
            return next(s);
        case Step::PlainShow:
            if (main())
                main()->SetDoclist(m_DocList, ResultListCaption(m_Keywords->ItemTitle(0)), 10);
            return Step::ReturnTrue;
        case Step::IfFullText:
            return FullText(view.data(), expr) ? Step::IfNot603 : Step::Return;
        case Step::IfNot603:
            return code != outside::code::NothingFound ? Step::IfKeywords : Step::IfOneKeyword;
        case Step::IfKeywords:
            return m_Keywords ? Step::WindowResult : Step::FullTextHits;
        case Step::WindowResult:
            result = true;
            return next(s);
        case Step::FillList:
            FillKeywordList(lstThesaurus, m_Keywords);
            return next(s);
        case Step::ShowRequest:
            LblRequete->setText(QStringLiteral("\" ") + expr + QStringLiteral(" \""));
            return next(s);
        case Step::HideSideWindows:
            if (main())
                main()->HideSideWindowsForKeywords();
            return next(s);
        case Step::LetEventsRun:
            host::doEvents();
            return next(s);
        case Step::SetUserChoice:
            m_UserChoice = true;
            return next(s);
        case Step::ShowWindow:
            showForm();
            return next(s);
        case Step::FullTextHits:
            if (main())
                main()->setHilites(m_Hilites);
            return next(s);
        case Step::FullTextShow:
            if (main())
                main()->SetDoclist(m_DocList, QString(), 10);
            return Step::ReturnTrue;
        case Step::IfOneKeyword:
            if (count == 1)
                return Step::OneList;
            // Several keywords, none in the full text: they are offered for a choice over
            // an emptied list rather than leaving an older search's list standing.
            if (m_Keywords) {
                m_DocList = nullptr;
                m_Hilites = nullptr;
                return Step::WindowResult;
            }
            return Step::Return;
        case Step::OneList:
            m_DocList = m_Keywords->Results(0);
            // The full text found nothing: no hits go with this list, and an earlier
            // search's must not light up its documents.
            m_Hilites = nullptr;
            return next(s);
        case Step::OneShow:
            if (main()) {
                main()->setHilites(nullptr);
                main()->SetDoclist(m_DocList, ResultListCaption(m_Keywords->ItemTitle(0)), 10);
            }
            return Step::ReturnTrue;
        case Step::ReturnTrue:
            result = true;
            return Step::Return;
        case Step::Return:
        case Step::Count:
            break;
        }
        return Step::Return;
    };

    Step step = Step::Trim;
    Step failedStep = Step::Return;
    int failures = 0;
    while (step != Step::Return) {
        host::Error error;
        try {
            step = perform(step);
            // The window's own event loops may have closed the program meanwhile.
            if (!self)
                return result;
            continue;
        } catch (const host::Error& e) {
            error = e;
        } catch (const std::exception& e) {
            error = host::Error(host::makeErrorNumber(0xFFFF), QString::fromUtf8(e.what()));
        }
        if (!self)
            return result;
        code = HResultCode(error.number());
        if (code == outside::code::NoKeyword || code == outside::code::UnusableExpression ||
            (code == outside::code::NothingFound && m_Keywords)) {
            step = resumeAfter(step);
            continue;
        }
        if (code == outside::code::NothingFound) {
            // Nothing found at all: the approximate forms when the lookup allowed them,
            // then the Internet.
            result = false;
            const int offersBefore = internetOffers();
            if (approx && frmPhon::GetForme(expr)) {
                host::doEvents();
                if (!self)
                    return false;
                result = Search(view.data(), expr, mode);
            }
            if (!result && internetOffers() == offersBefore) {
                ++internetOffers();
                if (ShowMessage(QStringLiteral("Aucun résultat trouvé, voulez-vous étendre la "
                                               "recherche sur Internet ?"),
                                MsgYesNo, QString(), 1) == 6 &&
                    main())
                    main()->SearchWordOnInternet(expr);
            }
            return result;
        }
        // Any other error: the data may be found again, and the failing step runs again;
        // a step that keeps failing after relocations is reported once.
        failures = step == failedStep ? failures + 1 : 1;
        failedStep = step;
        if (failures >= kDataStepRounds) {
            ShowErrorMessage(error.number(), error.description());
            return result;
        }
        if (!HandleDataError(error, view.data(), 0) || !self)
            return result;
    }
    return result;
}

bool frmThesaurus::FullText(outside::Medview* viewer, const QString& expr) {
    const std::shared_ptr<outside::SearchObject> so =
        contentBase().GetSearchObject(viewer ? viewer->ScrollingPane() : nullptr);
    m_DocList = so->Search(expr, m_MediaviewFilter);
    if (m_DocList)
        m_DocList->SetCaption(ResultListCaption(expr));
    m_Hilites = so->Hilites();
    return m_DocList != nullptr;
}

void frmThesaurus::SearchAgain() {
    // A search under way owns the state; the window is only for a search that filled it.
    if (SearchRunning() || !m_UserChoice || !m_Keywords)
        return;
    const RunningSearch running;
    m_DocList = nullptr;
    m_Hilites = nullptr;
    const QPointer<frmThesaurus> self(this);
    if (MainWindowPort* main = MainWindowPort::current())
        main->HideSideWindowsForKeywords();
    host::doEvents();
    if (self)
        showForm();
}
