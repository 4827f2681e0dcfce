#include "outside/library/regularfile.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace outside {

namespace {

FileRefusal refusalOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileRefusal::Missing;
    case EACCES:
    case EPERM:
        return FileRefusal::Denied;
    case EISDIR:
    case ENXIO:
        return FileRefusal::NotRegular;
    default:
        return FileRefusal::Failed;
    }
}

bool refuse(FileRefusal reason, FileRefusal* why) {
    if (why)
        *why = reason;
    return false;
}

} // namespace

bool openRegularFile(QFile& file, QIODevice::OpenMode mode, FileRefusal* why) {
    if (why)
        *why = FileRefusal::None;
    if (file.isOpen())
        file.close();
    const QByteArray name = QFile::encodeName(file.fileName());
    if (name.isEmpty() || name.contains('\0'))
        return refuse(FileRefusal::Missing, why);
    if ((mode & QIODevice::WriteOnly) || !(mode & QIODevice::ReadOnly))
        return refuse(FileRefusal::Failed, why);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return refuse(refusalOf(errno), why);
    if (!S_ISREG(st.st_mode))
        return refuse(FileRefusal::NotRegular, why);
    // O_NONBLOCK: should a FIFO have been put there since the check, the open returns at
    // once instead of waiting for a writer; the descriptor's own type is checked below.
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return refuse(refusalOf(errno), why);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(FileRefusal::NotRegular, why);
    }
    // Reads of a regular file never wait; the flag is cleared all the same so the file
    // behaves as any other opened file.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(FileRefusal::Failed, why);
    }
    return true;
}

bool isRegularOrAbsent(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
        return true; // nothing there that could be opened
    return S_ISREG(st.st_mode);
}

} // namespace outside

namespace outside {

bool isRegularFileInside(const QString& path, const QString& folder) {
    if (!isRegularOrAbsent(path) || !QFileInfo(path).isFile())
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    return !root.isEmpty() && !real.isEmpty() &&
           real.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

} // namespace outside
