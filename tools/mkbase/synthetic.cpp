/*
 * Generates a synthetic base from a seed and writes it into a staged folder that is moved over the
 * output only once everything is written. A word list, shuffled and cut down to a vocabulary,
 * feeds the SyntheticBuild steps, which write home pages, articles, media documents, keywords, the
 * chronology and its categories, the classification, toponyms and works through one BaseWriter.
 * Document ids are laid out as consecutive ranges: each step starts its range where the previous
 * step's counts in SyntheticFacts end, so the steps must run in the order buildSynthetic calls
 * them. Every random draw comes from one generator in a fixed order, so the same seed and options
 * give the same base. writeSyntheticSources writes the home pages and encyclopedia articles as
 * text source files instead, and returns the facts that describe them.
 */
#include "synthetic.h"

#include "compiler.h"
#include "dictionary.h"
#include "encyclopedia.h"
#include "mediagen.h"
#include "staging.h"

#include "outside/library/basewriter.h"
#include "outside/library/parallelfor.h"
#include "outside/library/regularfile.h"
#include "outside/library/textfold.h"
#include "outside/print/rtf.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <future>
#include <tuple>
#include <vector>

namespace mkbase {

namespace {

// Used when the system's French word list is not installed.
const char* const kBuiltinWords[] = {
    "abeille",  "abri",     "accord",   "acier",   "aile",    "air",     "allée",    "amande",
    "ami",      "ancre",    "année",    "arbre",   "argent",  "armoire", "art",      "astre",
    "atelier",  "automne",  "avenir",   "avion",   "bague",   "balcon",  "bande",    "barque",
    "bateau",   "berger",   "beurre",   "blé",     "bois",    "bord",    "bouche",   "boule",
    "branche",  "brise",    "brume",    "bureau",  "cabane",  "cadre",   "caillou",  "calme",
    "campagne", "canal",    "carte",    "cave",    "cerise",  "chaleur", "champ",    "chanson",
    "chapeau",  "charbon",  "chemin",   "chêne",   "cheval",  "chien",   "ciel",     "cime",
    "cité",     "clarté",   "clé",      "cloche",  "colline", "comète",  "corde",    "côte",
    "coton",    "couleur",  "cour",     "courant", "craie",   "crête",   "cuivre",   "danse",
    "dauphin",  "désert",   "digue",    "dune",    "eau",     "écho",    "écorce",   "école",
    "écume",    "église",   "élan",     "encre",   "énigme",  "épée",    "épi",      "escalier",
    "espace",   "étang",    "été",      "étoile",  "fable",   "falaise", "farine",   "fenêtre",
    "fer",      "ferme",    "feuille",  "fil",     "flamme",  "fleur",   "fleuve",   "flûte",
    "foire",    "fontaine", "forêt",    "forge",   "foudre",  "four",    "fruit",    "fumée",
    "galet",    "gare",     "gel",      "glace",   "grain",   "grange",  "grotte",   "hameau",
    "herbe",    "hiver",    "horloge",  "île",     "image",   "jardin",  "jour",     "lac",
    "laine",    "lampe",    "lande",    "langue",  "lettre",  "lien",    "lierre",   "ligne",
    "lin",      "livre",    "loup",     "lumière", "lune",    "maison",  "marché",   "marée",
    "marbre",   "mer",      "métal",    "miel",    "moulin",  "mont",    "montagne", "mot",
    "mur",      "musique",  "nacre",    "navire",  "neige",   "nid",     "nuage",    "nuit",
    "océan",    "ombre",    "or",       "orage",   "oiseau",  "olivier", "onde",     "page",
    "paille",   "papier",   "parole",   "passage", "pays",    "peintre", "pente",    "phare",
    "pierre",   "pin",      "place",    "plaine",  "plage",   "pluie",   "plume",    "poème",
    "pomme",    "pont",     "port",     "porte",   "prairie", "puits",   "quai",     "rameau",
    "récit",    "reflet",   "rempart",  "rivage",  "rive",    "rivière", "roche",    "roseau",
    "route",    "rue",      "ruisseau", "sable",   "saison",  "sapin",   "savoir",   "seigle",
    "sel",      "sentier",  "signe",    "soie",    "soir",    "soleil",  "son",      "source",
    "statue",   "sucre",    "tableau",  "terre",   "théâtre", "toile",   "toit",     "torrent",
    "tour",     "train",    "trésor",   "tuile",   "vague",   "vallée",  "vent",     "verger",
    "verre",    "village",  "ville",    "vigne",   "voile",   "voix",    "volcan",   "voyage"};

// Sets only id, type, title and credit; every other DocumentRecord field keeps its default, and
// callers that need part0 or value0 set them on the returned copy.
outside::DocumentRecord record(int id, int type, const QString& title,
                               const QString& credit = QString()) {
    outside::DocumentRecord r;
    r.id = id;
    r.type = type;
    r.title = title;
    r.credit = credit;
    return r;
}

// Upper-cases only the first QChar, so "île" becomes "Île"; an empty string comes back unchanged.
QString capitalised(QString s) {
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

// Indexed by month - 1 in dateLabel, so a non-zero month must lie in 1..12.
const char* const kMonths[] = {"janvier",   "février", "mars",     "avril",
                               "mai",       "juin",    "juillet",  "août",
                               "septembre", "octobre", "novembre", "décembre"};

// Sorting compares year, month, day, seq and then id. A year-only entry (month 0) therefore comes
// before the dated entries of its year, and seq keeps entries that share a date in the order they
// were drawn.
struct SynthDate {
    int year = 0;
    int month = 0; // 0: the year only
    int day = 0;
    int seq = 0;
    qint32 id = 0;
    bool operator<(const SynthDate& o) const {
        return std::tie(year, month, day, seq, id) < std::tie(o.year, o.month, o.day, o.seq, o.id);
    }
};

// "14 juillet 1789", "1er janvier 2000", "52 av. J.-C.", "8 mai 52 av. J.-C.".
QString dateLabel(const SynthDate& d) {
    // A negative year is written before the era: -52 gives "52 av. J.-C.", while 1789 stays
    // "1789".
    const QString year =
        d.year < 0 ? QStringLiteral("%1 av. J.-C.").arg(-d.year) : QString::number(d.year);
    if (!d.month)
        return year;
    // The first day of a month is written "1er". For example {1789, 7, 14} gives "14 juillet
    // 1789", and {2000, 1, 1} gives "1er janvier 2000".
    const QString day = d.day == 1 ? QStringLiteral("1er") : QString::number(d.day);
    return QStringLiteral("%1 %2 %3").arg(day, QString::fromUtf8(kMonths[d.month - 1]), year);
}

} // namespace

// Reads one word per line and keeps lines of 2 to 14 UTF-16 units made only of lower-case letters.
// Accented words such as "été" pass, but "Paris" or words with an apostrophe are dropped. If the
// file cannot be opened, or fewer than 1000 lines qualify, the whole result is replaced by the
// built-in list; the two lists are never mixed.
QStringList loadWordList(const QString& path) {
    QStringList words;
    QFile f(path);
    if (outside::openRegularFile(f, QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        QString line;
        while (in.readLineInto(&line)) {
            if (line.size() < 2 || line.size() > 14)
                continue;
            bool ok = true;
            for (const QChar c : line)
                ok = ok && c.isLetter() && c.isLower();
            if (ok)
                words << line;
        }
    }
    // Even a file with 999 good words is discarded, so a vocabulary is either a large list or the
    // fixed built-in one.
    if (words.size() < 1000) {
        words.clear();
        for (const char* w : kBuiltinWords)
            words << QString::fromUtf8(w);
    }
    return words;
}

namespace {

// The thumbnails shared by the media documents.
constexpr int kThumbs = 12;

// A build's shared state: its options, the one random sequence (drawn in one order, so that a
// seed gives one base), the vocabulary, the facts found so far and the writer. Each step
// writes one kind of document.
struct SyntheticBuild {
    // SyntheticBuild holds only references, so options, the generator, the word list, the facts
    // and the writer must all outlive the build object. buildSynthetic keeps them as locals for
    // the whole build.
    const SyntheticOptions& options;
    QRandomGenerator& rng;
    const QStringList& words;
    // vocab is words.size() when the build is made, and every index drawn into words is bounded by
    // it.
    const int vocab;
    SyntheticFacts& facts;
    outside::BaseWriter& w;

    // Low ranks are frequent.
    const QString& word() {
        const double u = rng.generateDouble();
        // Cubing a uniform draw skews it toward zero. With u = 0.5 the index is 0.125 × vocab,
        // which is 2500 for a vocabulary of 20,000, so half of all draws land in the first eighth
        // of the list. The min keeps an index that rounds up to vocab inside the list.
        return words[std::min(vocab - 1, static_cast<int>(vocab * u * u * u))];
    }

    // Exactly one of this and addPlainArticles runs. Both fill the article ids firstArticleId to
    // firstArticleId + articles - 1.
    void addEncyclopediaArticles();
    void addPlainArticles();
    void addMediaDocuments();
    void addKeywords();
    QVector<SynthDate> addChronoEntries();
    void addChronoCategories(const QVector<SynthDate>& dates);
    void addClassification();
    void addToponyms();
    void addWorks();
};

// Draws the kThumbs shared thumbnails at 120×90, one motif each, into media/disc1/vignettes, which
// buildSynthetic creates beforehand. It also writes a one-frame black video to
// templates/black.avi.
void writeSharedMedia(const QDir& out) {
    // Indexed by the thumbnail number, so it must hold at least kThumbs motifs.
    static const char* motifs[] = {"volcan",  "paysage", "mer",     "portrait", "carte", "tableau",
                                   "musique", "plante",  "chateau", "livre",    "motif", "ecran"};
    for (int i = 0; i < kThumbs; ++i) {
        ImageRecipe s;
        s.out = MediaPath{1, QStringLiteral("vignettes/synth-%1.png").arg(i)};
        s.size = QSize(120, 90);
        s.motif = QLatin1String(motifs[i]);
        drawPicture(s).save(out.filePath(QStringLiteral("media/disc1/") + s.out.path));
    }
    QImage black(160, 120, QImage::Format_RGB32);
    black.fill(Qt::black);
    {
        QFile f(out.filePath(QStringLiteral("templates/black.avi")));
        if (f.open(QIODevice::WriteOnly))
            f.write(mjpegAvi({black}, 1));
    }
}

// Writes home documents 0 to 11, each with a one-paragraph topic made of its escaped title and one
// media row. Ids 8 and 11 get types 3 and 29, and they become the root documents of those types.
void addHomes(outside::BaseWriter& w) {
    static const char* homes[] = {"Accueil",  "Encyclopédie", "Médiathèque",      "Art",
                                  "Musique",  "Bibliothèque", "Atlas historique", "Sciences",
                                  "Les pays", "Sport",        "Les auteurs",      "Chronologie"};
    for (int id = 0; id <= 11; ++id) {
        const auto r = record(id, id == 8 ? 3 : id == 11 ? 29 : 0, QString::fromUtf8(homes[id]));
        w.addDocument(r);
        w.addTopic(id, outside::TopicKind::Text, QString(),
                   QStringLiteral("<p>%1</p>").arg(r.title.toHtmlEscaped()));
        w.addMedia({id, 1, 1, 0, {}, {}, {}});
    }
    w.setRootDocument(3, 8);
    w.setRootDocument(29, 11);
    w.setKindTree(3, 8);
}

// The text comes from EncyclopediaText, built from a freshly loaded word list and the seed itself,
// so this step draws nothing from rng. The later steps therefore see a different random sequence
// than after addPlainArticles.
void SyntheticBuild::addEncyclopediaArticles() {
    const int first = facts.firstArticleId;
    // Made a batch at a time on every thread, written here in order: the base is the
    // same whatever the number of threads, and only a batch of text is in memory.
    const EncyclopediaText text(loadWordList(options.wordList), options.seed, first,
                                options.articles, facts.commonWord, facts.rareWord);
    const int threads = outside::workerCount(options.threads);
    static constexpr int kBatch = 256;
    // The next batch is made while this one is written: the writing thread only writes.
    auto make = [&text, threads, total = options.articles](int from) {
        return std::async(std::launch::async, [&text, threads, total, from] {
            const int n = std::min(kBatch, total - from);
            std::vector<EncyclopediaArticle> batch(static_cast<size_t>(n));
            outside::parallelFor(
                n, threads, [&](int k) { batch[static_cast<size_t>(k)] = text.article(from + k); });
            return batch;
        });
    };
    // The first batch starts before the loop. Each pass waits for its batch and launches the next
    // one before writing, so making the text overlaps writing it, and at most two batches exist at
    // once.
    std::future<std::vector<EncyclopediaArticle>> next = make(0);
    for (int from = 0; from < options.articles; from += kBatch) {
        const std::vector<EncyclopediaArticle> batch = next.get();
        // No task is started beyond the last batch, so no future is left unfinished when the
        // method returns.
        if (from + kBatch < options.articles)
            next = make(from + kBatch);
        for (const EncyclopediaArticle& a : batch) {
            w.addDocument(record(a.id, a.type, a.title));
            w.addTopic(a.id, outside::TopicKind::Text, a.heading, a.body);
            // Anchors are numbered by their index in anchorOffsets.
            for (size_t k = 0; k < a.anchorOffsets.size(); ++k)
                w.addAnchor(a.id, static_cast<int>(k), a.anchorOffsets[k]);
            w.addMedia({a.id, 1, 1, 0, {}, {}, {}});
            // These running totals are the only encyclopedia figures reported in facts.
            facts.words += a.words;
            facts.markupBytes += a.markupBytes;
        }
    }
}

// Writes articles built from the vocabulary with rng. A title has one to three words, with the
// first capitalised. A body has two to four paragraphs of 25 to 59 words each. Types cycle by i %
// 10: 7 gives 18, 9 gives 20, and every other value gives 17.
void SyntheticBuild::addPlainArticles() {
    const int first = facts.firstArticleId;
    // The rare word goes into the articles where i is a multiple of rareStep and i / rareStep < 3.
    // With 10 articles, rareStep is 3 and these are articles 0, 3 and 6; article 9 is excluded. So
    // at most three articles carry the rare word.
    const int rareStep = std::max(1, options.articles / 3);
    for (int i = 0; i < options.articles; ++i) {
        const int id = first + i;
        const int titleWords = 1 + static_cast<int>(rng.bounded(3));
        QStringList title;
        for (int t = 0; t < titleWords; ++t)
            title << (t == 0 ? capitalised(words[rng.bounded(vocab)]) : words[rng.bounded(vocab)]);
        const auto r = record(id,
                              i % 10 == 7   ? 18
                              : i % 10 == 9 ? 20
                                            : 17,
                              title.join(QLatin1Char(' ')));
        w.addDocument(r);

        QString body;
        const int paragraphs = 2 + static_cast<int>(rng.bounded(3));
        for (int p = 0; p < paragraphs; ++p) {
            // Only the first paragraph opens with a named anchor, and the anchor 0 at offset 0
            // added below corresponds to it.
            body += p == 0 ? QStringLiteral("<p><a name=\"0x000\"></a>") : QStringLiteral("<p>");
            const int n = 25 + static_cast<int>(rng.bounded(35));
            for (int k = 0; k < n; ++k) {
                if (k)
                    body += QLatin1Char(' ');
                body += k == 0 ? capitalised(word()) : word();
            }
            // The common word ends the first paragraph in about nine articles out of ten.
            if (p == 0 && rng.bounded(10) < 9)
                body += QLatin1Char(' ') + facts.commonWord;
            if (p == 0 && i % rareStep == 0 && i / rareStep < 3)
                body += QLatin1Char(' ') + facts.rareWord;
            body += QStringLiteral(".</p>");
        }
        w.addTopic(id, outside::TopicKind::Text,
                   QStringLiteral("<h1>%1</h1>").arg(r.title.toHtmlEscaped()), body);
        w.addAnchor(id, 0, 0);
        w.addMedia({id, 1, 1, 0, {}, {}, {}});
    }
}

// Media ids start right after the articles. There are max(1, articles / 10) of them: with 50,000
// articles from id 1000, that is 5000 documents with ids 51000 to 55999. Each document reuses
// thumbnail i % kThumbs for both media rows and is linked from one randomly chosen article.
void SyntheticBuild::addMediaDocuments() {
    const int first = facts.firstArticleId;
    // Media documents: a picture each, one of the shared thumbnails.
    const int mediaFirst = first + options.articles;
    facts.mediaDocuments = std::max(1, options.articles / 10);
    for (int i = 0; i < facts.mediaDocuments; ++i) {
        const int id = mediaFirst + i;
        w.addDocument(record(id, 11,
                             QStringLiteral("Image : ") + capitalised(words[rng.bounded(vocab)]),
                             QStringLiteral("Base synthétique")));
        const QString thumb = QStringLiteral("vignettes/synth-%1.png").arg(i % kThumbs);
        w.addMedia({id, 6, 2, 1, thumb, thumb, {}});
        w.addMedia({id, 5, 2, 1, thumb, thumb, {}});
        w.addLink(first + static_cast<int>(rng.bounded(options.articles)), id);
    }
}

// Keyword ids follow the media documents, and there are max(1, articles / 20) keywords. Every
// fourth keyword gets a two-word title. Each keyword links 3 to 17 random articles, which are not
// de-duplicated, and every fifth also links one random media document.
void SyntheticBuild::addKeywords() {
    const int first = facts.firstArticleId;
    const int mediaFirst = first + options.articles;
    // Keywords, each with a handful of results.
    const int keywordFirst = mediaFirst + facts.mediaDocuments;
    facts.keywords = std::max(1, options.articles / 20);
    for (int i = 0; i < facts.keywords; ++i) {
        const int id = keywordFirst + i;
        QString title = words[rng.bounded(vocab)];
        if (i % 4 == 0)
            title += QLatin1Char(' ') + words[rng.bounded(vocab)];
        w.addDocument(record(id, 30, title));
        w.addKeyword(id);
        const int results = 3 + static_cast<int>(rng.bounded(15));
        for (int k = 0; k < results; ++k)
            w.addLink(id, first + static_cast<int>(rng.bounded(options.articles)));
        if (i % 5 == 0)
            w.addLink(id, mediaFirst + static_cast<int>(rng.bounded(facts.mediaDocuments)));
    }
}

// Chronology entry ids follow the keywords, and there are articles / 5 entries, which may be none.
// Years run from -3000 to 2000 inclusive. Three entries in five also get a month and a day. Day
// counts come from the year 2000, a leap year, so 29 February can occur in any year.
QVector<SynthDate> SyntheticBuild::addChronoEntries() {
    const int first = facts.firstArticleId;
    const int mediaFirst = first + options.articles;
    const int keywordFirst = mediaFirst + facts.mediaDocuments;
    // The chronology: entries linking an article each (and every other one a picture).
    facts.firstChronoEntry = keywordFirst + facts.keywords;
    facts.chronoEntries = options.articles / 5;
    QVector<SynthDate> dates;
    dates.reserve(facts.chronoEntries);
    QHash<qint64, int> sameDate;
    for (int i = 0; i < facts.chronoEntries; ++i) {
        SynthDate d;
        d.id = facts.firstChronoEntry + i;
        d.year = -3000 + static_cast<int>(rng.bounded(5001));
        if (rng.bounded(5) < 3) {
            d.month = 1 + static_cast<int>(rng.bounded(12));
            d.day = 1 + static_cast<int>(rng.bounded(
                            static_cast<quint32>(QDate(2000, d.month, 1).daysInMonth())));
            ++facts.datedEntries;
        }
        // The key packs year << 16 with month << 8 | day; month and day fit in the low 16 bits, so
        // distinct dates never share a key. seq is the number of earlier entries with the same
        // date: 0 for the first, then 1, and so on.
        d.seq = sameDate[(static_cast<qint64>(d.year) << 16) | (d.month << 8) | d.day]++;
        dates.append(d);
        auto r = record(d.id, 29, dateLabel(d));
        QStringList text;
        for (int k = 0; k < 3 + static_cast<int>(rng.bounded(4)); ++k)
            text << (k == 0 ? capitalised(word()) : word());
        // part0 holds the entry's text and value0 its year. The topic repeats the text followed by
        // the date label.
        r.part0 = text.join(QLatin1Char(' '));
        r.value0 = d.year;
        w.addDocument(r);
        w.addTopic(d.id, outside::TopicKind::Text, QString(),
                   QStringLiteral("<p><a name=\"0x000\"></a>%1, %2.</p>")
                       .arg(r.part0->toHtmlEscaped(), dateLabel(d).toHtmlEscaped()));
        // Month and day are passed only for dated entries; a year-only entry has neither.
        w.addChronoEvent({d.id, d.year, d.month ? std::optional<int>(d.month) : std::nullopt,
                          d.month ? std::optional<int>(d.day) : std::nullopt, d.seq});
        // Entry i links the article at offset 5i, wrapping around: with 10,000 articles, entries 0
        // to 1999 link offsets 0, 5, …, 9995. Even entries also link media document i %
        // mediaDocuments.
        w.addLink(d.id, first + (5 * i) % options.articles);
        if (i % 2 == 0)
            w.addLink(d.id, mediaFirst + i % facts.mediaDocuments);
    }
    // The dates are indexed by entry offset (id - firstChronoEntry), and addChronoCategories
    // relies on that.
    return dates;
}

// Ids start after the chronology entries. Each of the six categories is followed by its three
// keywords, 24 ids in all, then come the filter root and the keyword holder. The classification
// starts right after the keyword holder.
void SyntheticBuild::addChronoCategories(const QVector<SynthDate>& dates) {
    // The entries are offsets into dates. The QSet drops duplicate offsets, and the links are
    // written in date order, not id order.
    auto linkInDateOrder = [&](int from, const QSet<int>& entries) {
        QVector<SynthDate> chosen;
        for (int e : entries)
            chosen.append(dates[e]);
        std::sort(chosen.begin(), chosen.end());
        for (const SynthDate& d : chosen)
            w.addLink(from, d.id);
    };

    // Six categories of three keywords: the first keyword holds half the entries (at most
    // 5,000), the others a few dozen each; a category links its keywords' entries.
    constexpr int kCategories = 6;
    constexpr int kPerCategory = 3;
    facts.firstChronoCategory = facts.firstChronoEntry + facts.chronoEntries;
    const int filterRoot = facts.firstChronoCategory + kCategories * (1 + kPerCategory);
    facts.keywordHolder = filterRoot + 1;
    w.addDocument(record(filterRoot, 35, QStringLiteral("Catégories de la chronologie")));
    w.setKindTree(35, filterRoot);
    QList<std::pair<QString, int>> holderKeywords;
    for (int c = 0; c < kCategories; ++c) {
        const int category = facts.firstChronoCategory + c * (1 + kPerCategory);
        w.addDocument(record(category, 30, QStringLiteral("Catégorie %1").arg(c + 1)));
        w.addChild(filterRoot, category);
        QSet<int> all;
        for (int k = 0; k < kPerCategory; ++k) {
            const int keyword = category + 1 + k;
            // A capitalised word plus a number from 1 to 18 that runs across all categories, so no
            // two keyword titles are the same.
            const QString title = QStringLiteral("%1 %2")
                                      .arg(capitalised(words[rng.bounded(vocab)]))
                                      .arg(c * kPerCategory + k + 1);
            w.addDocument(record(keyword, 30, title));
            w.addChild(category, keyword);
            holderKeywords.append({title, keyword});
            QSet<int> entries;
            // The big keyword takes every even entry offset until it holds 5000. With 10,000
            // entries that is offsets 0, 2, …, 9998. Larger chronologies also stop at 5000
            // entries.
            if (c == 0 && k == 0) {
                facts.bigKeyword = keyword;
                for (int e = 0; e < facts.chronoEntries && entries.size() < 5000; e += 2)
                    entries.insert(e);
                facts.bigKeywordEntries = static_cast<int>(entries.size());
            } else if (facts.chronoEntries > 0) {
                // Every other keyword makes max(1, chronoEntries / 200) random draws; 2000 entries
                // give 10 draws. Repeated draws collapse in the set, so a keyword may end up with
                // fewer entries.
                const int n = std::max(1, facts.chronoEntries / 200);
                for (int e = 0; e < n; ++e)
                    entries.insert(
                        static_cast<int>(rng.bounded(static_cast<quint32>(facts.chronoEntries))));
            }
            linkInDateOrder(keyword, entries);
            all.unite(entries);
        }
        // A category links the union of its three keywords' entries, also in date order.
        linkInDateOrder(category, all);
    }
    // The keyword box's list, in the order of its completion.
    std::sort(holderKeywords.begin(), holderKeywords.end(), [](const auto& a, const auto& b) {
        return std::pair(outside::foldText(a.first), a.second) <
               std::pair(outside::foldText(b.first), b.second);
    });
    w.addDocument(record(facts.keywordHolder, 36, QStringLiteral("Mots clés de la chronologie")));
    w.setRootDocument(36, facts.keywordHolder);
    for (const auto& k : holderKeywords)
        w.addChild(facts.keywordHolder, k.second);
}

// fanout is round(cbrt(articles / 6)) clamped to 2..20. 50,000 articles give cbrt(8333) ≈ 20.3, so
// 20. 600 articles give cbrt(100) ≈ 4.6, so 5; then there are 125 leaves, 4 articles per leaf, 500
// classified articles and 1 + 5 + 25 + 125 = 156 nodes.
void SyntheticBuild::addClassification() {
    const int first = facts.firstArticleId;
    // The classification: three levels under the root, `fanout` children per node (20 for
    // 50,000 articles), a few articles per last-level node. Each node's first link is its
    // holder keyword, which links every document under the node; a node's value is their
    // number.
    const int fanout =
        std::clamp(static_cast<int>(std::lround(std::cbrt(options.articles / 6.0))), 2, 20);
    const int leaves = fanout * fanout * fanout;
    const int perLeaf = std::clamp(options.articles / leaves, 1, 4);
    facts.classificationFanout = fanout;
    facts.classificationNodes = 1 + fanout + fanout * fanout + leaves;
    facts.classifiedDocuments = std::min(options.articles, leaves * perLeaf);
    facts.classificationRoot = facts.keywordHolder + 1;
    // Each node's holder keyword takes the id holderFirst + n, in a run right after all the nodes.
    const int holderFirst = facts.classificationRoot + facts.classificationNodes;
    // Nodes breadth first: node n's children are fanout * n + 1 ... fanout * n + fanout; the
    // documents of a node are a run of articles.
    std::vector<std::pair<int, int>> span(static_cast<size_t>(facts.classificationNodes));
    std::vector<QString> names(static_cast<size_t>(facts.classificationNodes));
    names[0] = QStringLiteral("Classification thématique");
    // Runs from the last node back to the first, so every child's span is known before its
    // parent's. Leaves are numbered 0..leaves-1 and cover consecutive runs of perLeaf articles,
    // clipped at the article count, so trailing leaves can be empty (from == to). An inner node
    // spans from its first child's start to its last child's end.
    for (int n = facts.classificationNodes - 1; n >= 0; --n) {
        const int firstChild = fanout * n + 1;
        if (firstChild >= facts.classificationNodes) {
            const int leaf = n - (facts.classificationNodes - leaves);
            const int from = std::min(options.articles, leaf * perLeaf);
            span[static_cast<size_t>(n)] = {from, std::min(options.articles, from + perLeaf)};
        } else {
            span[static_cast<size_t>(n)] = {
                span[static_cast<size_t>(firstChild)].first,
                span[static_cast<size_t>(firstChild + fanout - 1)].second};
        }
    }
    // parent and rank invert the rule firstChild = fanout × n + 1. Children of the root are named
    // "Thème r", and deeper nodes append their rank, as in "Thème 3.2" and then "Thème 3.2.5".
    for (int n = 1; n < facts.classificationNodes; ++n) {
        const int parent = (n - 1) / fanout;
        const int rank = (n - 1) % fanout + 1;
        names[static_cast<size_t>(n)] =
            parent == 0 ? QStringLiteral("Thème %1").arg(rank)
                        : QStringLiteral("%1.%2").arg(names[static_cast<size_t>(parent)]).arg(rank);
    }
    for (int n = 0; n < facts.classificationNodes; ++n) {
        const int id = facts.classificationRoot + n;
        const int holder = holderFirst + n;
        const auto [from, to] = span[static_cast<size_t>(n)];
        auto node = record(id, 28, names[static_cast<size_t>(n)]);
        // value0 is the number of articles under the node, for example 4 for a full leaf with
        // perLeaf 4.
        node.value0 = to - from;
        w.addDocument(node);
        w.addDocument(
            record(holder, 30, names[static_cast<size_t>(n)] + QStringLiteral(" (thème)")));
        // The holder is linked before the children are added, so it is the node's first link. The
        // holder then links each article in the node's span.
        w.addLink(id, holder);
        for (int a = from; a < to; ++a)
            w.addLink(holder, first + a);
        const int firstChild = fanout * n + 1;
        if (firstChild < facts.classificationNodes)
            for (int c = 0; c < fanout; ++c)
                w.addChild(id, facts.classificationRoot + firstChild + c);
    }
    w.setRootDocument(28, facts.classificationRoot);
}

// Writes articles / 5 toponyms, with the name shape cycling by i % 5. Both words are drawn for
// every toponym, even for shapes that use only @1, so each toponym makes the same number of draws.
void SyntheticBuild::addToponyms() {
    facts.toponyms = options.articles / 5;
    for (int i = 0; i < facts.toponyms; ++i) {
        const QString a = capitalised(words[rng.bounded(vocab)]);
        const QString b = capitalised(words[rng.bounded(vocab)]);
        static const char* const shapes[] = {"@1", "Saint-@1", "@1-sur-@2", "Le @1 @2",
                                             "Île de @1"};
        QString name = QString::fromUtf8(shapes[i % 5]);
        name.replace(QLatin1String("@1"), a).replace(QLatin1String("@2"), b);
        w.addToponym(name, 8, 0);
    }
}

// Criteria are numbered from 0, in the order windowCriteria gives them, followed by 40 "univers"
// criteria. byKind maps each class to its criterion numbers.
void SyntheticBuild::addWorks() {
    const int first = facts.firstArticleId;
    // The library assistant's criteria, class by class, then the univers; the works.
    QHash<QString, QList<int>> byKind;
    int nextCriterion = 0;
    for (const auto& [kind, names] : windowCriteria())
        for (const QString& name : names) {
            byKind[kind] << nextCriterion;
            w.addCriterion(nextCriterion++, name, kind);
        }
    facts.univers = 40;
    for (int u = 1; u <= facts.univers; ++u) {
        byKind[QStringLiteral("univers")] << nextCriterion;
        w.addCriterion(nextCriterion++, QStringLiteral("Univers n° %1").arg(u),
                       QStringLiteral("univers"));
    }
    facts.criteria = nextCriterion;
    // n distinct criteria of a class.
    auto pick = [&](const QString& kind, int n) {
        // Draws without replacement from a copy of the class, so the chosen criteria are distinct.
        // If the class has fewer than n criteria, all of them are returned.
        QList<int> of = byKind.value(kind);
        QList<int> chosen;
        while (chosen.size() < n && !of.isEmpty())
            chosen << of.takeAt(
                static_cast<qsizetype>(rng.bounded(static_cast<quint32>(of.size()))));
        return chosen;
    };
    const QList<int>& genres = byKind[QStringLiteral("genre")];
    // Every fifth article becomes a work: 20,000 articles give 4000 works. The genre is one of the
    // first four "genre" criteria, so that class needs at least four entries. Genres 0 and 1 take
    // one or two "monde" themes, genres 2 and 3 take "action" themes.
    for (int i = 0; i < options.articles; i += 5) {
        const int id = first + i;
        const int genre = static_cast<int>(rng.bounded(4));
        QList<int> criteria{genres[genre]};
        // Essays and poetry take world themes, novels and theatre action themes.
        criteria += pick(genre < 2 ? QStringLiteral("monde") : QStringLiteral("action"),
                         1 + static_cast<int>(rng.bounded(2)));
        criteria += pick(QStringLiteral("tonalite"), 1);
        criteria += pick(QStringLiteral("univers"), 2 + static_cast<int>(rng.bounded(2)));
        // Adds the first "classique" criterion three times in four, and otherwise the first
        // "decouverte" criterion; both classes must be non-empty.
        criteria +=
            byKind[rng.bounded(4) < 3 ? QStringLiteral("classique") : QStringLiteral("decouverte")]
                .first();
        for (int c : criteria)
            w.addWork(id, c);
        ++facts.works;
    }
}

// The headwords are the vocabulary in its shuffled order, followed by the two marked words. Each
// entry's RTF replaces @1@ with the escaped headword, @2@ with its 1-based rank, and @3@ with the
// next headword, so the last entry points back to the first. Each entry's only other form is the
// headword plus "s".
void writeSyntheticDictionary(const QString& dir, const QStringList& words, SyntheticFacts& facts) {
    // One headword per vocabulary word (and the two marked words), with its plural. The
    // definition is written once with markers that each entry's words replace: tens of
    // thousands of documents through the writer would cost more than the whole base.
    QList<outside::LexiconEntry> dictionary;
    QStringList headwords = words;
    headwords << facts.commonWord << facts.rareWord;
    // The markup is converted to RTF once; the loop only substitutes text into this pattern.
    const QString pattern = QString::fromLatin1(
        outside::markupToRtf(u"**@1@** *n. m.* Mot de la base synthétique, rang @2@ du "
                             u"vocabulaire.\nVoir aussi **@3@**."));
    for (qsizetype i = 0; i < headwords.size(); ++i) {
        const QString& h = headwords[i];
        QString rtf = pattern;
        rtf.replace(QLatin1String("@1@"), QString::fromLatin1(outside::rtfEscape(h)))
            .replace(QLatin1String("@2@"), QString::number(i + 1))
            .replace(QLatin1String("@3@"), QString::fromLatin1(outside::rtfEscape(
                                               headwords[(i + 1) % headwords.size()])));
        dictionary.append({h, rtf, {h + QLatin1Char('s')}});
    }
    facts.dictionaryEntries = static_cast<int>(dictionary.size());
    writeDictionary(dir, QStringLiteral("dico"), dictionary);
}

} // namespace

// Shuffles the loaded list with rng before anything else, so the vocabulary depends on the seed.
// Then the words go to the staged folder. If anything throws before commit, the StagedOutput
// destructor removes the stage and the output folder is left untouched.
SyntheticFacts buildSynthetic(const SyntheticOptions& options, const QString& outDir) {
    QRandomGenerator rng(options.seed);
    QStringList words = loadWordList(options.wordList);
    // A vocabulary of at most 20,000 words drawn from the list; low ranks are frequent.
    for (qsizetype i = words.size() - 1; i > 0; --i)
        words.swapItemsAt(i, static_cast<qsizetype>(rng.bounded(static_cast<quint32>(i + 1))));
    if (words.size() > 20000) {
        words.resize(20000);
        // The whole list's room (10 MB of a dictionary's words) would stay to the end.
        words.squeeze();
    }
    const int vocab = static_cast<int>(words.size());

    SyntheticFacts facts;
    // Articles start at id 1000, after the home documents 0 to 11.
    facts.firstArticleId = 1000;
    facts.articles = options.articles;
    facts.commonWord = QStringLiteral("talmorine");
    facts.rareWord = QStringLiteral("zéphyrelle");

    // Built beside the output and moved in whole, as a base from sources is.
    StagedOutput staged(outDir);
    QDir out(staged.path());
    out.mkpath(QStringLiteral("media/disc1/vignettes"));
    out.mkpath(QStringLiteral("templates"));
    writeSharedMedia(out);

    outside::BaseWriter w(out.filePath(QStringLiteral("talmora.db")));
    // With threads at 0 or below, the writer keeps its own thread count.
    if (options.threads > 0)
        w.setThreads(options.threads);
    w.setMeta(QStringLiteral("title"), QStringLiteral("Base synthétique"));
    w.setMeta(QStringLiteral("dico_folder"), QStringLiteral("dico/"));
    for (int d = 1; d <= 6; ++d)
        w.addDisc(d, QStringLiteral("CD-Talmora %1").arg(d), QStringLiteral("disc%1").arg(d));

    addHomes(w);

    SyntheticBuild build{options, rng, words, vocab, facts, w};
    if (options.encyclopedia)
        build.addEncyclopediaArticles();
    else
        build.addPlainArticles();
    build.addMediaDocuments();
    build.addKeywords();
    // The entries must exist before the categories, which read their ids, count and dates.
    build.addChronoCategories(build.addChronoEntries());
    build.addClassification();
    build.addToponyms();
    build.addWorks();
    // The database is finished before the dictionary is written and before anything is moved.
    w.finish();

    writeSyntheticDictionary(staged.path(), words, facts);
    QStringList entries = StagedOutput::baseEntries();
    // "dico" is added to the standard entries, so commit also replaces that entry of the output
    // folder.
    entries << QStringLiteral("dico");
    staged.commit(entries);
    return facts;
}

// The target folder must be absent or empty, hidden files included. Each file is written through
// QSaveFile, so it is either complete or not there at all, and any write failure throws Failure.
// Only the article figures (ids, word count and markup size) are filled in the returned facts.
SyntheticFacts writeSyntheticSources(const SyntheticOptions& options, const QString& dir) {
    auto fail = [&](const QString& where, const QString& what) {
        throw Failure(SourcePos{where, 0, {}}, what);
    };
    const QDir root(dir);
    if (root.exists() && !root.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        fail(dir, QStringLiteral("le dossier des sources doit être absent ou vide"));
    if (!root.mkpath(QStringLiteral("content")))
        fail(dir, QStringLiteral("dossier impossible à créer"));
    auto save = [&](const QString& name, const QString& text) {
        const QString path = root.filePath(QStringLiteral("content/") + name);
        QSaveFile f(path);
        const QByteArray bytes = text.toUtf8();
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            fail(path, QStringLiteral("écriture impossible"));
    };

    SyntheticFacts facts;
    facts.firstArticleId = 1000;
    facts.articles = options.articles;
    facts.commonWord = QStringLiteral("talmorine");
    facts.rareWord = QStringLiteral("zéphyrelle");

    // The home pages and the disc of the pictures, as the synthetic base has them.
    static const char* homes[] = {"Accueil",  "Encyclopédie", "Médiathèque",      "Art",
                                  "Musique",  "Bibliothèque", "Atlas historique", "Sciences",
                                  "Les pays", "Sport",        "Les auteurs",      "Chronologie"};
    // Unlike addHomes, every home document here gets type 0, and only disc 1 is declared.
    QString base = QStringLiteral("[meta]\ntitle: Base synthétique (sources)\n\n"
                                  "[disc 1]\nlabel: CD-Talmora 1\nsubdir: disc1\n");
    for (int id = 0; id <= 11; ++id)
        base +=
            QStringLiteral("\n[doc %1]\ntype: 0\ntitle: %2\n--- text\n<p>%3</p>\n")
                .arg(id)
                .arg(QString::fromUtf8(homes[id]), QString::fromUtf8(homes[id]).toHtmlEscaped());
    save(QStringLiteral("00-base.txt"), base);

    const EncyclopediaText text(loadWordList(options.wordList), options.seed, facts.firstArticleId,
                                options.articles, facts.commonWord, facts.rareWord);
    const int threads = outside::workerCount(options.threads);
    constexpr int kPerFile = 1000;
    // Articles go into files of at most 1000, named by a four-digit file number. 2500 articles
    // give 10-articles-0000, -0001 and -0002, holding 1000, 1000 and 500 articles.
    for (int from = 0; from < options.articles; from += kPerFile) {
        const int n = std::min(kPerFile, options.articles - from);
        std::vector<QString> blocks(static_cast<size_t>(n));
        std::vector<qint64> words(static_cast<size_t>(n)), bytes(static_cast<size_t>(n));
        // Each article is formatted into its own slot, and the slots are joined in order
        // afterwards, so a file's content does not depend on the thread count.
        outside::parallelFor(n, threads, [&](int k) {
            const EncyclopediaArticle a = text.article(from + k);
            blocks[static_cast<size_t>(k)] =
                QStringLiteral("\n[doc %1]\ntype: %2\ntitle: %3\n--- text.heading\n%4\n"
                               "--- text\n%5\n")
                    .arg(a.id)
                    .arg(a.type)
                    .arg(a.title, a.heading, a.body);
            words[static_cast<size_t>(k)] = a.words;
            bytes[static_cast<size_t>(k)] = a.markupBytes;
        });
        QString file;
        for (int k = 0; k < n; ++k) {
            file += blocks[static_cast<size_t>(k)];
            facts.words += words[static_cast<size_t>(k)];
            facts.markupBytes += bytes[static_cast<size_t>(k)];
        }
        save(QStringLiteral("10-articles-%1.txt").arg(from / kPerFile, 4, 10, QLatin1Char('0')),
             file);
    }
    return facts;
}

} // namespace mkbase
