#include "outside/print/printpages.h"

#include "outside/library/errors.h"
#include "outside/library/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrintEngine>
#include <QPrinter>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace outside {

namespace {
constexpr qreal kMinMarginMm = 10.0; // a printer that offers the whole sheet still gets a margin
constexpr qreal kHeaderPoints = 10.0;
constexpr qreal kFooterPoints = 8.0;

QString describedDevice(QPrinter* printer, const QString& deviceName) {
    if (!deviceName.isEmpty())
        return deviceName;
    if (printer && !printer->outputFileName().isEmpty())
        return printer->outputFileName();
    return printer ? printer->printerName() : QString();
}

[[noreturn]] void raiseUnwritable(const QString& fileName) {
    raise(code::ArchiveFile, QStringLiteral("Impossible d'écrire le fichier : ") + fileName);
}

// A new empty file beside target, with the rights target has (or a new file's), for the
// printer to write; "" when the folder takes no new file.
QString reservePartial(const QString& target) {
    const QFileInfo info(target);
    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The name ends as target's does: the printer picks its output format from it.
        const QString name = info.absolutePath() + QStringLiteral("/.") +
                             QString::number(QRandomGenerator::global()->generate(), 36) +
                             QLatin1Char('-') + info.fileName();
        const QByteArray path = QFile::encodeName(name);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return QString();
        }
        if (replacing)
            (void)::fchmod(fd, old.st_mode & 07777);
        ::close(fd);
        return name;
    }
    return QString();
}

// The printer ends a PDF with the offset of its cross-reference table and "%%EOF": a file
// cut short (a full disc, a size limit) lacks that end or its table is not where it says.
// The file is also pushed to the disc, where a late write error shows.
bool isWholePdf(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool whole = false;
    struct stat st {};
    if (::fsync(fd) == 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
        const off_t tailSize = std::min<off_t>(st.st_size, 64);
        QByteArray tail(static_cast<qsizetype>(tailSize), '\0');
        if (::pread(fd, tail.data(), size_t(tailSize), st.st_size - tailSize) == tailSize) {
            const QByteArray end = tail.trimmed();
            const qsizetype mark = end.lastIndexOf("startxref");
            if (end.endsWith("%%EOF") && mark >= 0) {
                const QByteArray number = end.mid(mark + 9, end.size() - 5 - mark - 9).trimmed();
                bool ok = false;
                const qlonglong xref = number.toLongLong(&ok);
                char head[4];
                whole = ok && xref >= 0 && xref + 4 <= st.st_size &&
                        ::pread(fd, head, 4, off_t(xref)) == 4 && memcmp(head, "xref", 4) == 0;
            }
        }
    }
    ::close(fd);
    return whole;
}

// The options the system's print dialog gives a printer of the system (pages per sheet,
// banners...), which no setter of the printer carries over.
constexpr auto kSystemPrintOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A printer printing as settings would, to a PDF in fileName, or with fileName empty to the
// same device: the same page, margins, orientation and resolution, the same document name
// and colours, the same job options.
std::unique_ptr<QPrinter> printerLike(const QPrinter& settings, const QString& fileName) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (fileName.isEmpty()) {
        printer->setOutputFormat(settings.outputFormat());
        if (settings.outputFormat() == QPrinter::NativeFormat) {
            printer->setPrinterName(settings.printerName());
            const QVariant options = settings.printEngine()->property(kSystemPrintOptions);
            if (options.isValid())
                printer->printEngine()->setProperty(kSystemPrintOptions, options);
        }
    } else {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(fileName);
    }
    printer->setPdfVersion(settings.pdfVersion());
    printer->setResolution(settings.resolution());
    printer->setPageLayout(settings.pageLayout());
    printer->setFullPage(settings.fullPage());
    printer->setDocName(settings.docName());
    printer->setCreator(settings.creator());
    printer->setColorMode(settings.colorMode());
    printer->setFontEmbeddingEnabled(settings.fontEmbeddingEnabled());
    printer->setCopyCount(settings.copyCount());
    printer->setCollateCopies(settings.collateCopies());
    printer->setDuplex(settings.duplex());
    printer->setPageOrder(settings.pageOrder());
    printer->setPageRanges(settings.pageRanges());
    printer->setPrintRange(settings.printRange());
    return printer;
}
} // namespace

PrintPages::PrintPages(QPrinter* printer, const QString& deviceName)
    : m_printer(printer), m_deviceName(describedDevice(printer, deviceName)) {
    // Printing to a file replaces it the way a save does: a pipe, a folder or a link to
    // anything but a regular file is refused before the printer would open (and wait on)
    // it, and the pages go to a new file beside it that takes its place once whole.
    if (printer && !printer->outputFileName().isEmpty()) {
        m_fileName = printer->outputFileName();
        m_target = saveTarget(m_fileName);
        if (!m_target.isEmpty())
            m_partial = reservePartial(m_target);
        if (m_partial.isEmpty())
            raiseUnwritable(m_fileName);
    }
    // Each print opens a printer of its own, made like the one given: a printer that failed to
    // open stays busy for good, refusing every later setting, and the PDF writer keeps a
    // failed write for the rest of its life. Either would leave the program's one printer
    // unable to print again.
    if (printer) {
        m_ownPrinter = printerLike(*printer, m_partial);
        m_printer = m_ownPrinter.get();
        printer = m_printer;
    }
    if (!printer || !m_painter.begin(printer)) {
        if (!m_partial.isEmpty()) {
            dropPartial();
            raiseUnwritable(m_fileName);
        }
        raise(code::ArchiveFile,
              QStringLiteral("Impossible d'ouvrir l'imprimante : ") + m_deviceName);
    }
    // The painter's origin is the printable area's corner; the sheet may extend beyond it.
    const QRectF printable = printer->pageRect(QPrinter::DevicePixel);
    const QRectF area(QPointF(0, 0), printable.size());
    const qreal margin = printer->resolution() * kMinMarginMm / 25.4;
    const QRectF sheet = printer->paperRect(QPrinter::DevicePixel)
                             .translated(-printable.topLeft())
                             .adjusted(margin, margin, -margin, -margin);
    m_area = area.intersected(sheet);
    if (m_area.isEmpty())
        m_area = area;
    m_content = m_area;
    m_y = m_content.top();
}

PrintPages::~PrintPages() {
    if (m_painter.isActive())
        m_painter.end();
    if (!m_partial.isEmpty() && !placeFile())
        dropPartial();
}

bool PrintPages::placeFile() {
    const QByteArray partial = QFile::encodeName(m_partial);
    const bool placed = m_printer->printerState() != QPrinter::Error && isWholePdf(m_partial) &&
                        ::rename(partial.constData(), QFile::encodeName(m_target).constData()) == 0;
    if (placed)
        m_partial.clear();
    return placed;
}

void PrintPages::dropPartial() {
    ::unlink(QFile::encodeName(m_partial).constData());
    m_partial.clear();
}

void PrintPages::setFrame(const QString& title, const QString& creditLine) {
    m_title = title;
    m_credit = creditLine;
}

QFont PrintPages::frameFont(qreal points, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void PrintPages::ensurePage() {
    if (m_started)
        return;
    if (m_number > 0 && !m_printer->newPage())
        raise(code::ArchiveFile,
              QStringLiteral("Impossible de continuer l'impression sur : ") + m_deviceName);
    ++m_number;
    m_started = true;
    drawFrame();
}

void PrintPages::breakPage() {
    m_started = false;
}

void PrintPages::drawFrame() {
    QPainter& p = m_painter;
    p.save();
    p.setPen(QPen(Qt::black, std::max<qreal>(1.0, m_printer->resolution() / 150.0)));
    m_content = m_area;

    if (!m_title.isEmpty()) {
        const QFont font = frameFont(kHeaderPoints, true);
        const QFontMetricsF fm(font, p.device());
        p.setFont(font);
        const QString text = fm.elidedText(m_title, Qt::ElideRight, m_area.width());
        p.drawText(QPointF(m_area.left(), m_area.top() + fm.ascent()), text);
        const qreal rule = m_area.top() + fm.height() + fm.descent();
        p.drawLine(QPointF(m_area.left(), rule), QPointF(m_area.right(), rule));
        m_content.setTop(rule + fm.height());
    }

    const QFont font = frameFont(kFooterPoints);
    const QFontMetricsF fm(font, p.device());
    p.setFont(font);
    const qreal baseline = m_area.bottom() - fm.descent();
    const qreal rule = baseline - fm.ascent() - fm.descent();
    p.drawLine(QPointF(m_area.left(), rule), QPointF(m_area.right(), rule));
    const QString number = QStringLiteral("Page %1").arg(m_number);
    const qreal numberWidth = fm.horizontalAdvance(number);
    p.drawText(QPointF(m_area.right() - numberWidth, baseline), number);
    if (!m_credit.isEmpty()) {
        const qreal room = m_area.width() - numberWidth - fm.averageCharWidth() * 4;
        p.drawText(QPointF(m_area.left(), baseline), fm.elidedText(m_credit, Qt::ElideRight, room));
    }
    m_content.setBottom(rule - fm.height());
    p.restore();
    m_y = m_content.top();
}

bool PrintPages::finish() {
    if (m_painter.isActive())
        m_painter.end();
    if (!m_partial.isEmpty() && !placeFile()) {
        dropPartial();
        raiseUnwritable(m_fileName);
    }
    return m_printer->printerState() != QPrinter::Error;
}

} // namespace outside
