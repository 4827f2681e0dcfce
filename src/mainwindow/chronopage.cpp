/*
 * Connects the chronology page's menus, buttons, keyword box and timeline to handlers that drive
 * the timeline's filter and keep the window in step with it. Every filter path ends in
 * ApplyChronoFilter or cmdChronoStopFilter_Click, which set the timeline's filter and then the
 * stop button, the title and the events window. The marks on the six filter menus and the keyword
 * box are cleared before a new filter is applied, so only the source just used shows a choice. The
 * timeline reports back which steps are available and which date is in view, and the buttons and
 * the tool row's strip follow those reports.
 */
#include "mainwindow/chronopage.h"
#include "mainwindow/maincontrols.h"

#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "docview/frmsecond.h"
#include "host/error.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmdynmenu.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/library.h"
#include "outside/library/types.h"
#include "outside/media/flashplayer.h"

#include <memory>

namespace {

namespace doctype = domain::doctype;

// The fixed document of the chronology page.
constexpr qint32 kChronologyPage = 29;
// One count serves both the menus and their buttons; ppChronoFilter_ChangeMenu's wrap-around
// depends on it.
constexpr int kFilterMenus = 6;

// The ids of the filter's entries, of an event's articles.
constexpr qint64 kEntryMask = outside::typeBit(doctype::kChronologyEntry);
// Both types count as an event's article, so the mask joins the two bits.
constexpr qint64 kArticleMask =
    outside::typeBit(doctype::kLiteraryArticle) | outside::typeBit(doctype::kArticlePage);

} // namespace

ChronoPage::ChronoPage(const MainControls& controls, MainState& state, MainWindowPort& window)
    : c(controls), st(state), win(window) {
    // No handler lets a failure out: it is reported once and the reader goes on.
    auto on = [this](auto* sender, auto signal, auto handler) {
        // Every connection goes to m_receiver, so the handlers stop when it is destroyed, before
        // c, st and win could dangle.
        QObject::connect(sender, signal, &m_receiver, handler);
    };
    for (int i = 0; i < kFilterMenus; ++i) {
        tlmDynMenu* menu = c.ppChronoFilter[static_cast<size_t>(i)];
        // i is captured by value so each menu reports its own position; the row's text and third
        // argument are not used.
        on(menu, &tlmDynMenu::ItemSelect, [this, i](int row, const QString&, qint32) {
            host::guarded([&] { ppChronoFilter_ItemSelect(i, row); },
                          QStringLiteral("ppChronoFilter.ItemSelect"));
        });
        on(menu, &tlmDynMenu::ChangeMenu, [this, i](bool right) {
            host::guarded([&] { ppChronoFilter_ChangeMenu(i, right); },
                          QStringLiteral("ppChronoFilter.ChangeMenu"));
        });
    }
    on(c.aclKeywords, &tlmAutoCompList::ItemSelected, [this](qint32 documentId, qint32) {
        host::guarded([&] { aclKeywords_ItemSelected(documentId); },
                      QStringLiteral("aclKeywords.ItemSelected"));
    });
    on(c.cmdChronoStopFilter, &tlmControl::Click, [this] {
        host::guarded([this] { cmdChronoStopFilter_Click(); },
                      QStringLiteral("cmdChronoStopFilter.Click"));
    });
    // The second press of a double click is its own step: two steps in all.
    for (auto signal : {&tlmControl::Click, &tlmControl::DblClick}) {
        on(c.cmdChronoNext, signal, [this] {
            host::guarded([this] { cmdChronoNext_Click(); }, QStringLiteral("cmdChronoNext.Click"));
        });
        on(c.cmdChronoPrevious, signal, [this] {
            host::guarded([this] { cmdChronoPrevious_Click(); },
                          QStringLiteral("cmdChronoPrevious.Click"));
        });
    }
    on(c.cmdChronologie, &tlmControl::Click, [this] {
        host::guarded([this] { cmdChronologie_Click(); }, QStringLiteral("cmdChronologie.Click"));
    });
    on(c.qzChrono, &outside::ChronoView::PreviousAvailable, [this](bool enabled) {
        host::guarded([&] { qzChrono_PreviousAvailable(enabled); },
                      QStringLiteral("qzChrono.PreviousAvailable"));
    });
    on(c.qzChrono, &outside::ChronoView::NextAvailable, [this](bool enabled) {
        host::guarded([&] { qzChrono_NextAvailable(enabled); },
                      QStringLiteral("qzChrono.NextAvailable"));
    });
    on(c.qzChrono, &outside::ChronoView::EventClicked, [this](qint32 id) {
        host::guarded([&] { qzChrono_EventClicked(id); }, QStringLiteral("qzChrono.EventClicked"));
    });
    on(c.qzChrono, &outside::ChronoView::DateChanged, [this](double date) {
        host::guarded([&] { qzChrono_DateChanged(date); }, QStringLiteral("qzChrono.DateChanged"));
    });
}

ChronoPage::~ChronoPage() = default;

// The page's own title is the title of the root document of the fixed page, read again on each
// call.
QString ChronoPage::pageTitle() const {
    const outside::ContentBase& base = st.contentBase();
    return base.GetDocument(base.RootDocumentId(kChronologyPage))->Title();
}

void ChronoPage::resetKeywordBox() {
    // Handing the box back its own list is what resets its text; the list is unchanged.
    c.aclKeywords->setDocList(c.aclKeywords->DocList());
}

void ChronoPage::ApplyChronoFilter(qint32 docId) {
    std::shared_ptr<outside::Document> filterDoc;
    host::ignoringErrors([&] { filterDoc = st.contentBase().GetDocument(docId); });
    // The timeline and the stop button are set even when the document lookup failed and filterDoc
    // is still null.
    host::ignoringErrors([&] { c.cmdChronoStopFilter->setEnabled(true); });
    host::ignoringErrors([&] { c.qzChrono->SetFilter(docId); });
    host::ignoringErrors([&] {
        // Nothing is written unless the whole title could be made.
        if (!filterDoc)
            return;
        const QString title = pageTitle() + QStringLiteral(" - ") + filterDoc->Title();
        c.lblTitle->setCaption(title);
    });
    host::ignoringErrors([&] {
        frmSecond* second = c.m_secondWnd.data();
        if (!filterDoc || !second)
            return;
        // Without links, an entries window that is open must not go on listing the previous
        // filter's events under this filter's title: it shows this one's empty list. A closed
        // one stays closed.
        if (!filterDoc->HasLinks() &&
            !(second->isVisible() && second->WindowType() == frmSecond::kEvents))
            return;
        // The events list is shown with -1 as its last argument.
        qint32 none = -1;
        second->DisplayList(filterDoc->Links()->Filter(kEntryMask), filterDoc, frmSecond::kEvents,
                            none);
    });
}

void ChronoPage::ppChronoFilter_ItemSelect(int index, int rowIndex) {
    // Every menu except the one just used loses both its selected row and its current mark.
    for (int k = 0; k < kFilterMenus; ++k) {
        if (k == index)
            continue;
        tlmDynMenu* other = c.ppChronoFilter[static_cast<size_t>(k)];
        other->setSelectedIndex(-1);
        other->setCurrentIndex(-1);
    }
    resetKeywordBox();
    tlmDynMenu* menu = c.ppChronoFilter[static_cast<size_t>(index)];
    menu->setCurrentIndex(rowIndex);
    // The value applied is read at the menu's SelectedIndex, after the chosen row has been made
    // current.
    ApplyChronoFilter(menu->Value(menu->SelectedIndex()));
}

void ChronoPage::ppChronoFilter_ChangeMenu(int index, bool bRight) {
    // The open menu is hidden first, so when no button is enabled no menu is left open.
    c.ppChronoFilter[static_cast<size_t>(index)]->hide();
    const int step = bRight ? 1 : -1;
    int j = index;
    // Around the six buttons once, back to the open menu's own; when not even that one is
    // enabled there is nowhere to go.
    for (int n = 0; n < kFilterMenus; ++n) {
        // Adding kFilterMenus keeps a left step non-negative before the modulo: from 0 going left,
        // (0 - 1 + 6) % 6 = 5; from 5 going right, (5 + 1 + 6) % 6 = 0.
        j = (j + step + kFilterMenus) % kFilterMenus;
        tlmSimpleButton* button = c.cmdChronoFilter[static_cast<size_t>(j)];
        if (button->Enabled()) {
            button->CallPopup();
            return;
        }
    }
}

void ChronoPage::aclKeywords_ItemSelected(qint32 documentId) {
    // The keyword box is not reset here, so the chosen keyword stays in it.
    for (tlmDynMenu* menu : c.ppChronoFilter) {
        menu->setSelectedIndex(-1);
        menu->setCurrentIndex(-1);
    }
    ApplyChronoFilter(documentId);
}

void ChronoPage::cmdChronoStopFilter_Click() {
    // Only the current marks are cleared here; the selected indexes are left as they were.
    for (tlmDynMenu* menu : c.ppChronoFilter)
        menu->setCurrentIndex(-1);
    resetKeywordBox();
    // -1 as the filter lifts it, so the timeline shows every event again.
    c.qzChrono->SetFilter(-1);
    // Off until the timeline reports where it can go on the whole chronology.
    c.cmdChronoStopFilter->setEnabled(false);
    c.cmdChronoNext->setEnabled(false);
    c.cmdChronoPrevious->setEnabled(false);
    c.lblTitle->setCaption(pageTitle());
    // Only the filter's entries go: a list of another kind stays open.
    frmSecond* second = c.m_secondWnd.data();
    if (second && second->WindowType() == frmSecond::kEvents && second->isVisible())
        second->hideForm();
}

void ChronoPage::cmdChronoNext_Click() {
    c.qzChrono->Next();
}

void ChronoPage::cmdChronoPrevious_Click() {
    c.qzChrono->Previous();
}

void ChronoPage::cmdChronologie_Click() {
    // The local copy keeps the document alive while showDocument replaces the shown one.
    const std::shared_ptr<outside::Document> current = st.m_Document;
    if (!current)
        return;
    const std::shared_ptr<outside::DocumentList> entries = current->Links()->Filter(kEntryMask);
    if (entries->Count() == 0)
        return;
    // The entry taken is the first one in the filtered list's order.
    win.showDocument(entries->Item(0));
}

void ChronoPage::qzChrono_PreviousAvailable(bool enabled) {
    c.cmdChronoPrevious->setEnabled(enabled);
}

void ChronoPage::qzChrono_NextAvailable(bool enabled) {
    c.cmdChronoNext->setEnabled(enabled);
}

void ChronoPage::qzChrono_EventClicked(qint32 id) {
    const std::shared_ptr<outside::Document> event = st.contentBase().GetDocument(id);
    // An event without links ends here before the filter is asked for.
    if (!event->HasLinks())
        return;
    const std::shared_ptr<outside::DocumentList> articles = event->Links()->Filter(kArticleMask);
    if (articles->Count() == 0)
        return;
    win.showDocument(articles->Item(0));
    // The event is marked only after one of its articles has been shown.
    c.qzChrono->SelectEvent(id);
}

void ChronoPage::qzChrono_DateChanged(double date) {
    // A whole year has no decimals: "1789", "-52".
    const QString text = QString::number(date, 'g', 15);
    host::ignoringErrors([&] { c.swfTL->SetVariable(QStringLiteral("/:date"), text); });
    // Play is in its own guard, so it still runs when setting the date fails.
    host::ignoringErrors([&] { c.swfTL->Play(); });
}
