/*
 * Serves topics, anchors and addresses of a title from a shared BaseData. GetTopic and HasTopic
 * query topic rows, and a missing row that the ranking data says the writer gave becomes damage
 * (2002) rather than an absent topic. Anchors come from one row per block of documents, checked
 * against a keyed checksum and decoded into a one-document cache keyed by document id and base
 * generation. AnchorOffset, Anchors and Address all read through that cache, so const methods fill
 * it.
 */
#include "outside/library/topicstore.h"

#include "outside/library/checksum.h"
#include "outside/library/errors.h"
#include "outside/library/htmltext.h"
#include "outside/library/packedrows.h"
#include "outside/library/packedtext.h"
#include "outside/library/rank.h"
#include "outside/library/sqlite.h"

#include <algorithm>

namespace outside {

std::shared_ptr<TopicStore> TopicStore::Open(const QString& titlePath) {
    auto base = std::make_shared<BaseData>();
    try {
        base->open(titlePath);
    } catch (const host::Error& e) {
        QString why = e.description();
        // Drops the six-character "(104) " prefix so the message carries no inner number: "(104)
        // X" gives "Titre inutilisable : X".
        if (why.startsWith(QStringLiteral("(104) ")))
            why = why.mid(6);
        raise(code::NotATitle, QStringLiteral("Titre inutilisable : ") + why);
    }
    return std::make_shared<TopicStore>(std::move(base));
}

// 0x100-0x1FF gives 1, 0x400-0x7FF gives 2, any other value, negatives included, gives 0; e.g.
// 0x105 -> 1, 0x450 -> 2, 0x200 -> 0.
int TopicStore::TopicKindOfPart(int part) {
    if (part >= 0x100 && part <= 0x1FF)
        return 1;
    if (part >= 0x400 && part <= 0x7FF)
        return 2;
    return 0;
}

namespace {

[[noreturn]] void unreadableText(qint32 docId) {
    raise(code::NotATitle,
          QStringLiteral("Texte du document %1 illisible : la base de contenu est endommagée.")
              .arg(docId));
}

} // namespace

void TopicStore::checkAbsent(qint32 docId, int topicKind) const {
    // The ranking data says which topics the writer gave the document: one it gave whose row
    // is gone is damage, never a document without that topic.
    if (m_base->rankData().holdsTopic(docId, topicKind))
        unreadableText(docId);
}

std::optional<Topic> TopicStore::GetTopic(qint32 docId, int topicKind) const {
    // The fourth column is 1 only when the heading is stored as text; otherwise it is a packed
    // blob or NULL.
    auto q = m_base->query("SELECT heading, body, plain, typeof(heading) = 'text' FROM topic "
                           "WHERE doc_id = ?1 AND kind = ?2");
    q->bind(1, docId).bind(2, topicKind);
    if (!q->step()) {
        checkAbsent(docId, topicKind);
        return std::nullopt;
    }
    Topic t;
    t.docId = docId;
    t.kind = topicKind;
    auto damaged = [docId] { unreadableText(docId); };
    // A nonzero id from packDictionaryId means the blob needs that shared dictionary; a text that
    // does not unpack is damage.
    auto unpacked = [&](int column) {
        const QByteArray packed = q->blob(column);
        const unsigned needs = packDictionaryId(packed);
        const auto dictionary = needs ? m_base->packDictionary(needs) : nullptr;
        auto text = unpackText(packed, dictionary.get());
        if (!text)
            damaged();
        return *text;
    };
    // A short heading is stored as text, a longer one packed; '' stands for the title's.
    if (q->integer(3)) {
        t.heading = q->text(0);
        // An empty text heading stands for the title's heading, so the document's row must exist.
        if (t.heading.isEmpty()) {
            const auto row = m_base->findRow(docId);
            if (!row)
                damaged();
            t.heading = titleHeading(row->title);
        }
    } else if (!q->isNull(0)) {
        t.heading = unpacked(0);
    }
    t.body = unpacked(1);
    // With no stored plain text it is derived from the body, which keeps anchor offsets counting
    // in plainTextOfHtml(body).
    t.plain = q->isNull(2) ? plainTextOfHtml(t.body) : unpacked(2);
    return t;
}

bool TopicStore::HasTopic(qint32 docId, int topicKind) const {
    auto q = m_base->query("SELECT 1 FROM topic WHERE doc_id = ?1 AND kind = ?2");
    q->bind(1, docId).bind(2, topicKind);
    if (q->step())
        return true;
    checkAbsent(docId, topicKind);
    return false;
}

const QVector<Anchor>& TopicStore::anchorsOf(qint32 docId) const {
    // A hit needs both the same document and the same base generation; otherwise the list is read
    // again.
    if (m_anchors.docId == docId && m_anchors.generation == m_base->generation())
        return m_anchors.byPart;
    // Cleared before reading, so a read that raises leaves no matching docId behind and the next
    // call retries.
    m_anchors.docId = -1;
    m_anchors.byPart.clear();
    auto damaged = [this, docId] {
        m_anchors.byPart.clear();
        raise(code::NotATitle, QStringLiteral("Ancres du document %1 illisibles : la "
                                              "base de contenu est endommagée.")
                                   .arg(docId));
    };
    // A negative id is cached as having no anchors.
    if (docId >= 0) {
        const qint64 block = docId / kAnchorBlockDocs;
        // The block's row, or the next one: every block up to the last document's has its
        // row, so that one missing is damage, not a document without anchors.
        auto q = m_base->query(
            "SELECT anchors, sum, block FROM anchor WHERE block >= ?1 ORDER BY block LIMIT 1");
        q->bind(1, block);
        const bool found = q->step();
        // A found row for a later block means this block's row is missing; no row at all is damage
        // only when the document exists.
        if ((found && q->int64(2) != block) || (!found && m_base->findRow(docId)))
            damaged();
        if (found) {
            const QByteArray anchors = q->blob(0);
            const auto seed = m_base->sumSeed();
            // A block not the writer's would read as other anchors, or as none.
            const bool sound =
                seed && !q->isNull(1) &&
                matchesStoredChecksum(keyedChecksum(*seed, block, anchors.constData(),
                                                    static_cast<size_t>(anchors.size())),
                                      q->int64(1));
            // readAnchors appends each part and offset it decodes for docId; a false return is
            // damage.
            if (!sound || !readAnchors(anchors, block, docId, [this](qint32, int part, int offset) {
                    m_anchors.byPart.append({part, offset});
                }))
                damaged();
        }
    }
    // Set only after a full read, so the cache never claims a half-read list.
    m_anchors.docId = docId;
    m_anchors.generation = m_base->generation();
    return m_anchors.byPart;
}

qint32 TopicStore::AnchorOffset(qint32 docId, int part) const {
    // Parts outside 0-0xFFF are not parts of an address.
    if (part < 0 || part > 0xFFF)
        return -1;
    const QVector<Anchor>& anchors = anchorsOf(docId);
    // Binary search by part, relying on the part order that anchorsOf's contract gives.
    const auto at = std::lower_bound(anchors.begin(), anchors.end(), part,
                                     [](const Anchor& a, int p) { return a.part < p; });
    if (at != anchors.end() && at->part == part)
        return at->offset;
    // Parts 0x000 and 0x100 stand at offset 0 when their topic exists but the base gives them no
    // anchor.
    if ((part == 0 || part == 0x100) && HasTopic(docId, TopicKindOfPart(part)))
        return 0;
    return -1;
}

QVector<Anchor> TopicStore::Anchors(qint32 docId, int topicKind) const {
    QVector<Anchor> out;
    for (const Anchor& a : anchorsOf(docId))
        if (TopicKindOfPart(a.part) == topicKind)
            out.append(a);
    // By offset, ties by part, so anchors at the same place keep a fixed order.
    std::sort(out.begin(), out.end(), [](const Anchor& a, const Anchor& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.part < b.part;
    });
    return out;
}

qint32 TopicStore::Address(qint32 docId, int part) const {
    const qint32 offset = AnchorOffset(docId, part);
    // The topic must exist too; e.g. part 0x405 at offset 120 gives kind 2 and address (2 << 28) |
    // 120 = 0x20000078.
    if (offset < 0 || !HasTopic(docId, TopicKindOfPart(part)))
        return -1;
    return MakeAddress(TopicKindOfPart(part), offset);
}

bool TopicStore::DocumentInfo(qint32 docId, QString& title, int& type) const {
    auto row = m_base->findRow(docId);
    if (!row)
        return false;
    title = row->title;
    type = row->type;
    return true;
}

QHash<int, QString> TopicStore::DiscFolders() const {
    QHash<int, QString> folders;
    for (auto it = m_base->discs().cbegin(); it != m_base->discs().cend(); ++it) {
        try {
            // A disc whose root raises maps to "" instead of failing the whole map.
            folders.insert(it.key(), m_base->discRoot(it.key()));
        } catch (const host::Error&) {
            folders.insert(it.key(), QString());
        }
    }
    return folders;
}

} // namespace outside
