/*
 * Builds and keeps up what surrounds a shown article. SetDocExtras clears the author button;
 * buildExtras then fills the summary and media anchor tables in MainState, the author menu and the
 * media strip, passing each data call through RunDataStep, and installs the view's hook once.
 * Doc_OnScroll maps the viewer's current address onto those anchor tables to move the summary
 * window and the strip, and it runs after a scroll settles or after a drag's release. The hook,
 * registered through windowhook, follows the left button and holds back rapid mouse moves near the
 * top and bottom edges. The viewer's signals send hotspot clicks and hit changes back to the main
 * window.
 */
#include "docview/articleextras.h"

#include "controls/tlmsimplebutton.h"
#include "core/docaddress.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "core/ui/errorhandler.h"
#include "core/windowhook.h"
#include "docview/frmsecond.h"
#include "host/colors.h"
#include "host/error.h"
#include "host/services.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace {

// A context part has 12 bits: past the last one the part numbers would wrap.
constexpr qint32 kPartCount = 0x1000;

// The colours the author button shows when pressed: one set for a single author, another for
// several.
constexpr host::ColorRef kSingleAuthorForeDown = 0x1000EAFF;
constexpr host::ColorRef kAuthorsForeDown = 0xFFFFFF;
constexpr host::ColorRef kAuthorsBackDown = 0xBEA096;
constexpr int kSingleAuthorWidth = 200;

} // namespace

// The hook on the article's scrolling pane: it sees the mouse before the viewer does.
class ArticleExtras::ViewHook : public WindowHook {
public:
    explicit ViewHook(ArticleExtras& owner) : m_owner(owner) {}
    ~ViewHook() override = default;

    // Only presses, releases and moves are asked for, all on the before side. These go on to Qt
    // afterwards unless viewEvent takes them.
    Phase hookPhase(QWidget*, const QEvent* event) const override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return Phase::Before;
        default:
            return Phase::None;
        }
    }
    // viewEvent's answer is the hook's answer: true keeps the event from the viewer.
    bool hookEvent(QWidget* window, QEvent* event) override {
        return m_owner.viewEvent(window, event);
    }

private:
    ArticleExtras& m_owner;
};

ArticleExtras::ArticleExtras(const Controls& controls, MainState& state, MainWindowPort& window)
    : c(controls), st(state), win(window) {
    outside::Medview* mv = c.mvArticle;
    // Direct connections: the viewer reads `handled` back once the handler returns.
    QObject::connect(
        mv, &outside::Medview::HotspotClick, mv,
        [this](int kind, const QString& text, qint32 data, bool& handled) {
            host::guarded([&] { mvArticle_HotspotClick(kind, text, data, handled); },
                          QStringLiteral("mvArticle.HotspotClick"));
        },
        Qt::DirectConnection);
    QObject::connect(mv, &outside::Medview::TopicDisplayed, mv, [this](int) {
        host::guarded([&] { mvArticle_TopicDisplayed(); },
                      QStringLiteral("mvArticle.TopicDisplayed"));
    });
    QObject::connect(mv, &outside::Medview::HighlightsChanged, mv, [this](int n) {
        host::guarded([&] { mvArticle_HighlightsChanged(n); },
                      QStringLiteral("mvArticle.HighlightsChanged"));
    });
}

ArticleExtras::~ArticleExtras() = default;

ArticleOutlets& ArticleExtras::outlets() {
    // A single instance serves the whole run and is created on first use. Its members start empty,
    // so the real calls are made until something fills them.
    static ArticleOutlets o;
    return o;
}

// ---- the article's extras ----

void ArticleExtras::SetDocExtras(const std::shared_ptr<outside::Document>& doc) {
    // Errors up to here go to the caller, which runs the whole step again.
    c.cmdAuthor->setPopupMenu(nullptr);
    // These are cleared before the null check, so a null document leaves none of the previous
    // article's authors behind.
    c.ppAuthor->Clear();
    if (!doc)
        return;
    // A build that ends early skips installViewHook; a hook that is already installed stays.
    if (!buildExtras(doc))
        return;
    installViewHook();
}

// False when the routine ends early: an article without a media list, or a failing action
// given up (the rest of the article is then left undone).
bool ArticleExtras::buildExtras(const std::shared_ptr<outside::Document>& doc) {
    outside::Medview* mv = c.mvArticle;
    const qint32 id = doc->ID();
    // Each data call passes through RunDataStep with the viewer and the document's ID. A false
    // answer makes the routine return false at once.
    const auto step = [&](const std::function<void()>& action) {
        return RunDataStep(mv, id, action);
    };

    // Another article's anchors must never answer for this one, whatever this one lacks.
    st.m_SomAnchors.clear();
    // Both indexes return to -1, meaning no anchor is current, so the next Doc_OnScroll treats any
    // anchor it finds as new.
    st.m_SomIndex = -1;
    st.m_MediaAnchors.clear();
    st.m_MediaIndex = -1;

    std::shared_ptr<outside::MediaItem> item;
    if (!step([&] { item = doc->Media(outside::mediarole::kText); }))
        return false;
    if (!item) {
        // Without a media list the routine ends here, the hook included.
        step([&] { c.plMedia->setDocList(nullptr); }) && step([&] { c.lblAuthor->hide(); }) &&
            step([&] { c.cmdAuthor->hide(); });
        return false;
    }
    std::shared_ptr<outside::HotspotList> list;
    qint32 n = 0;
    // Short-circuit evaluation: the count is read only after getting the list has succeeded.
    if (!step([&] { list = item->List(); }) || !step([&] { n = list->Count(); }))
        return false;

    bool hasSummary = false;
    if (!step([&] { hasSummary = doc->HasMedia(outside::mediarole::kSummary); }))
        return false;
    if (hasSummary) {
        // Parts are probed in order from 0, and the first whose context string gives a negative
        // address ends the table. With parts 0 to 2 present, the table holds three entries keyed
        // kSummary | 0 to kSummary | 2.
        for (qint32 i = 0; i < kPartCount; ++i) {
            qint32 address = -1;
            if (!step([&] {
                    address = outside::vaMVConvertContextString(mv->TitleHandle(),
                                                                DocContextString(id, i));
                }))
                return false;
            if (address < 0)
                break;
            // Each entry holds the key the summary window is shown at, the part's address in the
            // article, and the part number.
            st.m_SomAnchors.push_back({domain::docpart::kSummary | i, address, i});
        }
        st.m_SomIndex = -1;
    }

    st.m_MediaAnchors.reserve(static_cast<size_t>(std::max(n, 0)));
    for (qint32 i = 0; i < n; ++i) {
        qint16 part = 0;
        qint32 other = 0;
        qint32 type = 0;
        if (!step([&] { list->GetAnchor(i, part, other); }) ||
            !step([&] { type = list->ItemType(i); }))
            return false;
        // Authors go only to the author menu, never to the media table.
        if (type == domain::doctype::kAuthor) {
            if (!step([&] {
                    const QString first = list->ItemTextPart(i, 0);
                    const QString last = list->ItemTextPart(i, 1);
                    // The caption is "last first" and the sort key is "first last". An author
                    // listed twice under the same names appears once, because ItemExists checks
                    // the caption.
                    const QString caption = last + QLatin1Char(' ') + first;
                    if (!c.ppAuthor->ItemExists(caption))
                        c.ppAuthor->AddItemSortKey(caption, first + QLatin1Char(' ') + last,
                                                   list->ItemID(i));
                }))
                return false;
        } else {
            qint32 address = 0;
            if (!step([&] {
                    address =
                        AddressFromContextString(mv->TitleHandle(), DocContextString(id, part));
                }))
                return false;
            // k counts the non-author entries so far, which is the item's index in the strip built
            // below: for a list holding a media item, an author and another media item, the two
            // media items get keys 0 and 1.
            const auto k = static_cast<qint32>(st.m_MediaAnchors.size());
            st.m_MediaAnchors.push_back({k, address, part});
        }
        st.m_MediaIndex = -1;
    }

    // Index k of the strip is entry k of the media table: the same list, authors left out.
    if (!step([&] {
            c.plMedia->setDocList(
                list->Filter(list->TypesPresent() & ~outside::typeBit(domain::doctype::kAuthor)));
        }))
        return false;
    // The success of setAuthorButton is the answer of the whole build.
    return step([&] { setAuthorButton(); });
}

void ArticleExtras::setAuthorButton() {
    tlmSimpleButton* button = c.cmdAuthor;
    tlmDynMenu* menu = c.ppAuthor;
    // With no author the label and button are hidden. With one author the button shows that
    // author's caption and has no popup. With several it shows the first author followed by " et
    // ..." and opens the menu.
    const int rows = menu->count();
    if (rows == 1) {
        button->setCaption(menu->Caption(0));
        button->setForeColorDown(kSingleAuthorForeDown);
        // A single author's pressed background is the window's own background colour, taken from
        // its palette.
        button->setBackColorDown(host::fromQColor(c.window.palette().color(QPalette::Window)));
        button->resize(kSingleAuthorWidth, button->height());
    } else if (rows > 1) {
        const QString caption = menu->Caption(0) + QStringLiteral(" et ...");
        button->setCaption(caption);
        button->setForeColorDown(kAuthorsForeDown);
        button->setBackColorDown(kAuthorsBackDown);
        // The width is the caption's advance in the window's font plus the padding on both sides:
        // a 120-pixel caption with padding of 6 gives 132. The menu widens to match but never
        // shrinks here.
        const int width = QFontMetrics(c.window.font()).horizontalAdvance(caption) +
                          2 * button->CaptionPaddingLeft();
        button->resize(width, button->height());
        if (width > menu->width())
            menu->resize(width, menu->height());
        button->setPopupMenu(menu);
    }
    c.lblAuthor->setText(QStringLiteral("Auteur(s) : "));
    c.lblAuthor->setVisible(rows > 0);
    button->setVisible(rows > 0);
}

// ---- scroll tracking ----

void ArticleExtras::Doc_OnScroll() {
    outside::Medview* mv = c.mvArticle;
    // With no topic shown (0 or below), there is nothing to track.
    if (mv->Topic() <= 0)
        return;
    host::ignoringErrors([&] {
        qint32 address = -1, unused1 = 0, unused2 = 0;
        // Only the address is used; a negative one ends the tracking for this call.
        outside::MVGetAddress(mv->ScrollingPane(), address, unused1, unused2);
        if (address < 0)
            return;

        // When the address falls under a summary anchor other than the current one, that anchor
        // becomes current even while the summary window is hidden. The window shows the part only
        // when it exists and is visible, through outlets().showSummary when that is set.
        const int i = FindAnchorIndex(st.m_SomAnchors, address);
        if (i >= 0 && i != st.m_SomIndex) {
            st.m_SomIndex = static_cast<qint16>(i);
            if (c.m_somWnd && c.m_somWnd->isVisible()) {
                const qint32 key = st.m_SomAnchors[static_cast<size_t>(i)].key;
                if (outlets().showSummary)
                    outlets().showSummary(st.m_Document, key);
                else
                    c.m_somWnd->DisplayDocument(st.m_Document, key);
            }
        }

        // A found media anchor other than the current one selects its strip item by key. When the
        // current anchor and the new one share an address, nothing moves, so of several media at
        // one place, the one first reached stays selected.
        const int j = FindAnchorIndex(st.m_MediaAnchors, address);
        if (j >= 0 && j != st.m_MediaIndex) {
            const auto& media = st.m_MediaAnchors;
            const int current = st.m_MediaIndex;
            // Media anchored at one place do not take the selection from one another.
            const bool samePlace = current >= 0 && current < static_cast<int>(media.size()) &&
                                   media[static_cast<size_t>(current)].address ==
                                       media[static_cast<size_t>(j)].address;
            if (!samePlace) {
                c.plMedia->setListIndex(media[static_cast<size_t>(j)].key);
                st.m_MediaIndex = static_cast<qint16>(j);
            }
        }
    });
}

// Tests can replace the tracking through outlets(); otherwise the tracking is Doc_OnScroll.
void ArticleExtras::scrollTracked() {
    if (outlets().scrollTracked)
        outlets().scrollTracked();
    else
        Doc_OnScroll();
}

// ---- the view's hook ----

void ArticleExtras::RepaintArticle() {
    // m_MVhWnd is a QPointer, so once the hooked view is destroyed it reads null and the viewer's
    // own viewport is repainted instead.
    QWidget* view = c.m_MVhWnd ? c.m_MVhWnd.data() : c.mvArticle->ScrollingPane()->viewport();
    if (view)
        view->repaint();
}

void ArticleExtras::installViewHook() {
    // This check makes the routine run once; without it, the connections below would be made again
    // for every article.
    if (m_hook)
        return;
    outside::Medview* mv = c.mvArticle;
    outside::MvPane* pane = mv->ScrollingPane();
    // When the pane's window is a scroll area, the hook goes on its viewport, the widget that
    // receives the mouse events; otherwise it goes on the window itself.
    QWidget* window = outside::hwndMVGetWindow(pane);
    auto* area = qobject_cast<QAbstractScrollArea*>(window);
    QWidget* viewport = area ? area->viewport() : window;

    m_hook = std::make_unique<ViewHook>(*this);
    // The view and the hook are also recorded in the main window's fields, where RepaintArticle
    // reads the view.
    c.m_MVhWnd = viewport;
    windowhook::add(viewport, m_hook.get());
    c.m_MVHook = m_hook.get();

    QObject::connect(mv, &outside::Medview::scrollSettled, mv, [this] {
        host::guarded([&] { scrollTracked(); }, QStringLiteral("mvArticle.scrollSettled"));
    });
    mv->setCopyOnKeyC(true);
    // A drag that moves the text: its release brings the summary and the strip along.
    QObject::connect(pane->verticalScrollBar(), &QScrollBar::valueChanged, mv, [this] {
        // Only a scroll while the left button is held moves the state from 1 to 2; a scroll with
        // no press leaves 0 alone.
        if (st.m_ViewState.mouseState == 1)
            st.m_ViewState.mouseState = 2;
    });
}

// Only the three mouse event types arrive here, because hookPhase asks for no others, so the cast
// to QMouseEvent holds.
bool ArticleExtras::viewEvent(QWidget* window, QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    ArticleViewState& vs = st.m_ViewState;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Presses and releases are never taken, so the viewer always receives them too.
        if (me->button() == Qt::LeftButton)
            vs.mouseState = 1;
        return false;
    case QEvent::MouseButtonRelease:
        // The state is 0 at rest, 1 after a left press, and 2 once the text scrolls during that
        // press. Only a left release in state 2 tracks the scroll and returns the state to 0.
        if (me->button() == Qt::LeftButton && vs.mouseState == 2) {
            scrollTracked();
            vs.mouseState = 0;
        }
        return false;
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }

    // Moves away from the edges pass straight through: with a frame 400 pixels high, y from 10 to
    // 390 goes to the viewer, while y of 5 or 395 is checked against the interval.
    const int y = static_cast<int>(me->position().y());
    if (y >= kEdgeMargin && y <= c.frmArticle->height() - kEdgeMargin)
        return false;
    const qint64 now = host::tickCount();
    // The difference is taken on 32 unsigned bits, so it stays right across a wrap: a last tick of
    // 0xFFFFFFF8 and a current tick of 0x100000002 give 10.
    const auto elapsed =
        static_cast<qint32>(static_cast<quint32>(now) - static_cast<quint32>(vs.lastEdgeMove));
    // The time is recorded for every edge move, held back or not, so each move is measured from
    // the one before it.
    vs.lastEdgeMove = now;
    // A redelivered copy always passes, so it is never held back again; a move 10 ms or more after
    // the last one also passes.
    if (m_redelivering || elapsed >= kEdgeIntervalMs)
        return false;

    // Held back, then delivered once more with a repaint; the thread goes on meanwhile.
    std::shared_ptr<QEvent> copy(event->clone());
    QPointer<QWidget> target(window);
    QTimer::singleShot(kEdgeDelayMs, window, [this, target, copy] {
        if (!target)
            return;
        // sendEvent delivers at once, so the flag is set exactly while the copy passes through the
        // check above.
        m_redelivering = true;
        QCoreApplication::sendEvent(target, copy.get());
        m_redelivering = false;
        target->repaint();
    });
    // Returning true takes the original: the viewer does not see it now, only the copy later.
    return true;
}

// ---- the viewer's events ----

void ArticleExtras::mvArticle_HotspotClick(int kind, const QString& text, qint32 data,
                                           bool& handled) {
    // For kind 0 the main window's answer becomes handled.
    if (kind == 0) {
        // Content text: handed over whole, as data; a command cut short could run another
        // command than the one written.
        handled = win.DoCommandHotspot(text, nullptr);
        return;
    }

    const auto doc = st.m_Document;
    // data holds a document ID above a 12-bit part: 5 * 4096 + 3 = 20483 is document 5, part 3.
    // Hotspots of other documents jump through Doc_GoContext.
    if (doc && data / 4096 == doc->ID()) {
        const qint32 local = data & 0xFFF;
        // A note, or any place of the article that its media list does not hold, is the
        // viewer's to show; the history keeps the article's own position.
        const auto item = doc->Media(outside::mediarole::kText);
        const auto list = item ? item->List() : nullptr;
        const qint32 entry = list ? list->IndexOf(local) : -1;
        if (entry < 0) {
            handled = false;
            return;
        }
        // The part is recorded in the history before the jump.
        if (g_History)
            g_History->SetContext(local);
        const qint32 type = list->ItemType(entry);
        // A media entry opens as a double click on its strip item would, after the entry's index
        // in the list is converted to its position in the filtered strip.
        if (outside::maskHasType(MainWindowPort::kMediaTypes, type)) {
            const auto strip = list->Filter(MainWindowPort::kMediaTypes);
            const qint32 position = strip->IndexFromSource(entry);
            emit c.plMedia->PreviewDblClick(strip->Item(position), position);
        } else {
            // An entry of any other type opens as a document.
            win.showDocument(list->Item(entry));
        }
    } else {
        win.Doc_GoContext(data, false);
    }
    // Both jump paths answer true; only a part missing from the media list answers false.
    handled = true;
}

void ArticleExtras::mvArticle_TopicDisplayed() {
    // A new topic reapplies the held hit set, if there is one.
    if (st.m_Hilites)
        st.m_Hilites->Refresh();
}

void ArticleExtras::mvArticle_HighlightsChanged(int n) {
    if (!st.m_Hilites)
        return;
    // The arrows' state is switched off on any change. With n == 0 the set is also dropped, so
    // GotoHilite then returns at once.
    bool on = false;
    win.SetHilitesButtonState(on);
    // Written directly: the set's highlighting is already gone from the reader's view.
    if (n == 0)
        st.m_Hilites = nullptr;
}
