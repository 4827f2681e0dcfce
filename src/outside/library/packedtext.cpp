#include "outside/library/packedtext.h"

#include <QStringDecoder>
#include <memory>

#include <zstd.h>

namespace outside {

QByteArray packText(QStringView text, int level) {
    // One context per thread: the builder packs topics on every core.
    thread_local std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> cctx(ZSTD_createCCtx(),
                                                                         ZSTD_freeCCtx);
    const QByteArray utf8 = text.toUtf8();
    ZSTD_CCtx_reset(cctx.get(), ZSTD_reset_session_and_parameters);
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
    return out;
}

std::optional<QString> unpackText(QByteArrayView packed) {
    const unsigned long long size =
        ZSTD_getFrameContentSize(packed.data(), static_cast<size_t>(packed.size()));
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN ||
        size > static_cast<unsigned long long>(kMaxUnpackedBytes))
        return std::nullopt;
    // One frame exactly: trailing bytes mean the blob is not what the builder wrote.
    if (ZSTD_findFrameCompressedSize(packed.data(), static_cast<size_t>(packed.size())) !=
        static_cast<size_t>(packed.size()))
        return std::nullopt;
    QByteArray utf8(static_cast<qsizetype>(size), Qt::Uninitialized);
    const size_t n = ZSTD_decompress(utf8.data(), static_cast<size_t>(utf8.size()), packed.data(),
                                     static_cast<size_t>(packed.size()));
    if (ZSTD_isError(n) || n != size)
        return std::nullopt;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(utf8);
    if (decode.hasError())
        return std::nullopt;
    return text;
}

} // namespace outside
