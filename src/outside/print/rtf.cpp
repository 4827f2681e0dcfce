#include "outside/print/rtf.h"

#include <QTextDocument>

namespace outside {

QByteArray rtfEscape(const QString& text) {
    return text.toLatin1();
}

void readRtf(const QByteArray& data, QTextDocument& doc) {
    doc.setPlainText(QString::fromLatin1(data));
}

} // namespace outside
