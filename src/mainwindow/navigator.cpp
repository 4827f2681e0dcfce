#include "mainwindow/navigator.h"
#include "mainwindow/maincontrols.h"

#include "controls/tlmbmparrow.h"
#include "controls/tlmdragger.h"
#include "controls/tlmmaskpicture.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "core/ui/sideplace.h"
#include "docview/documentdisplay.h"
#include "host/error.h"
#include "host/form.h"
#include "host/lineshape.h"
#include "host/services.h"
#include "listcontrols/rowstep.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/resizelayout.h"
#include "mainwindow/typelayout.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "panels/tlmatlas.h"
#include "search/frmfiltre.h"
#include "search/frmsearchin.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <functional>

// Geometry: Qt places the children of the navigator's frames in whole pixels, so the
// twips of the frames' children convert exactly and no rounding is left to do.

namespace {

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;
namespace scope = domain::scope;
namespace listorigin = domain::listorigin;

using ListPtr = std::shared_ptr<outside::DocumentList>;

// Row of a filtered copy matched in another copy of the same list: -1 without a row.
qint32 mapRow(const ListPtr& from, qint32 row, const ListPtr& to) {
    if (!from || !to || row < 0)
        return -1;
    return to->IndexFromSource(from->SourceIndex(row));
}

// Runs a handler of the window's design so that no error leaves it: the error is reported
// under the handler's name.
void handle(const char* name, const std::function<void()>& body) {
    host::guarded(body, QLatin1String(name));
}

} // namespace

NavigatorPane::NavigatorPane(const MainControls& controls, bool& forcedNoHilite, MainState& state,
                             TypeLayout& typeLayout, DocumentDisplay& documentDisplay,
                             MainWindowPort& window)
    : c(controls), hitsForcedOff(forcedNoHilite), st(state), layout(typeLayout),
      display(documentDisplay), win(window) {
    connectHandlers();
}

NavigatorPane::~NavigatorPane() = default;

void NavigatorPane::connectHandlers() {
    QObject* r = &m_receiver;
    QObject::connect(c.cmdNavig, &tlmSimpleButton::Click, r,
                     [this] { handle("cmdNavig.Click", [&] { cmdNavig_Click(); }); });
    QObject::connect(c.tltList, &tlmVirtualList::ItemClickQZ, r, [this](qint32 index, qint32) {
        handle("tltList.ItemClickQZ", [&] { tltList_ItemClickQZ(index); });
    });
    QObject::connect(c.plList, &tlmPicList::PreviewClick, r,
                     [this] { handle("plList.PreviewClick", [&] { plList_PreviewClick(); }); });
    for (int i = 0; i < 2; ++i) {
        QObject::connect(c.cmdNavList[i], &tlmSimpleButton::Click, r,
                         [this, i] { handle("cmdNavList.Click", [&] { cmdNavList_Click(i); }); });
        QObject::connect(c.cmdNavHist[i], &tlmBmpArrow::Click, r,
                         [this, i] { handle("cmdNavHist.Click", [&] { cmdNavHist_Click(i); }); });
    }
    QObject::connect(c.cmdNavShow, &tlmSimpleButton::Click, r,
                     [this] { handle("cmdNavShow.Click", [&] { cmdNavShow_Click(); }); });
    QObject::connect(c.imgCourbeG, &tlmMaskPicture::MouseMove, r,
                     [this] { handle("imgCourbeG.MouseMove", [&] { imgCourbeG_MouseMove(); }); });
    QObject::connect(c.cmdFiltrer, &tlmSimpleButton::Click, r,
                     [this] { handle("cmdFiltrer.Click", [&] { cmdFiltrer_Click(); }); });
    // The bar's bound setters report inside the setter: the layout that sets them reads the
    // widths this handler writes back, so the connection is direct. drgNavig(1)'s own
    // reports change nothing.
    QObject::connect(
        c.drgNavig[0], &tlmDragger::ChangeSize, r,
        [this](int, int top, int width, int) {
            handle("drgNavig.ChangeSize", [&] { drgNavig_ChangeSize(width, top); });
        },
        Qt::DirectConnection);
    QObject::connect(c.classif, &tlmClassif::FoldingChange, r,
                     [this] { handle("classif.FoldingChange", [&] { classif_FoldingChange(); }); });
    QObject::connect(c.classif, &tlmClassif::NewDocList, r, [this](const ListPtr& dl, bool chosen) {
        handle("classif.NewDocList", [&] { classif_NewDocList(dl, chosen); });
    });
    QObject::connect(c.aclList, &tlmAutoCompList::ItemSelected, r, [this](qint32, qint32 index) {
        handle("aclList.ItemSelected", [&] { aclList_ItemSelected(index); });
    });
    QObject::connect(c.ppRub, &tlmDynMenu::ItemSelect, r,
                     [this](int, const QString& caption, qint32 value) {
                         handle("ppRub.ItemSelect", [&] { ppRub_ItemSelect(caption, value); });
                     });
    QObject::connect(c.cmdRub, &tlmSimpleButton::Click, r,
                     [this] { handle("cmdRub.Click", [&] { cmdRub_Click(); }); });
}

int NavigatorPane::listKind() const {
    return c.cmdNavig->Value() ? 0 : 1;
}

// ---- applying a list ----

void NavigatorPane::ApplyDocList(const std::shared_ptr<outside::DocumentList>& dl) {
    // The caller's reference may be a field that a nested apply rewrites.
    const ListPtr list = dl;
    // Every test of the origin comes before the view switch: a display inside the switch
    // may apply another list, and that apply ends by resetting the origin.
    st.m_DocList = list;
    c.tltList->setDocList(nullptr);
    c.plList->setDocList(nullptr);
    c.cmdFiltrer->setEnabled(false);
    if (st.m_SearchOrigin != listorigin::kFilter) {
        if (frmFiltre* filter = frmFiltre::existing())
            filter->unload(host::UnloadMode::Code);
        hitsForcedOff = false;
    }
    if (st.m_SearchOrigin != listorigin::kFilter && st.m_SearchOrigin != listorigin::kTree) {
        c.classif->setFolded(true);
        // The folded tree paints now: without it the open tree stays painted over the list
        // while the list is applied, its first document's display included.
        c.form.repaint();
    }
    const qint32 n = list ? list->Count() : 0;
    if (n == 0) {
        c.cmdNavig->setEnabled(false);
        c.cmdNavig->setValue(true);
        cmdNavig_Click();
        if (c.classif->Folded()) {
            c.drgNavig[0]->setdraggable(false);
            LayoutNavigator();
        }
        if (c.m_searchWnd && c.m_searchWnd->isVisible() &&
            c.m_searchWnd->WindowType() == scope::kResults)
            c.m_searchWnd->hide();
    } else {
        const qint32 origin = st.m_SearchOrigin;
        if (origin != listorigin::kKeywords && origin != scope::kResults &&
            origin != scope::kSources)
            st.m_ResultHilites = nullptr;
        c.cmdFiltrer->setEnabled((list->TypesPresent() & ~kTextTypes) != 0);
        c.tltList->setBoldIfContext(st.m_SearchOrigin == listorigin::kKeywords);
        const qint32 mode = win.NavMode();
        // The encyclopedia and the media library open the first document of every list, the
        // tree's included (the tree switched the selection off only for the other modes).
        // A list the tree resends because it was unfolded is only shown: the reader chose no
        // node, and the article in view stays.
        if (st.m_SearchOrigin != listorigin::kTree || !m_treeListUnchosen)
            c.tltList->setAutoSelect(mode == navmode::kEncyclopedia ||
                                     mode == navmode::kMediaLibrary ||
                                     list->ItemType(0) == doctype::kTextPage);
        c.drgNavig[0]->setdraggable(true);
        LayoutNavigator();
        setNavigator(true);
        if ((list->TypeFilter() & doctype::kMediaMask) == 0) {
            c.cmdNavig->setEnabled(false);
            c.cmdNavig->setValue(true);
        } else {
            c.cmdNavig->setEnabled(true);
        }
        cmdNavig_Click();
        // The list in force now: the switch may have applied another one.
        const ListPtr now = st.m_DocList;
        const qint32 count = now ? now->Count() : 0;
        if (c.m_searchWnd && c.m_searchWnd->isVisible()) {
            const qint32 scope = c.m_searchWnd->WindowType();
            if ((scope == scope::kResults && count < 2) || scope == scope::kSources)
                c.m_searchWnd->hide();
        }
    }
    const ListPtr now = st.m_DocList;
    const bool steps = (now ? now->Count() : 0) > 1;
    c.cmdNavList[0]->setEnabled(steps);
    c.cmdNavList[1]->setEnabled(steps);
}

// ---- the two views ----

void NavigatorPane::cmdNavig_Click() {
    tlmVirtualList* text = c.tltList;
    tlmPicList* pictures = c.plList;
    if (listKind() == 0) {
        if (text->ListCount() == 0) {
            text->setHasIcon(win.NavMode() != navmode::kCountries);
            // With AutoSelect on, a shown list opens its first row here.
            text->setDocList(st.m_DocList);
        }
        text->show();
        const qint32 row = pictures->isHidden() ? -1
                                                : mapRow(pictures->DocList(), pictures->ListIndex(),
                                                         text->DocList());
        const bool autoSelect = text->AutoSelect();
        if (!pictures->isHidden())
            text->setAutoSelect(false);
        pictures->hide();
        if (row >= 0)
            text->setListIndex(row);
        text->setAutoSelect(autoSelect);
    } else {
        text->hide();
        // Built on its first showing after each new list.
        if (!pictures->DocList() && st.m_DocList) {
            const ListPtr list = st.m_DocList;
            pictures->setDocList(list->Filter(list->TypeFilter() & doctype::kMediaMask));
        }
        const qint32 row = pictures->DocList() && pictures->isHidden()
                               ? mapRow(text->DocList(), text->ListIndex(), pictures->DocList())
                               : -1;
        pictures->show();
        if (row >= 0)
            pictures->setListIndex(row);
    }
    UpdateResultCount();
    LayoutNavigator();
}

void NavigatorPane::UpdateResultCount() {
    qint32 n = 0, i = -1;
    if (c.cmdNavig->Value()) {
        n = c.tltList->ListCount();
        i = c.tltList->ListIndex();
    } else {
        n = c.plList->ListCount();
        i = c.plList->ListIndex();
    }
    QString caption;
    if (n == 1)
        caption = QStringLiteral("1 résultat");
    else if (n > 1 && i > -1)
        caption = QStringLiteral("%1/%2 résultats").arg(i + 1).arg(n);
    else if (n > 1)
        caption = QStringLiteral("%1 résultats").arg(n);
    c.lblResCount->setText(caption);
    // The count's label sizes itself to its text, as it was drawn to.
    c.lblResCount->adjustSize();
}

// ---- opening a row ----

void NavigatorPane::tltList_ItemClickQZ(qint32 index) {
    if (index < 0)
        return;
    if (const auto hits = st.m_ResultHilites)
        win.setHilites(hits);
    const ListPtr list = st.m_DocList;
    if (!list)
        return;
    display.show(list->Item(index), DocumentDisplay::Arrival::ResultList);
    UpdateResultCount();
}

// The picture row is matched in the result list, which may itself be a filtered copy.
void NavigatorPane::plList_PreviewClick() {
    tltList_ItemClickQZ(mapRow(c.plList->DocList(), c.plList->ListIndex(), st.m_DocList));
}

void NavigatorPane::cmdNavList_Click(int index) {
    const int step = index == 0 ? -1 : 1;
    if (!c.cmdNavList[index]->Enabled())
        return;
    // A view without rows has nowhere to go (a picture view can be empty while the result
    // list is long).
    if (listKind() == 0) {
        const qint32 n = c.tltList->ListCount();
        if (n <= 0)
            return;
        host::ignoringErrors(
            [&] { c.tltList->setListIndex(steppedRow(c.tltList->ListIndex(), step, n)); });
        host::ignoringErrors([&] { tltList_ItemClickQZ(c.tltList->ListIndex()); });
    } else {
        const qint32 n = c.plList->ListCount();
        if (n <= 0)
            return;
        host::ignoringErrors(
            [&] { c.plList->setListIndex(steppedRow(c.plList->ListIndex(), step, n)); });
        host::ignoringErrors([&] { plList_PreviewClick(); });
    }
}

void NavigatorPane::cmdNavHist_Click(int index) {
    const std::shared_ptr<outside::HistoryList> history = g_History;
    if (!history)
        return;
    std::shared_ptr<outside::Document> doc;
    if (index == 0)
        history->Back(doc);
    else
        history->Forward(doc);
    // Where the reader was, a search's hits notwithstanding.
    display.show(doc, DocumentDisplay::Arrival::Back);
}

void NavigatorPane::cmdFiltrer_Click() {
    if (!st.m_DocList)
        return;
    frmFiltre* filter = frmFiltre::instance();
    filter->showForm();
    filter->titleBar.TakeKeyboard(filter->tlFiltres);
}

// ---- showing the pane ----

void NavigatorPane::RaiseNavigator() {
    RaiseNavigator(c);
}

// The navigator lies over the left column and the edge of the document area, where pictures,
// the media strip, players, the graph and the article frame also stand: shown, it comes to
// the front of all of them, or the result list would be hidden under the document.
void NavigatorPane::RaiseNavigator(const MainControls& c) {
    for (QWidget* f : std::initializer_list<QWidget*>{c.frmNavig[0], c.frmNavig[1], c.drgNavig[0],
                                                      c.drgNavig[1]})
        f->raise();
    // What the reader uses there with the navigator open stays in front of its header: the
    // corner picture (see-through outside its shape) with the section and navigator buttons,
    // the search box and its buttons, the rubric, the theme box and the chronology's own
    // buttons. The article's "Dictionnaire" and "Imprimer" share the header's place and give
    // way to it.
    for (QWidget* f : std::initializer_list<QWidget*>{
             c.imgCourbeG, c.frmSearchIndent, c.txtSearch, c.cmdSearch, c.cmdHistReq, c.lblRub,
             c.cmdRub, c.aclList, c.cmdChronoStopFilter, c.frmChronoMove})
        f->raise();
    for (QWidget* f : {static_cast<QWidget*>(c.cmdDefinir), static_cast<QWidget*>(c.cmdPrint)})
        f->stackUnder(c.frmNavig[0]);
    // The navigator button's disabled picture lies beneath the button, which takes the clicks.
    c.imgNavShowDis->stackUnder(c.cmdNavShow);
}

void NavigatorPane::FitBesidePane() {
    fitChronologyPage();
    fitTextFrame();
    // The medium shown (a picture, a map, an animation, a video, a piece) lies right of the
    // open pane as the text does; closing the pane gives it the media area back.
    if (media)
        media->PlaceMediaBesidePane();
    // The page moved under the side windows left open.
    sideplace::followPage();
}

int NavigatorPane::paneRight() const {
    int right = 0;
    if (Navigator())
        for (QWidget* part :
             {static_cast<QWidget*>(c.frmNavig[0]), static_cast<QWidget*>(c.frmNavig[1]),
              static_cast<QWidget*>(c.drgNavig[0]), static_cast<QWidget*>(c.drgNavig[1])})
            if (!part->isHidden())
                right = std::max(right, part->x() + part->width());
    return right;
}

// The chronology page lays its own rows (filters, "Annuler la sélection", page arrows) in the
// left column's band and its timeline from the window's left edge, as in its section, where
// the navigator opens without a search group in its header. Where the header holds the search
// group (home, encyclopedia: a chronology entry reached from a search), an open pane would
// lie over those rows and over the timeline's first events, the chosen one among them: while
// it is open the rows give way to it and the timeline starts right of it. Closing the pane
// gives the page back whole.
void NavigatorPane::fitChronologyPage() {
    if (st.m_LayoutType != domain::doctype::kChronologyEntry)
        return;
    const qint32 mode = win.NavMode();
    const bool besidePane =
        Navigator() && (mode == navmode::kHome || mode == navmode::kEncyclopedia);
    for (tlmSimpleButton* b : c.cmdChronoFilter)
        b->setVisible(!besidePane);
    c.cmdChronoStopFilter->setVisible(!besidePane);
    c.frmChronoMove->setVisible(!besidePane);
    const int left = besidePane ? paneRight() : 0;
    QWidget* timeline = c.qzChrono;
    timeline->setGeometry(left, timeline->y(), std::max(0, c.form.width() - left),
                          timeline->height());
}

// A text (article, text page, author page) starts at the left column's edge, which the
// pane's header keeps to; its result list is wider (the tree and 250 pixels at least) and
// would hide the start of every line. While the open pane reaches past the column, the
// text's frame starts right of it and the lines wrap in what is left; closing the pane, or
// narrowing it to the column, gives the frame back its place. A frame the pane did not push
// keeps the place the window's layout gave it.
void NavigatorPane::fitTextFrame() {
    QFrame* frame = c.frmArticle;
    const int right = paneRight();
    int left = frame->x();
    if (right > kHeaderWidth)
        left = right;
    else if (m_textPushedTo >= 0 && frame->x() == m_textPushedTo)
        left = kHeaderWidth;
    m_textPushedTo = right > kHeaderWidth ? right : -1;
    if (left == frame->x())
        return;
    const int W = c.form.width();
    frame->move(left, frame->y());
    if (left < W) {
        frame->resize(W - left, frame->height());
        c.mvArticle->resize(frame->width(), c.mvArticle->height());
    }
}

bool NavigatorPane::Navigator() const {
    return !c.frmNavig[0]->isHidden();
}

void NavigatorPane::setNavigator(bool show) {
    if (show == Navigator())
        return;
    c.cmdNavShow->setValue(show);
    if (show) {
        c.cmdNavShow->setEnabled(true);
        RaiseNavigator();
    }
    c.frmNavig[0]->setVisible(show);
    c.frmNavig[1]->setVisible(show);
    c.drgNavig[0]->setVisible(show);
    c.drgNavig[1]->setVisible(show && c.frmNavig[1]->width() > c.frmNavig[0]->width());
    c.Line1->setVisible(show);
    // The theme box shows with the pane it belongs to, and only with a list to offer.
    c.aclList->setVisible(show && host::tag(c.aclList) == QLatin1String("1") &&
                          c.aclList->DocList());
    FitBesidePane();
    if (win.NavMode() == navmode::kCountries && show)
        c.frmAtlas->setDocument(st.m_Document);
    layout.UpdateLeftCorner();
}

void NavigatorPane::cmdNavShow_Click() {
    setNavigator(c.cmdNavShow->Value());
}

// The two small buttons inside the curve lose their hover look when the mouse reaches it.
void NavigatorPane::imgCourbeG_MouseMove() {
    c.cmdNavList[0]->setState(0);
    c.cmdNavList[1]->setState(0);
}

// ---- layout and drag bar ----

void NavigatorPane::LayoutNavigator() {
    tlmDragger* bar = c.drgNavig[0];
    const int kind = listKind();
    const int tree = c.classif->width();
    if (!c.classif->Folded())
        bar->setdraggable(true);
    // Each bound setter may report a new width, which the drag handler writes back into
    // m_NavigWidth: the order of the setters is part of the result.
    if (win.NavMode() == navmode::kCountries) {
        for (int k = 0; k < 2; ++k) {
            bar->setminWidth(kHeaderWidth);
            bar->setmaxWidth(kHeaderWidth);
        }
        bar->resize(kHeaderWidth, bar->height());
    } else {
        const int low = tree + 250;
        const int high = std::max(c.form.width(), low);
        for (int k = 0; k < 2; ++k) {
            if (kind == 0) {
                bar->setminWidth(low);
                bar->setmaxWidth(high);
            } else {
                bar->setmaxWidth(high);
                bar->setminWidth(low);
            }
        }
        bar->resize(tree + st.m_NavigWidth[kind], bar->height());
    }
    const int left = c.classif->x() + c.classif->width() + 1;
    c.tltList->move(left, c.tltList->y());
    c.plList->move(left, c.plList->y());
    if (bar->y() > st.m_NavigTop)
        st.m_NavigSplitOffset = bar->y() - st.m_NavigTop;
    const int maxHeight = bar->maxHeight();
    bar->setmaxHeight(3000);
    if (!c.classif->Folded())
        bar->setminHeight(st.m_NavigTop + 300);
    if (c.classif->Folded()) {
        const bool draggable = bar->draggable();
        bar->setdraggable(true);
        if (!st.m_DocList) {
            // No list: the lists get no height (the atlas panel keeps its place).
            bar->setminHeight(st.m_NavigTop);
            bar->move(bar->x(), st.m_NavigTop);
        } else {
            bar->setminHeight(st.m_NavigTop + 160);
            bar->move(bar->x(), st.m_NavigTop + st.m_NavigSplitOffset);
        }
        bar->setdraggable(draggable);
        bar->CheckCurrentSize();
        bar->RaiseChangeSize();
    }
    bar->setmaxHeight(maxHeight);
    FitBesidePane();
}

// Runs from the first layout of the window's load on: nothing here may assume a list,
// a document or a mode.
void NavigatorPane::drgNavig_ChangeSize(int width, int top) {
    QFrame* frame = c.frmNavig[1];
    const int h = std::max(0, top - frame->y());
    frame->resize(width, h);
    const int listWidth = std::max(0, width - 2 - c.classif->width() - c.classif->x());
    const int listHeight = std::max(0, h - c.tltList->y());
    c.tltList->resize(listWidth, listHeight);
    c.plList->resize(c.tltList->size());
    c.classif->resize(c.classif->width(),
                      std::max(0, c.tltList->y() + c.tltList->height() - c.classif->y()));
    if (frame->width() > c.frmNavig[0]->width()) {
        if (Navigator())
            c.drgNavig[1]->show();
        c.drgNavig[1]->resize(frame->width() - c.frmNavig[0]->width() + 1, c.drgNavig[1]->height());
    } else {
        c.drgNavig[1]->hide();
    }
    const int kind = listKind();
    st.m_NavigWidth[kind] = c.drgNavig[0]->width() - c.classif->width();
    st.m_NavigWidth[1 - kind] = st.m_NavigWidth[kind];
    FitBesidePane();
}

// ---- the classification tree ----

void NavigatorPane::classif_FoldingChange() {
    LayoutNavigator();
    const Qt::FocusPolicy policy = c.classif->focusPolicy();
    c.classif->setFocusPolicy(c.classif->Folded() ? Qt::FocusPolicy(policy & ~Qt::TabFocus)
                                                  : Qt::FocusPolicy(policy | Qt::TabFocus));
}

void NavigatorPane::classif_NewDocList(const std::shared_ptr<outside::DocumentList>& dl,
                                       bool chosen) {
    const bool autoSelect = c.tltList->AutoSelect();
    const bool unchosen = m_treeListUnchosen;
    c.tltList->setAutoSelect(false);
    m_treeListUnchosen = !chosen;
    win.SetDocList(dl, QString(), listorigin::kTree);
    m_treeListUnchosen = unchosen;
    c.tltList->setAutoSelect(autoSelect);
    host::ignoringErrors([this] { c.tltList->setFocus(); });
}

// ---- theme list and rubrics ----

// Each step goes on after a failure of the one before: a document that cannot be read ends
// its own step only.
void NavigatorPane::aclList_ItemSelected(qint32 index) {
    std::shared_ptr<outside::Document> doc;
    host::ignoringErrors([&] {
        if (const ListPtr themes = c.aclList->DocList())
            doc = themes->Item(index);
    });
    QString title;
    host::ignoringErrors([&] {
        if (!doc)
            return;
        const qint32 mode = win.NavMode();
        if (mode >= navmode::kMediaLibrary && mode <= navmode::kSciences) {
            const ListPtr themes = c.aclList->DocList();
            QString caption = themes ? themes->Caption() : QString();
            if (caption.isEmpty())
                caption = c.lblRub->Caption();
            title = caption + QStringLiteral(" - ") + doc->Title();
        } else if (mode == navmode::kAuthors) {
            title = QStringLiteral("Liste des articles correspondant à l'auteur : ") + doc->Title();
        }
    });
    host::ignoringErrors([&] {
        if (doc)
            win.SetDocList(doc->Links(), title, listorigin::kAuthor);
    });
}

void NavigatorPane::ppRub_ItemSelect(const QString& caption, qint32 value) {
    host::ignoringErrors([&] { c.cmdRub->setCaption(caption); });
    std::shared_ptr<outside::Document> doc;
    host::ignoringErrors([&] { doc = win.GetDoc(value); });
    bool hasChildren = false;
    host::ignoringErrors([&] { hasChildren = doc && doc->HasChildren(); });
    if (hasChildren) {
        host::ignoringErrors([&] {
            const ListPtr children = doc->Children();
            children->SetCaption(doc->TextPart(1));
            c.aclList->setDocList(children);
        });
        host::setTag(c.aclList, QStringLiteral("1"));
        if (Navigator())
            c.aclList->show();
        host::ignoringErrors([&] { win.SetDocList(nullptr, QString(), listorigin::kNone); });
    } else {
        host::ignoringErrors([&] {
            if (doc && doc->HasLinks())
                win.SetDocList(doc->Links(), QString(), win.NavMode());
        });
    }
    host::ignoringErrors([&] { setNavigator(true); });
}

// The tag holds a link command from the content: it goes to the command interpreter only.
void NavigatorPane::cmdRub_Click() {
    const QString command = host::tag(c.cmdRub);
    if (!command.isEmpty() && !c.cmdRub->PopupMenu())
        host::ignoringErrors([&] { win.DoCommandHotspot(command, nullptr); });
}
