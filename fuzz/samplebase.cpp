/*
 * Opens the sample content base once per process and gives every caller the same shared instance:
 * the file named in TALMORA_SAMPLE_DB when it exists, else one built from the sample sources.
 */
#include "samplebase.h"

#include "compiler.h"
#include "entries.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace fuzz {

outside::BasePtr sampleBase(const char* target) {
    // Runs on the first call only, so a failed build is reported under the first caller's target
    // name.
    static const outside::BasePtr base = [target] {
        QString db = qEnvironmentVariable("TALMORA_SAMPLE_DB");
        static QTemporaryDir built;
        if (db.isEmpty() || !QFileInfo(db).isFile()) {
            try {
                mkbase::buildFromSources(QStringLiteral(TALMORA_SOURCE_DIR "/sample"),
                                         built.path());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                fail(target, "the sample base could not be built");
            }
            db = built.filePath(QStringLiteral("talmora.db"));
        }
        auto b = std::make_shared<outside::BaseData>();
        b->open(db);
        return b;
    }();
    return base;
}

} // namespace fuzz
