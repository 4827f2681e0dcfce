/*
 * Builds document addresses from a document number and a 12-bit part, converts them to and from
 * the text engine's context strings, and scrolls a viewer to one.
 */
#include "core/docaddress.h"

#include "host/error.h"
#include "outside/textengine/medview.h"
#include "outside/textengine/title.h"

namespace {
constexpr qint32 kMinDocNumber = -524288;
constexpr qint32 kMaxDocNumber = 524287;
} // namespace

qint32 MakeDocAddress(qint32 docNumber, qint32 part) {
    // The product must stay a 32-bit value: a wider number would wrap into another
    // document's address.
    if (docNumber < kMinDocNumber || docNumber > kMaxDocNumber)
        throw host::Error(kErrOverflow, QStringLiteral("Dépassement de capacité"));
    // Example: document 3, part 5 gives 3 * 4096 + 5 = 12293; only part's low 12 bits count, so
    // part 4097 adds 1. The bounds are the widest that fit: 524287 * 4096 + 4095 = 2147483647.
    return static_cast<qint32>(static_cast<qint64>(docNumber) * 4096 + (part & 0xFFF));
}

QString ContextStringFromAddress(qint32 address) {
    return outside::contextStringOf(address);
}

QString DocContextString(qint32 docNumber, qint32 part) {
    return ContextStringFromAddress(MakeDocAddress(docNumber, part));
}

qint32 AddressFromContextString(qint32 titleHandle, const QString& context) {
    const qint32 va = outside::vaMVConvertContextString(titleHandle, context);
    // A negative answer means the title knows no such context string.
    if (va < 0)
        throw host::Error(kErrBadContextString,
                          QStringLiteral("Context String invalide : ") + context);
    return va;
}

void ScrollViewerToAddress(outside::Medview* viewer, qint32 address, bool bothPanes) {
    if (!viewer)
        return;
    const QString context = ContextStringFromAddress(address);
    const qint32 target = outside::addrMVConvertContextString(viewer->TitleHandle(), context);
    // An address the title cannot resolve is skipped without an error.
    if (target < 0)
        return;
    qint32 errorCode = 0;
    qint32 result = outside::fMVScrollToAddr(viewer->ScrollingPane(), target, errorCode);
    // The non-scrolling pane is scrolled only when both panes were asked for and the first scroll
    // answered 1; the option is reset only after a successful scroll.
    if (result == 1 && bothPanes)
        result = outside::fMVScrollToAddr(viewer->NonScrollingPane(), target, errorCode);
    if (result == 1)
        viewer->setOption18(0);
}
