// The window's grid as a reader meets it on the sample base: resized, minimised and
// restored, through the sections' home pages, and stepping through a list that holds one
// document of every layout.
#include "mainfixture.h"

#include "controls/tlmdragger.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "host/lineshape.h"
#include "host/units.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmpicture.h"
#include "outside/library/library.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"
#include "search/frmfiltre.h"
#include "support/testing.h"

#include <QFrame>
#include <QScreen>
#include <QSet>
#include <QTextBlock>
#include <algorithm>
#include <functional>

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;

namespace {

using mainwindow_test::ownVisible;

class LayoutByHand : public mainwindow_test::WithSampleMainWindow {
protected:
    // Lets the window take a new size as a reader's frame drag gives it.
    void resizeTo(int w, int h) {
        main->resize(w, h);
        QCoreApplication::processEvents();
    }
    int W() const { return main->width(); }
    int H() const { return main->height(); }
    // Runs `run` in a window of 800 x 600, then in a maximised one, named by `size`; a fatal
    // failure in the first stops there.
    void inASmallAndAMaximisedWindow(const std::function<void(const char* size)>& run) {
        mainwindow_test::inASmallAndAMaximisedWindow(main, run);
    }
    // The right edge of the open navigator's list and its bars, 0 while it is closed.
    int paneRight() const {
        if (!main->frmNavig[0]->isVisible())
            return 0;
        int right = 0;
        for (const QWidget* part :
             {static_cast<QWidget*>(main->frmNavig[0]), static_cast<QWidget*>(main->frmNavig[1]),
              static_cast<QWidget*>(main->drgNavig[0])})
            right = std::max(right, part->x() + part->width());
        return right;
    }

    // The places the resize handler gives whatever the document: right-edge columns, the
    // chains left of them, the document area and the rules.
    void expectGrid() {
        SCOPED_TRACE(::testing::Message() << "client " << W() << " x " << H());
        const auto atRightEdge = [&](const QWidget* c) {
            EXPECT_EQ(c->x(), W() - c->width() + 1) << c->objectName().toStdString();
        };
        const auto overlaps = [](const QWidget* a, const QWidget* b) {
            EXPECT_EQ(a->x(), b->x() - a->width() + 1) << a->objectName().toStdString();
        };
        atRightEdge(main->cmdDocLinks[0]);
        atRightEdge(main->cmdDocLinks[1]);
        atRightEdge(main->cmdMvZoom);
        atRightEdge(main->cmdMedZoom);
        atRightEdge(main->frmSearchYear);
        atRightEdge(main->backCmdZoom);
        overlaps(main->frmCmdHilites, main->cmdMvZoom);
        overlaps(main->cmdLegende, main->cmdMedZoom);
        overlaps(main->cmdPlay, main->cmdLegende);
        overlaps(main->cmdStop, main->cmdPlay);
        overlaps(main->cmdAtlasFrames[2], main->backCmdZoom);
        overlaps(main->cmdAtlasFrames[1], main->cmdAtlasFrames[2]);
        overlaps(main->cmdAtlasFrames[0], main->cmdAtlasFrames[1]);
        EXPECT_EQ(main->aclKeywords->x(), main->frmSearchYear->x() - main->aclKeywords->width());
        // The article view covers the document area right of the open list (of the left
        // column while it is closed), the title ends where the links button begins, the
        // rules of the top band reach the right edge.
        const int left = std::max(218, paneRight());
        EXPECT_EQ(main->frmArticle->geometry(), QRect(left, 77, W() - left, H() - 77));
        EXPECT_EQ(main->lblTitle->x() + main->lblTitle->width(),
                  W() - main->cmdDocLinks[0]->width());
        for (int i : {0, 1, 4, 6})
            EXPECT_EQ(main->Lnform[i]->line().x2(), W()) << "Lnform " << i;
        // The archive buttons: at the right edge while there is room after "Outils", else
        // right after it.
        const int a = W() - main->cmdPanier->width() - main->cmdPanierAdd[0]->width();
        const int b = main->cmdTool->x() + main->cmdTool->width();
        if (b < a) {
            EXPECT_EQ(main->cmdPanier->x() + main->cmdPanier->width(), W());
            EXPECT_EQ(main->cmdPanierAdd[0]->x() + main->cmdPanierAdd[0]->width(),
                      main->cmdPanier->x());
        } else {
            EXPECT_EQ(main->cmdPanierAdd[0]->x(), b);
            EXPECT_EQ(main->cmdPanier->x(), b + main->cmdPanierAdd[0]->width());
        }
    }

    void clickNext() { mainwindow_test::clickShown(main->cmdNavList[1]); }
};

} // namespace

TEST_F(LayoutByHand, ResizedMinimisedRestoredAndMaximisedTheWindowKeepsItsGrid) {
    main->showDocument(g_ContentBase->GetDocument(2001));
    ASSERT_EQ(main->DocumentID(), 2001);
    resizeTo(1024, 768);
    EXPECT_EQ(main->size(), QSize(1024, 768));
    expectGrid();
    resizeTo(100, 100); // as small as the reader can drag it
    // The smallest window: 400 high, frame included; as wide as the menu row inside the
    // frame, down to "Mes archives".
    const int menuRowEnd = main->cmdTool->x() + main->cmdTool->width() +
                           main->cmdPanierAdd[0]->width() + main->cmdPanier->width();
    EXPECT_EQ(main->frameGeometry().height(), 400);
    EXPECT_EQ(main->width(), menuRowEnd);
    expectGrid();

    // Minimised, nothing moves; restored, it is laid out again for its size.
    resizeTo(900, 700);
    const QRect before = main->frmArticle->geometry();
    main->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->isMinimized());
    main->resize(1000, 720);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->frmArticle->geometry(), before);
    main->showNormal();
    QCoreApplication::processEvents();
    expectGrid();

    main->showMaximized();
    QCoreApplication::processEvents();
    expectGrid();
}

TEST_F(LayoutByHand, EachSectionsHomePageWearsItsLayout) {
    resizeTo(960, 700);
    const auto background = [&] { return main->palette().color(QPalette::Window); };

    mainwindow_test::chooseSection(main, 6); // Les pays: the world map
    ASSERT_EQ(main->DocumentType(), doctype::kCountryMap);
    for (QWidget* c :
         {static_cast<QWidget*>(main->cmdFichePays), static_cast<QWidget*>(main->cmdFicheEconomie),
          static_cast<QWidget*>(main->cmdAtlasFrames[0]),
          static_cast<QWidget*>(main->cmdAtlasFrames[1]),
          static_cast<QWidget*>(main->cmdAtlasFrames[2]), static_cast<QWidget*>(main->backCmdZoom)})
        EXPECT_TRUE(ownVisible(c)) << c->objectName().toStdString();
    EXPECT_FALSE(ownVisible(main->cmdLegende));
    EXPECT_EQ(background(), host::toQColor(0x2D1405));
    expectGrid();

    mainwindow_test::chooseSection(main, 2); // Chronologie
    ASSERT_EQ(main->DocumentType(), doctype::kChronologyEntry);
    EXPECT_EQ(background(), host::toQColor(0xFFFFFF));
    const auto categories = g_ContentBase->GetKindTree(35)->Root()->Children();
    ASSERT_EQ(categories->Count(), 6);
    int left = 130;
    for (int i = 0; i < 6; ++i) {
        tlmSimpleButton* f = main->cmdChronoFilter[i];
        EXPECT_TRUE(ownVisible(f)) << i;
        EXPECT_EQ(f->Caption(), categories->ItemTitle(i)) << i;
        EXPECT_EQ(f->x(), left) << i;
        left = f->x() + f->width() - 1;
    }
    EXPECT_TRUE(ownVisible(main->frmSearchYear));
    expectGrid();

    mainwindow_test::chooseSection(main, 0); // Accueil
    ASSERT_EQ(main->DocumentID(), 0);
    EXPECT_FALSE(ownVisible(main->lblTitle));
    EXPECT_TRUE(ownVisible(main->cmdPanierAdd[1]));
    EXPECT_FALSE(main->cmdPanierAdd[1]->Enabled());
    expectGrid();
}

// The layout keyword's list, handed as the keyword search hands it: the reader steps
// through it with the next-entry button and resizes the window at each document.
TEST_F(LayoutByHand, SteppingThroughEveryLayoutKeepsEachTypesControlsAndTheGrid) {
    struct Expected {
        qint32 type;
        bool docLinks0, docLinks1, textZoom, mediaZoom;
        QWidget* own = nullptr; // a control the type's layout alone shows
    };
    frmMain* m = main;
    // clang-format off
    const std::vector<Expected> rows = {
        {1, false, false, true, false},          {3, false, true, false, true, m->backCmdZoom},
        {4, false, true, false, true, m->cmdPlay}, {5, false, true, false, true, m->cmdPlay},
        {6, false, true, false, true, m->cmdInteractivite},
        {7, false, true, false, true, m->cmdPlay}, {8, false, true, false, true, m->cmdPlay},
        {9, false, true, false, true},           {10, false, true, true, false, m->cmdPlaySon},
        {11, false, true, false, true},          {12, false, true, false, true, m->cmdAnalyse},
        {13, false, true, false, true, m->cmdPlay}, {14, false, true, false, true},
        {15, false, true, false, true},          {16, false, true, true, false, m->cmdPlayCommentaire},
        {17, true, false, true, false},          {19, true, false, true, false},
        {21, false, true, true, false},          {22, false, true, true, false},
        {23, false, true, true, false},          {29, true, false, false, false, m->frmSearchYear},
        {33, false, true, false, false},         {50, false, false, false, false},
        {53, true, false, false, false},
    };
    // clang-format on
    std::shared_ptr<outside::DocumentList> list;
    {
        const auto all = g_ContentBase->SortedList(outside::typeBit(30));
        for (qint32 i = 0; i < all->Count() && !list; ++i)
            if (all->ItemTitle(i) == QStringLiteral("voyage"))
                list = all->Item(i)->Links();
    }
    ASSERT_NE(list, nullptr) << "the sample has no keyword « voyage »";
    ASSERT_EQ(list->Count(), static_cast<qint32>(rows.size()));
    main->SetDocList(list, QString(), 10);
    if (main->DocumentID() != list->ItemID(0))
        clickNext();
    const QList<QSize> sizes = {{900, 650}, {1100, 780}, {800, 600}};
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            clickNext();
        const Expected& e = rows[i];
        SCOPED_TRACE(::testing::Message() << "entry " << i << ", type " << e.type);
        ASSERT_EQ(main->DocumentType(), e.type);
        EXPECT_EQ(main->state().m_LayoutType, e.type);
        EXPECT_TRUE(ownVisible(main->lblTitle));
        EXPECT_EQ(ownVisible(main->cmdDocLinks[0]), e.docLinks0);
        EXPECT_EQ(ownVisible(main->cmdDocLinks[1]), e.docLinks1);
        EXPECT_EQ(ownVisible(main->cmdMvZoom), e.textZoom);
        EXPECT_EQ(ownVisible(main->cmdMedZoom), e.mediaZoom);
        if (e.own) {
            EXPECT_TRUE(ownVisible(e.own)) << e.own->objectName().toStdString();
        }
        const QSize s = sizes[i % sizes.size()];
        resizeTo(s.width(), s.height());
        expectGrid();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

namespace {

// Where the first letter of each of the pane's first lines stands, in the main window.
QList<QPoint> lineStarts(outside::MvPane* pane, QWidget* window, int lines) {
    QList<QPoint> out;
    for (QTextBlock b = pane->document()->begin(); b.isValid() && out.size() < lines;
         b = b.next()) {
        if (b.text().trimmed().isEmpty())
            continue;
        QTextCursor c(b);
        const QRect r = pane->cursorRect(c);
        if (!pane->viewport()->rect().contains(r.center()))
            continue;
        // The middle of the letter right of the caret.
        out << pane->viewport()->mapTo(window, QPoint(r.right() + 3, r.center().y()));
    }
    return out;
}

} // namespace

// A text reached from a search, beside the result list the search opens: an article, a text
// page and an author's page, in a small and a maximised window. No letter of its title or of
// its lines lies under the list, its frame still reaches the right edge, and F9, which closes
// the list, gives the text back the whole place right of the left column.
TEST_F(LayoutByHand, ATextBesideTheOpenListStartsRightOfItAndF9GivesItsPlaceBack) {
    // The word typed and the text its search opens first.
    struct Kind {
        QString word, title;
        qint32 type;
    };
    const QList<Kind> kinds = {
        {QStringLiteral("volcan"), QStringLiteral("Volcan"), doctype::kArticle},
        {QStringLiteral("légendes"), QStringLiteral("Les volcans dans les légendes"),
         doctype::kTextPage},
        {QStringLiteral("dossier"), QStringLiteral("Dossier : les océans"), 22},
        {QStringLiteral("dumontel"), QStringLiteral("Claire Dumontel"), doctype::kAuthor}};
    inASmallAndAMaximisedWindow([&](const char* size) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(::testing::Message() << size << ", " << kind.title.toStdString() << ", "
                                              << W() << " x " << H());
            mainwindow_test::searchFor(main, kind.word);
            ASSERT_TRUE(main->frmNavig[0]->isVisible());
            ASSERT_TRUE(main->Document());
            ASSERT_EQ(main->Document()->Title(), kind.title);
            ASSERT_EQ(main->DocumentType(), kind.type);
            QCoreApplication::processEvents();

            const QWidget* list = main->tltList;
            const int listRight = list->mapTo(main, QPoint(list->width(), 0)).x();
            ASSERT_GT(listRight, 218) << "the list is no wider than the left column";
            outside::MvPane* heading = main->mvArticle->NonScrollingPane();
            outside::MvPane* body = main->mvArticle->ScrollingPane();
            QList<QPoint> starts = lineStarts(body, main, 3);
            ASSERT_FALSE(starts.isEmpty());
            if (heading->isVisible())
                starts << lineStarts(heading, main, 1);
            for (const QPoint& at : starts) {
                EXPECT_GT(at.x(), listRight) << "a line starts at x " << at.x();
                // What a click on the letter reaches: the text, not the list over it.
                QWidget* reached = mainwindow_test::reachedBy(main, at);
                EXPECT_TRUE(reached && main->mvArticle->isAncestorOf(reached))
                    << "at x " << at.x() << ": "
                    << (reached ? reached->objectName().toStdString() : std::string("nothing"));
            }
            EXPECT_EQ(main->frmArticle->x() + main->frmArticle->width(), W());
            EXPECT_EQ(main->mvArticle->width(), main->frmArticle->width());

            // F9 closes the list: the text starts again at the left column's edge.
            QTest::keyClick(main, Qt::Key_F9);
            ASSERT_FALSE(main->frmNavig[0]->isVisible());
            EXPECT_EQ(main->frmArticle->geometry(), QRect(218, 77, W() - 218, H() - 77));
            EXPECT_EQ(main->mvArticle->width(), W() - 218);
            const QList<QPoint> back = lineStarts(body, main, 1);
            ASSERT_FALSE(back.isEmpty());
            EXPECT_LT(back[0].x(), listRight);
            EXPECT_GT(back[0].x(), 218);
        }
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A medium reached by a reader's road, beside the result list the road opens: a photo, a map,
// an animation, a video and an interactive piece, in a small and a maximised window. Nothing
// the medium shows lies under the list, a click at its left edge reaches it, and F9, which
// closes the list, gives it back the media area of the window's size.
TEST_F(LayoutByHand, AMediumBesideTheOpenListLiesRightOfItAndF9GivesItsPlaceBack) {
    frmMain* m = main;
    // What the medium shows, in the main window's pixels.
    const auto inMain = [m](const QWidget* w, const QRectF& r) {
        const QRect shown = r.toAlignedRect() & w->rect();
        return QRect(w->mapTo(m, shown.topLeft()), shown.size());
    };
    const auto picture = [=] { return inMain(m->picAMP, m->picAMP->pictureRect()); };
    const auto movie = [=] {
        return inMain(m->swfAMP, m->swfAMP->MovieToWidget(m->swfAMP->ViewRect()));
    };
    const auto video = [=] { return inMain(m->wmpAMP, m->wmpAMP->videoRect()); };
    const auto piece = [=] { return inMain(m->swdAMP, m->swdAMP->rect()); };
    // The media area of the window's size, where the picture and the movies stand with the
    // list closed; the video's frame spans the width; the piece is centred below y 96.
    const auto mediaArea = [=] { return QRect(35, 130, m->width() - 70, m->height() - 165); };
    const auto videoFrame = [=] { return QRect(0, 130, m->width(), m->height() - 130); };
    const auto pieceArea = [=] {
        const int w = std::clamp(m->width(), 800, 954);
        const int h = host::roundHalfEven(w * 508.0 / 954.0);
        return QRect(std::max(0, host::roundHalfEven((m->width() - w) / 2.0)),
                     96 + std::max(0, host::roundHalfEven((m->height() - 96 - h) / 2.0)), w, h);
    };
    const auto toEncyclopedia = [&] {
        if (m->NavMode() != navmode::kEncyclopedia)
            mainwindow_test::chooseSection(m, 1);
    };
    struct Road {
        const char* name;
        std::function<void()> take;
        QString title;
        QWidget* player; // what a click on the medium reaches
        QWidget* placed; // what the layout places
        std::function<QRect()> shows;
        std::function<QRect()> area;
    };
    const QList<Road> roads = {
        {"« volcan », the filter, « Les photos (2) », Valider",
         [&] {
             toEncyclopedia();
             mainwindow_test::searchFor(m, QStringLiteral("volcan"));
             mainwindow_test::clickShown(m->cmdFiltrer);
             frmFiltre* filter = frmFiltre::existing();
             ASSERT_TRUE(filter && filter->isVisible());
             const int row = filter->tlFiltres->findText(QStringLiteral("Les photos (2)"));
             ASSERT_GE(row, 0);
             const int h = filter->tlFiltres->rowHeight();
             mainwindow_test::clickShown(filter->tlFiltres->viewport(),
                                         QPoint(40, row * h + h / 2));
             mainwindow_test::clickShown(filter->btnOk);
         },
         QStringLiteral("Coulée de lave"), m->picAMP, m->picAMP, picture, mediaArea},
        {"« houle »",
         [&] {
             toEncyclopedia();
             mainwindow_test::searchFor(m, QStringLiteral("houle"));
         },
         QStringLiteral("La houle, du large au rivage"), m->swfAMP, m->swfAMP, movie, mediaArea},
        {"« éruption »",
         [&] {
             toEncyclopedia();
             mainwindow_test::searchFor(m, QStringLiteral("éruption"));
         },
         QStringLiteral("Éruption de nuit"), m->wmpAMP, m->frmWMP, video, videoFrame},
        {"« voyage », its interactive piece",
         [&] {
             toEncyclopedia();
             mainwindow_test::searchFor(m, QStringLiteral("voyage"));
             mainwindow_test::clickResultRow(
                 m, QStringLiteral("Atelier : bâtir un volcan couche après couche"));
         },
         QStringLiteral("Atelier : bâtir un volcan couche après couche"), m->swdAMP, m->swdAMP,
         piece, pieceArea},
        {"« Atlas historique » › « Cartes du monde » › « Les pays du monde »",
         [&] {
             mainwindow_test::chooseSection(m, 5);
             mainwindow_test::clickMovieZone(m->swfAMP, QStringLiteral("qz:nav?x=2"));
             if (!m->Document() || m->Document()->Title() != QStringLiteral("Les pays du monde"))
                 mainwindow_test::clickResultRow(m, QStringLiteral("Les pays du monde"));
         },
         QStringLiteral("Les pays du monde"), m->swfAMP, m->swfAMP, movie, mediaArea},
    };
    inASmallAndAMaximisedWindow([&](const char* size) {
        for (const Road& road : roads) {
            SCOPED_TRACE(::testing::Message()
                         << size << ", " << road.name << ", " << W() << " x " << H());
            ASSERT_NO_FATAL_FAILURE(road.take());
            ASSERT_TRUE(main->Document());
            ASSERT_EQ(main->Document()->Title(), road.title);
            ASSERT_TRUE(main->frmNavig[0]->isVisible());
            QCoreApplication::processEvents();

            const int listRight = paneRight();
            ASSERT_GT(listRight, 0);
            ASSERT_EVENTUALLY(!road.shows().isEmpty(), 30000);
            const QRect shown = road.shows();
            EXPECT_GE(shown.left(), listRight) << "the medium starts at x " << shown.left();
            EXPECT_LE(shown.right(), W() - 1);
            // A click at its left edge reaches the medium, not the list over it.
            const QPoint edge(shown.left() + 2, shown.center().y());
            QWidget* reached = mainwindow_test::reachedBy(main, edge);
            EXPECT_TRUE(reached && (reached == road.player || road.player->isAncestorOf(reached)))
                << "at x " << edge.x() << ": "
                << (reached ? reached->objectName().toStdString() : std::string("nothing"));

            // F9 closes the list: the medium has the media area again.
            QTest::keyClick(main, Qt::Key_F9);
            ASSERT_FALSE(main->frmNavig[0]->isVisible());
            EXPECT_EQ(road.placed->geometry(), road.area());
            // Open again for the next road, as the next search would.
            QTest::keyClick(main, Qt::Key_F9);
            EXPECT_TRUE(main->frmNavig[0]->isVisible());
        }
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// « houle », Entrée, « Avec interactivité »: the animation's piece writes its caption along
// its bottom edge, so the whole piece lies in the window, beside the open list and in the
// media area F9 gives back, in a small and a maximised window alike.
TEST_F(LayoutByHand, TheAnimationsPieceAndItsCaptionLieWhollyInTheWindow) {
    inASmallAndAMaximisedWindow([&](const char* size) {
        SCOPED_TRACE(::testing::Message() << size << ", " << W() << " x " << H());
        if (main->NavMode() != navmode::kEncyclopedia)
            mainwindow_test::chooseSection(main, 1);
        mainwindow_test::searchFor(main, QStringLiteral("houle"));
        ASSERT_TRUE(main->Document());
        ASSERT_EQ(main->Document()->Title(), QStringLiteral("La houle, du large au rivage"));
        if (!main->swdAMP->isVisible()) {
            ASSERT_TRUE(main->cmdInteractivite->isVisible());
            mainwindow_test::clickShown(main->cmdInteractivite);
        }
        ASSERT_EVENTUALLY(ownVisible(main->swdAMP), 30000);
        const auto inWindow = [&](const char* list) {
            SCOPED_TRACE(list);
            const auto piece = [&] {
                return QRect(main->swdAMP->mapTo(main, QPoint(0, 0)), main->swdAMP->size());
            };
            EXPECT_EVENTUALLY(main->rect().contains(piece()), 30000)
                << ::testing::PrintToString(piece()) << " in "
                << ::testing::PrintToString(main->rect());
            EXPECT_GE(piece().top(), 96);
            EXPECT_GE(piece().left(), paneRight());
        };
        ASSERT_TRUE(main->frmNavig[0]->isVisible());
        inWindow("beside the open list");
        QTest::keyClick(main, Qt::Key_F9);
        ASSERT_FALSE(main->frmNavig[0]->isVisible());
        inWindow("after F9");
        QTest::keyClick(main, Qt::Key_F9);
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}
