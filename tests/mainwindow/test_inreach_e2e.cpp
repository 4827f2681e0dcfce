// What a reader sees and reaches on the sample base: the result list stays in front of the
// document it opens, secondary windows open beside the reader, pictures show whole.
#include "mainfixture.h"

#include "controls/tlmdragger.h"
#include "core/domain.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "panels/frmpanier.h"
#include "panels/tlmephemeride.h"
#include "search/frmsearchin.h"

#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>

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
    // The default window; a double click on the strip's first thumbnail opens its picture.
    void openFirstPicture() {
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
        main->m_searchWnd = new frmSearchIn(main, *main);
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
    prompt->setWindowType(domain::scope::kDocument);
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

// A menu opens above every window: a secondary window a person left over its place hides
// none of its rows, and a click at a row's point on the screen chooses that row.
TEST_F(FromASearch, AnOpenMenuStandsAboveTheSecondaryWindowsOverItsPlace) {
    main->resize(800, 600);
    QCoreApplication::processEvents();
    tlmDynMenu* menu = main->ppNav;
    const int row = 1; // « Encyclopédie »
    const auto volcan = [&] {
        mainwindow_test::searchFor(main, QStringLiteral("volcan"));
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        ASSERT_EQ(main->DocumentID(), 2001);
    };
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } cases[] = {
        {"« Préciser la recherche »",
         [&]() -> QWidget* {
             mainwindow_test::searchFor(main, QStringLiteral("guerre"));
             return frmThesaurus::existing();
         }},
        {"« Rechercher dans… »",
         [&]() -> QWidget* {
             volcan();
             frmSearchIn* prompt = main->m_searchWnd;
             prompt->setWindowType(domain::scope::kDocument);
             prompt->SearchIn();
             return prompt;
         }},
        {"the media gallery",
         [&]() -> QWidget* {
             volcan();
             // The strip lies under the navigator: closed, it lets the strip show.
             if (main->frmNavig[1]->isVisible())
                 QTest::keyClick(main, Qt::Key_F9);
             const QPoint first = main->plMedia->CellOrigin(0) + QPoint(8, 8);
             mainwindow_test::clickShown(main->plMedia, first);
             mainwindow_test::dclickShown(main->plMedia, first);
             return main->m_mediaWnd;
         }},
        {"« Mes archives »",
         [&]() -> QWidget* {
             mainwindow_test::clickShown(main->cmdPanier);
             return frmPanier::instance();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.open();
        ASSERT_TRUE(window && window->isVisible());
        // Left over the menu's place, clear of the button that opens it.
        const QPoint place = main->mapToGlobal(menu->pos());
        window->move(place + QPoint(20, 12));
        QCoreApplication::processEvents();
        const int h = menu->ItemHeight();
        ASSERT_TRUE(window->frameGeometry().contains(place + QPoint(50, h * row + h / 2)));
        QSignalSpy chosen(menu, &tlmDynMenu::ItemSelect);
        mainwindow_test::clickShown(main->cmdNav);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->mapToGlobal(QPoint(0, 0)), place) << "the menu moved from its place";
        mainwindow_test::clickMenuRow(menu, row);
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("Encyclopédie"));
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(main->NavMode(), 10);
        window->hide();
    }
}

// The last filter menu of the chronology reaches past the window's right edge in the default
// window: it shows whole, every row reached and chosen where the screen shows it.
TEST_F(FromASearch, AMenuPastTheWindowsEdgeShowsWhole) {
    main->resize(800, 600);
    QCoreApplication::processEvents();
    mainwindow_test::chooseSection(main, 2);
    ASSERT_EQ(main->DocumentType(), 29);
    tlmSimpleButton* button = main->cmdChronoFilter[5];
    tlmDynMenu* menu = main->ppChronoFilter[5];
    ASSERT_TRUE(button->isVisible() && button->Enabled());
    ASSERT_GT(menu->count(), 0);
    ASSERT_GT(menu->x() + menu->width(), main->width()) << "the menu lies inside the window";
    mainwindow_test::clickShown(button);
    ASSERT_TRUE(menu->isVisible());
    const QRect shown(menu->mapToGlobal(QPoint(0, 0)), menu->size());
    EXPECT_TRUE(main->screen()->geometry().contains(shown));
    const int h = menu->ItemHeight();
    for (int r = 0; r < menu->count(); ++r)
        for (const int x : {3, menu->width() - 3}) {
            EXPECT_EQ(mainwindow_test::reachedBy(menu, QPoint(x, h * r + h / 2)), menu)
                << "row " << r << " at " << x;
        }
    const int last = menu->count() - 1;
    QSignalSpy chosen(menu, &tlmDynMenu::ItemSelect);
    mainwindow_test::clickMenuRow(menu, last, menu->width() - 3);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(1).toString(), menu->Caption(chosen.at(0).at(0).toInt()));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(main->cmdChronoStopFilter->isEnabled());
}

namespace {

class ACommonWord : public mainwindow_test::WithSampleMainWindow {
protected:
    void TearDown() override {
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        WithSampleMainWindow::TearDown();
    }
    void keywordWindowLeavesTheListAndTheArticlesStart(QSize reader);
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
    ASSERT_NO_FATAL_FAILURE(openFirstPicture());
    tlmPicture* picture = main->picAMP;
    ASSERT_TRUE(picture->isVisible());
    const QRectF whole(QPointF(0, 0), QSizeF(picture->size()));
    EXPECT_TRUE(whole.contains(picture->pictureRect()))
        << picture->pictureRect().width() << " x " << picture->pictureRect().height() << " in "
        << picture->width() << " x " << picture->height();
}

// The loupe doubles a picture shown alone: it no longer fits the media area, and a drag by
// hand brings the rest of it into view.
TEST_F(InReach, ADragReachesTheRestOfAPictureTheLoupeEnlarges) {
    ASSERT_NO_FATAL_FAILURE(openFirstPicture());
    tlmPicture* picture = main->picAMP;
    ASSERT_TRUE(picture->isVisible());
    const QRectF area(QPointF(0, 0), QSizeF(picture->size()));
    ASSERT_TRUE(area.contains(picture->pictureRect()));

    mainwindow_test::clickShown(main->cmdMedZoom);
    const QRectF zoomed = picture->pictureRect();
    ASSERT_GT(zoomed.width(), area.width());
    ASSERT_GT(zoomed.height(), area.height());

    // Pressed in the middle of the picture and dragged up and left, as a hand does.
    const QPoint from = picture->rect().center();
    ASSERT_EQ(mainwindow_test::reachedBy(picture, from), picture);
    QWindow* win = main->windowHandle();
    const auto onWindow = [&](QPoint p) { return picture->mapTo(main, p); };
    QTest::mouseMove(win, onWindow(from));
    QTest::mousePress(win, Qt::LeftButton, {}, onWindow(from));
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(win, onWindow(from - QPoint(12 * step, 8 * step)));
    QTest::mouseRelease(win, Qt::LeftButton, {}, onWindow(from - QPoint(120, 80)));
    const QRectF dragged = picture->pictureRect();
    EXPECT_LT(dragged.x(), zoomed.x()) << "the right part did not come into view";
    EXPECT_LT(dragged.y(), zoomed.y()) << "the lower part did not come into view";
    EXPECT_EQ(dragged.size(), zoomed.size());
    // Still covering the whole area: a drag never leaves an empty band.
    EXPECT_TRUE(dragged.contains(area));
}

// A picture put in full screen by its menu, then the window resized: full screen is left as
// the menu leaves it, the picture back in the media area behind the navigator, whose rows a
// click reaches again.
TEST_F(InReach, AResizeLeavesAFullScreenPictureBehindTheNavigator) {
    ASSERT_NO_FATAL_FAILURE(openFirstPicture());
    tlmPicture* picture = main->picAMP;
    QTest::keyClick(main, Qt::Key_F9);
    ASSERT_TRUE(main->tltList->isVisible());
    {
        SCOPED_TRACE("before the full screen");
        expectListInReach(main);
    }
    const QRect area = picture->geometry();

    QSignalSpy after(picture, &tlmPicture::AfterFullScreen);
    host::ScriptedModalRunner menu([](QWidget* w) {
        if (auto* m = qobject_cast<QMenu*>(w))
            for (QAction* a : m->actions())
                if (a->text() == QStringLiteral("Plein écran"))
                    a->trigger();
        return 0;
    });
    {
        host::ServiceOverride<host::ModalRunner> useMenu(menu);
        mainwindow_test::clickShown(picture, picture->rect().center(), Qt::RightButton);
    }
    ASSERT_EQ(menu.count(), 1);
    ASSERT_TRUE(picture->FullScreen());
    ASSERT_EQ(picture->geometry(), main->rect());

    main->resize(900, 650);
    QCoreApplication::processEvents();
    EXPECT_FALSE(picture->FullScreen());
    ASSERT_EQ(after.count(), 2);
    EXPECT_FALSE(after.at(1).at(0).toBool());
    // The media area of the new size, as the window lays it out without a full screen.
    EXPECT_EQ(picture->geometry(), area.adjusted(0, 0, 100, 50));
    SCOPED_TRACE("after the resize");
    expectListInReach(main);
}

// The almanac's date clicked on to 16 December, the thumbnail of its event double-clicked: the
// picture, larger than the media area of the default window, shows whole there.
TEST_F(FromASearch, TheAlmanacsLargePictureShowsWholeInTheDefaultWindow) {
    main->resize(800, 600);
    QCoreApplication::processEvents();
    tlmEphemeride* almanac = main->ephAccueil;
    ASSERT_TRUE(almanac->isVisible());
    for (int day = 0;
         day < 366 && !almanac->lblDate->text().startsWith(QStringLiteral("16 décembre")); ++day)
        mainwindow_test::clickShown(almanac->lblDate);
    ASSERT_EQ(almanac->lblDate->text(), QStringLiteral("16 décembre 1631"));
    mainwindow_test::dclickShown(almanac->picMedia);
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Nuée ardente dévalant un volcan"));
    tlmPicture* picture = main->picAMP;
    ASSERT_TRUE(picture->isVisible());
    const QRectF area(QPointF(0, 0), QSizeF(picture->size()));
    const QRectF shown = picture->pictureRect();
    EXPECT_TRUE(area.contains(shown))
        << shown.x() << ", " << shown.y() << " " << shown.width() << " x " << shown.height()
        << " in " << area.width() << " x " << area.height();
    // Whole, with its proportions (640 x 480), and as large as the area allows.
    EXPECT_NEAR(shown.width() / shown.height(), 640.0 / 480.0, 0.01);
    EXPECT_NEAR(shown.height(), area.height(), 1.0);
    // The loupe doubles what is shown; the rest comes into view by a drag.
    mainwindow_test::clickShown(main->cmdMedZoom);
    EXPECT_NEAR(picture->pictureRect().width(), 2 * shown.width(), 1.0);
}

namespace {

// Where the screen shows the first paragraph of the article (its first block long enough to
// be one): from its first line to its last, across the viewer.
QRect firstParagraphOnScreen(outside::MvPane* pane) {
    for (QTextBlock b = pane->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().trimmed().size() < 40)
            continue;
        QTextCursor first(pane->document()), last(pane->document());
        first.setPosition(b.position());
        last.setPosition(b.position() + b.length() - 1);
        QWidget* view = pane->viewport();
        const QRect inView(QPoint(0, pane->cursorRect(first).top()),
                           QPoint(view->width() - 1, pane->cursorRect(last).bottom()));
        return QRect(view->mapToGlobal(inView.topLeft()), inView.size()) &
               QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    }
    return {};
}

} // namespace

// A word that reaches several keywords opens the keyword window over the reader ("guer":
// three keywords, no text), the reader of size `reader` at the screen's top left corner. It
// leaves the result list of the keyword chosen in it in reach, and once a row of that list
// is clicked, the strip it rolls up into leaves the article's first paragraph in sight (the
// list's own column lies over the article's edge by design).
void ACommonWord::keywordWindowLeavesTheListAndTheArticlesStart(QSize reader) {
    const QRect room = main->screen()->availableGeometry();
    main->setGeometry(QRect(room.topLeft(), reader.boundedTo(room.size())));
    QCoreApplication::processEvents();
    mainwindow_test::searchFor(main, QStringLiteral("guer"));
    frmThesaurus* keywords = frmThesaurus::existing();
    ASSERT_TRUE(keywords && keywords->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(keywords));
    expectKeywordWindowBesideTheReader();
    outside::TList* choices = keywords->lstThesaurus;
    int hundredYears = -1;
    for (int i = 0; i < choices->listCount(); ++i)
        if (choices->cellValue(i, 0).trimmed() == QStringLiteral("Guerre de Cent Ans"))
            hundredYears = i;
    ASSERT_GE(hundredYears, 0);
    mainwindow_test::clickShown(choices->viewport(), rowCentre(choices, hundredYears));
    ASSERT_TRUE(main->DocList());
    ASSERT_GT(main->DocList()->Count(), 3);

    const auto expectInReach = [&](QWidget* w, QPoint at, const std::string& what) {
        QWidget* under = mainwindow_test::reachedBy(w, at);
        EXPECT_TRUE(under == w || w->isAncestorOf(under))
            << what << " at " << at.x() << "," << at.y() << " is under "
            << (under ? under->objectName().toStdString() : "a window");
    };
    const auto expectRowsInReach = [&] {
        outside::TList* grid = main->tltList->ListInt();
        const int rows =
            std::min<int>(main->DocList()->Count() - main->tltList->topIndex(),
                          (grid->viewport()->height() - grid->headerHeight()) / grid->rowHeight());
        ASSERT_GT(rows, 0);
        for (int r = 0; r < rows; ++r)
            expectInReach(grid->viewport(), rowCentre(grid, grid->topRow() + r),
                          "row " + std::to_string(r));
        // Nor any part of the list, its scroll bar included.
        const QRect list(grid->mapToGlobal(QPoint(0, 0)), grid->size());
        const QRect window = keywords->frameGeometry();
        EXPECT_FALSE(window.intersects(list)) << "the keyword window from x " << window.x()
                                              << " over the list up to x " << list.right();
    };
    expectRowsInReach();

    // The reader clicks « Guerre de Cent Ans » in the list: the main window takes the focus
    // from the keyword window, which rolls up.
    QApplication::setActiveWindow(main);
    clickResultRow(main, QStringLiteral("Guerre de Cent Ans"));
    QCoreApplication::processEvents();
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Guerre de Cent Ans"));
    ASSERT_TRUE(main->mvArticle->isVisible());
    ASSERT_TRUE(keywords->isVisible());
    EXPECT_EQ(keywords->height(), 100) << "rolled up";
    expectRowsInReach();
    const QRect paragraph = firstParagraphOnScreen(main->mvArticle->ScrollingPane());
    ASSERT_FALSE(paragraph.isEmpty());
    const QRect strip = keywords->frameGeometry();
    EXPECT_FALSE(strip.intersects(paragraph))
        << "the strip " << strip.y() << "-" << strip.bottom() << " over the first paragraph "
        << paragraph.y() << "-" << paragraph.bottom();
}

// A reader as large as the screen leaves room inside it.
TEST_F(ACommonWord, TheKeywordWindowLeavesTheListAndTheArticlesStartInALargeReader) {
    keywordWindowLeavesTheListAndTheArticlesStart(QSize(1024, 748));
}

// A small reader on a larger screen: the window reaches past the reader's edge rather than
// over its list or its first lines.
TEST_F(ACommonWord, TheKeywordWindowLeavesTheListAndTheArticlesStartInASmallReader) {
    keywordWindowLeavesTheListAndTheArticlesStart(QSize(600, 600));
}

// "guerre" first shows a theme, which unfolds the classification tree beside the list: the
// keyword window, shown before that, then stands right of the widened navigator, or as far
// right as the screen lets it when the screen has no room there.
TEST_F(ACommonWord, TheKeywordWindowMovesAsFarFromTheUnfoldedTreeAsTheScreenAllows) {
    const QRect room = main->screen()->availableGeometry();
    main->setGeometry(QRect(room.topLeft(), QSize(1024, 748).boundedTo(room.size())));
    QCoreApplication::processEvents();
    mainwindow_test::searchFor(main, QStringLiteral("guerre"));
    ASSERT_FALSE(main->classif->Folded());
    frmThesaurus* keywords = frmThesaurus::existing();
    ASSERT_TRUE(keywords && keywords->isVisible());
    const QRect navigator = main->NavigatorArea();
    ASSERT_FALSE(navigator.isEmpty());
    const int navigatorRight = main->mapToGlobal(navigator.topRight()).x();
    const QRect window = keywords->frameGeometry();
    EXPECT_TRUE(window.left() > navigatorRight || window.right() == room.right())
        << "the keyword window at " << window.left() << "-" << window.right()
        << ", the navigator up to " << navigatorRight << ", the screen up to " << room.right();
}
