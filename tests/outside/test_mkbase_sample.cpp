// The bundled sample base (built by every build): the fixed and home documents, the
// articles, media and keywords it claims to hold, and its media files on disc.
#include "host/error.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/search.h"
#include "outside/library/sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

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
        EXPECT_EQ(
            number("SELECT count(*) FROM anchor WHERE doc_id = ?1 AND part BETWEEN 1 AND 255", id),
            number("SELECT count(*) FROM anchor WHERE doc_id = ?1 AND part BETWEEN 257 AND 511",
                   id));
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
    for (int kind : {2, 3, 4, 6, 7})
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
        {0, 10}, {1, 2},  {3, 1},  {4, 3},  {5, 1},   {8, 1},    {9, 1},  {10, 2}, {11, 3}, {12, 1},
        {13, 1}, {16, 1}, {17, 3}, {18, 2}, {19, 1},  {20, 1},   {21, 1}, {22, 1}, {23, 1}, {24, 5},
        {25, 6}, {26, 5}, {27, 2}, {28, 4}, {29, 15}, {30, 12},  {31, 1}, {32, 1}, {33, 1}, {34, 3},
        {42, 1}, {43, 1}, {47, 3}, {48, 1}, {51, 1},  {52, 366}, {53, 1}};
    for (const auto& [type, n] : minimum)
        EXPECT_GE(number("SELECT count(*) FROM document WHERE type = ?1", type), n) << type;
    // The parts of an article open it at one of its sections.
    EXPECT_GT(number("SELECT count(*) FROM document p JOIN child c ON c.child_id = p.id AND "
                     "c.rank = 0 JOIN anchor a ON a.doc_id = c.parent_id AND a.part = p.value0 "
                     "WHERE p.type IN (31, 32)"),
              1);
    // The experiment's lab page is on its disc.
    EXPECT_TRUE(QFile::exists(mediaFile(323, 9)));
}
