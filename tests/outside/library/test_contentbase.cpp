// The content base and its lists on a small base built by the test.
#include "smallbase.h"

#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/errors.h"
#include "outside/library/history.h"
#include "outside/library/library.h"
#include "outside/library/search.h"
#include "outside/library/types.h"

#include <QFile>
#include <QSettings>
#include <climits>
#include <gtest/gtest.h>
#include <set>

#include <sqlite3.h>

using namespace outside;
using namespace smallbase;

namespace {

class Library : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp ends the test before build is asked to write into a folder that
        // could not be made.
        ASSERT_TRUE(m_dir.isValid());
        build(m_dir.path());
        m_base = std::make_unique<ContentBase>(m_dir.path());
    }
    // Each test gets its own temporary folder, with a small base built into it and a ContentBase
    // opened on it, so changes one test makes to the base files or settings paths never reach the
    // base of another.
    QTemporaryDir m_dir;
    std::unique_ptr<ContentBase> m_base;
};

// Every kind of list the library gives out, named for the failure messages.
std::vector<std::pair<const char*, std::shared_ptr<DocumentList>>> everyList(ContentBase& base) {
    // Each entry pairs a label, used by SCOPED_TRACE in the caller, with one list, so a failure
    // names the kind of list it came from.
    std::vector<std::pair<const char*, std::shared_ptr<DocumentList>>> lists;
    lists.emplace_back("links", base.GetDocument(Home)->Links());
    lists.emplace_back("children", base.GetDocument(Volcano)->Children());
    lists.emplace_back("parents", base.GetDocument(Sources)->Parents());
    // Water's links stand for an empty list, where every index, even 0, must be out of range.
    lists.emplace_back("empty links", base.GetDocument(Water)->Links());
    lists.emplace_back("authors", base.AuthorList());
    lists.emplace_back("toponyms", base.ToponymList());
    // maskFromLong(0xEFFFFFFF) clears only bit 28 of the low word, which gives one more shape of
    // list: a filtered copy of Home's links.
    lists.emplace_back("filtered",
                       base.GetDocument(Home)->Links()->Filter(maskFromLong(0xEFFFFFFF)));
    lists.emplace_back("media list", base.GetDocument(Volcano)->Media(1)->List());
    qint16 count = -1;
    // count is an out parameter filled by Lookup; it is not read here.
    lists.emplace_back("keywords", base.KeywordIndex()->Lookup("guerre", false, 3, 7, count));
    // Two entries are added first so the history list holds entries when its accessors are run.
    base.History()->Add(base.GetDocument(Volcano), 0);
    base.History()->Add(base.GetDocument(Hugo), -1);
    lists.emplace_back("history", base.History());
    return lists;
}

} // namespace

// For each list, every accessor is run on each valid index and must raise nothing. The same
// accessors are then run on indices just past the end and far outside the range, and each must
// raise IndexOutOfRange.
TEST_F(Library, EveryListAnswersBelowCountAndRaises102Outside) {
    for (const auto& [name, list] : everyList(*m_base)) {
        SCOPED_TRACE(name);
        // Source indices that no entry has map to -1 rather than raising.
        EXPECT_EQ(list->IndexFromSource(-1), -1);
        EXPECT_EQ(list->IndexFromSource(INT_MAX), -1);
        const qint32 n = list->Count();
        for (qint32 i = 0; i < n; ++i) {
            EXPECT_EQ(codeOf([&] {
                          (void)list->ItemTitle(i);
                          (void)list->ItemType(i);
                          (void)list->ItemID(i);
                          (void)list->ItemTextPart(i, 0);
                          (void)list->ItemTextPart(i, 1);
                          (void)list->ItemContext(i);
                          (void)list->SourceIndex(i);
                          // Item(i) must build the document named by the list's own ID column for
                          // that row.
                          EXPECT_EQ(list->Item(i)->ID(), list->ItemID(i));
                      }),
                      0)
                << "index " << i;
        }
        // n is the first index past the end, since valid indices run 0 to n-1; n+7, INT_MIN and
        // INT_MAX check that neither sign nor size gets past the bound test.
        for (qint32 bad : {-1, n, n + 7, INT_MIN, INT_MAX}) {
            EXPECT_EQ(codeOf([&] { (void)list->ItemTitle(bad); }), code::IndexOutOfRange) << bad;
            EXPECT_EQ(codeOf([&] { (void)list->ItemType(bad); }), code::IndexOutOfRange) << bad;
            EXPECT_EQ(codeOf([&] { (void)list->ItemID(bad); }), code::IndexOutOfRange) << bad;
            EXPECT_EQ(codeOf([&] { (void)list->ItemTextPart(bad, 0); }), code::IndexOutOfRange);
            EXPECT_EQ(codeOf([&] { (void)list->Item(bad); }), code::IndexOutOfRange) << bad;
            EXPECT_EQ(codeOf([&] { (void)list->ItemContext(bad); }), code::IndexOutOfRange);
            EXPECT_EQ(codeOf([&] { (void)list->SourceIndex(bad); }), code::IndexOutOfRange);
        }
    }
}

// Links keep the base's order and each entry's context, while the author and toponym lists come
// back sorted.
TEST_F(Library, ListEntriesCarryTitlesTypesAndContexts) {
    auto links = m_base->GetDocument(KwVolcano)->Links();
    ASSERT_EQ(links->Count(), 3);
    EXPECT_EQ(links->ItemID(0), Volcano);
    EXPECT_EQ(links->ItemContext(0), 1);
    EXPECT_EQ(links->Item(0)->Context(), 1);
    // The third link carries context -1, and the first carries 1; Item() must return the same
    // context that ItemContext reports.
    EXPECT_EQ(links->ItemContext(2), -1);
    EXPECT_EQ(links->ItemTitle(2), QString::fromUtf8("Œuvre d'art"));
    EXPECT_EQ(links->ItemType(1), 18);

    auto authors = m_base->AuthorList();
    ASSERT_EQ(authors->Count(), 4);
    // Sorted on "surname first name", accents and ligatures folded.
    EXPECT_EQ(authors->ItemTextPart(0, 0), QString::fromUtf8("Éluard"));
    EXPECT_EQ(authors->ItemTextPart(1, 0), "Hugo");
    EXPECT_EQ(authors->ItemTextPart(2, 0), QString::fromUtf8("Œhlenschläger"));
    EXPECT_EQ(authors->ItemTextPart(3, 1), QString::fromUtf8("Émile"));
    // rowText is expected to give the row with its two parts joined by a space, surname first.
    EXPECT_EQ(rowText(*authors, 1), "Hugo Victor");

    auto places = m_base->ToponymList();
    ASSERT_EQ(places->Count(), 5);
    EXPECT_EQ(places->ItemTitle(0), "Ebre");
    EXPECT_EQ(places->ItemTitle(1), QString::fromUtf8("Évian"));
    // A toponym entry resolves to a document, Home here, and carries a context of its own, 5.
    EXPECT_EQ(places->ItemContext(1), 5);
    EXPECT_EQ(places->Item(1)->ID(), Home);
}

// Each case gives a list, the typed text, the expected index and the found flag. Because of
// folding, "EL" finds Éluard and "OEHL" finds Œhlenschläger, and "" matches the first entry of a
// non-empty list.
TEST_F(Library, FindPrefixFoldsCaseAccentsAndLigatures) {
    auto authors = m_base->AuthorList();
    auto places = m_base->ToponymList();
    auto links = m_base->GetDocument(KwVolcano)->Links(); // not sorted: read in order
    struct Case {
        std::shared_ptr<DocumentList> list;
        const char* text;
        qint32 index;
        bool found;
    } cases[] = {
        {authors, "hu", 1, true},
        {authors, "HUGO v", 1, true},
        {authors, "él", 0, true},
        {authors, "EL", 0, true},
        {authors, "Éluard Paul", 0, true},
        {authors, "œh", 2, true},
        {authors, "OEHL", 2, true},
        {authors, "z", 3, true},
        {authors, "zz", -1, false},
        {authors, "a", -1, false},
        {authors, "", 0, true},
        {places, "pa", 3, true},
        {places, "pau", 4, true},
        {places, "e", 0, true},
        {places, "év", 1, true},
        {places, "oel", 2, true},
        {places, "x", -1, false},
        {links, "oeuvre", 2, true},
        {links, "ÉRU", 1, true},
        {links, "absent", -1, false},
        {links, "%", -1, false},
        {links, "'", -1, false},
    };
    for (const auto& c : cases) {
        // The index is seeded with 99, so a case passes only if FindPrefix writes the index,
        // including -1 when nothing matches.
        qint32 index = 99;
        const bool found = c.list->FindPrefix(QString::fromUtf8(c.text), index);
        EXPECT_EQ(index, c.index) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
    }
    qint32 index = 99;
    // Empty text on an empty list finds nothing and sets index to -1, unlike "" on authors, which
    // gives 0.
    EXPECT_FALSE(m_base->GetDocument(Water)->Links()->FindPrefix("", index));
    EXPECT_EQ(index, -1);
}

// Every typed text goes through the full-text search, search within a list, hit counting, keyword
// lookup and prefix find. Each call must succeed or raise one of the codes allowed for it, and the
// document table must keep its row count through all cases.
TEST_F(Library, TypedTextNeverChangesAStatementNorRaisesAnSqlError) {
    QuietPane pane;
    auto search = m_base->GetSearchObject(&pane);
    auto keywords = m_base->KeywordIndex();
    auto list = m_base->GetDocument(KwVolcano)->Links();
    auto authors = m_base->AuthorList();
    // Expected: the documents found (empty = 603).
    struct Case {
        const char* text;
        std::vector<qint32> found;
    } cases[] = {
        {"volcan", {Volcano, Eruption, Artwork, Sources, KwVolcano}},
        {"\"volcan", {Volcano, Eruption, Artwork, Sources, KwVolcano}},
        {"(volcan)", {Volcano, Eruption, Artwork, Sources, KwVolcano}},
        {"-volcan", {Volcano, Eruption, Artwork, Sources, KwVolcano}},
        {"volcan*", {Volcano, Eruption, Artwork, Sources, KwVolcano}},
        {"volc*", {Volcano, Eruption, Artwork, Sources, KwVolcano}},
        {"*volcan", {Volcano, Eruption, Artwork, Sources, KwVolcano}},
        {"volcan NEAR gronde", {}}, // "near" is a word the base lacks
        {"NEAR(volcan gronde)", {}},
        {"volcan OR eau", {}},
        {"volcan AND", {}},
        {"\"volcan gronde\"", {}},
        {"\"qui gronde\"", {Volcano}},
        {"montagne gronde", {Volcano}},
        {"l'éruption", {Volcano, Eruption}},
        {"50%", {Water}},
        {"50% salée", {Water}},
        {"%", {}},
        {"_", {}},
        {"a_b", {}},
        {"'", {}},
        {"''", {}},
        {"\"", {}},
        {"\"\"", {}},
        {"*", {}},
        {"**", {}},
        {"(", {}},
        {")", {}},
        {"-", {}},
        {"NEAR", {}},
        {"OR", {}},
        {"{title}:volcan", {}},
        {"title:volcan", {}},
        {"grp:e", {}},
        {"c", {}}, // group letters are not words of the documents
        {"E", {}},
        {"x", {}},
        {"^volcan", {Volcano, Eruption, Artwork, Sources, KwVolcano}},
        {"volcan'); DROP TABLE document; --", {}},
        {"\\\"", {}},
        {"le la de", {}},
        {"", {}},
    };
    // A separate read-only sqlite connection on the title base file counts the rows of the
    // document table, independently of the ContentBase under test.
    auto documentCount = [&] {
        sqlite3* h = nullptr;
        sqlite3_open_v2(m_base->TitlePath().toUtf8().constData(), &h, SQLITE_OPEN_READONLY,
                        nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT count(*) FROM document", -1, &st, nullptr);
        sqlite3_step(st);
        const int n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(h);
        return n;
    };
    // The count is taken once before all cases and compared after the loop, so any case that
    // altered the document table, such as the DROP TABLE text, would change the result.
    const int before = documentCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        std::shared_ptr<DocumentList> result;
        const int searchCode = codeOf([&] { result = search->Search(text, ""); });
        // An empty expected list means the search must raise NothingFound rather than return an
        // empty list.
        if (c.found.empty()) {
            EXPECT_EQ(searchCode, code::NothingFound);
        } else {
            ASSERT_EQ(searchCode, 0);
            // The ids are sorted so that rank order does not matter; the expected lists are
            // therefore written in id order.
            QVector<qint32> ids = result->Ids();
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(std::vector<qint32>(ids.begin(), ids.end()), c.found);
        }
        const int inList = codeOf([&] {
            std::shared_ptr<DocumentList> found;
            list->SearchIn(&pane, text, "", found);
        });
        // SearchIn may or may not find the text among these three links, so both outcomes pass;
        // any other code fails.
        EXPECT_TRUE(inList == 0 || inList == code::NothingFound) << inList;
        // Hits must never raise, whatever the text.
        EXPECT_EQ(codeOf([&] { list->Hits(&pane, text); }), 0);
        qint16 count = -1;
        const int kw = codeOf([&] { keywords->Lookup(text, false, 3, 7, count); });
        // Lookup may match, find no keyword or reject the expression, but no other code is
        // accepted, a database error included.
        EXPECT_TRUE(kw == 0 || kw == code::NoKeyword || kw == code::UnusableExpression) << kw;
        qint32 index = 0;
        // FindPrefix on the sorted author list must never raise, whatever the text.
        EXPECT_EQ(codeOf([&] { authors->FindPrefix(text, index); }), 0);
    }
    EXPECT_EQ(documentCount(), before);
}

// The filter lists group letters, each ended by ";". As the case "e ; s" shows, letters are
// case-insensitive and spaces around them are ignored. Unknown letters, and groups holding no
// match, give NothingFound.
TEST_F(Library, FullTextSearchKeepsToTheGroupsOfTheFilter) {
    QuietPane pane;
    auto search = m_base->GetSearchObject(&pane);
    struct Case {
        const char* filter;
        std::vector<qint32> found;
    } cases[] = {
        {"", {Volcano, Eruption, Artwork, Sources, KwVolcano}},
        {"E;", {Volcano, Eruption}},
        {"S;", {Sources}},
        {"M;", {Artwork}},
        // Keywords only with every group: the keyword index finds them for the keyword search.
        {"E;M;P;D;T;V;C;", {Volcano, Eruption, Artwork}},
        {"T;", {}},
        {"e ; s", {Volcano, Eruption, Sources}},
        {"V;", {}},
        {"Z;", {}},
        {"?;", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        std::shared_ptr<DocumentList> result;
        const int rc = codeOf([&] { result = search->Search("volcan", c.filter); });
        if (c.found.empty()) {
            EXPECT_EQ(rc, code::NothingFound);
            continue;
        }
        ASSERT_EQ(rc, 0);
        QVector<qint32> ids = result->Ids();
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::vector<qint32>(ids.begin(), ids.end()), c.found);
    }
    // The title weighs more than the text: the documents whose title holds the word first.
    auto ranked = search->Search("volcan", "");
    ASSERT_EQ(ranked->Count(), 5);
    // The three are compared as a set, since the test does not fix their order among themselves.
    EXPECT_EQ(std::set<qint32>({ranked->ItemID(0), ranked->ItemID(1), ranked->ItemID(2)}),
              std::set<qint32>({Volcano, Sources, KwVolcano}));
}

TEST_F(Library, NothingFoundIs603WithAFrenchDescriptionForTheReader) {
    QuietPane pane;
    auto search = m_base->GetSearchObject(&pane);
    // The raw number and the French description are checked together; FAIL marks the case where
    // Search returns instead of throwing.
    try {
        search->Search("licorne bleue", "");
        FAIL() << "no error";
    } catch (const host::Error& e) {
        // 0x25B is 603, the code named in the test, carried in the high-bit error form.
        EXPECT_EQ(static_cast<quint32>(e.number()), 0x8004025Bu);
        EXPECT_EQ(e.description(), "Aucun document ne contient : licorne bleue");
    }
    // Control characters typed or pasted are shown by their code, never as they are.
    const struct {
        QString typed;
        QString shown;
    } controls[] = {
        {QStringLiteral("licorne") + QChar(0) + QStringLiteral("bleue"), "licorne\\x00bleue"},
        {QStringLiteral("licorne\x1b[2J\r\n"), "licorne\\x1b[2J\\x0d\\x0a"},
        {QStringLiteral("licorne\u0085\u007f"), "licorne\\x85\\x7f"},
    };
    for (const auto& c : controls)
        EXPECT_EQ(descriptionOf([&] { search->Search(c.typed, ""); }),
                  "Aucun document ne contient : " + c.shown);
    auto list = m_base->GetDocument(KwVolcano)->Links();
    // found starts out pointing at the list, so the test can see SearchIn reset it to null when
    // nothing is found.
    std::shared_ptr<DocumentList> found = list;
    EXPECT_EQ(descriptionOf([&] { list->SearchIn(&pane, "eau", "", found); }),
              "Aucun document ne contient : eau");
    EXPECT_EQ(found, nullptr);
    // A search on a viewer without a title: 2001.
    EXPECT_EQ(codeOf([&] { m_base->GetSearchObject(nullptr); }), code::NoTitleInPane);
}

// SearchIn returns a hit set and fills found with the matching entries in the list's own order,
// each keeping its context.
TEST_F(Library, SearchInKeepsListOrderAndContexts) {
    auto list = m_base->GetDocument(KwVolcano)->Links();
    std::shared_ptr<DocumentList> found;
    auto hits = list->SearchIn(nullptr, "éruption", "", found);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->Count(), 2);
    EXPECT_EQ(found->ItemID(0), Volcano);
    EXPECT_EQ(found->ItemContext(0), 1);
    EXPECT_EQ(found->ItemID(1), Eruption);
    // InScope answers for the documents found; Artwork is in the list but holds no "éruption".
    EXPECT_TRUE(hits->InScope(Volcano));
    EXPECT_FALSE(hits->InScope(Artwork));
    // Restricted by group too.
    found.reset();
    // The group filter "M;" keeps only Artwork among the volcan matches, just as in the full-text
    // search.
    list->SearchIn(nullptr, "volcan", "M;", found);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->Count(), 1);
    EXPECT_EQ(found->ItemID(0), Artwork);
}

// Types present form a 64-bit mask with one bit per type number, so types above 31, such as 33, 45
// and 53, fall in the high word.
TEST_F(Library, TypeMasksAre64BitAndKeepTypes32To53) {
    auto mixed = m_base->GetDocument(Home)->Links(); // 17, 33, 45, 53, 28, 25, 11
    EXPECT_EQ(mixed->TypesPresent(), typeBit(17) | typeBit(33) | typeBit(45) | typeBit(53) |
                                         typeBit(28) | typeBit(25) | typeBit(11));
    // With no filter applied, the filter mask equals the mask of types present.
    EXPECT_EQ(mixed->TypeFilter(), mixed->TypesPresent());
    EXPECT_TRUE(mixed->HasType(53));
    EXPECT_FALSE(mixed->HasType(29));

    // "Every type but 28", a negative 32-bit mask: sign-extended, it keeps 33, 45, 53.
    const qint64 allBut28 = maskFromLong(static_cast<qint32>(0xEFFFFFFFu));
    EXPECT_LT(allBut28, 0);
    auto all = mixed->Filter(allBut28);
    // Of the seven links, only the type-28 one is dropped, so 6 remain, and CountOfTypes on the
    // unfiltered list gives the same 6.
    EXPECT_EQ(all->Count(), 6);
    EXPECT_EQ(all->TypeFilter(), allBut28);
    EXPECT_TRUE(all->HasType(33));
    EXPECT_TRUE(all->HasType(45));
    EXPECT_TRUE(all->HasType(53));
    EXPECT_FALSE(all->HasType(28));
    EXPECT_EQ(mixed->CountOfTypes(allBut28), 6);

    // Positive masks stay within 0..31.
    auto articles = mixed->Filter(maskFromLong(0x7E0000));
    ASSERT_EQ(articles->Count(), 1);
    EXPECT_EQ(articles->ItemID(0), Volcano);
    // 0x1FFF8 sets bits 3 to 16, where only type 11 among the present types falls.
    EXPECT_EQ(mixed->CountOfTypes(maskFromLong(0x1FFF8)), 1);
    bool result = false;
    // HasTypes writes its answer into result; the articles list holds only type 17, so bit 53 is
    // absent.
    articles->HasTypes(typeBit(53), result);
    EXPECT_FALSE(result);

    // Filtered copies share the source's index space, and filter from the source.
    auto media = all->Filter(maskFromLong(0x1FFF8));
    ASSERT_EQ(media->Count(), 1);
    // media was filtered from all, yet its index 0 maps to 6, the type-11 link's position in
    // mixed, not 5, its position in all.
    EXPECT_EQ(media->SourceIndex(0), 6);
    EXPECT_EQ(media->IndexFromSource(6), 0);
    EXPECT_EQ(media->IndexFromSource(0), -1);
    // all filtered type 28 out, yet it still counts one, because CountOfTypes looks at the source.
    EXPECT_EQ(all->CountOfTypes(typeBit(28)), 1); // counted in the source
    auto widened = media->Filter(allBut28);
    // Filtering media with allBut28 gives 6, not at most 1, because each filter starts again from
    // the source.
    EXPECT_EQ(widened->Count(), 6);
}

TEST_F(Library, DocumentsAnswerTheirFields) {
    auto doc = m_base->GetDocument(Volcano);
    EXPECT_EQ(doc->Title(), "Volcan");
    EXPECT_EQ(doc->Type(), 17);
    EXPECT_EQ(doc->ID(), Volcano);
    EXPECT_EQ(doc->Context(), -1);
    EXPECT_EQ(doc->CreditLine(), QString::fromUtf8("Texte : équipe"));
    qint32 words = 0;
    doc->WordCount(words);
    // WordCount fills its out parameter; the small base gives Volcano 17 words.
    EXPECT_EQ(words, 17);
    EXPECT_EQ(doc->TextPart(0), "Volcan");
    // A plain document has an empty second text part, while an author such as Hugo splits surname
    // and first name across the two parts.
    EXPECT_EQ(doc->TextPart(1), "");
    EXPECT_TRUE(doc->HasChildren());
    EXPECT_TRUE(doc->HasLinks());
    EXPECT_FALSE(doc->IsChild());
    EXPECT_EQ(doc->Children()->ItemID(0), Sources);
    EXPECT_TRUE(m_base->GetDocument(Sources)->IsChild());
    EXPECT_EQ(m_base->GetDocument(Sources)->Parents()->ItemID(0), Volcano);
    EXPECT_EQ(m_base->GetDocument(Classif)->Value(0), 12);
    EXPECT_EQ(m_base->GetDocument(Hugo)->TextPart(0), "Hugo");
    EXPECT_EQ(m_base->GetDocument(Hugo)->TextPart(1), "Victor");

    // Out-of-range selectors raise InvalidArgument, while role 6, a valid role with no media on
    // Volcano, just gives null and false.
    EXPECT_EQ(codeOf([&] { doc->Value(1); }), code::InvalidArgument);
    EXPECT_EQ(codeOf([&] { doc->TextPart(2); }), code::InvalidArgument);
    EXPECT_EQ(codeOf([&] { doc->Media(0); }), code::InvalidArgument);
    EXPECT_EQ(codeOf([&] { doc->HasMedia(10); }), code::InvalidArgument);
    EXPECT_EQ(doc->Media(6), nullptr);
    EXPECT_FALSE(doc->HasMedia(6));
    EXPECT_TRUE(doc->HasMedia(1));

    // Unknown ids, positive or negative, raise UnknownDocument, and the description carries both
    // the code and the id.
    EXPECT_EQ(codeOf([&] { m_base->GetDocument(999); }), code::UnknownDocument);
    EXPECT_EQ(codeOf([&] { m_base->GetDocument(-1); }), code::UnknownDocument);
    EXPECT_EQ(descriptionOf([&] { m_base->GetDocument(999); }), "(101) Document inconnu : 999");
}

TEST_F(Library, FixedDocumentsAndTrees) {
    // RootDocumentId maps a kind to its fixed page; for a kind with no fixed page, the description
    // reports an incomplete base and asks for reinstalling.
    EXPECT_EQ(m_base->RootDocumentId(29), ChronoPage);
    EXPECT_EQ(m_base->RootDocumentId(28), Classif);
    EXPECT_EQ(codeOf([&] { m_base->RootDocumentId(77); }), code::InvalidArgument);
    EXPECT_EQ(descriptionOf([&] { m_base->RootDocumentId(77); }),
              "(103) La base de contenu est incomplète : une de ses pages fixes manque "
              "(sorte 77). Réinstallez la base.");
    auto tree = m_base->GetKindTree(35);
    qint32 n = 0;
    // Count fills n through an out parameter; the root of kind 35 has two children, the second
    // titled Sciences.
    tree->Count(n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(tree->Root()->ID(), FilterRoot);
    EXPECT_EQ(tree->Root()->Children()->ItemTitle(1), "Sciences");
    // A kind with no tree, 3 here, raises InvalidArgument instead of returning an empty tree.
    EXPECT_EQ(codeOf([&] { m_base->GetKindTree(3); }), code::InvalidArgument);
}

TEST_F(Library, MediaItemsStayInTheirDiscFolder) {
    auto art = m_base->GetDocument(Artwork);
    auto thumb = art->Media(6);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->Kind(), 2);
    qint32 category = 0;
    thumb->Category(category);
    EXPECT_EQ(category, 6);
    EXPECT_TRUE(thumb->HasFile());
    // The file path is the disc folder joined with the relative path stored for the media.
    EXPECT_EQ(thumb->FilePath(), m_dir.path() + "/media/disc1/img/oeuvre.png");
    auto pic = thumb->Picture();
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->image.width(), 30);
    // HIMETRIC × 0.567 / 15 gives the pixels back.
    EXPECT_EQ(qRound(pic->width * 0.567 / 15), 30);
    EXPECT_EQ(qRound(pic->height * 0.567 / 15), 20);

    // A file missing on a present disc: its path, for the caller's message.
    EXPECT_EQ(art->Media(5)->FilePath(), m_dir.path() + "/media/disc1/img/absent.png");
    // A listed file that is absent still has a path, but it yields no picture and raises no error.
    EXPECT_EQ(art->Media(5)->Picture(), nullptr);
    // A disc whose folder is absent: &H800404B6.
    auto video = m_base->GetDocument(Video)->Media(5);
    // The raw number is checked, and the description must name the disc whose folder is missing.
    try {
        video->FilePath();
        FAIL() << "no error";
    } catch (const host::Error& e) {
        EXPECT_EQ(static_cast<quint32>(e.number()), 0x800404B6u);
        EXPECT_TRUE(e.description().contains("Disque 2"));
    }
    // Re-pointed after a disc change.
    QDir().mkpath(m_dir.path() + "/elsewhere");
    // After SetDiscRoot for disc 2, the same media object resolves to the new folder, so its path
    // is worked out again on each FilePath call.
    m_base->SetDiscRoot(2, m_dir.path() + "/elsewhere");
    EXPECT_EQ(video->FilePath(), m_dir.path() + "/elsewhere/video.webm");
    // The role-1 list holder: no file, no picture, no error.
    auto holder = m_base->GetDocument(Volcano)->Media(1);
    EXPECT_EQ(holder->FilePath(), "");
    EXPECT_FALSE(holder->HasFile());
    EXPECT_EQ(holder->Picture(), nullptr);
}

TEST_F(Library, MediaPathsFromADoctoredBaseCannotLeaveTheirFolder) {
    // Written behind the writer's back, as a hostile base would hold them.
    sqlite3* h = nullptr;
    // Changed rows are written straight into the title base file; a new ContentBase is then opened
    // below so that they are read back.
    ASSERT_EQ(sqlite3_open(m_base->TitlePath().toUtf8().constData(), &h), SQLITE_OK);
    sqlite3_exec(h,
                 "UPDATE media SET file = '../../../etc/passwd' WHERE doc_id = 12 AND role = 5;"
                 "UPDATE media SET file = '/etc/passwd' WHERE doc_id = 12 AND role = 6;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
    ContentBase base(m_dir.path());
    auto art = base.GetDocument(Artwork);
    // A path that climbs out with .. and an absolute path are both rejected with InvalidArgument,
    // and no picture is loaded from the absolute one.
    EXPECT_EQ(codeOf([&] { art->Media(5)->FilePath(); }), code::InvalidArgument);
    EXPECT_EQ(codeOf([&] { art->Media(6)->FilePath(); }), code::InvalidArgument);
    EXPECT_EQ(art->Media(6)->Picture(), nullptr);
    // A link inside the disc folder that points out of it.
    QFile::link("/etc", m_dir.path() + "/media/disc1/img/out");
    sqlite3_open(m_base->TitlePath().toUtf8().constData(), &h);
    sqlite3_exec(h, "UPDATE media SET file = 'img/out/passwd' WHERE doc_id = 12 AND role = 5;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
    ContentBase again(m_dir.path());
    EXPECT_EQ(codeOf([&] { again.GetDocument(Artwork)->Media(5)->FilePath(); }),
              code::InvalidArgument);
}

TEST_F(Library, HotspotListsGiveAnchorsIdsAndRectangles) {
    auto list = m_base->GetDocument(Volcano)->Media(1)->List();
    ASSERT_EQ(list->Count(), 2);
    qint16 part = -1;
    qint32 other = -1;
    // GetAnchor fills a 16-bit part and a 32-bit other id through out parameters.
    list->GetAnchor(0, part, other);
    EXPECT_EQ(part, 0x200);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(list->ItemContext(0), 0x200);
    EXPECT_EQ(list->IndexOf(0x200), 0);
    EXPECT_EQ(list->IndexOf(0x0203), 1); // 16-bit local ids
    EXPECT_EQ(list->IndexOf(0x999), -1);
    qint16 l, t, r, b;
    list->GetRect(0, l, t, r, b);
    // The corners are compared as a QRect: left-top at 1,2 and right-bottom at 30,40.
    EXPECT_EQ(QRect(QPoint(l, t), QPoint(r, b)), QRect(QPoint(1, 2), QPoint(30, 40)));
    list->GetRect(1, l, t, r, b);
    // The OR of the four coordinates is 0 only if each one is 0, so the second hotspot has an
    // empty rectangle.
    EXPECT_EQ(l | t | r | b, 0);
    EXPECT_EQ(codeOf([&] { list->GetAnchor(2, part, other); }), code::IndexOutOfRange);
    EXPECT_EQ(codeOf([&] { list->GetRect(-1, l, t, r, b); }), code::IndexOutOfRange);
    // A document without a list: an empty one, never Nothing.
    EXPECT_EQ(m_base->GetDocument(Artwork)->Media(6)->List()->Count(), 0);
}

TEST_F(Library, KeywordLookupByKind) {
    auto index = m_base->KeywordIndex();
    qint16 count = -1;
    // The kind mask 7 is 1|2|4, which covers the exact (1), partial (2) and variant (4) kinds seen
    // below; count is set to the number of keywords found.
    auto exact = index->Lookup("Volcan", false, 3, 7, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(exact->ItemID(0), KwVolcano);
    EXPECT_EQ(exact->MatchKind(0), 1);
    // The Volcan keyword leads to three documents, with the first carrying context 1, as the first
    // of KwVolcano's links does.
    EXPECT_EQ(exact->ResultCount(0), 3);
    auto results = exact->Results(0);
    EXPECT_EQ(results->Count(), 3);
    EXPECT_EQ(results->Caption(), "");
    EXPECT_EQ(results->ItemContext(0), 1);

    auto variant = index->Lookup("VOLCANS", false, 3, 7, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(variant->MatchKind(0), 4);

    auto partial = index->Lookup("guerre", false, 3, 7, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(partial->ItemTitle(0), "Guerre de Cent Ans"); // by sort key
    EXPECT_EQ(partial->ItemTitle(1), "Guerre mondiale");
    EXPECT_EQ(partial->MatchKind(1), 2);
    // The elided "l'" and the unfinished second word "mond" still single out KwWorldWar.
    EXPECT_EQ(index->Lookup("l'guerre mond", false, 3, 7, count)->ItemID(0), KwWorldWar);
    // Only the kinds asked for.
    EXPECT_EQ(codeOf([&] { index->Lookup("guerre", false, 3, 5, count); }), code::NoKeyword);
    // count is reset to 0 when the lookup fails.
    EXPECT_EQ(count, 0);
    // Words shorter than the minimum give no partial match.
    EXPECT_EQ(codeOf([&] { index->Lookup("gu", false, 3, 7, count); }), code::NoKeyword);

    EXPECT_EQ(descriptionOf([&] { index->Lookup("licorne", false, 3, 7, count); }),
              "(304) Aucun mot clé ne correspond");
    // Digits only, common words only, or spaces only give UnusableExpression rather than
    // NoKeyword.
    EXPECT_EQ(codeOf([&] { index->Lookup("1234", false, 3, 7, count); }), code::UnusableExpression);
    EXPECT_EQ(codeOf([&] { index->Lookup("le la", false, 3, 7, count); }),
              code::UnusableExpression);
    EXPECT_EQ(codeOf([&] { index->Lookup("  ", false, 3, 7, count); }), code::UnusableExpression);
}

TEST_F(Library, HistoryMovesAndKeepsContexts) {
    auto h = m_base->History();
    EXPECT_EQ(h, m_base->History()); // one per run
    EXPECT_EQ(h->Position(), -1);
    std::shared_ptr<Document> doc;
    EXPECT_FALSE(h->Back(doc));
    EXPECT_EQ(doc, nullptr);
    h->SetContext(5); // empty: nothing
    h->Add(m_base->GetDocument(Home), -1);
    // SetMovieState applies to the current entry, Home, and comes back as its context, 7, when
    // Back reaches it.
    h->SetMovieState(7);
    h->Add(m_base->GetDocument(Volcano), 0);
    h->SetContext(3);
    // SetContext(3) changes the context of the current entry, Volcano, before Water is added after
    // it.
    h->Add(m_base->GetDocument(Water), 0);
    EXPECT_EQ(h->Count(), 3);
    EXPECT_EQ(h->Position(), 2);
    EXPECT_TRUE(h->CanGoBack());
    EXPECT_FALSE(h->CanGoForward());

    ASSERT_TRUE(h->Back(doc));
    EXPECT_EQ(doc->ID(), Volcano);
    EXPECT_EQ(doc->Context(), 3);
    h->Add(doc, 4); // shown again through Back: only the context changes
    EXPECT_EQ(h->Count(), 3);
    EXPECT_EQ(h->ItemContext(1), 4);
    ASSERT_TRUE(h->Back(doc));
    EXPECT_EQ(doc->ID(), Home);
    EXPECT_EQ(doc->Context(), 7); // the home movie state
    EXPECT_FALSE(h->Back(doc));
    EXPECT_EQ(doc, nullptr);
    ASSERT_TRUE(h->Forward(doc));
    EXPECT_EQ(doc->ID(), Volcano);
    h->Add(m_base->GetDocument(Hugo), -1); // drops what came after
    EXPECT_EQ(h->Count(), 3);
    EXPECT_EQ(h->ItemID(2), Hugo);
    EXPECT_FALSE(h->CanGoForward());

    // After 250 further adds, the count stops at kMaxEntries and the position stays on the newest
    // entry.
    for (int i = 0; i < 250; ++i)
        h->Add(m_base->GetDocument(i % 2 ? Volcano : Water), i);
    EXPECT_EQ(h->Count(), HistoryList::kMaxEntries);
    EXPECT_EQ(h->Position(), HistoryList::kMaxEntries - 1);
}

TEST_F(Library, SettingsKeepUserAndMachineApart) {
    EXPECT_EQ(m_base->GetSetting(kUserRoot, "ToolTips"), "");
    m_base->SaveSetting(kUserRoot, "ToolTips", "1");
    m_base->SaveSetting(kUserRoot, "Recent 1", "volcan");
    m_base->SaveSetting(kMachineRoot, "Index", "/opt/dico/");
    EXPECT_EQ(m_base->GetSetting(kUserRoot, "ToolTips"), "1");
    EXPECT_EQ(m_base->GetSetting(kUserRoot, "Recent 1"), "volcan");
    EXPECT_EQ(m_base->GetSetting(kMachineRoot, "ToolTips"), "");
    EXPECT_EQ(m_base->GetSetting(kUserRoot, "Index"), "");
    EXPECT_EQ(m_base->GetSetting(kMachineRoot, "Index"), "/opt/dico/");
    // An unknown root reads as empty, but saving to it raises InvalidArgument.
    EXPECT_EQ(m_base->GetSetting(12345, "ToolTips"), "");
    EXPECT_EQ(codeOf([&] { m_base->SaveSetting(12345, "x", "y"); }), code::InvalidArgument);

    // Two files, written as the values were saved.
    QSettings user(QSettings::IniFormat, QSettings::UserScope, "Talmora", "CD-Talmora");
    QSettings machine(QSettings::IniFormat, QSettings::SystemScope, "Talmora", "CD-Talmora");
    // The test opens the organisation and application names the library is expected to write
    // under; user and system scope must give two different files.
    EXPECT_NE(user.fileName(), machine.fileName());
    EXPECT_TRUE(QFile::exists(user.fileName()));
    EXPECT_TRUE(QFile::exists(machine.fileName()));

    // Kept across runs: a new content base reads them back.
    ContentBase again(m_dir.path());
    EXPECT_EQ(again.GetSetting(kUserRoot, "Recent 1"), "volcan");
}

// Once the machine Index key is removed and the file synced, GetSetting falls back to the dico
// folder inside the data folder.
TEST_F(Library, MachineIndexDefaultsToTheDictionaryFolder) {
    QSettings machine(QSettings::IniFormat, QSettings::SystemScope, "Talmora", "CD-Talmora");
    machine.remove("Index");
    machine.sync();
    EXPECT_EQ(m_base->GetSetting(kMachineRoot, "Index"), m_dir.path() + "/dico/");
}

TEST_F(Library, FoldersEndWithASeparator) {
    // Folder paths end in a slash, while TitlePath names a file and has none.
    EXPECT_EQ(m_base->DataPath(), m_dir.path() + "/");
    EXPECT_EQ(m_base->TemplateFolder(), m_dir.path() + "/templates/");
    EXPECT_TRUE(m_base->PageFolder().endsWith("/pages/"));
    EXPECT_TRUE(QDir(m_base->PageFolder()).exists());
    EXPECT_EQ(m_base->TitlePath(), m_dir.path() + "/talmora.db");
}

// The small base names no criterion: the assistant knows no name and draws nothing.
TEST_F(Library, LibraryAssistantOfABaseWithoutCriteria) {
    const auto assistant = m_base->GetLibraryAssistant();
    EXPECT_EQ(descriptionOf([&] { assistant->CriterionIndex("Poésie"); }),
              "(107) Critère inconnu : Poésie");
    EXPECT_EQ(codeOf([&] { assistant->CriterionIndex("Poésie"); }), code::UnknownCriterion);
    EXPECT_EQ(assistant->Results(), nullptr);
    // DrawUnivers(6) leaves Count at 0, because the base holds no criterion.
    assistant->DrawUnivers(6);
    EXPECT_EQ(assistant->Count(), 0);
}

TEST_F(Library, ExportToFileWritesRowTexts) {
    // The file holds the caption, an empty line, then one row text per entry in sorted order, each
    // line ended by \n. A folder that does not exist raises ArchiveFile.
    const QString file = m_dir.filePath("liste.txt");
    m_base->AuthorList()->ExportToFile(file, "Auteurs");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        QString::fromUtf8(f.readAll()),
        QString::fromUtf8("Auteurs\n\nÉluard Paul\nHugo Victor\nŒhlenschläger Adam\nZola Émile\n"));
    EXPECT_EQ(codeOf([&] { m_base->AuthorList()->ExportToFile("/nonexistent/dir/x.txt", ""); }),
              code::ArchiveFile);
}

// What is kept of a typed expression: each term once, at most 16 words (a phrase's words
// count one by one), prefixes of two letters or more. Terms are shown as their folded words, a
// prefix with its star.
TEST(SearchExpression, RepeatedTermsFoldIntoOneAtMostSixteenWordsAndPrefixesOfTwoLetters) {
    // termsOf lists each kept term as its folded words joined by spaces, with a star when the term
    // is a prefix.
    auto termsOf = [](const QString& expression) {
        QStringList shown;
        const SearchQuery query = SearchQuery::parse(expression);
        for (const SearchTerm& t : query.terms())
            shown << t.words.join(QLatin1Char(' ')) + (t.prefix ? QStringLiteral("*") : QString());
        return shown;
    };
    // twenty holds mota to mott, sixteen holds its first 16 words, and pairs holds all 676
    // two-letter prefixes from aa* to zz*.
    QStringList twenty, sixteen, pairs;
    for (int i = 0; i < 20; ++i) {
        const QString word = QStringLiteral("mot") + QChar(u'a' + i);
        twenty << word;
        if (i < 16)
            sixteen << word;
    }
    for (char16_t a = u'a'; a <= u'z'; ++a)
        for (char16_t b = u'a'; b <= u'z'; ++b)
            pairs << QString(QChar(a)) + QChar(b) + QLatin1Char('*');
    // As worked cases: 500 copies of volcan count as one word, so with twenty more words the cap
    // of 16 keeps volcan plus the first 15. A twenty-word phrase is cut to its first 16 words.
    // With vol* first, the phrase keeps only 15; with the phrase first, vol* no longer fits.
    struct Case {
        QString text;
        QStringList terms;
    } cases[] = {
        {"volcan volcan", {"volcan"}},
        {"Éruption eruption ÉRUPTION", {"eruption"}},
        {"vol* vol** vol*", {"vol*"}},
        {"vol* volcan vol", {"vol*", "volcan", "vol"}},
        {"\"qui gronde\" \"Qui  gronde\" qui-gronde", {"qui gronde"}},
        {twenty.join(' '), sixteen},
        {QStringLiteral("volcan ").repeated(500) + twenty.join(' '),
         QStringList{"volcan"} + sixteen.mid(0, 15)},
        {'"' + twenty.join(' ') + '"', {sixteen.join(' ')}},
        {"vol* \"" + twenty.join(' ') + '"', {"vol*", sixteen.mid(0, 15).join(' ')}},
        {"\"" + twenty.join(' ') + "*\" vol*", {sixteen.join(' ')}},
        {"a*", {}},
        {QStringLiteral("a* ").repeated(500), {}},
        {QStringLiteral("ab* ").repeated(500), {"ab*"}},
        {pairs.join(' '), pairs.mid(0, 16)},
        {"x* volcan", {}},
        {"1* 12*", {}},
        {"œ*", {"oe*"}},
        // A query holding a one-letter prefix is refused whole, never widened.
        {"jean-p*", {}},
        {"volcan jean-p*", {}},
        {"l'a*", {}},
        {"de*", {"de*"}}, // a prefix of a short word is still asked for
        {"de", {}},
        {"De LA", {}},
        // Words that fold to an ignored one are words of their own.
        {"dû", {"du"}},
        {"sûr lé", {"sur", "le"}},
        {"Dé", {"de"}},
        // A star after a phrase's closing quote makes its last word a prefix.
        {"\"de la\"*", {"de la*"}},
        {"\"de la\"* volcan", {"de la*", "volcan"}},
        // A star after no letter begins no word: refused as a one-letter prefix is.
        {"\"de la\" *", {}},
        {"\"de l\"*", {}},
        {"\"choqua l\"* volcan", {}},
        {"\"l\"* volcan", {}},
        // However close a separator stands before the star, no letter comes between them.
        {"magma-*", {}},
        {"magma×*", {}},
        {"magma.**", {}},
        {"l'*", {}},
        {"\"volcan \"*", {}},
        {"\"volcan-\"* magma", {}},
        {"d'eau*", {"eau*"}},
        {"magma-la*", {"magma la*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(60).toStdString());
        EXPECT_EQ(termsOf(c.text), c.terms);
    }
    // The index query holds each kept term once.
    EXPECT_EQ(SearchQuery::parse(QStringLiteral("ab* ").repeated(500)).ftsExpression(),
              QStringLiteral("(\"ab\"*)"));
}

// An expression that keeps no word says why and what to type instead; one that keeps a word,
// or holds no letter, says nothing.
TEST(SearchExpression, AnExpressionLeftWithoutWordsSaysWhy) {
    const struct {
        QString text;
        QStringList said; // parts of the reason, in order; empty: no reason
    } cases[] = {
        {"de", {"Le mot « de » est trop courant", "guillemets"}},
        {"La de la", {"Les mots « La », « de » sont trop courants", "guillemets"}},
        {"a*", {"Le début de mot « a* » est trop court", "au moins 2 lettres"}},
        {"\"de l\"* x*", {"Les débuts de mot « \"de l\"* », « x* » sont trop courts"}},
        {"\"choqua l\"*", {"Le début de mot « \"choqua l\"* » est trop court", "2 lettres"}},
        {"volcan choqua-l*", {"Le début de mot « choqua-l* » est trop court", "2 lettres"}},
        {"de a*", {"« de » est trop courant", "« a* » est trop court", "au moins 2 lettres"}},
        {"%2* %1*", {"Les débuts de mot « %2* », « %1* » sont trop courts", "2 lettres"}},
        {"panax ×*", {"Le début de mot « ×* » est trop court", "au moins 2 lettres"}},
        {"\"panax\" \"\"*", {"Le début de mot « \"\"* » est trop court", "au moins 2 lettres"}},
        {"magma-*", {"Le début de mot « magma-* » est trop court", "au moins 2 lettres"}},
        {"\"volcan \"*", {"Le début de mot « \"volcan \"* » est trop court", "2 lettres"}},
        {"de volcan", {}},
        {"dû", {}},
        {"à", {"Le mot « à » est trop courant", "guillemets"}},
        {"Où", {"Le mot « Où » est trop courant", "guillemets"}},
        {"a à", {"Les mots « a », « à » sont trop courants"}},
        {"dé", {}},
        {"!!", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // unusableReason is empty when a word is kept or when the text holds no letter.
        const QString reason = SearchQuery::parse(c.text).unusableReason();
        EXPECT_EQ(reason.isEmpty(), c.said.isEmpty()) << reason.toStdString();
        qsizetype at = 0;
        for (const QString& part : c.said) {
            // Each part is searched from where the previous one was found, so the parts must
            // appear in the order listed.
            const qsizetype found = reason.indexOf(part, at);
            EXPECT_GE(found, 0) << part.toStdString() << " in " << reason.toStdString();
            // max keeps at from falling back to -1 when a part is missing; that failure is already
            // reported by EXPECT_GE.
            at = std::max(at, found);
        }
    }
}
