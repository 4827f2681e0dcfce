// An archive file (*.qz) opened over the sample base: it is refused with 105 and leaves the
// archive empty, or it is read, and then saved and read again into another archive alike.
#include "entries.h"
#include "samplebase.h"

#include "host/error.h"
#include "outside/library/archivefolder.h"
#include "outside/library/errors.h"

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
    // The bytes are read as a file's, and the archive saved as its bytes: a file written and
    // synced per input would cost the target most of its time.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    auto base = sampleBase("archive");
    outside::ArchiveFolder root(base);
    try {
        root.OpenRead(QStringLiteral("in.qz"), outside::ArchiveFolder::ReadBytes(bytes));
    } catch (const host::Error& e) {
        check(e.code() == outside::code::ArchiveFile, "archive", "a refusal other than 105");
        check(root.Count() == 0 && root.FolderCount() == 0 && root.Title().isEmpty() &&
                  !root.Modified(),
              "archive", "a refused file left something in the archive");
        return;
    }
    const QString read = shape(root);
    // As SaveAs writes it to out.qz, then read again into another archive.
    const QByteArray saved = root.FileBytes(QStringLiteral("out"));
    check(saved.size() <= outside::ArchiveFolder::kMaxFileBytes, "archive",
          "an archive that was read is too large to be saved");
    try {
        outside::ArchiveFolder again(base);
        again.OpenRead(QStringLiteral("out.qz"), outside::ArchiveFolder::ReadBytes(saved));
        check(shape(again) == read, "archive", "saved and read again, the archive changed");
        check(again.Title() == QStringLiteral("out"), "archive", "the title saved is not read");
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
        fail("archive", "an archive that was read could not be saved and read again");
    }
}

} // namespace fuzz
