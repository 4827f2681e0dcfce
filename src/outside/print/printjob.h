#pragma once
// Printing of the article viewer's topics on the program's printer. A page carries the
// title (when not empty) as its header, the print object scaled to the page width at the
// top of the document's first page, then the topic (the heading pane and the scrolling
// pane, or only the scrolling pane's selection when it has one) at the viewer's current
// zoom, paginated, and the credit line and the page number as its footer.
//
// One job is one document for the printer: BeginJob ... EndJob, or PrintDocument alone.
// A job still open when the object goes is ended, so the pages already printed go out.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QPrinter;

namespace outside {

class MvPane;

// What a document prints above its topic: a picture, or a widget (the Flash player, the
// graph view) rendered as it stands. Empty: nothing.
struct PrintObject {
    QImage picture;
    QPointer<QWidget> widget;
    bool isEmpty() const { return picture.isNull() && !widget; }
};

class PrintJob {
public:
    PrintJob();
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Starts a job on printer; 105 when the printer cannot be opened.
    void BeginJob(QPrinter* printer, const QString& deviceName);
    // Prints the topic the panes show (a null pane is not printed) inside the job,
    // from where the previous one ended.
    void PrintTopic(MvPane* nonScrolling, MvPane* scrolling, const PrintObject& printObject,
                    const QString& title, const QString& creditLine);
    // The next topic starts on a new page.
    void NewPage();
    void EndJob();
    // One document as a job of its own.
    void PrintDocument(MvPane* nonScrolling, MvPane* scrolling, const PrintObject& printObject,
                       QPrinter* printer, const QString& deviceName, const QString& title,
                       const QString& creditLine);

private:
    struct Job;
    std::unique_ptr<Job> m_job;
};

} // namespace outside
