// What a reader sees and reaches on the sample base: the result list stays in front of the
// document it opens, secondary windows open beside the reader, pictures show whole.
#include "mainfixture.h"

#include "controls/tlmdragger.h"
#include "core/domain.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "panels/tlmclassif.h"
#include "search/frmsearchin.h"

#include <QScrollBar>
#include <QTextCursor>

namespace doctype = domain::doctype;

namespace {

using mainwindow_test::clickResultRow;
using mainwindow_test::resultTitles;
using mainwindow_test::rowCentre;

// The control of the main window a click at the middle of w reaches.
QWidget* reachedAt(frmMain* main, QWidget* w, QPoint at) {
    return main->childAt(w->mapTo(main, at));
}

// Every row the result list shows, and its drag bar, are what a click there reaches.
void expectListInReach(frmMain* main) {
    outside::TList* grid = main->tltList->ListInt();
    ASSERT_TRUE(grid->isVisible());
    const int rows =
        std::min<int>(main->DocList()->Count() - main->tltList->topIndex(),
                      (grid->viewport()->height() - grid->headerHeight()) / grid->rowHeight());
    ASSERT_GT(rows, 0);
    for (int r = 0; r < rows; ++r) {
        QWidget* under = reachedAt(main, grid->viewport(), rowCentre(grid, grid->topRow() + r));
        EXPECT_TRUE(under == grid->viewport() || grid->viewport()->isAncestorOf(under))
            << "row " << r << " is under " << (under ? under->objectName().toStdString() : "");
    }
    QWidget* bar = main->drgNavig[0];
    QWidget* under = reachedAt(main, bar, bar->rect().center());
    EXPECT_TRUE(under == bar || bar->isAncestorOf(under))
        << "the drag bar is under " << (under ? under->objectName().toStdString() : "");
}

// Volcan from a search, the secondary windows the start routine gives the window added.
class InReach : public mainwindow_test::WithSampleVolcanArticle {
protected:
    void SetUp() override {
        WithSampleVolcanArticle::SetUp();
        if (main)
            mainwindow_test::addSecondaryWindows(main);
    }
};

} // namespace

TEST_F(InReach, TheResultListStaysInFrontOfWhatItOpens) {
    main->resize(800, 600);
    QCoreApplication::processEvents();
    ASSERT_GT(main->DocList()->Count(), 3);
    {
        SCOPED_TRACE("the article with its media strip");
        expectListInReach(main);
    }
    // Each row opened by a click in turn, the list still in front of the document it shows.
    const QStringList titles = resultTitles(main);
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        clickResultRow(main, title);
        expectListInReach(main);
    }
    // The classification tree unfolded beside the list.
    QTest::keyClick(main, Qt::Key_F11);
    if (!main->classif->Folded()) {
        SCOPED_TRACE("the tree unfolded");
        QWidget* under = reachedAt(main, main->classif, main->classif->rect().center());
        EXPECT_TRUE(under == main->classif || main->classif->isAncestorOf(under))
            << "the tree is under " << (under ? under->objectName().toStdString() : "");
    }
}

namespace {

class FromASearch : public mainwindow_test::WithSampleMainWindow {
protected:
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        if (!main)
            return;
        mainwindow_test::addSecondaryWindows(main);
        main->m_searchWnd = new frmSearchIn(main);
    }
    outside::MvPane* pane() const { return main->mvArticle->ScrollingPane(); }
    // Where hit i of the shown article lies in the pane's viewport.
    QRect hitRect(int i) const {
        const std::shared_ptr<outside::HiliteSet> hits = main->Hilites();
        const QVector<outside::TextRange> all = hits->HitsIn(main->DocumentID(), 0);
        QTextCursor c(pane()->document());
        c.setPosition(all.at(i).start);
        return pane()->cursorRect(c);
    }
    bool inView(int i) const { return pane()->viewport()->rect().contains(hitRect(i)); }
};

} // namespace

TEST_F(FromASearch, AnArticleOpensAtItsFirstHitAndTheArrowsStepFromThere) {
    main->resize(800, 600);
    QCoreApplication::processEvents();
    mainwindow_test::searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), 2001);
    QCoreApplication::processEvents();
    const std::shared_ptr<outside::HiliteSet> hits = main->Hilites();
    ASSERT_TRUE(hits);
    ASSERT_GT(hits->Count(), 3);
    EXPECT_EQ(hits->Position(), 0);
    EXPECT_TRUE(inView(0)) << "the first hit at " << hitRect(0).y();
    EXPECT_FALSE(main->cmdHilites[0]->Enabled());
    ASSERT_TRUE(main->cmdHilites[1]->Enabled());

    const int top = pane()->verticalScrollBar()->value();
    mainwindow_test::clickShown(main->cmdHilites[1]);
    EXPECT_EQ(hits->Position(), 1);
    EXPECT_TRUE(inView(1));
    EXPECT_GE(pane()->verticalScrollBar()->value(), top);
    mainwindow_test::clickShown(main->cmdHilites[0]);
    EXPECT_EQ(hits->Position(), 0);
    EXPECT_TRUE(inView(0));
    if (frmThesaurus* t = frmThesaurus::existing())
        t->hide();
}

TEST_F(InReach, TheMediaGalleryGoesWhenALinkLeavesItsArticle) {
    // A double click on the strip's first thumbnail opens the gallery of "Volcan".
    ASSERT_GE(main->plMedia->ListCount(), 2);
    // The strip lies under the navigator: closed, it lets the strip show.
    QTest::keyClick(main, Qt::Key_F9);
    ASSERT_FALSE(main->frmNavig[1]->isVisible());
    const QPoint first = main->plMedia->CellOrigin(0) + QPoint(8, 8);
    mainwindow_test::clickShown(main->plMedia, first);
    mainwindow_test::dclickShown(main->plMedia, first);
    frmSecond* gallery = main->m_mediaWnd;
    ASSERT_TRUE(gallery->isVisible());
    ASSERT_EQ(gallery->WindowType(), 6);
    // Back to the article: the gallery stays with it.
    mainwindow_test::clickShown(gallery->cmdBackDocPic);
    ASSERT_EQ(main->DocumentID(), 2001);
    EXPECT_TRUE(gallery->isVisible());
    // A link to "Océan": the gallery of "Volcan" would be stale there.
    mainwindow_test::clickArticleLink(main, QStringLiteral("les fonds océaniques"));
    ASSERT_EQ(main->DocumentID(), 2002);
    EXPECT_FALSE(gallery->isVisible());
}

TEST_F(FromASearch, TheSearchPromptStandsClearOfTheHitItFinds) {
    main->resize(900, 700);
    QCoreApplication::processEvents();
    mainwindow_test::searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), 2001);
    if (frmThesaurus* t = frmThesaurus::existing())
        t->hide();
    frmSearchIn* prompt = main->m_searchWnd;
    ASSERT_NE(prompt, nullptr);
    prompt->setWindowType(frmSearchIn::ScopeDocument);
    prompt->SearchIn();
    ASSERT_TRUE(prompt->isVisible());
    // Put where the word will be found, as a prompt opened at the pointer may lie.
    const QTextCursor found = pane()->document()->find(QStringLiteral("magma"));
    ASSERT_FALSE(found.isNull());
    prompt->move(pane()->viewport()->mapToGlobal(pane()->cursorRect(found).topLeft()) -
                 QPoint(20, 20));
    QCoreApplication::processEvents();
    prompt->txtSearch->setText(QStringLiteral("magma"));
    mainwindow_test::clickShown(prompt->cmdSearchIn);
    const std::shared_ptr<outside::HiliteSet> hits = main->Hilites();
    ASSERT_TRUE(hits);
    ASSERT_EQ(hits->Position(), 0);
    EXPECT_TRUE(prompt->isVisible());
    const QRect hit = hitRect(0);
    EXPECT_FALSE(prompt->frameGeometry().intersects(
        QRect(pane()->viewport()->mapToGlobal(hit.topLeft()), hit.size())))
        << "the prompt covers the hit";
    prompt->hide();
}

namespace {

class ACommonWord : public mainwindow_test::WithSampleMainWindow {
protected:
    void TearDown() override {
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        WithSampleMainWindow::TearDown();
    }
    // The keyword window stands on the main window, not at the screen's corner.
    void expectKeywordWindowBesideTheReader() {
        frmThesaurus* keywords = frmThesaurus::existing();
        ASSERT_TRUE(keywords && keywords->isVisible());
        const QRect reader = main->frameGeometry();
        const QRect at = keywords->frameGeometry();
        EXPECT_TRUE(reader.intersects(at)) << at.x() << "," << at.y();
    }
};

} // namespace

TEST_F(ACommonWord, FromTheHomePageItsListAndTheKeywordWindowShowBesideTheReader) {
    main->setGeometry(300, 200, 900, 700);
    QCoreApplication::processEvents();
    mainwindow_test::searchFor(main, QStringLiteral("guerre"));
    ASSERT_TRUE(main->DocList());
    ASSERT_GT(main->DocList()->Count(), 3);
    expectKeywordWindowBesideTheReader();
    expectListInReach(main);
}

TEST_F(ACommonWord, FromAnArticleItsNewListShowsInFrontOfTheArticle) {
    main->setGeometry(300, 200, 900, 700);
    QCoreApplication::processEvents();
    mainwindow_test::searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), 2001);
    mainwindow_test::searchFor(main, QStringLiteral("guerre"));
    ASSERT_TRUE(main->DocList());
    ASSERT_GT(main->DocList()->Count(), 3);
    // Its first row, a theme, unfolds the tree beside the article: both in front of it.
    expectListInReach(main);
    expectKeywordWindowBesideTheReader();
}

namespace {

// Every zone of the movie the player shows is the player's where a reader points at it:
// near its left end and at its middle, whatever the column beside the movie holds.
void expectZonesInReach(frmMain* main, const char* road) {
    SCOPED_TRACE(::testing::Message()
                 << road << " in " << main->width() << " x " << main->height());
    outside::FlashPlayer* player = main->swfAMP;
    ASSERT_TRUE(player->isVisible());
    const std::optional<outside::FlashMovie> movie = outside::readFlashMovie(player->Movie());
    ASSERT_TRUE(movie) << player->Movie().toStdString();
    ASSERT_FALSE(movie->hotspots.isEmpty());
    for (const auto& zone : movie->hotspots) {
        const QRectF r = player->MovieToWidget(QRectF(zone.rect));
        for (const QPointF at : {QPointF(r.left() + 6, r.center().y()), r.center()}) {
            QWidget* under = mainwindow_test::reachedBy(player, at.toPoint());
            EXPECT_TRUE(under == player || player->isAncestorOf(under))
                << "zone " << zone.id << " at " << zone.rect.x() << "," << zone.rect.y()
                << " is under " << (under ? under->objectName().toStdString() : "");
        }
    }
}

} // namespace

TEST_F(ACommonWord, ThePagesZonesLieInTheAreaTheWindowLeavesThem) {
    for (const QSize size : {QSize(800, 580), QSize(1024, 748)}) {
        main->resize(size);
        QCoreApplication::processEvents();
        mainwindow_test::chooseSection(main, 0);
        ASSERT_EQ(main->DocumentID(), 0);
        expectZonesInReach(main, "the home page");
        mainwindow_test::chooseSection(main, 1);
        ASSERT_EQ(main->DocumentType(), doctype::kHome);
        expectZonesInReach(main, "the encyclopedia's page");
        mainwindow_test::chooseSection(main, 6);
        ASSERT_EQ(main->DocumentType(), doctype::kCountryMap);
        expectZonesInReach(main, "the world map");
    }
}

TEST_F(InReach, APictureShowsWholeInTheDefaultWindow) {
    // The default window; a double click on the strip's first thumbnail opens its picture.
    main->resize(800, 600);
    QCoreApplication::processEvents();
    // The strip lies under the navigator: closed, it lets the strip show.
    QTest::keyClick(main, Qt::Key_F9);
    ASSERT_FALSE(main->frmNavig[1]->isVisible());
    const QPoint first = main->plMedia->CellOrigin(0) + QPoint(8, 8);
    mainwindow_test::clickShown(main->plMedia, first);
    mainwindow_test::dclickShown(main->plMedia, first);
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Coulée de lave"));
    if (main->m_mediaWnd)
        main->m_mediaWnd->hide();
    tlmPicture* picture = main->picAMP;
    ASSERT_TRUE(picture->isVisible());
    const QRectF whole(QPointF(0, 0), QSizeF(picture->size()));
    EXPECT_TRUE(whole.contains(picture->pictureRect()))
        << picture->pictureRect().width() << " x " << picture->pictureRect().height() << " in "
        << picture->width() << " x " << picture->height();
}
