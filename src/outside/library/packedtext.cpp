#include "outside/library/packedtext.h"

#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#define ZDICT_STATIC_LINKING_ONLY
#define ZSTD_STATIC_LINKING_ONLY
#include <zdict.h>
#include <zstd.h>

namespace outside {

std::shared_ptr<const PackDictionary> PackDictionary::load(const QByteArray& content) {
    return make(content, true);
}

std::shared_ptr<const PackDictionary> PackDictionary::loadForUnpacking(const QByteArray& content) {
    return make(content, false);
}

std::shared_ptr<const PackDictionary> PackDictionary::make(const QByteArray& content,
                                                           bool packing) {
    const unsigned id =
        ZSTD_getDictID_fromDict(content.constData(), static_cast<size_t>(content.size()));
    if (id == 0)
        return nullptr; // not a dictionary of ours (a raw one has no id)
    std::shared_ptr<PackDictionary> d(new PackDictionary);
    d->m_content = content;
    d->m_id = id;
    static std::atomic<quint64> loaded{0};
    d->m_serial = ++loaded;
    if (packing)
        d->m_pack =
            ZSTD_createCDict(content.constData(), static_cast<size_t>(content.size()), kPackLevel);
    // Each reading thread makes its own unpacking form of it (unpackTextTo): this one only
    // tells whether zstd can read it.
    ZSTD_DDict* unpack = ZSTD_createDDict(content.constData(), static_cast<size_t>(content.size()));
    const bool readable = unpack != nullptr;
    ZSTD_freeDDict(unpack);
    if ((packing && !d->m_pack) || !readable)
        return nullptr;
    return d;
}

PackDictionary::~PackDictionary() {
    ZSTD_freeCDict(m_pack);
}

QByteArray trainPackDictionary(const QList<QByteArray>& samples, qsizetype capacity) {
    QByteArray all;
    std::vector<size_t> sizes;
    for (const QByteArray& s : samples) {
        if (s.isEmpty())
            continue;
        all += s;
        sizes.push_back(static_cast<size_t>(s.size()));
    }
    // Below a hundred samples or ten times its size, a dictionary is not worth its room.
    if (sizes.size() < 100 || all.size() < 10 * capacity)
        return QByteArray();
    QByteArray dict(capacity, Qt::Uninitialized);
    // Single-threaded, fixed parameters: the same samples always give the same bytes.
    ZDICT_fastCover_params_t params{};
    // Segments of 100 bytes chosen by their 6-byte strings: on the realistic corpus the
    // topics pack 0.7 % smaller than with 200 and 8, the dictionary being as large.
    params.k = 100;
    params.d = 6;
    params.f = 20;
    params.steps = 0;
    params.nbThreads = 1;
    params.accel = 1;
    params.zParams.compressionLevel = kPackLevel;
    const size_t n = ZDICT_trainFromBuffer_fastCover(dict.data(), static_cast<size_t>(dict.size()),
                                                     all.constData(), sizes.data(),
                                                     static_cast<unsigned>(sizes.size()), params);
    if (ZDICT_isError(n))
        return QByteArray();
    dict.resize(static_cast<qsizetype>(n));
    // Every frame names its dictionary: an id below 256 takes one byte of it instead of
    // four. A base holds one dictionary, and a frame read with another one fails its
    // checksum, so the id need not be unique beyond that.
    const unsigned id = ZSTD_getDictID_fromDict(dict.constData(), static_cast<size_t>(n));
    qToLittleEndian<quint32>(1 + id % 255, dict.data() + 4);
    return dict;
}

namespace {

// zstd's magic number, the first four bytes of a frame, little-endian.
constexpr char kFrameMagic[4] = {'\x28', '\xB5', '\x2F', '\xFD'};
constexpr char kChecksumFlag = 0x04; // bit 2 of the frame header descriptor
// A frame's header is at most this long, its magic number included.
constexpr qsizetype kMostHeaderBytes = 18;

bool hasMagic(QByteArrayView packed) {
    return packed.size() >= 4 && std::memcmp(packed.data(), kFrameMagic, 4) == 0;
}

// A stored frame without its magic number: every stored blob is a frame, so the four bytes
// the same in each of them are left out (an older base's frames keep them). The frame is
// given back whole to zstd. A frame without its magic must carry a checksum (as the builder
// writes them): a damaged or foreign blob read as a frame is then still refused.
QByteArrayView wholeFrame(QByteArrayView packed, QByteArray& buffer) {
    if (hasMagic(packed))
        return packed;
    if (packed.isEmpty() || (packed[0] & kChecksumFlag) == 0)
        return {};
    buffer.resize(packed.size() + 4);
    std::memcpy(buffer.data(), kFrameMagic, 4);
    std::memcpy(buffer.data() + 4, packed.data(), static_cast<size_t>(packed.size()));
    return buffer;
}

} // namespace

unsigned packDictionaryId(QByteArrayView packed) {
    // The id is in the frame's header: only the header is made whole, on the stack.
    char header[kMostHeaderBytes];
    qsizetype n = 0;
    if (!hasMagic(packed)) {
        if (packed.isEmpty() || (packed[0] & kChecksumFlag) == 0)
            return 0;
        std::memcpy(header, kFrameMagic, 4);
        n = 4;
    }
    const qsizetype take = std::min(packed.size(), kMostHeaderBytes - n);
    std::memcpy(header + n, packed.data(), static_cast<size_t>(take));
    return ZSTD_getDictID_fromFrame(header, static_cast<size_t>(n + take));
}

namespace {

// The packing contexts not in use. A context keeps its tables from text to text, so they
// are kept for the next text instead of made again, until releasePackContexts. A text of
// more than kLongText bytes packed against a dictionary copies the dictionary's tables into
// its context (13 MB at kPackLevel), which zstd keeps until a hundred texts have not needed
// them: given texts of every length, each thread's context held that much most of an
// encyclopedia's build, and freeing them scattered holes through the heap. Long texts
// therefore get contexts of their own, a couple of them kept.
struct IdlePackContexts {
    static constexpr qsizetype kLongText = 32 * 1024; // zstd's for kPackLevel's strategy
    static constexpr size_t kLongKept = 2;
    std::mutex mutex;
    std::vector<ZSTD_CCtx*> contexts[2]; // for short texts, for long ones
    static void free(const std::vector<ZSTD_CCtx*> (&kept)[2]) {
        for (const auto& each : kept)
            for (ZSTD_CCtx* c : each)
                ZSTD_freeCCtx(c);
    }
    ~IdlePackContexts() { free(contexts); }
};

IdlePackContexts& idlePackContexts() {
    static IdlePackContexts idle;
    return idle;
}

// A context for one text, given back when done.
class PackContext {
public:
    explicit PackContext(qsizetype bytes) : m_long(bytes > IdlePackContexts::kLongText) {
        IdlePackContexts& idle = idlePackContexts();
        {
            std::lock_guard lock(idle.mutex);
            auto& kept = idle.contexts[m_long];
            if (!kept.empty()) {
                m_cctx = kept.back();
                kept.pop_back();
            }
        }
        if (!m_cctx)
            m_cctx = ZSTD_createCCtx();
    }
    ~PackContext() {
        IdlePackContexts& idle = idlePackContexts();
        {
            std::lock_guard lock(idle.mutex);
            auto& kept = idle.contexts[m_long];
            if (!m_long || kept.size() < IdlePackContexts::kLongKept) {
                kept.push_back(m_cctx);
                return;
            }
        }
        ZSTD_freeCCtx(m_cctx);
    }
    PackContext(const PackContext&) = delete;
    PackContext& operator=(const PackContext&) = delete;
    ZSTD_CCtx* get() const { return m_cctx; }

private:
    bool m_long;
    ZSTD_CCtx* m_cctx = nullptr;
};

} // namespace

void releasePackContexts() {
    IdlePackContexts& idle = idlePackContexts();
    std::vector<ZSTD_CCtx*> contexts[2];
    {
        std::lock_guard lock(idle.mutex);
        contexts[0].swap(idle.contexts[0]);
        contexts[1].swap(idle.contexts[1]);
    }
    IdlePackContexts::free(contexts);
}

QByteArray packText(QStringView text, int level, const PackDictionary* dictionary) {
    // The builder packs topics on every core: each call takes a context no other one uses.
    const QByteArray utf8 = text.toUtf8();
    const PackContext cctx(utf8.size());
    ZSTD_CCtx_reset(cctx.get(), ZSTD_reset_session_and_parameters);
    if (dictionary && dictionary->m_pack)
        ZSTD_CCtx_refCDict(cctx.get(), dictionary->m_pack);
    else
        ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_compressionLevel, level);
    // The checksum makes a damaged topic an error instead of a different text.
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_checksumFlag, 1);
    QByteArray out;
    out.resize(static_cast<qsizetype>(ZSTD_compressBound(static_cast<size_t>(utf8.size()))));
    const size_t n = ZSTD_compress2(cctx.get(), out.data(), static_cast<size_t>(out.size()),
                                    utf8.constData(), static_cast<size_t>(utf8.size()));
    // Only a bad level or a too small buffer fail, and neither can happen here.
    Q_ASSERT(!ZSTD_isError(n));
    out.resize(ZSTD_isError(n) ? 0 : static_cast<qsizetype>(n));
    Q_ASSERT(out.startsWith(QByteArrayView(kFrameMagic, 4)));
    out.remove(0, 4);
    return out;
}

namespace {

// The whole frame of a packed blob that unpackText may read (its magic number put back in
// buffer if need be), its text's size and the dictionary it needs; empty when it may not.
QByteArrayView readableFrame(QByteArrayView stored, const PackDictionary* dictionary,
                             QByteArray& buffer, size_t& size, unsigned& needed) {
    const QByteArrayView packed = wholeFrame(stored, buffer);
    if (packed.isEmpty())
        return {};
    const unsigned long long content =
        ZSTD_getFrameContentSize(packed.data(), static_cast<size_t>(packed.size()));
    if (content == ZSTD_CONTENTSIZE_ERROR || content == ZSTD_CONTENTSIZE_UNKNOWN ||
        content > static_cast<unsigned long long>(kMaxUnpackedBytes))
        return {};
    // One frame exactly: trailing bytes mean the blob is not what the builder wrote.
    if (ZSTD_findFrameCompressedSize(packed.data(), static_cast<size_t>(packed.size())) !=
        static_cast<size_t>(packed.size()))
        return {};
    // A frame packed against a dictionary is read with that one only.
    needed = ZSTD_getDictID_fromFrame(packed.data(), static_cast<size_t>(packed.size()));
    if (needed != 0 && (!dictionary || dictionary->id() != needed))
        return {};
    size = static_cast<size_t>(content);
    return packed;
}

ZSTD_DCtx* threadUnpacker() {
    thread_local std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> dctx(ZSTD_createDCtx(),
                                                                         ZSTD_freeDCtx);
    return dctx.get();
}

} // namespace

std::optional<QString> unpackText(QByteArrayView stored, const PackDictionary* dictionary) {
    QString text;
    if (!unpackTextTo(stored, dictionary, text))
        return std::nullopt;
    return text;
}

bool unpackTextTo(QByteArrayView stored, const PackDictionary* dictionary, QString& text) {
    thread_local QByteArray buffer;
    size_t size = 0;
    unsigned needed = 0;
    const QByteArrayView packed = readableFrame(stored, dictionary, buffer, size, needed);
    if (packed.isEmpty())
        return false;
    // The text is unpacked right after a copy of its dictionary's content: zstd then reads
    // the dictionary as the text's own beginning, and copies its matches there a third
    // faster than from a dictionary apart.
    struct Room {
        std::vector<char> bytes; // the dictionary's content, then the text's
        quint64 serial = 0;
        std::unique_ptr<ZSTD_DDict, size_t (*)(ZSTD_DDict*)> unpack{nullptr, ZSTD_freeDDict};
        std::vector<char> alone; // a text packed without a dictionary
    };
    thread_local Room room;
    auto grow = [](std::vector<char>& bytes, size_t least) {
        if (bytes.size() < least)
            bytes.resize(std::max(least, 2 * bytes.size()));
    };
    char* utf8 = nullptr;
    size_t n = 0;
    if (needed != 0) {
        const size_t before = static_cast<size_t>(dictionary->m_content.size());
        if (room.serial != dictionary->m_serial || room.bytes.size() < before + size) {
            room.unpack.reset();
            room.serial = 0;
            grow(room.bytes, before + size);
            std::memcpy(room.bytes.data(), dictionary->m_content.constData(), before);
            room.unpack.reset(ZSTD_createDDict_byReference(room.bytes.data(), before));
            if (!room.unpack)
                return false;
            room.serial = dictionary->m_serial;
        }
        utf8 = room.bytes.data() + before;
        n = ZSTD_decompress_usingDDict(threadUnpacker(), utf8, size, packed.data(),
                                       static_cast<size_t>(packed.size()), room.unpack.get());
    } else {
        grow(room.alone, size);
        utf8 = room.alone.data();
        n = ZSTD_decompressDCtx(threadUnpacker(), utf8, size, packed.data(),
                                static_cast<size_t>(packed.size()));
    }
    if (ZSTD_isError(n) || n != size)
        return false;
    // Each byte but those continuing a character begins a UTF-16 unit, and one of four bytes
    // a second: the text's length, known before it is made (never more than its bytes).
    if (size > static_cast<size_t>(kMaxTextChars)) {
        qsizetype units = 0;
        for (const char* p = utf8; p < utf8 + size; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            units += ((c & 0xC0) != 0x80) + (c >= 0xF0);
        }
        if (units > kMaxTextChars)
            return false;
    }
    // Decoded as unpackText decodes, straight into the room text already has.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text.resize(static_cast<qsizetype>(size));
    QChar* end = decode.appendToBuffer(text.data(), QByteArrayView(utf8, qsizetype(size)));
    text.resize(end - text.constData());
    return !decode.hasError();
}

} // namespace outside
