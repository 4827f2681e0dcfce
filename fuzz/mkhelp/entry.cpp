// A help page as talmora-mkhelp checks it, among the pages and resources of the real help.
#include "entries.h"

#include "helpcompiler.h"

#include <QDir>
#include <QFileInfo>

namespace fuzz {

void mkhelp(const uint8_t* data, size_t size) {
    static QStringList pages, resources;
    static const bool listed = [] {
        const QDir dir(QStringLiteral(TALMORA_SOURCE_DIR "/resources/help"));
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name)) {
            if (f.suffix() == QLatin1String("htm"))
                pages << f.completeBaseName();
            else
                resources << f.fileName();
        }
        return !pages.isEmpty();
    }();
    check(listed, "mkhelp", "the help pages are missing");
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)mkhelp::checkPage(QStringLiteral("fuzz.htm"), html, pages, resources);
}

} // namespace fuzz
