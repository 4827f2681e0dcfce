#include "search/searchbar.h"

#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/ui/errorhandler.h"
#include "host/error.h"
#include "host/keys.h"
#include "host/services.h"
#include "host/textboxes.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmvirtuallist.h"
#include "outside/library/contentbase.h"
#include "outside/library/errors.h"
#include "outside/library/htmlpage.h"
#include "search/frmthesaurus.h"
#include "search/pageparams.h"
#include "search/searchroles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

outside::ContentBase& contentBase() {
    if (!g_ContentBase)
        outside::raise(outside::code::BaseUnusable,
                       QStringLiteral("La base documentaire n'est pas ouverte."));
    return *g_ContentBase;
}

bool isEnterKey(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

SearchBar::SearchBar(const SearchBarControls& controls, SearchBarRole& window)
    : c(controls), win(window) {
    QObject::connect(&c.txtSearch, &QLineEdit::textChanged, this, [this] {
        host::guarded([this] { txtSearch_Change(); }, QStringLiteral("txtSearch.Change"));
    });
    QObject::connect(&c.txtSearch, &QLineEdit::textEdited, this, [this] { ++m_readerInBox; });
    m_searchWhenFree.setSingleShot(true);
    m_searchWhenFree.setInterval(5);
    QObject::connect(&m_searchWhenFree, &QTimer::timeout, this, [this] {
        if (!m_searchAgain || m_searching)
            return;
        if (frmThesaurus::SearchRunning()) {
            m_searchWhenFree.start();
            return;
        }
        host::guarded([this] { cmdSearch_Click(); }, QStringLiteral("cmdSearch.Click"));
    });
    c.txtSearch.installEventFilter(this);
    // The whole text is selected when the box gets the focus (txtSearch_GotFocus), also by a
    // click: the next word typed replaces the last one searched.
    host::selectAllOnFocusClick(&c.txtSearch);
    QObject::connect(&c.cmdSearch, &tlmControl::Click, this, [this] {
        host::guarded([this] { cmdSearch_Click(); }, QStringLiteral("cmdSearch.Click"));
    });
    QObject::connect(&c.cmdSearchAgain, &tlmControl::Click, this, [this] {
        host::guarded([this] { cmdSearchAgain_Click(); }, QStringLiteral("cmdSearchAgain.Click"));
    });
    QObject::connect(&c.cmdSearchInternet, &tlmControl::Click, this, [this] {
        host::guarded([this] { cmdSearchInternet_Click(); },
                      QStringLiteral("cmdSearchInternet.Click"));
    });
}

SearchBar::~SearchBar() = default;

void SearchBar::cmdSearch_Click() {
    // The pending-event points below (and the modal windows the search may open) let a
    // click, an Enter, a recent request or the article menu reach this handler again;
    // a second search over the same state would interleave with this one. A search that
    // waits for its ranking is given up for the new one instead, which runs once the
    // given-up one has let go of the state.
    if (frmThesaurus::SearchRunning()) {
        if (frmThesaurus::GiveUpWaitingSearch()) {
            m_searchAgain = true;
            // A search of the keyword window gave up: no loop of this bar is there to run
            // the reader's.
            if (!m_searching)
                m_searchWhenFree.start();
        }
        return;
    }
    // The reader closed while a search waited for its ranking takes this bar with its
    // window: nothing of it is touched after that.
    const QPointer<QLineEdit> box(&c.txtSearch);
    m_searching = true;
    do {
        m_searchAgain = false;
        searchOnce();
    } while (box && m_searchAgain);
    if (box)
        m_searching = false;
}

void SearchBar::searchOnce() {
    // The recent request keeps the words as they were typed for this search, whatever the
    // box holds by its end.
    const QString asTyped = c.txtSearch.text();
    QString text = asTyped.trimmed();
    if (text.isEmpty())
        return;
    const frmThesaurus::RunningSearch running;

    if (!c.classif.Folded()) {
        c.classif.setFolded(true);
        // The panel is seen folded before the search, which may take a while on a large
        // base: without it the open panel stays on screen until the results come. Events,
        // not a repaint: a click or an Enter queued behind this one runs here, and the
        // running-search guard above is what keeps it from starting a second search
        // (SearchBox.NothingStartsASearchFromInsideARunningOne).
        host::doEvents();
    }
    if (win.NavMode() == domain::navmode::kHome)
        win.setNavMode(domain::navmode::kEncyclopedia);
    c.cmdSearchAgain.setEnabled(false);
    if (frmThesaurus* shown = frmThesaurus::existing(); shown && shown->isVisible())
        shown->hideForm();

    qint32 mode = win.NavMode();
    const QPointer<frmThesaurus> search = frmThesaurus::instance();
    const QPointer<QLineEdit> box(&c.txtSearch);
    // The words are offered whole while the search runs, as once it has ended: what the
    // reader types next, after a click in the box or not, replaces them.
    if (c.txtSearch.hasFocus())
        host::selectWholeText(&c.txtSearch);
    const quint64 readerBefore = m_readerInBox;
    // Where the reader had the keyboard when the ranking ended, and the box's caret then.
    QPointer<QWidget> readerFocus;
    int caret = 0;
    int selStart = -1;
    int selLength = 0;
    const auto readerAtWork = [&] {
        readerFocus = QApplication::focusWidget();
        caret = c.txtSearch.cursorPosition();
        selStart = c.txtSearch.selectionStart();
        selLength = c.txtSearch.selectionLength();
        return m_readerInBox != readerBefore;
    };
    const bool ok = search->Search(&c.mvArticle, text, mode, readerAtWork);
    if (!box)
        return;
    // The reader was at the box while this one ran (typing the next search, or about to):
    // the box and the keyboard are left where the reader has them, whatever this one shows.
    const bool readerMeanwhile = m_readerInBox != readerBefore;
    if (search && search->GivenUp()) {
        // Nothing shown changed, and the box keeps what the reader typed meanwhile.
        if (!m_searchAgain && !readerMeanwhile)
            host::ignoringErrors([this] { c.txtSearch.setFocus(); });
        return;
    }

    // The search is over: what is left only tidies the window up.
    if (ok) {
        // What the search showed (the list, the document it opened, the keyword window) is
        // painted now: without it the old screen stays until the rest of the handler ends.
        host::ignoringErrors([this] { c.txtSearch.window()->repaint(); });
        host::ignoringErrors(
            [this, &asTyped] { win.AddHistReq(asTyped, domain::navmode::kEncyclopedia); });
        host::ignoringErrors([this, &search] {
            if (search)
                c.cmdSearchAgain.setEnabled(search->UserChoice());
        });
        if (!readerMeanwhile)
            host::ignoringErrors([this] {
                const frmThesaurus* keywords = frmThesaurus::existing();
                if (!(keywords && keywords->isVisible()) && c.tltList.isVisible())
                    c.tltList.setFocus();
            });
    } else if (!readerMeanwhile) {
        host::ignoringErrors([this] { c.txtSearch.setFocus(); });
    }
    if (readerMeanwhile) {
        host::ignoringErrors([&] {
            txtSearch_Change();
            // What the search showed (the article opened from its list) may have moved the
            // keyboard: it goes back where the reader had it, the box's caret and selection
            // as they were.
            if (!readerFocus || readerFocus->hasFocus() ||
                readerFocus->window() != c.txtSearch.window())
                return;
            readerFocus->setFocus();
            if (readerFocus == &c.txtSearch) {
                if (selStart >= 0)
                    c.txtSearch.setSelection(selStart, selLength);
                else
                    c.txtSearch.setCursorPosition(caret);
            }
        });
        return;
    }
    host::ignoringErrors([this, &text, ok] {
        c.txtSearch.setText(text);
        // The rewrite is a change of the box even when the text stays the same: the mode
        // change above may have disabled the Internet button.
        txtSearch_Change();
        // The keyboard came back to the box (after « Non », a cancelled form), or never
        // left it: the word is offered whole, as when the box gets the focus, so that the
        // next one typed, after a click in the box or not, replaces it. The rewrite above
        // had put the caret at its end.
        if (!ok || c.txtSearch.hasFocus())
            host::selectWholeText(&c.txtSearch);
    });
}

void SearchBar::cmdSearchAgain_Click() {
    frmThesaurus::instance()->SearchAgain();
    // The keyword window comes up, its list taking the focus, before the click or the key
    // (Ctrl+Shift+P) that asked for it is finished with: without it the key handler would
    // consume its key with the window not yet shown.
    host::doEvents();
}

void SearchBar::cmdSearchInternet_Click() {
    SearchWordOnInternet(c.txtSearch.text());
}

void SearchBar::SelectAllSearchText() {
    host::ignoringErrors([this] { c.txtSearch.selectAll(); });
}

void SearchBar::SearchWordOnInternet(const QString& word) {
    try {
        outside::ContentBase& base = contentBase();
        const QString params = qzsearchParams(word, base.DataPath());
        outside::HtmlPage page;
        page.FillTemplate(base.TemplateFolder() + QStringLiteral("qzsearch.htp"),
                          base.PageFolder() + QStringLiteral("qzsearch.htm"), params);
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    }
}

void SearchBar::txtSearch_Change() {
    c.cmdSearchInternet.setEnabled(!c.txtSearch.text().trimmed().isEmpty());
}

void SearchBar::txtSearch_GotFocus() {
    SelectAllSearchText();
}

void SearchBar::txtSearch_KeyDown(int keyCode) {
    m_lastKeyDown = keyCode;
}

void SearchBar::txtSearch_KeyPress(int& keyAscii) {
    if (keyAscii == host::VK_RETURN)
        keyAscii = 0;
}

void SearchBar::txtSearch_KeyUp(int& keyCode) {
    if (m_lastKeyDown != host::VK_RETURN || keyCode != host::VK_RETURN)
        return;
    // The press is used up by this release whatever the search does.
    m_lastKeyDown = 0;
    keyCode = 0;
    if (!c.txtSearch.text().isEmpty())
        cmdSearch_Click();
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &c.txtSearch)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ++m_readerInBox;
        break;
    case QEvent::FocusIn:
        host::guarded([this] { txtSearch_GotFocus(); }, QStringLiteral("txtSearch.GotFocus"));
        break;
    case QEvent::FocusOut:
        // A key pressed here and released elsewhere is no press for the next release here.
        m_lastKeyDown = 0;
        break;
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        // A held key's repeats are no new press: a key held down while the focus came here
        // was pressed elsewhere.
        const bool repeat = m_repeats.repeats(e);
        if (!repeat)
            host::guarded([this, e] { txtSearch_KeyDown(host::virtualKey(e)); },
                          QStringLiteral("txtSearch.KeyDown"));
        if (isEnterKey(e)) {
            // Held down, Enter searched at its press: its repeats would search again and
            // again, and ask again each question a search that found nothing asks.
            if (repeat)
                return true;
            int keyAscii = host::VK_RETURN;
            host::guarded([this, &keyAscii] { txtSearch_KeyPress(keyAscii); },
                          QStringLiteral("txtSearch.KeyPress"));
            // Dropped: the line edit never sees it (no returnPressed, no editingFinished).
            if (keyAscii == 0)
                return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        m_repeats.released(e);
        if (e->isAutoRepeat())
            break;
        const int released = host::virtualKey(e);
        int keyCode = released;
        host::guarded([this, &keyCode] { txtSearch_KeyUp(keyCode); },
                      QStringLiteral("txtSearch.KeyUp"));
        if (released != 0 && keyCode == 0)
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
