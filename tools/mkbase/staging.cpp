#include "staging.h"

#include "model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mkbase {

namespace {

[[noreturn]] void fail(const QString& where, const QString& what) {
    throw Failure(SourcePos{where, 0, {}}, what);
}

bool present(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void removeEntry(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (present(path))
        QFile::remove(path);
}

// rename(2): a folder moves whole, in one step, and never by copying.
bool moveEntry(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

QStringList StagedOutput::baseEntries() {
    return {QStringLiteral("talmora.db"), QStringLiteral("media"), QStringLiteral("templates")};
}

StagedOutput::StagedOutput(const QString& outDir) {
    QFileInfo out(QDir::cleanPath(QFileInfo(outDir).absoluteFilePath()));
    // A link to the output folder: build beside the folder itself, so that moving in
    // stays within one file system.
    if (out.exists() && !out.canonicalFilePath().isEmpty())
        out = QFileInfo(out.canonicalFilePath());
    if (out.fileName().isEmpty())
        fail(outDir, QStringLiteral("dossier de sortie invalide"));
    m_out = out.absoluteFilePath();
    const QString parent = out.absolutePath();
    if (!QDir().mkpath(parent))
        fail(parent, QStringLiteral("dossier impossible à créer"));
    m_stage = parent + QStringLiteral("/.") + out.fileName() + QStringLiteral(".part");
    removeEntry(m_stage); // left by a build that was killed
    if (present(m_stage) || !QDir().mkdir(m_stage))
        fail(m_stage, QStringLiteral("dossier de construction impossible à créer"));
}

StagedOutput::~StagedOutput() {
    removeEntry(m_stage);
}

void StagedOutput::commit(const QStringList& entries) {
    if (!QDir().mkpath(m_out))
        fail(m_out, QStringLiteral("dossier de sortie impossible à créer"));
    const QString old = m_stage + QStringLiteral("/.old");
    if (!QDir().mkpath(old))
        fail(old, QStringLiteral("dossier impossible à créer"));
    QStringList movedOut, movedIn;
    auto undo = [&](const QString& what) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        for (const QString& e : movedIn)
            moveEntry(m_out + QLatin1Char('/') + e, m_stage + QLatin1Char('/') + e);
        for (const QString& e : movedOut)
            moveEntry(old + QLatin1Char('/') + e, m_out + QLatin1Char('/') + e);
        fail(what,
             QStringLiteral("impossible de mettre la nouvelle base en place (%1)").arg(reason));
    };
    // The old entries go aside first, then the new ones come in: a few renames, where a
    // failure puts everything back.
    for (const QString& e : entries) {
        const QString target = m_out + QLatin1Char('/') + e;
        if (!present(target))
            continue;
        if (!moveEntry(target, old + QLatin1Char('/') + e))
            undo(target);
        movedOut << e;
    }
    for (const QString& e : entries) {
        const QString built = m_stage + QLatin1Char('/') + e;
        if (!present(built))
            continue;
        if (!moveEntry(built, m_out + QLatin1Char('/') + e))
            undo(built);
        movedIn << e;
    }
    removeEntry(m_stage);
}

} // namespace mkbase
