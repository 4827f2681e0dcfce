// DocumentList.PrintList lives beside the print job: it shares its page frame.
#include "outside/library/documentlist.h"
#include "outside/library/errors.h"
#include "outside/print/printpages.h"

#include <QFontMetricsF>

namespace outside {

namespace {
constexpr qreal kRowPoints = 10.0;
} // namespace

void DocumentList::PrintList(QPrinter* printer, const QString& title) const {
    PrintPages pages(printer, QString());
    pages.setFrame(title, QString());
    QPainter& p = pages.painter();
    const QFont font = PrintPages::frameFont(kRowPoints);
    const QFontMetricsF fm(font, p.device());
    const qreal lineHeight = fm.lineSpacing();
    pages.ensurePage();
    // Rows are read in order, so the titles come from the base a window at a time.
    const qint32 n = Count();
    for (qint32 i = 0; i < n; ++i) {
        if (pages.roomLeft() < lineHeight && !pages.atPageTop()) {
            pages.breakPage();
            pages.ensurePage();
        }
        const qreal width = pages.content().width();
        p.setFont(font);
        p.drawText(QPointF(pages.content().left(), pages.y() + fm.ascent()),
                   fm.elidedText(rowText(*this, i), Qt::ElideRight, width));
        pages.advance(lineHeight);
    }
    if (!pages.finish())
        raise(code::ArchiveFile,
              QStringLiteral("L'impression n'a pas pu être terminée sur : ") + pages.deviceName());
}

} // namespace outside
