/*
 * Builds, inside a given folder, a small content base through BaseWriter: fixed document ids,
 * topics, anchors, links, keywords, media lists, roots and toponyms, then one real picture file
 * beside it. The tests then open that folder as a ContentBase. The enum ties the tests to the
 * records that build writes, so an id changed in one place must change in the other. The helpers
 * run a call and return the host::Error code or description it raises. QuietPane gives searches a
 * pane that shows nothing, and PrintTo makes gtest print QStrings as readable text.
 */
#pragma once
// A small content base built inside the tests with BaseWriter.
// Designated initialisers leave the other fields at their defaults, as intended.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "outside/library/basewriter.h"
#include "outside/library/search.h"

#include "host/error.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace smallbase {

// Ids of the documents of the small base.
enum : qint32 {
    Home = 0,
    Volcano = 10,  // type 17, text + summary + sources child + media list
    Eruption = 11, // type 18
    Artwork = 12,  // type 11, picture on disc 1
    Water = 13,    // type 20
    Sources = 14,  // type 24, child 0 of Volcano
    Video = 15,    // type 5, video on disc 2 (folder absent)
    Hugo = 20,     // authors, type 25
    Zola = 21,
    Eluard = 22,
    Oehlen = 23,
    KwVolcano = 30, // keywords, type 30
    KwWorldWar = 31,
    KwHundredYears = 32,
    ChronoPage = 50, // type 29
    FilterRoot = 60, // type 35 with two categories
    CatA = 61,
    CatB = 62,
    SubHome = 40, // type 33
    Rubric = 41,  // type 45
    Graph = 42,   // type 53
    Classif = 43, // type 28
};

inline void build(const QString& dir) {
    using namespace outside;
    // The base file is always talmora.db directly inside dir, which is the name the test fixtures
    // pass to ContentBase through the folder.
    BaseWriter w(dir + "/talmora.db");
    w.setMeta("title", "Base d'essai");
    w.setMeta("dico_folder", "dico");
    w.addDisc(1, "Disque 1", "disc1");
    w.addDisc(2, "Disque 2", "disc2");
    w.addDocument(outside::DocumentRecord::of(Home, 0, "Accueil"));
    // Designated initialisers are used wherever a record needs fields beyond id, type and title;
    // here that field is credit.
    w.addDocument({.id = Volcano, .type = 17, .title = "Volcan", .credit = "Texte : équipe"});
    w.addDocument(outside::DocumentRecord::of(Eruption, 18, "Éruption"));
    w.addDocument(outside::DocumentRecord::of(Artwork, 11, "Œuvre d'art"));
    w.addDocument(outside::DocumentRecord::of(Water, 20, "Eau"));
    w.addDocument(outside::DocumentRecord::of(Sources, 24, "Sources du volcan"));
    w.addDocument(outside::DocumentRecord::of(Video, 5, "Vidéo (disque absent)"));
    // part0 holds the word written last in the title and part1 the first. The accented ones
    // (Émile, Éluard, Œhlenschläger) give sorting and folding cases.
    w.addDocument(
        {.id = Hugo, .type = 25, .title = "Victor Hugo", .part0 = "Hugo", .part1 = "Victor"});
    w.addDocument(
        {.id = Zola, .type = 25, .title = "Émile Zola", .part0 = "Zola", .part1 = "Émile"});
    w.addDocument(
        {.id = Eluard, .type = 25, .title = "Paul Éluard", .part0 = "Éluard", .part1 = "Paul"});
    w.addDocument({.id = Oehlen,
                   .type = 25,
                   .title = "Adam Œhlenschläger",
                   .part0 = "Œhlenschläger",
                   .part1 = "Adam"});
    w.addDocument(outside::DocumentRecord::of(KwVolcano, 30, "volcan"));
    w.addDocument(outside::DocumentRecord::of(KwWorldWar, 30, "Guerre mondiale"));
    w.addDocument(outside::DocumentRecord::of(KwHundredYears, 30, "Guerre de Cent Ans"));
    w.addDocument(outside::DocumentRecord::of(ChronoPage, 29, "Chronologie"));
    w.addDocument(outside::DocumentRecord::of(FilterRoot, 35, "Catégories"));
    w.addDocument(outside::DocumentRecord::of(CatA, 34, "Arts"));
    w.addDocument(outside::DocumentRecord::of(CatB, 34, "Sciences"));
    w.addDocument(outside::DocumentRecord::of(SubHome, 33, "Sous-accueil"));
    w.addDocument(outside::DocumentRecord::of(Rubric, 45, "Rubrique"));
    w.addDocument(outside::DocumentRecord::of(Graph, 53, "Graphe"));
    w.addDocument({.id = Classif, .type = 28, .title = "Classification", .value0 = 12});

    // The text repeats "volcan" in lower case, upper case, plural and after an apostrophe, so one
    // search meets several written forms of the same word.
    w.addTopic(Volcano, TopicKind::Text, "<h1>Volcan</h1>",
               "<p>Le volcan est une montagne qui gronde.</p><p>Un VOLCAN endormi, des "
               "volcans actifs : l'éruption du volcan.</p>");
    w.addTopic(Volcano, TopicKind::Summary, QString(), "<p>Sommaire du volcan</p>");
    // The anchor numbers 1 and 0x101 reappear below as the third argument of addLink.
    w.addAnchor(Volcano, 1, 40);
    w.addAnchor(Volcano, 0x101, 12);
    w.addTopic(Eruption, TopicKind::Text, QString(), "<p>L'éruption d'un volcan.</p>");
    w.addTopic(Artwork, TopicKind::Text, QString(), "<p>Une œuvre montrant un volcan.</p>");
    w.addTopic(Water, TopicKind::Text, QString(), "<p>L'eau de la mer (50% salée).</p>");
    w.addTopic(Sources, TopicKind::Text, QString(), "<p>Sources : traité du volcan.</p>");

    w.addChild(Volcano, Sources);
    w.addChild(FilterRoot, CatA);
    w.addChild(FilterRoot, CatB);
    w.addLink(KwVolcano, Volcano, 1);
    w.addLink(KwVolcano, Eruption);
    w.addLink(KwVolcano, Artwork, -1);
    w.addLink(Volcano, Eruption, 0x101);
    w.addLink(Volcano, Hugo);
    // A mixed list for the type masks: types 17, 33, 45, 53, 28, 25, 11.
    for (qint32 id : {Volcano, SubHome, Rubric, Graph, Classif, Hugo, Artwork})
        w.addLink(Home, id);
    w.addKeyword(KwVolcano);
    w.addKeywordForm(KwVolcano, "volcans");
    w.addKeyword(KwWorldWar);
    w.addKeyword(KwHundredYears);

    // addMedia returns the new list's id, which the hotspots that follow are attached to.
    const qint64 list = w.addMedia({.docId = Volcano, .role = 1, .kind = 1});
    w.addHotspot(list, {.docId = Artwork,
                        .localId = 0x200,
                        .anchor = 0x200,
                        .context = 0x200,
                        .rect = QRect(QPoint(1, 2), QPoint(30, 40))});
    w.addHotspot(list, {.docId = Hugo, .localId = 0x10203, .anchor = 0});
    // Only img/oeuvre.png is written at the end of build. img/absent.png is never written, and
    // disc 2's folder is never created, so these media records point at missing files.
    w.addMedia({.docId = Artwork, .role = 6, .kind = 2, .disc = 1, .file = "img/oeuvre.png"});
    w.addMedia({.docId = Artwork, .role = 5, .kind = 2, .disc = 1, .file = "img/absent.png"});
    w.addMedia({.docId = Video, .role = 5, .kind = 6, .disc = 2, .file = "video.webm"});

    // Types 29 and 28 are the types of ChronoPage and Classif themselves.
    w.setRootDocument(29, ChronoPage);
    w.setRootDocument(28, Classif);
    w.setKindTree(35, FilterRoot);
    w.addToponym("Paris", Home, 3);
    w.addToponym("Pau", Home, 4);
    w.addToponym("Évian", Home, 5);
    w.addToponym("Œland", Home, 6);
    w.addToponym("Ebre", Home, 7);
    // finish comes before the picture is written. The picture goes under dir/media/disc1, matching
    // disc 1's folder "disc1".
    w.finish();

    QDir().mkpath(dir + "/media/disc1/img");
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(dir + "/media/disc1/img/oeuvre.png");
}

// The numbered-error code a call raises, 0 when it raises nothing.
inline int codeOf(const std::function<void()>& f) {
    // Only host::Error is caught; any other exception passes through to the test.
    try {
        f();
    } catch (const host::Error& e) {
        return e.code();
    }
    return 0;
}

// This returns the full text, for example "(105) Les archives sont pleines : …", so tests compare
// against whole messages. It gives an empty QString when nothing is raised.
inline QString descriptionOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const host::Error& e) {
        return e.description();
    }
    return QString();
}

// A viewer pane that shows nothing: searches need one for their hit sets.
struct QuietPane : outside::HitPane {
    // A member object, so hitPaneObject's pointer lives exactly as long as the pane.
    QObject obj;
    QObject* hitPaneObject() override { return &obj; }
    bool hasTitle() const override { return true; }
    // This reports that no topic is shown and leaves both out-parameters untouched.
    bool shownTopic(qint32&, int&) const override { return false; }
    void showHits(const QVector<outside::TextRange>&, int) override {}
    void scrollToHit(const outside::TextRange&) override {}
};

} // namespace smallbase
