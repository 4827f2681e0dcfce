/*
 * Chooses the file that a save replaces and writes it through QSaveFile with every step checked.
 * saveTarget resolves the path, openSaveFile opens that target, and commitWhole commits only after
 * a full write and flush with no error; saveWhole chains the three.
 */
#include "outside/library/savefile.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace outside {

QString saveTarget(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || name.contains('\0'))
        return QString();
    struct stat st {};
    // lstat sees a link as itself instead of following it, so the branches below can tell it
    // apart.
    if (::lstat(name.constData(), &st) != 0)
        return path; // nothing there yet (a missing folder fails at the open)
    if (S_ISREG(st.st_mode))
        return path;
    // A link is accepted only when it ends at a regular file, whose canonical path is then
    // written, leaving the link in place.
    if (!S_ISLNK(st.st_mode) || ::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QString();
    return QFileInfo(path).canonicalFilePath();
}

bool openSaveFile(QSaveFile& file, const QString& path) {
    const QString target = saveTarget(path);
    if (target.isEmpty())
        return false;
    file.setFileName(target);
    return file.open(QIODevice::WriteOnly);
}

bool commitWhole(QSaveFile& file, const QByteArray& bytes) {
    // A short write, a failed flush or an error skips commit, so the old file stays.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError)
        return false;
    return file.commit();
}

bool saveWhole(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty())
        return false;
    QSaveFile file;
    return openSaveFile(file, path) && commitWhole(file, bytes);
}

} // namespace outside
