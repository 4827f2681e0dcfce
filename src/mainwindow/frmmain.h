#pragma once
// The main window: the program's one top-level window. It is a façade: it keeps the
// names that other windows call, the window variables and the controls of its design (its
// MainControls, which its parts in this folder read), and hands the work to components in
// the folder that owns each piece (frame and navigation here, the document view in docview/, the
// search in search/, panels and archives in panels/). The state those pieces share is one MainState
// record.
#include "core/domain.h"
#include "core/mainmodule.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "core/ui/optionsrole.h"
#include "core/ui/sideplace.h"
#include "host/form.h"
#include "mainwindow/maincontrols.h"
#include "panels/panelroles.h"
#include "search/searchroles.h"

#include <QPointer>
#include <array>
#include <memory>
#include <vector>

class CTimer;
class QEvent;
class QKeyEvent;
class QResizeEvent;
class WindowHook;
class frmSecond;
class tlmResize;
class DocumentDisplay;
class ArticleCommands;
class ArticleExtras;
class AtlasViews;
class ChronoPage;
class FlashSync;
class InitialLayout;
class MainKeys;
class MenuBar;
class PrintExportCommands;
class MediaArea;
class MediaControls;
class NavigatorPane;
class ResizeLayout;
class SearchBar;
class SectionModes;
class SideWindows;
class TypeLayout;

namespace outside {
class Document;
class DocumentList;
class HiliteSet;
class MediaPlayer;
class Medview;
} // namespace outside

// Besides the port of its own parts, it plays the role each other window calls for and hands
// it to that window when it makes it (handRoles).
class frmMain : public host::Form,
                public MainControls,
                public MainWindowPort,
                public SearchBarRole,
                public KeywordWindowRole,
                public ResultFilterRole,
                public ScopeSearchRole,
                public PanelRole,
                public NeighbourRole,
                public OptionsRole {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The main window of the run, nullptr before it is created and once it is gone.
    static frmMain* instance();

    // Second-stage start-up, called once by the start routine after the content base
    // and the history exist. Touching the window loads it first.
    void DoInitialize();
    // The page shown has nothing left to draw by itself: no movie of it still plays on
    // toward the frame where it stops (the home's opens on a picture of its own and stops
    // on its menu).
    bool PageComplete() const;
    // Readies, while the reader is idle, what the first video or sound needs (the media
    // engine away from the window's thread, then the video player's session).
    void PrepareMediaWhenIdle();
    // Readies, while the reader is idle, what the paint of a first answer needs (the
    // fonts of the window's controls and of an article, shaped, and their glyphs), one
    // piece at each turn of the event loop: without it the first search holds the window
    // for them once its ranking ends.
    void PrepareFirstAnswerWhenIdle();

    // ---- entry points of the other windows ----

    // Current navigation mode (0, 10, 20, ..., 110).
    qint32 NavMode() const override { return m_state.m_NavMode; }
    void setNavMode(qint32 mode) override;

    // The article font: large chooses the zoom bases 110 and 130 %, small 95 and 110 %;
    // large exactly when the normal base is 110. Each run starts small.
    void setFontLarge(bool large) override;

    // The document shown in the article view; nullptr when none. Setting it shows it
    // (nullptr does nothing); no error ever leaves the display.
    std::shared_ptr<outside::Document> Document() const override { return m_state.m_Document; }
    void showDocument(const std::shared_ptr<outside::Document>& doc) override;
    void returnToDocument(const std::shared_ptr<outside::Document>& doc) override;
    // The shown document's id, -1 when no document is shown.
    qint32 DocumentID() const;

    // Hands the window a result list: origin is held in SearchOrigin while the list is
    // applied (a document may be shown meanwhile); a non-empty title becomes the list's
    // caption.
    void SetDocList(const std::shared_ptr<outside::DocumentList>& dl, const QString& strTitle,
                    qint32 origin) override;
    // The result list's type filter, 0 without a list; setting it applies the filtered list.
    qint64 ListFilter() const;
    void setListFilter(qint64 filter);

    qint32 SearchOrigin() const { return m_state.m_SearchOrigin; }
    void setSearchOrigin(qint32 origin) { m_state.m_SearchOrigin = origin; }

    // The hit set shown in the article. Dropping it (nullptr) switches the held set's
    // highlighting off first; a new set leaves the old one as it is.
    std::shared_ptr<outside::HiliteSet> Hilites() const override { return m_state.m_Hilites; }
    void setHilites(const std::shared_ptr<outside::HiliteSet>& hil) override;
    // Shows hil and keeps it with the result list (MainState::m_ResultHilites).
    void setResultHilites(const std::shared_ptr<outside::HiliteSet>& hil) override;

    // ---- what the search windows ask of the window (their roles) ----

    // The current result list, nullptr when none.
    std::shared_ptr<outside::DocumentList> DocList() const override { return m_state.m_DocList; }
    // Search hits: bOn comes back as the effective state.
    void SetHilitesButtonState(bool& bOn) override;
    // Searches expr (trimmed in place) in the scope mode: 110 the current result list, 120
    // the shown article, 130 the sources, 140 the personal archives (frmSearchIn's scopes).
    // Nothing found shows the library's message and changes nothing.
    void SearchIn(qint32& mode, QString& expr) override;
    // The Internet search page for word.
    void SearchWordOnInternet(const QString& word) override;
    // Records a request (text as typed, navigation mode kind) as the newest recent request;
    // a kind beyond 16 bits is reported and records nothing.
    void AddHistReq(const QString& text, qint32 kind) override;
    void HideSideWindowsForKeywords() override;
    QRect NavigatorArea() const override;

    // ---- calls the document view's parts need ----

    // The navigator pane is open.
    bool Navigator() const;
    void setNavigator(bool show) override;
    // The article font is the large one.
    bool FontLarge() const override { return m_state.m_ZoomBase[0] == 110; }
    // The media player, whose volume the options set.
    outside::MediaPlayer* mediaPlayer() const override { return wmpAMP; }
    void autoSaveTurnedOff() override;
    // The shown document's type, -1 when no document is shown.
    qint32 DocumentType() const override;
    // The content base's document whose id is docId rounded (halves to even); nullptr
    // without a content base.
    std::shared_ptr<outside::Document> GetDoc(double docId) const override;
    // The search bar's "chercher" (also Enter in the box, a recent request, the article
    // menu's search).
    void cmdSearch_Click() override;
    // Goes to a context number (document id × 4096 + a 12-bit part).
    void Doc_GoContext(qint32 context, bool noScroll) override;
    void ShowLinksInAssistant(const std::shared_ptr<outside::DocumentList>& dl,
                              const std::shared_ptr<outside::Document>& doc,
                              qint32 indexToSelect) override;

    // ---- what the panels ask of the window (PanelRole) ----
    outside::Medview* ArticleViewer() const override { return mvArticle; }

    // Takes wnd as one of the window's secondary windows and returns it: what it asks of the
    // main window (the gallery's choices, its close, the viewer's menu, the documents it
    // opens, the font and the summary rectangle) reaches the parts that answer. Every
    // secondary window the main window uses is taken here once; nullptr passes through.
    frmSecond* adoptSecondWindow(frmSecond* wnd);

    bool bUserForceNoHilite = false;

    // ---- routines of the window itself ----

    // The one-time set-up of the controls, then the small article font.
    void InitLayout();
    // "OK" of the year box (also Enter released in it): the chronology goes to the typed year.
    void cmdSearchYear_Click();
    // Link commands ("qz:" or "qz."): true when cmd was one (whatever came of it); dl, the
    // caller's list through which numbers become documents, may be nullptr.
    bool DoCommandHotspot(const QString& cmd,
                          const std::shared_ptr<outside::DocumentList>& dl) override;
    // The document id of a context number (bits 12 to 30).
    static qint32 DocIDFromCtx(qint32 lctx);
    // Recent requests: the settings "Recent 1".."Recent 20" and the menu ppHistReq.
    void LoadHistReq();
    void SaveHistReq();

    // The content base's disc request: the players stop, the disc dialog answers, and
    // unless the reader cancelled the hit sets of the old data are dropped.
    void m_Tlm_AskForCD(qint16 numCD, QString& bStrPath, bool& Cancel);

    // The shared state, for the window's components and their tests.
    MainState& state() { return m_state; }
    const MainState& state() const { return m_state; }

    // The window's pieces of work, for the tests that drive one of them directly; the
    // window's own code reaches them through its fields.
    struct Parts {
        InitialLayout& initialLayout;
        TypeLayout& typeLayout;
        ResizeLayout& resizeLayout;
        SectionModes& sections;
        NavigatorPane& navigator;
        MenuBar& menus;
        MainKeys& keys;
        ChronoPage& chrono;
        AtlasViews& atlas;
        DocumentDisplay& display;
        SideWindows& side;
        ArticleExtras& extras;
        ArticleCommands& commands;
        MediaControls& mediaControls;
        FlashSync& flash;
        MediaArea& media;
        PrintExportCommands& print;
        SearchBar& search;
    };
    Parts parts();

    // The watch timer of a playing Flash movie, nullptr while none plays.
    std::unique_ptr<CTimer> tmrSWF;

signals:
    // A disc change went through and the main window dropped its hit sets: a window
    // that keeps hit sets of its own (the keyword window) drops them too.
    void DiscChanged();

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, host::UnloadMode mode) override;
    void onUnload(bool& cancel) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    // Every shortcut of the window (key preview is on).
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;

private:
    // Hands each other window its role when it is made (hand), or no more (!hand).
    void handRoles(bool hand);
    void createControls();
    void createDocumentView();
    void createArticleParts();
    void createMediaParts();
    void createDisplay();
    void createNavigation();
    void createLayouts();
    void createMenusAndPages();
    void createSearchAndKeys();
    void applyDesign();
    void connectSearchYear();
    void runShutdown();
    // What a side window leaves in sight of the page, in screen coordinates.
    sideplace::InSight pageInSight() const;

    MainState m_state;
    std::unique_ptr<DocumentDisplay> m_display;
    std::unique_ptr<NavigatorPane> m_navigator;
    std::unique_ptr<SectionModes> m_sections;
    std::unique_ptr<ChronoPage> m_chronoPage;
    std::unique_ptr<AtlasViews> m_atlasViews;
    std::unique_ptr<FlashSync> m_flashSync;
    std::unique_ptr<InitialLayout> m_initialLayout;
    std::unique_ptr<TypeLayout> m_typeLayout;
    std::unique_ptr<ResizeLayout> m_resizeLayout;
    std::unique_ptr<SearchBar> m_searchBar;
    std::unique_ptr<MediaArea> m_mediaArea;
    std::unique_ptr<MediaControls> m_mediaControls;
    std::unique_ptr<ArticleExtras> m_articleExtras;
    std::unique_ptr<ArticleCommands> m_articleCommands;
    std::unique_ptr<SideWindows> m_sideWindows;
    std::unique_ptr<PrintExportCommands> m_printExport;
    std::unique_ptr<MenuBar> m_menuBar;
    std::unique_ptr<MainKeys> m_keys;
    std::unique_ptr<tlmResize> m_Resize;
    // The article viewer's and the Flash player's event hooks while installed (owned by
    // the pieces of work that install them), and the windows they hook.
    QPointer<QWidget> m_MVhWnd;
    WindowHook* m_MVHook = nullptr;
    QPointer<QWidget> m_SWFhWnd;
    WindowHook* m_SWFHook = nullptr;
    bool m_shutDown = false;
};
