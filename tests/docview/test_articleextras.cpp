// What the main window adds to a shown article (the anchor tables, the author button, the
// media strip's list), the scroll tracking, the hook on the article's pane and the viewer's
// events, on the real main window over a small base made here. The calls into link commands,
// context jumps, the summary window and the scroll tracking are recorded.
#include "controls/tlmsimplebutton.h"
#include "core/docaddress.h"
#include "core/domain.h"
#include "core/globals.h"
#include "docview/articleextras.h"
#include "docview/frmsecond.h"
#include "host/services.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/basewriter.h"
#include "outside/library/htmltext.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "support/testing.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace doctype = domain::doctype;

using DocPtr = std::shared_ptr<outside::Document>;

// Records what the main window's events hand over; every call goes to the recorder.
struct Recorder {
    Recorder() {
        auto& o = ArticleExtras::outlets();
        o.showSummary = [this](const DocPtr& doc, qint32 part) {
            summaries << qMakePair(doc ? doc->ID() : -1, part);
        };
        o.scrollTracked = [this] { ++scrolls; };
    }
    ~Recorder() { ArticleExtras::outlets() = ArticleOutlets(); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    QList<QPair<qint32, qint32>> summaries;
    int scrolls = 0;
};

class ArticleExtrasTest : public mainwindow_test::InitialisedMainWindow {
protected:
    enum : qint32 {
        Full = 200,      // summary parts 0-4, three media (two at one place), two authors
        Bare = 201,      // no summary, no media list
        OneAuthor = 202, // one author, no summary
        Three = 203,     // three authors, two of them named alike, and one more
        Broken = 204,    // a media whose anchor the title lacks
        Other = 205,     // another article (context jumps)
        Picture1 = 300,
        Picture2 = 301,
        Picture3 = 302,
        Author1 = 400,
        Author2 = 401,
        Author3 = 402,
        Author3Twin = 403,
        Author4 = 404,
    };
    // Local ids of Full's list entries.
    enum {
        LocalPicture1 = 1,
        LocalPicture2 = 2,
        LocalPicture3 = 3,
        LocalAuthor1 = 7,
        LocalOther = 9
    };

    static QString bodyText() {
        QString body;
        for (int i = 0; i < 80; ++i)
            body += QStringLiteral("<p>Paragraphe %1 : le volcan gronde sous la plaine et la "
                                   "lave descend lentement vers la mer.</p>")
                        .arg(i, 2, 10, QLatin1Char('0'));
        return body;
    }
    static int offsetOf(int paragraph) {
        static const QString plain = outside::plainTextOfHtml(bodyText());
        const int at =
            plain.indexOf(QStringLiteral("Paragraphe %1").arg(paragraph, 2, 10, QLatin1Char('0')));
        EXPECT_GE(at, 0);
        return at;
    }

    void SetUp() override {
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
            mainwindow_test::addHomeAndWorldMap(w);
            auto article = [&](qint32 id, bool withList) -> qint64 {
                w.addDocument(outside::DocumentRecord::of(id, doctype::kArticle,
                                                          QStringLiteral("A%1").arg(id)));
                w.addTopic(id, outside::TopicKind::Text, QString(), bodyText());
                return withList ? w.addMedia({id, 1, 1, 0, {}, {}, {}}) : 0;
            };
            auto author = [&](qint32 id, const char* last, const char* first) {
                auto r = outside::DocumentRecord::of(id, doctype::kAuthor, QString::fromUtf8(last));
                r.part0 = QString::fromUtf8(last);
                r.part1 = QString::fromUtf8(first);
                w.addDocument(r);
            };
            for (qint32 id : {qint32(Picture1), qint32(Picture2), qint32(Picture3)})
                w.addDocument(outside::DocumentRecord::of(id, doctype::kVideo,
                                                          QStringLiteral("P%1").arg(id)));
            author(Author1, "Dumontel", "Claire");
            author(Author2, "Arnaud", "Pierre");
            author(Author3, "Vidal", "Anne");
            author(Author3Twin, "Vidal", "Anne");
            author(Author4, "Morin", "Luc");

            const qint64 full = article(Full, true);
            w.addMedia({Full, 2, 1, 0, {}, {}, {}}); // a summary
            for (int part = 0; part < 5; ++part)
                w.addAnchor(Full, part, offsetOf(10 * part));
            w.addAnchor(Full, 20, offsetOf(15));
            w.addAnchor(Full, 21, offsetOf(25));
            w.addAnchor(Full, 22, offsetOf(25));
            w.addHotspot(full, {Picture1, LocalPicture1, 20});
            w.addHotspot(full, {Author1, LocalAuthor1, 0});
            w.addHotspot(full, {Picture2, LocalPicture2, 21});
            w.addHotspot(full, {Picture3, LocalPicture3, 22});
            w.addHotspot(full, {Author2, 8, 0});
            w.addAnchor(Full, 23, offsetOf(35));
            w.addHotspot(full, {Other, LocalOther, 23}); // a linked article

            article(Bare, false);

            const qint64 one = article(OneAuthor, true);
            w.addHotspot(one, {Author1, 1, 0});

            const qint64 three = article(Three, true);
            w.addHotspot(three, {Author3, 1, 0});
            w.addHotspot(three, {Author3Twin, 2, 0});
            w.addHotspot(three, {Author2, 3, 0});
            w.addHotspot(three, {Author4, 4, 0});

            const qint64 broken = article(Broken, true);
            w.addAnchor(Broken, 20, offsetOf(5));
            w.addHotspot(broken, {Picture1, 1, 20});
            w.addHotspot(broken, {Picture2, 2, 33}); // no anchor 33 in the text
            w.addHotspot(broken, {Author1, 3, 0});

            article(Other, true);
            w.finish();
        }
        open(root.filePath(QStringLiteral("tlm")));
        showWindow();
    }
    void TearDown() override {
        if (m_som)
            delete m_som.data();
        InitialisedMainWindow::TearDown();
    }

    DocPtr doc(qint32 id) const { return g_ContentBase->GetDocument(id); }
    MainState& st() { return main->state(); }
    void show(qint32 id) {
        main->showDocument(doc(id));
        ASSERT_EQ(main->DocumentID(), id);
    }
    outside::MvPane* pane() { return main->mvArticle->ScrollingPane(); }
    QWidget* viewport() { return pane()->viewport(); }
    qint32 addressOf(qint32 docId, int part) {
        return AddressFromContextString(main->mvArticle->TitleHandle(),
                                        DocContextString(docId, part));
    }
    void scrollTo(qint32 address) {
        main->mvArticle->scrollToAddress(pane(), address);
        qint32 at = -1, a = 0, b = 0;
        outside::MVGetAddress(pane(), at, a, b);
        ASSERT_EQ(at, address) << "the article did not scroll there";
    }
    frmSecond* summaryWindow() {
        m_som = main->adoptSecondWindow(new frmSecond);
        m_som->show();
        main->m_somWnd = m_som;
        return m_som;
    }

    QTemporaryDir root;
    QPointer<frmSecond> m_som;
};

// ---- the anchor tables and the author button ----

TEST_F(ArticleExtrasTest, SummaryTableHoldsTheSectionsThatConvert) {
    show(Full);
    const auto& som = st().m_SomAnchors;
    ASSERT_EQ(som.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(som[i].key, 0x100 | i);
        EXPECT_EQ(som[i].n, i);
        EXPECT_EQ(som[i].address, addressOf(Full, i));
    }
    // Media only, in the list's order, k counting media.
    const auto& media = st().m_MediaAnchors;
    ASSERT_EQ(media.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(media[k].key, k);
    EXPECT_EQ(media[0].n, 20);
    EXPECT_EQ(media[1].n, 21);
    EXPECT_EQ(media[2].n, 22);
    EXPECT_EQ(media[1].address, media[2].address);
    // The strip's list: the same entries without the authors.
    ASSERT_TRUE(main->plMedia->DocList());
    EXPECT_EQ(main->plMedia->DocList()->Count(), 4);
    EXPECT_EQ(main->plMedia->DocList()->ItemID(1), Picture2);
}

TEST_F(ArticleExtrasTest, AuthorButtonFollowsTheNumberOfAuthors) {
    show(OneAuthor);
    EXPECT_EQ(main->ppAuthor->count(), 1);
    EXPECT_EQ(main->cmdAuthor->Caption(), "Claire Dumontel");
    EXPECT_EQ(main->cmdAuthor->width(), 200);
    EXPECT_EQ(main->cmdAuthor->PopupMenu(), nullptr);
    EXPECT_EQ(main->cmdAuthor->ForeColorDown(), 0x1000EAFFu);
    EXPECT_TRUE(mainwindow_test::ownVisible(main->cmdAuthor));
    EXPECT_TRUE(mainwindow_test::ownVisible(main->lblAuthor));
    EXPECT_EQ(main->lblAuthor->text(), "Auteur(s) : ");

    // Two authors of one caption give one row; the menu is bound and wide enough.
    show(Three);
    ASSERT_EQ(main->ppAuthor->count(), 3);
    EXPECT_TRUE(main->cmdAuthor->Caption().endsWith(" et ..."));
    EXPECT_EQ(main->cmdAuthor->Caption(), main->ppAuthor->Caption(0) + " et ...");
    EXPECT_EQ(main->cmdAuthor->PopupMenu(), main->ppAuthor);
    EXPECT_GE(main->ppAuthor->width(), main->cmdAuthor->width());
    EXPECT_EQ(main->cmdAuthor->ForeColorDown(), 0xFFFFFFu);
    EXPECT_EQ(main->cmdAuthor->BackColorDown(), 0xBEA096u);
    // Sorted by last name.
    EXPECT_EQ(main->ppAuthor->Value(0), Author2);

    main->parts().extras.SetDocExtras(doc(Bare));
    EXPECT_EQ(main->ppAuthor->count(), 0);
    EXPECT_EQ(main->cmdAuthor->PopupMenu(), nullptr);
    EXPECT_FALSE(mainwindow_test::ownVisible(main->cmdAuthor));
    EXPECT_FALSE(mainwindow_test::ownVisible(main->lblAuthor));
}

// An article without summary or media list must not keep the previous article's anchors.
TEST_F(ArticleExtrasTest, AnArticleWithoutSummaryOrListLeavesEmptyTables) {
    show(Full);
    for (qint32 next : {qint32(Bare), qint32(OneAuthor)}) {
        main->parts().extras.SetDocExtras(doc(Full));
        ASSERT_FALSE(st().m_SomAnchors.empty());
        ASSERT_FALSE(st().m_MediaAnchors.empty());
        main->parts().extras.SetDocExtras(doc(next));
        EXPECT_TRUE(st().m_SomAnchors.empty()) << next;
        EXPECT_TRUE(st().m_MediaAnchors.empty()) << next;
        EXPECT_EQ(st().m_SomIndex, -1) << next;
        EXPECT_EQ(st().m_MediaIndex, -1) << next;
    }
}

TEST_F(ArticleExtrasTest, AMissingMediaAnchorIsReportedOnceAndLeavesTheRestUndone) {
    show(Full);
    const auto before = main->plMedia->DocList();
    messages.clear();
    main->parts().extras.SetDocExtras(doc(Broken));
    EXPECT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_EQ(main->plMedia->DocList(), before);
    EXPECT_EQ(st().m_MediaAnchors.size(), 1u);
    EXPECT_EQ(main->ppAuthor->count(), 0); // the author after the failure is not reached
}

// ---- scroll tracking ----

TEST_F(ArticleExtrasTest, ScrollTrackingSelectsTheSectionAndTheMediaOfThePlace) {
    show(Full);
    struct Case {
        const char* what;
        int paragraph;
        int som;
        int media;
    };
    const Case cases[] = {
        {"before the first media", 0, 0, 0},    {"between sections 1 and 2", 12, 1, 0},
        {"at the first media", 15, 1, 0},       {"at the two media of one place", 25, 2, 1},
        {"between sections 3 and 4", 32, 3, 1}, {"after every anchor", 45, 4, 3},
    };
    for (const Case& c : cases) {
        st().m_SomIndex = -1;
        st().m_MediaIndex = -1;
        scrollTo(addressOf(Full, 0) + offsetOf(c.paragraph));
        main->parts().extras.Doc_OnScroll();
        EXPECT_EQ(st().m_SomIndex, c.som) << c.what;
        EXPECT_EQ(st().m_MediaIndex, c.media) << c.what;
        EXPECT_EQ(main->plMedia->ListIndex(), c.media) << c.what;
    }
}

TEST_F(ArticleExtrasTest, MediaAtOnePlaceKeepTheSelection) {
    show(Full);
    scrollTo(addressOf(Full, 21));
    // The strip chose the second media of that place.
    st().m_MediaIndex = 2;
    main->plMedia->setListIndex(2);
    main->parts().extras.Doc_OnScroll();
    EXPECT_EQ(st().m_MediaIndex, 2);
    EXPECT_EQ(main->plMedia->ListIndex(), 2);
}

TEST_F(ArticleExtrasTest, SummaryWindowRedisplayedOnlyWhenTheSectionChanges) {
    Recorder rec;
    show(Full);
    summaryWindow();
    st().m_SomIndex = -1;
    scrollTo(addressOf(Full, 2));
    main->parts().extras.Doc_OnScroll();
    main->parts().extras.Doc_OnScroll();
    ASSERT_EQ(rec.summaries.size(), 1);
    EXPECT_EQ(rec.summaries[0], qMakePair(qint32(Full), qint32(0x102)));
    scrollTo(addressOf(Full, 3));
    main->parts().extras.Doc_OnScroll();
    ASSERT_EQ(rec.summaries.size(), 2);
    EXPECT_EQ(rec.summaries[1].second, 0x103);

    // A hidden summary window is left alone.
    m_som->hide();
    scrollTo(addressOf(Full, 1));
    main->parts().extras.Doc_OnScroll();
    EXPECT_EQ(rec.summaries.size(), 2);
    EXPECT_EQ(st().m_SomIndex, 1);
}

// ---- the hook ----

TEST_F(ArticleExtrasTest, ScrollBarReleaseAndPageKeysTrackOnceEach) {
    show(Full);
    Recorder rec;
    QScrollBar* bar = pane()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    // A click in the bar's track below the handle: one page.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 20));
    EXPECT_EQ(rec.scrolls, 1);
    QTest::keyClick(pane(), Qt::Key_PageDown);
    EXPECT_EQ(rec.scrolls, 2);
    QTest::keyClick(pane(), Qt::Key_End);
    EXPECT_EQ(rec.scrolls, 3);

    // The handle dragged and let go.
    bar->setValue(0);
    const QPoint handle = testing_support::scrollBarHandleCentre(bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, handle);
    QTest::mouseMove(bar, handle + QPoint(0, 40));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, handle + QPoint(0, 40));
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(rec.scrolls, 4);
}

TEST_F(ArticleExtrasTest, ADragTracksOnReleaseOnlyWhenItScrolled) {
    show(Full);
    Recorder rec;
    const QPoint at(50, 50);
    for (bool scrolled : {false, true}) {
        rec.scrolls = 0;
        pane()->verticalScrollBar()->setValue(0);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(st().m_ViewState.mouseState, 1);
        if (scrolled)
            pane()->verticalScrollBar()->setValue(120);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(rec.scrolls, scrolled ? 1 : 0) << scrolled;
        EXPECT_EQ(st().m_ViewState.mouseState, scrolled ? 0 : 1) << scrolled;
    }
}

// Mouse moves and paints as they reach the article's pane.
struct MoveCounter : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseMove)
            ++moves;
        if (e->type() == QEvent::Paint && moves > 0)
            ++paintsAfterMove;
        return false;
    }
    int moves = 0;
    int paintsAfterMove = 0;
};

TEST_F(ArticleExtrasTest, EdgeMovesCloseTogetherAreDelayedWithARepaint) {
    host::ManualClock clock;
    host::ServiceOverride<host::Clock> useClock(clock);
    // Behind the hook: it sees only what the hook lets through.
    MoveCounter counter;
    viewport()->installEventFilter(&counter);
    show(Full);
    auto move = [&](int y) {
        QMouseEvent e(QEvent::MouseMove, QPointF(40, y), viewport()->mapToGlobal(QPointF(40, y)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &e);
    };

    move(2);
    EXPECT_EQ(counter.moves, 1);
    clock.advance(15);
    move(3);
    EXPECT_EQ(counter.moves, 2) << "15 ms apart: at once";

    clock.advance(5);
    counter.paintsAfterMove = 0;
    move(4);
    EXPECT_EQ(counter.moves, 2) << "5 ms apart: held back";
    // Still held a little later; a loaded machine may oversleep past the delay itself.
    QElapsedTimer waited;
    waited.start();
    QTest::qWait(10);
    if (waited.elapsed() < ArticleExtras::kEdgeDelayMs) {
        EXPECT_EQ(counter.moves, 2);
    }
    ASSERT_EVENTUALLY_EQ(counter.moves, 3, 30000);
    EXPECT_GT(counter.paintsAfterMove, 0);

    // Away from the edges nothing is held.
    clock.advance(1);
    move(viewport()->height() / 2);
    EXPECT_EQ(counter.moves, 4);
    viewport()->removeEventFilter(&counter);
}

TEST_F(ArticleExtrasTest, KeyCCopiesTheWholeTopic) {
    show(Full);
    QGuiApplication::clipboard()->clear();
    pane()->setFocus();
    QTest::keyClick(pane(), Qt::Key_C, Qt::ControlModifier);
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.contains("Paragraphe 00"));
    EXPECT_TRUE(text.contains("Paragraphe 79"));
}

// ---- the viewer's events ----

// Handed whole whatever their length: ArticleExtrasOverPort.LinksOutOfTheArticleGoToTheWindow.
TEST_F(ArticleExtrasTest, CommandHotspotsReachTheLinkCommandsAsTextOnly) {
    show(Full);
    bool handled = true;
    // The link commands answer false for anything that is not one of theirs.
    emit main->mvArticle->HotspotClick(0, QStringLiteral("http://exemple.org/"), 0, handled);
    EXPECT_FALSE(handled);
}

TEST_F(ArticleExtrasTest, PlaceHotspotsOpenTheMediaTheEntryOrTheOtherDocument) {
    show(Full);
    Recorder rec;
    QSignalSpy strip(main->plMedia, &tlmPicList::PreviewDblClick);

    // A media entry of the article: the strip's double click at its strip position.
    bool handled = false;
    emit main->mvArticle->HotspotClick(1, QString(), Full * 4096 + LocalPicture3, handled);
    EXPECT_TRUE(handled);
    ASSERT_EQ(strip.count(), 1);
    EXPECT_EQ(strip[0][1].toInt(), 2);
    EXPECT_EQ(strip[0][0].value<DocPtr>()->ID(), Picture3);
    EXPECT_EQ(main->DocumentID(), Full);

    // Another entry of the article: its document is shown.
    show(Full);
    handled = false;
    emit main->mvArticle->HotspotClick(1, QString(), Full * 4096 + LocalOther, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(main->DocumentID(), Other);
    EXPECT_EQ(strip.count(), 1);

    // Another document: a context jump (scrolling, as the port's test shows).
    show(Full);
    handled = false;
    emit main->mvArticle->HotspotClick(1, QString(), Other * 4096 + 3, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(main->DocumentID(), Other);

    // A note of the article, which its media list does not hold: the viewer's to show.
    show(Full);
    handled = true;
    emit main->mvArticle->HotspotClick(1, QString(), Full * 4096 + 0x400, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(main->DocumentID(), Full);
    EXPECT_EQ(strip.count(), 1);
}

TEST_F(ArticleExtrasTest, HighlightsChangedTurnsTheHitsOffAndDropsThemAtZero) {
    show(Full);
    const auto hits = mainwindow_test::someHits();
    st().m_Hilites = hits;
    main->cmdHilitesOF->setValue(true);
    emit main->mvArticle->HighlightsChanged(3);
    EXPECT_EQ(st().m_Hilites, hits);
    EXPECT_FALSE(main->cmdHilitesOF->Value());

    main->cmdHilitesOF->setValue(true);
    emit main->mvArticle->HighlightsChanged(0);
    EXPECT_EQ(st().m_Hilites, nullptr);
    EXPECT_FALSE(main->cmdHilitesOF->Value());

    // Without a set nothing moves.
    main->cmdHilitesOF->setValue(true);
    emit main->mvArticle->HighlightsChanged(0);
    EXPECT_TRUE(main->cmdHilitesOF->Value());
}

} // namespace
