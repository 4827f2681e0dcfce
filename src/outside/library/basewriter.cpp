#include "outside/library/basewriter.h"

#include "host/error.h"
#include "outside/library/basedata.h"
#include "outside/library/checksum.h"
#include "outside/library/hashslots.h"
#include "outside/library/htmltext.h"
#include "outside/library/packedrows.h"
#include "outside/library/packedtext.h"
#include "outside/library/parallelfor.h"
#include "outside/library/rankdata.h"
#include "outside/library/relpath.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"
#include "outside/library/wordindex.h"
#include "outside/library/wordpositions.h"
#include "schema_sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <sqlite3.h>

namespace outside {

namespace {

[[noreturn]] void writeFailure(int code, const QString& message) {
    throw host::Error(host::makeErrorNumber(104),
                      QStringLiteral("(104) Écriture de la base de contenu impossible (%1) : %2")
                          .arg(code)
                          .arg(message));
}

// The plain text of a topic being written: its own when stored, else the body's.
QString storedPlain(const QByteArray& body, const QByteArray& plain,
                    const PackDictionary* dictionary) {
    const bool own = !plain.isNull();
    const auto text = unpackText(own ? plain : body, dictionary);
    // The writer packed these blobs itself a moment ago.
    Q_ASSERT(text);
    return own ? text.value_or(QString()) : plainTextOfHtml(text.value_or(QString()));
}

// Lower case as QString::toLower, without a string when the word needs none of its
// special cases (a surrogate pair, the dotted capital I).
void appendLower(QStringView word, QString& out) {
    for (const QChar c : word)
        if (c.isSurrogate() || c.unicode() == 0x0130) {
            out += word.toString().toLower();
            return;
        }
    for (const QChar c : word)
        out += c.toLower();
}

// One document on its way to the full-text index, and what the threads make of it.
struct IndexedTopic {
    QByteArray body;
    QByteArray plain; // null = derived from the body
};

struct IndexedDoc {
    qint32 id = 0;
    QString group;
    QString title;
    bool countWords = false; // its word count is derived from its text topic
    int textTopic = -1;      // index in topics of its text topic
    std::vector<IndexedTopic> topics;

    // Made by a thread:
    QString foldedTitle, foldedBody; // the indexed texts, folded words separated by spaces
    int words = 0;
    // The words of the vocabulary, in text order: the folded form in norms and its
    // lower-case surface in surfaces, each an (offset, length) span.
    QString norms, surfaces;
    // norm start, length, surface start, length, shard of the vocabulary count, hash of the
    // norm; once counted, each form once where it is first met, with the times the document
    // holds it and its spellings' runs; grouped by shard once the document is read, in text
    // order within a shard
    struct VocabWord {
        int norm, normLength, surface, surfaceLength, shard;
        size_t hash;
        int times = 1;
        int runs = 0, runCount = 0; // its spellings in spellingRuns
    };
    std::vector<VocabWord> vocabWords;
    // A form's spellings in text order, the same one met in a row counted once with its times.
    struct SpellingRun {
        int surface, surfaceLength, times;
    };
    std::vector<SpellingRun> spellingRuns;
    std::array<int, 9> vocabShards{}; // where each shard's words start in vocabWords
    // The index's words of the document, each once, in byte order: the word in terms,
    // its counts in the body and the title, its hash, the shard of the postings and where
    // its places start in positions.
    struct Word {
        quint32 at, length, body, title, hash;
        int shard;
        quint32 places = 0;
    };
    std::string terms;
    std::vector<Word> indexWords;     // grouped by shard once cut
    std::array<int, 9> indexShards{}; // where each shard's words start in indexWords
    // Each word's places in its columns, from the word's `places`: its title ones then its
    // body ones, increasing in each.
    std::vector<quint32> positions;
    RankedDoc rank; // its length and group letters
};

// The vocabulary is counted in shards of its own forms, one thread each: a form always
// falls in the same shard and is met there in document order, so the counts do not depend
// on the number of shards or threads.
constexpr int kVocabularyShards = 8;

// The postings are gathered in shards of the index's words, one thread each, as the
// vocabulary is counted.
constexpr int kPostingShards = 8;

// Puts a document's words in the order of their shards, keeping their order within each
// (a counting sort): each shard's thread then reads only its own words. starts[s] is
// where shard s begins.
template <typename Word> void groupByShard(std::vector<Word>& words, std::array<int, 9>& starts) {
    starts.fill(0);
    for (const Word& w : words)
        ++starts[static_cast<size_t>(w.shard) + 1];
    for (size_t s = 1; s < starts.size(); ++s)
        starts[s] += starts[s - 1];
    std::array<int, 9> at = starts;
    std::vector<Word> grouped(words.size());
    for (const Word& w : words)
        grouped[static_cast<size_t>(at[static_cast<size_t>(w.shard)]++)] = w;
    words = std::move(grouped);
}

// The index's words of a folded document: the tokens of its title, body and group letters
// as SQLite's tokenizer cuts them, counted per word; the row's length counts every token.
void cutDocument(IndexedDoc& doc, const WordCutter& cutter) {
    struct Token {
        quint32 at, length;
        bool title;
        quint32 place; // in its column
    };
    std::string bytes;
    std::vector<Token> tokens;
    auto collect = [&](const QString& text, bool title) {
        const QByteArray utf8 = text.toUtf8();
        quint32 place = 0;
        cutter.cut(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                   [&](std::string_view t) {
                       tokens.push_back({static_cast<quint32>(bytes.size()),
                                         static_cast<quint32>(t.size()), title, place++});
                       bytes.append(t);
                   });
    };
    collect(doc.foldedTitle, true);
    collect(doc.foldedBody, false);
    quint32 groupTokens = 0;
    const QByteArray group = doc.group.toLower().toUtf8();
    cutter.cut(std::string_view(group.constData(), static_cast<size_t>(group.size())),
               [&](std::string_view t) {
                   ++groupTokens;
                   if (t.size() == 1 && t[0] >= 'a' && t[0] <= 'z')
                       doc.rank.groups |= 1u << (t[0] - 'a');
               });
    doc.rank.length = static_cast<quint32>(tokens.size()) + groupTokens;
    auto view = [&bytes](const Token& t) { return std::string_view(bytes).substr(t.at, t.length); };
    // A word's title places first, then its body ones, each in order: as its positions are kept.
    std::sort(tokens.begin(), tokens.end(), [&](const Token& a, const Token& b) {
        const int c = view(a).compare(view(b));
        if (c != 0)
            return c < 0;
        return a.title != b.title ? a.title : a.place < b.place;
    });
    doc.positions.reserve(tokens.size());
    for (const Token& t : tokens)
        doc.positions.push_back(t.place);
    for (size_t i = 0; i < tokens.size();) {
        const std::string_view word = view(tokens[i]);
        const quint32 hash = PostingShard::hashOf(word);
        IndexedDoc::Word w{static_cast<quint32>(doc.terms.size()),
                           static_cast<quint32>(word.size()),
                           0,
                           0,
                           hash,
                           static_cast<int>(hash % kPostingShards),
                           static_cast<quint32>(i)};
        for (; i < tokens.size() && view(tokens[i]) == word; ++i)
            ++(tokens[i].title ? w.title : w.body);
        doc.terms.append(word);
        doc.indexWords.push_back(w);
    }
    groupByShard(doc.indexWords, doc.indexShards);
    doc.foldedTitle = QString();
    doc.foldedBody = QString();
}

// A form met several times in a document is looked up once, with its spellings in order:
// the vocabulary's shards, on which the writes wait, look "de" up once a document instead of
// thirty times, and count its spellings as if met one by one.
void countRepeats(IndexedDoc& doc) {
    std::vector<IndexedDoc::VocabWord> forms;
    std::vector<int> formOf(doc.vocabWords.size());
    HashSlots index;
    auto norm = [&doc](const IndexedDoc::VocabWord& w) {
        return QStringView(doc.norms).mid(w.norm, w.normLength);
    };
    for (size_t i = 0; i < doc.vocabWords.size(); ++i) {
        const IndexedDoc::VocabWord& w = doc.vocabWords[i];
        const size_t at = index.find(
            w.hash, [&](size_t k) { return norm(forms[k]) == norm(w); },
            [&] {
                forms.push_back(w);
                forms.back().times = 0;
            });
        formOf[i] = static_cast<int>(at);
        ++forms[at].times;
    }
    // Each form's runs lie in room for all of its words.
    int room = 0;
    for (IndexedDoc::VocabWord& f : forms) {
        f.runs = room;
        room += f.times;
    }
    doc.spellingRuns.assign(static_cast<size_t>(room), {});
    auto surface = [&doc](int at, int length) { return QStringView(doc.surfaces).mid(at, length); };
    for (size_t i = 0; i < doc.vocabWords.size(); ++i) {
        const IndexedDoc::VocabWord& w = doc.vocabWords[i];
        IndexedDoc::VocabWord& f = forms[static_cast<size_t>(formOf[i])];
        IndexedDoc::SpellingRun* last =
            f.runCount > 0 ? &doc.spellingRuns[static_cast<size_t>(f.runs + f.runCount - 1)]
                           : nullptr;
        if (last &&
            surface(last->surface, last->surfaceLength) == surface(w.surface, w.surfaceLength))
            ++last->times;
        else
            doc.spellingRuns[static_cast<size_t>(f.runs + f.runCount++)] = {w.surface,
                                                                            w.surfaceLength, 1};
    }
    doc.vocabWords = std::move(forms);
}

void foldDocument(IndexedDoc& doc, const PackDictionary* dictionary) {
    auto addWords = [&doc](const QString& text, QString& foldedOut) {
        int n = 0;
        forEachWord(text, [&](const WordView& w) {
            ++n;
            if (!foldedOut.isEmpty())
                foldedOut += QLatin1Char(' ');
            foldedOut += w.folded;
            if (w.elision || w.folded.size() < 2 || w.folded[0].isDigit())
                return;
            const int normStart = static_cast<int>(doc.norms.size());
            doc.norms += w.folded;
            const int surfaceStart = static_cast<int>(doc.surfaces.size());
            appendLower(QStringView(text).mid(w.start, w.length), doc.surfaces);
            const size_t hash = qHash(QStringView(w.folded), 0);
            doc.vocabWords.push_back({normStart, static_cast<int>(w.folded.size()), surfaceStart,
                                      static_cast<int>(doc.surfaces.size()) - surfaceStart,
                                      static_cast<int>(hash % kVocabularyShards), hash});
        });
        return n;
    };
    addWords(doc.title, doc.foldedTitle);
    for (int k = 0; k < static_cast<int>(doc.topics.size()); ++k) {
        const int n = addWords(storedPlain(doc.topics[k].body, doc.topics[k].plain, dictionary),
                               doc.foldedBody);
        if (k == doc.textTopic)
            doc.words = n;
    }
    countRepeats(doc);
    groupByShard(doc.vocabWords, doc.vocabShards);
    // The packed texts are no longer needed: only the folded ones travel on.
    doc.topics.clear();
    doc.topics.shrink_to_fit();
}

// The vocabulary of approximate forms, counted on views: a string is made only for each
// new form (about twenty thousand), not for each of the millions of words.
class VocabularyCount {
public:
    // hash = qHash(norm, 0), computed once by the thread that read the word; the form's
    // words of a document: times of them, spelt as its runs in order (surface spans of
    // surfaces).
    void add(QStringView norm, size_t hash, int times, const IndexedDoc::SpellingRun* runs,
             int runCount, QStringView surfaces) {
        Entry& e = m_entries[find(norm, hash)];
        e.freq += times;
        for (const IndexedDoc::SpellingRun* r = runs; r < runs + runCount; ++r) {
            // Eight spellings are enough to choose the usual one; later words are not counted.
            if (e.surfaces.size() >= 8)
                return;
            const QStringView surface = surfaces.mid(r->surface, r->surfaceLength);
            auto known = std::find_if(e.surfaces.begin(), e.surfaces.end(), [&](const auto& s) {
                return QStringView(s.first) == surface;
            });
            if (known != e.surfaces.end()) {
                known->second += r->times;
                continue;
            }
            e.surfaces.push_back({surface.toString(), 1});
            // The run's other words come once the eighth spelling may have closed the count.
            if (e.surfaces.size() < 8)
                e.surfaces.back().second += r->times - 1;
        }
    }

    // (phon, norm, surface, freq) in key order, the surface being the most frequent
    // spelling, the first in order among equals (NULL when it is the norm itself). Each shard
    // is given its spellings and keys and sorted on a thread of its own, then the shards are
    // merged: only the inserts wait in line.
    static void write(sql::Database& db, std::vector<VocabularyCount>& shards, int threads) {
        parallelFor(static_cast<int>(shards.size()), threads, [&shards](int i) {
            std::vector<Entry>& entries = shards[static_cast<size_t>(i)].m_entries;
            shards[static_cast<size_t>(i)].m_index.clear();
            for (Entry& e : entries) {
                const QString* best = nullptr;
                int bestCount = -1;
                for (const auto& [s, count] : e.surfaces)
                    if (count > bestCount || (count == bestCount && s < *best)) {
                        best = &s;
                        bestCount = count;
                    }
                e.best = *best;
                e.phon = phoneticKey(e.best);
                e.surfaces = {};
            }
            std::sort(entries.begin(), entries.end(), keyOrder);
        });
        std::vector<std::pair<const Entry*, const Entry*>> heads; // next, end of each shard
        for (const VocabularyCount& shard : shards)
            if (!shard.m_entries.empty())
                heads.push_back(
                    {shard.m_entries.data(), shard.m_entries.data() + shard.m_entries.size()});
        auto voc = db.prepare("INSERT INTO vocabulary(block, phon, forms) VALUES (?1, ?2, ?3)");
        qint64 block = 0;
        VocabularyPacker packer([&](const std::string& firstPhon, const QByteArray& forms) {
            voc.bind(1, block++)
                .bind(2, QByteArray(firstPhon.data(), static_cast<qsizetype>(firstPhon.size())))
                .bindBlob(3, forms);
            voc.exec();
        });
        while (!heads.empty()) {
            auto first =
                std::min_element(heads.begin(), heads.end(), [](const auto& a, const auto& b) {
                    return keyOrder(*a.first, *b.first);
                });
            const Entry& e = *first->first;
            const QByteArray phon = e.phon.toUtf8(), norm = e.norm.toUtf8();
            const QByteArray surface = e.best == e.norm ? QByteArray() : e.best.toUtf8();
            packer.add({std::string_view(phon.constData(), static_cast<size_t>(phon.size())),
                        std::string_view(norm.constData(), static_cast<size_t>(norm.size())),
                        std::string_view(surface.constData(), static_cast<size_t>(surface.size())),
                        e.freq});
            if (++first->first == first->second)
                heads.erase(first);
        }
        packer.finish();
    }

private:
    struct Entry {
        QString norm;
        qint64 freq = 0;
        std::vector<std::pair<QString, int>> surfaces;
        QString best, phon; // the spelling written and its key, once counted
    };
    // The entry of a norm, made when new.
    size_t find(QStringView norm, size_t hash) {
        return m_index.find(
            hash, [&](size_t at) { return QStringView(m_entries[at].norm) == norm; },
            [&] {
                m_entries.push_back({norm.toString(), 0, {}, {}, {}});
            });
    }

    // The blocks' order: a key's forms side by side, the keys as SQLite orders their text (a
    // phonetic key holds letters of the first plane only, where UTF-16 and UTF-8 agree).
    static bool keyOrder(const Entry& a, const Entry& b) {
        if (a.phon != b.phon)
            return a.phon < b.phon;
        return a.norm < b.norm;
    }
    std::vector<Entry> m_entries;
    HashSlots m_index;
};

QString docLabel(qint32 id) {
    return QStringLiteral("document %1").arg(id);
}

// The finished copy of the file being written, before it is moved in place.
QString packedPath(const QString& partPath) {
    return partPath + QStringLiteral("-packed");
}

// Where a shard of the postings puts what does not fit in its budget, beside the file being
// written.
QString spillPath(const QString& partPath, int shard) {
    return partPath + QStringLiteral("-postings-%1").arg(shard);
}

// The postings gathered in memory at most, all shards together: an encyclopedia's are
// several times more, written in runs and merged at the end.
constexpr size_t kPostingBudget = 16u << 20;

// Files a build killed on the way may have left.
void removeLeftovers(const QString& partPath) {
    QFile::remove(packedPath(partPath));
    for (int i = 0; i < kPostingShards; ++i)
        QFile::remove(spillPath(partPath, i));
}

} // namespace

// Each role is found by its item's id (doc_id * 16 + role), with no index of its own.
const char* const BaseWriter::kShownSql =
    "(NOT EXISTS(SELECT 1 FROM media WHERE id = document.id * 16 + 6) OR "
    "(document.type = 7 AND EXISTS(SELECT 1 FROM media WHERE id = document.id * 16 + 8)) OR "
    "EXISTS(SELECT 1 FROM media WHERE id IN (document.id * 16 + 5, document.id * 16 + 3, "
    "document.id * 16 + 4)))";

QChar BaseWriter::groupOfType(int type, bool shown) {
    if (type >= 17 && type <= 20)
        return QLatin1Char('E');
    // A thumbnail that comes with nothing to play or show is no medium to open.
    if (type >= 3 && type <= 16)
        return shown ? QLatin1Char('M') : QLatin1Char('X');
    if (type == 1 || (type >= 21 && type <= 23))
        return QLatin1Char('P');
    // The home pages. The lists that menus, trees and the chronology's filters read (types 34
    // to 49) have no page of their own: as results they would be rows that open nothing.
    if (type == 0 || type == 33 || type == 50)
        return QLatin1Char('D');
    // Keywords (30) are found through the keyword index, not the full text: a keyword in a
    // search's list would open its own list in place of the search's as soon as the list
    // opens its first entry.
    if (type == 27 || type == 28)
        return QLatin1Char('T');
    if (type == 25)
        return QLatin1Char('V');
    if (type == 29)
        return QLatin1Char('C');
    if (type == 24)
        return QLatin1Char('S');
    return QLatin1Char('X');
}

struct BaseWriter::PendingTopic {
    qint32 docId = 0;
    TopicKind kind = TopicKind::Text;
    QString heading, body, plain;
    QByteArray packedHeading, packedBody, packedPlain; // made by flushTopics
    bool headingIsText = false;                        // packedHeading is the UTF-8 text itself
};

// The statements go before the connection they were prepared on.
struct BaseWriter::Sql {
    sql::Database db;
    std::unordered_map<const char*, sql::Statement> statements;
};

BaseWriter::BaseWriter(const QString& path)
    : m_path(path), m_partPath(path + ".part"), m_sql(std::make_unique<Sql>()), m_db(m_sql->db),
      m_statements(m_sql->statements),
      m_threads(static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))),
      m_positionDocs(kPositionDocs) {
    if (!sql::hasFts5())
        writeFailure(0, QStringLiteral("SQLite sans recherche plein texte (FTS5)"));
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        writeFailure(0, QStringLiteral("dossier impossible à créer : ") + info.absolutePath());
    QFile::remove(m_partPath);
    removeLeftovers(m_partPath);
    m_db.open(m_partPath, false,
              [](int code, const QString& message) { writeFailure(code, message); });
    // Pages leave the cache for the file as it fills, and are read back from the system's
    // cache: 16 MB built an encyclopedia as fast as 64 MB, which made a fifth of its peak
    // memory.
    m_db.execScript("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                    "PRAGMA foreign_keys = OFF; PRAGMA cache_size = -16384;");
    m_db.execScript(kSchemaSql);
    // The anchors come one by one, in any order of documents: they wait here, each checked
    // once, until finish packs them by document into the base's own table.
    m_db.execScript("CREATE TEMP TABLE anchor_in(doc_id INTEGER NOT NULL, part INTEGER NOT NULL, "
                    "offset INTEGER NOT NULL, PRIMARY KEY (doc_id, part)) WITHOUT ROWID;");
    m_db.execScript("BEGIN");
    setMeta(QStringLiteral("format"), contentFormatName());
}

BaseWriter::~BaseWriter() {
    if (!m_finished) {
        m_statements.clear();
        m_db.close();
        QFile::remove(m_partPath);
        removeLeftovers(m_partPath);
    }
}

sql::Statement& BaseWriter::statement(const char* sqlText) {
    auto it = m_statements.find(sqlText);
    if (it == m_statements.end())
        it = m_statements.emplace(sqlText, m_db.prepare(sqlText)).first;
    // A failed run leaves its values bound; each call starts from none.
    it->second.reset();
    return it->second;
}

void BaseWriter::setThreads(int threads) {
    m_threads = std::max(1, threads);
}

void BaseWriter::setPositionDocs(qint64 docs) {
    m_positionDocs = std::max<qint64>(1, docs);
}

void BaseWriter::invalid(const QString& what) const {
    throw host::Error(host::makeErrorNumber(103), QStringLiteral("(103) ") + what);
}

void BaseWriter::ensureOpen() const {
    if (m_finished)
        invalid(QStringLiteral("La base de contenu est déjà terminée."));
}

QString BaseWriter::checkedRelativePath(const QString& path, const QString& what) {
    if (path.isEmpty())
        return path;
    const auto p = confinedRelativePath(path);
    if (!p)
        throw host::Error(
            host::makeErrorNumber(103),
            QStringLiteral("(103) %1 : le chemin « %2 » sort de son dossier.").arg(what, path));
    return *p;
}

void BaseWriter::setMeta(const QString& key, const QString& value) {
    ensureOpen();
    auto st = m_db.prepare("INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)");
    st.bind(1, key).bind(2, value.isNull() ? QStringLiteral("") : value).exec();
}

void BaseWriter::addDisc(int number, const QString& label, const QString& subdir) {
    ensureOpen();
    if (number < 1 || number > 6)
        invalid(QStringLiteral("Numéro de disque hors de 1..6 : %1").arg(number));
    const QString dir = checkedRelativePath(subdir, QStringLiteral("disque %1").arg(number));
    auto st = m_db.prepare("INSERT INTO disc(number, label, subdir) VALUES (?1, ?2, ?3)");
    st.bind(1, number).bind(2, label).bind(3, dir).exec();
}

void BaseWriter::addDocument(const DocumentRecord& doc) {
    ensureOpen();
    if (doc.id < 0 || doc.id > 524287)
        invalid(docLabel(doc.id) + QStringLiteral(" : numéro hors de 0..524287"));
    if (doc.type < 0 || doc.type > 53)
        invalid(docLabel(doc.id) + QStringLiteral(" : type %1 hors de 0..53").arg(doc.type));
    if (doc.value0 < -32768 || doc.value0 > 32767)
        invalid(docLabel(doc.id) + QStringLiteral(" : valeur %1 hors de 16 bits").arg(doc.value0));
    if (doc.group.size() > 1)
        invalid(docLabel(doc.id) + QStringLiteral(" : groupe « %1 » invalide").arg(doc.group));
    const QString key = doc.sortKey.isEmpty()
                            ? sortKeyFor(doc.type, doc.title, doc.part0.value_or(QString()),
                                         doc.part1.value_or(QString()))
                            : foldText(doc.sortKey); // prefix search bisects folded keys
    static const char* sqlText =
        "INSERT INTO document(id, type, title, part0, part1, credit, word_count, value0, "
        "sort_key, grp) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
    auto& st = statement(sqlText);
    st.bind(1, doc.id)
        .bind(2, doc.type)
        .bind(3, doc.title.isNull() ? QStringLiteral("") : doc.title)
        .bind(4, doc.part0)
        .bind(5, doc.part1)
        .bind(6, doc.credit.isNull() ? QStringLiteral("") : doc.credit)
        .bind(7, doc.wordCount)
        .bind(8, doc.value0)
        .bind(9, key)
        .bind(10, doc.group.isEmpty() ? QString() : doc.group.toUpper());
    try {
        st.exec();
    } catch (const host::Error& e) {
        if (sqlite3_errcode(m_db.handle()) == SQLITE_CONSTRAINT)
            invalid(docLabel(doc.id) + QStringLiteral(" : numéro déjà utilisé"));
        throw;
    }
    addToSeed({doc.id, doc.type}, {&doc.title, &key, &doc.group});
}

void BaseWriter::addToSeed(std::initializer_list<qint64> numbers,
                           std::initializer_list<const QString*> texts) {
    for (const qint64 n : numbers) {
        char le[8];
        qToLittleEndian<qint64>(n, le);
        m_seed = checksum(le, sizeof le, m_seed);
    }
    for (const QString* t : texts)
        m_seed = checksum(t->constData(), static_cast<size_t>(t->size()) * sizeof(QChar), m_seed);
}

void BaseWriter::addChild(qint32 parentId, qint32 childId, int pos, int rank) {
    ensureOpen();
    if (pos < 0)
        pos = m_nextChildPos.value(parentId, 0);
    m_nextChildPos[parentId] = std::max(m_nextChildPos.value(parentId, 0), pos + 1);
    if (rank < 0)
        rank = m_nextParentRank.value(childId, 0);
    m_nextParentRank[childId] = std::max(m_nextParentRank.value(childId, 0), rank + 1);
    auto& st =
        statement("INSERT INTO child(parent_id, pos, child_id, rank) VALUES (?1, ?2, ?3, ?4)");
    st.bind(1, parentId).bind(2, pos).bind(3, childId).bind(4, rank);
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(docLabel(parentId) +
                QStringLiteral(" : enfant en position %1 déjà présent").arg(pos));
    }
}

void BaseWriter::addLink(qint32 fromId, qint32 toId, int context, const QString& category,
                         int pos) {
    ensureOpen();
    if (pos < 0)
        pos = m_nextLinkPos.value(fromId, 0);
    m_nextLinkPos[fromId] = std::max(m_nextLinkPos.value(fromId, 0), pos + 1);
    auto& st = statement(
        "INSERT INTO link(from_id, pos, to_id, context, category) VALUES (?1, ?2, ?3, ?4, ?5)");
    st.bind(1, fromId)
        .bind(2, pos)
        .bind(3, toId)
        .bind(4, context)
        .bind(5, category.isEmpty() ? QString() : category);
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(docLabel(fromId) + QStringLiteral(" : lien en position %1 déjà présent").arg(pos));
    }
}

qint64 BaseWriter::addMedia(const MediaRecord& media) {
    ensureOpen();
    const QString what = docLabel(media.docId) + QStringLiteral(", rôle %1").arg(media.role);
    if (media.role < 1 || media.role > 9)
        invalid(what + QStringLiteral(" : rôle hors de 1..9"));
    if (media.disc < 0 || media.disc > 6)
        invalid(what + QStringLiteral(" : disque hors de 0..6"));
    const QString file = checkedRelativePath(media.file, what);
    const QString picture = checkedRelativePath(media.picture, what);
    auto& st = statement("INSERT INTO media(id, doc_id, role, kind, disc, file, picture, list_of) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    st.bind(1, mediaIdOf(media.docId, media.role))
        .bind(2, media.docId)
        .bind(3, media.role)
        .bind(4, media.kind)
        .bind(5, media.disc)
        .bind(6, file.isEmpty() ? QString() : file)
        .bind(7, picture.isEmpty() ? QString() : picture)
        .bind(8, media.listOf);
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(what + QStringLiteral(" : média déjà présent"));
    }
    return mediaIdOf(media.docId, media.role);
}

void BaseWriter::addHotspot(qint64 mediaId, const HotspotRecord& h, int pos) {
    ensureOpen();
    if (pos < 0)
        pos = m_nextHotspotPos.value(mediaId, 0);
    m_nextHotspotPos[mediaId] = std::max(m_nextHotspotPos.value(mediaId, 0), pos + 1);
    auto& st = statement(
        "INSERT INTO hotspot(media_id, pos, doc_id, local_id, anchor, context, title, l, t, r, b) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    st.bind(1, mediaId)
        .bind(2, pos)
        .bind(3, h.docId)
        .bind(4, h.localId)
        .bind(5, h.anchor)
        .bind(6, h.context)
        .bind(7, h.title.isEmpty() ? QString() : h.title);
    if (h.rect) {
        st.bind(8, h.rect->left())
            .bind(9, h.rect->top())
            .bind(10, h.rect->right())
            .bind(11, h.rect->bottom());
    }
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(
            QStringLiteral("média %1 : zone en position %2 déjà présente").arg(mediaId).arg(pos));
    }
}

void BaseWriter::addTopic(qint32 docId, TopicKind kind, const QString& heading, const QString& body,
                          const QString& plain) {
    ensureOpen();
    const qint64 key = (static_cast<qint64>(docId) << 8) | static_cast<int>(kind);
    if (m_topicKeys.contains(key))
        invalid(docLabel(docId) +
                QStringLiteral(" : texte de sorte %1 déjà présent").arg(static_cast<int>(kind)));
    // The reader refuses a longer text as damaged.
    for (const QString* text : {&heading, &body, &plain})
        if (text->size() > kMaxTextChars)
            invalid(docLabel(docId) + QStringLiteral(" : texte de %1 caractères, le lecteur n'en "
                                                     "lit que %2")
                                          .arg(text->size())
                                          .arg(kMaxTextChars));
    m_topicKeys.insert(key);
    addToSeed({docId, static_cast<int>(kind)}, {&heading, &body, &plain});
    m_pendingTopics.push_back({docId, kind, heading, body, plain, {}, {}, {}, false});
    if (const auto title = titleOfHeading(heading)) {
        // A heading that is its document's title takes no room of its own. The document may
        // come after its topics: the title is checked once all are in (checkTitleHeadings).
        PendingTopic& t = m_pendingTopics.back();
        t.heading = QString();
        t.packedHeading = QByteArray("");
        t.headingIsText = true;
        const QByteArray utf8 = title->toUtf8();
        m_titleHeadings.push_back({key, m_titleHeadingText.size(), utf8.size()});
        m_titleHeadingText += utf8;
    }
    if (!m_dictionaryDecided) {
        // While the dictionary is trained, the topics after its samples wait (up to a bound)
        // instead of the caller.
        if (m_training.valid()) {
            if (m_training.wait_for(std::chrono::seconds(0)) == std::future_status::ready ||
                m_pendingTopics.size() >= m_trainedTopics + kWaitWhileTraining)
                flushTopics(false);
            return;
        }
        // The first topics wait until there are enough of them to train the dictionary.
        m_sampleBytes += body.size();
        if (m_pendingTopics.size() >= kTrainTopics || m_sampleBytes >= kTrainChars)
            startTraining();
        return;
    }
    // A few hundred topics at a time keep every thread busy and the memory small.
    if (m_pendingTopics.size() >= kTopicBatch)
        flushTopics(false);
}

namespace {

// The heading as stored: packed, or its text when true is returned.
bool packHeading(const QString& heading, const PackDictionary* dictionary, QByteArray& stored) {
    stored = packText(heading, kPackLevel, dictionary);
    // A heading is mostly a title: a frame's header, dictionary id and checksum take more
    // room than packing it saves, so it goes as text.
    QByteArray utf8 = heading.toUtf8();
    if (utf8.size() > stored.size())
        return false;
    stored = std::move(utf8);
    return true;
}

} // namespace

std::optional<QString> BaseWriter::titleOfHeading(const QString& heading) {
    const QLatin1StringView open("<h1>"), close("</h1>");
    if (!heading.startsWith(open) || !heading.endsWith(close))
        return std::nullopt;
    QString title = heading.mid(open.size(), heading.size() - open.size() - close.size());
    title.replace(QLatin1StringView("&lt;"), QLatin1StringView("<"))
        .replace(QLatin1StringView("&gt;"), QLatin1StringView(">"))
        .replace(QLatin1StringView("&quot;"), QLatin1StringView("\""))
        .replace(QLatin1StringView("&amp;"), QLatin1StringView("&"));
    if (titleHeading(title) != heading)
        return std::nullopt;
    return title;
}

void BaseWriter::checkTitleHeadings() {
    // A topic whose heading was taken for its document's title, where the document has
    // another title, gets its heading back.
    auto read = m_db.prepare("SELECT title FROM document WHERE id = ?1");
    auto restore = m_db.prepare("UPDATE topic SET heading = ?1 WHERE doc_id = ?2 AND kind = ?3");
    for (const TitleHeading& h : m_titleHeadings) {
        const auto docId = static_cast<qint32>(h.topicKey >> 8);
        const QString title =
            QString::fromUtf8(QByteArrayView(m_titleHeadingText).sliced(h.from, h.bytes));
        read.bind(1, docId);
        const bool same = read.step() && read.text(0) == title;
        read.reset();
        if (same)
            continue;
        QByteArray heading;
        if (packHeading(titleHeading(title), m_dictionary.get(), heading))
            restore.bind(1, heading);
        else
            restore.bindBlob(1, heading);
        restore.bind(2, docId).bind(3, static_cast<int>(h.topicKey & 0xFF)).exec();
    }
    m_titleHeadings = {};
    m_titleHeadingText = QByteArray();
}

void BaseWriter::startTraining() {
    m_trainedTopics = m_pendingTopics.size();
    std::vector<QString> bodies;
    bodies.reserve(m_trainedTopics);
    for (const PendingTopic& t : m_pendingTopics)
        bodies.push_back(t.body);
    m_training = std::async(std::launch::async, [bodies = std::move(bodies)] {
        QList<QByteArray> samples;
        samples.reserve(static_cast<qsizetype>(bodies.size()));
        qsizetype bytes = 0;
        for (const QString& b : bodies) {
            samples.append(b.toUtf8());
            bytes += samples.back().size();
        }
        const qsizetype capacity =
            std::clamp(bytes / 10, kSmallestDictionaryBytes, kDictionaryBytes);
        return trainPackDictionary(samples, capacity);
    });
}

void BaseWriter::decideDictionary() {
    if (!m_training.valid())
        startTraining(); // fewer topics than the samples asked for: all of them
    const QByteArray trained = m_training.get();
    m_dictionaryDecided = true;
    if (trained.isEmpty())
        return; // too little text: each topic packed alone
    m_dictionary = PackDictionary::load(trained);
    if (!m_dictionary)
        return;
    auto st = m_db.prepare("INSERT INTO topic_dictionary(id, data) VALUES (?1, ?2)");
    st.bind(1, static_cast<qint64>(m_dictionary->id())).bindBlob(2, trained);
    st.exec();
}

void BaseWriter::flushTopics(bool wait) {
    // The batches are those of the calls alone, whenever the dictionary was ready: the
    // samples, then kTopicBatch topics at a time, then the rest at the end.
    auto take = [this](size_t n) {
        std::vector<PendingTopic> batch(
            std::make_move_iterator(m_pendingTopics.begin()),
            std::make_move_iterator(m_pendingTopics.begin() + static_cast<ptrdiff_t>(n)));
        m_pendingTopics.erase(m_pendingTopics.begin(),
                              m_pendingTopics.begin() + static_cast<ptrdiff_t>(n));
        return batch;
    };
    if (!m_dictionaryDecided) {
        decideDictionary();
        packTopics(take(m_trainedTopics));
    }
    while (m_pendingTopics.size() >= kTopicBatch || (wait && !m_pendingTopics.empty()))
        packTopics(take(std::min(m_pendingTopics.size(), kTopicBatch)));
    if (wait && m_packing.valid())
        writeTopics(m_packing.get());
}

void BaseWriter::packTopics(std::vector<PendingTopic> batch) {
    // The batch packed before goes in first, so that topics keep their call order.
    std::vector<PendingTopic> written;
    if (m_packing.valid()) {
        written = m_packing.get();
        writeTopics(written);
    }
    if (!batch.empty()) {
        m_packing = std::async(std::launch::async, [threads = m_threads, batch = std::move(batch),
                                                    written = std::move(written),
                                                    dictionary = m_dictionary]() mutable {
            // The written batch is freed here, by the threads that made its blobs, instead
            // of holding up the caller.
            written = {};
            const PackDictionary* dict = dictionary.get();
            parallelFor(static_cast<int>(batch.size()), threads, [&batch, dict](int i) {
                PendingTopic& t = batch[static_cast<size_t>(i)];
                if (!t.heading.isEmpty())
                    t.headingIsText = packHeading(t.heading, dict, t.packedHeading);
                t.packedBody = packText(t.body, kPackLevel, dict);
                // The plain text is stored only when it is not the body's own.
                if (!t.plain.isNull() && t.plain != plainTextOfHtml(t.body))
                    t.packedPlain = packText(t.plain, kPackLevel, dict);
                t.heading = t.body = t.plain = QString();
            });
            return std::move(batch);
        });
    }
}

namespace {

int varintLength(quint64 v) {
    int n = 1;
    while (v > 0x7F && n < 9) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Bytes a topic row takes in its leaf page (cell and cell pointer), as SQLite lays out a
// rowid table's cells: the record's header, its values, the part of a long record kept
// on the page and the number of its first overflow page.
int topicCellBytes(qint64 rowid, qint32 docId, int kind, const QByteArray& heading,
                   const QByteArray& body, const QByteArray& plain, int pageSize) {
    auto intSerial = [](qint64 v) -> std::pair<int, int> { // serial type, bytes
        if (v == 0 || v == 1)
            return {static_cast<int>(8 + v), 0};
        if (v >= -128 && v <= 127)
            return {1, 1};
        if (v >= -32768 && v <= 32767)
            return {2, 2};
        if (v >= -8388608 && v <= 8388607)
            return {3, 3};
        if (v >= -2147483648LL && v <= 2147483647LL)
            return {4, 4};
        return {6, 8};
    };
    int header = 0;
    qint64 data = 0;
    auto addInt = [&](qint64 v) {
        const auto [type, bytes] = intSerial(v);
        header += varintLength(static_cast<quint64>(type));
        data += bytes;
    };
    auto addBlob = [&](const QByteArray& b) {
        if (b.isNull()) {
            header += 1;
            return;
        }
        header += varintLength(static_cast<quint64>(b.size()) * 2 + 12);
        data += b.size();
    };
    addInt(docId);
    addInt(kind);
    addBlob(heading);
    addBlob(body);
    addBlob(plain);
    header += varintLength(static_cast<quint64>(header) + 1) == 1 ? 1 : 2;
    const qint64 payload = header + data;
    const qint64 maxLocal = pageSize - 35;
    const qint64 minLocal = (pageSize - 12) * 32 / 255 - 23;
    qint64 local = payload;
    int overflowPointer = 0;
    if (payload > maxLocal) {
        const qint64 surplus = minLocal + (payload - minLocal) % (pageSize - 4);
        local = surplus <= maxLocal ? surplus : minLocal;
        overflowPointer = 4;
    }
    return varintLength(static_cast<quint64>(payload)) + varintLength(static_cast<quint64>(rowid)) +
           static_cast<int>(local) + overflowPointer + 2;
}

} // namespace

void BaseWriter::writeTopics(const std::vector<PendingTopic>& topics) {
    if (topics.empty())
        return;
    if (m_pageSize == 0) {
        auto size = m_db.prepare("PRAGMA page_size");
        m_pageSize = size.step() ? static_cast<int>(size.int64(0)) : 4096;
    }
    // Rows of a few kilobytes fill a page one after the other until the next one does not
    // fit, which left a third of the table's pages empty. Rows are appended in an order
    // that fills pages (first fit, largest first, within the batch): each page's rows are
    // written together, and no row of a later page would have fitted in an earlier one.
    // Rowids are given so that the cells' sizes are known exactly.
    const int room = m_pageSize - 8; // a leaf page without its header
    std::vector<int> bytes(topics.size());
    std::vector<size_t> bySize(topics.size());
    for (size_t i = 0; i < topics.size(); ++i) {
        const PendingTopic& t = topics[i];
        // The rowid is not known yet: its longest form within the batch counts.
        bytes[i] = topicCellBytes(m_nextTopicRow + static_cast<qint64>(topics.size()), t.docId,
                                  static_cast<int>(t.kind), t.packedHeading, t.packedBody,
                                  t.packedPlain, m_pageSize);
        bySize[i] = i;
    }
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&bytes](size_t a, size_t b) { return bytes[a] > bytes[b]; });
    std::vector<int> free;                  // per page
    std::vector<std::vector<size_t>> pages; // rows per page
    for (size_t i : bySize) {
        size_t p = 0;
        while (p < free.size() && free[p] < bytes[i])
            ++p;
        if (p == free.size()) {
            free.push_back(room);
            pages.emplace_back();
        }
        free[p] -= bytes[i];
        pages[p].push_back(i);
    }
    auto st = m_db.prepare("INSERT INTO topic(rowid, doc_id, kind, heading, body, plain) VALUES "
                           "(?6, ?1, ?2, ?3, ?4, ?5)");
    for (auto& page : pages) {
        std::sort(page.begin(), page.end());
        for (size_t i : page) {
            const PendingTopic& t = topics[i];
            st.bind(1, t.docId).bind(2, static_cast<int>(t.kind)).bind(6, m_nextTopicRow++);
            if (t.packedHeading.isNull())
                st.bindNull(3);
            else if (t.headingIsText)
                st.bind(3, t.packedHeading);
            else
                st.bindBlob(3, t.packedHeading);
            st.bindBlob(4, t.packedBody);
            if (t.packedPlain.isNull())
                st.bindNull(5);
            else
                st.bindBlob(5, t.packedPlain);
            try {
                st.exec();
            } catch (const host::Error&) {
                invalid(
                    docLabel(t.docId) +
                    QStringLiteral(" : texte de sorte %1 invalide").arg(static_cast<int>(t.kind)));
            }
        }
    }
}

void BaseWriter::addAnchor(qint32 docId, int part, int offset) {
    ensureOpen();
    // Anchors are packed by document id, which a document's address holds in 19 bits.
    if (docId < 0 || docId > 524287)
        invalid(docLabel(docId) + QStringLiteral(" : ancre d'un document hors de 0..524287"));
    if (part < 0 || part > 4095)
        invalid(docLabel(docId) + QStringLiteral(" : ancre %1 hors de 0..4095").arg(part));
    if (offset < 0)
        invalid(docLabel(docId) + QStringLiteral(" : ancre %1 à une position négative").arg(part));
    auto& st = statement("INSERT INTO anchor_in(doc_id, part, offset) VALUES (?1, ?2, ?3)");
    st.bind(1, docId).bind(2, part).bind(3, offset);
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(docLabel(docId) + QStringLiteral(" : ancre 0x%1 déjà présente").arg(part, 0, 16));
    }
}

void BaseWriter::writeAnchors() {
    auto read = m_db.prepare("SELECT doc_id, part, offset FROM anchor_in ORDER BY doc_id, part");
    auto insert = m_db.prepare("INSERT INTO anchor(block, anchors, sum) VALUES (?1, ?2, ?3)");
    AnchorPacker packer([&insert, seed = m_seed](qint64 block, const QByteArray& anchors) {
        insert.bind(1, block)
            .bindBlob(2, anchors)
            .bind(3, storedChecksum(keyedChecksum(seed, block, anchors.constData(),
                                                  static_cast<size_t>(anchors.size()))));
        insert.exec();
    });
    while (read.step())
        packer.add(static_cast<qint32>(read.int64(0)), read.integer(1), read.integer(2));
    packer.finish();
    // Every block up to the last document's has its row, empty when none of its documents
    // has anchors: a row missing is then damage, never a document without anchors.
    auto last = m_db.prepare("SELECT max(id) FROM document");
    const qint64 blocks = last.step() && !last.isNull(0) ? last.int64(0) / kAnchorBlockDocs + 1 : 0;
    last.reset();
    auto empty =
        m_db.prepare("INSERT OR IGNORE INTO anchor(block, anchors, sum) VALUES (?1, ?2, ?3)");
    const QByteArray none("");
    for (qint64 block = 0; block < blocks; ++block) {
        empty.bind(1, block).bindBlob(2, none).bind(
            3, storedChecksum(keyedChecksum(m_seed, block, none.constData(), 0)));
        empty.exec();
    }
}

void BaseWriter::addKeyword(qint32 keywordId) {
    ensureOpen();
    auto st = m_db.prepare("SELECT title FROM document WHERE id = ?1");
    st.bind(1, keywordId);
    if (!st.step())
        invalid(docLabel(keywordId) + QStringLiteral(" : mot clé sans document"));
    const QString title = st.text(0);
    st.reset();
    addKeywordForm(keywordId, title, 1);
}

void BaseWriter::addKeywordForm(qint32 keywordId, const QString& form, int matchKind) {
    ensureOpen();
    const QString norm = foldKeyword(form);
    if (norm.isEmpty())
        invalid(docLabel(keywordId) + QStringLiteral(" : forme de mot clé vide"));
    auto& st = statement("INSERT OR IGNORE INTO keyword_form(norm, keyword_id, match_kind) "
                         "VALUES (?1, ?2, ?3)");
    st.bind(1, norm).bind(2, keywordId).bind(3, matchKind).exec();
}

void BaseWriter::setRootDocument(int kind, qint32 docId) {
    ensureOpen();
    auto st = m_db.prepare("INSERT OR REPLACE INTO root_document(kind, doc_id) VALUES (?1, ?2)");
    st.bind(1, kind).bind(2, docId).exec();
}

void BaseWriter::setKindTree(int kind, qint32 rootId) {
    ensureOpen();
    auto st = m_db.prepare("INSERT OR REPLACE INTO kind_tree(kind, root_id) VALUES (?1, ?2)");
    st.bind(1, kind).bind(2, rootId).exec();
}

void BaseWriter::addChronoEvent(const ChronoRecord& e) {
    ensureOpen();
    if (e.month && (*e.month < 1 || *e.month > 12))
        invalid(docLabel(e.docId) + QStringLiteral(" : mois %1 invalide").arg(*e.month));
    if (e.day && (*e.day < 1 || *e.day > 31))
        invalid(docLabel(e.docId) + QStringLiteral(" : jour %1 invalide").arg(*e.day));
    auto& st = statement(
        "INSERT INTO chrono_event(doc_id, year, month, day, seq) VALUES (?1, ?2, ?3, ?4, ?5)");
    st.bind(1, e.docId)
        .bind(2, e.year)
        .bind(3, e.month ? std::optional<qint64>(*e.month) : std::nullopt)
        .bind(4, e.day ? std::optional<qint64>(*e.day) : std::nullopt)
        .bind(5, e.seq);
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(docLabel(e.docId) + QStringLiteral(" : évènement déjà présent"));
    }
}

void BaseWriter::addToponym(const QString& name, qint32 docId, int context) {
    ensureOpen();
    auto& st =
        statement("INSERT INTO toponym(name, sort_key, doc_id, context) VALUES (?1, ?2, ?3, ?4)");
    st.bind(1, name).bind(2, foldText(name)).bind(3, docId).bind(4, context).exec();
}

void BaseWriter::addCriterion(int idx, const QString& name, const QString& criterionClass) {
    ensureOpen();
    auto st = m_db.prepare("INSERT INTO la_criterion(idx, name, class) VALUES (?1, ?2, ?3)");
    st.bind(1, idx).bind(2, name).bind(3, criterionClass);
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(QStringLiteral("critère %1 « %2 » invalide ou déjà présent").arg(idx).arg(name));
    }
}

void BaseWriter::addWork(qint32 docId, int criterionIdx) {
    ensureOpen();
    auto& st = statement("INSERT OR IGNORE INTO la_work(doc_id, idx) VALUES (?1, ?2)");
    st.bind(1, docId).bind(2, criterionIdx).exec();
}

namespace {

// The documents read in id order, a batch at a time, each with its title, its group and its
// topics' texts.
class BatchReader {
public:
    explicit BatchReader(sql::Database& db)
        : m_docs(db.prepare((std::string("SELECT id, type, title, grp, word_count, ") +
                             BaseWriter::kShownSql +
                             " FROM document WHERE id > ?1 ORDER BY id LIMIT ?2")
                                .c_str())),
          m_topics(db.prepare("SELECT doc_id, kind, body, plain FROM topic WHERE doc_id BETWEEN "
                              "?1 AND ?2 ORDER BY doc_id, kind")) {}

    // The documents after the last batch; none once every document was read.
    std::vector<IndexedDoc> next() {
        std::vector<IndexedDoc> batch = readDocuments();
        if (!batch.empty()) {
            m_after = batch.back().id;
            readTopics(batch);
        }
        return batch;
    }

private:
    // A folded document holds tens of kilobytes (its words, their places, its forms) and
    // three or four batches are in flight: batches of a thousand made a hundred megabytes
    // of the peak on an encyclopedia, for no gain in speed.
    static constexpr int kBatch = 256;

    std::vector<IndexedDoc> readDocuments() {
        std::vector<IndexedDoc> batch;
        m_docs.bind(1, m_after).bind(2, kBatch);
        while (m_docs.step()) {
            IndexedDoc d;
            d.id = static_cast<qint32>(m_docs.int64(0));
            d.group = m_docs.text(3);
            if (d.group.isEmpty())
                d.group = BaseWriter::groupOfType(m_docs.integer(1), m_docs.integer(5) != 0);
            d.title = m_docs.text(2);
            d.countWords = m_docs.int64(4) == 0;
            batch.push_back(std::move(d));
        }
        m_docs.reset();
        return batch;
    }

    // The topics of the batch's documents, each given to its document.
    void readTopics(std::vector<IndexedDoc>& batch) {
        m_topics.bind(1, batch.front().id).bind(2, batch.back().id);
        size_t at = 0;
        while (m_topics.step()) {
            const qint64 id = m_topics.int64(0);
            while (batch[at].id < id)
                ++at;
            IndexedDoc& d = batch[at];
            const int kind = m_topics.integer(1);
            if (kind == static_cast<int>(TopicKind::Text))
                d.textTopic = static_cast<int>(d.topics.size());
            // The reader tells a topic row gone from a document that never had one by this.
            d.rank.groups |= RankedDoc::kTopicBit << kind;
            d.topics.push_back(
                {m_topics.blob(2), m_topics.isNull(3) ? QByteArray() : m_topics.blob(3)});
        }
        m_topics.reset();
    }

    sql::Statement m_docs, m_topics;
    qint64 m_after = -1;
};

// The tokenizer the index cuts its words with; a base cannot be written without it.
std::shared_ptr<const WordCutter::Module> indexCutter(sql::Database& db) {
    auto cutter = WordCutter::find(db.handle());
    if (!cutter || !WordCutter(cutter).valid())
        writeFailure(0, QStringLiteral("découpeur de mots « unicode61 » indisponible"));
    return cutter;
}

// Each document of the batch folded and cut into words, on every thread.
std::vector<IndexedDoc> foldBatch(std::vector<IndexedDoc> batch, int threads,
                                  std::shared_ptr<const PackDictionary> dictionary,
                                  std::shared_ptr<const WordCutter::Module> cutter) {
    parallelFor(static_cast<int>(batch.size()), threads, [&batch, &dictionary, &cutter](int i) {
        IndexedDoc& doc = batch[static_cast<size_t>(i)];
        foldDocument(doc, dictionary.get());
        cutDocument(doc, WordCutter(cutter));
    });
    return batch;
}

// The batch's forms of one shard of the vocabulary, counted in document order.
void countVocabulary(VocabularyCount& counted, const std::vector<IndexedDoc>& batch, int shard) {
    for (const IndexedDoc& d : batch)
        for (int i = d.vocabShards[static_cast<size_t>(shard)];
             i < d.vocabShards[static_cast<size_t>(shard) + 1]; ++i) {
            const IndexedDoc::VocabWord& w = d.vocabWords[static_cast<size_t>(i)];
            counted.add(QStringView(d.norms).mid(w.norm, w.normLength), w.hash, w.times,
                        d.spellingRuns.data() + w.runs, w.runCount, d.surfaces);
        }
}

// The batch's index words of one shard of the postings, gathered in document order.
void gatherPostings(PostingShard& gathered, const std::vector<IndexedDoc>& batch, int shard) {
    for (const IndexedDoc& d : batch)
        for (int i = d.indexShards[static_cast<size_t>(shard)];
             i < d.indexShards[static_cast<size_t>(shard) + 1]; ++i) {
            const IndexedDoc::Word& w = d.indexWords[static_cast<size_t>(i)];
            gathered.add(std::string_view(d.terms).substr(w.at, w.length), w.hash, d.id, w.body,
                         w.title, d.positions.data() + w.places, d.rank.length);
        }
}

// The vocabulary and the postings, counted in document order on a thread of their own,
// beside the writes of the same batch; each batch waits for the one before.
class WordCounts {
public:
    explicit WordCounts(const QString& partPath) : m_vocabulary(kVocabularyShards) {
        for (int i = 0; i < kPostingShards; ++i)
            m_postings.emplace_back(spillPath(partPath, i), kPostingBudget / kPostingShards);
    }
    WordCounts(const WordCounts&) = delete;
    WordCounts& operator=(const WordCounts&) = delete;

    void count(std::shared_ptr<const std::vector<IndexedDoc>> batch, int threads) {
        wait();
        size_t words = 0;
        for (const IndexedDoc& d : *batch)
            words += d.vocabWords.size();
        // A small batch is counted on this one thread: threads would cost more than they save.
        const int shardThreads = words >= 65536 ? threads : 1;
        m_counting = std::async(std::launch::async, [this, batch, shardThreads] {
            // Every shard of either kind is a task of its own on the same threads.
            std::vector<std::function<void()>> tasks;
            for (int shard = 0; shard < kVocabularyShards; ++shard)
                tasks.push_back([this, &batch, shard] {
                    countVocabulary(m_vocabulary[static_cast<size_t>(shard)], *batch, shard);
                });
            for (int shard = 0; shard < kPostingShards; ++shard)
                tasks.push_back([this, &batch, shard] {
                    gatherPostings(m_postings[static_cast<size_t>(shard)], *batch, shard);
                });
            parallelFor(static_cast<int>(tasks.size()), shardThreads,
                        [&tasks](int task) { tasks[static_cast<size_t>(task)](); });
        });
    }

    // The vocabulary's blocks, then text_word and text_posting.
    void write(sql::Database& db, int threads, qint64 positionDocs, quint32 seed) {
        wait();
        VocabularyCount::write(db, m_vocabulary, threads);
        // The forms' counts (tens of megabytes on an encyclopedia) make room for the merge.
        m_vocabulary = std::vector<VocabularyCount>();
        PostingShard::write(db, m_postings, threads, positionDocs, seed);
    }

private:
    void wait() {
        if (m_counting.valid())
            m_counting.get();
    }

    std::vector<VocabularyCount> m_vocabulary;
    std::vector<PostingShard> m_postings;
    std::future<void> m_counting; // the last, so that it is waited for first
};

// Each document's word count where none was given, written as its batch comes; its length
// and group letters kept for the rank data.
class DocumentRows {
public:
    explicit DocumentRows(sql::Database& db)
        : m_setWords(db.prepare("UPDATE document SET word_count = ?2 WHERE id = ?1")) {}

    void write(const std::vector<IndexedDoc>& batch) {
        for (const IndexedDoc& d : batch) {
            m_ranked.insert(d.id, d.rank);
            if (d.countWords && d.textTopic >= 0) {
                m_setWords.bind(1, d.id).bind(2, d.words);
                m_setWords.exec();
            }
        }
    }
    QHash<qint32, RankedDoc> takeRanked() { return std::move(m_ranked); }

private:
    QHash<qint32, RankedDoc> m_ranked;
    sql::Statement m_setWords;
};

} // namespace

// Word counts where none was given, the full-text index and the vocabulary, in one pass
// over the documents in id order. A batch of documents is read, then folded on every
// thread while the previous batch is counted and written: a few batches at most are in
// memory.
void BaseWriter::indexTexts() {
    const int threads = m_threads;
    BatchReader reader(m_db);
    const auto cutter = indexCutter(m_db);
    WordCounts counts(m_partPath);
    DocumentRows rows(m_db);
    // Each turn starts folding the batch just read, then counts and writes the one folded
    // before (none at the first turn); the turn that reads nothing writes the last.
    std::future<std::vector<IndexedDoc>> folding;
    for (;;) {
        std::vector<IndexedDoc> batch = reader.next();
        std::vector<IndexedDoc> folded;
        if (folding.valid())
            folded = folding.get();
        if (!batch.empty())
            folding = std::async(std::launch::async, foldBatch, std::move(batch), threads,
                                 m_dictionary, cutter);
        auto written = std::make_shared<const std::vector<IndexedDoc>>(std::move(folded));
        counts.count(written, threads);
        rows.write(*written);
        if (!folding.valid())
            break;
    }
    counts.write(m_db, threads, m_positionDocs, m_seed);
    writeRankData(m_db, rows.takeRanked(), m_seed);
}

void BaseWriter::finish() {
    ensureOpen();

    // Dangling references first: a base that points at nothing is refused whole.
    {
        static const char* checks[][2] = {
            {"SELECT 'lien', from_id, to_id FROM link WHERE to_id NOT IN (SELECT id FROM document) "
             "OR from_id NOT IN (SELECT id FROM document) LIMIT 1",
             ""},
            {"SELECT 'enfant', parent_id, child_id FROM child WHERE child_id NOT IN "
             "(SELECT id FROM document) OR parent_id NOT IN (SELECT id FROM document) LIMIT 1",
             ""},
            {"SELECT 'média', doc_id, doc_id FROM media WHERE doc_id NOT IN "
             "(SELECT id FROM document) OR (list_of IS NOT NULL AND list_of NOT IN "
             "(SELECT id FROM media)) LIMIT 1",
             ""},
            {"SELECT 'zone', m.doc_id, h.doc_id FROM hotspot h LEFT JOIN media m ON m.id = "
             "h.media_id WHERE m.id IS NULL OR h.doc_id NOT IN (SELECT id FROM document) LIMIT 1",
             ""},
            {"SELECT 'texte', doc_id, doc_id FROM topic WHERE doc_id NOT IN "
             "(SELECT id FROM document) LIMIT 1",
             ""},
            {"SELECT 'mot clé', keyword_id, keyword_id FROM keyword_form WHERE keyword_id NOT IN "
             "(SELECT id FROM document) LIMIT 1",
             ""},
            {"SELECT 'document fixe', kind, doc_id FROM root_document WHERE doc_id NOT IN "
             "(SELECT id FROM document) UNION ALL SELECT 'arbre', kind, root_id FROM kind_tree "
             "WHERE root_id NOT IN (SELECT id FROM document) LIMIT 1",
             ""},
            {"SELECT 'chronologie', doc_id, doc_id FROM chrono_event WHERE doc_id NOT IN "
             "(SELECT id FROM document) UNION ALL SELECT 'toponyme', id, doc_id FROM toponym "
             "WHERE doc_id NOT IN (SELECT id FROM document) UNION ALL SELECT 'œuvre', idx, doc_id "
             "FROM la_work WHERE doc_id NOT IN (SELECT id FROM document) OR idx NOT IN "
             "(SELECT idx FROM la_criterion) LIMIT 1",
             ""},
        };
        for (const auto& check : checks) {
            auto st = m_db.prepare(check[0]);
            if (st.step())
                invalid(QStringLiteral("Référence absente (%1) : %2 -> %3")
                            .arg(st.text(0))
                            .arg(st.int64(1))
                            .arg(st.int64(2)));
        }
    }

    flushTopics(true);
    checkTitleHeadings();
    // Nothing is packed from here on: the packing tables (13 MB at the level topics are
    // packed with) would stay through the indexing, which only unpacks.
    if (m_dictionary)
        m_dictionary = PackDictionary::loadForUnpacking(m_dictionary->content());
    releasePackContexts();
    setMeta(QString::fromLatin1(kSumSeedKey), QString::number(m_seed));
    writeAnchors();
    indexTexts();

    // Partial keyword matches search the keywords' folded titles, elisions cut.
    {
        auto read = m_db.prepare("SELECT id, title FROM document WHERE id IN "
                                 "(SELECT keyword_id FROM keyword_form) ORDER BY id");
        auto insert = m_db.prepare("INSERT INTO keyword_fts(norm, keyword_id) VALUES (?1, ?2)");
        QVector<QPair<qint32, QString>> rows;
        while (read.step())
            rows.append({static_cast<qint32>(read.int64(0)), foldKeyword(read.text(1))});
        for (const auto& [id, norm] : rows) {
            insert.bind(1, norm).bind(2, id);
            insert.exec();
        }
    }

    m_statements.clear();
    m_db.execScript("INSERT INTO keyword_fts(keyword_fts) VALUES ('optimize');");
    m_db.execScript("ANALYZE; COMMIT;");
    // The merges left free pages all through the file: the base is copied once, each table's
    // pages together, into the file that is moved in place (a plain VACUUM would copy it
    // twice, out and back).
    const QString packed = packedPath(m_partPath);
    QFile::remove(packed);
    {
        auto vacuum = m_db.prepare("VACUUM INTO ?1");
        vacuum.bind(1, packed).exec();
    }
    m_statements.clear();
    m_db.close();
    QFile::remove(m_partPath);
    // rename(2) replaces an older base in one step: readers see the old file or the new one.
    if (std::rename(QFile::encodeName(packed).constData(), QFile::encodeName(m_path).constData()) !=
        0)
        writeFailure(0, QStringLiteral("impossible de placer ") + m_path);
    m_finished = true;
}

} // namespace outside
