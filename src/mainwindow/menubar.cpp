#include "mainwindow/menubar.h"
#include "mainwindow/maincontrols.h"

#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/mainmodule.h"
#include "core/mainwindowport.h"
#include "core/settings.h"
#include "core/ui/frmoptions.h"
#include "core/ui/htmlhelp.h"
#include "docview/articlecommands.h"
#include "docview/documentdisplay.h"
#include "docview/printdialogs.h"
#include "docview/printexport.h"
#include "host/error.h"
#include "host/resources.h"
#include "listcontrols/tlmautocomplist.h"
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

MenuBar::MenuBar(const MainControls& controls, MainState& state, const Parts& menuParts,
                 MainWindowPort& window)
    : c(controls), st(state), parts(menuParts), win(window) {
    connectMenu(c.ppNav, "ppNav");
    connectMenu(c.ppHist, "ppHist");
    connectMenu(c.ppHistReq, "ppHistReq");
    connectMenu(c.ppFind, "ppFind");
    connectMenu(c.ppTool, "ppTool");
}

MenuBar::~MenuBar() = default;

void MenuBar::connectMenu(tlmDynMenu* menu, const char* name) {
    const QString where = QString::fromLatin1(name) + QLatin1Char('.');
    QObject::connect(menu, &tlmDynMenu::Show, &m_receiver, [this, menu, where] {
        host::guarded([&] { menu_Show(menu); }, where + QStringLiteral("Show"));
    });
    QObject::connect(menu, &tlmDynMenu::Hide, &m_receiver, [this, menu, where] {
        host::guarded([&] { menu_Hide(menu); }, where + QStringLiteral("Hide"));
    });
    QObject::connect(menu, &tlmDynMenu::ItemSelect, &m_receiver,
                     [this, menu, where](int index, const QString& caption, qint32 value) {
                         host::guarded([&] { menu_ItemSelect(menu, index, caption, value); },
                                       where + QStringLiteral("ItemSelect"));
                     });
    // The recent requests stand apart from the bar: Left and Right do nothing there.
    if (menu != c.ppHistReq)
        QObject::connect(menu, &tlmDynMenu::ChangeMenu, &m_receiver,
                         [this, menu, where](bool next) {
                             host::guarded([&] { menu_ChangeMenu(menu, next); },
                                           where + QStringLiteral("ChangeMenu"));
                         });
}

void MenuBar::InitPopupMenus() {
    // 1. Sections.
    for (qint32 mode : kSectionRows)
        c.ppNav->AddItem(host::resString(kSectionName + mode), mode);
    c.ppNav->move(c.cmdNav->x(), kBelowMenuBar);
    c.cmdNav->setPopupMenu(c.ppNav);
    // 2. History.
    c.cmdHist->setPopupMenu(c.ppHist);
    // 3. Search scopes: the rows are made at each opening.
    c.ppFind->move(c.cmdFind->x(), kBelowMenuBar);
    c.cmdFind->setPopupMenu(c.ppFind);
    // 4. Tools.
    for (const ToolRow& row : kToolRows)
        c.ppTool->AddItem(QString::fromUtf8(row.caption), row.value);
    c.ppTool->move(c.cmdTool->x(), kBelowMenuBar);
    c.cmdTool->setPopupMenu(c.ppTool);
    // 5. Authors: the article extras fill and bind it.
    c.ppAuthor->move(c.cmdAuthor->x(), c.cmdAuthor->y() + c.cmdAuthor->height());
    c.ppAuthor->setAutosize(true);
    // 6. History, under its button.
    c.ppHist->move(c.cmdHist->x(), c.cmdHist->y() + c.cmdHist->height());
    // 7. Rubrics: the link commands fill and bind it.
    c.ppRub->move(c.cmdRub->x(), c.cmdRub->y() + c.cmdRub->height());
    c.ppRub->setAutosize(true);
    // 8. Recent requests: under the search box and its button, one pixel wider each side;
    // a longer request widens it further.
    c.ppHistReq->setGeometry(c.txtSearch->x() - 1, c.cmdHistReq->y() + c.cmdHistReq->height(),
                             c.cmdHistReq->width() + c.txtSearch->width() + 2,
                             c.ppHistReq->height());
    c.cmdHistReq->setPopupMenu(c.ppHistReq);
    // 9. Zoom.
    if (c.ppMvZoom->count() == 0) {
        for (const ZoomRow& row : kZoomRows)
            c.ppMvZoom->AddItem(QString::fromUtf8(row.caption), row.offset);
    }
    c.ppMvZoom->setItemOffsetX(kZoomIndent);
    c.ppMvZoom->setGeometry(c.cmdMvZoom->x(), c.cmdMvZoom->y() + c.cmdMvZoom->height() + 1,
                            c.cmdMvZoom->width() - kZoomIndent, c.ppMvZoom->height());
    c.ppMvZoom->setSelectedIndex(kZoomRowNormal);
    c.cmdMvZoom->setPopupMenu(c.ppMvZoom);
    c.cmdMvZoom->setToggle(false);
}

// ---- opening and closing ----

void MenuBar::menu_Show(tlmDynMenu* menu) {
    if (menu == c.ppHist)
        ppHist_Fill();
    else if (menu == c.ppFind)
        ppFind_Fill();
}

void MenuBar::menu_Hide(tlmDynMenu* menu) {
    if (menu == c.ppHist || menu == c.ppFind)
        menu->Clear();
    else if (menu == c.ppHistReq)
        c.cmdHistReq->setState(tlmControl::StateNormal);
}

void MenuBar::menu_ItemSelect(tlmDynMenu* menu, int index, const QString& caption, qint32 value) {
    if (menu == c.ppNav)
        ppNav_ItemSelect(value);
    else if (menu == c.ppHist)
        ppHist_ItemSelect(index);
    else if (menu == c.ppHistReq)
        ppHistReq_ItemSelect(caption, value);
    else if (menu == c.ppFind)
        ppFind_ItemSelect(value);
    else if (menu == c.ppTool)
        ppTool_ItemSelect(value);
}

// ---- the ring ----

tlmSimpleButton* MenuBar::ringNeighbour(const tlmDynMenu* menu, bool goNext) const {
    // The history has no menu to open while it is disabled: the ring passes it over.
    tlmSimpleButton* hist = c.cmdHist->Enabled() ? c.cmdHist : nullptr;
    if (menu == c.ppNav)
        return goNext ? (hist ? hist : c.cmdFind) : c.cmdTool;
    if (menu == c.ppHist)
        return goNext ? c.cmdFind : c.cmdNav;
    if (menu == c.ppFind)
        return goNext ? c.cmdTool : (hist ? hist : c.cmdNav);
    if (menu == c.ppTool)
        return goNext ? c.cmdNav : c.cmdFind;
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
    c.ppHist->setReverseOrder(false);
    c.ppHist->setCurrentIndex(0);
    // Row 0 is the newest entry; an entry older than the rows listed marks none.
    if (history)
        host::ignoringErrors([&] { c.ppHist->setCurrentIndex(n - history->Position() - 1); });
    for (qint32 i = n - 1; i >= std::max(n - kHistoryRows, 0); --i)
        c.ppHist->AddItem(history->ItemTextPart(i, 0), history->ItemID(i), history->ItemType(i),
                          true);
}

void MenuBar::ppFind_Fill() {
    tlmDynMenu* menu = c.ppFind;
    menu->Clear();
    const qint32 mode = win.NavMode();
    const struct {
        qint32 value;
        const char* caption;
        std::function<bool()> offered;
    } rows[] = {
        {scope::kDocument, "dans le document", [&] { return !c.frmArticle->isHidden(); }},
        {scope::kResults, "dans les résultats",
         [&] {
             return mode != navmode::kCountries && win.DocList() && win.DocList()->Count() >= 2;
         }},
        {scope::kSources, "dans les sources",
         [&] {
             return mode == navmode::kEncyclopedia ||
                    (c.cmdSources->isOwnVisible() && c.cmdSources->Enabled());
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
        c.cmdSection->setCaption(host::resString(kSectionName + win.NavMode()));
    // Choosing the current section again still opens its home page.
    parts.sections.cmdSection_Click();
    if (!c.txtSearch->isHidden())
        host::ignoringErrors([this] { c.txtSearch->setFocus(); });
}

// The entry listed at that row when the menu was opened, newest first.
void MenuBar::ppHist_ItemSelect(int index) {
    const std::shared_ptr<outside::HistoryList> history = g_History;
    const qint32 entry = m_histCount - index - 1;
    if (history && entry >= 0 && entry < history->Count())
        // A road back, as the history arrows are: the entry's recorded place, not a
        // search's first hit.
        parts.display.show(history->Item(entry), DocumentDisplay::Arrival::Back);
}

// A replay is a search of the box like any other: when it succeeds it becomes the newest.
// The request is text from the settings: it goes into the box as one line.
void MenuBar::ppHistReq_ItemSelect(const QString& caption, qint32 value) {
    win.setNavMode(value);
    c.txtSearch->setText(MainKeys::searchBoxText(caption, c.txtSearch->maxLength()));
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
        // The section has no search box: the authors' box is where the reader types next.
        if (c.aclList->isVisible())
            host::ignoringErrors([this] { c.aclList->setFocus(); });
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
        c.ppTool->hide();
        parts.commands.DefineSelection();
        break;
    case tool::kPrint:
        c.ppTool->hide();
        frmPrint::Open(&parts.print);
        break;
    case tool::kExport:
        c.ppTool->hide();
        frmExport::Open(&parts.print);
        break;
    case tool::kOptions:
        c.ppTool->hide();
        frmOptions::instance()->showModal();
        // The options may have switched the tool tips.
        ApplyToolTips(&c.form);
        break;
    case tool::kHelp:
        HtmlHelpShow();
        break;
    case tool::kServerPage:
        c.ppTool->hide();
        if (st.m_Tlm)
            outside::HtmlPage().OpenPage(st.m_Tlm->TemplateFolder() +
                                         QStringLiteral("serveur.htm"));
        break;
    default:
        break;
    }
}

void MenuBar::OpenSearchIn(qint32 value) {
    if (!c.m_searchWnd)
        return;
    if (value == scope::kArchives) {
        frmPanier* archives = frmPanier::instance();
        const std::shared_ptr<outside::ArchiveFolder> root = archives->Folder();
        if (!root || !root->HasDocuments())
            return;
        if (!archives->isVisible())
            archives->Show();
    }
    c.m_searchWnd->setWindowType(value);
    c.m_searchWnd->SearchIn();
}
