#pragma once
// A printer that writes a PDF file in a temporary folder, for the print tests.
#include <QPrinter>
#include <QTemporaryDir>

namespace print_test {

struct PdfOutput {
    explicit PdfOutput(const QString& name = QStringLiteral("page.pdf")) : fileName(name) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file());
    }
    QString file() const { return dir.filePath(fileName); }

    QTemporaryDir dir;
    QString fileName;
    QPrinter printer{QPrinter::HighResolution};
};

} // namespace print_test
