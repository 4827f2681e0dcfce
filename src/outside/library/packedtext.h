#pragma once
// Texts kept compressed in the content base (the topics' HTML): a zstd frame of the
// UTF-8 text, with its size in the frame header and a checksum, stored without the
// frame's magic number (an older base's frames have it and are read as well). A topic is stored
// once, packed; its plain text is derived from the HTML when it is read, not stored beside it.
//
// A base of many topics packs them against a dictionary trained on its first topics and
// stored in the base (topic_dictionary): a topic of a few kilobytes is too short for the
// compressor to learn the markup and the common words on its own. A frame names the
// dictionary it needs (zstd's dictionary id); a frame naming none is read without one.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

struct ZSTD_CDict_s;

namespace outside {

// The level the base builder packs with: a base is written once and read many times.
// On the realistic corpus 12 packs topics only 1 % smaller than 9 but half again as
// slowly, 17 4 % smaller four times as slowly: the building time counts more.
constexpr int kPackLevel = 9;
// No stored text is longer than this many characters (UTF-16 units) of markup: the builder
// refuses a longer topic, the viewer shows no more of one. A frame that unpacks to more is
// damaged or foreign, and refused before its text is made.
constexpr qsizetype kMaxTextChars = 4 << 20;
// The bytes of UTF-8 such a text takes at most (three per unit), which a frame's size may not
// pass: a damaged or hostile frame cannot make the reader allocate more.
constexpr qsizetype kMaxUnpackedBytes = 3 * kMaxTextChars;

// A trained dictionary, ready for packing (at kPackLevel) and unpacking. Shared by every
// thread: zstd only reads it.
class PackDictionary {
public:
    // nullptr when content is not a zstd dictionary.
    static std::shared_ptr<const PackDictionary> load(const QByteArray& content);
    // For unpacking only: without the tables packing needs (megabytes at kPackLevel). Texts
    // packed against it are packed without the dictionary.
    static std::shared_ptr<const PackDictionary> loadForUnpacking(const QByteArray& content);
    ~PackDictionary();
    PackDictionary(const PackDictionary&) = delete;
    PackDictionary& operator=(const PackDictionary&) = delete;

    const QByteArray& content() const { return m_content; }
    unsigned id() const { return m_id; }

private:
    PackDictionary() = default;
    static std::shared_ptr<const PackDictionary> make(const QByteArray& content, bool packing);
    friend QByteArray packText(QStringView, int, const PackDictionary*);
    friend bool unpackTextTo(QByteArrayView, const PackDictionary*, QString&);
    QByteArray m_content;
    unsigned m_id = 0;
    quint64 m_serial = 0; // this dictionary's alone among those loaded by the process
    ::ZSTD_CDict_s* m_pack = nullptr;
};

// A dictionary of at most capacity bytes trained on samples (UTF-8 texts); empty when the
// samples are too few or too small to train one. The same samples give the same bytes.
QByteArray trainPackDictionary(const QList<QByteArray>& samples, qsizetype capacity);

// The id of the dictionary a packed blob needs; 0 when none (or not a frame).
unsigned packDictionaryId(QByteArrayView packed);

// dictionary: packs against it (level = its own, kPackLevel).
QByteArray packText(QStringView text, int level = kPackLevel,
                    const PackDictionary* dictionary = nullptr);
// Frees the packing contexts kept for the next texts (megabytes each, one per thread that
// packed): for a process done packing for a while.
void releasePackContexts();

// The text of a packed blob; nullopt when the blob is not one whole frame of at most
// kMaxUnpackedBytes of valid UTF-8 making at most kMaxTextChars characters, or needs a
// dictionary other than the one given.
std::optional<QString> unpackText(QByteArrayView packed,
                                  const PackDictionary* dictionary = nullptr);
// The same into text, whose room is kept from call to call (a reader of thousands of
// topics in a row allocates nothing for each); false, text undefined, where unpackText
// gives nullopt.
bool unpackTextTo(QByteArrayView packed, const PackDictionary* dictionary, QString& text);

} // namespace outside
