#pragma once
// A base is built whole in a folder beside its output, then moved in: a build that fails
// or is killed leaves the previous base exactly as it was.
#include <QString>
#include <QStringList>

namespace mkbase {

// The build folder for outDir: "<parent>/.<name>.part". One left by a killed build is
// removed when the next build starts; the folder is removed again unless committed.
class StagedOutput {
public:
    // The entries of a base in its folder; anything else in the output folder is left alone
    // (the build system keeps its own files beside the sample base).
    static QStringList baseEntries();

    explicit StagedOutput(const QString& outDir); // throws Failure
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Where the build writes: an empty folder.
    const QString& path() const { return m_stage; }

    // Replaces entries of the output folder with the built ones (an entry the build did
    // not make is removed from the output). On failure the output is put back as it was
    // and Failure is thrown.
    void commit(const QStringList& entries = baseEntries());

private:
    QString m_out;
    QString m_stage;
};

} // namespace mkbase
