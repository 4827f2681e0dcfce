#include "outside/print/topicexporter.h"

#include "outside/library/errors.h"
#include "outside/library/savefile.h"
#include "outside/print/rtf.h"
#include "outside/textengine/medview.h"

#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <vector>

namespace outside {

namespace {

[[noreturn]] void cannotWrite(const QString& fileName) {
    raise(code::ArchiveFile, QStringLiteral("Impossible d'écrire le fichier : ") + fileName);
}

} // namespace

struct TopicExporter::Files {
    struct File {
        QString name;
        // Opened at the first export to it; an uncommitted save file is dropped with it.
        std::unique_ptr<QSaveFile> save;
        RtfWriter writer;
    };
    std::vector<std::unique_ptr<File>> files; // in the order of their first export

    File& open(const QString& fileName) {
        for (auto& f : files)
            if (f->name == fileName)
                return *f;
        auto f = std::make_unique<File>();
        f->name = fileName;
        f->save = std::make_unique<QSaveFile>();
        if (fileName.isEmpty() || !openSaveFile(*f->save, fileName))
            cannotWrite(fileName);
        files.push_back(std::move(f));
        return *files.back();
    }
};

TopicExporter::TopicExporter() : m_files(std::make_unique<Files>()) {}
TopicExporter::~TopicExporter() = default;

void TopicExporter::Export(const QString& fileName, const QString& title, MvPane* scrolling) {
    if (!scrolling)
        raise(code::InvalidArgument, QStringLiteral("Export : aucun volet à exporter"));
    Files::File& file = m_files->open(fileName);
    RtfWriter& w = file.writer;
    w.addPageBreak();

    const QTextDocument* body = scrolling->document();
    if (!title.isEmpty())
        w.addBoldParagraph(title, body->defaultFont());
    // A note call takes its note with it, as its pop-up shows it.
    const Medview* viewer = scrolling->viewer();
    RtfWriter::NoteOfLink noteOf;
    if (viewer)
        noteOf = [viewer](const QString& href) { return viewer->NoteOf(href); };
    const QTextCursor selection = scrolling->textCursor();
    if (selection.hasSelection()) {
        w.addDocument(*body, selection.selectionStart(), selection.selectionEnd(), noteOf);
        return;
    }
    // With the heading at the top of the scrolling pane the other pane is empty: the
    // heading goes out once, with the body.
    const MvPane* heading = viewer ? viewer->NonScrollingPane() : nullptr;
    if (heading && heading != scrolling && !heading->document()->toPlainText().trimmed().isEmpty())
        w.addDocument(*heading->document(), 0, -1, noteOf);
    w.addDocument(*body, 0, -1, noteOf);
}

void TopicExporter::Commit() {
    auto& files = m_files->files;
    while (!files.empty()) {
        // Taken out first: whatever happens, it is not committed twice nor dropped later.
        std::unique_ptr<Files::File> f = std::move(files.front());
        files.erase(files.begin());
        const QByteArray bytes = f->writer.toRtf();
        if (!commitWhole(*f->save, bytes))
            cannotWrite(f->name);
    }
}

} // namespace outside
