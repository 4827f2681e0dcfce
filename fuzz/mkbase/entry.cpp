// One more content source beside the sample's, as talmora-mkbase takes it: decoded,
// read, compiled and checked with the rest. A fault is a Failure naming the file, the
// line and the entry; any other way out is a crash of the builder.
#include "entries.h"

#include "compiler.h"
#include "reader.h"

#include <cstdio>

namespace fuzz {

namespace {

// The sample's sources, read and compiled once: the fuzzed one joins a base that is
// otherwise whole, so the checks of the base as a whole are reached too.
const mkbase::Model& sampleModel() {
    static const mkbase::Model model = [] {
        mkbase::Model m;
        try {
            mkbase::readSources(QStringLiteral(TALMORA_SOURCE_DIR "/sample"), m);
            mkbase::compileModel(m);
        } catch (const mkbase::Failure& f) {
            std::fprintf(stderr, "%s\n", f.text().toUtf8().constData());
            fail("mkbase", "the sample sources do not read");
        }
        return m;
    }();
    return model;
}

} // namespace

void mkbase(const uint8_t* data, size_t size) {
    const std::optional<QString> text =
        mkbase::decodeSource(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!text)
        return; // refused before reading
    const mkbase::Model& sample = sampleModel();
    mkbase::Model model = sample;
    try {
        mkbase::readSourceText(QStringLiteral("content/zz-fuzz.txt"), *text, model);
        // Only the documents of the fuzzed source are compiled (the sample's already are).
        mkbase::Model added;
        for (auto it = model.docs.cbegin(); it != model.docs.cend(); ++it)
            if (!sample.docs.contains(it.key()))
                added.docs.insert(it.key(), it.value());
        mkbase::compileModel(added);
        model.docs.insert(added.docs);
        mkbase::checkModel(model);
    } catch (const mkbase::Failure&) {
        // A refusal, as the tool reports it.
    }
}

} // namespace fuzz
