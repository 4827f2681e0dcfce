// The main window at every size: the tool-row chains from the right edge, the archive
// buttons, the stretched document area, the media players and their placement routines,
// and the minimised window. A small base made here gives one document of each type the
// layout tells apart; the window shows it as the display leaves it (the shown document).
#include "controls/tlmdragger.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/globals.h"
#include "host/lineshape.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "mainwindow/resizelayout.h"
#include "outside/chrono/chronoview.h"
#include "outside/graph/graphview.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"
#include "outside/textengine/medview.h"

#include <QCoreApplication>
#include <QFrame>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace doctype = domain::doctype;

namespace {

using mainwindow_test::ownVisible;

class ResizeLayoutTest : public mainwindow_test::InitialisedMainWindow {
protected:
    enum : qint32 {
        NoDocument = -1,
        Home = 0,
        Picture = 105,   // type 5
        Piece = 107,     // type 7
        Video = 110,     // type 10
        Animation = 113, // type 13
        Sheet = 116,     // type 16
        Article = 117,   // type 17
        Entry = 129,     // type 29, a chronology entry
    };

    void SetUp() override {
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("talmora.db")));
            mainwindow_test::addHomeAndWorldMap(w);
            for (qint32 id : {Picture, Piece, Video, Animation, Sheet, Article, Entry})
                w.addDocument(outside::DocumentRecord::of(id, id - 100,
                                                          QStringLiteral("Type %1").arg(id - 100)));
            w.finish();
        }
        open(root.path());
        showWindow();
        // Where the initial layout puts the article frame.
        main->frmArticle->move(218, 77);
    }

    // The document the display has shown last.
    void shown(qint32 id) {
        main->state().m_Document = id == NoDocument ? nullptr : g_ContentBase->GetDocument(id);
    }

    // The window system's resize to W x H; at the current size, the resize of a restore.
    void layOut(int W, int H) {
        // The handler at any size the window system gives, below the window's own minimum too.
        main->setMinimumSize(0, 0);
        if (main->size() != QSize(W, H)) {
            main->resize(W, H);
            QCoreApplication::processEvents();
        } else {
            QResizeEvent e(main->size(), main->size());
            QCoreApplication::sendEvent(main, &e);
        }
        ASSERT_EQ(main->size(), QSize(W, H));
    }

    QTemporaryDir root;
};

// ---- the tool-row chains ----

enum class Rel { RightEdge, Overlaps, Flush, SameLeft };

struct Placed {
    const char* name;
    QWidget* control;
    Rel rel;
    const QWidget* of; // nullptr for the right edge
};

// Where the relation puts the control's Left.
int expectedLeft(const Placed& p, int W) {
    switch (p.rel) {
    case Rel::RightEdge:
        return W - p.control->width() + 1; // the last column one pixel beyond the window
    case Rel::Overlaps:
        return p.of->x() - p.control->width() + 1;
    case Rel::Flush:
        return p.of->x() - p.control->width();
    case Rel::SameLeft:
        return p.of->x();
    }
    return 0;
}

// The rows whose place does not depend on the document shown.
std::vector<Placed> commonRows(frmMain& m) {
    return {
        {"cmdDocLinks(0)", m.cmdDocLinks[0], Rel::RightEdge, nullptr},
        {"cmdDocLinks(1)", m.cmdDocLinks[1], Rel::RightEdge, nullptr},
        {"frmSearchYear", m.frmSearchYear, Rel::RightEdge, nullptr},
        {"aclKeywords", m.aclKeywords, Rel::Flush, m.frmSearchYear},
        {"frmSelectKeyword", m.frmSelectKeyword, Rel::Flush, m.aclKeywords},
        {"cmdMvZoom", m.cmdMvZoom, Rel::RightEdge, nullptr},
        {"ppMvZoom", m.ppMvZoom, Rel::SameLeft, m.cmdMvZoom},
        {"cmdMedZoom", m.cmdMedZoom, Rel::RightEdge, nullptr},
        {"frmCmdHilites", m.frmCmdHilites, Rel::Overlaps, m.cmdMvZoom},
        {"cmdLegende", m.cmdLegende, Rel::Overlaps, m.cmdMedZoom},
        {"cmdPlay", m.cmdPlay, Rel::Overlaps, m.cmdLegende},
        {"cmdStop", m.cmdStop, Rel::Overlaps, m.cmdPlay},
        {"cmdChronologie", m.cmdChronologie, Rel::Overlaps, m.cmdSom},
        {"cmdAnalyse", m.cmdAnalyse, Rel::Overlaps, m.cmdLegende},
        {"cmdPlaySon", m.cmdPlaySon, Rel::Overlaps, m.cmdLegende},
        {"frmBackCmdFrames", m.frmBackCmdFrames, Rel::Flush, m.cmdLegende},
        {"cmdPlayCommentaire", m.cmdPlayCommentaire, Rel::Overlaps, m.cmdLegende},
        {"cmdPlayLabo", m.cmdPlayLabo, Rel::Overlaps, m.cmdPlayCommentaire},
        {"cmdInteractivite", m.cmdInteractivite, Rel::Overlaps, m.cmdStop},
        {"backCmdZoom", m.backCmdZoom, Rel::RightEdge, nullptr},
        {"cmdAtlasFrames(2)", m.cmdAtlasFrames[2], Rel::Overlaps, m.backCmdZoom},
        {"cmdAtlasFrames(1)", m.cmdAtlasFrames[1], Rel::Overlaps, m.cmdAtlasFrames[2]},
        {"cmdAtlasFrames(0)", m.cmdAtlasFrames[0], Rel::Overlaps, m.cmdAtlasFrames[1]},
        {"cmdFicheEconomie", m.cmdFicheEconomie, Rel::Overlaps, m.cmdAtlasFrames[0]},
        {"cmdFichePays", m.cmdFichePays, Rel::Overlaps, m.cmdFicheEconomie},
    };
}

struct ChainCase {
    const char* name;
    qint32 doc;
    bool sourcesAfterStop; // cmdSources overlaps cmdStop (else frmCmdHilites)
    // frmCmdnHilites' Left from the window, or nullopt: it keeps its place.
    std::function<std::optional<int>(frmMain&)> mediaHits;
    std::function<int(frmMain&)> timelineLeft;
};

TEST_F(ResizeLayoutTest, ChainsFromTheRightEdgeForEachKindOfDocument) {
    const auto overlapZoom = [](frmMain& m) -> std::optional<int> {
        return m.cmdMvZoom->x() - m.frmCmdnHilites->width() + 1;
    };
    const auto at218 = [](frmMain&) { return 218; };
    const ChainCase cases[] = {
        {"no document", NoDocument, false, [](frmMain&) { return std::nullopt; }, at218},
        {"type 13", Animation, true, overlapZoom, at218},
        {"type 17", Article, false, overlapZoom, at218},
        {"type 29: the timeline reaches 20 pixels into the year box", Entry, false, overlapZoom,
         [](frmMain& m) { return m.frmSearchYear->x() - m.swfTL->width() + 20; }},
        {"type 10: + 5, as the layout per type places it", Video, false,
         [](frmMain& m) -> std::optional<int> {
             return m.cmdMvZoom->x() - m.cmdLegende->width() - m.cmdPlaySon->width() -
                    m.frmCmdnHilites->width() + 5;
         },
         at218},
        {"type 16: + 5", Sheet, false,
         [](frmMain& m) -> std::optional<int> {
             return m.cmdMvZoom->x() - m.cmdLegende->width() - m.cmdPlayCommentaire->width() -
                    m.cmdAnalyse->width() - m.frmCmdnHilites->width() + 5;
         },
         at218},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        shown(c.doc);
        for (const QSize size : {QSize(1000, 700), QSize(871, 640)}) {
            SCOPED_TRACE(size.width());
            const QPoint mediaHitsBefore(321, 54);
            main->frmCmdnHilites->move(mediaHitsBefore);
            layOut(size.width(), size.height());
            const int W = main->width();
            // Most of them are hidden here: each is placed all the same.
            for (const Placed& p : commonRows(*main)) {
                SCOPED_TRACE(p.name);
                EXPECT_EQ(p.control->x(), expectedLeft(p, W));
            }
            const QWidget* sourcesNextTo =
                c.sourcesAfterStop ? static_cast<QWidget*>(main->cmdStop) : main->frmCmdHilites;
            EXPECT_EQ(main->cmdSources->x(), sourcesNextTo->x() - main->cmdSources->width() + 1);
            // cmdSom stands where cmdSources stands beside the hit frame, for type 13 too.
            EXPECT_EQ(main->cmdSom->x() + main->cmdSom->width() - 1,
                      main->frmCmdHilites->x() - main->cmdSources->width() + 1);
            const std::optional<int> hits = c.mediaHits(*main);
            EXPECT_EQ(main->frmCmdnHilites->pos(),
                      hits ? QPoint(*hits, mediaHitsBefore.y()) : mediaHitsBefore);
            EXPECT_EQ(main->swfTL->x(), c.timelineLeft(*main));
        }
    }
}

// ---- archive buttons ----

TEST_F(ResizeLayoutTest, ArchiveButtonsAtTheRightEdgeOrAfterTheToolMenu) {
    const int b = main->cmdTool->x() + main->cmdTool->width();
    const int room = main->cmdPanier->width() + main->cmdPanierAdd[0]->width();
    // Narrowed so that the minimum size leaves both cases within reach.
    main->cmdTool->move(main->cmdTool->x() + 700 - b, main->cmdTool->y());
    const int end = 700; // the tool-menu button's right end
    struct Case {
        const char* name;
        int W;
        int panier, add0, add1;
    };
    const int addW0 = main->cmdPanierAdd[0]->width();
    const int addW1 = main->cmdPanierAdd[1]->width();
    const int panierW = main->cmdPanier->width();
    const Case cases[] = {
        // b = a - 1: room to the right of the tool menu, flush with the edge, no overlap.
        {"b = a - 1", end + room + 1, end + room + 1 - panierW, end + room + 1 - panierW - addW0,
         end + room + 1 - panierW - addW1},
        // b = a: the group follows the tool-menu button.
        {"b = a", end + room, end + addW0, end, end},
        // As narrow as a person can make the window (the menu row's designed end).
        {"far too narrow", main->minimumWidth(), end + addW0, end, end},
        {"wide", 1200, 1200 - panierW, 1200 - panierW - addW0, 1200 - panierW - addW1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(c.W, 600);
        EXPECT_EQ(main->cmdPanier->x(), c.panier);
        EXPECT_EQ(main->cmdPanierAdd[0]->x(), c.add0);
        EXPECT_EQ(main->cmdPanierAdd[1]->x(), c.add1);
    }
}

// ---- the document area, rules and navigator bound ----

TEST_F(ResizeLayoutTest, DocumentAreaStretchesToTheCornerAndRulesToTheRightEdge) {
    shown(Article);
    main->lblTitle->move(218, 23);
    main->plMedia->move(0, 152);
    main->qzGraph->move(218, 95);
    main->qzChrono->move(0, 96);
    const int rules[7][4] = {{217, 21, 1, 21}, {217, 53, 1, 53}, {217, 20, 217, 95},
                             {0, 95, 218, 95}, {217, 76, 1, 76}, {0, 76, 218, 76},
                             {217, 95, 1, 95}};
    for (int i = 0; i < 7; ++i)
        main->Lnform[i]->setLine(rules[i][0], rules[i][1], rules[i][2], rules[i][3]);
    for (const QSize size : {QSize(1024, 768), QSize(600, 400), QSize(1300, 900)}) {
        SCOPED_TRACE(size.width());
        layOut(size.width(), size.height());
        const int W = size.width(), H = size.height();
        EXPECT_EQ(main->frmArticle->geometry(), QRect(218, 77, W - 218, H - 77));
        EXPECT_EQ(main->mvArticle->size(), QSize(W - 218, H - 77 - 2));
        EXPECT_EQ(main->lblTitle->x() + main->lblTitle->width(), W - main->cmdDocLinks[0]->width());
        EXPECT_EQ(main->plMedia->height(), H - 152);
        EXPECT_EQ(main->qzGraph->size(), QSize(W - 218, H - 95));
        EXPECT_EQ(main->qzChrono->size(), QSize(W, H - 96));
        for (int i = 0; i < 7; ++i) {
            const bool reachesEdge = i == 0 || i == 1 || i == 4 || i == 6;
            EXPECT_EQ(main->Lnform[i]->line(),
                      QLine(rules[i][0], rules[i][1], reachesEdge ? W : rules[i][2], rules[i][3]))
                << "Lnform(" << i << ")";
        }
        EXPECT_EQ(main->drgNavig[0]->maxHeight(), H - main->drgNavig[0]->height());
    }
}

TEST_F(ResizeLayoutTest, WhatStandsAtOrBeyondTheEdgeKeepsItsSizeAndViewsNeverGoNegative) {
    shown(Article);
    main->frmArticle->setGeometry(900, 700, 50, 40);
    main->mvArticle->resize(50, 38);
    main->plMedia->setGeometry(0, 700, 218, 33);
    main->qzGraph->move(950, 95);
    main->qzChrono->move(0, 710);
    layOut(800, 600);
    EXPECT_EQ(main->frmArticle->geometry(), QRect(900, 700, 50, 40));
    EXPECT_EQ(main->mvArticle->size(), QSize(50, 38));
    EXPECT_EQ(main->plMedia->height(), 33);
    EXPECT_EQ(main->qzGraph->size(), QSize(0, 505));
    EXPECT_EQ(main->qzChrono->size(), QSize(800, 0));
}

// ---- the media players ----

TEST_F(ResizeLayoutTest, PictureViewerBesideAnArticleAloneOrFullScreen) {
    tlmPicture* pic = main->picAMP;
    struct Case {
        const char* name;
        bool article, visible, fullScreen;
        QRect at1000, at700; // in 1000 x 700 and in 700 x 450
        bool visibleAfter;
    };
    const Case cases[] = {
        {"beside an article, hidden", true, false, false, QRect(10, 105, 200, 200),
         QRect(10, 105, 200, 200), false},
        {"beside an article, shown", true, true, false, QRect(10, 105, 200, 200),
         QRect(10, 105, 200, 200), true},
        {"alone: the media area", false, true, false, QRect(35, 130, 930, 535),
         QRect(35, 130, 630, 285), true},
        {"alone and hidden: parked outside", false, false, false, QRect(1001, 701, 77, 66),
         QRect(701, 451, 77, 66), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->frmArticle->setVisible(c.article);
        pic->setGeometry(40, 50, 77, 66);
        pic->setVisible(c.visible);
        layOut(1000, 700);
        EXPECT_EQ(pic->geometry(), c.at1000);
        layOut(700, 450);
        EXPECT_EQ(pic->geometry(), c.at700);
        EXPECT_EQ(ownVisible(pic), c.visibleAfter);
    }
    // Full screen covers the whole client area; a resize of the window in its normal state
    // drops it, and the picture takes the media area of the new size.
    main->frmArticle->hide();
    pic->show();
    layOut(900, 650);
    pic->setFullScreen(true);
    EXPECT_EQ(pic->geometry(), QRect(0, 0, 900, 650));
    layOut(1000, 700);
    EXPECT_FALSE(pic->FullScreen());
    EXPECT_EQ(pic->geometry(), QRect(35, 130, 930, 535));
}

TEST_F(ResizeLayoutTest, FlashPlayerOnlyWithADocument) {
    outside::FlashPlayer* swf = main->swfAMP;
    const QRect before(35, 130, 30, 45);
    swf->setGeometry(before);
    shown(NoDocument);
    layOut(1000, 700);
    EXPECT_EQ(swf->geometry(), before);

    // Another type: its Left and Top kept, 35 pixels before the right and bottom edges,
    // never a negative size.
    shown(Piece);
    layOut(1000, 700);
    EXPECT_EQ(swf->geometry(), QRect(35, 130, 930, 535));
    swf->move(980, 690);
    layOut(1000, 700);
    EXPECT_EQ(swf->geometry(), QRect(980, 690, 0, 0));
}

TEST_F(ResizeLayoutTest, HomePageMovieKeepsItsRatioAgainstTheRightEdge) {
    ASSERT_EQ(main->DocumentType(), doctype::kHome);
    outside::FlashPlayer* swf = main->swfAMP;
    struct Case {
        QSize client;
        QRect expected;
        int tolerance;
    };
    const Case cases[] = {
        {{1024, 748}, {0, 22, 1024, 727}, 0},
        {{800, 600}, {0, 22, 800, 568}, 1},     // 567.97 high
        {{1280, 800}, {183, 22, 1097, 779}, 1}, // 1097.24 wide at Left 182.76
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client.width());
        layOut(c.client.width(), c.client.height());
        const QRect g = swf->geometry();
        EXPECT_NEAR(g.x(), c.expected.x(), c.tolerance);
        EXPECT_EQ(g.y(), 22);
        EXPECT_NEAR(g.width(), c.expected.width(), c.tolerance);
        EXPECT_NEAR(g.height(), c.expected.height(), c.tolerance);
        // Against the right edge: Left is read back from the rounded width.
        EXPECT_EQ(g.x() + g.width(), c.client.width());
    }
}

TEST_F(ResizeLayoutTest, HomePageMovieUnchangedWithNoHeightBelowTheMenuRow) {
    // A window not sized yet may report less than the minimum size.
    main->setMinimumSize(0, 0);
    outside::FlashPlayer* swf = main->swfAMP;
    const QRect before(0, 22, 1024, 727);
    swf->setGeometry(before);
    for (int H : {21, 10}) {
        SCOPED_TRACE(H);
        layOut(700, H);
        EXPECT_EQ(swf->geometry(), before);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(ResizeLayoutTest, ShockwavePlayerSizedByTypeAndCentredBelowTheStrip) {
    outside::ShockwavePlayer* swd = main->swdAMP;
    struct Case {
        const char* name;
        qint32 doc;
        QSize client;
        QRect expected;
    };
    const Case cases[] = {
        {"type 7 in 1200 x 900", Piece, {1200, 900}, {123, 244, 954, 508}},
        {"type 7 in 900 x 700: 479.25 high", Piece, {900, 700}, {0, 158, 900, 479}},
        {"type 7 in 700 x 500: 800 wide, beyond the edge", Piece, {700, 500}, {0, 96, 800, 426}},
        // Its caption along its bottom edge stays in the window: fitted to the 404 px below the
        // band, at its proportions.
        {"another type in 700 x 500", Picture, {700, 500}, {42, 96, 616, 404}},
        {"another type in 800 x 600", Picture, {800, 600}, {16, 96, 769, 504}},
        {"another type in 1000 x 700", Picture, {1000, 700}, {108, 141, 784, 514}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown(c.doc);
        swd->setGeometry(35, 130, 10, 10);
        swd->show();
        layOut(c.client.width(), c.client.height());
        EXPECT_EQ(swd->geometry(), c.expected);
        EXPECT_TRUE(ownVisible(swd));
    }
    // Hidden: parked outside the window, still hidden, its size kept.
    swd->hide();
    layOut(1000, 700);
    EXPECT_EQ(swd->geometry(), QRect(1001, 701, 784, 514));
    EXPECT_FALSE(ownVisible(swd));
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ResizeLayoutTest, ShockwaveWithoutADocumentIsReportedAfterTheResizeAndEndsThatRun) {
    shown(NoDocument);
    layOut(900, 650);
    main->swdAMP->setGeometry(35, 130, 10, 10);
    main->swdAMP->show();
    main->Lnform[0]->setLine(217, 21, 5, 21);
    main->cmdDocLinks[0]->move(5, 21);

    layOut(900, 650);
    // Not inside the resize: the report comes once the resize is over.
    EXPECT_TRUE(messages.isEmpty());
    // The run ended at the player: the chains before it were placed, the rules after it
    // kept their ends.
    EXPECT_EQ(main->cmdDocLinks[0]->x(), 900 - main->cmdDocLinks[0]->width() + 1);
    EXPECT_EQ(main->Lnform[0]->line().x2(), 5);
    EXPECT_EQ(main->swdAMP->geometry(), QRect(35, 130, 10, 10));
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("(103)"))) << messages[0].toStdString();

    // The next resize starts again from the beginning.
    main->swdAMP->hide();
    layOut(900, 650);
    EXPECT_EQ(main->Lnform[0]->line().x2(), 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(ResizeLayoutTest, VideoFrameKeepsItsVisibilityAndThePlayerFillsIt) {
    QFrame* frame = main->frmWMP;
    struct Case {
        const char* name;
        qint32 doc;
        QPoint place;
        bool visible;
        QRect expected; // in 1000 x 700
    };
    const Case cases[] = {
        {"type 10: out of view, still shown, its size kept",
         Video,
         {35, 130},
         true,
         {1001, 701, 300, 200}},
        {"type 10, hidden", Video, {35, 130}, false, {1001, 701, 300, 200}},
        {"below the strip", Article, {35, 130}, true, {0, 130, 1000, 570}},
        {"full screen", Article, {0, 0}, true, {0, 0, 1000, 665}},
        {"no document, hidden: parked", NoDocument, {35, 130}, false, {1001, 701, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown(c.doc);
        frame->setGeometry(QRect(c.place, QSize(300, 200)));
        frame->setVisible(c.visible);
        layOut(1000, 700);
        EXPECT_EQ(frame->geometry(), c.expected);
        EXPECT_EQ(ownVisible(frame), c.visible);
        EXPECT_EQ(main->wmpAMP->size(), frame->size());
    }
}

TEST_F(ResizeLayoutTest, MediaControlFittedOrParked) {
    layOut(1000, 700);
    struct Case {
        const char* name;
        QWidget* control;
        bool visible;
        bool show;
        int left, top, right, bottom;
        QRect expected;
        bool visibleAfter;
    };
    const QRect start(40, 50, 77, 66);
    const Case cases[] = {
        {"the media area, shown",
         main->swdAMP,
         false,
         true,
         35,
         130,
         35,
         35,
         {35, 130, 930, 535},
         true},
        {"the whole client area", main->picAMP, true, true, 0, 0, 0, 0, {0, 0, 1000, 700}, true},
        {"margins reaching the width: only placed",
         main->frmWMP,
         true,
         true,
         300,
         130,
         700,
         35,
         {300, 130, 77, 535},
         true},
        {"margins beyond the height: only placed",
         main->frmWMP,
         true,
         true,
         35,
         400,
         35,
         300,
         {35, 400, 930, 66},
         true},
        {"parking a shown control",
         main->swdAMP,
         true,
         false,
         35,
         130,
         35,
         35,
         {1001, 701, 77, 66},
         false},
        {"parking a hidden control",
         main->picAMP,
         false,
         false,
         0,
         0,
         0,
         0,
         {1001, 701, 77, 66},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.control->setGeometry(start);
        c.control->setVisible(c.visible);
        main->parts().resizeLayout.PlaceMediaControl(c.control, c.show, c.left, c.top, c.right,
                                                     c.bottom);
        EXPECT_EQ(c.control->geometry(), c.expected);
        EXPECT_EQ(ownVisible(c.control), c.visibleAfter);
    }
    // The Flash player keeps its alignment through the size change.
    main->swfAMP->setAlignMode(5);
    main->parts().resizeLayout.PlaceMediaControl(main->swfAMP, true, 35, 130, 35, 35);
    EXPECT_EQ(main->swfAMP->geometry(), QRect(35, 130, 930, 535));
    EXPECT_EQ(main->swfAMP->AlignMode(), 5);
}

// ---- minimised ----

TEST_F(ResizeLayoutTest, MinimisedWindowMovesNothingAndIsLaidOutOnRestore) {
    shown(Article);
    layOut(900, 650);
    // Out of place on purpose: only a run of the layout puts it back.
    main->cmdDocLinks[0]->move(5, 21);
    main->frmArticle->resize(10, 10);

    main->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->isMinimized());
    QResizeEvent e(QSize(1000, 700), main->size());
    QCoreApplication::sendEvent(main, &e);
    main->resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->cmdDocLinks[0]->pos(), QPoint(5, 21));
    EXPECT_EQ(main->frmArticle->size(), QSize(10, 10));

    main->showNormal();
    QCoreApplication::processEvents();
    ASSERT_FALSE(main->isMinimized());
    const int W = main->width();
    EXPECT_EQ(main->cmdDocLinks[0]->x(), W - main->cmdDocLinks[0]->width() + 1);
    EXPECT_EQ(main->frmArticle->size(), QSize(W - 218, main->height() - 77));
}

} // namespace
