// The article view as a reader uses it, on the real main window over the sample base: the
// author button and its menu, the media strip following the reading place, the hit arrows,
// the zoom menu and the right-button menu over a selected word.
#include "controls/tlmbmparrow.h"
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "mainfixture.h"
#include "outside/library/library.h"
#include "outside/library/textfold.h"
#include "outside/textengine/medview.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace navmode = domain::navmode;

using namespace mainwindow_test;

namespace {

class ArticleByHand : public WithSampleVolcanArticle {
protected:
    outside::MvPane* pane() const { return main->mvArticle->ScrollingPane(); }
};

TEST_F(ArticleByHand, TheAuthorsTheStripTheHitsAndTheZoom) {
    // Two authors: the first, "et ...", and both in the button's menu.
    EXPECT_EQ(main->cmdAuthor->Caption(), QStringLiteral("Claire Dumontel et ..."));
    EXPECT_EQ(main->ppAuthor->count(), 2);

    // Four thumbnails; a press on the third makes it the strip's media.
    ASSERT_EQ(main->plMedia->ListCount(), 4) << main->plMedia->DocList()->Count();
    // The strip lies under the navigator's list: closed, it lets the strip show.
    QTest::keyClick(main, Qt::Key_F9);
    main->plMedia->setListIndex(2); // scrolled into view, as the strip's bar would
    clickShown(main->plMedia,
               main->plMedia->CellOrigin(2 - main->plMedia->FirstPic()) + QPoint(8, 8));
    EXPECT_EQ(main->state().m_MediaIndex, 2);

    // The end of the article, then Home: the strip follows the reading place back.
    pane()->setFocus();
    QTest::keyClick(pane(), Qt::Key_End, Qt::ControlModifier);
    const int bottom = pane()->verticalScrollBar()->value();
    ASSERT_GT(bottom, 100);
    QTest::keyClick(pane(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_LT(pane()->verticalScrollBar()->value(), 20);
    EXPECT_LE(main->plMedia->ListIndex(), 0);

    // The next-hit arrow walks the hits of "volcan" and stops at the last.
    const std::shared_ptr<outside::HiliteSet> hits = main->Hilites();
    ASSERT_TRUE(hits);
    ASSERT_GT(hits->Count(), 2);
    int clicks = 0;
    while (main->cmdHilites[1]->Enabled() && clicks < 1000) {
        mainwindow_test::clickShown(main->cmdHilites[1]);
        ++clicks;
    }
    EXPECT_TRUE(hits->AtLast());
    EXPECT_EQ(hits->Position(), hits->Count() - 1);
    EXPECT_FALSE(main->cmdHilites[1]->Enabled());
    EXPECT_TRUE(main->cmdHilites[0]->Enabled());

    // "150 %" in the zoom menu: the normal base 95 plus 50.
    QWindow* win = main->windowHandle();
    const QPoint onZoom = main->cmdMvZoom->mapTo(main, main->cmdMvZoom->rect().center());
    QTest::mousePress(win, Qt::LeftButton, {}, onZoom);
    QTest::mouseRelease(win, Qt::LeftButton, {}, onZoom);
    ASSERT_TRUE(main->ppMvZoom->isVisible());
    ASSERT_EQ(main->ppMvZoom->Caption(3), QStringLiteral("150 %"));
    mainwindow_test::clickMenuRow(main->ppMvZoom, 3, 20);
    EXPECT_EQ(main->mvArticle->Zoom(), 145);
}

TEST_F(ArticleByHand, ASelectedWordIsDefinedOrSearched) {
    pane()->moveCursor(QTextCursor::Start);
    ASSERT_TRUE(pane()->find(QStringLiteral("magma")))
        << pane()->toPlainText().left(300).toStdString();
    const QPoint at = pane()->cursorRect().center();
    bool defineEnabled = false;
    host::ScriptedModalRunner menu([&](QWidget* w) {
        if (qobject_cast<QMenu*>(w)) {
            defineEnabled = main->mnuMV_Define->isEnabled();
            main->mnuMV_Search->trigger();
        }
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> useMenu(menu);
    QTest::mousePress(pane()->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(pane()->viewport(), Qt::RightButton, {}, at);

    ASSERT_EQ(menu.count(), 1);
    EXPECT_TRUE(defineEnabled);
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("magma"));
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(),
              QStringLiteral("Liste des résultats correspondant à la requête : magma"));
}

} // namespace

// The note call "1" in the first paragraph: the viewer shows the note, no error, and the
// history keeps the article where it is, so coming back shows the article itself.
TEST_F(ArticleByHand, ANoteCallShowsTheNoteAndTheHistoryKeepsTheArticle) {
    // The first paragraph begins under the navigator's list: closed, it lets the text show.
    QTest::keyClick(main, Qt::Key_F9);
    const QTextCursor forge = pane()->document()->find(QStringLiteral("forge1"));
    ASSERT_FALSE(forge.isNull()) << pane()->toPlainText().left(400).toStdString();
    // The middle of the "1", the last character found, scrolled into view.
    QTextCursor c(pane()->document());
    c.setPosition(forge.selectionEnd() - 1);
    QScrollBar* bar = pane()->verticalScrollBar();
    bar->setValue(bar->value() + pane()->cursorRect(c).top() - 20);
    const QRect left = pane()->cursorRect(c);
    c.setPosition(forge.selectionEnd());
    const QRect right = pane()->cursorRect(c);
    const QPoint at((left.center().x() + right.center().x()) / 2, left.center().y());
    clickShown(pane()->viewport(), at);

    EXPECT_EQ(messages, QStringList());
    QWidget* note = QApplication::activePopupWidget();
    ASSERT_NE(note, nullptr);
    auto* noteText = qobject_cast<QTextEdit*>(note);
    ASSERT_NE(noteText, nullptr);
    EXPECT_TRUE(noteText->toPlainText().contains(QStringLiteral("Les Romains")))
        << noteText->toPlainText().toStdString();
    note->close();
    EXPECT_EQ(main->DocumentID(), 2001);

    // Elsewhere by a link, then the back arrow: the article from its beginning.
    clickArticleLink(main, QStringLiteral("les fonds océaniques"));
    ASSERT_EQ(main->DocumentID(), 2002);
    clickShown(main->cmdNavHist[0]);
    ASSERT_EQ(main->DocumentID(), 2001);
    EXPECT_EQ(main->Document()->Title(), QStringLiteral("Volcan"));
    EXPECT_TRUE(pane()->toPlainText().contains(QStringLiteral("est un endroit de l'écorce")))
        << pane()->toPlainText().left(300).toStdString();
    EXPECT_EQ(messages, QStringList());
}

namespace {

class HitsByHand : public WithSampleVolcanInTheDefaultWindow {
protected:
    outside::MvPane* pane() const { return main->mvArticle->ScrollingPane(); }
    // The words the article shows highlighted, folded.
    QStringList highlighted() const {
        QStringList words;
        for (int i = 0; i < pane()->hits().size(); ++i)
            words << outside::foldText(pane()->hitCursor(i).selectedText());
        return words;
    }
};

} // namespace

// Back at the article of an older search, the highlights are those of the search in force,
// and the hit switch and F8 follow them.
TEST_F(HitsByHand, AnOlderSearchsHighlightsStayOffAfterTheNextSearch) {
    QTest::keyClick(main, Qt::Key_F9);
    searchFor(main, QStringLiteral("océan"));
    const qint32 ocean = main->DocumentID();
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Océan"));
    ASSERT_TRUE(highlighted().contains(QStringLiteral("ocean")));
    QTest::keyClick(main, Qt::Key_F9);
    searchFor(main, QStringLiteral("lave"));
    ASSERT_NE(main->DocumentID(), ocean);
    QTest::keyClick(main, Qt::Key_F9);

    clickShown(main->cmdNavHist[0]);
    ASSERT_EVENTUALLY_EQ(main->DocumentID(), ocean, 30000);
    QApplication::processEvents();
    EXPECT_FALSE(highlighted().contains(QStringLiteral("ocean")))
        << highlighted().join(' ').toStdString();
    const std::shared_ptr<outside::HiliteSet> inForce = main->Hilites();
    ASSERT_TRUE(inForce);
    const bool lit = !pane()->hits().isEmpty();
    EXPECT_EQ(main->cmdHilitesOF->Enabled(), lit);
    EXPECT_EQ(main->cmdHilitesOF->Value(), lit);
    EXPECT_EQ(inForce->Visible(), lit);
    EXPECT_EQ(messages, QStringList());
}
