#include "synthetic.h"

#include "dictionary.h"
#include "mediagen.h"
#include "staging.h"

#include "outside/library/basewriter.h"
#include "outside/library/regularfile.h"
#include "outside/print/rtf.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <cmath>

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

outside::DocumentRecord record(int id, int type, const QString& title,
                               const QString& credit = QString()) {
    outside::DocumentRecord r;
    r.id = id;
    r.type = type;
    r.title = title;
    r.credit = credit;
    return r;
}

QString capitalised(QString s) {
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

} // namespace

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
    if (words.size() < 1000) {
        words.clear();
        for (const char* w : kBuiltinWords)
            words << QString::fromUtf8(w);
    }
    return words;
}

SyntheticFacts buildSynthetic(const SyntheticOptions& options, const QString& outDir) {
    QRandomGenerator rng(options.seed);
    QStringList words = loadWordList(options.wordList);
    // A vocabulary of at most 20,000 words drawn from the list; low ranks are frequent.
    for (qsizetype i = words.size() - 1; i > 0; --i)
        words.swapItemsAt(i, static_cast<qsizetype>(rng.bounded(static_cast<quint32>(i + 1))));
    if (words.size() > 20000)
        words.resize(20000);
    const int vocab = static_cast<int>(words.size());
    auto word = [&]() -> const QString& {
        const double u = rng.generateDouble();
        return words[std::min(vocab - 1, static_cast<int>(vocab * u * u * u))];
    };

    SyntheticFacts facts;
    facts.firstArticleId = 1000;
    facts.articles = options.articles;
    facts.commonWord = QStringLiteral("talmorine");
    facts.rareWord = QStringLiteral("zéphyrelle");

    // Built beside the output and moved in whole, as a base from sources is.
    StagedOutput staged(outDir);
    QDir out(staged.path());
    out.mkpath(QStringLiteral("media/disc1/vignettes"));
    out.mkpath(QStringLiteral("templates"));
    static const char* motifs[] = {"volcan",  "paysage", "mer",     "portrait", "carte", "tableau",
                                   "musique", "plante",  "chateau", "livre",    "motif", "ecran"};
    constexpr int kThumbs = 12;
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

    outside::BaseWriter w(out.filePath(QStringLiteral("talmora.db")));
    if (options.threads > 0)
        w.setThreads(options.threads);
    w.setMeta(QStringLiteral("title"), QStringLiteral("Base synthétique"));
    w.setMeta(QStringLiteral("dico_folder"), QStringLiteral("dico/"));
    for (int d = 1; d <= 6; ++d)
        w.addDisc(d, QStringLiteral("CD-Talmora %1").arg(d), QStringLiteral("disc%1").arg(d));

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

    const int first = facts.firstArticleId;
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
            body += p == 0 ? QStringLiteral("<p><a name=\"0x000\"></a>") : QStringLiteral("<p>");
            const int n = 25 + static_cast<int>(rng.bounded(35));
            for (int k = 0; k < n; ++k) {
                if (k)
                    body += QLatin1Char(' ');
                body += k == 0 ? capitalised(word()) : word();
            }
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
    w.finish();

    // One headword per vocabulary word (and the two marked words), with its plural. The
    // definition is written once with markers that each entry's words replace: tens of
    // thousands of documents through the writer would cost more than the whole base.
    QList<outside::LexiconEntry> dictionary;
    QStringList headwords = words;
    headwords << facts.commonWord << facts.rareWord;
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
    writeDictionary(staged.path(), QStringLiteral("dico"), dictionary);
    QStringList entries = StagedOutput::baseEntries();
    entries << QStringLiteral("dico");
    staged.commit(entries);
    return facts;
}

} // namespace mkbase
