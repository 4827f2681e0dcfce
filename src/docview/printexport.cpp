#include "docview/printexport.h"

#include "controls/tlmsimplebutton.h"
#include "controls/tlmzoom.h"
#include "core/dataerror.h"
#include "core/docaddress.h"
#include "core/domain.h"
#include "core/mainmodule.h"
#include "core/mainstate.h"
#include "core/ui/errorhandler.h"
#include "docview/articlecommands.h"
#include "docview/flashsync.h"
#include "docview/mediaarea.h"
#include "docview/printdialogs.h"
#include "host/error.h"
#include "host/form.h"
#include "host/services.h"
#include "listcontrols/tlmdynmenu.h"
#include "outside/graph/graphview.h"
#include "outside/library/archivefolder.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/print/printjob.h"
#include "outside/print/topicexporter.h"
#include "outside/textengine/medview.h"
#include "panels/frmpanier.h"

#include <QFrame>
#include <QPrinter>
#include <QRectF>
#include <array>
#include <functional>
#include <vector>

namespace {

namespace doctype = domain::doctype;
using DocPtr = std::shared_ptr<outside::Document>;
using MediaPtr = std::shared_ptr<outside::MediaItem>;

namespace mediarole = outside::mediarole;
namespace mediakind = outside::mediakind;

// At this many entries a list is too long to go out.
constexpr qint32 kMaxListEntries = 5000;

template <class T> const T& present(const std::shared_ptr<T>& p) {
    if (!p)
        host::raiseNoObject();
    return *p;
}

// The root archive folder, nullptr while the archives window has none.
std::shared_ptr<outside::ArchiveFolder> archiveRoot() {
    frmPanier* panier = host::SingleForm<frmPanier>::existing();
    return panier ? panier->Folder() : nullptr;
}

// Some archived document, in any folder, is one that has. The archive is the reader's own
// gathering: a look at each of its documents stays small.
bool archiveHolds(const std::function<bool(const outside::Document&)>& has) {
    const auto root = archiveRoot();
    if (!root || !root->HasDocuments())
        return false;
    const auto all = root->AllDocuments();
    for (qint32 i = 0; all && i < all->Count(); ++i)
        if (const auto d = all->Item(i); d && has(*d))
            return true;
    return false;
}

bool hasAText(const outside::Document& d) {
    return d.HasMedia(mediarole::kText);
}

// What the archive's media print of a document: its graph, else its small picture, a picture
// or a movie's frame (mediumOf).
bool hasAPrintedMedium(const outside::Document& d) {
    if (d.Type() == doctype::kGraph)
        return true;
    const MediaPtr medium = d.Media(mediarole::kThumbnail);
    return medium && (mediakind::isPicture(medium->Kind()) ||
                      (medium->Kind() == mediakind::kFlash && medium->HasFile()));
}

bool shownAndEnabled(const tlmSimpleButton* button) {
    return button->isOwnVisible() && button->Enabled();
}

// The links graph is on screen in place of the article: a click in it made its node the
// current document without showing that node's text.
bool graphPage(const PrintExportCommands::Controls& c) {
    return !c.qzGraph->isHidden();
}

// A step of the document run that failed and was reported: the call ends.
struct Reported {};

// The parts whose document run takes every archived document.
bool runsOverTheArchive(PrintPart what) {
    return what == PrintPart::ArchiveTexts || what == PrintPart::ArchiveMedia ||
           what == PrintPart::ArchiveTextsAndMedia;
}

// What a document run takes of each document: its medium but for the parts of texts alone,
// its text but for the parts of media alone.
bool takesMedium(PrintPart what) {
    return what != PrintPart::ArchiveTexts && what != PrintPart::Sources;
}
bool takesText(PrintPart what) {
    return what != PrintPart::ShownMedium && what != PrintPart::ArchiveMedia;
}

} // namespace

// ---- one call ----

struct PrintExportCommands::Call {
    QString fileName;
    bool exporting() const { return !fileName.isEmpty(); }
    // Made at their first use, shared by every document of the call.
    std::unique_ptr<outside::PrintJob> job;
    std::unique_ptr<outside::TopicExporter> exporter;

    outside::PrintJob& printJob() {
        if (!job)
            job = std::make_unique<outside::PrintJob>();
        return *job;
    }
    outside::TopicExporter& topicExporter() {
        if (!exporter)
            exporter = std::make_unique<outside::TopicExporter>();
        return *exporter;
    }
};

// Runs the steps of a call: a step that fails is reported against the document it concerns,
// in the viewer while there is one, and ends the call.
class PrintExportCommands::Steps {
public:
    explicit Steps(outside::Medview* viewer) : viewer(viewer) {}

    void operator()(const std::function<void()>& step) const {
        if (!RunDataStep(current ? viewer : nullptr, current ? current->ID() : 0, step))
            throw Reported{};
    }

    DocPtr current;

private:
    outside::Medview* viewer;
};

// What the reader sees before a run that brings other topics and media into the viewer
// and the players, and putting it back.
class PrintExportCommands::ShownView {
public:
    explicit ShownView(PrintExportCommands& owner)
        : c(owner.c), st(owner.st), article(owner.article), flashSync(owner.flash) {}

    void save() {
        saved = true;
        doc = st.m_Document;
        option19 = c.mvArticle->Option19();
        if (!doc)
            return;
        text = !c.frmArticle->isHidden() && !c.mvArticle->TitlePath().isEmpty();
        flash = !c.swfAMP->isHidden();
        if (text) {
            y = c.mvArticle->ScrollY();
            x = c.mvArticle->ScrollX();
            context = c.mvArticle->Context();
        }
        if (flash) {
            movie = c.swfAMP->Movie();
            frame = c.swfAMP->CurrentFrame();
            view = c.swfAMP->ViewRect();
            zoom = c.cmdZoom->Value();
            for (size_t i = 0; i < layers.size(); ++i)
                layers[i] = c.cmdAtlasFrames[i]->Value();
        }
        graph = graphPage(c) ? c.qzGraph->Document() : nullptr;
    }

    // The shown document stands for the run's document while the view is put back, when
    // it has its text on screen.
    qint32 currentId() const { return doc && text ? doc->ID() : 0; }

    // Each step through run, which raises when the call must end.
    void restore(const std::function<void(const std::function<void()>&)>& run) {
        // A hidden viewer had its heading moved into the text for the run.
        run([&] { c.mvArticle->setOption19(option19); });
        if (!doc)
            return;
        if (text) {
            run([&] { CheckDataAvailable(c.mvArticle); });
            // The run may have left another topic in the viewer.
            if (!context.isEmpty() && c.mvArticle->Context() != context)
                run([&] { c.mvArticle->ShowContext(context); });
            if (c.mvArticle->ScrollY() != y || c.mvArticle->ScrollX() != x)
                run([&] { c.mvArticle->ScrollTo(x, y); });
        }
        if (flash && (movieReloaded || c.swfAMP->Movie() != movie)) {
            if (c.swfAMP->Movie() != movie)
                run([&] { c.swfAMP->setMovie(movie); });
            // A movie loaded again starts whole, at its first frame, its region unlit: the
            // document puts it back where it asks, then the reader's own layer and zoom.
            run([&] { flashSync.SyncFlashWithDoc(); });
            run([&] {
                c.swfAMP->GotoFrame(frame);
                c.swfAMP->setViewRect(view);
                c.cmdZoom->setValue(zoom);
                for (size_t i = 0; i < layers.size(); ++i)
                    c.cmdAtlasFrames[i]->setValue(layers[i]);
            });
        }
        const auto graphShows = [&] {
            const DocPtr now = c.qzGraph->Document();
            return now && now->ID() == graph->ID();
        };
        if (graph && !graphShows())
            run([&] { c.qzGraph->SetDocument(graph); });
    }

    // After a failure: as much of the view as can be put back, quietly.
    void restoreQuietly() {
        if (printZoom)
            host::ignoringErrors([&] { article.SetMvZoom(); });
        if (saved)
            restore([](const std::function<void()>& step) { host::ignoringErrors(step); });
    }

    DocPtr doc;
    bool text = false;
    bool flash = false;
    // The viewer is at the print zoom.
    bool printZoom = false;
    // The run loaded a movie into the player, perhaps the shown one again.
    bool movieReloaded = false;

private:
    const Controls& c;
    MainState& st;
    ArticleCommands& article;
    FlashSync& flashSync;
    bool saved = false;
    bool option19 = false;
    qint32 x = 0, y = 0;
    QString context;
    QString movie;
    qint32 frame = 0;
    QRectF view;
    int zoom = 0;
    std::array<bool, 3> layers{};
    // The document the links graph shows, when it is on screen.
    DocPtr graph;
};

PrintExportCommands::PrintExportCommands(const Controls& controls, MainState& state,
                                         ArticleCommands& articleCommands, FlashSync& flashSync,
                                         MediaArea& mediaArea)
    : c(controls), st(state), article(articleCommands), flash(flashSync), media(mediaArea) {}

// The export dialog is kept between openings: once the window is gone it prints from nothing
// until it is opened again.
PrintExportCommands::~PrintExportCommands() {
    if (frmExport* kept = frmExport::existing())
        kept->dropTarget(this);
}

// ---- availability ----

bool PrintExportCommands::printableText() const {
    const DocPtr& doc = st.m_Document;
    if (!doc)
        return false;
    const qint32 t = doc->Type();
    return (t >= doctype::kArticle && t <= doctype::kLastLinkedTextPage) ||
           (t == doctype::kHome && doc->HasMedia(mediarole::kText));
}

bool PrintExportCommands::IsPrintable(PrintPart what) {
    try {
        const DocPtr& doc = st.m_Document;
        switch (what) {
        case PrintPart::ResultList: {
            const auto& list = st.m_DocList;
            return list && list->Count() >= 1 && list->Count() < kMaxListEntries;
        }
        case PrintPart::Selection:
            // The heading pane's selection does not go out, nor one left in the viewer that
            // the graph hides: it belongs to another document.
            return printableText() && !graphPage(c) &&
                   c.mvArticle->ScrollingPane()->textCursor().hasSelection();
        case PrintPart::WholeText:
            return printableText();
        case PrintPart::ShownMedium: {
            if (doc && graphPage(c))
                return true; // the graph itself
            if (!doc || printableText())
                return false;
            const qint32 t = doc->Type();
            for (qint32 none :
                 {doctype::kHome, doctype::kVideo, doctype::kAnimationWithPiece,
                  doctype::kInteractivePiece, doctype::kAnimation, doctype::kMusicalExtract,
                  doctype::kExperiment, doctype::kChronologyEntry})
                if (t == none)
                    return false;
            return true;
        }
        case PrintPart::MediumAndText:
            return doc && doc->HasMedia(mediarole::kText) &&
                   (doc->HasMedia(mediarole::kMovie) || doc->HasMedia(mediarole::kMain) ||
                    doc->HasMedia(mediarole::kThumbnail));
        case PrintPart::ArchiveList: {
            // Documents filed into folders go out as well as those at the root.
            const auto root = archiveRoot();
            return root && root->HasDocuments();
        }
        // An archive of pictures alone has no text to give, one of texts alone no medium:
        // offered, the part would write an empty file, or print nothing, without a word.
        case PrintPart::ArchiveTexts:
            return archiveHolds(hasAText);
        case PrintPart::ArchiveMedia:
            return archiveHolds(hasAPrintedMedium);
        case PrintPart::ArchiveTextsAndMedia:
            return archiveHolds(
                [](const outside::Document& d) { return hasAText(d) || hasAPrintedMedium(d); });
        case PrintPart::Sources:
        case PrintPart::SummaryArticleAndSources:
            return shownAndEnabled(c.cmdSources);
        case PrintPart::Summary:
            return shownAndEnabled(c.cmdSom);
        default:
            return false;
        }
    } catch (...) {
        return false;
    }
}

QString PrintExportCommands::ProposedName(PrintPart what) {
    try {
        switch (what) {
        case PrintPart::ResultList:
            return st.m_DocList ? st.m_DocList->Caption() : QString();
        case PrintPart::ArchiveList:
        case PrintPart::ArchiveTexts:
        case PrintPart::ArchiveMedia:
        case PrintPart::ArchiveTextsAndMedia: {
            // An archive not saved yet is the untitled folder the archives window names.
            const auto root = archiveRoot();
            const QString title = root ? root->Title() : QString();
            return title.isEmpty() ? frmPanier::kUntitled : title;
        }
        default:
            return st.m_Document ? st.m_Document->Title() : QString();
        }
    } catch (...) {
        // A name is only a proposal: the dialog then proposes none.
        return QString();
    }
}

// ---- printing and export ----

void PrintExportCommands::PrintExport(PrintPart what, const QString& fileName) {
    host::WaitCursor wait;
    Call call;
    call.fileName = fileName;
    try {
        switch (what) {
        case PrintPart::ResultList: {
            const outside::DocumentList& list = present(st.m_DocList);
            printOrExportList(call, list, list.Caption());
            break;
        }
        case PrintPart::Selection:
        case PrintPart::WholeText:
            shownTopic(call, what);
            break;
        case PrintPart::SummaryArticleAndSources:
            PrintArticle();
            break;
        case PrintPart::ArchiveList: {
            const auto root = archiveRoot();
            const outside::ArchiveFolder& folder = present(root);
            printOrExportList(call, present(folder.AllDocuments()),
                              QStringLiteral("Contenu du dossier : ") + folder.Title());
            break;
        }
        case PrintPart::ShownMedium:
        case PrintPart::MediumAndText:
        case PrintPart::ArchiveTexts:
        case PrintPart::ArchiveMedia:
        case PrintPart::ArchiveTextsAndMedia:
        case PrintPart::Sources:
        case PrintPart::Summary:
            documentRun(call, what);
            break;
        default:
            throw host::Error(kErrBadSelector,
                              QStringLiteral("PrintExport : sélecteur invalide [") +
                                  QString::number(qint32(what)) + QStringLiteral("]"));
        }
        // Only a call that went through replaces the file.
        if (call.exporter)
            call.exporter->Commit();
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    } catch (const Reported&) {
        // The run's handler has said it.
    }
}

void PrintExportCommands::printOrExportList(Call& call, const outside::DocumentList& list,
                                            const QString& title) {
    if (call.exporting())
        list.ExportToFile(call.fileName, title);
    else
        list.PrintList(&host::appPrinter(), title);
}

// The selection or the whole text: the topic in the viewer as it stands, at the screen's
// zoom.
void PrintExportCommands::shownTopic(Call& call, PrintPart what) {
    const outside::Document& doc = present(st.m_Document);
    if (what == PrintPart::WholeText && graphPage(c)) {
        graphNodeText(call);
        return;
    }
    outside::MvPane* body = c.mvArticle->ScrollingPane();
    QString title = doc.Title();
    if (what == PrintPart::WholeText) {
        if (call.exporting())
            title.clear();
        qint32 result = 0;
        outside::fMVClearSelection(body, result);
    }
    if (call.exporting()) {
        call.topicExporter().Export(call.fileName, title, body);
    } else {
        QPrinter& printer = host::appPrinter();
        call.printJob().PrintDocument(c.mvArticle->NonScrollingPane(), body, {}, &printer,
                                      printer.printerName(), title,
                                      GetDocDisplayTitle(st.m_Document));
    }
}

// The whole text on the graph page: the viewer, hidden, still holds the article shown before the
// graph; the node's own text is brought into it for the call and goes out under its own title.
void PrintExportCommands::graphNodeText(Call& call) {
    ShownView shown(*this);
    const DocPtr d = st.m_Document;
    Steps run(c.mvArticle);
    try {
        run([&] { shown.save(); });
        run([&] { headingIntoText(); });
        run.current = d;
        QString context;
        run([&] { context = DocContextString(d->ID(), 0); });
        run([&] { CheckDataAvailable(c.mvArticle); });
        run([&] { c.mvArticle->ShowContext(context); });
        outside::MvPane* body = c.mvArticle->ScrollingPane();
        if (call.exporting()) {
            run([&] { call.topicExporter().Export(call.fileName, QString(), body); });
        } else {
            run([&] {
                QPrinter& printer = host::appPrinter();
                call.printJob().PrintDocument(c.mvArticle->NonScrollingPane(), body, {}, &printer,
                                              printer.printerName(), d->Title(),
                                              GetDocDisplayTitle(d));
            });
        }
        run.current = nullptr;
        shown.restore(run);
    } catch (...) {
        shown.restoreQuietly();
        throw;
    }
}

// Printing the media and texts of a list of documents, one print job each; an export writes
// their texts to the file, one after the other. The view is put back afterwards.
void PrintExportCommands::documentRun(Call& call, PrintPart what) {
    ShownView shown(*this);
    Steps run(c.mvArticle);
    const bool onGraph = graphPage(c);
    try {
        std::vector<DocPtr> docs;
        run([&] { docs = documentsOf(what); });
        run([&] { media.StopPicture(); });
        run([&] { shown.save(); });
        if (!shown.text)
            run([&] { headingIntoText(); });

        for (const DocPtr& d : docs) {
            run.current = d;
            outside::PrintObject object;
            if (takesMedium(what))
                run([&] { object = mediumOf(d, what, onGraph, shown); });
            const bool withText = takesText(what) && d->HasMedia(mediarole::kText) &&
                                  documentText(call, run, *d, what);
            // An export goes to its file only; a document with nothing to print passes.
            if (call.exporting() || (object.isEmpty() && !withText))
                continue;
            printDocument(call, run, shown, d, object, withText);
        }

        run.current = shown.currentId() != 0 ? shown.doc : nullptr;
        shown.restore(run);
    } catch (...) {
        shown.restoreQuietly();
        throw;
    }
}

// The archive's documents, the shown article's sources, else the shown document.
std::vector<DocPtr> PrintExportCommands::documentsOf(PrintPart what) const {
    std::vector<DocPtr> docs;
    if (runsOverTheArchive(what)) {
        // Every folder's documents, in the order of the archive's tree.
        const auto all = present(archiveRoot()).AllDocuments();
        for (qint32 i = 0; i < present(all).Count(); ++i)
            docs.push_back(all->Item(i));
    } else if (what == PrintPart::Sources) {
        docs.push_back(present(st.m_Document).Children()->Item(0));
    } else {
        present(st.m_Document);
        docs.push_back(st.m_Document);
    }
    return docs;
}

// The heading at the top of the scrolling pane, for a viewer whose text is not on screen.
void PrintExportCommands::headingIntoText() {
    c.mvArticle->setOption19(true);
    c.mvArticle->setOption20(0);
}

// What prints beside d's text: a graph, a picture or a movie's frame; empty when d has none.
outside::PrintObject PrintExportCommands::mediumOf(const DocPtr& d, PrintPart what, bool onGraph,
                                                   ShownView& shown) {
    outside::PrintObject object;
    if (d->Type() == doctype::kGraph) {
        c.qzGraph->SetDocument(d);
        object.widget = c.qzGraph;
        return object;
    }
    // The graph page's medium is the graph, centred on its node.
    if (what == PrintPart::ShownMedium && onGraph) {
        object.widget = c.qzGraph;
        return object;
    }
    MediaPtr medium;
    if (what == PrintPart::ShownMedium) {
        medium = d->Media(mediarole::kMovie);
        if (!medium)
            medium = d->Media(mediarole::kMain);
        // Neither a video nor an "other" file prints: the picture does.
        if (medium && (!medium->HasFile() || medium->Kind() == mediakind::kVideo ||
                       medium->Kind() == mediakind::kOther))
            medium.reset();
    }
    if (!medium)
        medium = d->Media(mediarole::kThumbnail);
    if (!medium)
        return object;
    if (mediakind::isPicture(medium->Kind())) {
        if (const auto picture = medium->Picture())
            object.picture = picture->image;
    } else if (medium->Kind() == mediakind::kFlash && medium->HasFile()) {
        shown.movieReloaded = true;
        c.swfAMP->setMovie(medium->FilePath());
        c.swfAMP->setLoop(false);
        c.swfAMP->setPlaying(false);
        object.widget = c.swfAMP;
    }
    return object;
}

// d's text, its summary for the summary part, brought into the viewer: an export writes it to
// the file at once, a print takes it from the viewer's panes. True when it waits there to be
// printed.
bool PrintExportCommands::documentText(Call& call, const Steps& run, const outside::Document& d,
                                       PrintPart what) {
    const qint32 part = what == PrintPart::Summary ? domain::docpart::kSummary : 0;
    QString context;
    run([&] { context = DocContextString(d.ID(), part); });
    run([&] { CheckDataAvailable(c.mvArticle); });
    run([&] { c.mvArticle->ShowContext(context); });
    if (!call.exporting())
        return true;
    const qint32 t = d.Type();
    const QString title =
        t == doctype::kArticle || t == doctype::kLiteraryArticle ? QString() : d.Title();
    run([&] { call.topicExporter().Export(call.fileName, title, c.mvArticle->ScrollingPane()); });
    return false;
}

// One document's print job, its text from the viewer when withText, at the print zoom.
void PrintExportCommands::printDocument(Call& call, const Steps& run, ShownView& shown,
                                        const DocPtr& d, const outside::PrintObject& object,
                                        bool withText) {
    outside::MvPane* heading = withText ? c.mvArticle->NonScrollingPane() : nullptr;
    outside::MvPane* body = withText ? c.mvArticle->ScrollingPane() : nullptr;
    run([&] {
        shown.printZoom = true;
        c.mvArticle->setZoom(
            PrintZoom(c.ppMvZoom->Value(c.ppMvZoom->SelectedIndex()), st.m_ZoomBase[0]));
        QPrinter& printer = host::appPrinter();
        call.printJob().PrintDocument(heading, body, object, &printer, printer.printerName(),
                                      d->Title(), GetDocDisplayTitle(d));
    });
    run([&] {
        article.SetMvZoom();
        shown.printZoom = false;
    });
}

void PrintExportCommands::PrintArticle() {
    ShownView shown(*this);
    shown.save();
    const DocPtr d = st.m_Document;
    const outside::Document& doc = present(d);
    outside::Medview* mv = c.mvArticle;
    try {
        QPrinter& printer = host::appPrinter();
        outside::PrintJob job;
        job.BeginJob(&printer, printer.printerName());

        CheckDataAvailable(mv);
        mv->ShowContext(DocContextString(doc.ID(), domain::docpart::kSummary));
        job.PrintTopic(mv->NonScrollingPane(), mv->ScrollingPane(), {}, doc.Title(),
                       GetDocDisplayTitle(d));
        job.NewPage();

        mv->ShowContext(DocContextString(doc.ID(), 0));
        job.PrintTopic(mv->NonScrollingPane(), mv->ScrollingPane(), {}, QString(),
                       GetDocDisplayTitle(d));
        job.NewPage();

        if (doc.HasChildren()) {
            const DocPtr s = doc.Children()->Item(0);
            mv->ShowContext(DocContextString(s->ID(), 0));
            job.PrintTopic(mv->NonScrollingPane(), mv->ScrollingPane(), {}, QString(),
                           GetDocDisplayTitle(s));
        }

        shown.restore([](const std::function<void()>& step) { step(); });
        job.EndJob();
    } catch (...) {
        shown.restoreQuietly();
        throw;
    }
}
