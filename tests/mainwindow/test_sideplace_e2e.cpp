// Where the side windows open on the real main window over the sample base, at 800 x 600, on
// an X display where windows are placed as on a desktop: the media gallery with the video,
// the library assistant rolled up over the work it opened, the archives after a start, the
// keyword choice after « guerre ». Each lies inside the reader and leaves in sight what the
// page shows first: a click on a letter of the text's first lines, on the title, on the
// video's picture or the media strip reaches the main window, not the side window.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "docview/frmsecond.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainfixture.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"
#include "panels/frmbiblio.h"
#include "panels/frmpanier.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"
#include "xdisplay.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <limits>

using namespace mainwindow_test;

namespace {

constexpr int kFirstLines = 3;

// Points on the letters a reader reads first, in the main window: every line of the heading,
// then the first lines of the text in view, blank ones passed over.
QList<QPoint> firstLetters(frmMain* main, int lines) {
    QList<QPoint> out;
    outside::Medview* viewer = main->mvArticle;
    for (outside::MvPane* pane : {viewer->NonScrollingPane(), viewer->ScrollingPane()}) {
        if (!pane->isVisible())
            continue;
        const bool heading = pane == viewer->NonScrollingPane();
        const QRect port = pane->viewport()->rect();
        QTextDocument* doc = pane->document();
        int seen = 0;
        int lineTop = std::numeric_limits<int>::min();
        for (int at = pane->cursorForPosition(QPoint(0, 0)).position();
             at < doc->characterCount() - 1; ++at) {
            QTextCursor c(doc);
            c.setPosition(at);
            const QRect r = pane->cursorRect(c);
            if (r.top() >= port.bottom())
                break;
            if (!port.contains(r.center()) || doc->characterAt(at).isSpace())
                continue;
            if (r.top() != lineTop) {
                lineTop = r.top();
                if (!heading && ++seen > lines)
                    break;
            }
            // A letter in four.
            if (at % 4 == 0)
                out << pane->viewport()->mapTo(main, QPoint(r.right() + 2, r.center().y()));
        }
    }
    return out;
}

// A grid of points over r (of w), in the main window.
QList<QPoint> gridOver(frmMain* main, const QWidget* w, const QRect& r) {
    QList<QPoint> out;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            out << w->mapTo(main, QPoint(r.left() + 2 + (r.width() - 5) * i / 4,
                                         r.top() + 2 + (r.height() - 5) * j / 4));
    return out;
}

// How many of the points a click does not reach owner (or one of its children) at.
int hiddenOf(frmMain* main, const QList<QPoint>& points, const QWidget* owner) {
    int hidden = 0;
    for (const QPoint& p : points) {
        const QWidget* reached = reachedBy(main, p);
        hidden += !(reached && (reached == owner || owner->isAncestorOf(reached)));
    }
    return hidden;
}

class SidePlacesByHand : public WithSampleSideWindows {
protected:
    void SetUp() override {
        WithSampleSideWindows::SetUp();
        if (HasFatalFailure())
            return;
        main->resize(800, 600);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        if (frmBiblio* b = frmBiblio::existing())
            b->hide();
        WithSampleSideWindows::TearDown();
    }

    // The pointer where a reader's mouse is when he clicks at `at` of w.
    static void pointerOn(const QWidget* w, QPoint at) { QCursor::setPos(w->mapToGlobal(at)); }

    // The window lies on the reader.
    void expectInsideTheReader(const QWidget* w) {
        const QRect reader(main->mapToGlobal(QPoint(0, 0)), main->size());
        EXPECT_TRUE(reader.contains(w->frameGeometry()))
            << w->objectName().toStdString() << " at " << w->frameGeometry().x() << ","
            << w->frameGeometry().y() << " " << w->frameGeometry().width() << "x"
            << w->frameGeometry().height() << ", the reader " << reader.width() << "x"
            << reader.height();
    }
    // The title and the first lines of the text shown are in sight.
    void expectFirstLinesInSight() {
        const QList<QPoint> letters = firstLetters(main, kFirstLines);
        ASSERT_GT(letters.size(), 10);
        EXPECT_EVENTUALLY_EQ(hiddenOf(main, letters, main->mvArticle), 0, 30000);
        EXPECT_EQ(
            hiddenOf(main, gridOver(main, main->lblTitle, main->lblTitle->rect()), main->lblTitle),
            0);
    }
};

// « volcan », Entrée, F9 to see the strip, a double click on the video's thumbnail: the
// gallery opens with the video, beside its picture for the whole play; « Revenir à
// l'article »: the gallery, rolled up or not, leaves the article's first lines and the strip
// in sight.
TEST_F(SidePlacesByHand, TheMediaGalleryLeavesTheVideoAndTheArticleInSight) {
    RUN_ON_AN_X_DISPLAY();
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), 2001);
    QTest::keyClick(main, Qt::Key_F9);
    ASSERT_FALSE(main->frmNavig[0]->isVisible());
    tlmPicList* strip = main->plMedia;
    const std::shared_ptr<outside::DocumentList> media = strip->DocList();
    ASSERT_TRUE(media);
    int video = -1;
    for (qint32 i = 0; i < media->Count() && video < 0; ++i)
        if (media->ItemType(i) == 5)
            video = i;
    ASSERT_GE(video, 0);
    strip->setListIndex(video); // scrolled into view, as the strip's bar would
    const QPoint thumb = strip->CellOrigin(video - strip->FirstPic()) + QPoint(8, 8);
    pointerOn(strip, thumb);
    clickShown(strip, thumb);
    dclickShown(strip, thumb);
    frmSecond* gallery = main->m_mediaWnd;
    ASSERT_TRUE(gallery->isVisible());
    ASSERT_EQ(gallery->WindowType(), frmSecond::kMedia);
    ASSERT_EQ(main->DocumentType(), 5);
    ASSERT_EVENTUALLY(!main->wmpAMP->videoRect().isEmpty(), 30000);
    EXPECT_EVENTUALLY_EQ(
        hiddenOf(main, gridOver(main, main->wmpAMP, main->wmpAMP->videoRect()), main->wmpAMP), 0,
        30000);
    expectInsideTheReader(gallery);

    clickShown(gallery->cmdBackDocPic);
    ASSERT_EQ(main->DocumentID(), 2001);
    ASSERT_TRUE(gallery->isVisible());
    QApplication::setActiveWindow(main);
    expectFirstLinesInSight();
    EXPECT_EVENTUALLY_EQ(hiddenOf(main, gridOver(main, strip, strip->rect()), strip), 0, 30000);
    expectInsideTheReader(gallery);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// « Bibliothèque », the assistant, the classics, « Théâtre », « Andromaque » in the list: the
// work opens, the assistant rolls up; its strip leaves the work's first lines in sight.
TEST_F(SidePlacesByHand, TheLibraryAssistantRolledUpLeavesTheWorksFirstLinesInSight) {
    RUN_ON_AN_X_DISPLAY();
    chooseSection(main, 7);
    clickMovieZone(main->swfAMP, QStringLiteral("qz:cmd?assist"));
    frmBiblio* assistant = frmBiblio::existing();
    ASSERT_TRUE(assistant && assistant->isVisible());
    expectInsideTheReader(assistant);
    clickShown(assistant->cmdChoixAssist[0]);
    tlmSimpleButton* theatre = shownButton(assistant, QStringLiteral("Théâtre"));
    ASSERT_NE(theatre, nullptr);
    clickShown(theatre);
    ASSERT_TRUE(resultTitles(main).contains(QStringLiteral("Andromaque")));

    // The reader turns to the list: the assistant, left, rolls up into its strip.
    main->activateWindow();
    const int unrolled = assistant->height();
    EXPECT_EVENTUALLY(assistant->height() < unrolled, 30000);
    clickResultRow(main, QStringLiteral("Andromaque"));
    ASSERT_TRUE(main->Document());
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Andromaque"));
    ASSERT_TRUE(assistant->isVisible());
    expectFirstLinesInSight();
    expectInsideTheReader(assistant);
}

// The archives, loaded at start-up while the mouse stood over the text, open where the reader
// calls them, « Mes archives » at the top right: at the mouse, inside the reader, the
// article's title and first lines in sight.
class ArchivesAfterAStart : public SidePlacesByHand {
protected:
    void SetUp() override {
        core_test::userSettings().clear();
        // Where the first lines of a text will be once the window is shown.
        QCursor::setPos(QPoint(420, 150));
        ASSERT_NO_FATAL_FAILURE(openSample());
        ASSERT_NO_FATAL_FAILURE(showWindow());
        addSecondaryWindows(main);
        main->resize(800, 600);
        QCoreApplication::processEvents();
    }
};

TEST_F(ArchivesAfterAStart, MesArchivesOpensAtTheMouseAndLeavesTheFirstLinesInSight) {
    RUN_ON_AN_X_DISPLAY();
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), 2001);
    const QPoint button = main->cmdPanier->rect().center();
    pointerOn(main->cmdPanier, button);
    clickShown(main->cmdPanier);
    frmPanier* archives = frmPanier::instance();
    ASSERT_TRUE(archives && archives->isVisible());
    expectInsideTheReader(archives);
    expectFirstLinesInSight();
}

// « guerre », Entrée: the keyword choice opens inside the reader, beside the result list; a
// keyword chosen shows its article, whose first lines it leaves in sight.
TEST_F(SidePlacesByHand, TheKeywordChoiceOpensInsideTheReaderAndLeavesTheArticleInSight) {
    RUN_ON_AN_X_DISPLAY();
    searchFor(main, QStringLiteral("guerre"));
    frmThesaurus* keywords = frmThesaurus::existing();
    ASSERT_TRUE(keywords && keywords->isVisible());
    expectInsideTheReader(keywords);

    outside::TList* list = keywords->lstThesaurus;
    int row = -1;
    for (int i = 0; i < list->listCount(); ++i)
        if (list->cellValue(i, 0).trimmed() == QStringLiteral("Guerre de Cent Ans"))
            row = i;
    ASSERT_GE(row, 0);
    clickShown(list->viewport(), rowCentre(list, row));
    ASSERT_TRUE(main->Document());
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Guerre de Cent Ans"));
    ASSERT_TRUE(keywords->isVisible());
    expectFirstLinesInSight();
    expectInsideTheReader(keywords);
    keywords->hide();
}

} // namespace
