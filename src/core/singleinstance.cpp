#include "core/singleinstance.h"

#include "outside/library/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <sys/stat.h>

namespace {

// A lock whose owner cannot be read back (an empty or damaged file) may be one that a
// reader starting at this very moment is still writing; older than this, it is stale.
constexpr int kUnknownOwnerStaleMs = 5000;
// A lock of ours is a few short lines; more than this is not read.
constexpr qint64 kMaxLockBytes = 4096;

// Nothing at path, or a regular file: what the lock may be. A link is not followed.
bool absentOrRegular(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    return S_ISREG(st.st_mode);
}

// The machine named in a lock file (its third line), "" when it cannot be read. Opened
// only as a regular file and never waiting.
QString lockHost(const QString& path) {
    QFile f(path);
    if (!outside::openRegularFile(f))
        return QString();
    const QList<QByteArray> lines = f.read(kMaxLockBytes).split('\n');
    if (lines.size() < 3)
        return QString();
    bool ok = false;
    if (lines[0].trimmed().toLongLong(&ok) <= 0 || !ok)
        return QString();
    return QString::fromUtf8(lines[2].trimmed());
}

} // namespace

SingleInstance::SingleInstance(const QString& folder) {
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_lock = std::make_unique<QLockFile>(QDir(dir).filePath(QStringLiteral("talmora.lock")));
    // Held for the whole run: only a dead owner makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
}

bool SingleInstance::refuse(const QString& why) {
    m_refusal = why;
    return false;
}

bool SingleInstance::acquire() {
    m_refusal.clear();
    if (m_lock->isLocked())
        return true;
    const QString path = m_lock->fileName();
    // QLockFile reads whatever stands at its path, and at the path of its own helper
    // lock: a FIFO there would keep it waiting for ever, a folder would never go.
    for (const QString& p : {path, path + QStringLiteral(".rmlock")})
        if (!absentOrRegular(p))
            return refuse(QStringLiteral("CD-Talmora ne peut pas démarrer : « %1 » n'est pas "
                                         "un fichier de verrou ordinaire (dossier, tube ou "
                                         "lien). Supprimez-le, puis relancez CD-Talmora.")
                              .arg(QDir::toNativeSeparators(p)));
    // A lock from another machine (a runtime folder shared or copied): whether its reader
    // still runs cannot be known from here, so it is neither taken nor obeyed in silence.
    const QString host = lockHost(path);
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return refuse(QStringLiteral("CD-Talmora ne peut pas démarrer : le fichier de verrou "
                                     "« %1 » a été posé par CD-Talmora sur l'ordinateur « %2 ». "
                                     "Si CD-Talmora ne fonctionne plus sur cet ordinateur, "
                                     "supprimez ce fichier, puis relancez CD-Talmora.")
                          .arg(QDir::toNativeSeparators(path), host));
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() != QLockFile::LockFailedError)
        return refuse(QStringLiteral("CD-Talmora ne peut pas démarrer : impossible de créer le "
                                     "fichier de verrou « %1 ». Vérifiez que le dossier « %2 » "
                                     "existe et vous est accessible en écriture.")
                          .arg(QDir::toNativeSeparators(path),
                               QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    qint64 pid = 0;
    QString owner, application;
    if (m_lock->getLockInfo(&pid, &owner, &application))
        return false; // an owner that QLockFile found alive: another reader runs
    // No owner to ask: judged by its age alone, which QLockFile does with a stale time.
    m_lock->setStaleLockTime(kUnknownOwnerStaleMs);
    const bool taken = m_lock->tryLock(0);
    m_lock->setStaleLockTime(0);
    return taken;
}
