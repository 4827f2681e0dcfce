// The bundled sample base (built by every build): the fixed and home documents, the
// articles, media and keywords it claims to hold, and its media files on disc.
#include "host/error.h"
#include "outside/library/basedata.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/libraryassistant.h"
#include "outside/library/search.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"
#include "outside/library/topicstore.h"
#include "support/packedtables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace {

class SampleBase : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = qEnvironmentVariable("TALMORA_SAMPLE_DB");
        ASSERT_TRUE(QFile::exists(m_path)) << "no sample base at " << m_path.toStdString();
        m_db.open(m_path, true, [](int code, const QString& m) { throw host::Error(code, m); });
        m_root = QFileInfo(m_path).absolutePath() + QLatin1Char('/');
    }

    outside::sql::Statement query(const char* sql, qint64 a, qint64 b) {
        auto st = m_db.prepare(sql);
        if (QByteArray(sql).contains("?1"))
            st.bind(1, a);
        if (QByteArray(sql).contains("?2"))
            st.bind(2, b);
        return st;
    }
    qint64 number(const char* sql, qint64 a = 0, qint64 b = 0) {
        auto st = query(sql, a, b);
        return st.step() ? st.int64(0) : -1;
    }
    int typeOf(qint64 id) {
        return static_cast<int>(number("SELECT type FROM document WHERE id = ?1", id));
    }
    bool hasRole(qint64 id, int role) {
        return number("SELECT count(*) FROM media WHERE doc_id = ?1 AND role = ?2", id, role) == 1;
    }
    // Where a media item's file lands: the disc root of the data folder.
    QString mediaFile(qint64 id, int role) {
        auto st = m_db.prepare("SELECT d.subdir, m.file FROM media m JOIN disc d ON d.number = "
                               "m.disc WHERE m.doc_id = ?1 AND m.role = ?2");
        st.bind(1, id).bind(2, role);
        return st.step() ? m_root + "media/" + st.text(0) + "/" + st.text(1) : QString();
    }

    QString m_path;
    QString m_root;
    outside::sql::Database m_db;
};

} // namespace

TEST_F(SampleBase, HoldsTheHomeAndFixedDocuments) {
    // Home page and section homes, each with its picture and its movie.
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10}) {
        EXPECT_EQ(typeOf(id), 0) << id;
        EXPECT_TRUE(QFile::exists(mediaFile(id, 6))) << id;
        EXPECT_EQ(number("SELECT kind FROM media WHERE doc_id = ?1 AND role = 3", id), 4) << id;
        EXPECT_TRUE(QFile::exists(mediaFile(id, 3))) << id;
    }
    EXPECT_TRUE(hasRole(0, 1)); // the welcome text
    EXPECT_EQ(typeOf(8), 3);
    EXPECT_EQ(number("SELECT doc_id FROM root_document WHERE kind = 3"), 8);
    EXPECT_EQ(number("SELECT root_id FROM kind_tree WHERE kind = 3"), 8);
    EXPECT_EQ(typeOf(11), 29);
    EXPECT_EQ(number("SELECT doc_id FROM root_document WHERE kind = 29"), 11);

    const qint64 classification = number("SELECT doc_id FROM root_document WHERE kind = 28");
    EXPECT_EQ(typeOf(classification), 28);
    EXPECT_GT(number("SELECT count(*) FROM child WHERE parent_id = ?1", classification), 0);

    const qint64 sciences = number("SELECT doc_id FROM root_document WHERE kind = 48");
    EXPECT_EQ(typeOf(sciences), 48);
    EXPECT_EQ(number("SELECT count(*) FROM child c JOIN document d ON d.id = c.child_id WHERE "
                     "c.parent_id = ?1 AND d.type = 26",
                     sciences),
              3);

    // Chronology filters: six categories, one of them with a single keyword; the keyword
    // box's list, one keyword without entries.
    const qint64 categories = number("SELECT root_id FROM kind_tree WHERE kind = 35");
    EXPECT_EQ(number("SELECT count(*) FROM child WHERE parent_id = ?1", categories), 6);
    const char* keywordsPerCategory =
        "SELECT count(*) FROM child c WHERE c.parent_id = ?1 AND (SELECT count(*) FROM child k "
        "WHERE k.parent_id = c.child_id) = ?2";
    EXPECT_EQ(number(keywordsPerCategory, categories, 1), 1);
    const qint64 holder = number("SELECT doc_id FROM root_document WHERE kind = 36");
    EXPECT_GE(number("SELECT count(*) FROM child c JOIN document k ON k.id = c.child_id AND "
                     "k.type = 30 WHERE c.parent_id = ?1",
                     holder),
              8);
    EXPECT_EQ(number("SELECT count(*) FROM child c WHERE c.parent_id = ?1 AND NOT EXISTS "
                     "(SELECT 1 FROM link WHERE from_id = c.child_id)",
                     holder),
              1);

    const qint64 quotes = number("SELECT doc_id FROM root_document WHERE kind = 52");
    EXPECT_EQ(number("SELECT count(*) FROM document WHERE type = 52 AND id BETWEEN ?1 AND ?2",
                     quotes, quotes + 365),
              366);
    EXPECT_GT(number("SELECT count(*) FROM document WHERE type = 52 AND title LIKE '%#%'"), 0);
}

TEST_F(SampleBase, HomeMovieSendsTheSectionCommands) {
    QFile f(mediaFile(0, 3));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject movie = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(movie.value("format").toString(), QStringLiteral("talmora-movie/1"));
    QStringList commands;
    for (const QJsonValue h : movie.value("hotspots").toArray())
        commands << h.toObject().value("command").toString();
    for (int n = 1; n <= 11; ++n)
        EXPECT_TRUE(commands.contains(QStringLiteral("qz:cmd?nav=%1").arg(n))) << n;
    for (const char* c : {"qz:cmd?chrono", "qz:cmd?help", "qz:cmd?options", "qz:cmd?web"})
        EXPECT_TRUE(commands.contains(QString::fromLatin1(c))) << c;
    // Every frame the movie names is on disc beside it.
    const QString folder = QFileInfo(f.fileName()).absolutePath() + "/";
    for (const QJsonValue fr : movie.value("frames").toArray())
        EXPECT_TRUE(QFile::exists(folder + fr.toObject().value("image").toString()));
}

TEST_F(SampleBase, HoldsArticlesWithSummarySourcesAndAuthors) {
    for (int type : {17, 18, 20}) {
        // An article of that type whose child 0 is its sources document.
        const qint64 id = number("SELECT d.id FROM document d JOIN child c ON c.parent_id = d.id "
                                 "AND c.pos = 0 JOIN document s ON s.id = c.child_id AND s.type = "
                                 "24 WHERE d.type = ?1 ORDER BY d.id LIMIT 1",
                                 type);
        ASSERT_GT(id, 0) << type;
        EXPECT_TRUE(hasRole(id, 1)) << id;
        EXPECT_GT(number("SELECT count(*) FROM hotspot h JOIN media m ON m.id = h.media_id JOIN "
                         "document a ON a.id = h.doc_id WHERE m.doc_id = ?1 AND m.role = 1 AND "
                         "a.type = 25",
                         id),
                  0)
            << id;
    }
    // Summaries: a type 20 and a type 17 article, with an anchor per section.
    for (int type : {17, 20}) {
        const qint64 id = number("SELECT d.id FROM document d JOIN topic t ON t.doc_id = d.id AND "
                                 "t.kind = 1 WHERE d.type = ?1 LIMIT 1",
                                 type);
        ASSERT_GT(id, 0) << type;
        EXPECT_TRUE(hasRole(id, 2));
        int sections = 0, entries = 0;
        for (const auto& a : testing_support::anchorRows(m_db))
            if (a.docId == id) {
                sections += a.part >= 1 && a.part <= 255 ? 1 : 0;
                entries += a.part >= 257 && a.part <= 511 ? 1 : 0;
            }
        EXPECT_EQ(sections, entries);
    }
    // Authors: surname and first name, links to their articles; one article with one
    // author, one with none.
    EXPECT_GE(
        number("SELECT count(*) FROM document WHERE type = 25 AND part0 <> '' AND part1 <> ''"), 6);
    const char* authorsPerArticle =
        "SELECT count(*) FROM (SELECT d.id, (SELECT count(*) FROM hotspot h JOIN media m ON m.id = "
        "h.media_id JOIN document a ON a.id = h.doc_id WHERE m.doc_id = d.id AND m.role = 1 AND "
        "a.type = 25) AS n FROM document d WHERE d.type = 17) WHERE n = ?1";
    EXPECT_GT(number(authorsPerArticle, 0), 0);
    EXPECT_GT(number(authorsPerArticle, 1), 0);
    EXPECT_GT(number(authorsPerArticle, 2), 0);
}

TEST_F(SampleBase, MediaDocumentsHaveThumbnailsOnDisc) {
    auto st = m_db.prepare("SELECT DISTINCT d.type FROM document d JOIN media m ON m.doc_id = d.id "
                           "AND m.role = 6 WHERE d.type BETWEEN 3 AND 16");
    QList<int> types;
    while (st.step())
        types << st.integer(0);
    EXPECT_GE(types.size(), 4);
    for (int kind : {2, 3, 4, 6, 7, 9})
        EXPECT_GT(number("SELECT count(*) FROM media WHERE kind = ?1", kind), 0) << kind;

    // Every file the base names is there, but the two left out on purpose, which say so
    // in their titles.
    auto files = m_db.prepare("SELECT m.doc_id, d.title, s.subdir, m.file FROM media m JOIN disc s "
                              "ON s.number = m.disc JOIN document d ON d.id = m.doc_id WHERE "
                              "m.file IS NOT NULL");
    int missing = 0;
    while (files.step()) {
        const QString path = m_root + "media/" + files.text(2) + "/" + files.text(3);
        if (!QFile::exists(path)) {
            ++missing;
            EXPECT_TRUE(files.text(1).contains(QStringLiteral("absent"))) << path.toStdString();
        }
    }
    EXPECT_EQ(missing, 2);
}

TEST_F(SampleBase, HoldsKeywordsWithOneAndWithSeveralMatches) {
    // "volcan": one keyword whose own title it is.
    EXPECT_EQ(number("SELECT count(*) FROM keyword_form WHERE norm = 'volcan'"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM keyword_fts WHERE keyword_fts MATCH '\"volcan\"'"), 1);
    // "guerre": no keyword of its own, several that hold it.
    EXPECT_EQ(number("SELECT count(*) FROM keyword_form WHERE norm = 'guerre'"), 0);
    EXPECT_GE(number("SELECT count(*) FROM keyword_fts WHERE keyword_fts MATCH 'guerre*'"), 3);
    // A keyword whose results are all media (the picture view).
    EXPECT_GT(
        number("SELECT count(*) FROM document k WHERE k.type = 30 AND EXISTS (SELECT 1 FROM link "
               "WHERE from_id = k.id) AND NOT EXISTS (SELECT 1 "
               "FROM link l JOIN document d ON d.id = l.to_id WHERE l.from_id = k.id AND "
               "d.type NOT BETWEEN 3 AND 16)"),
        0);
    // Results with a context (bold rows).
    EXPECT_GT(number("SELECT count(*) FROM link l JOIN document k ON k.id = l.from_id WHERE "
                     "k.type = 30 AND l.context >= 0"),
              0);
}

// The same base through the document library, as the program sees it.
TEST_F(SampleBase, OpensThroughTheLibrary) {
    outside::ContentBase base(m_root);
    const auto home = base.GetDocument(0);
    EXPECT_EQ(home->Type(), 0);
    ASSERT_TRUE(home->HasMedia(6));
    const auto thumb = home->Media(6)->Picture();
    ASSERT_TRUE(thumb);
    EXPECT_FALSE(thumb->image.isNull());
    EXPECT_GT(thumb->width, 0);
    for (int mode = 10; mode <= 110; mode += 10)
        EXPECT_NO_THROW(base.GetDocument(mode / 10)) << mode;
    EXPECT_EQ(base.RootDocumentId(3), 8);
    EXPECT_EQ(base.RootDocumentId(29), 11);

    // One exact keyword for "volcan"; several for "guerre".
    qint16 count = -1;
    const auto volcan = base.KeywordIndex()->Lookup(QStringLiteral("volcan"), false, 3, 7, count);
    ASSERT_TRUE(volcan);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(volcan->MatchKind(0), 1);
    EXPECT_GT(volcan->ResultCount(0), 3);
    count = -1;
    base.KeywordIndex()->Lookup(QStringLiteral("guerre"), false, 3, 7, count);
    EXPECT_GE(count, 3);

    // Authors for the completion box, sorted on "surname first name".
    const auto authors = base.AuthorList();
    EXPECT_GE(authors->Count(), 6);
    qint32 index = -1;
    authors->FindPrefix(QStringLiteral("mar"), index);
    ASSERT_GE(index, 0);
    EXPECT_EQ(authors->ItemTextPart(index, 0), QStringLiteral("Marchal"));

    // The media left out on purpose: a file missing from a present disc, and a disc
    // whose folder is absent (1206).
    const QString missing = base.GetDocument(4009)->Media(5)->FilePath();
    EXPECT_FALSE(missing.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
    try {
        base.GetDocument(4010)->Media(5)->FilePath();
        ADD_FAILURE() << "no error for a disc that is not there";
    } catch (const host::Error& e) {
        EXPECT_EQ(e.code(), 1206);
    }
}

// At least one document of each type the layouts and panels are built for.
TEST_F(SampleBase, HoldsTheDocumentTypesItClaims) {
    static const std::pair<int, int> minimum[] = {
        {0, 10}, {1, 2},   {3, 3},   {4, 3},  {5, 1},    {6, 1},  {7, 1},  {8, 1},  {9, 1},
        {10, 2}, {11, 3},  {12, 1},  {13, 1}, {14, 1},   {15, 2}, {16, 1}, {17, 3}, {18, 2},
        {19, 1}, {20, 1},  {21, 1},  {22, 1}, {23, 1},   {24, 5}, {25, 6}, {26, 5}, {27, 2},
        {28, 4}, {29, 15}, {30, 12}, {31, 1}, {32, 1},   {33, 1}, {34, 3}, {42, 1}, {43, 1},
        {47, 3}, {48, 1},  {50, 1},  {51, 1}, {52, 366}, {53, 1}};
    for (const auto& [type, n] : minimum)
        EXPECT_GE(number("SELECT count(*) FROM document WHERE type = ?1", type), n) << type;
    // The parts of an article open it at one of its sections.
    QSet<std::pair<qint32, int>> anchors;
    for (const auto& a : testing_support::anchorRows(m_db))
        anchors.insert({a.docId, a.part});
    int atSections = 0;
    for (auto st = m_db.prepare("SELECT c.parent_id, p.value0 FROM document p JOIN child c ON "
                                "c.child_id = p.id AND c.rank = 0 WHERE p.type IN (31, 32)");
         st.step();)
        atSections += anchors.contains({static_cast<qint32>(st.int64(0)), st.integer(1)}) ? 1 : 0;
    EXPECT_GT(atSections, 1);
    // The experiment's lab page is on its disc.
    EXPECT_TRUE(QFile::exists(mediaFile(323, 9)));
}

namespace {

QJsonObject readJson(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The item the document display plays for a document with a thumbnail: the interactive
// piece of a type 7, else the main media, else the map movie, else a commented picture
// (sound and text). Nothing means the display shows nothing and stops.
std::shared_ptr<outside::MediaItem> playedItem(const outside::Document& d) {
    if (d.Type() == 7)
        return d.Media(8);
    for (int role : {5, 3})
        if (d.HasMedia(role))
            return d.Media(role);
    return d.HasMedia(4) && d.HasMedia(1) ? d.Media(6) : nullptr;
}

// Whether the display puts the document on screen; when it plays a file, that file is
// there (a missing one would show the DVD message instead of the layout).
::testing::AssertionResult isShown(const outside::Document& d) {
    const int t = d.Type();
    if (t == 53 || t == 29)
        return ::testing::AssertionSuccess();
    if (!d.HasMedia(6))
        return d.HasMedia(1) ? ::testing::AssertionSuccess()
                             : ::testing::AssertionFailure() << "neither picture nor text";
    const auto item = playedItem(d);
    if (!item)
        return ::testing::AssertionFailure() << "a thumbnail and nothing to play";
    if (item->HasFile() && !QFile::exists(item->FilePath()))
        return ::testing::AssertionFailure() << "missing " << item->FilePath().toStdString();
    return ::testing::AssertionSuccess();
}

// The frames of the movie a media item plays (our movie format), each checked on disc.
int movieFrames(const outside::MediaItem& item) {
    const QJsonObject movie = readJson(item.FilePath());
    if (movie.value("format").toString() != QLatin1String("talmora-movie/1"))
        return -1;
    const QString folder = QFileInfo(item.FilePath()).absolutePath() + "/";
    const QJsonArray frames = movie.value("frames").toArray();
    for (const QJsonValue f : frames)
        if (!QFile::exists(folder + f.toObject().value("image").toString()))
            return -1;
    return static_cast<int>(frames.size());
}

} // namespace

// The layout keyword: searching it and stepping through its entries shows one document of
// every layout, in type order.
TEST_F(SampleBase, LayoutKeywordShowsOneDocumentOfEachLayout) {
    outside::ContentBase base(m_root);
    qint16 count = -1;
    const auto found = base.KeywordIndex()->Lookup(QStringLiteral("voyage"), false, 3, 7, count);
    ASSERT_TRUE(found);
    ASSERT_GE(count, 1);
    EXPECT_EQ(found->MatchKind(0), 1);
    EXPECT_EQ(found->Item(0)->Type(), 30);
    EXPECT_EQ(found->ItemTitle(0), QStringLiteral("voyage"));

    static const int types[] = {1,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                14, 15, 16, 17, 19, 21, 22, 23, 29, 33, 50, 53};
    const auto list = found->Results(0);
    ASSERT_EQ(list->Count(), static_cast<qint32>(std::size(types)));
    for (qint32 i = 0; i < list->Count(); ++i) {
        const auto d = list->Item(i);
        SCOPED_TRACE(QStringLiteral("entry %1, document %2").arg(i).arg(d->ID()).toStdString());
        EXPECT_EQ(d->Type(), types[i]);
        EXPECT_TRUE(isShown(*d));
    }
    // An entry of the chronology, not its page; a country map with both sheet buttons.
    EXPECT_NE(list->Item(20)->ID(), base.RootDocumentId(29));
    EXPECT_NE(list->Item(1)->ID(), base.RootDocumentId(3));
    EXPECT_TRUE(list->Item(1)->Links()->HasType(15));
    EXPECT_TRUE(list->Item(1)->Links()->HasType(14));
}

// The documents the type-specific buttons need: the two country maps and their sheets,
// the animations with an interactive version and their pieces, the shown rubric.
TEST_F(SampleBase, HoldsMapsSheetsAndPiecesForTheLayouts) {
    outside::ContentBase base(m_root);
    // Country A: three layers, both sheets; country B: "Pays" and relief, no economy sheet.
    const struct {
        qint32 id;
        int frames;
        bool economy;
    } maps[] = {{400, 3, true}, {401, 2, false}};
    for (const auto& m : maps) {
        const auto d = base.GetDocument(m.id);
        SCOPED_TRACE(m.id);
        EXPECT_EQ(d->Type(), 3);
        ASSERT_TRUE(d->HasMedia(6) && d->HasMedia(3));
        EXPECT_EQ(d->Media(3)->Kind(), 4);
        EXPECT_EQ(movieFrames(*d->Media(3)), m.frames);
        EXPECT_TRUE(d->Links()->HasType(15));
        EXPECT_EQ(d->Links()->HasType(14), m.economy);
    }
    EXPECT_EQ(readJson(base.GetDocument(401)->Media(3)->FilePath())
                  .value("frames")
                  .toArray()
                  .at(0)
                  .toObject()
                  .value("label")
                  .toString(),
              QStringLiteral("pays"));

    // Every sheet: a two-frame movie in role 3 (its context picks the frame).
    auto sheets = m_db.prepare("SELECT id FROM document WHERE type IN (14, 15) ORDER BY id");
    int economy = 0, country = 0;
    while (sheets.step()) {
        const auto d = base.GetDocument(static_cast<qint32>(sheets.int64(0)));
        SCOPED_TRACE(d->ID());
        (d->Type() == 14 ? economy : country)++;
        ASSERT_TRUE(d->HasMedia(6) && d->HasMedia(3));
        EXPECT_EQ(d->Media(3)->Kind(), 4);
        EXPECT_EQ(movieFrames(*d->Media(3)), 2);
    }
    EXPECT_GE(economy, 1);
    EXPECT_GE(country, 2);

    // Plain and interactive versions: type 6 plays role 5 first, type 7 its piece.
    auto animations = m_db.prepare("SELECT id FROM document WHERE type IN (6, 7)");
    int animated = 0;
    while (animations.step()) {
        const auto d = base.GetDocument(static_cast<qint32>(animations.int64(0)));
        SCOPED_TRACE(d->ID());
        ++animated;
        ASSERT_TRUE(d->HasMedia(6) && d->HasMedia(5) && d->HasMedia(8));
        EXPECT_EQ(d->Media(8)->Kind(), 9);
        EXPECT_TRUE(d->Media(5)->Kind() == 4 || (d->Type() == 6 && d->Media(5)->Kind() == 6));
    }
    EXPECT_GE(animated, 2);

    // Every piece is written by hand: its frames and its sound are files beside it.
    auto pieces = m_db.prepare("SELECT doc_id FROM media WHERE kind = 9");
    int n = 0;
    while (pieces.step()) {
        const QString path = mediaFile(pieces.int64(0), 8);
        SCOPED_TRACE(path.toStdString());
        ++n;
        const QJsonObject piece = readJson(path);
        EXPECT_EQ(piece.value("format").toString(), QStringLiteral("talmora-piece/1"));
        EXPECT_GT(piece.value("width").toInt(), 0);
        EXPECT_GT(piece.value("height").toInt(), 0);
        EXPECT_TRUE(piece.value("loop").isBool());
        const QString folder = QFileInfo(path).absolutePath() + "/";
        const QJsonArray frames = piece.value("frames").toArray();
        EXPECT_GE(frames.size(), 2);
        for (const QJsonValue f : frames) {
            EXPECT_TRUE(QFile::exists(folder + f.toObject().value("image").toString()));
            EXPECT_GT(f.toObject().value("duration").toInt(), 0);
        }
        if (piece.contains("sound")) {
            EXPECT_TRUE(QFile::exists(folder + piece.value("sound").toString()));
        }
    }
    EXPECT_GE(n, 2);

    // A rubric of its own links out of the navigator, shown by its movie.
    const qint64 rubric = number("SELECT id FROM document WHERE type = 50 LIMIT 1");
    ASSERT_GT(rubric, 0);
    const auto d = base.GetDocument(static_cast<qint32>(rubric));
    EXPECT_TRUE(d->HasLinks());
    ASSERT_TRUE(d->HasMedia(6) && d->HasMedia(3));
    EXPECT_GE(movieFrames(*d->Media(3)), 1);
}

namespace {

// Optimal string alignment distance (Damerau-Levenshtein with adjacent transpositions).
int editDistance(const QString& a, const QString& b) {
    const auto n = a.size(), m = b.size();
    QVector<QVector<int>> d(n + 1, QVector<int>(m + 1));
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = static_cast<int>(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

} // namespace

// Every road of the keyword search has a word in the sample that takes it, as the
// keyword window and the end-to-end tests expect.
TEST_F(SampleBase, KeywordIndexTakesEachRoadOfTheSearch) {
    outside::ContentBase base(m_root);
    const auto index = base.KeywordIndex();
    auto lookup = [&](const char* word, qint16& count) {
        count = -1;
        return index->Lookup(QString::fromUtf8(word), false, 3, 7, count);
    };
    auto titles = [](const std::shared_ptr<outside::KeywordMatches>& m, qint16 count) {
        QStringList t;
        for (qint32 i = 0; i < count; ++i)
            t << m->ItemTitle(i);
        t.sort();
        return t;
    };
    // Documents whose title or text hold the word, as the full-text search reads it.
    outside::BaseData data;
    data.open(m_path);
    auto inTexts = [&](const QString& word) {
        return fullTextSearch(data, outside::SearchQuery::parse(word), QString(), false).size();
    };

    qint16 count = -1;
    auto m = lookup("volcan", count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(m->MatchKind(0), 1);
    EXPECT_EQ(m->ItemTitle(0), QStringLiteral("volcan"));

    m = lookup("vulcain", count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(m->MatchKind(0), 4);
    EXPECT_EQ(m->ItemTitle(0), QStringLiteral("volcan"));

    // "guerre": the window's three rows, "Guerres de religion" with its three documents.
    m = lookup("guerre", count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(titles(m, count),
              QStringList({QStringLiteral("Art de la guerre"), QStringLiteral("Guerre de Cent Ans"),
                           QStringLiteral("Guerres de religion")}));
    for (qint32 i = 0; i < count; ++i) {
        EXPECT_EQ(m->MatchKind(i), 2) << i;
        if (m->ItemTitle(i) == QStringLiteral("Guerres de religion")) {
            EXPECT_EQ(m->ResultCount(i), 3);
        }
    }
    EXPECT_GT(inTexts(QStringLiteral("guerre")), 0);

    // One partial match, with and without the word in the texts; several without.
    struct Partial {
        const char* word;
        qint16 keywords;
        bool inTexts;
    };
    for (const Partial& p : {Partial{"religion", 1, true}, Partial{"photosynth", 1, false},
                             Partial{"guer", 3, false}}) {
        m = lookup(p.word, count);
        ASSERT_EQ(count, p.keywords) << p.word;
        for (qint32 i = 0; i < count; ++i)
            EXPECT_EQ(m->MatchKind(i), 2) << p.word;
        EXPECT_EQ(inTexts(QString::fromUtf8(p.word)) > 0, p.inTexts) << p.word;
    }
    m = lookup("religion", count);
    EXPECT_EQ(m->ItemTitle(0), QStringLiteral("Guerres de religion"));

    // Keywords of the articles' words: exact, and the full-text search finds the word
    // in one of the keyword's own results.
    for (const char* word : {"plante", "roi", "course", "musique"}) {
        m = lookup(word, count);
        ASSERT_GE(count, 1) << word;
        EXPECT_EQ(m->MatchKind(0), 1) << word;
        EXPECT_GT(m->ResultCount(0), 0) << word;
        const QVector<qint32> found = fullTextSearch(
            data, outside::SearchQuery::parse(QString::fromUtf8(word)), QString(), false);
        auto st = m_db.prepare("SELECT to_id FROM link WHERE from_id = ?1");
        st.bind(1, static_cast<qint64>(m->ItemID(0)));
        int linkedAndFound = 0;
        while (st.step())
            linkedAndFound += found.contains(static_cast<qint32>(st.int64(0))) ? 1 : 0;
        EXPECT_GT(linkedAndFound, 0) << word;
    }
    EXPECT_GE(number("SELECT count(*) FROM keyword_form WHERE match_kind = 1"), 15);

    // Misspellings: no keyword, no text; the intended word comes first among the
    // vocabulary's approximate forms (same phonetic key, or an edit distance of at most 1
    // up to 5 letters and 2 beyond; by distance, then frequency).
    struct Row {
        QString norm, surface, phon;
        qint64 freq;
    };
    QVector<Row> vocabulary;
    for (const auto& r : testing_support::vocabularyRows(m_db))
        vocabulary.append({r.norm, r.surface, r.phon, r.freq});
    for (const auto& [typed, intended] :
         {std::pair{"volquan", "volcan"}, {"érupsion", "éruption"}, {"muzique", "musique"}}) {
        const QString word = QString::fromUtf8(typed);
        EXPECT_THROW(lookup(typed, count), host::Error) << typed;
        EXPECT_EQ(inTexts(word), 0) << typed;
        const QString folded = outside::foldText(word);
        const QString key = outside::phoneticKey(word);
        const int limit = folded.size() <= 5 ? 1 : 2;
        QVector<std::pair<int, const Row*>> forms;
        for (const Row& r : vocabulary) {
            const int d = editDistance(folded, r.norm);
            if (r.norm != folded && (d <= limit || r.phon == key))
                forms.append({d, &r});
        }
        ASSERT_FALSE(forms.isEmpty()) << typed;
        std::stable_sort(forms.begin(), forms.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second->freq > b.second->freq;
        });
        EXPECT_EQ(forms[0].second->surface, QString::fromUtf8(intended)) << typed;
        // Still first if the forms that sound alike were ranked on frequency alone.
        for (const auto& f : forms) {
            if (f.second->phon == key) {
                EXPECT_LE(f.second->freq, forms[0].second->freq) << typed;
            }
        }
        // Not a tie that the library's order could break the other way.
        if (forms.size() > 1) {
            EXPECT_TRUE(forms[1].first > forms[0].first ||
                        forms[1].second->freq < forms[0].second->freq)
                << typed;
        }
    }
}

// The video keywords: the video that plays, then the two left out on purpose; or the
// missing one first.
TEST_F(SampleBase, VideoKeywordsListThePlayedAndTheMissingVideos) {
    outside::ContentBase base(m_root);
    const struct {
        const char* typed;
        const char* keyword;
        QList<qint32> results;
    } cases[] = {
        {"vidéo", "vidéo", {4006, 4009, 4010}},
        {"films", "vidéo", {4006, 4009, 4010}},
        {"haute définition", "haute définition", {4009, 4006}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        qint16 count = -1;
        const auto found =
            base.KeywordIndex()->Lookup(QString::fromUtf8(c.typed), false, 3, 7, count);
        ASSERT_TRUE(found);
        ASSERT_GE(count, 1);
        EXPECT_EQ(found->ItemTitle(0), QString::fromUtf8(c.keyword));
        const auto list = found->Results(0);
        QList<qint32> ids;
        for (qint32 i = 0; i < list->Count(); ++i)
            ids << list->Item(i)->ID();
        EXPECT_EQ(ids, c.results);
    }
    EXPECT_EQ(base.GetDocument(4006)->Title(), QStringLiteral("Éruption de nuit"));
    EXPECT_EQ(base.GetDocument(4009)->Title(),
              QStringLiteral("Éruption en haute définition (fichier absent)"));
}

namespace {

// The entries of the chronology as the timeline orders them: year, month, day, order in
// the day, a year-only entry first in its year.
QList<qint64> entriesInDateOrder(outside::sql::Database& db) {
    QList<qint64> ids;
    for (auto st = db.prepare("SELECT doc_id FROM chrono_event ORDER BY year, month, day, seq, "
                              "doc_id");
         st.step();)
        ids << st.int64(0);
    return ids;
}

QList<qint64> linksOf(outside::sql::Database& db, qint64 from, const char* typeCondition) {
    QList<qint64> ids;
    const QByteArray sql = QByteArray("SELECT l.to_id FROM link l JOIN document d ON d.id = "
                                      "l.to_id WHERE l.from_id = ?1 AND ") +
                           typeCondition + " ORDER BY l.pos";
    auto st = db.prepare(sql.constData());
    st.bind(1, from);
    while (st.step())
        ids << st.int64(0);
    return ids;
}

// Whether ids keep the order they have in reference.
bool inTheOrderOf(const QList<qint64>& ids, const QList<qint64>& reference) {
    qsizetype last = -1;
    for (qint64 id : ids) {
        const qsizetype at = reference.indexOf(id);
        if (at <= last)
            return false;
        last = at;
    }
    return true;
}

} // namespace

// The chronology: its entries from antiquity to today, the days of the almanac, each
// entry's article and picture, the articles that lead back to their entries.
TEST_F(SampleBase, ChronologyHoldsItsEntriesDaysAndLinks) {
    const QList<qint64> entries = entriesInDateOrder(m_db);
    ASSERT_EQ(entries.size(), 250);
    EXPECT_EQ(number("SELECT count(*) FROM document WHERE type = 29"), 251); // and the page
    EXPECT_GE(number("SELECT count(*) FROM chrono_event WHERE year < 0"), 3);
    EXPECT_GE(number("SELECT max(year) FROM chrono_event"), 2000);
    for (qint64 id : {6001, 6003, 6011, 6015}) // the first entries stay
        EXPECT_TRUE(entries.contains(id)) << id;

    // Titles are date labels, the line and a text of one to three sentences; the value
    // is the year.
    static const QStringList months = {"janvier",   "février", "mars",     "avril",
                                       "mai",       "juin",    "juillet",  "août",
                                       "septembre", "octobre", "novembre", "décembre"};
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?](\\s|$)"));
    outside::ContentBase base(m_root);
    const auto topics = outside::TopicStore::Open(m_path);
    auto st = m_db.prepare("SELECT doc_id, year, month, day FROM chrono_event");
    while (st.step()) {
        const auto d = base.GetDocument(static_cast<qint32>(st.int64(0)));
        SCOPED_TRACE(d->ID());
        const qint64 year = st.int64(1);
        const QString label =
            year < 0 ? QStringLiteral("%1 av. J.-C.").arg(-year) : QString::number(year);
        if (st.isNull(2)) {
            EXPECT_EQ(d->Title(), label);
        } else {
            ASSERT_GT(year, 0);
            const qint64 day = st.int64(3);
            EXPECT_EQ(d->Title(), QStringLiteral("%1 %2 %3")
                                      .arg(day == 1 ? QStringLiteral("1er") : QString::number(day),
                                           months.value(st.integer(2) - 1), label));
        }
        EXPECT_EQ(d->Value(0), year);
        EXPECT_FALSE(d->TextPart(0).isEmpty());
        ASSERT_TRUE(d->HasMedia(1));
        const QString text = topics->GetTopic(d->ID(), 0)->plain;
        const auto sentences = text.trimmed().count(sentenceEnd);
        EXPECT_TRUE(sentences >= 1 && sentences <= 3) << text.toStdString();
    }

    // The almanac's days: at least 150 entries on 120 days, every month, the days at the
    // ends of the year and of February, crowded days and lone ones.
    EXPECT_GE(number("SELECT count(*) FROM chrono_event WHERE month IS NOT NULL"), 150);
    EXPECT_GE(number("SELECT count(*) FROM (SELECT DISTINCT month, day FROM chrono_event WHERE "
                     "month IS NOT NULL)"),
              120);
    EXPECT_EQ(number("SELECT count(DISTINCT month) FROM chrono_event"), 12);
    const char* onDay = "SELECT count(*) FROM chrono_event WHERE month = ?1 AND day = ?2";
    for (const auto& [month, day] : {std::pair{1, 1}, {2, 29}, {12, 31}})
        EXPECT_GE(number(onDay, month, day), 1) << day << "/" << month;
    const char* daysOf = "SELECT count(*) FROM (SELECT count(*) AS n FROM chrono_event WHERE "
                         "month IS NOT NULL GROUP BY month, day) WHERE n BETWEEN ?1 AND ?2";
    EXPECT_GT(number(daysOf, 3, 1000), 0);
    EXPECT_GT(number(daysOf, 1, 1), 0);

    // A picture: the first media document (types 3 to 16) among the links, by its thumbnail.
    auto picture = [&](qint64 id) -> QString {
        auto m = m_db.prepare("SELECT l.to_id FROM link l JOIN document d ON d.id = l.to_id AND "
                              "d.type BETWEEN 3 AND 16 WHERE l.from_id = ?1 ORDER BY l.pos "
                              "LIMIT 1");
        m.bind(1, id);
        return m.step() && hasRole(m.int64(0), 6) ? mediaFile(m.int64(0), 6) : QString();
    };
    // 14 July: two entries or more, the first with a picture on disc.
    auto day = m_db.prepare("SELECT doc_id FROM chrono_event WHERE month = 7 AND day = 14 ORDER "
                            "BY year, seq");
    QList<qint64> july14;
    while (day.step())
        july14 << day.int64(0);
    ASSERT_GE(july14.size(), 2);
    EXPECT_TRUE(QFile::exists(picture(july14.first())));
    // A day where an entry with a picture is followed by one without.
    bool pictureThenNone = false;
    auto all = m_db.prepare("SELECT doc_id, month, day FROM chrono_event WHERE month IS NOT "
                            "NULL ORDER BY month, day, year, seq");
    qint64 previous = -1, previousDay = -1;
    while (all.step()) {
        const qint64 id = all.int64(0), dayKey = all.int64(1) * 100 + all.int64(2);
        if (dayKey == previousDay && !picture(previous).isEmpty() && picture(id).isEmpty())
            pictureThenNone = true;
        previous = id;
        previousDay = dayKey;
    }
    EXPECT_TRUE(pictureThenNone);

    // Every entry but a handful leads to an article of type 18 or 19, every dated one but a
    // handful to a picture on disc.
    QStringList withoutArticle, withoutPicture;
    for (qint64 id : entries) {
        if (linksOf(m_db, id, "d.type IN (18, 19)").isEmpty())
            withoutArticle << QString::number(id);
        if (number("SELECT month IS NOT NULL FROM chrono_event WHERE doc_id = ?1", id) == 1 &&
            !QFile::exists(picture(id)))
            withoutPicture << QString::number(id);
    }
    EXPECT_LE(withoutArticle.size(), 5) << withoutArticle.join(' ').toStdString();
    EXPECT_LE(withoutPicture.size(), 5) << withoutPicture.join(' ').toStdString();

    // The type-19 articles of the entries: a text with a picture, and their own entries,
    // all of them and in date order, so that "Chronologie" leads back.
    auto articles = m_db.prepare("SELECT DISTINCT l.to_id FROM link l JOIN chrono_event c ON "
                                 "c.doc_id = l.from_id JOIN document d ON d.id = l.to_id AND "
                                 "d.type = 19");
    int articleCount = 0;
    while (articles.step()) {
        const qint64 a = articles.int64(0);
        SCOPED_TRACE(a);
        ++articleCount;
        EXPECT_TRUE(hasRole(a, 1));
        EXPECT_GT(number("SELECT count(*) FROM hotspot h JOIN media m ON m.id = h.media_id AND "
                         "m.doc_id = ?1 AND m.role = 1 JOIN media p ON p.doc_id = h.doc_id AND "
                         "p.role = 6",
                         a),
                  0);
        QList<qint64> leading;
        for (qint64 id : entries)
            if (linksOf(m_db, id, "d.type = 19").contains(a))
                leading << id;
        EXPECT_EQ(linksOf(m_db, a, "d.type = 29"), leading);
    }
    EXPECT_GE(articleCount, 12);
}

// The filters: each keyword's and category's entries in date order, a category holding
// its keywords' entries, every entry reachable; the search keyword of the whole timeline.
TEST_F(SampleBase, ChronologyFiltersFollowTheDates) {
    const QList<qint64> entries = entriesInDateOrder(m_db);
    const qint64 holder = number("SELECT doc_id FROM root_document WHERE kind = 36");
    QList<qint64> keywords;
    auto children = m_db.prepare("SELECT child_id FROM child WHERE parent_id = ?1 ORDER BY pos");
    children.bind(1, holder);
    while (children.step())
        keywords << children.int64(0);
    EXPECT_EQ(keywords.size(), 13);

    QSet<qint64> reached;
    for (qint64 k : keywords) {
        SCOPED_TRACE(k);
        const QList<qint64> own = linksOf(m_db, k, "d.type = 29");
        EXPECT_TRUE(inTheOrderOf(own, entries));
        for (qint64 id : own)
            reached.insert(id);
    }
    EXPECT_EQ(reached.size(), entries.size());
    EXPECT_EQ(number("SELECT count(*) FROM link l JOIN document k ON k.id = l.from_id WHERE "
                     "k.title = 'Inventions'"),
              0);

    const qint64 categories = number("SELECT root_id FROM kind_tree WHERE kind = 35");
    int withArticle = 0;
    auto cat = m_db.prepare("SELECT child_id FROM child WHERE parent_id = ?1 ORDER BY pos");
    cat.bind(1, categories);
    while (cat.step()) {
        const qint64 c = cat.int64(0);
        SCOPED_TRACE(c);
        QSet<qint64> fromKeywords;
        auto k = m_db.prepare("SELECT child_id FROM child WHERE parent_id = ?1");
        k.bind(1, c);
        while (k.step())
            for (qint64 id : linksOf(m_db, k.int64(0), "d.type = 29"))
                fromKeywords.insert(id);
        const QList<qint64> own = linksOf(m_db, c, "d.type = 29");
        EXPECT_TRUE(inTheOrderOf(own, entries));
        EXPECT_EQ(QSet<qint64>(own.begin(), own.end()), fromKeywords);
        if (!linksOf(m_db, c, "d.type <> 29").isEmpty())
            ++withArticle;
    }
    EXPECT_GE(withArticle, 1);

    // "chronologie": a keyword of the search whose results are the whole timeline.
    outside::ContentBase base(m_root);
    qint16 count = -1;
    const auto found =
        base.KeywordIndex()->Lookup(QStringLiteral("chronologie"), false, 3, 7, count);
    ASSERT_TRUE(found);
    ASSERT_GE(count, 1);
    EXPECT_EQ(found->MatchKind(0), 1);
    const auto list = found->Results(0);
    QList<qint64> results;
    for (qint32 i = 0; i < list->Count(); ++i)
        results << list->Item(i)->ID();
    EXPECT_EQ(results, entries);
}

// The classification: four themes under the root, "Volcans" and "Océans" two levels below
// them, the history branch five levels deep; each node's list is its holder keyword's
// documents but the nodes, and its value counts them.
TEST_F(SampleBase, ClassificationListsAndCountsItsDocuments) {
    outside::ContentBase base(m_root);
    const qint32 root = base.RootDocumentId(28);
    ASSERT_EQ(base.GetDocument(root)->Type(), 28);

    // Every node, with its level, by its first parent.
    QMap<QString, qint64> byTitle;
    QMap<qint64, int> level{{root, 0}};
    QList<qint64> pending{root};
    while (!pending.isEmpty()) {
        const qint64 n = pending.takeFirst();
        auto c = m_db.prepare("SELECT c.child_id, d.title FROM child c JOIN document d ON d.id = "
                              "c.child_id AND d.type = 28 WHERE c.parent_id = ?1 ORDER BY c.pos");
        c.bind(1, n);
        while (c.step()) {
            level.insert(c.int64(0), level.value(n) + 1);
            byTitle.insert(c.text(1), c.int64(0));
            pending << c.int64(0);
        }
    }
    EXPECT_EQ(std::count(level.begin(), level.end(), 1), 4);
    EXPECT_GE(std::count(level.begin(), level.end(), 2), 4);
    EXPECT_GE(*std::max_element(level.begin(), level.end()), 3);
    EXPECT_EQ(level.value(byTitle.value("Volcans")), 3);
    EXPECT_EQ(level.value(byTitle.value("Océans")), 3);
    // The history chain, each node the first child's parent of the next.
    const QStringList chain = {"Histoire", "Histoire de France", "Le Moyen Âge",
                               "La guerre de Cent Ans", "Les batailles de la guerre de Cent Ans"};
    for (int i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE(chain[i].toStdString());
        ASSERT_TRUE(byTitle.contains(chain[i]));
        EXPECT_EQ(level.value(byTitle.value(chain[i])), i + 1);
    }
    for (const char* earth : {"Volcans", "Océans"})
        EXPECT_EQ(number("SELECT parent_id FROM child WHERE child_id = ?1 AND rank = 0",
                         byTitle.value(earth)),
                  byTitle.value("Sciences de la Terre"));

    // The list of a node as the panel hands it on: its first link's links, the nodes left out.
    auto shown = [&](qint64 node) {
        QSet<qint64> docs;
        const auto d = base.GetDocument(static_cast<qint32>(node));
        if (!d->HasLinks())
            return docs;
        const auto holder = d->Links()->Item(0);
        EXPECT_EQ(holder->Type(), 30) << node;
        EXPECT_EQ(number("SELECT count(*) FROM keyword_form WHERE keyword_id = ?1", holder->ID()),
                  0)
            << node;
        for (qint64 id : linksOf(m_db, holder->ID(), "d.type <> 28"))
            docs.insert(id);
        return docs;
    };
    const QSet<qint64> all = shown(root);
    int holdersNamingANode = 0;
    for (auto it = level.begin(); it != level.end(); ++it) {
        const qint64 node = it.key();
        SCOPED_TRACE(node);
        const QSet<qint64> docs = shown(node);
        const bool artsAndLetters = base.GetDocument(static_cast<qint32>(node))->Title() ==
                                    QStringLiteral("Arts et lettres");
        EXPECT_EQ(docs.isEmpty(), artsAndLetters);
        EXPECT_EQ(number("SELECT value0 FROM document WHERE id = ?1", node), docs.size());
        EXPECT_TRUE(all.contains(docs));
        if (!artsAndLetters &&
            !linksOf(m_db, number("SELECT to_id FROM link WHERE from_id = ?1 AND pos = 0", node),
                     "d.type = 28")
                 .isEmpty())
            ++holdersNamingANode;
    }
    EXPECT_GE(holdersNamingANode, 1);

    // A theme page leads to a third-level node.
    const qint64 theme = number("SELECT id FROM document WHERE type = 27 AND title = 'Thème : "
                                "géologie'");
    bool third = false;
    for (qint64 id : linksOf(m_db, theme, "d.type = 28"))
        third = third || level.value(id) == 3;
    EXPECT_TRUE(third);
}

namespace {

// A movie's zones and lit targets, by command and by name, with their rectangles.
QMap<QString, QRect> movieRects(const QJsonObject& movie, const char* member) {
    QMap<QString, QRect> out;
    auto rectOf = [](const QJsonArray& a) {
        return QRect(QPoint(a[0].toInt(), a[1].toInt()), QPoint(a[2].toInt(), a[3].toInt()));
    };
    const QJsonValue v = movie.value(QLatin1String(member));
    const QJsonArray list = v.toArray();
    for (const QJsonValue h : list)
        out.insert(h.toObject().value("command").toString(),
                   rectOf(h.toObject().value("rect").toArray()));
    const QJsonObject named = v.toObject();
    for (auto it = named.begin(); it != named.end(); ++it)
        out.insert(it.key(), rectOf(it->toObject().value("rect").toArray()));
    return out;
}

} // namespace

// The atlas: each map's regions are entries of its role-3 list (region order, context,
// rectangle) that its movie lights ("rH") and opens ("qz:atl?x=r") over the same rectangle;
// the places share the map of their country; the locators and the world map lead from
// country to country.
TEST_F(SampleBase, AtlasMapsHaveTheirRegionsPlacesAndLocators) {
    outside::ContentBase base(m_root);
    const struct {
        qint32 id;
        QStringList regions;
        QList<qint32> docs;
        qint32 neighbour;
    } maps[] = {
        {400,
         {"Ormoy", "Brisac", "Bréval", "Haute-Lande", "Val d'Aigue"},
         {400, 402, 400, 403, 400},
         401},
        {401, {"Cap Vermeil", "Lagune d'Azur", "Plateau de Sel"}, {401, 401, 401}, 400},
    };
    for (const auto& m : maps) {
        SCOPED_TRACE(m.id);
        const auto map = base.GetDocument(m.id);
        const auto list = map->Media(3)->List();
        ASSERT_EQ(list->Count(), m.regions.size());
        const QJsonObject movie = readJson(map->Media(3)->FilePath());
        const auto sprites = movieRects(movie, "sprites");
        const auto zones = movieRects(movie, "hotspots");
        EXPECT_EQ(sprites.size(), m.regions.size());
        for (qint32 i = 0; i < list->Count(); ++i) {
            const QString r = QString::number(i + 1);
            SCOPED_TRACE(r.toStdString());
            EXPECT_EQ(list->ItemTitle(i), m.regions[i]);
            EXPECT_EQ(list->ItemID(i), m.docs[i]);
            EXPECT_EQ(list->ItemContext(i), i + 1);
            qint16 l = 0, t = 0, rr = 0, b = 0;
            list->GetRect(i, l, t, rr, b);
            const QRect rect(QPoint(l, t), QPoint(rr, b));
            EXPECT_GT(rect.width(), 50);
            EXPECT_EQ(sprites.value(r + "H"), rect);
            EXPECT_EQ(zones.value("qz:atl?x=" + r), rect);
        }
        // Its country sheet opens on its second frame; the locator leads to the other
        // country and to the world map.
        const auto links = map->Links();
        for (qint32 i = 0; i < links->Count(); ++i) {
            if (links->ItemType(i) == 15) {
                EXPECT_EQ(links->ItemContext(i), 1);
            }
        }
        ASSERT_TRUE(map->HasMedia(7));
        EXPECT_EQ(movieRects(readJson(map->Media(7)->FilePath()), "hotspots").keys(),
                  QStringList({"qz:atl?doc=" + QString::number(m.neighbour), "qz:atl?doc=8"}));
    }

    // The lit target: a see-through fill under a bright, opaque outline.
    const QImage lit(m_root + "media/disc1/cartes/region.png");
    ASSERT_FALSE(lit.isNull());
    const QColor centre = lit.pixelColor(lit.width() / 2, lit.height() / 2);
    EXPECT_GT(centre.alpha(), 30);
    EXPECT_LT(centre.alpha(), 200);
    EXPECT_EQ(lit.pixelColor(1, lit.height() / 2).alpha(), 255);

    // The places: type 3 under A, A's movie and list, no locator of their own; the value
    // picks the layer (0 the circonscriptions, 0x1000 the relief).
    const auto a = base.GetDocument(400);
    for (const auto& [id, title, value] :
         {std::tuple{402, "Brisac", 0}, std::tuple{403, "Haute-Lande", 0x1000}}) {
        SCOPED_TRACE(id);
        const auto place = base.GetDocument(id);
        EXPECT_EQ(place->Type(), 3);
        EXPECT_EQ(place->Title(), QString::fromUtf8(title));
        EXPECT_EQ(place->Value(0), value);
        EXPECT_EQ(place->Parents()->Ids(), QVector<qint32>{400});
        EXPECT_TRUE(place->HasMedia(6));
        EXPECT_FALSE(place->HasMedia(7));
        EXPECT_EQ(place->Media(3)->FilePath(), a->Media(3)->FilePath());
        EXPECT_EQ(place->Media(3)->List()->Count(), 5);
    }

    // The world map lists both countries and opens them from its movie, in both roles.
    const auto world = base.GetDocument(8);
    EXPECT_EQ(world->Media(3)->List()->Ids(), (QVector<qint32>{400, 401}));
    EXPECT_EQ(world->Media(7)->FilePath(), world->Media(3)->FilePath());
    const auto worldZones = movieRects(readJson(world->Media(3)->FilePath()), "hotspots");
    EXPECT_TRUE(worldZones.contains("qz:atl?doc=400"));
    EXPECT_TRUE(worldZones.contains("qz:atl?doc=401"));
}

// Fourteen place names, listed by folded name, each opening its map or place on its region
// and layer.
TEST_F(SampleBase, ToponymsOpenTheirRegions) {
    outside::ContentBase base(m_root);
    const auto list = base.ToponymList();
    const QMap<QString, std::pair<qint32, qint32>> expected = {
        {"Ormoy", {400, 1}},
        {"Brisac", {402, 2}},
        {"Bréval", {400, 3}},
        {"Haute-Lande", {403, 4}},
        {"Val d'Aigue", {400, 5}},
        {"Brume-sur-Ormes", {400, 0x201}},
        {"Saint-Ormel", {400, 0x203}},
        {"Mont Aigu", {400, 0x1005}},
        {"Cap Vermeil", {401, 1}},
        {"Lagune d'Azur", {401, 2}},
        {"Plateau de Sel", {401, 3}},
        {"Port-Vermeil", {401, 0x201}},
        {"Plaine d'Azur", {401, 0x202}},
        {"Pic du Sel", {401, 0x1003}},
    };
    ASSERT_EQ(list->Count(), 14);
    QStringList titles;
    for (qint32 i = 0; i < list->Count(); ++i) {
        const QString t = list->ItemTitle(i);
        titles << t;
        ASSERT_TRUE(expected.contains(t)) << t.toStdString();
        EXPECT_EQ(list->ItemID(i), expected[t].first) << t.toStdString();
        EXPECT_EQ(list->ItemContext(i), expected[t].second) << t.toStdString();
    }
    QStringList sorted = titles;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& x, const QString& y) {
        return outside::foldText(x) < outside::foldText(y);
    });
    EXPECT_EQ(titles, sorted);
    // "Brisac" before "Brume-sur-Ormes", "Bréval" (folded "breval") before both.
    EXPECT_EQ(titles.mid(0, 3), QStringList({"Bréval", "Brisac", "Brume-sur-Ormes"}));
    qint32 at = -1;
    ASSERT_TRUE(list->FindPrefix("bri", at));
    EXPECT_EQ(list->ItemTitle(at), QStringLiteral("Brisac"));
}

// The keyword of the atlas, the graph's way in, and the strip in the strip's proportions.
TEST_F(SampleBase, AtlasKeywordGraphZoneAndStrip) {
    outside::ContentBase base(m_root);
    const qint64 carte =
        number("SELECT keyword_id FROM keyword_form WHERE norm = 'carte' AND match_kind = 1");
    ASSERT_GT(carte, 0);
    auto forms = m_db.prepare("SELECT norm FROM keyword_form WHERE keyword_id = ?1 ORDER BY norm");
    forms.bind(1, carte);
    QStringList norms;
    while (forms.step())
        norms << forms.text(0);
    EXPECT_EQ(norms, QStringList({"carte", "cartes", "pays"}));
    EXPECT_EQ(base.GetDocument(static_cast<qint32>(carte))->Links()->Ids(),
              (QVector<qint32>{400, 401, 8, 402, 301, 320}));

    const auto coin = base.GetDocument(338);
    const auto zones = movieRects(readJson(coin->Media(3)->FilePath()), "hotspots");
    EXPECT_EQ(zones.value("qz:atl?doc=340"), QRect(QPoint(544, 200), QPoint(964, 270)));
    EXPECT_EQ(base.GetDocument(340)->Title(), QStringLiteral("Autour des volcans"));

    const QJsonObject strip = readJson(base.GetDocument(300)->Media(3)->FilePath());
    EXPECT_EQ(strip.value("width").toInt(), 822);
    EXPECT_EQ(strip.value("height").toInt(), 57);
    EXPECT_EQ(strip.value("watch").toObject().value("/:numchr").toString(), "step");
    EXPECT_EQ(strip.value("actions").toObject().value("/synchro").toString(), "step");
    const auto stripZones = movieRects(strip, "hotspots");
    ASSERT_EQ(stripZones.size(), 3);
    for (const QRect& r : stripZones)
        EXPECT_TRUE(QRect(0, 0, 822, 57).contains(r)) << r.x() << "," << r.y();
    const QImage picture(m_root + "media/disc1/films/trois-temps.jpg");
    EXPECT_EQ(picture.size(), QSize(822, 57));
}

// What the link assistant shows of the sample: the links page of "Le coin des volcans" with
// its two sites, opened by a zone of the page's movie; the history theme of "Guerre de Cent
// Ans" five levels down its first parents.
TEST_F(SampleBase, LinkAssistantPagesAndThemes) {
    outside::ContentBase base(m_root);
    const auto page = base.GetDocument(339);
    ASSERT_EQ(page->Type(), 51);
    const auto sites = page->Links();
    ASSERT_EQ(sites->Count(), 2);
    EXPECT_EQ(sites->TypesPresent(), 1 << 26);
    for (qint32 i = 0; i < sites->Count(); ++i) {
        // Not a title that would make the row a links-page row.
        const QString title = sites->ItemTitle(i).toLower();
        EXPECT_NE(title, QStringLiteral("autres liens"));
        EXPECT_NE(title, QStringLiteral("en savoir plus..."));
    }
    const auto coin = base.GetDocument(338);
    EXPECT_EQ(coin->Type(), 33);
    EXPECT_EQ(movieRects(readJson(coin->Media(3)->FilePath()), "hotspots")
                  .value(QStringLiteral("qz:lnk?doc=339")),
              QRect(QPoint(544, 300), QPoint(964, 370)));

    const auto themes = base.GetDocument(2003)->Links()->Filter(1 << 27);
    ASSERT_EQ(themes->Count(), 1);
    EXPECT_EQ(themes->ItemTitle(0), QStringLiteral("Thème : histoire"));
    const auto nodes = themes->Item(0)->Links()->Filter(1 << 28);
    ASSERT_EQ(nodes->Count(), 1);
    QStringList path;
    const qint32 root = base.RootDocumentId(28);
    for (auto d = nodes->Item(0); d && d->ID() != root && path.size() < 10;
         d = d->IsChild() ? d->Parents()->Item(0) : nullptr)
        path.prepend(d->Title());
    EXPECT_EQ(path,
              QStringList({"Histoire", "Histoire de France", "Le Moyen Âge",
                           "La guerre de Cent Ans", "Les batailles de la guerre de Cent Ans"}));
}

// The library assistant's forty works: ten to discover and thirty classics; per work a
// genre, one or two themes of its genre's group, a tonality, two or three univers; every
// theme on two classics of its group at least, every tonality on two works, every univers
// on five to twelve works, and univers that go together on several works.
TEST_F(SampleBase, LibraryWorksFollowTheirDistribution) {
    EXPECT_EQ(number("SELECT count(DISTINCT doc_id) FROM la_work"), 40);
    EXPECT_EQ(number("SELECT count(*) FROM document WHERE id BETWEEN 9001 AND 9040 AND type = 18 "
                     "AND id IN (SELECT doc_id FROM la_work)"),
              40);
    auto titlesOf = [&](const char* criterion) {
        QStringList titles;
        auto st = m_db.prepare("SELECT d.title FROM la_work w JOIN la_criterion c ON c.idx = w.idx "
                               "JOIN document d ON d.id = w.doc_id WHERE c.name = ?1 ORDER BY "
                               "d.id");
        st.bind(1, QString::fromUtf8(criterion));
        while (st.step())
            titles << st.text(0);
        return titles;
    };
    EXPECT_EQ(titlesOf("À découvrir"),
              QStringList({"Maximes", "Les Caractères", "Les Rêveries du promeneur solitaire",
                           "Les Regrets", "Les Nuits", "Les Chimères", "Émaux et Camées",
                           "Manon Lescaut", "Lorenzaccio", "On ne badine pas avec l'amour"}));
    EXPECT_EQ(titlesOf("Un classique").size(), 30);
    EXPECT_EQ(titlesOf("Poésie").size(), 10);
    EXPECT_EQ(titlesOf("Roman et récit").size(), 12);

    // Per work: how many criteria of each class, and its themes in its genre's group.
    const QString worldGenres = QStringLiteral("Autobiographie et essai|Poésie");
    for (qint64 id = 9001; id <= 9040; ++id) {
        auto st =
            m_db.prepare("SELECT sum(c.class = 'genre'), sum(c.class IN ('action', 'monde')), "
                         "sum(c.class = 'tonalite'), sum(c.class = 'univers'), "
                         "sum(c.class IN ('classique', 'decouverte')), "
                         "max(CASE WHEN c.class = 'genre' THEN c.name END), sum(c.class = 'monde') "
                         "FROM la_work w JOIN la_criterion c ON c.idx = w.idx WHERE w.doc_id = ?1");
        st.bind(1, id);
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.int64(0), 1) << id;
        EXPECT_GE(st.int64(1), 1) << id;
        EXPECT_LE(st.int64(1), 2) << id;
        EXPECT_EQ(st.int64(2), 1) << id;
        EXPECT_GE(st.int64(3), 2) << id;
        EXPECT_LE(st.int64(3), 3) << id;
        EXPECT_EQ(st.int64(4), 1) << id;
        const bool worlds = worldGenres.split('|').contains(st.text(5));
        EXPECT_EQ(st.int64(6), worlds ? st.int64(1) : 0) << id;
    }

    // Every theme on two classics of its group or more; every tonality on two works.
    EXPECT_EQ(number("SELECT count(*) FROM la_criterion t WHERE t.class IN ('action', 'monde') "
                     "AND (SELECT count(*) FROM la_work w WHERE w.idx = t.idx AND w.doc_id IN "
                     "(SELECT doc_id FROM la_work JOIN la_criterion USING (idx) WHERE name = "
                     "'Un classique')) >= 2"),
              16);
    EXPECT_EQ(number("SELECT count(*) FROM la_criterion t WHERE class = 'tonalite' AND "
                     "(SELECT count(*) FROM la_work w WHERE w.idx = t.idx) >= 2"),
              9);
    // Twelve univers of at most 24 characters, each on 5 to 12 works.
    EXPECT_EQ(number("SELECT count(*) FROM la_criterion WHERE class = 'univers'"), 12);
    EXPECT_EQ(number("SELECT count(*) FROM la_criterion t WHERE class = 'univers' AND "
                     "length(name) <= 24 AND (SELECT count(*) FROM la_work w WHERE w.idx = "
                     "t.idx) BETWEEN 5 AND 12"),
              12);
    EXPECT_GE(number("SELECT count(*) FROM (SELECT a.idx, b.idx FROM la_work a JOIN la_work b ON "
                     "b.doc_id = a.doc_id AND b.idx > a.idx JOIN la_criterion ca ON ca.idx = "
                     "a.idx JOIN la_criterion cb ON cb.idx = b.idx WHERE ca.class = 'univers' AND "
                     "cb.class = 'univers' GROUP BY a.idx, b.idx HAVING count(*) >= 2)"),
              3);
}

// Through the library: the classics by title, narrowed by a genre; the rubrics of the
// library's home list the novels and the poems; the adventure article suggests four novels.
TEST_F(SampleBase, LibraryAssistantListsTheWorksOfTheSample) {
    outside::ContentBase base(m_root);
    const auto assistant = base.GetLibraryAssistant();
    auto list =
        assistant->SetCriterion(assistant->CriterionIndex(QStringLiteral("Un classique")), true);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 30);
    for (qint32 i = 1; i < list->Count(); ++i)
        EXPECT_LE(outside::foldText(list->ItemTitle(i - 1)), outside::foldText(list->ItemTitle(i)));
    EXPECT_EQ(list->ItemTitle(0), QStringLiteral("Andromaque"));
    list = assistant->SetCriterion(assistant->CriterionIndex(QStringLiteral("Poésie")), true);
    EXPECT_EQ(list->Count(), 6);
    assistant->DrawUnivers(6);
    EXPECT_EQ(assistant->Count(), 6);

    auto linksOf = [&](qint64 id) {
        QList<qint64> ids;
        auto st = m_db.prepare("SELECT to_id FROM link WHERE from_id = ?1 ORDER BY pos");
        st.bind(1, id);
        while (st.step())
            ids << st.int64(0);
        return ids;
    };
    QList<qint64> novels{2004}, poems{2005};
    for (qint64 id = 9019; id <= 9030; ++id)
        novels << id;
    for (qint64 id = 9009; id <= 9018; ++id)
        poems << id;
    EXPECT_EQ(linksOf(151), novels);
    EXPECT_EQ(linksOf(152), poems);
    EXPECT_EQ(number("SELECT count(*) FROM link WHERE from_id = 2004 AND to_id BETWEEN 9019 AND "
                     "9030"),
              4);
}
