/*
 * Turns the article view's controls into commands. The constructor connects each control's signal
 * to a member through host::guarded, with the viewer as the context of every connection. The
 * members read and change the shared MainState, ask ArticleExtras to repaint and follow the
 * scroll, and call back into the main window through MainWindowPort. The viewer's right-button
 * menu carries the selection to its Define and Search items in the menu's tag, which is set when
 * the menu opens and read when an item runs.
 */
#include "docview/articlecommands.h"

#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "docview/articleextras.h"
#include "host/error.h"
#include "host/form.h"
#include "host/services.h"
#include "listcontrols/tlmdynmenu.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "search/frmdico.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>

namespace {

// Only the ASCII space counts: "chat noir" has a blank, while a tab or a line break alone does
// not.
bool hasBlank(const QString& text) {
    return text.contains(QLatin1Char(' '));
}

} // namespace

ArticleCommands::ArticleCommands(const Controls& controls, MainState& state,
                                 ArticleExtras& articleExtras, MainWindowPort& window)
    : c(controls), st(state), extras(articleExtras), win(window) {
    // Every connection below uses the viewer as its context, so they all end when the viewer is
    // destroyed.
    QWidget* r = c.mvArticle;
    for (int i = 0; i < static_cast<int>(c.cmdHilites.size()); ++i) {
        tlmSimpleButton* arrow = c.cmdHilites[static_cast<size_t>(i)];
        // i is captured by value, so each arrow's handler keeps its own index from 0 to 3.
        QObject::connect(arrow, &tlmControl::Click, r, [this, i] {
            host::guarded([&] { cmdHilites_Click(i); }, QStringLiteral("cmdHilites.Click"));
        });
        QObject::connect(arrow, &tlmControl::DblClick, r, [this, i] {
            host::guarded([&] { cmdHilites_DblClick(i); }, QStringLiteral("cmdHilites.DblClick"));
        });
    }
    QObject::connect(c.ppMvZoom, &tlmDynMenu::Show, r, [this] {
        host::guarded([&] { ppMvZoom_Show(); }, QStringLiteral("ppMvZoom.Show"));
    });
    // The item's arguments are dropped: SetMvZoom reads the selected item back from the menu
    // itself.
    QObject::connect(c.ppMvZoom, &tlmDynMenu::ItemSelect, r, [this](int, const QString&, qint32) {
        host::guarded([&] { ppMvZoom_ItemSelect(); }, QStringLiteral("ppMvZoom.ItemSelect"));
    });
    QObject::connect(c.cmdDefinir, &tlmControl::Click, r, [this] {
        host::guarded([&] { DefineSelection(); }, QStringLiteral("cmdDefinir.Click"));
    });
    QObject::connect(c.mvArticle, &outside::Medview::MouseButton, r,
                     [this](int button, int, int x, int y) {
                         host::guarded([&] { viewer_MouseButton(c.mvArticle, button, x, y); },
                                       QStringLiteral("mvArticle.MouseButton"));
                     });
    QObject::connect(c.mnuMV_Copy, &QAction::triggered, r, [this] {
        host::guarded([&] { mnuMV_Copy_Click(); }, QStringLiteral("mnuMV_Copy.Click"));
    });
    QObject::connect(c.mnuMV_Define, &QAction::triggered, r, [this] {
        host::guarded([&] { mnuMV_Define_Click(); }, QStringLiteral("mnuMV_Define.Click"));
    });
    QObject::connect(c.mnuMV_Search, &QAction::triggered, r, [this] {
        host::guarded([&] { mnuMV_Search_Click(); }, QStringLiteral("mnuMV_Search.Click"));
    });
}

ArticleCommands::~ArticleCommands() = default;

// ---- hits ----

void ArticleCommands::GotoHilite(qint32 step) {
    // The local copy keeps the set alive for the whole step, even if a handler clears st.m_Hilites
    // meanwhile.
    const std::shared_ptr<outside::HiliteSet> hil = st.m_Hilites;
    if (!hil)
        return;
    bool on = true;
    win.SetHilitesButtonState(on);
    // Switched off by the reader, or nothing to show.
    if (!hil->Visible())
        return;
    if (hil->Position() < 0) {
        // No hit is current yet (the article was just shown): a step forward lands on the
        // first hit, and the arrows step from there; there is nothing before it.
        if (step < 0)
            return;
        hil->Move(+1);
    } else {
        // At either end the step is dropped rather than wrapped: +1 on the last hit, or -1 on the
        // first, changes nothing.
        if ((step > 0 && hil->AtLast()) || (step < 0 && hil->AtFirst()))
            return;
        hil->Move(step);
    }
    // The new current hit is drawn before the arrows and the side panes follow.
    extras.RepaintArticle();
    on = true;
    win.SetHilitesButtonState(on);
    extras.Doc_OnScroll();
}

void ArticleCommands::cmdHilites_Click(int index) {
    // For example, index 2 gives -1 and index 3 gives +1.
    GotoHilite(index == 0 || index == 2 ? -1 : 1);
}

void ArticleCommands::cmdHilites_DblClick(int index) {
    cmdHilites_Click(index);
}

// ---- zoom ----

void ArticleCommands::SetMvZoom() {
    if (c.mvArticle->TitlePath().isEmpty())
        return;
    // The zoom is the selected item's value plus the normal base: a value of 20 on a base of 100
    // sets 120.
    c.mvArticle->setZoom(c.ppMvZoom->Value(c.ppMvZoom->SelectedIndex()) + st.m_ZoomBase[0]);
}

void ArticleCommands::setFontZoom(bool on) {
    st.bFontZoom = on;
    // Index 1 of m_ZoomBase is the zoomed base and index 0 the normal one. bFontZoom is stored
    // even with no title open, but setZoom only runs when a title is open and its zoom differs
    // from the target.
    const int target = st.m_ZoomBase[on ? 1 : 0];
    if (!c.mvArticle->TitlePath().isEmpty() && c.mvArticle->Zoom() != target)
        c.mvArticle->setZoom(target);
}

void ArticleCommands::ppMvZoom_Show() {
    // Brings the menu's current row into line with its selected item before the menu shows.
    c.ppMvZoom->setCurrentIndex(c.ppMvZoom->SelectedIndex());
}

void ArticleCommands::ppMvZoom_ItemSelect() {
    SetMvZoom();
}

// ---- selection ----

void ArticleCommands::DefineSelection() {
    QString word;
    outside::Medview* mv = c.mvArticle;
    // All three conditions must hold. Otherwise, or when the trimmed selection holds a blank, the
    // dictionary opens without a word: " chat " gives "chat", while "chat noir" gives none.
    if (!mv->TitlePath().isEmpty() && mv->HasSelection() && mv->isVisible()) {
        const QString text = mv->SelectedText().trimmed();
        if (!hasBlank(text))
            word = text;
    }
    if (word.isEmpty())
        frmDico::instance()->ShowWithoutWord();
    else
        frmDico::instance()->Define(word);
}

void ArticleCommands::viewer_MouseButton(outside::Medview* viewer, int button, int x, int y) {
    // The 2 bit of button stands for the right button here, so 2 passes and 1 alone returns.
    // Nothing opens without a selection.
    if (!(button & 2) || !viewer->HasSelection())
        return;
    showViewerMenu(viewer, viewer->mapToGlobal(QPoint(x, y)));
}

void ArticleCommands::showViewerMenu(outside::Medview* viewer, const QPoint& at) {
    // The trimmed text decides emptiness and the items' states. The tag keeps the untrimmed
    // selection, and Define and Search trim it again when they run.
    const QString selected = viewer->SelectedText();
    const QString text = selected.trimmed();
    if (text.isEmpty())
        return;
    // Define accepts a single word only, and Search is disabled when the selection spans a
    // carriage return.
    c.mnuMV_Define->setEnabled(!hasBlank(text));
    QString tag = selected;
    // These two characters are stripped from the tag, so they never reach the dictionary or the
    // search box.
    tag.remove(QChar(0xAB)).remove(QChar(0xBB));
    host::setTag(c.mnuMV, tag);
    c.mnuMV_Search->setEnabled(!text.contains(QLatin1Char('\r')));
    c.mnuMV_Copy->setEnabled(true);
    c.mnuMV->move(at);
    host::modalRunner().run(c.mnuMV);
}

void ArticleCommands::showSecondaryViewerMenu(const QString& selected, const QPoint& at) {
    // Unlike showViewerMenu, a selection that trims to nothing still opens the menu here, and
    // Define is then enabled because an empty text has no blank.
    c.mnuMV_Define->setEnabled(!hasBlank(selected.trimmed()));
    QString tag = selected;
    tag.remove(QChar(0xAB)).remove(QChar(0xBB));
    host::setTag(c.mnuMV, tag);
    c.mnuMV->move(at);
    host::modalRunner().run(c.mnuMV);
}

void ArticleCommands::mnuMV_Copy_Click() {
    // The copy runs under host::ignoringErrors. With no active window, or nothing focused in it,
    // it does nothing.
    host::ignoringErrors([] {
        QWidget* window = QApplication::activeWindow();
        QWidget* focused = window ? window->focusWidget() : nullptr;
        if (!focused)
            return;
        // A focused viewer pane copies through its viewer. Any other widget is searched by name
        // for a copy() method, so a QLineEdit qualifies, and a widget without one is left alone.
        if (auto* pane = qobject_cast<outside::MvPane*>(focused)) {
            pane->viewer()->Copy(2);
            return;
        }
        // Any other control copies its own selection when it knows how.
        if (focused->metaObject()->indexOfMethod("copy()") >= 0)
            QMetaObject::invokeMethod(focused, "copy", Qt::DirectConnection);
    });
}

void ArticleCommands::mnuMV_Define_Click() {
    // The tag was set when the menu opened, so this defines the selection as it was at that
    // moment, trimmed.
    frmDico::instance()->Define(host::tag(c.mnuMV).trimmed());
}

// The selection reaches the search as the search box's text: the search binds it.
void ArticleCommands::mnuMV_Search_Click() {
    // The mode is switched first, so the search runs in encyclopedia mode on the menu's trimmed
    // tag.
    win.setNavMode(domain::navmode::kEncyclopedia);
    c.txtSearch->setText(host::tag(c.mnuMV).trimmed());
    win.cmdSearch_Click();
}
