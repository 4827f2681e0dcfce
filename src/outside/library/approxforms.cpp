#include "outside/library/approxforms.h"

#include "outside/library/errors.h"
#include "outside/library/packedrows.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

namespace outside {

namespace {

// Letters a..z one bit each, any other character one of six shared bits. An edit changes
// at most two bits of the set of letters (a transposition none), so two words whose sets
// differ in more than 2 * limit bits are farther apart than limit: most of the
// vocabulary is passed over without computing a distance.
quint32 letterMask(QStringView word) {
    quint32 mask = 0;
    for (QChar c : word) {
        const char16_t u = c.unicode();
        mask |= (u >= u'a' && u <= u'z') ? 1u << (u - u'a') : 1u << (26 + u % 6);
    }
    return mask;
}

// The vocabulary's folded words by length, read once per base: a search for forms
// compares the typed word with the words of at most two letters more or fewer only.
struct VocabularyIndex {
    struct Bucket {
        QString words; // the words of this length, end to end
        std::vector<quint32> masks;
        std::vector<qint64> freqs;
        // Each word's usual spelling where it is not the word itself, end to end: word k's
        // ends at surfaceEnds[k], starts at the end of word k - 1's (empty: the word).
        QString surfaces;
        std::vector<quint32> surfaceEnds;

        QString surface(size_t k, QStringView word) const {
            const quint32 from = k == 0 ? 0 : surfaceEnds[k - 1];
            const qsizetype length = surfaceEnds[k] - from;
            return length == 0 ? word.toString() : surfaces.mid(from, length);
        }
    };
    std::vector<Bucket> byLength; // index = length in UTF-16 units
};

struct CachedIndex {
    std::weak_ptr<BaseData> base;
    quint64 generation =
        0; // a base opened again (another file, or the same replaced) gets a new index
    std::shared_ptr<const VocabularyIndex> index;
};

[[noreturn]] void damagedVocabulary() {
    raise(code::NotATitle,
          QStringLiteral("Vocabulaire illisible : la base de contenu est endommagée."));
}

QString fromUtf8(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::shared_ptr<const VocabularyIndex> buildIndex(BaseData& base) {
    auto index = std::make_shared<VocabularyIndex>();
    auto st = base.query("SELECT forms FROM vocabulary");
    while (st->step()) {
        const QByteArray block = st->blob(0);
        VocabularyReader forms(block);
        while (forms.next()) {
            const QString word = fromUtf8(forms.norm());
            const auto length = static_cast<size_t>(word.size());
            if (length == 0)
                continue;
            if (index->byLength.size() <= length)
                index->byLength.resize(length + 1);
            auto& bucket = index->byLength[length];
            bucket.words += word;
            bucket.masks.push_back(letterMask(word));
            bucket.freqs.push_back(forms.freq());
            if (!forms.surface().empty())
                bucket.surfaces += fromUtf8(forms.surface());
            bucket.surfaceEnds.push_back(static_cast<quint32>(bucket.surfaces.size()));
        }
        if (forms.damaged())
            damagedVocabulary();
    }
    return index;
}

// The index of base, built at its first use; the bases that closed meanwhile are dropped.
std::shared_ptr<const VocabularyIndex> indexOf(const BasePtr& base) {
    static std::vector<CachedIndex> cache;
    std::erase_if(cache, [](const CachedIndex& c) { return c.base.expired(); });
    for (auto& c : cache)
        if (c.base.lock() == base) {
            if (c.generation != base->generation()) {
                c.generation = base->generation();
                c.index = buildIndex(*base);
            }
            return c.index;
        }
    cache.push_back({base, base->generation(), buildIndex(*base)});
    return cache.back().index;
}

struct Candidate {
    QString norm;
    QString surface;
    int distance = 0;
    qint64 freq = 0;
};

} // namespace

int editDistance(QStringView a, QStringView b, int limit) {
    const auto n = a.size();
    const auto m = b.size();
    const int bound = limit < 0 ? static_cast<int>(n + m) : limit;
    if (std::abs(static_cast<int>(n - m)) > bound)
        return bound + 1;
    // Three rows of the alignment table: two back for a transposition.
    std::vector<int> before(m + 1), previous(m + 1), current(m + 1);
    for (qsizetype j = 0; j <= m; ++j)
        previous[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = static_cast<int>(i);
        int rowMin = current[0];
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[j - 2] + 1);
            current[j] = d;
            rowMin = std::min(rowMin, d);
        }
        if (rowMin > bound)
            return bound + 1;
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return std::min(previous[m], bound + 1);
}

void ApproxFormList::Find(const QString& expression) {
    m_forms.clear();
    const auto words = splitWords(expression);
    if (words.size() != 1)
        return;
    const QString word = words[0].folded;
    const int limit = word.size() <= 5 ? 1 : 2;
    std::vector<Candidate> found;

    // Same sound: the phonetic key of the word as typed (a cedilla counts).
    const QString phon = phoneticKey(QStringView(expression).mid(words[0].start, words[0].length));
    if (!phon.isEmpty()) {
        // The block whose first key is the last at or before the word's holds all of its
        // forms.
        auto st = m_base->query(
            "SELECT forms FROM vocabulary WHERE phon <= ?1 ORDER BY phon DESC LIMIT 1");
        st->bind(1, phon);
        if (st->step()) {
            const QByteArray block = st->blob(0);
            const QByteArray key = phon.toUtf8();
            const std::string_view wanted(key.constData(), static_cast<size_t>(key.size()));
            VocabularyReader forms(block);
            while (forms.next()) {
                if (forms.phon() != wanted) {
                    if (forms.phon() > wanted)
                        break;
                    continue;
                }
                QString norm = fromUtf8(forms.norm());
                if (norm == word)
                    continue;
                const int d = editDistance(word, norm);
                QString surface = forms.surface().empty() ? norm : fromUtf8(forms.surface());
                found.push_back({std::move(norm), std::move(surface), d, forms.freq()});
            }
            if (forms.damaged())
                damagedVocabulary();
        }
    }

    // Nearly the same spelling: the words of a length within the limit.
    const auto index = indexOf(m_base);
    const quint32 mask = letterMask(word);
    const auto length = static_cast<size_t>(word.size());
    for (size_t l = length > static_cast<size_t>(limit) ? length - limit : 1;
         l <= length + limit && l < index->byLength.size(); ++l) {
        const auto& bucket = index->byLength[l];
        for (size_t k = 0; k < bucket.masks.size(); ++k) {
            if (std::popcount(bucket.masks[k] ^ mask) > 2 * limit)
                continue;
            const QStringView other = QStringView(bucket.words).mid(k * l, l);
            if (other == word)
                continue;
            const int d = editDistance(word, other, limit);
            if (d > limit)
                continue;
            const bool known = std::any_of(found.begin(), found.end(),
                                           [&](const Candidate& c) { return c.norm == other; });
            if (!known)
                found.push_back({other.toString(), bucket.surface(k, other), d, bucket.freqs[k]});
        }
    }

    std::sort(found.begin(), found.end(), [](const Candidate& x, const Candidate& y) {
        if (x.distance != y.distance)
            return x.distance < y.distance;
        if (x.freq != y.freq)
            return x.freq > y.freq;
        return x.norm < y.norm;
    });
    if (found.size() > static_cast<size_t>(kMaxForms))
        found.resize(kMaxForms);
    for (auto& c : found)
        m_forms << c.surface;
}

void ApproxFormList::checkIndex(qint32 index) const {
    if (index < 0 || index >= Count())
        raise(code::IndexOutOfRange,
              QStringLiteral("Indice %1 hors de la liste (%2 formes)").arg(index).arg(Count()));
}

QString ApproxFormList::ItemTitle(qint32 index) const {
    checkIndex(index);
    return m_forms[index];
}

qint32 ApproxFormList::ItemType(qint32 index) const {
    checkIndex(index);
    return 0;
}

qint32 ApproxFormList::ItemID(qint32 index) const {
    checkIndex(index);
    return 0;
}

QString ApproxFormList::ItemTextPart(qint32 index, int part) const {
    checkIndex(index);
    return part == 0 ? m_forms[index] : QString("");
}

} // namespace outside
