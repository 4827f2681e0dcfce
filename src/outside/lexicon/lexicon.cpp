#include "outside/lexicon/lexicon.h"

#include "outside/lexicon/lexiconwriter.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace outside {

namespace {

// A failing SQLite call inside the lexicon: turned into a code at the entry points, never
// let out to the window.
struct SqlFailure {
    int rc;
};

const sql::ErrorFactory kFailure = [](int rc, const QString&) { throw SqlFailure{rc}; };

constexpr int kNeighbours = 5;

struct OpenDictionary {
    sql::Database dic;
    sql::Database ref;
    sql::Statement form;   // entry of a folded form
    sql::Statement byId;   // headword and definition of an entry
    sql::Statement after;  // headwords from a folded word on (prefix and neighbours)
    sql::Statement before; // headwords before it, nearest first
};

struct Table {
    std::mutex lock;
    std::map<qint32, std::unique_ptr<OpenDictionary>> open;
    qint32 next = 1;
};

Table& table() {
    static Table t;
    return t;
}

Lexicon*& current() {
    static Lexicon* l = nullptr;
    return l;
}

// A path SQLite would read as another file (a NUL ends its C string) or that is no
// regular file counts as missing.
bool usableFile(const QString& path) {
    return !path.isEmpty() && !path.contains(QChar(0)) && QFileInfo(path).isFile();
}

// The first max characters, one less when the last would be half of a surrogate pair.
QString cut(const QString& s, qint32 max) {
    max = std::max<qint32>(max, 0);
    if (s.size() <= max)
        return s;
    qsizetype n = max;
    if (n > 0 && s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

QString unknownWordRtf(const QString& word, const QStringList& neighbours) {
    LexiconRtf rtf;
    rtf.text(QStringLiteral("Aucune définition pour «\u00A0"))
        .bold(true)
        .text(word)
        .bold(false)
        .text(QStringLiteral("\u00A0»."));
    if (!neighbours.isEmpty()) {
        rtf.paragraph().paragraph().text(QStringLiteral("Mots voisins : "));
        for (qsizetype i = 0; i < neighbours.size(); ++i) {
            if (i > 0)
                rtf.text(QStringLiteral(", "));
            rtf.bold(true).text(neighbours[i]).bold(false);
        }
        rtf.text(QStringLiteral("."));
    }
    return QString::fromLatin1(rtf.finish());
}

} // namespace

qint32 Lexical_init(qint32 fixed, const QString& dicPath, const QString& refPath) {
    if (fixed != kLexiconFixed)
        return kLexiconBadFixed;
    if (!usableFile(dicPath) || !usableFile(refPath))
        return kLexiconFileMissing;
    auto d = std::make_unique<OpenDictionary>();
    try {
        d->dic.open(dicPath, sql::Database::Access::ReadOnly, kFailure);
        d->ref.open(refPath, sql::Database::Access::ReadOnly, kFailure);
    } catch (const SqlFailure&) {
        return kLexiconFileMissing; // present but not readable by us
    }
    try {
        // Preparing reads the schema: a file that is not SQLite or lacks the tables and
        // columns fails here, once, rather than at every lookup.
        d->form = d->ref.prepare("SELECT entry_id FROM form WHERE norm = ?1 "
                                 "ORDER BY entry_id LIMIT 1");
        d->byId = d->dic.prepare("SELECT headword, rtf FROM entry WHERE id = ?1");
        d->after = d->dic.prepare("SELECT folded, headword, rtf FROM entry WHERE folded >= ?1 "
                                  "ORDER BY folded LIMIT 5");
        d->before = d->dic.prepare("SELECT headword FROM entry WHERE folded < ?1 "
                                   "ORDER BY folded DESC LIMIT 5");
    } catch (const SqlFailure&) {
        return kLexiconNotDictionary;
    }
    Table& t = table();
    std::lock_guard guard(t.lock);
    if (t.next == std::numeric_limits<qint32>::max())
        return kLexiconFileMissing; // no handle left: never hand out one twice
    const qint32 handle = t.next++;
    t.open.emplace(handle, std::move(d));
    return handle;
}

qint16 Lexical_demande(const QString& word, qint32 /*reserved*/, QString& lemma, qint32 lemmaMax,
                       QString& def, qint32 defMax, qint32 handle) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    const auto it = t.open.find(handle);
    if (it == t.open.end())
        return kLexiconBadHandle;
    OpenDictionary& d = *it->second;
    const QString folded = foldText(word);
    if (folded.isEmpty())
        return kLexiconEmptyWord;

    QString headword, rtf;
    bool found = false;
    QStringList neighbours;
    try {
        d.form.reset();
        d.form.bind(1, folded);
        if (d.form.step()) {
            const qint64 id = d.form.int64(0);
            d.form.reset();
            d.byId.reset();
            d.byId.bind(1, id);
            if (d.byId.step()) {
                headword = d.byId.text(0);
                rtf = d.byId.text(1);
                found = true;
            }
            d.byId.reset();
        }
        d.form.reset();
        if (!found) {
            QStringList after;
            d.after.reset();
            d.after.bind(1, folded);
            while (d.after.step()) {
                // The first headword from the word on begins with it when any does.
                if (after.isEmpty() && d.after.text(0).startsWith(folded)) {
                    headword = d.after.text(1);
                    rtf = d.after.text(2);
                    found = true;
                    break;
                }
                after << d.after.text(1);
            }
            d.after.reset();
            if (!found) {
                QStringList before;
                d.before.reset();
                d.before.bind(1, folded);
                while (d.before.step())
                    before.prepend(d.before.text(0));
                d.before.reset();
                // Centred on the word: two before it when the list allows.
                const qsizetype fromBefore =
                    std::min(before.size(), std::max<qsizetype>(2, kNeighbours - after.size()));
                neighbours =
                    before.mid(before.size() - fromBefore) + after.mid(0, kNeighbours - fromBefore);
            }
        }
    } catch (const SqlFailure&) {
        d.form.reset();
        d.byId.reset();
        d.after.reset();
        d.before.reset();
        return kLexiconUnreadable;
    }
    if (found) {
        lemma = cut(headword, lemmaMax);
    } else {
        lemma.clear();
        rtf = unknownWordRtf(word, neighbours);
    }
    // The window reads up to the first NUL: one inside the text would cut it short.
    rtf.remove(QChar(0));
    def = cut(rtf, defMax);
    def += QLatin1Char('\n');
    def += QChar(0);
    return kLexiconOk;
}

void Lexical_fini(qint32 handle) {
    Table& t = table();
    std::unique_ptr<OpenDictionary> closing;
    std::lock_guard guard(t.lock);
    const auto it = t.open.find(handle);
    if (it == t.open.end())
        return;
    closing = std::move(it->second);
    t.open.erase(it);
}

qint32 Lexicon::init(qint32 fixed, const QString& dicPath, const QString& refPath) {
    return Lexical_init(fixed, dicPath, refPath);
}

qint16 Lexicon::demande(const QString& word, qint32 reserved, QString& lemma, qint32 lemmaMax,
                        QString& def, qint32 defMax, qint32 handle) {
    return Lexical_demande(word, reserved, lemma, lemmaMax, def, defMax, handle);
}

void Lexicon::fini(qint32 handle) {
    Lexical_fini(handle);
}

Lexicon& lexicon() {
    static Lexicon files;
    return current() ? *current() : files;
}

Lexicon* installService(Lexicon* l) {
    Lexicon* previous = current();
    current() = l;
    return previous;
}

} // namespace outside
