#include "outside/print/printjob.h"

#include "outside/library/errors.h"
#include "outside/print/printpages.h"
#include "outside/textengine/medview.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace outside {

namespace {

constexpr qreal kGapInches = 0.12; // between the picture, the heading and the body

// A pane's text copied for the printer, so the viewer's own document (its layout, scroll
// and selection) is never touched. Pictures are asked of the pane's document, which
// knows where the topic's pictures live.
class PrintCopy : public QTextDocument {
public:
    explicit PrintCopy(QTextDocument* source) : m_source(source) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        return m_source ? m_source->resource(type, name) : QVariant();
    }

private:
    QPointer<QTextDocument> m_source;
};

// Blank paragraphs alone are nothing to print; a picture or a table is something.
bool hasContent(const QString& rawText) {
    return std::any_of(rawText.cbegin(), rawText.cend(), [](QChar c) { return !c.isSpace(); });
}

// The notes the calls between from and to of doc lead to, each once, in the order of their
// first call: the screen shows a note in a pop-up, which paper has not.
void addNotesCalled(const QTextDocument* doc, int from, int to, const Medview* viewer,
                    QStringList& calls, std::vector<QTextDocumentFragment>& notes) {
    if (!doc || !viewer)
        return;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.position() + frag.length() <= from || frag.position() >= to)
                continue;
            const QTextCharFormat cf = frag.charFormat();
            const QString href = cf.isAnchor() ? cf.anchorHref() : QString();
            if (href.isEmpty() || calls.contains(href))
                continue;
            calls << href;
            QTextDocumentFragment note = viewer->NoteOf(href);
            if (hasContent(note.toPlainText()))
                notes.push_back(std::move(note));
        }
}

// What one topic puts on paper, read from the panes before anything is printed.
struct TopicSource {
    QTextDocument* heading = nullptr;
    QTextDocument* body = nullptr;
    QTextDocumentFragment selection; // the scrolling pane's selection, when it has one
    bool selectionOnly = false;
    // The notes called by what is printed, printed after it.
    std::vector<QTextDocumentFragment> notes;

    TopicSource(MvPane* nonScrolling, MvPane* scrolling) {
        QStringList calls;
        if (scrolling && scrolling->textCursor().hasSelection()) {
            selectionOnly = true;
            const QTextCursor cursor = scrolling->textCursor();
            selection = cursor.selection();
            body = scrolling->document();
            addNotesCalled(body, cursor.selectionStart(), cursor.selectionEnd(),
                           scrolling->viewer(), calls, notes);
            return;
        }
        if (nonScrolling && hasContent(nonScrolling->document()->toRawText()))
            heading = nonScrolling->document();
        if (scrolling && hasContent(scrolling->document()->toRawText()))
            body = scrolling->document();
        if (heading)
            addNotesCalled(heading, 0, heading->characterCount(), nonScrolling->viewer(), calls,
                           notes);
        if (body)
            addNotesCalled(body, 0, body->characterCount(), scrolling->viewer(), calls, notes);
    }
    bool isEmpty() const {
        return selectionOnly ? !hasContent(selection.toRawText()) : !heading && !body;
    }
};

// An empty copy laid out for the printer: point sizes (the viewer's zoom) and pictures keep
// their size on paper whatever the printer's resolution.
std::unique_ptr<QTextDocument> emptyPrintCopy(QTextDocument* source, QPaintDevice* device) {
    auto doc = std::make_unique<PrintCopy>(source);
    doc->documentLayout()->setPaintDevice(device);
    doc->setDefaultFont(source->defaultFont());
    doc->setIndentWidth(source->indentWidth());
    doc->setDocumentMargin(0);
    return doc;
}

std::unique_ptr<QTextDocument> printCopy(QTextDocument* source,
                                         const QTextDocumentFragment* selection,
                                         QPaintDevice* device, qreal width) {
    std::unique_ptr<QTextDocument> doc = emptyPrintCopy(source, device);
    QTextCursor c(doc.get());
    c.insertFragment(selection ? *selection : QTextDocumentFragment(source));
    doc->setTextWidth(width);
    return doc;
}

// The notes as one text below the topic, each its own paragraph, in the body's font.
std::unique_ptr<QTextDocument> notesCopy(QTextDocument* source,
                                         const std::vector<QTextDocumentFragment>& notes,
                                         QPaintDevice* device, qreal width) {
    std::unique_ptr<QTextDocument> doc = emptyPrintCopy(source, device);
    QTextCursor c(doc.get());
    bool first = true;
    for (const QTextDocumentFragment& note : notes) {
        // The note's own blank paragraphs (its anchor's, the next one's) are none of it.
        QTextDocument one;
        QTextCursor(&one).insertFragment(note);
        const QString text = one.toPlainText();
        int from = 0, to = int(text.size());
        while (from < to && text.at(from).isSpace())
            ++from;
        while (to > from && text.at(to - 1).isSpace())
            --to;
        QTextCursor range(&one);
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        if (!first)
            c.insertBlock();
        first = false;
        c.insertFragment(range.selection());
    }
    doc->setTextWidth(width);
    return doc;
}

// Tops and bottoms of every line, table cells included, in document coordinates.
std::vector<std::pair<qreal, qreal>> lineExtents(QTextDocument* doc) {
    std::vector<std::pair<qreal, qreal>> lines;
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* tl = b.layout();
        if (!tl)
            continue;
        const QRectF block = layout->blockBoundingRect(b);
        const qreal origin = block.top() - tl->boundingRect().top();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            lines.emplace_back(origin + line.y(), origin + line.y() + line.height());
        }
    }
    return lines;
}

// The page break for a slice from `from` that may reach `limit`: above the first line
// that would be cut, else the limit itself. Lines of table cells side by side may cross
// each other's break, hence the repeat.
qreal breakBefore(const std::vector<std::pair<qreal, qreal>>& lines, qreal from, qreal limit) {
    qreal at = limit;
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [top, bottom] : lines) {
            if (top > from && top < at && bottom > at) {
                at = top;
                moved = true;
            }
        }
    }
    return at;
}

void printText(PrintPages& pages, QTextDocument* doc) {
    QPainter& p = pages.painter();
    const qreal total = doc->size().height();
    const auto lines = lineExtents(doc);
    qreal from = 0;
    while (from < total) {
        pages.ensurePage();
        const qreal limit = from + pages.roomLeft();
        qreal to = total;
        if (limit < total) {
            to = breakBefore(lines, from, limit);
            if (to <= from) {
                if (!pages.atPageTop()) {
                    // Not even one line fits below what the page holds: a fresh page.
                    pages.breakPage();
                    continue;
                }
                to = limit; // a line taller than a page is cut
            }
        }
        const QRectF slice(0, from, pages.content().width(), to - from);
        p.save();
        p.translate(pages.content().left(), pages.y() - from);
        p.setClipRect(slice);
        QAbstractTextDocumentLayout::PaintContext ctx;
        // A line drawn outside the visible slice would still be in the printed file's
        // text: the line ending exactly at a break must not be drawn again below it.
        ctx.clip = slice.adjusted(0, 1, 0, -1);
        ctx.palette.setColor(QPalette::Text, Qt::black);
        doc->documentLayout()->draw(&p, ctx);
        p.restore();
        pages.advance(to - from);
        from = to;
        if (from < total)
            pages.breakPage();
    }
}

// The print object as a picture: a widget as it stands on screen. Transparency is laid
// on white, the paper's colour, so each object is one picture for the printer.
QImage objectPicture(const PrintObject& object) {
    if (!object.picture.isNull()) {
        if (!object.picture.hasAlphaChannel())
            return object.picture;
        QImage flat(object.picture.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(QPoint(0, 0), object.picture);
        return flat;
    }
    QWidget* w = object.widget;
    if (!w || w->size().isEmpty())
        return QImage();
    // Twice the screen's pixels: paper shows finer detail than the screen.
    QImage picture(w->size() * 2, QImage::Format_RGB32);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::white);
    w->render(&picture);
    return picture;
}

void printPicture(PrintPages& pages, const QImage& picture, qreal gap) {
    pages.ensurePage();
    const QRectF& content = pages.content();
    QSizeF size(content.width(), content.width() * picture.height() / picture.width());
    if (size.height() > content.height() / 2)
        size = QSizeF(size.width() * content.height() / 2 / size.height(), content.height() / 2);
    if (size.height() > pages.roomLeft()) {
        pages.breakPage();
        pages.ensurePage();
    }
    const QRectF target(content.left() + (content.width() - size.width()) / 2, pages.y(),
                        size.width(), size.height());
    pages.painter().drawImage(target, picture);
    pages.advance(size.height() + gap);
}

void printTopic(PrintPages& pages, const TopicSource& source, const QImage& picture,
                const QString& title, const QString& creditLine) {
    QPrinter* printer = pages.printer();
    const qreal gap = printer->resolution() * kGapInches;
    const qreal width = pages.content().width();
    pages.setFrame(title, creditLine);
    if (!picture.isNull())
        printPicture(pages, picture, gap);
    std::vector<std::unique_ptr<QTextDocument>> parts;
    if (source.selectionOnly) {
        parts.push_back(printCopy(source.body, &source.selection, printer, width));
    } else {
        if (source.heading)
            parts.push_back(printCopy(source.heading, nullptr, printer, width));
        if (source.body)
            parts.push_back(printCopy(source.body, nullptr, printer, width));
    }
    if (!source.notes.empty())
        parts.push_back(
            notesCopy(source.body ? source.body : source.heading, source.notes, printer, width));
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0 && pages.pageStarted() && pages.roomLeft() > gap)
            pages.advance(gap);
        printText(pages, parts[i].get());
    }
}

[[noreturn]] void raiseUnfinished(const PrintPages& pages) {
    raise(code::ArchiveFile,
          QStringLiteral("L'impression n'a pas pu être terminée sur : ") + pages.deviceName());
}

} // namespace

struct PrintJob::Job {
    Job(QPrinter* printer, const QString& deviceName) : pages(printer, deviceName) {}
    PrintPages pages;
};

PrintJob::PrintJob() = default;
PrintJob::~PrintJob() = default;

void PrintJob::BeginJob(QPrinter* printer, const QString& deviceName) {
    m_job.reset(); // a job left open goes out before the next one starts
    m_job = std::make_unique<Job>(printer, deviceName);
}

void PrintJob::PrintTopic(MvPane* nonScrolling, MvPane* scrolling, const PrintObject& printObject,
                          const QString& title, const QString& creditLine) {
    if (!m_job)
        raise(code::InvalidArgument, QStringLiteral("Aucune impression en cours"));
    const TopicSource source(nonScrolling, scrolling);
    const QImage picture = objectPicture(printObject);
    if (source.isEmpty() && picture.isNull())
        return;
    printTopic(m_job->pages, source, picture, title, creditLine);
}

void PrintJob::NewPage() {
    if (!m_job)
        raise(code::InvalidArgument, QStringLiteral("Aucune impression en cours"));
    // Only marked: a page break before the end of the job leaves no blank page.
    m_job->pages.breakPage();
}

void PrintJob::EndJob() {
    if (!m_job)
        return;
    const std::unique_ptr<Job> job = std::move(m_job);
    if (!job->pages.finish())
        raiseUnfinished(job->pages);
}

void PrintJob::PrintDocument(MvPane* nonScrolling, MvPane* scrolling,
                             const PrintObject& printObject, QPrinter* printer,
                             const QString& deviceName, const QString& title,
                             const QString& creditLine) {
    const TopicSource source(nonScrolling, scrolling);
    const QImage picture = objectPicture(printObject);
    // Nothing to print: no job at all, so no blank sheet comes out.
    if (source.isEmpty() && picture.isNull())
        return;
    Job job(printer, deviceName);
    printTopic(job.pages, source, picture, title, creditLine);
    if (!job.pages.finish())
        raiseUnfinished(job.pages);
}

} // namespace outside
