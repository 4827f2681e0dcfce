/*
 * Packs vocabulary forms and document anchors into compact byte blocks and reads them back.
 * VocabularyPacker groups consecutive forms with the same phonetic key and prefix-codes each key
 * and normalised form against the previous one in the block. When adding a key would pass 990
 * bytes, it hands the block and its first key to m_emit. VocabularyReader undoes this one form per
 * next(), checking every length against the bytes left and a letter budget. AnchorPacker stores
 * anchors in blocks of kAnchorBlockDocs documents as document gaps, part gaps and zigzag offset
 * deltas; readAnchors walks one such block. Each packer needs finish() to emit its last block.
 */
#include "outside/library/packedrows.h"

#include "outside/library/bitcode.h"

#include <algorithm>
#include <limits>

namespace outside {

namespace {

// A block and its first key stay within a quarter of a 4 KiB page: four rows fill a leaf
// page, and a search for the forms that sound like a word decodes at most a thousand bytes.
constexpr size_t kVocabularyBlockBytes = 990;

using bitcode::putVarint;
using bitcode::readVarint;

// A varint length followed by the raw bytes.
void putBytes(QByteArray& out, std::string_view bytes) {
    putVarint(out, bytes.size());
    out.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// length bytes from at, within end.
bool getBytes(const char*& at, const char* end, quint64 length, std::string_view& bytes) {
    // The count is compared against the bytes left so the pointer never passes end; on failure at
    // is unchanged.
    if (length > static_cast<quint64>(end - at))
        return false;
    bytes = std::string_view(at, static_cast<size_t>(length));
    at += length;
    return true;
}

// For example, "chant" and "chanter" share 5.
size_t sharedPrefix(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The result indexes the three-slot offset array last[3] in readAnchors.
int topicOfPart(int part) {
    return TopicStore::TopicKindOfPart(part);
}

} // namespace

void VocabularyPacker::add(const VocabularyForm& form) {
    // A reader takes a longer one for damage: such a word is left out of the forms.
    if (form.phon.size() > kMaxFormBytes || form.norm.size() > kMaxFormBytes ||
        form.surface.size() > kMaxFormBytes)
        return;
    // Only a change of phon closes the key, so a phon that comes back later starts a separate key.
    if (!m_hasKey || form.phon != m_phon) {
        closeKey();
        m_phon.assign(form.phon);
        m_hasKey = true;
    }
    m_forms.push_back({std::string(form.norm), std::string(form.surface), form.freq});
}

// A key is written as: shared key prefix, key suffix, form count, then for each form its shared
// norm prefix, norm suffix, surface code and freq. keyShared is 0 for a block's first key, so a
// block decodes from its own start. previousNorm advances as forms are written.
void VocabularyPacker::encodeKey(QByteArray& out, std::string& previousNorm) const {
    const size_t keyShared = m_block.isEmpty() ? 0 : sharedPrefix(m_lastPhon, m_phon);
    putVarint(out, keyShared);
    putBytes(out, std::string_view(m_phon).substr(keyShared));
    putVarint(out, m_forms.size());
    for (const Form& f : m_forms) {
        const size_t shared = sharedPrefix(previousNorm, f.norm);
        putVarint(out, shared);
        putBytes(out, std::string_view(f.norm).substr(shared));
        // 0 means no surface, so a surface's start is stored plus one.
        if (f.surface.empty()) {
            putVarint(out, 0);
        } else {
            // A usual spelling differs from its folded form by a few accents or ligatures:
            // only the middle that differs is stored.
            const std::string_view norm(f.norm), surface(f.surface);
            // For example, norm "abcde" and surface "abXde" give start 2 and end 2, written as 3,
            // 2, "X".
            const size_t start = sharedPrefix(norm, surface);
            size_t end = 0;
            // Bounding end by what follows start keeps the suffix from overlapping the prefix:
            // norm "aa" and surface "aaa" give start 2, end 0, middle "a".
            while (end < norm.size() - start && end < surface.size() - start &&
                   norm[norm.size() - 1 - end] == surface[surface.size() - 1 - end])
                ++end;
            putVarint(out, start + 1);
            putVarint(out, end);
            putBytes(out, surface.substr(start, surface.size() - start - end));
        }
        putVarint(out, static_cast<quint64>(f.freq));
        previousNorm = f.norm;
    }
}

void VocabularyPacker::closeKey() {
    if (!m_hasKey)
        return;
    QByteArray key;
    // The key is first coded against the block's last norm. If it then overflows the block, the
    // block is emitted and the key is coded again from empty, since it now opens a new block.
    std::string lastNorm = m_block.isEmpty() ? std::string() : m_lastNorm;
    encodeKey(key, lastNorm);
    // The first key counts because it is stored alongside the block. A non-empty block is
    // required, so a single oversized key still forms a block of its own.
    if (!m_block.isEmpty() &&
        static_cast<size_t>(m_block.size() + key.size()) + m_first.size() > kVocabularyBlockBytes) {
        m_emit(m_first, m_block);
        m_block.clear();
        key.clear();
        lastNorm.clear();
        encodeKey(key, lastNorm);
    }
    // The letters the key unpacks to, as a reader counts them: a key of long words that
    // differ by a letter or two would make its reader refuse the block (never the case
    // of real words), so it is left out.
    size_t letters = m_phon.size();
    for (const Form& f : m_forms)
        letters += f.norm.size() + f.surface.size();
    // A dropped key leaves m_lastPhon and m_lastNorm unchanged, so the next key is still coded
    // against what the block really holds.
    if (letters > static_cast<size_t>(key.size()) * kMaxUnpackedPerBlockByte) {
        m_forms.clear();
        m_hasKey = false;
        return;
    }
    if (m_block.isEmpty())
        m_first = m_phon;
    m_block += key;
    m_lastPhon = m_phon;
    m_lastNorm = std::move(lastNorm);
    m_forms.clear();
    m_hasKey = false;
}

// Must come last; otherwise the pending key and block are never emitted.
void VocabularyPacker::finish() {
    closeKey();
    if (!m_block.isEmpty())
        m_emit(m_first, m_block);
    m_block.clear();
}

// This bounds each piece by kMaxFormBytes and the whole read by m_lettersLeft, so heavy prefix
// sharing cannot unpack to far more than is stored.
bool VocabularyReader::spend(size_t letters) {
    if (letters > kMaxFormBytes || letters > m_lettersLeft)
        return false;
    m_lettersLeft -= letters;
    return true;
}

bool VocabularyReader::next() {
    // Running out of bytes is a normal end only between keys; inside a key it is a failure.
    if (m_at == m_end) {
        if (m_leftInKey != 0)
            return fail();
        return false;
    }
    quint64 shared = 0, length = 0;
    std::string_view rest;
    // A key header is read only when the previous key's forms are used up; a count of 0 is
    // rejected.
    if (m_leftInKey == 0) {
        if (!readVarint(m_at, m_end, shared) || shared > m_phon.size() ||
            !readVarint(m_at, m_end, length) || !getBytes(m_at, m_end, length, rest) ||
            !readVarint(m_at, m_end, m_leftInKey) || m_leftInKey == 0 ||
            !spend(static_cast<size_t>(shared + length)))
            return fail();
        m_phon.resize(shared);
        m_phon += rest;
    }
    // The norm builds on the previous one even across keys, matching the previousNorm the packer
    // carries over.
    if (!readVarint(m_at, m_end, shared) || shared > m_norm.size() ||
        !readVarint(m_at, m_end, length) || !getBytes(m_at, m_end, length, rest) ||
        !spend(static_cast<size_t>(shared + length)))
        return fail();
    m_norm.resize(shared);
    m_norm += rest;
    quint64 start = 0;
    if (!readVarint(m_at, m_end, start))
        return fail();
    m_surface.clear();
    // Undoes the +1; the checks keep the prefix and the suffix inside m_norm before the appends
    // below.
    if (start != 0) {
        --start;
        quint64 end = 0;
        std::string_view middle;
        if (!readVarint(m_at, m_end, end) || start > m_norm.size() || end > m_norm.size() - start ||
            !readVarint(m_at, m_end, length) || !getBytes(m_at, m_end, length, middle) ||
            !spend(static_cast<size_t>(start + end + length)))
            return fail();
        m_surface.append(m_norm, 0, start);
        m_surface += middle;
        m_surface.append(m_norm, m_norm.size() - end, end);
    }
    quint64 freq = 0;
    if (!readVarint(m_at, m_end, freq) ||
        freq > static_cast<quint64>(std::numeric_limits<qint64>::max()))
        return fail();
    m_freq = static_cast<qint64>(freq);
    --m_leftInKey;
    return true;
}

void AnchorPacker::add(qint32 docId, int part, int offset) {
    // m_previousDoc is set to the block's first document minus one, so document block·K + r is
    // stored with gap r.
    if (docId != m_doc) {
        closeDocument();
        const qint64 block = docId / kAnchorBlockDocs;
        if (block != m_block) {
            if (!m_bytes.isEmpty())
                m_emit(m_block, m_bytes);
            m_bytes.clear();
            m_block = block;
            m_previousDoc = static_cast<qint32>(block * kAnchorBlockDocs - 1);
        }
        m_doc = docId;
        m_previousPart = -1;
        std::fill(std::begin(m_lastOffset), std::end(m_lastOffset), 0);
    }
    // Parts must increase within a document, since the gap is unsigned; the first part p is stored
    // as p.
    putVarint(m_anchors, static_cast<quint64>(part - m_previousPart - 1));
    m_previousPart = part;
    // Offsets are delta-coded separately for each topic kind, so interleaved kinds do not cause
    // large jumps.
    qint64& last = m_lastOffset[topicOfPart(part)];
    const qint64 delta = offset - last;
    last = offset;
    // Zigzag coding: 5 becomes 10 and -3 becomes 5.
    putVarint(m_anchors,
              delta >= 0 ? static_cast<quint64>(delta) * 2 : static_cast<quint64>(-delta) * 2 - 1);
}

void AnchorPacker::closeDocument() {
    if (m_doc < 0)
        return;
    // Each document record is its gap, the byte length of its anchors, then the anchors; the
    // length lets a reader skip a document.
    putVarint(m_bytes, static_cast<quint64>(m_doc - m_previousDoc - 1));
    putVarint(m_bytes, static_cast<quint64>(m_anchors.size()));
    m_bytes += m_anchors;
    m_anchors.clear();
    m_previousDoc = m_doc;
    m_doc = -1;
}

void AnchorPacker::finish() {
    closeDocument();
    if (!m_bytes.isEmpty())
        m_emit(m_block, m_bytes);
    m_bytes.clear();
    m_block = -1;
}

// A negative docId visits every document. Otherwise only docId is visited, and the walk returns as
// soon as it is passed. false means malformed data; anything visited before that point has already
// been reported.
bool readAnchors(QByteArrayView anchors, qint64 block, qint32 docId,
                 const std::function<void(qint32 docId, int part, int offset)>& visit) {
    const char* at = anchors.data();
    const char* const end = at + anchors.size();
    const qint64 firstDoc = block * kAnchorBlockDocs;
    qint64 doc = firstDoc - 1;
    while (at < end) {
        quint64 gap = 0, length = 0;
        if (!readVarint(at, end, gap) || gap >= static_cast<quint64>(kAnchorBlockDocs) ||
            !readVarint(at, end, length) || length > static_cast<quint64>(end - at))
            return false;
        doc += static_cast<qint64>(gap) + 1;
        if (doc >= firstDoc + kAnchorBlockDocs)
            return false;
        const char* docEnd = at + length;
        // Documents come in ascending order, so the walk stops once past docId, returning true
        // even when docId is absent.
        if (docId >= 0 && doc != docId) {
            if (doc > docId)
                return true;
            at = docEnd;
            continue;
        }
        int part = -1;
        qint64 last[3] = {0, 0, 0};
        while (at < docEnd) {
            quint64 partGap = 0, zigzag = 0;
            // Parts are capped at 4095. zigzag at most 2^33 keeps each delta within ±2^32, so the
            // sum cannot overflow qint64 before the int check.
            if (!readVarint(at, docEnd, partGap) || partGap > 4095 ||
                part + 1 + static_cast<qint64>(partGap) > 4095 || !readVarint(at, docEnd, zigzag) ||
                zigzag > (quint64(1) << 33))
                return false;
            part += 1 + static_cast<int>(partGap);
            const qint64 delta = (zigzag & 1) ? -static_cast<qint64>((zigzag + 1) / 2)
                                              : static_cast<qint64>(zigzag / 2);
            qint64& offset = last[topicOfPart(part)];
            offset += delta;
            if (offset < 0 || offset > std::numeric_limits<int>::max())
                return false;
            visit(static_cast<qint32>(doc), part, static_cast<int>(offset));
        }
        if (docId >= 0)
            return true;
    }
    return true;
}

} // namespace outside
