#include "mainwindow/menubar.h"

#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/mainmodule.h"
#include "core/mainwindowport.h"
#include "core/settings.h"
#include "core/ui/frmoptions.h"
#include "core/ui/htmlhelp.h"
#include "docview/articlecommands.h"
#include "docview/printdialogs.h"
#include "host/error.h"
#include "host/resources.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainwindow/navigator.h"
#include "mainwindow/sections.h"
#include "outside/library/archivefolder.h"
#include "outside/library/history.h"
#include "outside/library/htmlpage.h"
#include "outside/library/library.h"
#include "panels/frmpanier.h"
#include "search/frmsearchin.h"

#include "core/mainstate.h"
#include "mainwindow/mainkeys.h"

#include <QLineEdit>
#include <algorithm>
#include <functional>

namespace {

namespace navmode = domain::navmode;
namespace scope = domain::scope;
namespace tool = domain::tool;

// The sections menu from top to bottom; each row's value is its navigation mode and its
// caption the section's name (string 1500 + mode).
constexpr qint32 kSectionRows[] = {
    navmode::kHome,  navmode::kEncyclopedia,    navmode::kChronology, navmode::kMediaLibrary,
    navmode::kSport, navmode::kHistoricalAtlas, navmode::kCountries,  navmode::kLibrary,
    navmode::kArt,   navmode::kMusic,           navmode::kSciences,   navmode::kAuthors};
constexpr qint32 kSectionName = 1500;
// The menus open right below the menu bar.
constexpr int kBelowMenuBar = 21;

// The tools menu, from top to bottom; the value is what the tool's choice acts on.
struct ToolRow {
    const char* caption;
    qint32 value;
};
constexpr ToolRow kToolRows[] = {{"Imprimer", tool::kPrint},
                                 {"Exporter", tool::kExport},
                                 {"Dictionnaire", tool::kDictionary},
                                 {"Options", tool::kOptions},
                                 {"Aide", tool::kHelp}};

// The zoom menu: each row's value is added to the normal zoom base. The captions are
// labels, not the zoom applied ("125 %" brings the normal base to the zoomed one).
struct ZoomRow {
    const char* caption;
    qint32 offset;
};
constexpr ZoomRow kZoomRows[] = {
    {"75 %", -25}, {"100 %", 0}, {"125 %", 15}, {"150 %", 50}, {"175 %", 75}};
// An article opens at the normal base.
constexpr int kZoomRowNormal = 1;
// The zoom menu's rows start clear of the button's magnifier, which the menu leaves
// uncovered on the right.
constexpr int kZoomIndent = 15;

// The history menu lists the newest entries only.
constexpr qint32 kHistoryRows = 20;

} // namespace

MenuBar::MenuBar(const Controls& controls, MainState& state, const Parts& menuParts,
                 MainWindowPort& window)
    : w(controls), st(state), parts(menuParts), win(window) {
    connectMenu(w.ppNav, "ppNav");
    connectMenu(w.ppHist, "ppHist");
    connectMenu(w.ppHistReq, "ppHistReq");
    connectMenu(w.ppFind, "ppFind");
    connectMenu(w.ppTool, "ppTool");
}

MenuBar::~MenuBar() = default;

void MenuBar::connectMenu(tlmDynMenu* menu, const char* name) {
    const QString where = QString::fromLatin1(name) + QLatin1Char('.');
    QObject::connect(menu, &tlmDynMenu::Show, &m_events, [this, menu, where] {
        host::guarded([&] { menu_Show(menu); }, where + QStringLiteral("Show"));
    });
    QObject::connect(menu, &tlmDynMenu::Hide, &m_events, [this, menu, where] {
        host::guarded([&] { menu_Hide(menu); }, where + QStringLiteral("Hide"));
    });
    QObject::connect(menu, &tlmDynMenu::ItemSelect, &m_events,
                     [this, menu, where](int index, const QString& caption, qint32 value) {
                         host::guarded([&] { menu_ItemSelect(menu, index, caption, value); },
                                       where + QStringLiteral("ItemSelect"));
                     });
    // The recent requests stand apart from the bar: Left and Right do nothing there.
    if (menu != w.ppHistReq)
        QObject::connect(menu, &tlmDynMenu::ChangeMenu, &m_events, [this, menu, where](bool next) {
            host::guarded([&] { menu_ChangeMenu(menu, next); },
                          where + QStringLiteral("ChangeMenu"));
        });
}

void MenuBar::InitPopupMenus() {
    // 1. Sections.
    for (qint32 mode : kSectionRows)
        w.ppNav->AddItem(host::resString(kSectionName + mode), mode);
    w.ppNav->move(w.cmdNav->x(), kBelowMenuBar);
    w.cmdNav->setPopupMenu(w.ppNav);
    // 2. History.
    w.cmdHist->setPopupMenu(w.ppHist);
    // 3. Search scopes: the rows are made at each opening.
    w.ppFind->move(w.cmdFind->x(), kBelowMenuBar);
    w.cmdFind->setPopupMenu(w.ppFind);
    // 4. Tools.
    for (const ToolRow& row : kToolRows)
        w.ppTool->AddItem(QString::fromUtf8(row.caption), row.value);
    w.ppTool->move(w.cmdTool->x(), kBelowMenuBar);
    w.cmdTool->setPopupMenu(w.ppTool);
    // 5. Authors: the article extras fill and bind it.
    w.ppAuthor->move(w.cmdAuthor->x(), w.cmdAuthor->y() + w.cmdAuthor->height());
    w.ppAuthor->setAutosize(true);
    // 6. History, under its button.
    w.ppHist->move(w.cmdHist->x(), w.cmdHist->y() + w.cmdHist->height());
    // 7. Rubrics: the link commands fill and bind it.
    w.ppRub->move(w.cmdRub->x(), w.cmdRub->y() + w.cmdRub->height());
    w.ppRub->setAutosize(true);
    // 8. Recent requests: under the search box and its button, one pixel wider each side;
    // a longer request widens it further.
    w.ppHistReq->setGeometry(w.txtSearch->x() - 1, w.cmdHistReq->y() + w.cmdHistReq->height(),
                             w.cmdHistReq->width() + w.txtSearch->width() + 2,
                             w.ppHistReq->height());
    w.cmdHistReq->setPopupMenu(w.ppHistReq);
    // 9. Zoom.
    if (w.ppMvZoom->count() == 0) {
        for (const ZoomRow& row : kZoomRows)
            w.ppMvZoom->AddItem(QString::fromUtf8(row.caption), row.offset);
    }
    w.ppMvZoom->setItemOffsetX(kZoomIndent);
    w.ppMvZoom->setGeometry(w.cmdMvZoom->x(), w.cmdMvZoom->y() + w.cmdMvZoom->height() + 1,
                            w.cmdMvZoom->width() - kZoomIndent, w.ppMvZoom->height());
    w.ppMvZoom->setSelectedIndex(kZoomRowNormal);
    w.cmdMvZoom->setPopupMenu(w.ppMvZoom);
    w.cmdMvZoom->setToggle(false);
}

// ---- opening and closing ----

void MenuBar::menu_Show(tlmDynMenu* menu) {
    if (menu == w.ppHist)
        ppHist_Fill();
    else if (menu == w.ppFind)
        ppFind_Fill();
}

void MenuBar::menu_Hide(tlmDynMenu* menu) {
    if (menu == w.ppHist || menu == w.ppFind)
        menu->Clear();
    else if (menu == w.ppHistReq)
        w.cmdHistReq->setState(tlmControl::StateNormal);
}

void MenuBar::menu_ItemSelect(tlmDynMenu* menu, int index, const QString& caption, qint32 value) {
    if (menu == w.ppNav)
        ppNav_ItemSelect(value);
    else if (menu == w.ppHist)
        ppHist_ItemSelect(index);
    else if (menu == w.ppHistReq)
        ppHistReq_ItemSelect(caption, value);
    else if (menu == w.ppFind)
        ppFind_ItemSelect(value);
    else if (menu == w.ppTool)
        ppTool_ItemSelect(value);
}

// ---- the ring ----

tlmSimpleButton* MenuBar::ringNeighbour(const tlmDynMenu* menu, bool goNext) const {
    // The history has no menu to open while it is disabled: the ring passes it over.
    tlmSimpleButton* hist = w.cmdHist->Enabled() ? w.cmdHist : nullptr;
    if (menu == w.ppNav)
        return goNext ? (hist ? hist : w.cmdFind) : w.cmdTool;
    if (menu == w.ppHist)
        return goNext ? w.cmdFind : w.cmdNav;
    if (menu == w.ppFind)
        return goNext ? w.cmdTool : (hist ? hist : w.cmdNav);
    if (menu == w.ppTool)
        return goNext ? w.cmdNav : w.cmdFind;
    return nullptr;
}

// Closed first, so that the menu opened next holds the keyboard.
void MenuBar::menu_ChangeMenu(tlmDynMenu* menu, bool goNext) {
    menu->hide();
    if (tlmSimpleButton* next = ringNeighbour(menu, goNext))
        next->CallPopup();
}

// ---- filling at each opening ----

void MenuBar::ppHist_Fill() {
    const std::shared_ptr<outside::HistoryList> history = g_History;
    const qint32 n = history ? history->Count() : 0;
    m_histCount = n;
    w.ppHist->setReverseOrder(false);
    w.ppHist->setCurrentIndex(0);
    // Row 0 is the newest entry; an entry older than the rows listed marks none.
    if (history)
        host::ignoringErrors([&] { w.ppHist->setCurrentIndex(n - history->Position() - 1); });
    for (qint32 i = n - 1; i >= std::max(n - kHistoryRows, 0); --i)
        w.ppHist->AddItem(history->ItemTextPart(i, 0), history->ItemID(i), history->ItemType(i),
                          true);
}

void MenuBar::ppFind_Fill() {
    tlmDynMenu* menu = w.ppFind;
    menu->Clear();
    const qint32 mode = win.NavMode();
    const struct {
        qint32 value;
        const char* caption;
        std::function<bool()> offered;
    } rows[] = {
        {scope::kDocument, "dans le document", [&] { return !w.frmArticle->isHidden(); }},
        {scope::kResults, "dans les résultats",
         [&] {
             return mode != navmode::kCountries && win.DocList() && win.DocList()->Count() >= 2;
         }},
        {scope::kSources, "dans les sources",
         [&] {
             return mode == navmode::kEncyclopedia ||
                    (w.cmdSources->isOwnVisible() && w.cmdSources->Enabled());
         }},
        {scope::kArchives, "dans mes archives",
         [&] {
             const std::shared_ptr<outside::ArchiveFolder> root = frmPanier::instance()->Folder();
             return root && root->HasDocuments();
         }},
        {scope::kEncyclopedia, "dans l'encyclopédie",
         [&] { return mode != navmode::kEncyclopedia; }},
        {scope::kByAuthor, "par auteur", [&] { return mode != navmode::kAuthors; }},
    };
    for (const auto& row : rows) {
        host::ignoringErrors([&] {
            if (row.offered())
                menu->AddItem(QString::fromUtf8(row.caption), row.value, -1, true);
        });
    }
}

// ---- choices ----

// Only the value counts: the search menu and the link commands call this with a mode.
void MenuBar::ppNav_ItemSelect(qint32 value) {
    win.setNavMode(value);
    if (host::hasResString(kSectionName + win.NavMode()))
        w.cmdSection->setCaption(host::resString(kSectionName + win.NavMode()));
    // Choosing the current section again still opens its home page.
    parts.sections.cmdSection_Click();
    if (!w.txtSearch->isHidden())
        host::ignoringErrors([this] { w.txtSearch->setFocus(); });
}

// The entry listed at that row when the menu was opened, newest first.
void MenuBar::ppHist_ItemSelect(int index) {
    const std::shared_ptr<outside::HistoryList> history = g_History;
    const qint32 entry = m_histCount - index - 1;
    if (history && entry >= 0 && entry < history->Count())
        win.showDocument(history->Item(entry));
}

// A replay is a search of the box like any other: when it succeeds it becomes the newest.
// The request is text from the settings: it goes into the box as one line.
void MenuBar::ppHistReq_ItemSelect(const QString& caption, qint32 value) {
    win.setNavMode(value);
    w.txtSearch->setText(MainKeys::searchBoxText(caption, w.txtSearch->maxLength()));
    win.cmdSearch_Click();
}

// Without the scope prompt (before the start routine hands it over, or when it could not
// be made) the scopes of the prompt do nothing.
void MenuBar::ppFind_ItemSelect(qint32 value) {
    switch (value) {
    case scope::kEncyclopedia:
        ppNav_ItemSelect(navmode::kEncyclopedia);
        break;
    case scope::kByAuthor:
        ppNav_ItemSelect(navmode::kAuthors);
        parts.navigator.setNavigator(true);
        break;
    case scope::kResults:
    case scope::kDocument:
    case scope::kSources:
    case scope::kArchives:
        OpenSearchIn(value);
        break;
    default:
        break;
    }
}

// The tools that open a window close the menu first: a key calls this with the menu
// possibly open, and the window must get the keyboard.
void MenuBar::ppTool_ItemSelect(qint32 value) {
    switch (value) {
    case tool::kDictionary:
        w.ppTool->hide();
        parts.commands.DefineSelection();
        break;
    case tool::kPrint:
        w.ppTool->hide();
        frmPrint::Open();
        break;
    case tool::kExport:
        w.ppTool->hide();
        frmExport::Open();
        break;
    case tool::kOptions:
        w.ppTool->hide();
        frmOptions::instance()->showModal();
        // The options may have switched the tool tips.
        ApplyToolTips(&w.window);
        break;
    case tool::kHelp:
        HtmlHelpShow();
        break;
    case tool::kServerPage:
        w.ppTool->hide();
        if (st.m_Tlm)
            outside::HtmlPage().OpenPage(st.m_Tlm->TemplateFolder() +
                                         QStringLiteral("serveur.htm"));
        break;
    default:
        break;
    }
}

void MenuBar::OpenSearchIn(qint32 value) {
    if (!w.m_searchWnd)
        return;
    if (value == scope::kArchives) {
        frmPanier* archives = frmPanier::instance();
        const std::shared_ptr<outside::ArchiveFolder> root = archives->Folder();
        if (!root || !root->HasDocuments())
            return;
        if (!archives->isVisible())
            archives->Show();
    }
    w.m_searchWnd->setWindowType(value);
    w.m_searchWnd->SearchIn();
}
