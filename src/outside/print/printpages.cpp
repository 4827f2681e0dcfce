#include "outside/print/printpages.h"

#include "outside/library/errors.h"

#include <QFontMetricsF>
#include <QPrinter>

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
} // namespace

PrintPages::PrintPages(QPrinter* printer, const QString& deviceName)
    : m_printer(printer), m_deviceName(describedDevice(printer, deviceName)) {
    if (!printer || !m_painter.begin(printer))
        raise(code::ArchiveFile,
              QStringLiteral("Impossible d'ouvrir l'imprimante : ") + m_deviceName);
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
    return m_printer->printerState() != QPrinter::Error;
}

} // namespace outside
