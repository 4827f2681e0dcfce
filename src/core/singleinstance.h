#pragma once
// One running reader per user: a lock file in the user's runtime folder, held
// for the whole run.
#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance {
public:
    // Path of the lock file: the user's runtime folder (another folder for tests).
    explicit SingleInstance(const QString& folder = QString());
    // True when this process now holds the lock; false when another reader runs or the
    // lock cannot be taken (then refusal() says why). A lock left by a reader that died is
    // taken over, and so is a lock whose owner cannot be read from it (empty or damaged)
    // once it is a few seconds old. Never waits: whatever stands at the lock's path (a
    // folder, a FIFO, a link) is looked at without being opened.
    bool acquire();
    // Empty when the last acquire() succeeded or found another reader of this machine
    // running; otherwise the French reason the reader cannot start, naming what to remove.
    QString refusal() const { return m_refusal; }
    QString fileName() const { return m_lock ? m_lock->fileName() : QString(); }

private:
    bool refuse(const QString& why);

    std::unique_ptr<QLockFile> m_lock;
    QString m_refusal;
};
