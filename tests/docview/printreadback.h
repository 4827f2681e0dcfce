#pragma once
// Reading back what printing and export wrote, beyond the PDF readers of tests/support: the
// height of a printed word (the zoom it was printed at) and an RTF file through the
// program's own reader.
#include "outside/print/rtf.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTextDocument>

namespace printexport_test {

// The height in points of the first word equal to word in the PDF, -1 when there is none.
inline double pdfWordHeight(const QString& pdf, const QString& word) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression re(
        QStringLiteral("<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\" xMax=\"[^\"]+\" "
                       "yMax=\"([^\"]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(3) == word)
            return m.captured(2).toDouble() - m.captured(1).toDouble();
    }
    return -1;
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The plain text of an RTF file as the program's reader sees it.
inline QString rtfText(const QString& path) {
    QTextDocument doc;
    outside::readRtf(fileBytes(path), doc);
    return doc.toPlainText();
}

} // namespace printexport_test
