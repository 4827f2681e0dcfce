/*
 * Turns the main window's key releases into commands. KeyDown records each press in the key
 * tracker and claims the Alt letters that altKey handles. The event form of KeyUp takes the
 * matching release from the tracker and passes it to the integer form, which picks one of four
 * tables by exact modifier state. Each table clicks a button, opens a popup, selects a menu item
 * or calls a helper below. Every action runs through step, which swallows its errors, so a failing
 * action neither stops the next one nor changes whether the key counts as consumed. The zoom
 * direction is kept in MainState across presses.
 */
#include "mainwindow/mainkeys.h"
#include "mainwindow/maincontrols.h"

#include "controls/tlmbmparrow.h"
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/mainmodule.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "core/ui/frmabout.h"
#include "core/ui/htmlhelp.h"
#include "core/ui/showmsgbox.h"
#include "docview/articlecommands.h"
#include "docview/sidewindows.h"
#include "host/error.h"
#include "host/form.h"
#include "host/keys.h"
#include "host/services.h"
#include "host/translations.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmclassif.h"
#include "mainwindow/menubar.h"
#include "mainwindow/navigator.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/archivefolder.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/textengine/medview.h"
#include "panels/frmpanier.h"
#include "panels/tlmephemeride.h"
#include "search/searchbar.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>

namespace {

// The modifier states that act; any other combination leaves every key alone.
constexpr int kNoModifier = 0;
constexpr int kCtrl = host::kCtrlBit;
constexpr int kCtrlShift = host::kCtrlBit | host::kShiftBit;
constexpr int kAlt = host::kAltBit;

// Counts on the function key codes following each other: VK_F(12) is VK_F1 + 11.
constexpr int VK_F(int n) {
    return host::VK_F1 + n - 1;
}

namespace navmode = domain::navmode;
namespace scope = domain::scope;
namespace tool = domain::tool;

// Help pages by navigation mode; the home page and the sport section have none of their own
// and open the contents.
struct HelpPage {
    qint32 mode;
    qint32 context;
};
// Searched in order by showHelp; a mode that is not listed gets the help contents.
constexpr HelpPage kHelpPages[] = {
    {navmode::kEncyclopedia, 2000}, {navmode::kMediaLibrary, 2001},
    {navmode::kArt, 2002},          {navmode::kMusic, 2003},
    {navmode::kLibrary, 2004},      {navmode::kHistoricalAtlas, 2007},
    {navmode::kSciences, 2005},     {navmode::kCountries, 2006},
    {navmode::kAuthors, 2011},      {navmode::kChronology, 2012},
};

// Ctrl+L steps the zoom by this much and turns back at the two bounds.
constexpr int kZoomStep = 25;
constexpr int kZoomTop = 170;
constexpr int kZoomBottom = 70;

// Nested steps also guard single statements inside an action, so a later statement still runs
// after an earlier one fails.
void step(const std::function<void()>& action) {
    host::ignoringErrors(action);
}

// A control's own Visible setting: on while only its container is hidden.
bool ownVisible(const QWidget* c) {
    // isHidden is true only for a control hidden on its own, not for one inside a hidden
    // container; null counts as not visible.
    return c && !c->isHidden();
}

} // namespace

MainKeys::MainKeys(const MainControls& controls, MainState& state, const Parts& keyParts,
                   MainWindowPort& window)
    : c(controls), st(state), parts(keyParts), win(window) {}

MainKeys::~MainKeys() = default;

// Returns true only when the release was consumed, which the integer overload shows by setting the
// key code to 0; with no matching release, false.
bool MainKeys::KeyUp(QKeyEvent* e) {
    // A held key repeats its press, not its release: the one release comes at the end. A
    // key that went down in another window is read as it comes.
    const std::optional<host::KeyStroke> released = m_keys.anyRelease(e);
    if (!released)
        return false;
    int keyCode = released->key;
    KeyUp(keyCode, released->shift);
    return keyCode == 0;
}

// Every press is recorded so that its release can be matched later. Only Alt with P, H, O, R or S
// returns true, the letters whose release altKey acts on; the command itself still waits for the
// release.
bool MainKeys::KeyDown(QKeyEvent* e) {
    m_keys.press(e);
    if (host::shiftState(e->modifiers()) != kAlt)
        return false;
    switch (host::virtualKey(e)) {
    case 'P':
    case 'H':
    case 'O':
    case 'R':
    case 'S':
        return true;
    default:
        return false;
    }
}

// shift must equal one of the four states exactly: Ctrl+Alt or Alt+Shift, for example, reach
// default and leave keyCode as it was.
void MainKeys::KeyUp(int& keyCode, int shift) {
    bool consumed = false;
    switch (shift) {
    case kNoModifier:
        consumed = plainKey(keyCode);
        break;
    case kAlt:
        consumed = altKey(keyCode);
        break;
    case kCtrl:
        consumed = ctrlKey(keyCode);
        break;
    case kCtrlShift:
        consumed = ctrlShiftKey(keyCode);
        break;
    default:
        break;
    }
    if (consumed)
        keyCode = 0;
}

// The result says whether the key is consumed. F12 runs its action but returns false, so the key
// still goes on to the rest of the handling, as it does for Alt+F11, Alt+F12, Ctrl+Space and
// Ctrl+Shift+J.
bool MainKeys::plainKey(int keyCode) {
    switch (keyCode) {
    case VK_F(1):
        step([this] { showHelp(); });
        return true;
    case VK_F(2):
        step([] {
            // The QPointer becomes null if the dialog is deleted while it is modal, so unload is
            // called only on a dialog that still exists.
            QPointer<frmAbout> about = new frmAbout;
            about->showModal();
            if (about)
                about->unload();
        });
        return true;
    case VK_F(3):
        step([this] { openRecentRequests(); });
        return true;
    case VK_F(4):
        step([this] { parts.menus.ppTool_ItemSelect(tool::kOptions); });
        return true;
    case VK_F(5):
        step([this] { c.cmdNavList[0]->CallClick(); });
        return true;
    case VK_F(6):
        step([this] { c.cmdNavList[1]->CallClick(); });
        return true;
    case VK_F(7):
        step([this] { parts.commands.GotoHilite(-1); });
        return true;
    case VK_F(8):
        step([this] { parts.commands.GotoHilite(1); });
        return true;
    case VK_F(9):
        step([this] { toggleNavigator(); });
        return true;
    case VK_F(10):
        step([this] {
            // The view button may be off (a list without media): its key is off with it.
            if (!parts.navigator.Navigator() || !c.cmdNavig->Enabled())
                return;
            // The click is emitted even if the value could not be flipped, because each statement
            // is its own step.
            step([this] { c.cmdNavig->setValue(!c.cmdNavig->Value()); });
            step([this] { emit c.cmdNavig->Click(); });
        });
        return true;
    case VK_F(11):
        step([this] {
            if (!c.classif->isEnabled())
                return;
            step([this] { c.classif->setFolded(!c.classif->Folded()); });
            // The new width and the navigator laid out for it paint before the key's handling
            // ends; without it they wait until the handler returns.
            step([this] { c.form.repaint(); });
        });
        return true;
    case VK_F(12):
        step([this] { showDocumentInfo(); });
        return false;
    // Space starts playback unless the focus is in a text box, where it types a space.
    case host::VK_SPACE: {
        if (focusTakesText())
            return false;
        // The focused button saw the press but will not see this release: without this it
        // would stay drawn pressed. It is not clicked.
        step([this] {
            if (auto* pressed = qobject_cast<tlmControl*>(focused()))
                pressed->setState(tlmControl::StateNormal);
        });
        step([this] { c.cmdPlay->CallClick(); });
        return true;
    }
    // In a text box both keys edit the text and do nothing else.
    case host::VK_INSERT:
        if (focusTakesText())
            return false;
        step([this] { parts.side.cmdPanierAdd_Click(0); });
        return true;
    case host::VK_DELETE:
        if (focusTakesText())
            return false;
        step([this] {
            if (ownVisible(c.qzChrono) && c.cmdChronoStopFilter->Enabled())
                emit c.cmdChronoStopFilter->Click();
        });
        return true;
    default:
        return false;
    }
}

// The letters here match those that KeyDown claims, so their presses are not seen as plain key
// presses.
bool MainKeys::altKey(int keyCode) {
    switch (keyCode) {
    case 'P':
        step([this] { c.cmdNav->CallPopup(); });
        return true;
    case 'H':
        step([this] { c.cmdHist->CallPopup(); });
        return true;
    case 'O':
        step([this] { c.cmdTool->CallPopup(); });
        return true;
    case 'R':
        step([this] { c.cmdFind->CallPopup(); });
        return true;
    case 'S':
        // Nothing happens unless highlights are available. The visible frame then chooses which
        // on/off button is clicked: the document highlights first, otherwise the media ones.
        step([this] {
            if (!win.Hilites())
                return;
            if (ownVisible(c.frmCmdHilites))
                c.cmdHilitesOF->CallClick();
            else if (ownVisible(c.frmCmdnHilites))
                c.cmdHilitesMediaOF->CallClick();
        });
        return true;
    case VK_F(12):
        step([this] { cycleWindowSize(); });
        return false;
    case host::VK_LEFT:
        step([this] { c.cmdNavHist[0]->CallClick(); });
        return true;
    case host::VK_RIGHT:
        step([this] { c.cmdNavHist[1]->CallClick(); });
        return true;
    case VK_F(11):
        step([this] { switchAlmanac(); });
        return false;
    default:
        return false;
    }
}

bool MainKeys::ctrlKey(int keyCode) {
    switch (keyCode) {
    case host::VK_LEFT:
        step([this] { c.cmdNavList[0]->CallClick(); });
        return true;
    case host::VK_RIGHT:
        step([this] { c.cmdNavList[1]->CallClick(); });
        return true;
    // Does the same as F9.
    case host::VK_MULTIPLY:
        step([this] { toggleNavigator(); });
        return true;
    case 'A':
        step([this] { c.cmdPanier->CallClick(); });
        return true;
    case 'C':
        // The focused text box copies its own selection; so does anything when no article
        // is on screen.
        if (focusTakesText() || !ownVisible(c.frmArticle))
            return false;
        step([this] { copyFromArticle(); });
        return true;
    case 'D':
        step([this] { parts.menus.ppTool_ItemSelect(tool::kDictionary); });
        return true;
    case 'F':
        step([this] {
            if (ownVisible(c.frmArticle))
                parts.menus.ppFind_ItemSelect(scope::kDocument);
        });
        return true;
    case 'H':
        step([this] { openRecentRequests(); });
        return true;
    case 'L':
        step([this] { stepZoom(); });
        return true;
    case 'P':
        step([this] { parts.menus.ppTool_ItemSelect(tool::kPrint); });
        return true;
    case 'S':
        step([this] { parts.menus.ppTool_ItemSelect(tool::kExport); });
        return true;
    case 'V':
        step([this] { pasteAndSearch(); });
        return true;
    case host::VK_SPACE:
        // Left to the focused control too: a focused button is clicked as well.
        step([this] { c.cmdStop->CallClick(); });
        return false;
    default:
        return false;
    }
}

bool MainKeys::ctrlShiftKey(int keyCode) {
    switch (keyCode) {
    case 'A':
        step([this] {
            if (!ownVisible(c.cmdAuthor) || !c.cmdAuthor->Enabled())
                return;
            // Several authors: their menu; one: the author's page.
            if (c.cmdAuthor->PopupMenu())
                c.cmdAuthor->CallPopup();
            else
                c.cmdAuthor->CallClick();
        });
        return true;
    // Both link buttons are clicked, each in its own step, so the second is clicked even if the
    // first one fails.
    case 'D':
        step([this] { c.cmdDocLinks[0]->CallClick(); });
        step([this] { c.cmdDocLinks[1]->CallClick(); });
        return true;
    case 'F':
        step([this] { c.cmdFiltrer->CallClick(); });
        return true;
    case 'I':
    case 'O':
        step([this] { c.cmdSom->CallClick(); });
        return true;
    case 'J':
        step([this] { searchToday(); });
        return false;
    case 'L':
        step([this] { c.cmdLegende->CallClick(); });
        return true;
    case 'M':
        step([this] {
            // The first argument is passed by reference and starts at 0.
            qint32 index = 0;
            parts.side.ShowContextMedia(index, -1);
        });
        return true;
    case 'P':
        step([this] { parts.search.cmdSearchAgain_Click(); });
        return true;
    case 'R':
        // Also in the atlas mode, where the search menu does not offer the results.
        step([this] {
            // A list of one document or none offers no results to search in, and the key then does
            // nothing.
            const std::shared_ptr<outside::DocumentList> list = win.DocList();
            if (list && list->Count() > 1)
                parts.menus.ppFind_ItemSelect(scope::kResults);
        });
        return true;
    case 'S':
        step([this] { c.cmdSources->CallClick(); });
        return true;
    case 'U':
        step([this] {
            if (win.NavMode() == navmode::kEncyclopedia)
                parts.menus.ppFind_ItemSelect(scope::kSources);
        });
        return true;
    case 'W':
        step([this] { searchFor(kTestWord); });
        return true;
    case host::VK_LEFT:
        step([this] { c.cmdFrames[0]->CallClick(); });
        return true;
    case host::VK_RIGHT:
        step([this] { c.cmdFrames[1]->CallClick(); });
        return true;
    default:
        return false;
    }
}

// The show button's enabled state gates both F9 and Ctrl+*: when it is off, the navigator stays as
// it is.
void MainKeys::toggleNavigator() {
    if (c.cmdNavShow->Enabled())
        parts.navigator.setNavigator(!parts.navigator.Navigator());
}

void MainKeys::openRecentRequests() {
    if (c.cmdHistReq->Enabled())
        c.cmdHistReq->CallPopup();
}

// Takes the first entry whose mode matches the current mode; with no match, the contents open.
void MainKeys::showHelp() {
    const qint32 mode = win.NavMode();
    for (const HelpPage& page : kHelpPages) {
        if (page.mode == mode) {
            HtmlHelpPage(page.context);
            return;
        }
    }
    HtmlHelpShow();
}

// Builds the ID, a CRLF, the viewer's Info, a CRLF and the title. A failing Info or Title leaves
// its part empty, and the box is still shown. Without a document, nothing is shown.
void MainKeys::showDocumentInfo() {
    const std::shared_ptr<outside::Document> doc = win.Document();
    if (!doc)
        return;
    const QString crLf = QStringLiteral("\r\n");
    QString text = QString::number(doc->ID()) + crLf;
    step([&] { text += c.mvArticle->Info(); });
    text += crLf;
    step([&] { text += doc->Title(); });
    ShowMsgBox(text, 0, QStringLiteral("Document"));
}

// Maximised, small, large, maximised again; the sizes are the window's outer ones.
void MainKeys::cycleWindowSize() {
    const QSize small(kSmallWidth, kSmallHeight);
    const Qt::WindowStates notNormal =
        Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    QSize outer;
    // A minimised, maximised or full-screen window is first made normal and then given the small
    // size. A normal window at exactly the small outer size grows to the large one. Any other
    // normal size is maximised.
    if (c.form.windowState() & notNormal) {
        c.form.setWindowState(c.form.windowState() & ~notNormal);
        outer = small;
    } else if (c.form.frameGeometry().size() == small) {
        outer = QSize(kLargeWidth, kLargeHeight);
    } else {
        c.form.setWindowState((c.form.windowState() & ~notNormal) | Qt::WindowMaximized);
        return;
    }
    // resize takes the inner size, so the frame is taken off first: with a frame of 16 by 39
    // pixels, an outer size of W by H becomes resize(W - 16, H - 39).
    const QSize frame = c.form.frameGeometry().size() - c.form.geometry().size();
    c.form.resize(outer - frame);
}

// Any mode other than 0 goes back to 0. Mode 1 is set only when the archives window already exists
// and its folder's title equals kQuotePhrase.
void MainKeys::switchAlmanac() {
    if (c.ephAccueil->mode() != 0) {
        c.ephAccueil->setMode(0);
        return;
    }
    // Never loads the archives window for this: no window, no archive.
    frmPanier* archives = host::SingleForm<frmPanier>::existing();
    const std::shared_ptr<outside::ArchiveFolder> folder = archives ? archives->Folder() : nullptr;
    if (folder && folder->Title() == kQuotePhrase)
        c.ephAccueil->setMode(1);
}

void MainKeys::copyFromArticle() {
    // 2 copies the selection, 1 the whole text.
    c.mvArticle->Copy(c.mvArticle->HasSelection() ? 2 : 1);
}

// Does nothing when no article is loaded, which an empty title path shows. With neither flag set,
// the zoom goes up. Starting at 100 it goes 125, 150, 175. At 175 (>= 170) the down flag is set:
// 150, 125, 100, 75, 50. At 50 (<= 70) it turns up again: 75.
void MainKeys::stepZoom() {
    if (c.mvArticle->TitlePath().isEmpty())
        return;
    qint16 z = static_cast<qint16>(c.mvArticle->Zoom());
    if (z >= kZoomTop) {
        st.bZoomKeyDown = true;
        st.bZoomKeyUp = false;
    } else if (z <= kZoomBottom) {
        st.bZoomKeyUp = true;
        st.bZoomKeyDown = false;
    }
    if (st.bZoomKeyUp || !st.bZoomKeyDown)
        z = static_cast<qint16>(z + kZoomStep);
    else
        z = static_cast<qint16>(z - kZoomStep);
    c.mvArticle->setZoom(z);
}

void MainKeys::pasteAndSearch() {
    QString text;
    // If the clipboard cannot be read, the text stays empty and the search still runs.
    step([&] {
        if (const QClipboard* clipboard = QApplication::clipboard())
            text = clipboard->text();
    });
    searchFor(text);
}

void MainKeys::searchToday() {
    // The date search runs even if the mode cannot be switched. "d MMMM" gives the day without a
    // leading zero, followed by the full month name.
    step([this] { win.setNavMode(navmode::kEncyclopedia); });
    // The base is French: the month is written in French whatever the system's language.
    const QDate today = host::appClock().now().date();
    searchFor(host::frenchLocale().toString(today, QStringLiteral("d MMMM")));
}

// The search button is clicked even if the text could not be set, so the box keeps what it held
// before.
void MainKeys::searchFor(const QString& text) {
    step([&] { c.txtSearch->setText(searchBoxText(text, c.txtSearch->maxLength())); });
    step([this] { c.cmdSearch->CallClick(); });
}

// Replaces control characters, trims the text and then cuts it to maxLength: "  abcdef " with 3
// becomes "abc". A negative maxLength gives an empty string.
QString MainKeys::searchBoxText(const QString& text, int maxLength) {
    return ReplaceControlChars(text).trimmed().left(qMax(0, maxLength));
}

// Walks from the focused widget up its parents as far as the window. A line edit or an
// autocomplete list anywhere in that chain counts as taking text. With no focused widget, the
// result is false.
bool MainKeys::focusTakesText() const {
    for (QWidget* w = focused(); w; w = w->parentWidget()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<tlmAutoCompList*>(w))
            return true;
        if (w == &c.form)
            break;
    }
    return false;
}

QWidget* MainKeys::focused() const {
    return c.form.focusWidget();
}
