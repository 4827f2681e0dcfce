#pragma once
// Two small tables of the base stored several rows to a blob: the vocabulary of approximate
// forms and the documents' anchors. A row of a few bytes costs SQLite as much again in its
// key, record header and cell pointer; packed, each form or anchor takes little more than
// what differs from its neighbour.
//
// vocabulary(block, phon, forms): the forms in (phon, norm) order, cut into blocks of whole
// phonetic keys (a key's forms are never split) of about a quarter of a page; phon is the
// block's first key, indexed. A block, key after key:
//   key:  bytes shared with the previous key (varint), the length of the rest, the rest, the
//         number of its forms
//   form: bytes shared with the previous norm, the length of the rest, the rest; the surface:
//         0 for the norm itself, else 1 + the bytes it shares with the norm's start, the bytes
//         it shares with the norm's end, the length of its middle, the middle; the frequency
// Strings are UTF-8; a block's first key and first norm share nothing.
//
// anchor(block, anchors): the anchors of the documents whose id / kAnchorBlockDocs is block,
// by id. A document: its id - the previous one's - 1 (the first: id - block * kAnchorBlockDocs),
// the length of its anchors in bytes, then its anchors by part: part - the previous part - 1
// (the first: the part), the offset - the previous offset in the same topic, zigzag (the first
// of a topic: the offset).
#include "outside/library/topicstore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QVector>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace outside {

struct VocabularyForm {
    std::string_view phon, norm;
    std::string_view surface; // empty: the norm itself
    qint64 freq = 0;
};

// Cuts the forms, given in (phon, norm) order, into the vocabulary's blocks.
class VocabularyPacker {
public:
    // A finished block and its first key.
    using Emit = std::function<void(const std::string& firstPhon, const QByteArray& block)>;
    explicit VocabularyPacker(Emit done) : m_emit(std::move(done)) {}
    void add(const VocabularyForm& form);
    // The last block.
    void finish();

private:
    struct Form {
        std::string norm, surface;
        qint64 freq;
    };
    void closeKey();
    void encodeKey(QByteArray& out, std::string& previousNorm) const;

    Emit m_emit;
    std::string m_phon; // the key whose forms are gathered
    std::vector<Form> m_forms;
    bool m_hasKey = false;
    // The block being filled: its first key, bytes, last key and last norm.
    std::string m_first, m_lastPhon, m_lastNorm;
    QByteArray m_block;
};

// The builder's words are a few dozen letters: a key, a norm or a spelling longer than this
// many bytes is damage.
inline constexpr size_t kMaxFormBytes = 255;
// What differs from a neighbour is stored once: the builder's blocks unpack to about as many
// letters (keys, norms, spellings) as they hold bytes. A block whose forms unpack to more
// than this many times its size is damage, whatever each form's length: a small block
// cannot make its readers copy gigabytes.
inline constexpr qsizetype kMaxUnpackedPerBlockByte = 16;

// Reads a vocabulary block form by form.
class VocabularyReader {
public:
    explicit VocabularyReader(QByteArrayView block)
        : m_at(block.data()), m_end(m_at + block.size()),
          m_lettersLeft(static_cast<quint64>(block.size()) * kMaxUnpackedPerBlockByte) {}
    // The next form; false at the block's end or where it is damaged.
    bool next();
    // Whether the block ended early, holds bytes no form accounts for, or a form past the
    // bounds above.
    bool damaged() const { return m_damaged; }
    std::string_view phon() const { return m_phon; }
    std::string_view norm() const { return m_norm; }
    std::string_view surface() const { return m_surface; } // empty: the norm itself
    qint64 freq() const { return m_freq; }

private:
    bool fail() {
        m_damaged = true;
        m_at = m_end;
        return false;
    }
    // Takes a string's letters from what the block may still unpack to.
    bool spend(size_t letters);
    const char* m_at;
    const char* m_end;
    quint64 m_lettersLeft;
    quint64 m_leftInKey = 0;
    std::string m_phon, m_norm, m_surface;
    qint64 m_freq = 0;
    bool m_damaged = false;
};

inline constexpr int kAnchorBlockDocs = 32;

// Cuts anchors, given in (document, part) order with no part twice, into blocks.
class AnchorPacker {
public:
    using Emit = std::function<void(qint64 block, const QByteArray& anchors)>;
    explicit AnchorPacker(Emit done) : m_emit(std::move(done)) {}
    void add(qint32 docId, int part, int offset);
    void finish();

private:
    void closeDocument();

    Emit m_emit;
    qint64 m_block = -1;
    qint32 m_doc = -1, m_previousDoc = -1;
    int m_previousPart = -1;
    qint64 m_lastOffset[3] = {0, 0, 0};
    QByteArray m_anchors; // of the document m_doc
    QByteArray m_bytes;   // of the block
};

// The anchors of a block, document by document (all of them when docId is negative, else only
// docId's) by part; false when the block is damaged.
bool readAnchors(QByteArrayView anchors, qint64 block, qint32 docId,
                 const std::function<void(qint32 docId, int part, int offset)>& visit);

} // namespace outside
