/*
 * Shows the entries close to a typed expression in a modal window that is made for a single call,
 * and lets the reader take one of them instead. GetForme gets the entry list from a replaceable
 * source, counts it, and only when there is at least one entry creates, loads, fills and shows the
 * window. Each of these steps runs through runStep, so any error except NoKeyword is reported and
 * ends the call with false. After the modal showing, the reader's answer is read from the list's
 * selection: searching only hides the window, while cancelling also sets the selection to -1.
 * layOut anchors the controls to the client area's edges, so once the window is loaded they follow
 * every resize.
 */
#include "search/frmphon.h"

#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/dataerror.h"
#include "core/globals.h"
#include "core/mainmodule.h"
#include "core/settings.h"
#include "core/ui/dialoglook.h"
#include "core/ui/errorhandler.h"
#include "core/ui/sideplace.h"
#include "host/error.h"
#include "host/gdi.h"
#include "host/units.h"
#include "outside/library/approxforms.h"
#include "outside/library/contentbase.h"
#include "outside/library/errors.h"
#include "outside/tlist/tlist.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace {

// Design values in pixels at 15 twips a pixel (client area).
constexpr int kClientWidth = 179;
constexpr int kClientHeight = 209;
constexpr int kRowHeight = 19;
constexpr host::ColorRef kTextColour = 0x7D4123;
constexpr host::ColorRef kDisabledBack = 0xBEBEBE;

// Design pixels become twips (times 15) and then device pixels; px converts along X, py along Y.
int px(int designPixels) {
    return host::twipsToPixelsX(designPixels * 15.0);
}
int py(int designPixels) {
    return host::twipsToPixelsY(designPixels * 15.0);
}

// runStep and libraryForms both rely on this test, so a NoKeyword error never reaches the error
// report.
bool isNoForm(const host::Error& e) {
    return HResultCode(e.number()) == outside::code::NoKeyword;
}

// The library's own forms: a search that finds none may say so with 304, which leaves
// the list as it is (empty).
std::shared_ptr<const outside::EntryList> libraryForms(const QString& expr) {
    // With no content base there is no list, so GetForme counts 0 and never creates a window.
    if (!g_ContentBase)
        return nullptr;
    std::shared_ptr<outside::ApproxFormList> forms = g_ContentBase->GetApproxFormList();
    // Find fills the list object in place. After NoKeyword the same object is still returned, and
    // its Count then decides.
    try {
        forms->Find(expr);
    } catch (const host::Error& e) {
        if (!isNoForm(e))
            throw;
    }
    return forms;
}

// This is a function-local static, so one source is shared by every call. It starts empty, and
// GetForme treats empty as "use libraryForms".
frmPhon::FormSource& formSource() {
    static frmPhon::FormSource source;
    return source;
}

// One step of GetForme: "no form" lets the call go on, any other error is reported and
// ends it.
bool runStep(const std::function<void()>& step) {
    // Only host::Error is caught here; any other exception goes on to GetForme's caller.
    try {
        step();
        return true;
    } catch (const host::Error& e) {
        if (isNoForm(e))
            return true;
        HandleDataError(e, nullptr, 0);
        return false;
    }
}

} // namespace

// The constructor only builds and wires the controls; sizes and places come from onLoad and
// layOut.
frmPhon::frmPhon(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmPhon"));
    setWindowTitle(QStringLiteral("Formes approchantes"));
    dialoglook::initDialog(this);

    lblMot = new tlmTitle(this);
    lblMot->setObjectName(QStringLiteral("lblMot"));
    lblMot->setBackColor(dialoglook::kBack);
    lblMot->setForeColor(kTextColour);
    lblMot->setFont(dialoglook::font("Arial", 9.75, true));
    lblMot->setCaption(QStringLiteral("Mot"));

    tlist = new outside::TList(this);
    tlist->setObjectName(QStringLiteral("tlist"));

    cmdSearch =
        dialoglook::makeButton(this, QStringLiteral("cmdSearch"), QStringLiteral("Chercher"),
                               dialoglook::ButtonRole::Accept, kDisabledBack);
    // "Chercher" has no tool tip of its own.
    host::setTag(cmdSearch, QString());
    host::setToolTipText(cmdSearch, QString());
    cmdCancel = dialoglook::makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Annuler"),
                                       dialoglook::ButtonRole::Cancel, kDisabledBack);
    for (tlmSimpleButton* b : {cmdSearch, cmdCancel})
        b->setFont(dialoglook::font("Arial", 8.25));

    const QString where = QStringLiteral("frmPhon");
    connect(cmdSearch, &tlmControl::Click, this, [this, where] {
        host::guarded([this] { cmdSearch_Click(); }, where + ".cmdSearch.Click");
    });
    connect(cmdCancel, &tlmControl::Click, this, [this, where] {
        host::guarded([this] { cmdCancel_Click(); }, where + ".cmdCancel.Click");
    });
    // Both double-click signals act like "Chercher": they hide the window, and the row selected at
    // that moment is the answer.
    connect(tlist, &outside::TList::cellDblClick, this, [this, where](outside::TListCell) {
        host::guarded([this] { cmdSearch_Click(); }, where + ".tlist.CellDblClick");
    });
    connect(tlist, &outside::TList::dblClick, this, [this, where] {
        host::guarded([this] { cmdSearch_Click(); }, where + ".tlist.DblClick");
    });
    // The close button closed the window already (the close is refused and hides it).
    connect(&titleBar, &tlmTitleBar::Click, this, [this](int button) {
        if (button == 1)
            hideForm();
    });
}

frmPhon::~frmPhon() = default;

// The current source is moved out before the new one is moved in, so a test can restore the
// returned source afterwards.
frmPhon::FormSource frmPhon::setFormSource(FormSource source) {
    FormSource previous = std::move(formSource());
    formSource() = std::move(source);
    return previous;
}

bool frmPhon::GetForme(QString& expr) {
    bool result = false;
    // form is declared before the guard, so it is destroyed after it and the guard's reference
    // stays valid. If the window is gone, the QPointer reads null; delete on null does nothing; a
    // window that exists but is not loaded is deleted without being unloaded.
    QPointer<frmPhon> form;
    // The window goes with the call, however the call ends.
    struct UnloadAtEnd {
        QPointer<frmPhon>& form;
        ~UnloadAtEnd() {
            if (form && form->isLoaded())
                form->unload();
            else
                delete form.data();
        }
    } unloadAtEnd{form};

    std::shared_ptr<const outside::EntryList> forms;
    const FormSource& source = formSource();
    // An empty source falls back to libraryForms. If the source throws anything but NoKeyword, the
    // error is reported and the call returns false.
    if (!runStep([&] { forms = source ? source(expr) : libraryForms(expr); }))
        return result;
    qint32 count = 0;
    if (!runStep([&] {
            if (forms)
                count = forms->Count();
        }))
        return result;
    if (count <= 0)
        return result;

    // The window has no parent. Only the QPointer and the guard hold it.
    form = new frmPhon;
    if (!runStep([&] {
            form->load();
            form->lblMot->setCaption(expr);
        }))
        return result;
    if (!runStep([&] { form->tlist->clear(); }))
        return result;
    // A NoKeyword from ItemTitle makes runStep return true without adding that row. The rows can
    // therefore number fewer than count, which is why the answer is read back as text rather than
    // as an index into forms.
    for (qint32 i = 0; i < count; ++i) {
        // A form the library cannot give (304) is left out.
        if (!runStep([&] { form->tlist->addItem(forms->ItemTitle(i)); }))
            return result;
    }
    if (!runStep([&] {
            // Selecting row 0 up front means Enter, or "Chercher" without a click, takes the first
            // form.
            form->tlist->setRowHeight(py(kRowHeight));
            form->tlist->setListIndex(0);
        }))
        return result;
    // showModal returns once the window is hidden, whether by a button, a key or the close button.
    if (!runStep([&] { form->showModal(); }))
        return result;
    // The window may have been destroyed during the modal showing; the QPointer is then null.
    if (!form)
        return result;
    runStep([&] {
        const int row = form->tlist->listIndex();
        // Cancel and close set -1 and so leave expr unchanged. Otherwise the selected row's text
        // replaces expr; for example, row 2 gives the third entry shown.
        if (row != -1) {
            expr = form->tlist->itemText(row);
            result = true;
        }
    });
    return result;
}

void frmPhon::onLoad() {
    // A sizable window: the frame is set before the title bar hooks it.
    tlmTitleBar::setThickFrame(this, true);
    dialoglook::setUpFrame(this, titleBar, kClientWidth * 15, kClientHeight * 15);
    // Key presses tracked during an earlier load are forgotten before this showing.
    m_keys.clear();
    layOut();
    ApplyToolTips(this);
    sideplace::atCursor(this);
}

// Only the ControlMenu mode is refused. The guard's own unload in GetForme goes through, so the
// window can still end with the call.
void frmPhon::onQueryUnload(bool& cancel, host::UnloadMode mode) {
    // The reader's close is a cancel that only hides: the call unloads the window.
    if (mode != host::UnloadMode::ControlMenu)
        return;
    cancel = true;
    // The close counts as a cancel: with no row selected, GetForme returns false.
    tlist->setListIndex(-1);
    hideForm();
}

void frmPhon::cmdSearch_Click() {
    hideForm();
}

// Clearing the selection is what makes GetForme return false after a cancel.
void frmPhon::cmdCancel_Click() {
    tlist->setListIndex(-1);
    hideForm();
}

// The press is only recorded so formKeyUp can pair it with its release; returning false lets the
// focused control still see the key.
bool frmPhon::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    return false;
}

bool frmPhon::formKeyUp(QKeyEvent* e) {
    const auto cancel = [this] { cmdCancel_Click(); };
    // Ctrl+W cancels whatever the button's state.
    return dialoglook::answerKey(
        e, m_keys, focusWidget(),
        {.hide = {cancel, {}},
         .cancel = {cancel, [this] { return cmdCancel->Enabled(); }},
         .validate = {[this] { cmdSearch_Click(); }, [this] { return cmdSearch->Enabled(); }}});
}

void frmPhon::layOut() {
    const QRect client = contentsRect();
    // The window first grows by what the client area lacks; for example, a client 9 pixels
    // narrower than px(kClientWidth) widens the window by 9.
    const int missingX = std::max(0, px(kClientWidth) - client.width());
    const int missingY = std::max(0, py(kClientHeight) - client.height());
    if (missingX || missingY) {
        resize(width() + missingX, height() + missingY);
        if (contentsRect().width() < px(kClientWidth) ||
            contentsRect().height() < py(kClientHeight))
            return; // the window system keeps it smaller: nothing sensible to lay out
    }
    const QRect c = contentsRect();
    const QPoint o = c.topLeft();
    lblMot->setGeometry(o.x() + px(18), o.y() + py(11), c.width() - px(18) - 1, py(17));
    // The list spans the client width less one pixel on each side, from 46 design pixels below the
    // top down to 40 above the bottom.
    tlist->setGeometry(o.x() + 1, o.y() + py(46), c.width() - 2, c.height() - py(46) - py(40));
    const QSize cancelSize(px(57), py(17));
    // "Annuler" is anchored 16 design pixels in from the right and bottom edges; "Chercher" sits
    // on the same row, 15 design pixels to its left.
    const QPoint cancelAt(o.x() + c.width() - px(16) - cancelSize.width(),
                          o.y() + c.height() - py(16) - cancelSize.height());
    cmdCancel->setGeometry(QRect(cancelAt, cancelSize));
    const QSize searchSize(px(60), py(17));
    cmdSearch->setGeometry(
        QRect(QPoint(cancelAt.x() - px(15) - searchSize.width(), cancelAt.y()), searchSize));
    // Repainting redraws the separator line at the list's new top.
    update();
}

void frmPhon::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
    // Before loading, onLoad has not yet set the frame; onLoad lays the controls out itself.
    if (isLoaded())
        layOut();
}

void frmPhon::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
    QPainter p(this);
    const QRect c = contentsRect();
    dialoglook::paintOutline(p, c);
    // The separator runs one pixel above the list. right() + 1 is used because QRect's right edge
    // is inclusive, so the line reaches the client's far edge.
    const int y = tlist->geometry().top() - 1;
    host::gdiLine(p, c.left(), y, c.right() + 1, y, host::toQColor(dialoglook::kOutline));
}
