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
#include "panels/frmonglet.h"
#include "panels/frmpanier.h"
#include "search/frmfiltre.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"
#include "xdisplay.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>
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

// Points on the first letter of every line the text in view runs on, in the main window (a
// table's cells are columns of their own, whose lines start inside the text).
QList<QPoint> lineStarts(frmMain* main) {
    QList<QPoint> out;
    outside::MvPane* pane = main->mvArticle->ScrollingPane();
    if (!pane->isVisible())
        return out;
    const QRect port = pane->viewport()->rect();
    QTextDocument* doc = pane->document();
    for (QTextBlock b = pane->cursorForPosition(QPoint(0, 0)).block(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout || b.text().trimmed().isEmpty() || QTextCursor(b).currentTable())
            continue;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            int at = b.position() + line.textStart();
            while (at < b.position() + line.textStart() + line.textLength() &&
                   doc->characterAt(at).isSpace())
                ++at;
            QTextCursor c(doc);
            c.setPosition(at);
            const QRect r = pane->cursorRect(c);
            if (r.top() >= port.bottom())
                return out;
            if (port.contains(r.center()))
                out << pane->viewport()->mapTo(main, QPoint(r.right() + 3, r.center().y()));
        }
    }
    return out;
}

// Points on the letters of the lines of the text in view from the block holding `from` to the
// one before `to` (to the text's end when `to` is empty), in the main window.
QList<QPoint> lettersBetween(frmMain* main, const QString& from, const QString& to) {
    QList<QPoint> out;
    outside::MvPane* pane = main->mvArticle->ScrollingPane();
    QTextDocument* doc = pane->document();
    const QTextCursor start = doc->find(from);
    const QTextCursor end = to.isEmpty() ? QTextCursor() : doc->find(to);
    if (start.isNull())
        return out;
    const int last = end.isNull() ? doc->characterCount() - 1 : end.block().position();
    const QRect port = pane->viewport()->rect();
    for (int at = start.block().position(); at < last; at += 3) {
        if (doc->characterAt(at).isSpace())
            continue;
        QTextCursor c(doc);
        c.setPosition(at);
        const QRect r = pane->cursorRect(c);
        if (port.contains(r.center()))
            out << pane->viewport()->mapTo(main, QPoint(r.right() + 3, r.center().y()));
    }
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
    // Every button of the menu bar is in sight, the archive buttons with it.
    void expectMenuBarInSight() {
        for (tlmSimpleButton* b : {main->cmdNav, main->cmdHist, main->cmdFind, main->cmdTool,
                                   main->cmdPanierAdd[0], main->cmdPanierAdd[1], main->cmdPanier})
            if (b->isVisible()) {
                EXPECT_EQ(hiddenOf(main, gridOver(main, b, b->rect()), b), 0)
                    << b->objectName().toStdString();
            }
    }
    // No line of the text in view has its start covered.
    void expectLineStartsInSight() {
        const QList<QPoint> starts = lineStarts(main);
        ASSERT_GT(starts.size(), 3);
        EXPECT_EVENTUALLY_EQ(hiddenOf(main, starts, main->mvArticle), 0, 30000);
    }
    // The events under way run: a window that follows the page has followed it.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The add button beside « Mes archives », whichever the layout shows.
    void clickAddButton() {
        for (tlmSimpleButton* add : main->cmdPanierAdd)
            if (add->isVisible() && add->isEnabled()) {
                pointerOn(add, add->rect().center());
                clickShown(add);
                return;
            }
        FAIL() << "no add button";
    }
    static int archiveRow(const frmPanier* archives, const QString& title) {
        for (int r = 0; r < archives->tlist->listCount(); ++r)
            if (archives->tlist->itemText(r).trimmed() == title)
                return r;
        return -1;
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

// « volcan », Entrée; « Éruption de nuit » and « Océan » filed with the add button; the link
// assistant opened on « Volcan » and left; « Mes archives » opened by its button. Clicks on
// its rows open « Océan », then the video, then « Océan » again: the window the reader clicks
// in stays where it is, so that his next click lands on what he aimed at; the link assistant,
// rolled up and left alone, makes room for each page without covering the start of a line.
TEST_F(SidePlacesByHand, MesArchivesStaysWhereItIsWhileTheReaderOpensItsRows) {
    RUN_ON_AN_X_DISPLAY();
    main->m_OngletWnd = new frmOnglet(main, *main);
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), 2001);
    const QStringList filed = {QStringLiteral("Éruption de nuit"), QStringLiteral("Océan")};
    for (const QString& title : filed) {
        clickResultRow(main, title);
        ASSERT_EQ(main->Document()->Title(), title);
        ASSERT_NO_FATAL_FAILURE(clickAddButton());
    }
    frmPanier* archives = frmPanier::instance();
    frmOnglet* links = main->m_OngletWnd;
    inASmallAndAMaximisedWindow(main, [&](const char* size) {
        SCOPED_TRACE(size);
        archives->hide();
        links->hide();
        clickResultRow(main, QStringLiteral("Volcan"));
        ASSERT_NO_FATAL_FAILURE(clickLinksButton(main));
        ASSERT_TRUE(links->isVisible());
        QApplication::setActiveWindow(main);
        pointerOn(main->cmdPanier, main->cmdPanier->rect().center());
        clickShown(main->cmdPanier);
        ASSERT_TRUE(archives->isVisible());
        const QPoint at = archives->pos();
        for (const QString& title : {filed[1], filed[0], filed[1]}) {
            SCOPED_TRACE(title.toStdString());
            const int row = archiveRow(archives, title);
            ASSERT_GE(row, 0);
            const QPoint there = rowCentre(archives->tlist, row);
            pointerOn(archives->tlist->viewport(), there);
            clickShown(archives->tlist->viewport(), there);
            ASSERT_EQ(main->Document()->Title(), title);
            settle();
            EXPECT_EQ(archives->pos(), at);
            if (main->DocumentID() == 2002)
                expectLineStartsInSight();
        }
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// « volcan », Entrée, « Filtrer », a click on « Les photos (2) »: the filter applies and the
// photo shows, and the window stays where it is: « Valider », clicked where the reader saw
// it, closes it.
TEST_F(SidePlacesByHand, FiltrerStaysWhereItIsWhenARowAppliesTheFilter) {
    RUN_ON_AN_X_DISPLAY();
    inASmallAndAMaximisedWindow(main, [&](const char* size) {
        SCOPED_TRACE(size);
        searchFor(main, QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), 2001);
        pointerOn(main->cmdFiltrer, main->cmdFiltrer->rect().center());
        clickShown(main->cmdFiltrer);
        frmFiltre* filter = frmFiltre::existing();
        ASSERT_TRUE(filter && filter->isVisible());
        const int row = filter->tlFiltres->findText(QStringLiteral("Les photos (2)"));
        ASSERT_GE(row, 0);
        const QPoint valider = filter->btnOk->mapToGlobal(filter->btnOk->rect().center());
        const QPoint there = rowCentre(filter->tlFiltres, row);
        pointerOn(filter->tlFiltres->viewport(), there);
        clickShown(filter->tlFiltres->viewport(), there);
        ASSERT_EQ(main->DocList()->Count(), 2);
        settle();
        EXPECT_EQ(filter->btnOk->mapToGlobal(filter->btnOk->rect().center()), valider);
        QCursor::setPos(valider);
        clickShown(filter->btnOk);
        EXPECT_EQ(frmFiltre::existing(), nullptr);
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// « volcan », Entrée, F9; a double click on « Coulée de lave » in the strip opens the gallery;
// its « ◄ » brings the article back at the photo's first place, « Naissance d'un volcan ».
// The gallery, rolled up once the reader is back in the article, leaves that heading and its
// section in sight, and so does « Sources », called then, with the start of every line.
TEST_F(SidePlacesByHand, TheSectionARoadReturnedToStaysInSight) {
    RUN_ON_AN_X_DISPLAY();
    inASmallAndAMaximisedWindow(main, [&](const char* size) {
        SCOPED_TRACE(size);
        hideAllBut(main);
        searchFor(main, QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), 2001);
        if (main->frmNavig[0]->isVisible())
            QTest::keyClick(main, Qt::Key_F9);
        tlmPicList* strip = main->plMedia;
        const std::shared_ptr<outside::DocumentList> media = strip->DocList();
        ASSERT_TRUE(media);
        int lava = -1;
        for (qint32 i = 0; i < media->Count() && lava < 0; ++i)
            if (media->ItemTitle(i) == QStringLiteral("Coulée de lave"))
                lava = i;
        ASSERT_GE(lava, 0);
        strip->setListIndex(lava);
        const QPoint thumb = strip->CellOrigin(lava - strip->FirstPic()) + QPoint(8, 8);
        pointerOn(strip, thumb);
        clickShown(strip, thumb);
        dclickShown(strip, thumb);
        frmSecond* gallery = main->m_mediaWnd;
        ASSERT_TRUE(gallery->isVisible());
        pointerOn(gallery->cmdBackDocPic, gallery->cmdBackDocPic->rect().center());
        clickShown(gallery->cmdBackDocPic);
        ASSERT_EQ(main->DocumentID(), 2001);
        const QList<QPoint> section = lettersBetween(main, QStringLiteral("Naissance d'un volcan"),
                                                     QStringLiteral("Les types d'éruptions"));
        ASSERT_GT(section.size(), 10);
        QApplication::setActiveWindow(main);
        EXPECT_EVENTUALLY(tlmTitleBar::of(gallery)->Minimized(), 30000);
        EXPECT_EVENTUALLY_EQ(hiddenOf(main, section, main->mvArticle), 0, 30000);
        expectInsideTheReader(gallery);

        tlmSimpleButton* sources = main->cmdSources;
        ASSERT_TRUE(sources->isVisible());
        pointerOn(sources, sources->rect().center());
        clickShown(sources);
        ASSERT_TRUE(main->m_secondWnd->isVisible());
        EXPECT_EVENTUALLY_EQ(hiddenOf(main, section, main->mvArticle), 0, 30000);
        expectLineStartsInSight();
        expectMenuBarInSight();
    });
}

// « huile », Entrée: the short « Peinture à l'huile ». « Auteur » opens its author's window
// where the page leaves free room, below the text's last lines when there is room there, and
// never over a letter of its text.
TEST_F(SidePlacesByHand, TheAuthorOfAShortArticleTakesTheFreeRoomBelowIt) {
    RUN_ON_AN_X_DISPLAY();
    inASmallAndAMaximisedWindow(main, [&](const char* size) {
        SCOPED_TRACE(size);
        hideAllBut(main);
        searchFor(main, QStringLiteral("huile"));
        ASSERT_TRUE(main->Document());
        ASSERT_EQ(main->Document()->Title(), QStringLiteral("Peinture à l'huile"));
        tlmSimpleButton* author = main->cmdAuthor;
        ASSERT_TRUE(author->isVisible());
        pointerOn(author, author->rect().center());
        clickShown(author);
        frmSecond* notice = main->m_secondWnd;
        ASSERT_TRUE(notice->isVisible());
        const QList<QPoint> text =
            lettersBetween(main, QStringLiteral("La peinture à l'huile"), QString());
        ASSERT_GT(text.size(), 10);
        EXPECT_EVENTUALLY_EQ(hiddenOf(main, text, main->mvArticle), 0, 30000);
        expectMenuBarInSight();
        EXPECT_EQ(hiddenOf(main, gridOver(main, author, author->rect()), author), 0);
    });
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

// After a start, on the home page of a reader of 800 x 600 with the list closed, « Mes
// archives » called by its button opens leaving the menu bar and its own button in sight; its
// row « Volcan », double-clicked, opens the article at its top, and the window leaves the
// start of every line of the text in sight.
TEST_F(ArchivesAfterAStart, MesArchivesLeavesTheMenuBarItsButtonAndTheLineStartsInSight) {
    RUN_ON_AN_X_DISPLAY();
    frmPanier* archives = frmPanier::instance();
    archives->AddDocument(g_ContentBase->GetDocument(2001), -1, -1);
    ASSERT_FALSE(main->Document() && main->DocumentType() != domain::doctype::kHome);
    tlmSimpleButton* button = main->cmdPanier;
    pointerOn(button, button->rect().center());
    clickShown(button);
    ASSERT_TRUE(archives->isVisible());
    expectInsideTheReader(archives);
    expectMenuBarInSight();

    const int row = archiveRow(archives, QStringLiteral("Volcan"));
    ASSERT_GE(row, 0);
    const QPoint there = rowCentre(archives->tlist, row);
    pointerOn(archives->tlist->viewport(), there);
    dclickShown(archives->tlist->viewport(), there);
    ASSERT_EQ(main->DocumentID(), 2001);
    settle();
    expectInsideTheReader(archives);
    expectMenuBarInSight();
    expectLineStartsInSight();
}

// « guerre », Entrée: the keyword choice opens inside the reader, beside the result list,
// leaving the article shown in sight; a keyword chosen by a click shows its article, and the
// window the reader clicked in stays where it is, under his pointer.
TEST_F(SidePlacesByHand, TheKeywordChoiceOpensInsideTheReaderAndLeavesTheArticleInSight) {
    RUN_ON_AN_X_DISPLAY();
    searchFor(main, QStringLiteral("guerre"));
    frmThesaurus* keywords = frmThesaurus::existing();
    ASSERT_TRUE(keywords && keywords->isVisible());
    expectInsideTheReader(keywords);
    expectFirstLinesInSight();
    const QPoint at = keywords->pos();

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
    settle();
    EXPECT_EQ(keywords->pos(), at);
    expectInsideTheReader(keywords);
    keywords->hide();
}

} // namespace
