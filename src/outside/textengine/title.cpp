#include "outside/textengine/title.h"

#include "host/error.h"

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
    h = h >= 0x3FFFFFFF ? 1 : h + 1;
    return h;
}

} // namespace

void raiseViewerError(int code, const QString& description) {
    throw host::Error(host::makeErrorNumber(code),
                      QStringLiteral("(%1) %2").arg(code).arg(description),
                      QStringLiteral("Medview"));
}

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

int topicKindOfPart(int part) {
    if (part >= 0x100 && part <= 0x1FF)
        return kTopicSummary;
    if (part >= 0x400 && part <= 0x7FF)
        return kTopicNotes;
    return kTopicText;
}

int startPartOfKind(int kind) {
    switch (kind) {
    case kTopicSummary:
        return 0x100;
    case kTopicNotes:
        return 0x400;
    default:
        return 0;
    }
}

Title::Title(QString path, std::unique_ptr<TitleReader> reader)
    : m_path(std::move(path)), m_reader(std::move(reader)) {}

Title::~Title() {
    registry().remove(m_handle);
}

std::shared_ptr<Title> Title::open(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    std::unique_ptr<TitleReader> reader;
    try {
        reader = std::make_unique<TitleReader>(path);
    } catch (const host::Error&) {
        return nullptr; // unreadable or foreign: the title stays closed
    }
    std::shared_ptr<Title> t(new Title(path, std::move(reader)));
    do {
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
    const qint32 doc = *address >> 12;
    const int part = *address & 0xFFF;
    try {
        if (doc < 0 || !m_reader->hasDocument(doc))
            return kAddrNoDocument;
        const int kind = topicKindOfPart(part);
        if (!m_reader->hasTopic(doc, kind))
            return kAddrNoTopic;
        const auto offset = m_reader->anchorOffset(doc, part);
        if (offset)
            return makeViewerAddress(kind, *offset);
        // A topic's start needs no anchor of its own.
        return part == startPartOfKind(kind) ? makeViewerAddress(kind, 0) : kAddrNoAnchor;
    } catch (const host::Error&) {
        // The conversions answer, they do not raise: unreadable data is an absent place.
        return kAddrNoTopic;
    }
}

} // namespace outside
