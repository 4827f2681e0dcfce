// The main window's side commands (summary, sources, legend, authors, the media gallery,
// the link assistant and the archives) on the real main window over a small base made
// here, with the three secondary windows the start routine gives it. The link assistant
// and the archives are watched through the neighbours' slots.
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "docview/frmsecond.h"
#include "docview/sidewindows.h"
#include "host/units.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/library/sqlite.h"
#include "outside/tlist/tlist.h"
#include "panels/neighbours.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

using DocPtr = std::shared_ptr<outside::Document>;
using ListPtr = std::shared_ptr<outside::DocumentList>;

// ---- the summary rectangle, from the window's figures ----

struct RectCase {
    // Label shown by SCOPED_TRACE, so a failing row names its case.
    const char* what;
    // Inputs to SommaireRect. tpp is passed for both of its two scale arguments, and captionFrame
    // is in pixels. Judging by the expected rows, top and height are in twips, and strip is in
    // pixels.
    qint32 left, top, height, strip, tpp, captionFrame;
    // Every expected row follows x = left, y = top + 95*tpp + captionFrame*tpp, w = strip*tpp, h =
    // height - 95*tpp - captionFrame*tpp.
    SideWindows::Rect expected;
};

// The first row traced: y = 1500 + 95*15 + 23*15 = 3270, w = 200*15 = 3000 and h = 9000 - 1425 -
// 345 = 7230, so the rectangle ends exactly at top + height.
TEST(SommaireRect, LeftColumnBelowTheTopBand) {
    const RectCase cases[] = {
        // Top 1500, 15 twips a pixel, caption 19 + frame 4: 1500 + 1425 + 345.
        {"the example", 600, 1500, 9000, 200, 15, 19 + 4, {600, 3270, 3000, 9000 - 1425 - 345}},
        {"no caption", 0, 0, 6000, 100, 15, 0, {0, 1425, 1500, 6000 - 1425}},
        {"12 twips a pixel",
         120,
         240,
         7200,
         250,
         12,
         23,
         {120, 240 + 1140 + 276, 3000, 7200 - 1140 - 276}},
        // A tall window low on a large screen: every value past 32767 twips stays whole.
        {"tall window",
         40000,
         30000,
         60000,
         2500,
         15,
         23,
         {40000, 30000 + 1425 + 345, 37500, 60000 - 1425 - 345}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The same tpp goes in twice, so horizontal and vertical scaling agree in every row.
        const SideWindows::Rect r = SideWindows::SommaireRect(c.left, c.top, c.height, c.strip,
                                                              c.tpp, c.tpp, c.captionFrame);
        // Each field is compared on its own, so a failure names the coordinate that is off.
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
}

// ---- the commands on the main window ----

class SideWindowsTest : public mainwindow_test::InitialisedMainWindow {
protected:
    // Ids written into the test base by SetUp. The type numbers beside them are the ones SetUp
    // gives each document.
    enum : qint32 {
        Article = 100,   // type 17: summary, sources child, links
        Picture13 = 101, // type 13 with a child
        Article19 = 102, // type 19 with a child
        Bare17 = 103,    // type 17: no child, no link, no summary
        Broken = 104,    // type 17 whose child is missing from the base
        Gallery = 200,   // four media, one of them twice, and an author
        Single = 201,    // one media and an author
        Media1 = 300,    // media documents
        Media2 = 301,
        Media3 = 302,
        Sources = 150, // children
        Sources13 = 151,
        Sources19 = 152,
        // SetUp's DELETE names 153 literally, so changing this value means changing that statement
        // too.
        Missing = 153, // taken out of the base after it is written
        Author1 = 400,
        Author2 = 401,
    };

    // Builds a fresh base under the temporary root, damages one row, opens the tlm folder and adds
    // the secondary windows. The tests below rely on every id above existing except Missing.
    void SetUp() override {
        const QString db = root.filePath(QStringLiteral("tlm/talmora.db"));
        {
            outside::BaseWriter w(db);
            mainwindow_test::addHomeAndWorldMap(w);
            // Every document gets a title "D<id>" and a text topic, so none of them is empty when
            // displayed.
            auto doc = [&](qint32 id, int type) {
                w.addDocument(outside::DocumentRecord::of(id, type, QStringLiteral("D%1").arg(id)));
                w.addTopic(id, outside::TopicKind::Text, QString(),
                           QStringLiteral("<p>Texte %1.</p>").arg(id));
            };
            for (auto [id, type] : {std::pair{Article, 17},
                                    {Picture13, 13},
                                    {Article19, 19},
                                    {Bare17, 17},
                                    {Broken, 17},
                                    {Gallery, 17},
                                    {Single, 20},
                                    {Media1, 5},
                                    {Media2, 6},
                                    {Media3, 11},
                                    {Sources, 2},
                                    {Sources13, 2},
                                    {Sources19, 2},
                                    {Missing, 2},
                                    {Author1, 25},
                                    {Author2, 25}})
                doc(id, type);
            // Only Article gets a summary topic, which is why Bare17 opens no summary window.
            w.addMedia({Article, 2, 1, 0, {}, {}, {}}); // its summary
            w.addTopic(Article, outside::TopicKind::Summary, QString(),
                       QStringLiteral("<p>Sommaire</p>"));
            // Four parent/child pairs. Article19 has a child too, yet the sources tests still
            // expect nothing shown for it.
            w.addChild(Article, Sources);
            w.addChild(Picture13, Sources13);
            w.addChild(Article19, Sources19);
            w.addChild(Broken, Missing);
            // Article's two links are the count of 2 the links test expects.
            w.addLink(Article, Bare17);
            w.addLink(Article, Gallery);

            // Builds a hotspot that points at document id, with its own local id and anchor.
            auto spot = [](qint32 id, int local, int anchor) {
                outside::HotspotRecord h;
                h.docId = id;
                h.localId = local;
                h.anchor = anchor;
                return h;
            };
            // Gallery's list has five hotspots: Media1 twice (local 1 and 4), Media2, Media3 and
            // Author1. The media tests expect 4 rows without the author and 3 distinct entries in
            // the gallery.
            const qint64 four = w.addMedia({Gallery, 1, 1, 0, {}, {}, {}});
            w.addHotspot(four, spot(Media1, 1, 20));
            w.addHotspot(four, spot(Author1, 2, 0));
            w.addHotspot(four, spot(Media2, 3, 21));
            w.addHotspot(four, spot(Media1, 4, 22));
            w.addHotspot(four, spot(Media3, 5, 23));
            // Single has one author and one media, so it counts as 1 and opens no gallery.
            const qint64 one = w.addMedia({Single, 1, 1, 0, {}, {}, {}});
            w.addHotspot(one, spot(Author2, 1, 0));
            w.addHotspot(one, spot(Media2, 2, 20));
            w.finish();
        }
        // A base damaged after it was written: a child whose document is gone.
        {
            outside::sql::Database base;
            // Any SQL error throws host::Error, so a failed damage step fails SetUp instead of
            // leaving an intact base.
            base.open(db, false, [](int code, const QString& m) { throw host::Error(code, m); });
            // Foreign keys are switched off so SQLite allows deleting the document while Broken's
            // child row still points at it.
            base.execScript("PRAGMA foreign_keys = OFF; DELETE FROM document WHERE id = 153;");
        }
        // The directory holding tlm/talmora.db is opened, not the file itself.
        open(root.filePath(QStringLiteral("tlm")));
        mainwindow_test::addSecondaryWindows(main);
    }
    void TearDown() override {
        // Tests store lambdas that capture their own locals. Resetting the outlets keeps a later
        // call from reaching locals that are gone.
        neighbours::outlets() = {};
        InitialisedMainWindow::TearDown();
    }

    DocPtr doc(qint32 id) const { return g_ContentBase->GetDocument(id); }
    // The document the commands work on, as far as they are concerned.
    void setShown(qint32 id) { main->state().m_Document = id < 0 ? nullptr : doc(id); }
    // Null maps to -1, so the tests can compare plain ids.
    static qint32 idOf(const DocPtr& d) { return d ? d->ID() : -1; }

    // The base lives here and is removed with the fixture, so each test starts from a newly
    // written base.
    QTemporaryDir root;
};

// ---- summary ----

TEST_F(SideWindowsTest, SummaryOpensAtTheCurrentSection) {
    struct Case {
        // Value given to m_SomIndex before the click.
        qint16 index;
        // Whether the five-entry anchor table is filled.
        bool table;
        // Context the summary window is expected to show.
        qint32 context;
    };
    // Indices 0 to 4 with the table give anchor 0x100|index, for example 3 gives 0x103. An index
    // of -1, an index of 5 past the table, or no table at all falls back to 256.
    const Case cases[] = {{-1, true, 256},  {0, true, 0x100}, {3, true, 0x103},
                          {4, true, 0x104}, {5, true, 256},   {0, false, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " table " << c.table);
        // Hidden first, so visibility afterwards proves this click showed it.
        main->m_somWnd->hide();
        setShown(Article);
        auto& st = main->state();
        // Cleared each round, so one case's table cannot leak into the next.
        st.m_SomAnchors.clear();
        if (c.table)
            for (int i = 0; i < 5; ++i)
                st.m_SomAnchors.push_back({0x100 | i, 0, i});
        st.m_SomIndex = c.index;
        emit main->cmdSom->Click();
        EXPECT_EQ(idOf(main->m_somWnd->Doc()), Article);
        EXPECT_EQ(main->m_somWnd->ShownContext(), c.context);
        EXPECT_TRUE(main->m_somWnd->isVisible());
    }
}

TEST_F(SideWindowsTest, WithoutSummaryNothingOpens) {
    // Bare17 has no summary; -1 is no document. Neither may load the window or post a message.
    for (qint32 id : {qint32(Bare17), qint32(-1)}) {
        SCOPED_TRACE(id);
        setShown(id);
        main->state().m_SomIndex = -1;
        emit main->cmdSom->Click();
        EXPECT_EQ(main->m_somWnd->Doc(), nullptr);
        EXPECT_FALSE(main->m_somWnd->isVisible());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// ---- sources ----

TEST_F(SideWindowsTest, AnyFailureOfTheSourcesHidesTheWindow) {
    struct Case {
        const char* what;
        qint32 shown;
        bool staysVisible;
    };
    // Only a missing document or a child missing from the base hides the window. Bare17 and
    // Article19 leave it as it was.
    const Case cases[] = {
        {"article with sources", Article, true},
        {"picture with a child", Picture13, true},
        {"type 19 with a child", Article19, true},
        {"article without child", Bare17, true},
        {"no document", -1, false},
        {"child missing from the base", Broken, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shown first, so the test sees whether the command hides it.
        main->m_secondWnd->show();
        setShown(c.shown);
        emit main->cmdSources->Click();
        EXPECT_EQ(main->m_secondWnd->isVisible(), c.staysVisible);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SideWindowsTest, SourcesShowTheFirstChildOfAnArticleOrPicture) {
    const std::pair<qint32, qint32> cases[] = {
        {Article, Sources}, {Picture13, Sources13}, {Article19, -1}, {Bare17, -1}};
    for (auto [shown, expected] : cases) {
        SCOPED_TRACE(shown);
        main->m_secondWnd->hide();
        // Author2 serves as a marker: if it is still displayed afterwards, the command loaded
        // nothing. The window is hidden again so that only this call can show it.
        main->m_secondWnd->DisplayDocument(doc(Author2), 0);
        main->m_secondWnd->hide();
        setShown(shown);
        // Calls the handler directly, not through the button. Together with the previous test,
        // this shows that a hidden window is shown only when a child is loaded.
        main->parts().side.cmdSources_Click();
        EXPECT_EQ(idOf(main->m_secondWnd->Doc()), expected < 0 ? Author2 : expected);
        EXPECT_EQ(main->m_secondWnd->isVisible(), expected >= 0);
    }
}

// ---- legend ----

TEST_F(SideWindowsTest, LegendShowsTheShownDocument) {
    // A media document opens in the second window as a legend.
    setShown(Media1);
    emit main->cmdLegende->Click();
    EXPECT_EQ(idOf(main->m_secondWnd->Doc()), Media1);
    EXPECT_EQ(main->m_secondWnd->WindowType(), frmSecond::kLegend);
}

TEST_F(SideWindowsTest, LegendWithoutDocumentSaysNothing) {
    setShown(-1);
    emit main->cmdLegende->Click();
    // The window starts hidden here, so an empty click must leave it hidden without posting a
    // message.
    EXPECT_FALSE(main->m_secondWnd->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// ---- authors ----

TEST_F(SideWindowsTest, AuthorButtonOpensTheOnlyAuthor) {
    setShown(Article);
    // Zero, one or two author rows. Only exactly one row opens an author directly.
    for (int rows : {0, 1, 2}) {
        SCOPED_TRACE(rows);
        main->m_secondWnd->hide();
        main->ppAuthor->Clear();
        if (rows >= 1)
            main->ppAuthor->AddItem(QStringLiteral("Un"), Author1);
        if (rows >= 2)
            main->ppAuthor->AddItem(QStringLiteral("Deux"), Author2);
        // Sources serves as a marker, so 0 or 2 rows must leave it in place and the window hidden.
        main->m_secondWnd->DisplayDocument(doc(Sources), 0);
        main->m_secondWnd->hide();
        emit main->cmdAuthor->Click();
        EXPECT_EQ(idOf(main->m_secondWnd->Doc()), rows == 1 ? Author1 : Sources);
        EXPECT_EQ(main->m_secondWnd->isVisible(), rows == 1);
    }
}

TEST_F(SideWindowsTest, ChosenAuthorOpensInTheSecondWindow) {
    setShown(Article);
    main->ppAuthor->AddItem(QStringLiteral("Un"), Author1);
    main->ppAuthor->AddItem(QStringLiteral("Deux"), Author2);
    // Selecting row 1 opens the id carried by that row.
    emit main->ppAuthor->ItemSelect(1, QStringLiteral("Deux"), Author2);
    EXPECT_EQ(idOf(main->m_secondWnd->Doc()), Author2);
    EXPECT_EQ(main->m_secondWnd->WindowType(), frmSecond::kAuthor);
    EXPECT_TRUE(main->m_secondWnd->isVisible());
}

// ---- media gallery ----

TEST_F(SideWindowsTest, ContextMediaCountsTheArticlesMedia) {
    struct Case {
        const char* what;
        // docId -1 means the shown document is used. Any other value overrides it, as the last two
        // rows show.
        qint32 shown, docId, result;
    };
    const Case cases[] = {
        {"one media", Single, -1, 1},
        {"four media, one twice; the author left out", Gallery, -1, 4},
        {"a media document", Media1, -1, 1},
        {"an article without media list", Bare17, -1, 1},
        {"a type-19 document", Article19, -1, 1},
        {"no document", -1, -1, 1},
        {"another article than the shown one", Single, Gallery, 4},
        {"a media document asked by id", Gallery, Media2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setShown(c.shown);
        // A gallery of an earlier case is put away: nothing new may open it.
        main->m_mediaWnd->hide();
        // Snapshot to prove that a result of 1 or less leaves the gallery list untouched.
        const auto before = main->m_mediaWnd->List();
        qint32 index = 0;
        EXPECT_EQ(main->parts().side.ShowContextMedia(index, c.docId), c.result);
        // With at most one media no gallery opens, and the index passed in stays 0.
        if (c.result <= 1) {
            EXPECT_FALSE(main->m_mediaWnd->isVisible());
            EXPECT_EQ(main->m_mediaWnd->List(), before);
            EXPECT_EQ(index, 0);
        } else {
            EXPECT_TRUE(main->m_mediaWnd->isVisible());
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SideWindowsTest, GalleryListsEachMediaOnce) {
    setShown(Single);
    // Row 3 of the article's media is the second copy of its first one.
    qint32 index = 2;
    // Gallery is asked for by id while Single is shown; the 4 counts the duplicate.
    EXPECT_EQ(main->parts().side.ShowContextMedia(index, Gallery), 4);
    frmSecond* g = main->m_mediaWnd;
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->WindowType(), frmSecond::kMedia);
    EXPECT_EQ(idOf(g->Doc()), Gallery);
    // Three distinct media: Media1, Media2 and Media3.
    EXPECT_EQ(g->tlist->listCount(), 3);
    EXPECT_EQ(index, 0);
    // The command remembers which article the gallery was built from.
    EXPECT_EQ(main->parts().side.mediasDocId(), Gallery);
}

TEST_F(SideWindowsTest, MediasButtonDisablesItself) {
    // Single has one media and Bare17 none. With either, the click disables the button and opens
    // nothing.
    for (qint32 article : {qint32(Single), qint32(Bare17)}) {
        SCOPED_TRACE(article);
        main->parts().side.setMediasDocId(article);
        main->cmdMedias->setEnabled(true);
        emit main->cmdMedias->Click();
        EXPECT_FALSE(main->cmdMedias->Enabled());
        EXPECT_FALSE(main->m_mediaWnd->isVisible());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// ---- link assistant and archives ----

TEST_F(SideWindowsTest, LinksButtonsHandTheLinksToTheAssistant) {
    struct Call {
        qint32 doc;
        qint32 count, select;
    };
    std::vector<Call> calls;
    // Stands in for the assistant and records each call it receives.
    neighbours::outlets().showLinks = [&](const ListPtr& dl, const DocPtr& d, qint32 select) {
        calls.push_back({idOf(d), dl ? dl->Count() : -1, select});
    };
    // Both links buttons must behave the same.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        calls.clear();
        // Bare17 has no links and -1 no document, so only Article yields a call.
        for (qint32 shown : {qint32(Bare17), qint32(-1), qint32(Article)}) {
            setShown(shown);
            emit main->cmdDocLinks[static_cast<size_t>(i)]->Click();
        }
        // ASSERT stops the round before calls[0] is read from an empty list.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].doc, Article);
        // Article's two links from SetUp. -1 means nothing is preselected.
        EXPECT_EQ(calls[0].count, 2);
        EXPECT_EQ(calls[0].select, -1);
    }
}

TEST_F(SideWindowsTest, ArchiveButtonsShowOrAddWithoutShowing) {
    int shows = 0;
    std::vector<std::tuple<qint32, qint32, qint32>> added;
    neighbours::outlets().showArchives = [&] { ++shows; };
    neighbours::outlets().addDocument = [&](const DocPtr& d, qint32 context, qint32 row) {
        added.emplace_back(idOf(d), context, row);
    };
    // The archive button shows the archives. The add buttons never do, as the final check of 1
    // confirms.
    emit main->cmdPanier->Click();
    EXPECT_EQ(shows, 1);

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        added.clear();
        // With no document, adding files nothing.
        setShown(-1);
        emit main->cmdPanierAdd[static_cast<size_t>(i)]->Click();
        EXPECT_TRUE(added.empty());
        // Shown at its part 0x103, as a display leaves it: filed there.
        const DocPtr d = doc(Article);
        // The document's context and m_DocPlace both hold 0x103 here.
        d->SetContext(0x103);
        main->state().m_Document = d;
        main->state().m_DocPlace = 0x103;
        emit main->cmdPanierAdd[static_cast<size_t>(i)]->Click();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0], std::make_tuple(qint32(Article), qint32(0x103), qint32(-1)));
        // Taken to a search's first hit instead: filed at no place.
        main->state().m_DocPlace = -1;
        emit main->cmdPanierAdd[static_cast<size_t>(i)]->Click();
        ASSERT_EQ(added.size(), 2u);
        EXPECT_EQ(added[1], std::make_tuple(qint32(Article), qint32(-1), qint32(-1)));
    }
    EXPECT_EQ(shows, 1);
}

// ---- the summary rectangle of the main window as it stands ----

TEST_F(SideWindowsTest, SummaryRectangleReadsTheMainWindow) {
    // Twelve twips a pixel while this object lives, so every expected value is pixels times 12.
    const host::TwipsPerPixelOverride tpp(12, 12);
    // The window is shown so its frame and client geometry are real.
    showWindow();
    main->setGeometry(30, 40, 900, 700);
    const int strip = main->plMedia->width();
    ASSERT_GT(strip, 0);
    const QRect outer = main->frameGeometry();
    // Caption and frame height: the client top minus the outer top.
    const int captionFrame = main->geometry().y() - outer.y();
    // This matches SommaireRect's formula: outer.y*12 + 95*12 + captionFrame*12 equals (client top
    // + 95)*12, and the height runs to the outer bottom.
    const auto [x, y, w, h] = main->parts().side.GetSommaireRect();
    EXPECT_EQ(x, outer.x() * 12);
    // 95 pixels below the top of the client area, down to the window's bottom edge.
    EXPECT_EQ(y, (main->geometry().y() + 95) * 12);
    EXPECT_EQ(y + h, (outer.y() + outer.height()) * 12);
    EXPECT_EQ(w, strip * 12);
    // Only checked for sign. The position checks above already include it through the client top.
    EXPECT_GE(captionFrame, 0);
}

} // namespace
