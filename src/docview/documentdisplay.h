#pragma once
// The document display: the one road by which the main window shows a document. Given
// any document, it decides by the document's type whether it is shown, shown in place of
// another one or handed to another view, commits it as the window's current document,
// updates the window and records it in the history. No error leaves it.
//
// Errors: every single action of the display runs through one runner. A media file on a
// disc that is not at hand (&H800404B6) before the new document is committed ends the
// display silently, the previous document staying on screen; any other error goes to the
// central handler, whose "located again" runs that same action again (a bounded number
// of times) and whose "give up" ends the display where it got to.
#include <QPointer>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>

class ArticleCommands;
class ArticleExtras;
class FlashSync;
class MainWindowPort;
class MediaArea;
class QFrame;
class QLabel;
class QWidget;
class SideWindows;
class TypeLooks;
class frmSearchIn;
class frmSecond;
class tlmAtlas;
class tlmBmpArrow;
class tlmClassif;
class tlmEphemeride;
class tlmPicList;
class tlmSimpleButton;
class tlmTitle;
class tlmZoom;
struct MainState;

namespace outside {
class ChronoView;
class Document;
class FlashPlayer;
class GraphView;
class Medview;
} // namespace outside

class DocumentDisplay {
public:
    // What the display sets up for a new document: the window (its colours, and whether it
    // still exists after a nested event loop), the controls of the document area, the
    // history's arrows and menu button, the secondary windows that follow the document.
    struct Controls {
        QWidget& window;
        QLabel* lblCopyright;
        tlmTitle* lblTitle;
        outside::Medview* mvArticle;
        QFrame* frmArticle;
        outside::GraphView* qzGraph;
        outside::ChronoView* qzChrono;
        outside::FlashPlayer* swfAMP;
        tlmEphemeride* ephAccueil;
        tlmPicList* plMedia;
        tlmClassif* classif;
        tlmAtlas* frmAtlas;
        tlmZoom* cmdZoom;
        QFrame* frmCmdHilites;
        QFrame* frmCmdnHilites;
        tlmSimpleButton* cmdSection;
        tlmSimpleButton* cmdLegende;
        std::array<tlmSimpleButton*, 2> cmdDocLinks;
        tlmSimpleButton* cmdMedias;
        tlmSimpleButton* cmdSom;
        tlmSimpleButton* cmdSources;
        tlmSimpleButton* cmdStop;
        tlmSimpleButton* cmdPlanisphere;
        tlmSimpleButton* cmdChronologie;
        tlmSimpleButton* cmdFichePays;
        tlmSimpleButton* cmdFicheEconomie;
        std::array<tlmBmpArrow*, 2> cmdNavHist;
        tlmSimpleButton* cmdHist;
        QPointer<frmSecond>& m_secondWnd;
        QPointer<frmSecond>& m_mediaWnd;
        QPointer<frmSecond>& m_somWnd;
        QPointer<frmSearchIn>& m_searchWnd;
    };
    // The parts of the document view it hands the new document to (the side windows also
    // keep the media gallery's state).
    struct Parts {
        MediaArea& media;
        FlashSync& flash;
        ArticleCommands& commands;
        ArticleExtras& extras;
        SideWindows& side;
    };

    DocumentDisplay(const Controls& controls, MainState& state, const Parts& parts,
                    MainWindowPort& window);
    ~DocumentDisplay();

    // How the document was reached. The result list (its rows and its arrows) opens a text at
    // the first hit of the search while hits are held; any other road opens it at the part
    // it names, and at the first hit only when it names none. The roads back (the history's
    // arrows and menu, the gallery's way back to its article, « Mes archives ») bring it back
    // where the reader was: at the part recorded, or at the text's top when none was, never
    // at the hits of a search made since.
    enum class Arrival { Plain, ResultList, Back };

    // The window's looks by document type, made after the document view: given before any
    // document is shown.
    void attach(TypeLooks& looks) { typeLooks = &looks; }

    // Shows doc (nullptr: nothing at all).
    void show(const std::shared_ptr<outside::Document>& doc, Arrival arrival = Arrival::Plain);

private:
    struct Request;

    // Runs one action of the display; false when the display must end here.
    bool act(Request& r, const std::function<void()>& action);

    // The phases of one display; each answers false when the display ends there.
    bool dispatch(Request& r);
    bool chooseMediaAndText(Request& r);
    bool updateWindow(Request& r);
    bool followSecondaryWindows(Request& r);
    bool finish(Request& r);

    // The phases of updateWindow, in their order; those named after a family of documents
    // act on that family and leave the others' controls hidden or off.
    bool clearWindow(Request& r);
    bool showMediaCredit(Request& r, bool text); // the media (a thumbnail)
    bool showTextZoom(Request& r, bool text);    // the texts (no thumbnail)
    bool showSection(Request& r);
    bool updateCommonButtons(Request& r);
    bool updateTitle(Request& r);
    bool showTextFrame(Request& r);
    bool showGraph(Request& r);
    bool showChronology(Request& r);
    bool startPlayers(Request& r);
    bool showArticleExtras(Request& r);
    bool followMovieAndPanes(Request& r);
    bool updateSummaryAndSources(Request& r);
    bool updateLinkedButtons(Request& r);
    // The history's arrows and menu button follow what the history can do now.
    void updateHistoryButtons();

    Controls c;
    MainState& st;
    Parts parts;
    MainWindowPort& win;
    TypeLooks* typeLooks = nullptr;
};
