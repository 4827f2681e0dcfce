// An archive file (*.qz) opened over the sample base: it is refused with 105 and leaves the
// archive empty, or it is read, and then saved and read again into the same archive.
#include "entries.h"
#include "samplebase.h"

#include "host/error.h"
#include "outside/library/archivefolder.h"
#include "outside/library/errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace fuzz {

namespace {

QString shape(const outside::ArchiveFolder& f) {
    QString s;
    for (qint32 i = 0; i < f.Count(); ++i)
        s += QStringLiteral("%1@%2 ").arg(f.ItemID(i)).arg(f.ItemContext(i));
    for (qint32 i = 0; i < f.FolderCount(); ++i) {
        const auto sub = f.Folder(i);
        s += QStringLiteral("[%1 %2: %3] ").arg(sub->FolderType()).arg(sub->Name(), shape(*sub));
    }
    return s;
}

} // namespace

void archive(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.qz"));
    const QString out = dir.filePath(QStringLiteral("out.qz"));
    {
        QFile f(in);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "archive", "no temporary file");
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    auto base = sampleBase("archive");
    outside::ArchiveFolder root(base);
    try {
        root.Open(in);
    } catch (const host::Error& e) {
        check(e.code() == outside::code::ArchiveFile, "archive", "a refusal other than 105");
        check(root.Count() == 0 && root.FolderCount() == 0 && root.Title().isEmpty() &&
                  !root.Modified(),
              "archive", "a refused file left something in the archive");
        return;
    }
    const QString read = shape(root);
    try {
        root.SaveAs(out);
        outside::ArchiveFolder again(base);
        again.Open(out);
        check(shape(again) == read, "archive", "saved and read again, the archive changed");
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
        fail("archive", "an archive that was read could not be saved and read again");
    }
}

} // namespace fuzz
