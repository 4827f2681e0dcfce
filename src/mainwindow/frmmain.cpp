#include "mainwindow/frmmain.h"

#include "controls/tlmsimplebutton.h"
#include "core/ctimer.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/resize.h"
#include "core/settings.h"
#include "core/ui/frmmessage.h"
#include "core/ui/htmlhelp.h"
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
#include "host/error.h"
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
#include <QScreen>
#include <cmath>

namespace {

// One turn of the event loop between two steps of start-up (the load and DoInitialize): the
// splash's progress timer ticks and the splash repaints only in these turns; without them its
// bar stands still at 25 until the window is ready.
void startUpTurn() {
    host::doEvents();
}

// The navigator's controls, with what its stacking keeps in front of it or under it.
NavigatorPane::Controls navigatorControls(frmMain& m) {
    return {m,
            m.imgCourbeG,
            m.cmdNavShow,
            m.imgNavShowDis,
            m.cmdNavList,
            m.lblRub,
            m.cmdRub,
            m.aclList,
            m.ppRub,
            m.cmdNavHist,
            m.Line1,
            m.frmNavig,
            m.cmdFiltrer,
            m.cmdNavig,
            m.lblResCount,
            m.classif,
            m.frmAtlas,
            m.tltList,
            m.plList,
            m.drgNavig,
            m.frmSearchIndent,
            m.txtSearch,
            m.cmdSearch,
            m.cmdHistReq,
            m.cmdChronoStopFilter,
            m.frmChronoMove,
            m.cmdDefinir,
            m.cmdPrint,
            m.bUserForceNoHilite,
            m.m_searchWnd,
            m.cmdChronoFilter,
            m.qzChrono};
}

} // namespace

frmMain::frmMain(QWidget* parent) : host::Form(parent) {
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
    NavigatorPane::RaiseNavigator(navigatorControls(*this));
    applyDesign();
    createDocumentView();
    createFrameParts();
    connectHitSwitches({*cmdHilitesOF, *cmdHilitesMediaOF, bUserForceNoHilite}, *this);
    m_searchBar = std::make_unique<SearchBar>(SearchBarControls{*txtSearch, *cmdSearch,
                                                                *cmdSearchAgain, *cmdSearchInternet,
                                                                *classif, *tltList, *mvArticle},
                                              *this);
    m_keys = std::make_unique<MainKeys>(
        MainKeys::Controls{
            *this,         cmdNavShow,   cmdNavList,     txtSearch,         cmdSearch,
            cmdHistReq,    cmdNav,       cmdNavHist,     cmdHist,           cmdFind,
            cmdTool,       cmdPanier,    cmdAuthor,      cmdDocLinks,       cmdSom,
            cmdSources,    cmdLegende,   cmdPlay,        cmdStop,           cmdFrames,
            frmCmdHilites, cmdHilitesOF, frmCmdnHilites, cmdHilitesMediaOF, cmdChronoStopFilter,
            qzChrono,      cmdFiltrer,   cmdNavig,       classif,           ephAccueil,
            frmArticle,    mvArticle},
        m_state,
        MainKeys::Parts{*m_menuBar, *m_navigator, *m_articleCommands, *m_sideWindows, *m_searchBar},
        *this);
    // A disc change drops the keyword window's hits with the window's own.
    connect(this, &frmMain::DiscChanged, this, [] {
        if (frmThesaurus* keywords = frmThesaurus::existing())
            keywords->setHilites(nullptr);
    });
    connectSearchYear();
    setMainWindow(this, [this] { return NavMode(); });
    handRoles(true);
}

// The document view's parts, each handed the controls it drives and the parts it calls: a
// part is made after those it calls, the media controls and the media area, which call each
// other, meet through attach(). None of them connects to a signal another one connects to.
void frmMain::createDocumentView() {
    m_sideWindows = std::make_unique<SideWindows>(
        SideWindows::Controls{*this, cmdSom, cmdSources, cmdLegende, cmdAuthor, cmdMedias,
                              cmdPanier, cmdPrint, cmdDocLinks, cmdPanierAdd, ppAuthor, plMedia,
                              m_secondWnd, m_mediaWnd, m_somWnd, m_MediasDocId},
        m_state, *this);
    m_articleExtras = std::make_unique<ArticleExtras>(
        ArticleExtras::Controls{*this, mvArticle, frmArticle, lblAuthor, cmdAuthor, ppAuthor,
                                plMedia, m_somWnd, m_MVhWnd, m_MVHook},
        m_state, *this);
    m_articleCommands = std::make_unique<ArticleCommands>(
        ArticleCommands::Controls{mvArticle, cmdHilites, ppMvZoom, cmdDefinir, mnuMV, mnuMV_Copy,
                                  mnuMV_Define, mnuMV_Search, txtSearch},
        m_state, *m_articleExtras, *this);
    m_mediaControls = std::make_unique<MediaControls>(
        MediaControls::Controls{*this,       cmdPlay,          cmdStop,     cmdMedZoom,
                                cmdAnalyse,  cmdInteractivite, cmdPlaySon,  cmdPlayCommentaire,
                                cmdPlayLabo, cmdFrames,        plMedia,     frmArticle,
                                picAMP,      swfAMP,           frmWMP,      wmpAMP,
                                swdAMP,      mnuWMP,           mnuWMP_Zoom, mnuWMP_FullScreen,
                                tmrSWF,      bMediaSelected},
        m_state, *m_sideWindows, *this);
    m_flashSync = std::make_unique<FlashSync>(
        FlashSync::Controls{swfAMP, swfTL, qzGraph, cmdZoom, cmdAtlasFrames, lblTitle}, m_state,
        *m_mediaControls, *m_sideWindows, *this);
    m_mediaArea = std::make_unique<MediaArea>(
        MediaArea::Controls{*this, frmArticle, picAMP, swfAMP, frmWMP, wmpAMP, swdAMP, cmdPlay,
                            cmdStop, cmdMedZoom, cmdAnalyse, cmdPlaySon, cmdPlayCommentaire,
                            cmdZoom, cmdAtlasFrames, frmBackCmdFrames},
        m_state, *m_mediaControls, *m_flashSync, *this);
    m_mediaControls->attach(*m_mediaArea);
    m_printExport = std::make_unique<PrintExportCommands>(
        PrintExportCommands::Controls{mvArticle, frmArticle, swfAMP, qzGraph, cmdZoom,
                                      cmdAtlasFrames, ppMvZoom, cmdSources, cmdSom},
        m_state, *m_articleCommands, *m_flashSync, *m_mediaArea);
    m_display = std::make_unique<DocumentDisplay>(
        DocumentDisplay::Controls{*this,        lblCopyright,     lblTitle,       mvArticle,
                                  frmArticle,   qzGraph,          qzChrono,       swfAMP,
                                  ephAccueil,   plMedia,          classif,        frmAtlas,
                                  cmdZoom,      frmCmdHilites,    frmCmdnHilites, cmdSection,
                                  cmdLegende,   cmdDocLinks,      cmdMedias,      cmdSom,
                                  cmdSources,   cmdStop,          cmdPlanisphere, cmdChronologie,
                                  cmdFichePays, cmdFicheEconomie, m_secondWnd,    m_mediaWnd,
                                  m_somWnd,     m_searchWnd,      bMediaSelected, m_MediasDocId},
        m_state,
        DocumentDisplay::Parts{*m_mediaArea, *m_flashSync, *m_articleCommands, *m_articleExtras,
                               *m_sideWindows},
        *this);
}

// The frame's and navigation's parts, each after the parts it calls: the type layout and the
// navigator call each other and meet through attach(). They connect to no signal the document
// view's parts connect to.
void frmMain::createFrameParts() {
    m_typeLayout = std::make_unique<TypeLayout>(TypeLayout::Controls{*this,
                                                                     imgCourbeG,
                                                                     cmdNav,
                                                                     cmdNavHist,
                                                                     cmdHist,
                                                                     cmdFind,
                                                                     cmdTool,
                                                                     cmdPanierAdd,
                                                                     cmdPanier,
                                                                     imgCourbeD,
                                                                     lblTitle,
                                                                     lblAuthor,
                                                                     cmdAuthor,
                                                                     cmdDocLinks,
                                                                     cmdSom,
                                                                     cmdSources,
                                                                     cmdChronologie,
                                                                     cmdMvZoom,
                                                                     cmdMedZoom,
                                                                     cmdLegende,
                                                                     cmdPlay,
                                                                     cmdStop,
                                                                     cmdInteractivite,
                                                                     cmdPlaySon,
                                                                     cmdAnalyse,
                                                                     cmdPlayCommentaire,
                                                                     cmdPlayLabo,
                                                                     backCmdZoom,
                                                                     frmBackCmdFrames,
                                                                     cmdFicheEconomie,
                                                                     cmdFichePays,
                                                                     cmdAtlasFrames,
                                                                     frmCmdHilites,
                                                                     cmdHilitesOF,
                                                                     frmCmdnHilites,
                                                                     cmdHilitesMediaOF,
                                                                     swfTL,
                                                                     frmSearchYear,
                                                                     frmSelectKeyword,
                                                                     aclKeywords,
                                                                     cmdChronoFilter,
                                                                     cmdChronoStopFilter,
                                                                     frmChronoMove,
                                                                     mvArticle,
                                                                     swfAMP,
                                                                     wmpAMP,
                                                                     cmdPrint,
                                                                     cmdDefinir,
                                                                     Lnform},
                                                m_state, *this);
    m_navigator =
        std::make_unique<NavigatorPane>(navigatorControls(*this), m_state, *m_typeLayout, *this);
    m_typeLayout->attach(*m_navigator);
    m_sections = std::make_unique<SectionModes>(
        SectionModes::Controls{
            *this,           imgCourbeG,  cmdSection, cmdNavShow,     cadreTxtSearch,
            frmSearchIndent, txtSearch,   cmdSearch,  cmdHistReq,     lblRub,
            cmdRub,          aclList,     frmNavig,   cmdSearchAgain, cmdSearchInternet,
            cmdPlanisphere,  frmResCount, cmdFiltrer, lblResCount,    Ln,
            classif,         frmAtlas,    tltList,    drgNavig,       m_searchWnd,
            m_secondWnd},
        m_state, *m_navigator, *m_mediaArea, *this);
    m_resizeLayout = std::make_unique<ResizeLayout>(ResizeLayout::Controls{*this,
                                                                           cmdTool,
                                                                           cmdPanierAdd,
                                                                           cmdPanier,
                                                                           lblTitle,
                                                                           cmdDocLinks,
                                                                           cmdSom,
                                                                           cmdSources,
                                                                           cmdChronologie,
                                                                           cmdMvZoom,
                                                                           ppMvZoom,
                                                                           cmdMedZoom,
                                                                           cmdLegende,
                                                                           cmdPlay,
                                                                           cmdStop,
                                                                           cmdInteractivite,
                                                                           cmdPlaySon,
                                                                           cmdAnalyse,
                                                                           cmdPlayCommentaire,
                                                                           cmdPlayLabo,
                                                                           backCmdZoom,
                                                                           frmBackCmdFrames,
                                                                           cmdFicheEconomie,
                                                                           cmdFichePays,
                                                                           cmdAtlasFrames,
                                                                           frmCmdHilites,
                                                                           frmCmdnHilites,
                                                                           swfTL,
                                                                           frmSearchYear,
                                                                           frmSelectKeyword,
                                                                           aclKeywords,
                                                                           qzChrono,
                                                                           drgNavig,
                                                                           frmArticle,
                                                                           mvArticle,
                                                                           qzGraph,
                                                                           picAMP,
                                                                           swfAMP,
                                                                           frmWMP,
                                                                           wmpAMP,
                                                                           swdAMP,
                                                                           plMedia,
                                                                           Lnform},
                                                    m_state, *m_navigator, *this);
    m_initialLayout = std::make_unique<InitialLayout>(InitialLayout::Controls{*this,
                                                                              cmdNavShow,
                                                                              cmdPanierAdd,
                                                                              imgCourbeD,
                                                                              Line1,
                                                                              ppHist,
                                                                              lblTitle,
                                                                              lblAuthor,
                                                                              cmdAuthor,
                                                                              cmdDocLinks,
                                                                              cmdMedias,
                                                                              cmdSom,
                                                                              cmdSources,
                                                                              cmdChronologie,
                                                                              cmdMvZoom,
                                                                              cmdMedZoom,
                                                                              cmdLegende,
                                                                              cmdPlay,
                                                                              cmdStop,
                                                                              cmdInteractivite,
                                                                              cmdPlaySon,
                                                                              cmdAnalyse,
                                                                              cmdPlayCommentaire,
                                                                              cmdPlayLabo,
                                                                              backCmdZoom,
                                                                              frmBackCmdFrames,
                                                                              cmdFrames,
                                                                              cmdFicheEconomie,
                                                                              cmdFichePays,
                                                                              cmdAtlasFrames,
                                                                              frmCmdHilites,
                                                                              frmCmdnHilites,
                                                                              swfTL,
                                                                              frmSearchYear,
                                                                              shapeTxtSearchYear,
                                                                              frmSelectKeyword,
                                                                              aclKeywords,
                                                                              cmdChronoFilter,
                                                                              ppChronoFilter,
                                                                              cmdChronoStopFilter,
                                                                              frmChronoMove,
                                                                              cmdChronoPrevious,
                                                                              cmdChronoNext,
                                                                              qzChrono,
                                                                              frmNavig,
                                                                              cmdFiltrer,
                                                                              cmdNavig,
                                                                              classif,
                                                                              frmAtlas,
                                                                              tltList,
                                                                              plList,
                                                                              drgNavig,
                                                                              frmArticle,
                                                                              qzGraph,
                                                                              picAMP,
                                                                              swfAMP,
                                                                              frmWMP,
                                                                              wmpAMP,
                                                                              swdAMP,
                                                                              plMedia,
                                                                              lblCopyright,
                                                                              Lnform,
                                                                              m_SWFhWnd,
                                                                              m_SWFHook},
                                                      m_state, *m_navigator, *m_mediaArea);
    m_menuBar = std::make_unique<MenuBar>(
        MenuBar::Controls{*this,     cmdSection, txtSearch,  cmdHistReq, cmdRub,   ppRub,
                          cmdNav,    cmdHist,    cmdFind,    cmdTool,    ppNav,    ppHistReq,
                          ppHist,    ppFind,     ppTool,     cmdAuthor,  ppAuthor, cmdSources,
                          cmdMvZoom, ppMvZoom,   frmArticle, m_searchWnd},
        m_state, MenuBar::Parts{*m_sections, *m_navigator, *m_articleCommands}, *this);
    m_chronoPage = std::make_unique<ChronoPage>(
        ChronoPage::Controls{*this, lblTitle, cmdChronologie, swfTL, aclKeywords, cmdChronoFilter,
                             ppChronoFilter, cmdChronoStopFilter, cmdChronoPrevious, cmdChronoNext,
                             qzChrono, m_secondWnd},
        m_state, *this);
    m_atlasViews = std::make_unique<AtlasViews>(
        AtlasViews::Controls{cmdZoom, cmdFicheEconomie, cmdFichePays, cmdAtlasFrames,
                             cmdPlanisphere, frmAtlas, tltList, ephAccueil, swfAMP},
        m_state, *m_sideWindows, *this);
}

frmMain::Parts frmMain::parts() {
    return {*m_initialLayout, *m_typeLayout,    *m_resizeLayout,    *m_sections,      *m_navigator,
            *m_menuBar,       *m_keys,          *m_chronoPage,      *m_atlasViews,    *m_display,
            *m_sideWindows,   *m_articleExtras, *m_articleCommands, *m_mediaControls, *m_flashSync,
            *m_mediaArea,     *m_printExport,   *m_searchBar};
}

frmMain::~frmMain() {
    if (mainWindow() == this) {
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
    setSearchOrigin(0);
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

void frmMain::showHistoryDocument(const std::shared_ptr<outside::Document>& doc) {
    m_display->show(doc, DocumentDisplay::Arrival::History);
}

void frmMain::SetDocument(const std::shared_ptr<outside::Document>& doc, qint32 origin) {
    Q_UNUSED(origin);
    showDocument(doc);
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
    setSearchOrigin(0);
}

qint64 frmMain::ListFilter() const {
    return m_state.m_DocList ? m_state.m_DocList->TypeFilter() : 0;
}

void frmMain::setListFilter(qint64 filter) {
    const std::shared_ptr<outside::DocumentList> list = m_state.m_DocList;
    if (!list)
        return;
    SetDocList(list->Filter(filter), QString(), 150);
}

void frmMain::setHilites(const std::shared_ptr<outside::HiliteSet>& hil) {
    const std::shared_ptr<outside::HiliteSet> held = m_state.m_Hilites;
    if (held && !hil)
        held->SetVisible(false);
    m_state.m_Hilites = hil;
    bool on = hil != nullptr;
    SetHilitesButtonState(on);
}

void frmMain::onQueryUnload(bool& cancel, host::UnloadMode mode) {
    Q_UNUSED(mode);
    cancel = false; // the main window's close is never refused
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
    host::ignoringErrors([this] {
        const QList<host::Form*> forms = host::loadedForms();
        for (host::Form* f : forms) {
            host::ignoringErrors([&] {
                if (f != this && host::isFormLoaded(f))
                    f->unload(host::UnloadMode::Code);
            });
        }
    });
    host::ignoringErrors([this] {
        g_History.reset();
        m_state.m_Tlm.reset();
        g_ContentBase.reset();
    });
}
