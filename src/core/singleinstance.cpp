#include "core/singleinstance.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// A lock whose owner cannot be read back (an empty or damaged file) may be one that a
// reader starting at this very moment is still writing; older than this, it is stale.
constexpr int kUnknownOwnerStaleMs = 5000;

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

bool SingleInstance::acquire() {
    if (m_lock->isLocked() || m_lock->tryLock(0))
        return true;
    if (m_lock->error() != QLockFile::LockFailedError)
        return false;
    qint64 pid = 0;
    QString host, application;
    if (m_lock->getLockInfo(&pid, &host, &application))
        return false; // an owner that QLockFile found alive: another reader runs
    // No owner to ask: judged by its age alone, which QLockFile does with a stale time.
    m_lock->setStaleLockTime(kUnknownOwnerStaleMs);
    const bool taken = m_lock->tryLock(0);
    m_lock->setStaleLockTime(0);
    return taken;
}
