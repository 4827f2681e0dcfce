// The content base builder: faulty sources are refused with the file and entry named,
// good ones give a base whose anchors, media and keywords read back.
#include "compiler.h"
#include "reader.h"

#include "host/error.h"
#include "outside/library/sqlite.h"
#include "outside/library/topicstore.h"
#include "outside/textengine/markup.h"
#include "support/packedtables.h"
#include "support/testing.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace mkbase;

namespace {

// The smallest sources that pass every rule: a disc and the twelve home documents.
QString homes() {
    QString s = QStringLiteral("[disc 1]\nlabel: Disque 2 : Encyclopédie\n\n");
    for (int id = 0; id <= 11; ++id) {
        s +=
            QStringLiteral("[doc %1]\ntype: %2\ntitle: Accueil %1\n%3--- text\n<p>Page %1.</p>\n\n")
                .arg(id)
                .arg(id == 8    ? 3
                     : id == 11 ? 29
                                : 0)
                .arg(id == 11 ? QStringLiteral("root: 29\n") : QString());
    }
    return s;
}

void writeText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// Sources in a temporary folder: content/00-base.txt with the homes, content/zz.txt with
// the case's own text.
struct Sources {
    QTemporaryDir dir;
    explicit Sources(const QString& extra) {
        writeText(src() + "/content/00-base.txt", homes());
        writeText(src() + "/content/zz.txt", extra);
    }
    QString src() const { return dir.filePath("src"); }
    QString out() const { return dir.filePath("out"); }
};

QString failureOf(const Sources& s) {
    try {
        buildFromSources(s.src(), s.out());
    } catch (const Failure& f) {
        return f.text();
    } catch (const host::Error& e) {
        return QStringLiteral("host::Error ") + e.description();
    }
    return QString();
}

struct BadCase {
    const char* name;
    const char* source;
    const char* entry;  // the entry the message must name
    const char* phrase; // and what it says
};

const BadCase kBadCases[] = {
    {"dangling link", "[doc 50]\ntype: 17\ntitle: A\nlinks: 0, 9999\n--- text\n<p>a</p>\n",
     "[doc 50]", "9999"},
    {"dangling child", "[doc 50]\ntype: 17\ntitle: A\nchildren: 9998\n--- text\n<p>a</p>\n",
     "[doc 50]", "9998"},
    {"dangling list entry",
     "[doc 50]\ntype: 17\ntitle: A\nentry 1: 9997 anchor=0x800\n--- text\n"
     "<p><a name=\"0x800\"></a>a</p>\n",
     "[doc 50]", "9997"},
    {"dangling jump in a text",
     "[doc 50]\ntype: 17\ntitle: A\n--- text\n<p>voir <a href=\"ctx:9996/0x001\">b</a></p>\n",
     "[doc 50]", "9996"},
    {"jump to an anchor the target lacks",
     "[doc 50]\ntype: 17\ntitle: A\n--- text\n<p>voir <a href=\"ctx:3/0x005\">b</a></p>\n",
     "[doc 50]", "0x005"},
    {"command to a missing document",
     "[doc 50]\ntype: 17\ntitle: A\n--- text\n<p><a href=\"qz:atl?doc=9995\">b</a></p>\n",
     "[doc 50]", "9995"},
    {"duplicate id", "[doc 5]\ntype: 0\ntitle: Encore\n--- text\n<p>a</p>\n", "[doc 5]",
     "content/00-base.txt"},
    {"media path climbing out",
     "[doc 50]\ntype: 11\ntitle: A\nmedia 6: kind=2 file=1:../secret.png\n", "[doc 50]",
     "sort de son dossier"},
    {"media path from the root",
     "[doc 50]\ntype: 11\ntitle: A\nmedia 6: kind=2 file=1:/etc/passwd\n", "[doc 50]",
     "sort de son dossier"},
    {"media path climbing out midway",
     "[doc 50]\ntype: 11\ntitle: A\nmedia 6: kind=2 file=1:a/../../b.png\n", "[doc 50]",
     "sort de son dossier"},
    {"generated file leaving its folder", "[image 1:../../x.png]\nmotif: mer\n",
     "[image 1:../../x.png]", "sort de son dossier"},
    {"media file that nothing makes",
     "[doc 50]\ntype: 11\ntitle: A\nmedia 6: kind=2 file=1:vignettes/absente.png\n", "[doc 50]",
     "vignettes/absente.png"},
    {"media on an undeclared disc",
     "[doc 50]\ntype: 11\ntitle: A\nmedia 6: kind=2 file=5:a.png\n[image 5:a.png]\n", "5:a.png",
     "[disc]"},
    {"command longer than the buffer",
     "[doc 50]\ntype: 17\ntitle: A\n--- text\n<p><a "
     "href=\"qz:web?theme=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">b</a></p>\n",
     "[doc 50]", "63"},
    {"bare word last in a text command",
     "[doc 50]\ntype: 17\ntitle: A\n--- text\n<p><a href=\"qz:cmd?help\">b</a></p>\n", "[doc 50]",
     "64"},
    {"gap in the sections",
     "[doc 50]\ntype: 17\ntitle: A\n--- text\n<p><a name=\"0x000\"></a>a</p>\n"
     "<p><a name=\"0x002\"></a>b</p>\n",
     "[doc 50]", "0x001"},
    {"summary anchor in the text",
     "[doc 50]\ntype: 17\ntitle: A\n--- text\n<p><a name=\"0x101\"></a>a</p>\n", "[doc 50]",
     "0x101"},
    {"anchor before a blank",
     "[doc 50]\ntype: 17\ntitle: A\n--- text\n<p>a <a name=\"0x000\"></a> b</p>\n", "[doc 50]",
     "0x000"},
    {"list entries out of text order",
     "[doc 60]\ntype: 11\ntitle: M\nmedia 6: kind=2 file=1:m.png\n[image 1:m.png]\nmotif: mer\n"
     "[doc 50]\ntype: 17\ntitle: A\nentry 1: 60 anchor=0x201\nentry 1: 60 anchor=0x200\n"
     "--- text\n<p><a name=\"0x200\"></a>a <a name=\"0x201\"></a>b</p>\n",
     "[doc 50]", "60"},
    {"media entry without its anchor",
     "[doc 60]\ntype: 11\ntitle: M\nmedia 6: kind=2 file=1:m.png\n[image 1:m.png]\nmotif: mer\n"
     "[doc 50]\ntype: 17\ntitle: A\nentry 1: 60 anchor=0x205\n--- text\n<p>a</p>\n",
     "[doc 50]", "0x205"},
    {"markup outside the subset",
     "[doc 50]\ntype: 17\ntitle: A\n--- text\n<p>a</p><script>x()</script>\n", "[doc 50]",
     "script"},
    {"article shown without text or picture", "[doc 50]\ntype: 17\ntitle: A\n", "[doc 50]",
     "vignette"},
    {"part without parent", "[doc 50]\ntype: 31\ntitle: A\n", "[doc 50]", "parent"},
    {"rubric siblings with a gap",
     "[doc 50]\ntype: 47\ntitle: R\nchildren: 51, 53\n[doc 51]\ntype: 34\ntitle: a\n"
     "[doc 53]\ntype: 34\ntitle: b\n",
     "[doc 50]", "53"},
    {"quotes not consecutive", "[doc 50]\ntype: 52\ntitle: Une#seule\nroot: 52\n", "[doc 50]",
     "366"},
    {"unknown key", "[doc 50]\ntype: 17\ntitle: A\ncolour: red\n", "[doc 50]", "colour"},
    {"two documents children of each other",
     "[doc 50]\ntype: 47\ntitle: A\nchildren: 51\n[doc 51]\ntype: 47\ntitle: B\nchildren: 50\n",
     "[doc 51]", "50 → 51 → 50"},
    {"three documents in a ring of children",
     "[doc 50]\ntype: 47\ntitle: A\nchildren: 51\n[doc 51]\ntype: 47\ntitle: B\nchildren: 52\n"
     "[doc 52]\ntype: 47\ntitle: C\nchildren: 53, 50\n[doc 53]\ntype: 47\ntitle: D\n",
     "[doc 52]", "50 → 51 → 52 → 50"},
    {"cycle below a shared child",
     "[doc 50]\ntype: 47\ntitle: A\nchildren: 52\n[doc 51]\ntype: 47\ntitle: B\nchildren: 52\n"
     "[doc 52]\ntype: 47\ntitle: C\nchildren: 53\n[doc 53]\ntype: 47\ntitle: D\nchildren: 52\n",
     "[doc 53]", "52 → 53 → 52"},
    {"file copied from a host path", "[file 1:labo/x.htm]\nfrom: /etc/hostname\n",
     "[file 1:labo/x.htm]", "sort du dossier des sources"},
    {"file copied from above the sources", "[file 1:labo/x.htm]\nfrom: ../zz.txt\n",
     "[file 1:labo/x.htm]", "sort du dossier des sources"},
    {"file copied from above midway", "[file 1:labo/x.htm]\nfrom: files/../../x.htm\n",
     "[file 1:labo/x.htm]", "sort du dossier des sources"},
    {"file copied through a backslash", "[file 1:labo/x.htm]\nfrom: files\\..\\..\\x\n",
     "[file 1:labo/x.htm]", "sort du dossier des sources"},
    {"file copied from nowhere", "[file 1:labo/x.htm]\nfrom: files/absent.htm\n",
     "[file 1:labo/x.htm]", "introuvable"},
    {"movie target without picture",
     "[image 1:m/a.png]\nsize: 8x8\n[movie 1:m/x.qzm]\nframe: a.png\nsprite: 5H rect=0,0,4,4\n",
     "[movie 1:m/x.qzm]", "image="},
    {"movie target twice",
     "[image 1:m/a.png]\nsize: 8x8\n[movie 1:m/x.qzm]\nframe: a.png\n"
     "sprite: 5H rect=0,0,4,4 image=a.png\nsprite: 5H rect=0,0,2,2 image=a.png\n",
     "[movie 1:m/x.qzm]", "5H"},
    {"movie target picture made by no source",
     "[image 1:m/a.png]\nsize: 8x8\n[movie 1:m/x.qzm]\nframe: a.png\n"
     "sprite: 5H rect=0,0,4,4 image=absent.png\n",
     "[movie 1:m/x.qzm]", "1:m/absent.png"},
    {"chronology entry without its date", "[event 50]\nline: A\ntext: Un texte.\n", "[event 50]",
     "date"},
    {"chronology entry without its line", "[event 50]\ndate: 1820\ntext: Un texte.\n", "[event 50]",
     "line"},
    {"chronology entry dated to the day before our era",
     "[event 50]\ndate: -44-03-15\nline: A\ntext: Un texte.\n", "[event 50]", "avant notre ère"},
    {"chronology entry given a title",
     "[event 50]\ndate: 1820\nline: A\ntitle: B\ntext: Un texte.\n", "[event 50]", "title"},
};

// Every criterion the library assistant's window names, in its class, and one univers; a
// case adds to it or changes it.
#define WINDOW_CRITERIA(genre, monde, univers)                                                     \
    "[criteria]\ngenre: " genre "\n"                                                               \
    "action: Destin; Érotisme; Errance; Mort; Rencontre; Séparation; Violence\n"                 \
    "monde: " monde "\n"                                                                           \
    "tonalite: Angoisse; Gaieté; Ironie; Nostalgie; Optimisme; Passion; Rêverie; Révolte; "     \
    "Scepticisme\n"                                                                                \
    "univers: " univers "\nclassique: Un classique\ndecouverte: À découvrir\n"
#define GENRES "Autobiographie et essai; Poésie; Roman et récit; Théâtre"
#define MONDES "Amour; Beauté; Bonheur; Désir; Étrangeté; Humour; Imagination; Mémoire; Ruse"
#define A_WORK(criteria)                                                                           \
    "[doc 50]\ntype: 18\ntitle: A\ncriteria: " criteria "\n--- text\n<p>a</p>\n"

// Rules 13 to 15: the library assistant's criteria and works.
const BadCase kCriteriaCases[] = {
    {"unknown class of criteria", "[criteria]\nsaison: Été\n", "[criteria]", "saison"},
    {"criterion given twice", "[criteria]\ngenre: Poésie\nmonde: POESIE \n", "[criteria]",
     "en double"},
    {"second criteria block", WINDOW_CRITERIA(GENRES, MONDES, "La nuit") "[criteria]\n",
     "[criteria]", "déjà donné"},
    {"a name of the window missing",
     WINDOW_CRITERIA(GENRES,
                     "Amour; Beauté; Bonheur; Désir; Étrangeté; Humour; Imagination; "
                     "Mémoire",
                     "La nuit"),
     "[criteria]", "« Ruse » (monde)"},
    {"a name of the window in another class",
     WINDOW_CRITERIA("Autobiographie et essai; Poésie; Roman et récit", MONDES, "La nuit; Théâtre"),
     "[criteria]", "Théâtre"},
    {"univers name too long for its button",
     WINDOW_CRITERIA(GENRES, MONDES, "La nuit; Les longues soirées d'hiver"), "[criteria]",
     "27 caractères, 24 au plus"},
    {"work with an unknown criterion",
     WINDOW_CRITERIA(GENRES, MONDES, "La nuit") A_WORK("Poésie; La Lune"), "[doc 50]",
     "« La Lune »"},
    {"work with criteria but no criteria block", A_WORK("Poésie"), "[doc 50]", "« Poésie »"},
};

// A map of two regions: entries with rectangles, a lit target for region 1 only, a zone
// per entry; the case adds what breaks a rule.
#define MAP_OF_TWO_REGIONS                                                                         \
    "[image 1:m/a.png]\nsize: 8x8\n[image 1:m/z.png]\nsize: 8x8\nmotif: zone\n"                    \
    "[movie 1:m/x.qzm]\nframe: a.png\nsprite: 1H rect=0,0,4,4 image=z.png\n"                       \
    "hotspot: id=1 rect=0,0,4,4 cmd=qz:atl?x=1\nhotspot: id=2 rect=4,4,8,8 cmd=qz:atl?x=2\n"       \
    "[doc 60]\ntype: 3\ntitle: Carte\nmedia 6: kind=2 file=1:m/a.png\n"                            \
    "media 3: kind=4 file=1:m/x.qzm\nentry 3: 60 ctx=1 rect=0,0,4,4\nentry 3: 60\n"

// Region codes (rule 8) and the movie's list positions, wherever they are written.
const BadCase kMapCases[] = {
    {"toponym without a name", MAP_OF_TWO_REGIONS "toponym: ctx=1\n", "[doc 60]", "name="},
    {"toponym with an unknown option", MAP_OF_TWO_REGIONS "toponym: name=A region=1\n", "[doc 60]",
     "region"},
    {"toponym beyond the map's list", MAP_OF_TWO_REGIONS "toponym: name=Loin ctx=3\n", "[doc 60]",
     "région 3"},
    {"toponym with a layer but no region", MAP_OF_TWO_REGIONS "toponym: name=Nulle ctx=0x200\n",
     "[doc 60]", "0x200"},
    {"toponym on a region without a rectangle", MAP_OF_TWO_REGIONS "toponym: name=B ctx=0x1002\n",
     "[doc 60]", "rectangle"},
    {"region without its lit target",
     MAP_OF_TWO_REGIONS "[doc 61]\ntype: 17\ntitle: A\nlinks: 60@0x1001, 60@0x201\n"
                        "--- text\n<p>a</p>\n"
                        "[doc 62]\ntype: 3\ntitle: Lieu\nmedia 6: kind=2 file=1:m/a.png\n"
                        "media 3: kind=4 file=1:m/a.qzm list-of=60/3\ntoponym: name=L ctx=1\n"
                        "[movie 1:m/a.qzm]\nframe: a.png\n",
     "[doc 62]", "« 1H »"},
    {"list entry beyond the map's regions",
     MAP_OF_TWO_REGIONS "[doc 61]\ntype: 17\ntitle: A\nmedia 5: kind=2 file=1:m/a.png\n"
                        "entry 5: 60 ctx=4\n--- text\n<p>a</p>\n",
     "[doc 61]", "région 4"},
    {"movie zone beyond its list",
     MAP_OF_TWO_REGIONS "[doc 61]\ntype: 3\ntitle: Autre\nmedia 6: kind=2 file=1:m/a.png\n"
                        "media 3: kind=4 file=1:m/x.qzm\nentry 3: 60 ctx=1\n",
     "[doc 61]", "qz:atl?x=2"},
    {"movie zone at position 0",
     "[image 1:m/a.png]\nsize: 8x8\n[movie 1:m/x.qzm]\nframe: a.png\n"
     "hotspot: id=1 rect=0,0,4,4 cmd=qz:atl?x=0\n"
     "[doc 60]\ntype: 11\ntitle: Film\nmedia 6: kind=2 file=1:m/a.png\n"
     "media 5: kind=4 file=1:m/x.qzm\nentry 5: 60\n",
     "[doc 60]", "position 0"},
    {"see-through picture saved as JPEG", "[image 1:m/z.jpg]\nsize: 8x8\nmotif: zone\n",
     "[image 1:m/z.jpg]", ".png"},
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadSource : public ::testing::TestWithParam<BadCase> {};

} // namespace

TEST_P(BadSource, IsRefusedNamingFileAndEntry) {
    const BadCase& c = GetParam();
    Sources s{QString::fromUtf8(c.source)};
    const QString message = failureOf(s);
    ASSERT_FALSE(message.isEmpty()) << c.name << ": accepted";
    // "file:line [entry] : what".
    static const QRegularExpression where(QStringLiteral("^content/zz\\.txt:[1-9][0-9]* \\["));
    EXPECT_TRUE(where.match(message).hasMatch()) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.entry))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.phrase))) << message.toStdString();
    // A refused build leaves no base behind.
    EXPECT_FALSE(QFile::exists(s.out() + "/talmora.db"));
}

std::string caseName(const ::testing::TestParamInfo<BadCase>& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Mkbase, BadSource, ::testing::ValuesIn(kBadCases), caseName);
INSTANTIATE_TEST_SUITE_P(MkbaseMaps, BadSource, ::testing::ValuesIn(kMapCases), caseName);
INSTANTIATE_TEST_SUITE_P(MkbaseCriteria, BadSource, ::testing::ValuesIn(kCriteriaCases), caseName);

TEST(Mkbase, MissingHomeIsRefused) {
    QTemporaryDir dir;
    writeText(dir.filePath("src/content/a.txt"),
              "[doc 0]\ntype: 0\ntitle: Accueil\n--- text\n<p>a</p>\n");
    try {
        buildFromSources(dir.filePath("src"), dir.filePath("out"));
        FAIL() << "accepted";
    } catch (const Failure& f) {
        EXPECT_TRUE(f.text().contains("accueil 1")) << f.text().toStdString();
    }
}

namespace {

QString value(outside::sql::Database& db, const char* sql, qint64 arg = 0) {
    auto st = db.prepare(sql);
    if (QByteArray(sql).contains("?1"))
        st.bind(1, arg);
    return st.step() ? st.text(0) : QStringLiteral("<none>");
}

void openBase(outside::sql::Database& db, const QString& path) {
    db.open(path, true, [](int code, const QString& m) { throw host::Error(code, m); });
}

} // namespace

TEST(Mkbase, GoodSourcesGiveABaseThatReadsBack) {
    Sources s{QStringLiteral(
        "[doc 60]\ntype: 11\ntitle: Photo\nmedia 6: kind=2 file=1:v/p.png\n"
        "media 5: kind=3 file=1:p.png\n"
        "[image 1:p.png]\nsize: 64x48\nmotif: volcan\nthumb: 1:v/p.png 32x24\n"
        "[doc 61]\ntype: 30\ntitle: Cratère\nforms: cratères\nlinks: 50@0x001, 60\n"
        "[doc 50]\ntype: 17\ntitle: Volcan\nlinks: 61\n"
        "entry 1: 60 anchor=0x200\n"
        "--- text.heading\n<h1>Volcan</h1>\n"
        "--- text\n<p><a name=\"0x000\"></a>Début du texte.</p>\n"
        "<h2><a name=\"0x001\"></a>Second</h2>\n<p>Une <a name=\"0x200\"></a>photo et "
        "<a href=\"ctx:50/0x400\">une note</a>, <a href=\"qz:cmd?nav=3\">l'art</a>.</p>\n"
        "--- summary\n<p><a name=\"0x100\"></a>Début</p><p><a name=\"0x101\"></a>Second</p>\n"
        "--- notes\n<p><a name=\"0x400\"></a>La note.</p>\n\n"
        "# ------------------------------------------\n# Le document suivant.\n")};
    ASSERT_EQ(failureOf(s), QString());
    ASSERT_TRUE(QFile::exists(s.out() + "/media/disc1/p.png"));
    ASSERT_TRUE(QFile::exists(s.out() + "/media/disc1/v/p.png"));
    EXPECT_TRUE(QFile::exists(s.out() + "/templates/black.avi"));

    outside::sql::Database db;
    openBase(db, s.out() + "/talmora.db");
    // Anchor offsets point at the text they name in the plain text the viewer shows.
    auto store = outside::TopicStore::Open(s.out() + "/talmora.db");
    auto textAt = [&](int kind, int part, int length) {
        const auto t = store->GetTopic(50, kind);
        const qint32 at = store->AnchorOffset(50, part);
        return t && at >= 0 ? t->plain.mid(at, length) : QString();
    };
    EXPECT_EQ(textAt(0, 0x000, 5), QStringLiteral("Début"));
    EXPECT_EQ(textAt(0, 0x001, 6), QStringLiteral("Second"));
    EXPECT_EQ(textAt(0, 0x200, 5), QStringLiteral("photo"));
    EXPECT_EQ(textAt(1, 0x101, 6), QStringLiteral("Second"));
    EXPECT_EQ(textAt(2, 0x400, 2), QStringLiteral("La"));
    // The comment after the last text introduces what follows: it is no text.
    EXPECT_FALSE(store->GetTopic(50, 2)->plain.contains(QStringLiteral("suivant")));
    // Links in the stored text use the viewer's context strings.
    EXPECT_TRUE(store->GetTopic(50, 0)->body.contains(QStringLiteral("ctx:0x00032400")));
    // Roles 1 and 2 follow the text and the summary; the list keeps its anchors.
    EXPECT_EQ(value(db, "SELECT group_concat(role || ':' || kind, ' ') FROM "
                        "(SELECT role, kind FROM media WHERE doc_id = 50 ORDER BY role)"),
              QStringLiteral("1:1 2:1"));
    EXPECT_EQ(value(db, "SELECT doc_id || '@' || anchor FROM hotspot WHERE media_id = "
                        "(SELECT id FROM media WHERE doc_id = 50 AND role = 1)"),
              QStringLiteral("60@512"));
    EXPECT_EQ(value(db, "SELECT disc || ':' || file FROM media WHERE doc_id = 60 AND role = 6"),
              QStringLiteral("1:v/p.png"));
    // The keyword and its variant, its results with their contexts.
    EXPECT_EQ(value(db, "SELECT group_concat(norm || '/' || match_kind, ' ') FROM (SELECT * FROM "
                        "keyword_form WHERE keyword_id = 61 ORDER BY norm)"),
              QStringLiteral("cratere/1 crateres/4"));
    EXPECT_EQ(value(db, "SELECT context FROM link WHERE from_id = 61 AND to_id = 50"),
              QStringLiteral("1"));
}

// Criteria take their indexes in the order of the block, whatever their class; a work's
// names are found folded and trimmed, and a name given twice counts once.
TEST(Mkbase, CriteriaAndWorksReadBack) {
    Sources s{QStringLiteral(
        WINDOW_CRITERIA(GENRES, MONDES, "La nuit; Le jardin") "univers: L'enfance\n" A_WORK(
            " poesie ;la NUIT; Un classique; "
            "Poésie;;L'enfance"))};
    ASSERT_EQ(failureOf(s), QString());
    outside::sql::Database db;
    openBase(db, s.out() + "/talmora.db");
    EXPECT_EQ(value(db, "SELECT count(*) FROM la_criterion"), QStringLiteral("34"));
    EXPECT_EQ(value(db, "SELECT group_concat(idx || ':' || name || ':' || class, ' | ') FROM "
                        "(SELECT * FROM la_criterion WHERE idx IN (0, 3, 4, 11, 26, 28, 31, 33) "
                        "ORDER BY idx)"),
              QStringLiteral("0:Autobiographie et essai:genre | 3:Théâtre:genre | "
                             "4:Destin:action | 11:Amour:monde | 26:Rêverie:tonalite | "
                             "28:Scepticisme:tonalite | 31:Un classique:classique | "
                             "33:L'enfance:univers"));
    EXPECT_EQ(value(db, "SELECT idx FROM la_criterion WHERE name = 'La nuit'"),
              QStringLiteral("29"));
    EXPECT_EQ(value(db, "SELECT group_concat(idx, ',') FROM (SELECT idx FROM la_work WHERE "
                        "doc_id = 50 ORDER BY idx)"),
              QStringLiteral("1,29,31,33"));
}

TEST(Mkbase, ReadsNumbersAndPaths) {
    EXPECT_EQ(parseNumber("0x1F").value_or(-1), 31);
    EXPECT_EQ(parseNumber("-52").value_or(0), -52);
    EXPECT_FALSE(parseNumber("12a").has_value());
    EXPECT_FALSE(parseNumber("").has_value());
    const MediaPath p = parseMediaPath("3:videos/a.avi", SourcePos{});
    EXPECT_EQ(p.disc, 3);
    EXPECT_EQ(p.path, QStringLiteral("videos/a.avi"));
    for (const char* bad : {"videos/a.avi", "7:a.avi", "1:", "1:a//b", "1:./a", "1:a\\..\\b"})
        EXPECT_THROW(parseMediaPath(bad, SourcePos{}), Failure) << bad;
}

// A [file] block copies a regular file of the sources' folder: a link leading out of
// it, a pipe (whose read would block the build) and a folder are refused at the block's
// "from:" line; a link that stays inside is followed.
TEST(Mkbase, FromTakesOnlyRegularFilesOfTheSourcesFolder) {
    QTemporaryDir outside;
    writeText(outside.filePath("secret.txt"), "hôte");
    struct Case {
        const char* name;
        std::function<void(const QString& files)> make; // makes files/x
        const char* phrase;                             // empty = accepted
    } cases[] = {
        {"regular file", [](const QString& f) { writeText(f + "/x", "<p>x</p>"); }, ""},
        {"link inside",
         [](const QString& f) {
             writeText(f + "/real.htm", "<p>x</p>");
             QFile::link(f + "/real.htm", f + "/x");
         },
         ""},
        {"link leading out",
         [&](const QString& f) { QFile::link(outside.filePath("secret.txt"), f + "/x"); },
         "sort du dossier des sources"},
        {"pipe", [](const QString& f) { testing_support::makeFifo(f + "/x"); },
         "n'est pas un fichier ordinaire"},
        {"folder", [](const QString& f) { QDir().mkpath(f + "/x"); },
         "n'est pas un fichier ordinaire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sources s{QStringLiteral("[file 1:labo/x.htm]\nfrom: files/x\n")};
        QDir().mkpath(s.src() + "/files");
        c.make(s.src() + "/files");
        testing_support::FifoWatchdog watchdog({s.src() + "/files/x"});
        const QString message = failureOf(s);
        EXPECT_FALSE(watchdog.fired());
        if (!*c.phrase) {
            EXPECT_EQ(message, QString());
            QFile copy(s.out() + "/media/disc1/labo/x.htm");
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), QByteArray("<p>x</p>"));
            continue;
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("content/zz.txt:2 [file 1:labo/x.htm] : ")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.phrase))) << message.toStdString();
        EXPECT_FALSE(QFile::exists(s.out() + "/media/disc1/labo/x.htm"));
    }
}

namespace {

// Good sources with a generated picture and a copied file.
const char* const kGoodExtra = "[doc 60]\ntype: 11\ntitle: Photo\nmedia 6: kind=2 file=1:v/p.png\n"
                               "[image 1:v/p.png]\nsize: 64x48\nmotif: volcan\n"
                               "[file 1:labo/x.htm]\nfrom: files/x.htm\n";

// Nothing of the build is left beside the output either.
QStringList leftovers(const Sources& s) {
    return QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// The old base stays byte-identical when a build fails, whether the fault is found
// while reading (the last entry copies a missing file) or while writing (the file
// vanished after the sources were read); files the output folder holds beside the base
// are never touched, and a good build replaces the base whole.
TEST(Mkbase, AFailedBuildLeavesTheOldBaseByteIdentical) {
    Sources s{QString::fromUtf8(kGoodExtra)};
    writeText(s.src() + "/files/x.htm", "<p>labo</p>");
    ASSERT_EQ(failureOf(s), QString());
    writeText(s.out() + "/CMakeFiles/keep.txt", "not ours");
    writeText(s.out() + "/media/disc1/stale.png", "left by an older build");
    const auto before = testing_support::folderSnapshot(s.out());
    ASSERT_TRUE(before.contains("talmora.db"));
    ASSERT_TRUE(before.contains("templates/black.avi"));
    ASSERT_TRUE(before.contains("media/disc1/v/p.png"));
    const QStringList beside = leftovers(s);

    writeText(s.src() + "/content/zz.txt",
              QString::fromUtf8(kGoodExtra) + "[file 1:labo/y.htm]\nfrom: files/absent.htm\n");
    EXPECT_TRUE(failureOf(s).contains("files/absent.htm"));
    EXPECT_EQ(testing_support::folderSnapshot(s.out()), before);
    EXPECT_EQ(leftovers(s), beside);

    writeText(s.src() + "/content/zz.txt", QString::fromUtf8(kGoodExtra));
    Model model;
    readSources(s.src(), model);
    compileModel(model);
    checkModel(model);
    QFile::remove(s.src() + "/files/x.htm");
    EXPECT_THROW(writeOutput(model, s.src(), s.out()), Failure);
    EXPECT_EQ(testing_support::folderSnapshot(s.out()), before);
    EXPECT_EQ(leftovers(s), beside);

    writeText(s.src() + "/files/x.htm", "<p>autre</p>");
    ASSERT_EQ(failureOf(s), QString());
    const auto after = testing_support::folderSnapshot(s.out());
    EXPECT_EQ(after.value("CMakeFiles/keep.txt"), QByteArray("not ours"));
    EXPECT_FALSE(after.contains("media/disc1/stale.png"));
    EXPECT_EQ(after.value("media/disc1/labo/x.htm"), QByteArray("<p>autre</p>"));
    EXPECT_EQ(leftovers(s), beside);
}

namespace {

// The real tool, run as the build runs it.
bool runTool(QProcess& p, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(testing_support::builtProgram("tools/mkbase/talmora-mkbase"), args);
    return p.waitForStarted();
}

// The first file named name anywhere under dir (hidden folders too), or "".
QString findFile(const QString& dir, const QString& name) {
    QDirIterator it(dir, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

} // namespace

// talmora-mkbase killed while it writes a large base leaves the previous one as it was;
// the next build clears what the killed one left beside it.
TEST(Mkbase, AKilledBuildLeavesTheOldBaseByteIdentical) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    {
        QProcess first;
        ASSERT_TRUE(runTool(first, {"--synthetic", "50", "--out", out}));
        // The waits only bound a failure: a busy machine may take long over a build.
        ASSERT_TRUE(first.waitForFinished(600000));
        ASSERT_EQ(first.exitCode(), 0);
    }
    const auto before = testing_support::folderSnapshot(out);
    ASSERT_TRUE(before.contains("talmora.db"));
    ASSERT_TRUE(before.contains("media/disc1/vignettes/synth-0.png"));

    // Big enough to be still writing its base a while after it begins.
    QProcess big;
    ASSERT_TRUE(runTool(big, {"--synthetic", "5000", "--out", out}));
    // Killed once the base itself is being written, after its pictures.
    QDeadlineTimer deadline(60000);
    while (findFile(dir.path(), "talmora.db.part").isEmpty() && !deadline.hasExpired() &&
           big.state() == QProcess::Running)
        QThread::msleep(5);
    QThread::msleep(200);
    ASSERT_EQ(big.state(), QProcess::Running) << "the build ended before it could be killed";
    big.kill();
    ASSERT_TRUE(big.waitForFinished(60000));
    EXPECT_EQ(testing_support::folderSnapshot(out), before);

    QProcess again;
    ASSERT_TRUE(runTool(again, {"--synthetic", "40", "--out", out}));
    ASSERT_TRUE(again.waitForFinished(600000));
    EXPECT_EQ(again.exitCode(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"out"});
    EXPECT_NE(testing_support::folderSnapshot(out).value("talmora.db"), before.value("talmora.db"));
}

// The bundled sample built twice, on one thread and on several, gives the same files.
TEST(Mkbase, SampleBuildsToTheSameBytes) {
    QTemporaryDir dir;
    buildFromSources(testing_support::sourcePath(QStringLiteral("sample")), dir.filePath("a"), 1);
    buildFromSources(testing_support::sourcePath(QStringLiteral("sample")), dir.filePath("b"), 6);
    const auto a = testing_support::folderSnapshot(dir.filePath("a"));
    ASSERT_TRUE(a.contains(QStringLiteral("talmora.db")));
    EXPECT_TRUE(testing_support::folderSnapshot(dir.filePath("b")) == a);
}

namespace {

// Articles 100.. written in an order that is not that of their numbers, with blocks of
// other kinds among them and chronology entries of one date in two places: the builder
// reads such a file in parts, some on its workers and some in order with the whole model.
// fault(k, text) may spoil the k-th article's text.
QString manyArticles(int count, const std::function<void(int, QString&)>& fault = {}) {
    QString s;
    for (int k = 0; k < count; ++k) {
        const int id = 100 + (k * 37) % count;
        QString doc = QStringLiteral("[doc %1]\ntype: 17\ntitle: Article %1\n--- text\n"
                                     "<p><a name=\"0x000\"></a>Texte %1, <b>gras</b>.</p>\n"
                                     "# un commentaire\n\n")
                          .arg(id);
        if (fault)
            fault(k, doc);
        s += doc;
        if (k == 40)
            s += QStringLiteral("[image 1:m/a.png]\nsize: 8x8\n\n");
        if (k == 41 || k == 150)
            s += QStringLiteral("[event %1]\ndate: 1820-05-01\nline: L%1\ntext: Un.\n\n")
                     .arg(5000 + k);
    }
    return s;
}

int lineOf(const QString& text, const QString& what) {
    return static_cast<int>(text.left(text.indexOf(what)).count(QLatin1Char('\n'))) + 1;
}

} // namespace

// A file of many articles gives the same base whatever the number of threads reading it,
// with every article and the chronology entries in the order written.
TEST(Mkbase, ManyArticlesBuildToTheSameBytesWhateverTheThreads) {
    Sources s{manyArticles(200)};
    QTemporaryDir dir;
    buildFromSources(s.src(), dir.filePath("a"), 1);
    buildFromSources(s.src(), dir.filePath("b"), 5);
    const auto a = testing_support::folderSnapshot(dir.filePath("a"));
    ASSERT_TRUE(a.contains(QStringLiteral("talmora.db")));
    EXPECT_TRUE(testing_support::folderSnapshot(dir.filePath("b")) == a);
    outside::sql::Database db;
    openBase(db, dir.filePath("b/talmora.db"));
    EXPECT_EQ(value(db, "SELECT count(*) FROM document WHERE type = 17"), QStringLiteral("200"));
    EXPECT_EQ(value(db, "SELECT count(*) FROM topic WHERE doc_id BETWEEN 100 AND 299"),
              QStringLiteral("200"));
    EXPECT_EQ(value(db, "SELECT group_concat(doc_id || ':' || seq) FROM "
                        "(SELECT doc_id, seq FROM chrono_event ORDER BY doc_id)"),
              QStringLiteral("5041:0,5150:1"));
    auto store = outside::TopicStore::Open(dir.filePath("b/talmora.db"));
    EXPECT_EQ(store->GetTopic(237, 0)->plain.trimmed(), QStringLiteral("Texte 237, gras."));
}

// A fault deep in a file of many articles is named by its file, line and entry, the same
// whatever the number of threads, and it is the first fault in the order written.
TEST(Mkbase, AFaultAmongManyArticlesIsTheFirstOneWritten) {
    auto title = [](int k) {
        return QStringLiteral("title: Article %1").arg(100 + (k * 37) % 200);
    };
    const struct {
        const char* name;
        std::function<void(int, QString&)> fault;
        QString at;    // the text of the line the message names
        QString entry; // the entry it names
        const char* phrase;
    } cases[] = {
        {"unknown key",
         [](int k, QString& d) {
             if (k == 120)
                 d.replace("--- text", "couleur: rouge\n--- text");
         },
         "couleur: rouge", "[doc 140]", "couleur"},
        {"number of an earlier part",
         [](int k, QString& d) {
             if (k == 130)
                 d.replace(QRegularExpression("^\\[doc \\d+\\]"), "[doc 100]");
         },
         "[doc 100]\ntype: 17\n" + title(130), "[doc 100]", "en double"},
        {"number of an earlier part, its own block faulty too",
         [](int k, QString& d) {
             if (k == 130)
                 d.replace(QRegularExpression("^\\[doc \\d+\\]"), "[doc 100]")
                     .replace("--- text", "couleur: rouge\n--- text");
         },
         "[doc 100]\ntype: 17\n" + title(130), "[doc 100]", "en double"},
        {"markup before a later fault of the same part",
         [](int k, QString& d) {
             if (k == 121)
                 d.replace("</p>", "</p><script>x()</script>");
             if (k == 122)
                 d.replace("--- text", "couleur: rouge\n--- text");
         },
         {},
         "[doc 177]",
         "script"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = manyArticles(200, c.fault);
        Sources s{text};
        QString first;
        for (int threads : {1, 4}) {
            QString message;
            try {
                buildFromSources(s.src(), s.out(), threads);
            } catch (const Failure& f) {
                message = f.text();
            }
            ASSERT_FALSE(message.isEmpty()) << threads << " threads: accepted";
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.phrase))) << message.toStdString();
            EXPECT_TRUE(message.contains(c.entry)) << message.toStdString();
            if (first.isEmpty())
                first = message;
            EXPECT_EQ(message, first);
        }
        if (!c.at.isEmpty()) {
            const QString at = QStringLiteral("content/zz.txt:%1 ").arg(lineOf(text, c.at));
            EXPECT_TRUE(first.startsWith(at)) << first.toStdString() << " / " << at.toStdString();
        }
        EXPECT_FALSE(QFile::exists(s.out() + "/talmora.db"));
    }
}

// The compact chronology entry: titled with its date's label, its line and plain text kept,
// the entries of one date in the order they are written.
TEST(Mkbase, CompactChronologyEntriesReadBack) {
    Sources s{QStringLiteral("[event 60]\ndate: 1789-07-14\nline: Prise\n"
                             "text: Le peuple <b>et</b> les gardes & la Bastille.\n"
                             "[event 61]\ndate: 1789-07-14\nline: Seconde\ntext: Deux.\n"
                             "[event 62]\ndate: -52\nline: Alésia\ntext: Siège.\n"
                             "[event 63]\ndate: 1999-01-01\nline: Euro\nlinks: 62\ntext: Un.\n"
                             "[event 64]\ndate: 1820\nline: Recueil\ntext: Vers.\n"
                             "[event 65]\ndate: 1789-07-14\nseq: 0\nline: Avant\ntext: Trois.\n")};
    ASSERT_EQ(failureOf(s), QString());
    outside::sql::Database db;
    openBase(db, s.out() + "/talmora.db");
    const struct {
        qint64 id;
        const char* title;
        const char* line;
        const char* when; // year/month/day/seq
    } cases[] = {
        {60, "14 juillet 1789", "Prise", "1789/7/14/0"},
        {61, "14 juillet 1789", "Seconde", "1789/7/14/1"},
        {62, "52 av. J.-C.", "Alésia", "-52///0"},
        {63, "1er janvier 1999", "Euro", "1999/1/1/0"},
        {64, "1820", "Recueil", "1820///0"},
        {65, "14 juillet 1789", "Avant", "1789/7/14/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(value(db, "SELECT type || ' ' || title FROM document WHERE id = ?1", c.id),
                  QStringLiteral("29 ") + QString::fromUtf8(c.title));
        EXPECT_EQ(value(db, "SELECT part0 FROM document WHERE id = ?1", c.id),
                  QString::fromUtf8(c.line));
        EXPECT_EQ(value(db,
                        "SELECT year || '/' || ifnull(month, '') || '/' || ifnull(day, '') || "
                        "'/' || seq FROM chrono_event WHERE doc_id = ?1",
                        c.id),
                  QString::fromUtf8(c.when));
        EXPECT_EQ(value(db,
                        "SELECT value0 = year FROM document JOIN chrono_event ON doc_id = id "
                        "WHERE id = ?1",
                        c.id),
                  QStringLiteral("1"));
    }
    EXPECT_EQ(value(db, "SELECT to_id FROM link WHERE from_id = 63"), QStringLiteral("62"));
    // The text is plain: its markup characters are shown, not read.
    auto store = outside::TopicStore::Open(s.out() + "/talmora.db");
    EXPECT_EQ(store->GetTopic(60, 0)->plain.trimmed(),
              QStringLiteral("Le peuple <b>et</b> les gardes & la Bastille."));
    EXPECT_EQ(store->AnchorOffset(60, 0), 0);
}

// The map of the refusals above passes with codes it can show: place names are written in
// the base, in the order of the sources, with their region codes.
TEST(Mkbase, ToponymsOfAGoodMapAreWritten) {
    Sources s{QStringLiteral(MAP_OF_TWO_REGIONS "toponym: name=Haut ctx=0x1001\n"
                                                "toponym: name=\"Val d'En-Bas\" ctx=0\n"
                                                "toponym: name=Nulle-part\n"
                                                "[doc 61]\ntype: 17\ntitle: A\n"
                                                "links: 60@1, 60@0x201\n--- text\n<p>a</p>\n")};
    ASSERT_EQ(failureOf(s), QString());
    outside::sql::Database db;
    openBase(db, s.out() + "/talmora.db");
    auto st = db.prepare("SELECT name, doc_id, context FROM toponym ORDER BY id");
    QStringList rows;
    while (st.step())
        rows << QStringLiteral("%1 %2 %3").arg(st.text(0)).arg(st.int64(1)).arg(st.int64(2));
    EXPECT_EQ(rows, QStringList({"Haut 60 4097", "Val d'En-Bas 60 0", "Nulle-part 60 -1"}));
}

namespace {

// A text of n emphasised words, ten to a line, with an anchor of the far part range
// (0x800...) before every fiftieth.
QString manyTags(int n) {
    QString text = QStringLiteral("<p><a name=\"0x000\"></a>Début.\n");
    text.reserve(n * 12);
    for (int i = 0; i < n; ++i) {
        if (i % 50 == 0 && 0x800 + i / 50 <= 0xFFF)
            text += QStringLiteral("<a name=\"0x%1\"></a>")
                        .arg(QString::number(0x800 + i / 50, 16).toUpper());
        text += QStringLiteral("<b>x</b>");
        text += QLatin1Char(i % 10 == 9 ? '\n' : ' ');
    }
    return text + QStringLiteral("</p>");
}

} // namespace

// One topic of 100,000 tags and two thousand anchors: the builder's time stays linear in
// them (it was quadratic: minutes, and more than ten under the sanitizers).
TEST(Mkbase, ATopicOfManyTagsBuildsInLinearTime) {
    Sources s{QStringLiteral("[doc 50]\ntype: 17\ntitle: Balises\n--- text\n") + manyTags(100000)};
    QProcess tool;
    ASSERT_TRUE(runTool(tool, {"--src", s.src(), "--out", s.out()}));
    const bool ended = tool.waitForFinished(180000);
    if (!ended)
        tool.kill();
    ASSERT_TRUE(ended) << "still building after three minutes";
    EXPECT_EQ(tool.exitCode(), 0);
    outside::sql::Database db;
    db.open(s.out() + "/talmora.db", true,
            [](int code, const QString& m) { throw host::Error(code, m); });
    int anchors = 0, last = -1;
    for (const auto& a : testing_support::anchorRows(db))
        if (a.docId == 50) {
            ++anchors;
            last = std::max(last, a.offset);
        }
    EXPECT_EQ(anchors, 1 + 2000);
    // The last anchor stands before the 99,951st "x": after "Début." and 99,950 "x ".
    EXPECT_EQ(last, 7 + 99950 * 2);
}

// The viewer shows 200,000 elements of a topic and 4 Mi characters of markup: a source past
// either is refused, naming the file, the line and the document.
TEST(Mkbase, TopicsPastTheViewersBoundsAreRefused) {
    const QString head = QStringLiteral("[doc 50]\ntype: 17\ntitle: Trop\n--- text\n");
    QString tags = QStringLiteral("<p>");
    for (int i = 0; i <= outside::kMaxTopicElements; ++i)
        tags += QStringLiteral("<i>y</i>\n");
    tags += QStringLiteral("</p>");
    QString chars = QStringLiteral("<p>");
    chars += QString(outside::kMaxTopicLength, QLatin1Char('z'));
    chars += QStringLiteral("</p>");
    const struct {
        QString text;
        const char* phrase;
        int line;
    } cases[] = {{tags, "balises", 4 + outside::kMaxTopicElements}, {chars, "caractères", 5}};
    for (const auto& c : cases) {
        Sources s{head + c.text};
        const QString message = failureOf(s);
        EXPECT_TRUE(message.startsWith(QStringLiteral("content/zz.txt:%1 [doc 50]").arg(c.line)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.phrase))) << message.toStdString();
        EXPECT_FALSE(QFile::exists(s.out() + "/talmora.db"));
    }
}
