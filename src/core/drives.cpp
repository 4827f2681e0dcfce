/*
 * Lists the mounted volumes as DriveInfo records and lets an installed provider replace that list.
 * driveProvider answers the installed provider when there is one, else a static provider that
 * reads QStorageInfo; installService swaps the pointer and returns the old one so it can be put
 * back.
 */
#include "core/drives.h"

#include <QDir>
#include <QStorageInfo>

namespace {

DriveProvider*& installed() {
    static DriveProvider* p = nullptr;
    return p;
}

bool isNetworkFileSystem(const QByteArray& type) {
    static const QByteArray kTypes[] = {"nfs",   "nfs4", "cifs", "smb3",
                                        "smbfs", "9p",   "afs",  "fuse.sshfs"};
    for (const QByteArray& t : kTypes) {
        if (type == t)
            return true;
    }
    return false;
}

// "//server/docs" or "server:/export/docs" -> "docs".
QString shareNameOf(const QByteArray& device) {
    QString d = QString::fromLocal8Bit(device);
    while (d.endsWith(QLatin1Char('/')))
        d.chop(1);
    // Keeps what follows the later of the last '/' and the last ':'; with neither, cut is -1 and
    // the whole string stays.
    const qsizetype cut =
        std::max(d.lastIndexOf(QLatin1Char('/')), d.lastIndexOf(QLatin1Char(':')));
    return d.mid(cut + 1);
}

} // namespace

QList<DriveInfo> DriveProvider::drives() {
    QList<DriveInfo> list;
    const auto volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& v : volumes) {
        if (!v.isValid())
            continue;
        DriveInfo d;
        d.root = QDir::cleanPath(v.rootPath());
        d.network = isNetworkFileSystem(v.fileSystemType());
        // A network volume gets only its share name; a local one gets its label, and only when it
        // is ready.
        if (d.network)
            d.shareName = shareNameOf(v.device());
        else if (v.isReady())
            d.volumeName = v.name();
        list << d;
    }
    return list;
}

DriveProvider& driveProvider() {
    static DriveProvider system;
    DriveProvider* p = installed();
    return p ? *p : system;
}

DriveProvider* installService(DriveProvider* provider) {
    DriveProvider* old = installed();
    installed() = provider;
    return old;
}
