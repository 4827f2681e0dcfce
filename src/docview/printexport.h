#pragma once
// Printing and exporting what the reader has on screen: which parts are available
// (IsPrintable), printing or exporting one of them (PrintExport), and the summary, text
// and sources of the shown article as one print job (PrintArticle). The part is one of
// PrintPart. An empty file name prints on the program's printer, any other exports to that
// file.
//
// Topics go out through the article viewer: a run that shows other topics in it (the
// summary, the sources, the archive's texts) puts the shown document's own topic back
// at its place afterwards, also when the run ends on an error, so that the screen and
// the window's document agree.
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <vector>

class ArticleCommands;
class FlashSync;
class MediaArea;
class QFrame;
class tlmDynMenu;
class tlmSimpleButton;
class tlmZoom;
struct MainState;

namespace outside {
class Document;
class DocumentList;
class FlashPlayer;
class GraphView;
class Medview;
class PrintJob;
struct PrintObject;
class TopicExporter;
} // namespace outside

// What goes out. Each value is the index of the print or export dialog's option that gives
// it (11 has none); the export dialog offers the result list, the selection, the whole
// article, the archive list, the archive texts and the sources.
enum class PrintPart : qint32 {
    ResultList = 1,
    Selection = 2,   // the article's selection
    WholeText = 3,   // the whole article, or the node's text on the links graph
    ShownMedium = 4, // the shown medium alone, or the links graph
    MediumAndText = 5,
    ArchiveList = 6,
    ArchiveTexts = 7, // the texts of every archived document
    ArchiveMedia = 8,
    ArchiveTextsAndMedia = 9,
    Sources = 10,
    Summary = 12,
    SummaryArticleAndSources = 13, // one print job
};

// What the print and export dialogs ask of the window they print from.
class PrintExportTarget {
public:
    virtual ~PrintExportTarget() = default;
    virtual bool IsPrintable(PrintPart what) = 0;
    virtual void PrintExport(PrintPart what, const QString& fileName) = 0;
    // The title of what what prints or exports, which the dialogs propose as its file's name
    // and the printer gives its PDF: "" when it has none.
    virtual QString ProposedName(PrintPart /*what*/) { return QString(); }
};

// The main window's printing and export: the target it hands the dialogs it opens.
class PrintExportCommands : public PrintExportTarget {
public:
    // What it reads and puts back: the viewer and its frame, the players and the graph, the
    // map buttons, the zoom menu, and the side buttons that say what a document offers.
    struct Controls {
        outside::Medview* mvArticle;
        QFrame* frmArticle;
        outside::FlashPlayer* swfAMP;
        outside::GraphView* qzGraph;
        tlmZoom* cmdZoom;
        std::array<tlmSimpleButton*, 3> cmdAtlasFrames;
        tlmDynMenu* ppMvZoom;
        tlmSimpleButton* cmdSources;
        tlmSimpleButton* cmdSom;
    };

    PrintExportCommands(const Controls& controls, MainState& state, ArticleCommands& article,
                        FlashSync& flashSync, MediaArea& mediaArea);
    ~PrintExportCommands() override;

    // Never fails: anything that cannot be asked counts as not available.
    bool IsPrintable(PrintPart what) override;
    QString ProposedName(PrintPart what) override;
    // Errors are reported here, with the wait cursor for the whole call.
    void PrintExport(PrintPart what, const QString& fileName) override;
    // Raises what fails: its caller reports.
    void PrintArticle();

    // The zoom a document prints at: the normal base for the zoom menu's items below 1
    // ("75 %", "100 %"), 25 more for the larger ones.
    static int PrintZoom(qint32 menuValue, int base) { return menuValue < 1 ? base : base + 25; }

    // The error of a selector that names nothing.
    static constexpr qint32 kErrBadSelector = 33333;

private:
    struct Call;
    class ShownView;
    class Steps;

    bool printableText() const;
    void printOrExportList(Call& call, const outside::DocumentList& list, const QString& title);
    void shownTopic(Call& call, PrintPart what);
    void graphNodeText(Call& call);
    void documentRun(Call& call, PrintPart what);
    // The steps of a document run.
    std::vector<std::shared_ptr<outside::Document>> documentsOf(PrintPart what) const;
    void headingIntoText();
    outside::PrintObject mediumOf(const std::shared_ptr<outside::Document>& d, PrintPart what,
                                  bool onGraph, ShownView& shown);
    bool documentText(Call& call, const Steps& run, const outside::Document& d, PrintPart what);
    void printDocument(Call& call, const Steps& run, ShownView& shown,
                       const std::shared_ptr<outside::Document>& d,
                       const outside::PrintObject& object, bool withText);

    Controls c;
    MainState& st;
    ArticleCommands& article;
    FlashSync& flash;
    MediaArea& media;
};
