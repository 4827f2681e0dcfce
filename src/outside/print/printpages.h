#pragma once
// The pages of one print job, shared by the topic printer and the list printer: a painter
// open on the printer, the page frame (title header, credit line and page number footer)
// and the room left on the current page.
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <memory>

class QPrinter;

namespace outside {

class PrintPages {
public:
    // Opens the painter on printer; 105 (with the device's name) when it cannot, or, for a
    // printer writing to a file, « Impossible d'écrire le fichier » when that file may not
    // be replaced (not a regular file) or its folder takes no new file. A printer writing
    // to a file is never written through: the job prints on a printer of its own with its
    // settings, so whatever befalls the file leaves that printer as it was.
    PrintPages(QPrinter* printer, const QString& deviceName);
    // Ends the job: the pages already printed go out.
    ~PrintPages();
    PrintPages(const PrintPages&) = delete;
    PrintPages& operator=(const PrintPages&) = delete;

    QPainter& painter() { return m_painter; }
    // The printer the pages go to (the job's own one when printing to a file).
    QPrinter* printer() const { return m_printer; }
    // The device as messages name it.
    const QString& deviceName() const { return m_deviceName; }

    // The header and footer of the pages started from now on.
    void setFrame(const QString& title, const QString& creditLine);
    // Starts a page when none is started yet: its header and footer are drawn at once.
    void ensurePage();
    // The next output goes to a new page (the current one, if any, is finished).
    void breakPage();
    bool pageStarted() const { return m_started; }
    // Nothing has been placed on the current page below its header yet.
    bool atPageTop() const { return m_y <= m_content.top(); }
    int pageNumber() const { return m_number; }

    // The text area of a page, in the painter's coordinates.
    const QRectF& content() const { return m_content; }
    // Where the next output goes on the current page, and the room left below it.
    qreal y() const { return m_y; }
    qreal roomLeft() const { return m_content.bottom() - m_y; }
    void advance(qreal height) { m_y += height; }

    // Fonts of the page frame and of plain printed lines, sized for the printer.
    static QFont frameFont(qreal points, bool bold = false);
    // Ends the painter; false when the printer reported a failure. A file printed to
    // takes the old one's place only now, when whole: else 105, the old file as it was.
    bool finish();

private:
    void drawFrame();
    // Puts the file printed to in its target's place when it is whole.
    bool placeFile();
    void dropPartial();

    // The job's own printer, carrying the settings of the one given.
    std::unique_ptr<QPrinter> m_ownPrinter;
    QPrinter* m_printer;
    QString m_deviceName;
    QPainter m_painter;
    QRectF m_area;    // the printable area, in painter coordinates
    QRectF m_content; // the page less its header and footer bands
    QString m_title;
    QString m_credit;
    qreal m_y = 0;
    int m_number = 0;
    bool m_started = false;
    bool m_pendingBreak = false;
    // Printing to a file: the name the printer was given, the file it stands for, and the
    // new file written meanwhile ("" once put in place or dropped).
    QString m_fileName;
    QString m_target;
    QString m_partial;
};

} // namespace outside
