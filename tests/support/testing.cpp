#include "testing.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPixmap>

namespace testing_support {

QImage grabImage(QWidget* w) {
    QPixmap pm = w->grab();
    QImage img = pm.toImage();
    if (!qFuzzyCompare(pm.devicePixelRatio(), 1.0))
        img = img.scaled(w->size());
    return img.convertToFormat(QImage::Format_ARGB32);
}

QColor pixel(QWidget* w, int x, int y) {
    return grabImage(w).pixelColor(x, y);
}

QPixmap solidPixmap(int w, int h, const QColor& c) {
    QPixmap pm(w, h);
    pm.fill(c);
    return pm;
}

QString sourcePath(const QString& relative) {
    return QDir(QStringLiteral(TALMORA_SOURCE_DIR)).filePath(relative);
}

QMap<QString, QByteArray> folderSnapshot(const QString& dir) {
    QMap<QString, QByteArray> entries;
    const QDir root(dir);
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray content = QByteArrayLiteral("<dir>");
        if (info.isSymLink()) {
            content = "<link> " + info.symLinkTarget().toUtf8();
        } else if (!info.isDir() && !info.isFile()) {
            content = QByteArrayLiteral("<special>"); // a pipe is never opened: it would block
        } else if (info.isFile()) {
            QFile f(info.filePath());
            content = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("<unreadable>");
        }
        entries.insert(root.relativeFilePath(info.filePath()), content);
    }
    return entries;
}

QString builtProgram(const QString& relative) {
    return QDir(QStringLiteral(TALMORA_BINARY_DIR)).filePath(relative);
}

} // namespace testing_support
