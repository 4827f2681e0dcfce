/*
 * Builds the content bases that the list control tests read. The small base, in a temporary
 * folder, has hubs linking 150, 200, 201 and 1000 mixed documents plus a hub of word titles. The
 * large base has 100,000 articles linked from one hub. Each base is made once per program through
 * a function-local static, and the large one is kept in the build folder and shared between test
 * programs under a file lock. links() picks the base by hub, and articles() gives the type 17 list
 * of the large base.
 */
#include "listbase.h"

#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

namespace listbase {
namespace {

constexpr qint32 kMixedFirst = 1000;    // 1,000 documents of mixed types
constexpr qint32 kArticleFirst = 10000; // 100,000 articles
constexpr qint32 kArticles = 100000;

// Fills a record. The two optional parts stay empty unless given.
outside::DocumentRecord doc(qint32 id, int type, const QString& title,
                            std::optional<QString> part0 = std::nullopt,
                            std::optional<QString> part1 = std::nullopt) {
    outside::DocumentRecord r;
    r.id = id;
    r.type = type;
    r.title = title;
    r.part0 = std::move(part0);
    r.part1 = std::move(part1);
    return r;
}

// Three letters from a number (consonant, vowel, consonant: 640 prefixes), so that
// the 100,000 titles spread over many prefixes.
QString letters(qint32 k) {
    // 16 × 4 × 10 letters give the 640 prefixes. For k = 17: first[17 % 16 = 1] is C, then k = 1
    // gives middle[1], i, then k = 0 gives last[0], b, so the prefix is Cib.
    static const QString first = QStringLiteral("BCDFGJKLMNPRSTVZ");
    static const QString middle = QStringLiteral("aiou");
    static const QString last = QStringLiteral("bdfglmnrvz");
    QString s;
    s += first[k % first.size()];
    k /= int(first.size());
    s += middle[k % middle.size()];
    k /= int(middle.size());
    s += last[k % last.size()];
    return s;
}

void writeSmall(const QString& path) {
    outside::BaseWriter w(path);
    w.setMeta("title", "Listes d'essai");
    w.addDocument(doc(0, 0, "Accueil"));
    for (qint32 hub : {Words, Hub150, Hub200, Hub201, Hub1000})
        w.addDocument(doc(hub, 0, QStringLiteral("Hub %1").arg(hub)));
    // Every 10th an author, every 10th + 7 a chronology entry, every 10th + 5 a picture.
    for (qint32 k = 0; k < 1000; ++k) {
        const qint32 id = kMixedFirst + k;
        // Four digits with zero padding (k = 7 gives 0007), so titles of the same kind compare in
        // number order.
        const QString n = QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0'));
        switch (k % 10) {
        case 3:
            w.addDocument(doc(id, 25, "Auteur " + n, "Nom" + n, QStringLiteral("Prénom")));
            break;
        case 7:
            w.addDocument(doc(id, 29, "Chrono " + n, "Événement " + n));
            break;
        case 5:
            w.addDocument(doc(id, 11, "Image " + n));
            break;
        default:
            w.addDocument(doc(id, 18, "Texte " + n));
            break;
        }
    }
    const QStringList words = wordTitles();
    for (qint32 k = 0; k < words.size(); ++k) {
        // The fourth word, Victor Hugo, is an author with its name parts, and the others are type
        // 17. All are linked from Words in list order.
        if (k == 3)
            w.addDocument(
                doc(500 + k, 25, words[k], QStringLiteral("Hugo"), QStringLiteral("Victor")));
        else
            w.addDocument(doc(500 + k, 17, words[k]));
        w.addLink(Words, 500 + k);
    }
    // Contexts on every 7th entry: those rows are bold.
    const auto mixed = [&](qint32 hub, int n) {
        for (int k = 0; k < n; ++k)
            w.addLink(hub, kMixedFirst + k, k % 7 == 0 ? k : -1);
    };
    mixed(Hub150, 150);
    mixed(Hub200, 200);
    mixed(Hub201, 201);
    mixed(Hub1000, 1000);
    w.finish();
}

void writeLarge(const QString& path) {
    outside::BaseWriter w(path);
    w.setMeta("title", "Longues listes d'essai");
    w.addDocument(doc(0, 0, "Accueil"));
    w.addDocument(doc(Hub100k, 0, QStringLiteral("Hub")));
    for (qint32 k = 0; k < kArticles; ++k) {
        // Titles such as Cib 00017: the prefix spreads them, and the five-digit number keeps each
        // one unique.
        w.addDocument(doc(kArticleFirst + k, 17,
                          QStringLiteral("%1 %2").arg(letters(k)).arg(k, 5, 10, QLatin1Char('0'))));
        // Contexts on every 7th article, kept below 30000 by the modulo.
        w.addLink(Hub100k, kArticleFirst + k, k % 7 == 0 ? k % 30000 : -1);
    }
    w.finish();
}

struct Small {
    QTemporaryDir dir;
    std::unique_ptr<outside::ContentBase> base;
    Small() {
        writeSmall(dir.filePath("talmora.db"));
        base = std::make_unique<outside::ContentBase>(dir.filePath("talmora.db"));
    }
};

// The large base takes a while to write, so the test programs share one, kept in the
// build folder. Under ctest, ListBase.TheLargeBaseIsWritten writes it before the others run;
// a program run by hand writes it at its first need (the others wait).
struct Large {
    std::unique_ptr<outside::ContentBase> base;
    Large() {
        const QString folder =
            QStringLiteral(TALMORA_BINARY_DIR) + QStringLiteral("/tests/listcontrols-large-1");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/talmora.db");
        // Held across the check and the write, so one program writes while the others wait. A
        // stale time of 0 means the lock is never treated as stale, however long the writing
        // takes.
        QLockFile lock(folder + QStringLiteral("/write.lock"));
        lock.setStaleLockTime(0);
        lock.lock();
        if (QFileInfo::exists(path)) {
            // A base left by an older build of the library is written again.
            try {
                base = std::make_unique<outside::ContentBase>(path);
            } catch (const std::exception&) {
                QFile::remove(path);
            }
        }
        if (!base) {
            writeLarge(path);
            base = std::make_unique<outside::ContentBase>(path);
        }
        lock.unlock();
    }
};

Small& small() {
    // Built at its first call, then kept for the life of the program.
    static Small s;
    return s;
}

Large& large() {
    static Large l;
    return l;
}

} // namespace

QStringList wordTitles() {
    return {"Abricot",      "Banane",       "Cerise",       "Victor Hugo",  "Châtaigne",
            "Datte",        "Figue",        "Fraise",       "Framboise",    "Groseille",
            "(Parenthèse)", "&Esperluette", "!Exclamation", "$Dollar",      "\"Guillemets\"",
            "Œillet",       "Orange",       "Pamplemousse", "Pêche",        "Poire",
            "Pomme",        "Prune",        "Raisin",       "Reine-claude", "Tomate"};
}

outside::ContentBase& base() {
    return *small().base;
}

std::shared_ptr<outside::DocumentList> links(Hub hub) {
    // Only the 100k hub lives in the large base. Every other hub is read from the small one.
    if (hub == Hub100k)
        return large().base->GetDocument(hub)->Links();
    return base().GetDocument(hub)->Links();
}

std::shared_ptr<outside::DocumentList> articles() {
    return large().base->SortedList(outside::typeBit(17));
}

} // namespace listbase
