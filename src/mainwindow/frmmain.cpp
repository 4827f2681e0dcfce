#include "mainwindow/frmmain.h"

#include "controls/tlmsimplebutton.h"
#include "core/ctimer.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/resize.h"
#include "core/settings.h"
#include "core/ui/frmmessage.h"
#include "core/ui/htmlhelp.h"
#include "core/ui/sideplace.h"
#include "core/windowhook.h"
#include "docview/articlecommands.h"
#include "docview/articleextras.h"
#include "docview/documentdisplay.h"
#include "docview/flashsync.h"
#include "docview/frmsecond.h"
#include "docview/mediaarea.h"
#include "docview/mediacontrols.h"
#include "docview/printexport.h"
#include "docview/sidewindows.h"
#include "host/colors.h"
#include "host/endofsession.h"
#include "host/error.h"
#include "host/fonts.h"
#include "host/resources.h"
#include "host/services.h"
#include "host/units.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainwindow/atlasviews.h"
#include "mainwindow/chronopage.h"
#include "mainwindow/initiallayout.h"
#include "mainwindow/mainkeys.h"
#include "mainwindow/menubar.h"
#include "mainwindow/navigator.h"
#include "mainwindow/resizelayout.h"
#include "mainwindow/sections.h"
#include "mainwindow/typelayout.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"
#include "outside/textengine/medview.h"
#include "panels/frmonglet.h"
#include "panels/frmpanier.h"
#include "panels/tlmatlas.h"
#include "panels/tlmephemeride.h"
#include "search/frmsearchin.h"
#include "search/frmthesaurus.h"
#include "search/hitswitches.h"
#include "search/searchbar.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <cmath>
#include <functional>

namespace {

// One turn of the event loop between two steps of start-up (the load and DoInitialize): the
// splash's progress timer ticks and the splash repaints only in these turns; without them its
// bar stands still at 25 until the window is ready.
void startUpTurn() {
    host::doEvents();
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : host::Form(parent), MainControls(static_cast<host::Form&>(*this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("CD-Talmora"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, host::toQColor(0x2D1405));
    setPalette(pal);
    setWindowIcon(host::resIcon(1));
    setKeyPreview(true);
    createControls();
    // Stacked as the design has it before the looks are applied.
    NavigatorPane::RaiseNavigator(*this);
    applyDesign();
    createDocumentView();
    createNavigation();
    createLayouts();
    createMenusAndPages();
    createSearchAndKeys();
    // A disc change drops the result list's hits with the window's own.
    connect(this, &frmMain::DiscChanged, this, [this] { m_state.m_ResultHilites = nullptr; });
    connectSearchYear();
    setMainWindow(this, [this] { return NavMode(); });
    sideplace::setPageInSight([this] { return pageInSight(); });
    handRoles(true);
}

// The document view's parts, each handed the controls it drives and the parts it calls: a
// part is made after those it calls, the media controls and the media area, which call each
// other, meet through attach(). None of them connects to a signal another one connects to.
// The secondary windows, handed over later, reach them through adoptSecondWindow().
void frmMain::createDocumentView() {
    createArticleParts();
    createMediaParts();
    createDisplay();
}

// The article's own parts: its side windows and buttons, its viewer's extras, its commands.
void frmMain::createArticleParts() {
    m_sideWindows = std::make_unique<SideWindows>(
        SideWindows::Controls{
            .window = *this,
            .cmdSom = cmdSom,
            .cmdSources = cmdSources,
            .cmdLegende = cmdLegende,
            .cmdAuthor = cmdAuthor,
            .cmdMedias = cmdMedias,
            .cmdPanier = cmdPanier,
            .cmdPrint = cmdPrint,
            .cmdDocLinks = cmdDocLinks,
            .cmdPanierAdd = cmdPanierAdd,
            .ppAuthor = ppAuthor,
            .plMedia = plMedia,
            .m_secondWnd = m_secondWnd,
            .m_mediaWnd = m_mediaWnd,
            .m_somWnd = m_somWnd,
        },
        m_state, *this);
    m_articleExtras = std::make_unique<ArticleExtras>(
        ArticleExtras::Controls{
            .window = *this,
            .mvArticle = mvArticle,
            .frmArticle = frmArticle,
            .lblAuthor = lblAuthor,
            .cmdAuthor = cmdAuthor,
            .ppAuthor = ppAuthor,
            .plMedia = plMedia,
            .m_somWnd = m_somWnd,
            .m_MVhWnd = m_MVhWnd,
            .m_MVHook = m_MVHook,
        },
        m_state, *this);
    m_articleCommands = std::make_unique<ArticleCommands>(
        ArticleCommands::Controls{
            .mvArticle = mvArticle,
            .cmdHilites = cmdHilites,
            .ppMvZoom = ppMvZoom,
            .cmdDefinir = cmdDefinir,
            .mnuMV = mnuMV,
            .mnuMV_Copy = mnuMV_Copy,
            .mnuMV_Define = mnuMV_Define,
            .mnuMV_Search = mnuMV_Search,
            .txtSearch = txtSearch,
        },
        m_state, *m_articleExtras, *this);
}

// The media's parts: the controls under a media, the movie's timing, the area that shows it.
void frmMain::createMediaParts() {
    m_mediaControls = std::make_unique<MediaControls>(
        MediaControls::Controls{
            .window = *this,
            .cmdPlay = cmdPlay,
            .cmdStop = cmdStop,
            .cmdMedZoom = cmdMedZoom,
            .cmdAnalyse = cmdAnalyse,
            .cmdInteractivite = cmdInteractivite,
            .cmdPlaySon = cmdPlaySon,
            .cmdPlayCommentaire = cmdPlayCommentaire,
            .cmdPlayLabo = cmdPlayLabo,
            .cmdFrames = cmdFrames,
            .plMedia = plMedia,
            .frmArticle = frmArticle,
            .picAMP = picAMP,
            .swfAMP = swfAMP,
            .frmWMP = frmWMP,
            .wmpAMP = wmpAMP,
            .swdAMP = swdAMP,
            .mnuWMP = mnuWMP,
            .mnuWMP_Zoom = mnuWMP_Zoom,
            .mnuWMP_FullScreen = mnuWMP_FullScreen,
            .tmrSWF = tmrSWF,
        },
        m_state, *m_sideWindows, *this);
    m_flashSync = std::make_unique<FlashSync>(
        FlashSync::Controls{
            .swfAMP = swfAMP,
            .swfTL = swfTL,
            .qzGraph = qzGraph,
            .cmdZoom = cmdZoom,
            .cmdAtlasFrames = cmdAtlasFrames,
            .lblTitle = lblTitle,
        },
        m_state, *m_mediaControls, *m_sideWindows, *this);
    m_mediaArea = std::make_unique<MediaArea>(
        MediaArea::Controls{
            .window = *this,
            .frmArticle = frmArticle,
            .picAMP = picAMP,
            .swfAMP = swfAMP,
            .frmWMP = frmWMP,
            .wmpAMP = wmpAMP,
            .swdAMP = swdAMP,
            .cmdPlay = cmdPlay,
            .cmdStop = cmdStop,
            .cmdMedZoom = cmdMedZoom,
            .cmdAnalyse = cmdAnalyse,
            .cmdPlaySon = cmdPlaySon,
            .cmdPlayCommentaire = cmdPlayCommentaire,
            .cmdZoom = cmdZoom,
            .cmdAtlasFrames = cmdAtlasFrames,
            .frmBackCmdFrames = frmBackCmdFrames,
        },
        m_state, *m_mediaControls, *m_flashSync, *this);
    m_mediaControls->attach(*m_mediaArea);
}

// Printing and export, then the display, which calls every part made before it.
void frmMain::createDisplay() {
    m_printExport = std::make_unique<PrintExportCommands>(
        PrintExportCommands::Controls{
            .mvArticle = mvArticle,
            .frmArticle = frmArticle,
            .swfAMP = swfAMP,
            .qzGraph = qzGraph,
            .cmdZoom = cmdZoom,
            .cmdAtlasFrames = cmdAtlasFrames,
            .ppMvZoom = ppMvZoom,
            .cmdSources = cmdSources,
            .cmdSom = cmdSom,
        },
        m_state, *m_articleCommands, *m_flashSync, *m_mediaArea);
    m_sideWindows->attach(*m_printExport);
    m_display = std::make_unique<DocumentDisplay>(
        DocumentDisplay::Controls{
            .window = *this,
            .lblCopyright = lblCopyright,
            .lblTitle = lblTitle,
            .mvArticle = mvArticle,
            .frmArticle = frmArticle,
            .qzGraph = qzGraph,
            .qzChrono = qzChrono,
            .swfAMP = swfAMP,
            .ephAccueil = ephAccueil,
            .plMedia = plMedia,
            .classif = classif,
            .frmAtlas = frmAtlas,
            .cmdZoom = cmdZoom,
            .frmCmdHilites = frmCmdHilites,
            .frmCmdnHilites = frmCmdnHilites,
            .cmdSection = cmdSection,
            .cmdLegende = cmdLegende,
            .cmdDocLinks = cmdDocLinks,
            .cmdMedias = cmdMedias,
            .cmdSom = cmdSom,
            .cmdSources = cmdSources,
            .cmdStop = cmdStop,
            .cmdPlanisphere = cmdPlanisphere,
            .cmdChronologie = cmdChronologie,
            .cmdFichePays = cmdFichePays,
            .cmdFicheEconomie = cmdFicheEconomie,
            .cmdNavHist = cmdNavHist,
            .cmdHist = cmdHist,
            .m_secondWnd = m_secondWnd,
            .m_mediaWnd = m_mediaWnd,
            .m_somWnd = m_somWnd,
            .m_searchWnd = m_searchWnd,
        },
        m_state,
        DocumentDisplay::Parts{.media = *m_mediaArea,
                               .flash = *m_flashSync,
                               .commands = *m_articleCommands,
                               .extras = *m_articleExtras,
                               .side = *m_sideWindows},
        *this);
}

frmSecond* frmMain::adoptSecondWindow(frmSecond* wnd) {
    if (!wnd)
        return nullptr;
    wnd->setMeasures({[this] { return FontLarge(); },
                      [this] {
                          const SideWindows::Rect r = m_sideWindows->GetSommaireRect();
                          return QRect(r.x, r.y, r.w, r.h);
                      }});
    SideWindows& side = *m_sideWindows;
    wnd->takeRole(host::RoleRef<NeighbourRole>(*this));
    connect(wnd, &frmSecond::closing, this, [&side] { side.enableMediasButton(); });
    connect(wnd, &frmSecond::galleryListed, this,
            [&side](qint32 articleId) { side.setMediasDocId(articleId); });
    connect(wnd, &frmSecond::mediaChosen, this,
            [&side](const std::shared_ptr<outside::Document>& media,
                    const std::shared_ptr<outside::Document>& article) {
                side.showChosenMedia(media, article);
            });
    connect(wnd, &frmSecond::documentChosen, this,
            [this](const std::shared_ptr<outside::Document>& doc) { m_display->show(doc); });
    connect(wnd, &frmSecond::articleResumed, this,
            [this](const std::shared_ptr<outside::Document>& article) {
                m_display->show(article, DocumentDisplay::Arrival::Back);
            });
    ArticleCommands& commands = *m_articleCommands;
    connect(wnd, &frmSecond::viewerMenuRequested, this,
            [&commands](const QString& selected, const QPoint& at) {
                commands.showSecondaryViewerMenu(selected, at);
            });
    return wnd;
}

// The navigation's parts, each after the parts it calls: the type layout and the navigator call
// each other and meet through attach(); the document display and the media area, made before
// them, are given the type layout and the resize layout the same way. These, the layouts, the
// menus and the pages connect to no signal the document view's parts connect to.
void frmMain::createNavigation() {
    m_typeLayout = std::make_unique<TypeLayout>(*this, m_state, *this);
    m_navigator = std::make_unique<NavigatorPane>(*this, bUserForceNoHilite, m_state, *m_typeLayout,
                                                  *m_display, *this);
    m_typeLayout->attach(*m_navigator);
    m_display->attach(*m_typeLayout);
    m_sections = std::make_unique<SectionModes>(*this, m_state, *m_navigator, *m_mediaArea, *this);
}

// The layouts that place the frame at start-up and on resize, after the navigator they move.
void frmMain::createLayouts() {
    m_resizeLayout = std::make_unique<ResizeLayout>(*this, m_state, *m_navigator, *this);
    m_mediaArea->attach(*m_resizeLayout);
    m_navigator->attach(*m_resizeLayout);
    m_initialLayout = std::make_unique<InitialLayout>(
        *this, InitialLayout::FlashHookRecord{.window = m_SWFhWnd, .hook = m_SWFHook}, m_state,
        *m_navigator, *m_mediaArea);
}

// The menus and the chronology and atlas pages, after the parts they call.
void frmMain::createMenusAndPages() {
    m_menuBar = std::make_unique<MenuBar>(*this, m_state,
                                          MenuBar::Parts{.sections = *m_sections,
                                                         .navigator = *m_navigator,
                                                         .commands = *m_articleCommands,
                                                         .display = *m_display,
                                                         .print = *m_printExport},
                                          *this);
    m_chronoPage = std::make_unique<ChronoPage>(*this, m_state, *this);
    m_atlasViews = std::make_unique<AtlasViews>(*this, m_state, *m_sideWindows, *this);
}

// The search bar, the hit switches and the window's keys, made last: the keys call the parts
// made before them.
void frmMain::createSearchAndKeys() {
    connectHitSwitches(HitSwitchControls{.cmdHilitesOF = *cmdHilitesOF,
                                         .cmdHilitesMediaOF = *cmdHilitesMediaOF,
                                         .bUserForceNoHilite = bUserForceNoHilite},
                       *this);
    m_searchBar = std::make_unique<SearchBar>(
        SearchBarControls{
            .txtSearch = *txtSearch,
            .cmdSearch = *cmdSearch,
            .cmdSearchAgain = *cmdSearchAgain,
            .cmdSearchInternet = *cmdSearchInternet,
            .classif = *classif,
            .tltList = *tltList,
            .mvArticle = *mvArticle,
        },
        *this);
    m_keys = std::make_unique<MainKeys>(*this, m_state,
                                        MainKeys::Parts{.menus = *m_menuBar,
                                                        .navigator = *m_navigator,
                                                        .commands = *m_articleCommands,
                                                        .side = *m_sideWindows,
                                                        .search = *m_searchBar},
                                        *this);
}

frmMain::Parts frmMain::parts() {
    return Parts{
        .initialLayout = *m_initialLayout,
        .typeLayout = *m_typeLayout,
        .resizeLayout = *m_resizeLayout,
        .sections = *m_sections,
        .navigator = *m_navigator,
        .menus = *m_menuBar,
        .keys = *m_keys,
        .chrono = *m_chronoPage,
        .atlas = *m_atlasViews,
        .display = *m_display,
        .side = *m_sideWindows,
        .extras = *m_articleExtras,
        .commands = *m_articleCommands,
        .mediaControls = *m_mediaControls,
        .flash = *m_flashSync,
        .media = *m_mediaArea,
        .print = *m_printExport,
        .search = *m_searchBar,
    };
}

frmMain::~frmMain() {
    if (mainWindow() == this) {
        sideplace::setPageInSight(nullptr);
        setMainWindow(nullptr);
        handRoles(false);
    }
}

// The window registered as the main one (the core's one registration), when it is this class.
frmMain* frmMain::instance() {
    return qobject_cast<frmMain*>(mainWindow());
}

// Load: nothing is trapped here; a failure reaches the start routine.
void frmMain::onLoad() {
    // 12000 x 9000 twips of client area, in the middle of the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    resize(host::twipsToPixelsX(12000), host::twipsToPixelsY(9000));
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    m_state.m_NavigWidth = {0, 0};
    startUpTurn();
    InitLayout();
    startUpTurn();
    m_menuBar->InitPopupMenus();
    startUpTurn();
    m_state.m_Tlm = g_ContentBase;
    // The timeline reads its events from the same base once the start routine inits it.
    qzChrono->setContentBase(m_state.m_Tlm);
    if (m_state.m_Tlm) {
        connect(m_state.m_Tlm.get(), &outside::ContentBase::AskForCD, this,
                &frmMain::m_Tlm_AskForCD, Qt::DirectConnection);
        mvArticle->setTitlePath(m_state.m_Tlm->TitlePath());
    }
    startUpTurn();
    // Directly: the hit buttons are not touched yet.
    m_state.m_Hilites = nullptr;
    m_state.m_LayoutType = -1;
    startUpTurn();
    setSearchOrigin(domain::listorigin::kNone);
    m_navigator->ApplyDocList(nullptr);
    m_Resize = std::make_unique<tlmResize>();
    m_Resize->setSizeXMin(600);
    // Never narrower than the menu row: at its narrowest the layout puts the archive buttons
    // right after "Outils", and "Mes archives" must end inside the window.
    m_Resize->setClientXMin(cmdTool->x() + cmdTool->width() + cmdPanierAdd[0]->width() +
                            cmdPanier->width());
    m_Resize->setSizeYMin(400);
    m_Resize->SubClass(this);
}

void frmMain::DoInitialize() {
    load();
    frmAtlas->Init();
    startUpTurn();
    setNavigator(false);
    startUpTurn();
    setNavMode(domain::navmode::kEncyclopedia);
    ephAccueil->SetDate();
    startUpTurn();
    if (!m_state.m_Tlm)
        outside::raise(outside::code::BaseUnusable,
                       QStringLiteral("La base documentaire n'est pas ouverte."));
    showDocument(m_state.m_Tlm->GetDocument(0));
    startUpTurn();
    LoadHistReq();
    startUpTurn();
    // Using the archives window loads it (hidden): the shutdown unloads it with the others.
    frmPanier::instance()->DefaultFolderLoad();
    startUpTurn();
    ApplyToolTips(this);
    // Help that cannot start is said once; the reader starts all the same.
    try {
        HtmlHelpInit(0, defaultHelpFilePath());
    } catch (const host::Error& e) {
        host::ignoringErrors([&] { ShowMessage(e.description(), MsgOk, QString(), 1); });
    }
    startUpTurn();
    // The focus may not be takeable yet: that is no failure.
    host::ignoringErrors([this] { txtSearch->setFocus(); });
}

namespace {

// Runs steps[i] and those after it, one at each turn of owner's event loop, each failure its
// own.
void runAtEachTurn(QObject* owner, const std::shared_ptr<std::vector<std::function<void()>>>& steps,
                   size_t i) {
    if (i >= steps->size())
        return;
    QTimer::singleShot(0, owner, [owner, steps, i] {
        host::ignoringErrors((*steps)[i]);
        runAtEachTurn(owner, steps, i + 1);
    });
}

} // namespace

bool frmMain::PageComplete() const {
    return !swfAMP->Settling();
}

void frmMain::PrepareMediaWhenIdle() {
    // From the event loop's first turn on: after the window's first paint and the keys
    // already waiting, never before them.
    QTimer::singleShot(0, this, [this] { wmpAMP->PrepareAhead(); });
}

void frmMain::PrepareFirstAnswerWhenIdle() {
    auto steps = std::make_shared<std::vector<std::function<void()>>>();
    // Each font the window's controls paint with.
    QSet<QString> seen;
    for (const QWidget* w : findChildren<QWidget*>()) {
        const QFont f = w->font();
        if (!seen.contains(f.key())) {
            seen.insert(f.key());
            steps->push_back([f] { host::prepareGlyphs(f); });
        }
    }
    steps->push_back([article = QPointer<outside::Medview>(mvArticle)] {
        if (article)
            article->PrepareFirstPaint();
    });
    runAtEachTurn(this, steps, 0);
}

void frmMain::autoSaveTurnedOff() {
    frmPanier* archives = host::SingleForm<frmPanier>::existing();
    if (archives && archives->isLoaded())
        archives->AutoSaveTurnedOff();
}

void frmMain::setFontLarge(bool large) {
    m_state.m_ZoomBase[0] = large ? 110 : 95;
    m_state.m_ZoomBase[1] = large ? 130 : 110;
    m_articleCommands->SetMvZoom();
}

qint32 frmMain::DocumentID() const {
    return m_state.m_Document ? m_state.m_Document->ID() : -1;
}

qint32 frmMain::DocumentType() const {
    return m_state.m_Document ? m_state.m_Document->Type() : -1;
}

void frmMain::showDocument(const std::shared_ptr<outside::Document>& doc) {
    m_display->show(doc);
}

void frmMain::returnToDocument(const std::shared_ptr<outside::Document>& doc) {
    m_display->show(doc, DocumentDisplay::Arrival::Back);
}

std::shared_ptr<outside::Document> frmMain::GetDoc(double docId) const {
    if (!m_state.m_Tlm)
        return nullptr;
    return m_state.m_Tlm->GetDocument(static_cast<qint32>(std::nearbyint(docId)));
}

void frmMain::SetDocList(const std::shared_ptr<outside::DocumentList>& dl, const QString& strTitle,
                         qint32 origin) {
    // Held across the apply: a display inside it may hand the window other lists.
    const std::shared_ptr<outside::DocumentList> list = dl;
    setSearchOrigin(origin);
    if (!strTitle.isEmpty() && list)
        list->SetCaption(strTitle);
    m_navigator->ApplyDocList(list);
    setSearchOrigin(domain::listorigin::kNone);
}

qint64 frmMain::ListFilter() const {
    return m_state.m_DocList ? m_state.m_DocList->TypeFilter() : 0;
}

void frmMain::setListFilter(qint64 filter) {
    const std::shared_ptr<outside::DocumentList> list = m_state.m_DocList;
    if (!list)
        return;
    SetDocList(list->Filter(filter), QString(), domain::listorigin::kFilter);
}

void frmMain::setResultHilites(const std::shared_ptr<outside::HiliteSet>& hil) {
    m_state.m_ResultHilites = hil;
    setHilites(hil);
}

void frmMain::setHilites(const std::shared_ptr<outside::HiliteSet>& hil) {
    // The set given up takes its highlights with it, also when another replaces it: left
    // on, they would come back with its article while another search is in force.
    const std::shared_ptr<outside::HiliteSet> held = m_state.m_Hilites;
    if (held && held != hil)
        held->SetVisible(false);
    m_state.m_Hilites = hil;
    bool on = hil != nullptr;
    SetHilitesButtonState(on);
}

void frmMain::onQueryUnload(bool& cancel, host::UnloadMode mode) {
    // The reader's own close asks about an archive that would need a file first; its
    // « Annuler » keeps the reader open. Nothing else refuses the main window's close. At a
    // session's end nothing is asked: the other windows unload in that mode too, and keep
    // what they keep without a word.
    if (mode == host::UnloadMode::ControlMenu && !m_shutDown) {
        frmPanier* archives = host::SingleForm<frmPanier>::existing();
        if (archives && archives->isLoaded() && !archives->mayQuit()) {
            cancel = true;
            return;
        }
    }
    cancel = false;
    runShutdown();
}

void frmMain::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
}

// Each step ignores its own failure; the next one always runs.
void frmMain::runShutdown() {
    if (m_shutDown)
        return;
    m_shutDown = true;
    // A search waiting for its ranking ends with the reader rather than after it.
    host::ignoringErrors([] { frmThesaurus::GiveUpWaitingSearch(); });
    host::ignoringErrors([this] {
        if (tmrSWF) {
            tmrSWF->setInterval(0);
            tmrSWF.reset();
        }
    });
    host::ignoringErrors([] { HtmlHelpClose(); });
    host::ignoringErrors([this] {
        swfAMP->setPlaying(false);
        swfAMP->Stop();
        swfAMP->setMovie(QStringLiteral("a"));
    });
    host::ignoringErrors([this] {
        wmpAMP->Stop();
        wmpAMP->setFileName(QString());
    });
    host::ignoringErrors([this] { swdAMP->StopMovie(); });
    host::ignoringErrors([this] {
        if (m_MVHook && m_MVhWnd)
            windowhook::remove(m_MVhWnd, m_MVHook);
        m_MVHook = nullptr;
    });
    host::ignoringErrors([this] {
        if (m_SWFHook && m_SWFhWnd)
            windowhook::remove(m_SWFhWnd, m_SWFHook);
        m_SWFHook = nullptr;
    });
    host::ignoringErrors([this] { mvArticle->setTitlePath(QString()); });
    host::ignoringErrors([this] {
        m_state.m_DocList = nullptr;
        m_state.m_Document = nullptr;
        m_state.m_Hilites = nullptr;
    });
    host::ignoringErrors([this] { SaveHistReq(); });
    // Every other loaded window, the splash included; the base is still open for them.
    // At a session's end the other windows unload in its mode: nothing asked.
    const host::UnloadMode mode =
        host::sessionEnding() ? host::UnloadMode::AppWindows : host::UnloadMode::Code;
    host::ignoringErrors([this, mode] {
        const QList<host::Form*> forms = host::loadedForms();
        for (host::Form* f : forms) {
            host::ignoringErrors([&] {
                if (f != this && host::isFormLoaded(f))
                    f->unload(mode);
            });
        }
    });
    host::ignoringErrors([this] {
        g_History.reset();
        m_state.m_Tlm.reset();
        g_ContentBase.reset();
    });
}
