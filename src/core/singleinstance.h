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
    // True when this process now holds the lock; false when another reader runs.
    // A lock left by a reader that died is taken over, and so is a lock whose owner
    // cannot be read from it (empty or damaged) once it is a few seconds old.
    bool acquire();
    QString fileName() const { return m_lock ? m_lock->fileName() : QString(); }

private:
    std::unique_ptr<QLockFile> m_lock;
};
