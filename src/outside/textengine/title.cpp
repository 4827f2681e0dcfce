/*
 * Opens content base files as shared titles, each known by a small integer handle in a
 * process-wide registry of weak pointers, so fromHandle finds a title only while something still
 * holds it, and the destructor drops its entry. convert parses a context string and splits it into
 * document and part. It then asks the topic store for the document, the part's topic and its
 * anchor, and answers with the negative kAddr value of the first step that fails.
 */
#include "outside/textengine/title.h"

#include "host/error.h"
#include "host/hex.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace outside {
namespace {

QHash<qint32, std::weak_ptr<Title>>& registry() {
    static QHash<qint32, std::weak_ptr<Title>> r;
    return r;
}

qint32 nextHandle() {
    static qint32 h = 0;
    // Handles run from 1 to 0x3FFFFFFF and then start again at 1, so 0, the value of a title not
    // yet registered, is never given out.
    h = h >= 0x3FFFFFFF ? 1 : h + 1;
    return h;
}

} // namespace

std::optional<qint32> parseContextString(const QString& context) {
    static const QRegularExpression re(QStringLiteral("^0[xX]([0-9A-Fa-f]{8})$"));
    const auto m = re.match(context);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const quint32 v = m.captured(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return static_cast<qint32>(v);
}

QString contextStringOf(qint32 address) {
    return QStringLiteral("0x") + host::hex8(address);
}

Title::Title(QString path, std::shared_ptr<TopicStore> store)
    : m_path(std::move(path)), m_store(std::move(store)) {}

Title::~Title() {
    registry().remove(m_handle);
}

std::shared_ptr<Title> Title::open(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    std::shared_ptr<TopicStore> store;
    try {
        store = TopicStore::Open(path);
    } catch (const host::Error&) {
        return nullptr; // unreadable or foreign: the title stays closed
    }
    std::shared_ptr<Title> t(new Title(path, std::move(store)));
    do {
        // A handle comes round again only after the counter wraps; the loop skips any handle still
        // held by an open title.
        t->m_handle = nextHandle();
    } while (registry().contains(t->m_handle));
    registry().insert(t->m_handle, t);
    return t;
}

std::shared_ptr<Title> Title::fromHandle(qint32 handle) {
    return registry().value(handle).lock();
}

QString Title::folder() const {
    return QFileInfo(m_path).absolutePath();
}

qint32 Title::convert(const QString& context) {
    const auto address = parseContextString(context);
    if (!address)
        return kAddrMalformed;
    // Example: 0x00003402 gives document 3 (the bits above the low twelve) and part 0x402.
    const qint32 doc = *address >> 12;
    const int part = *address & 0xFFF;
    try {
        QString title;
        int type = 0;
        if (doc < 0 || !m_store->DocumentInfo(doc, title, type))
            return kAddrNoDocument;
        const int kind = TopicStore::TopicKindOfPart(part);
        if (!m_store->HasTopic(doc, kind))
            return kAddrNoTopic;
        const qint32 offset = m_store->AnchorOffset(doc, part);
        return offset < 0 ? kAddrNoAnchor : TopicStore::MakeAddress(kind, offset);
    } catch (const host::Error&) {
        // The conversions answer, they do not raise: unreadable data is an absent place.
        return kAddrNoTopic;
    }
}

} // namespace outside
