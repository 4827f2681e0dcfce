// The search within a scope as a reader uses it, on the real main window over the sample
// base: a keyword search, then the prompt "Rechercher dans..." on the result list and on the
// article, typed into and validated with Enter.
#include "controls/tlmsimplebutton.h"
#include "mainfixture.h"
#include "mainwindow/menubar.h"
#include "outside/library/library.h"
#include "search/frmsearchin.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"
#include "xdisplay.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace mainwindow_test;

namespace {

const QString kCaption = QStringLiteral("Liste des résultats correspondant à la requête : ");

class SearchInByHand : public WithSampleMainWindow {
protected:
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        if (HasFatalFailure())
            return;
        // As the start routine gives it.
        main->m_searchWnd = new frmSearchIn(main, *main);
        prompt = main->m_searchWnd;
        mainwindow_test::searchFor(main, QStringLiteral("volcan"));
        ASSERT_TRUE(main->DocList());
        ASSERT_EQ(main->DocList()->Caption(), kCaption + QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), 2001);
    }
    void TearDown() override {
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        WithSampleMainWindow::TearDown();
    }

    // The search menu's choice, then the expression typed and Enter.
    void searchIn(qint32 scope, const QString& text) {
        main->parts().menus.ppFind_ItemSelect(scope);
        ASSERT_TRUE(prompt->isVisible());
        QTest::keyClicks(prompt->txtSearch, text);
        QTest::keyClick(prompt->txtSearch, Qt::Key_Return);
    }

    QPointer<frmSearchIn> prompt;
};

TEST_F(SearchInByHand, WithinTheResultsAWordOfTwoDocumentsGivesTheirListAndThePromptStays) {
    const qint32 before = main->DocList()->Count();
    searchIn(domain::scope::kResults, QStringLiteral("pacifique"));
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Count(), 2);
    EXPECT_LT(main->DocList()->Count(), before);
    EXPECT_EQ(main->DocList()->Caption(),
              QStringLiteral("Recherche \"pacifique\" dans la liste: ") + kCaption +
                  QStringLiteral("volcan"));
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->txtSearch->selectedText(), QStringLiteral("pacifique"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SearchInByHand, WithinTheArticleTheFirstHitIsHighlightedAndInView) {
    main->Hilites()->SetVisible(false);
    searchIn(domain::scope::kDocument, QStringLiteral("lave"));
    EXPECT_TRUE(main->cmdHilitesOF->Value());
    const auto hits = main->Hilites();
    ASSERT_TRUE(hits);
    ASSERT_GT(hits->Count(), 1);
    EXPECT_EQ(hits->Position(), 0);
    EXPECT_TRUE(hits->Visible());
    // The first whole word "lave" of the article ("laves" comes before it, and is no hit).
    outside::MvPane* pane = main->mvArticle->ScrollingPane();
    const QTextCursor first =
        pane->document()->find(QStringLiteral("lave"), 0, QTextDocument::FindWholeWords);
    ASSERT_FALSE(first.isNull());
    QTextCursor at(first);
    at.setPosition(first.selectionStart());
    const QRect where = pane->cursorRect(at);
    EXPECT_GT(pane->verticalScrollBar()->value(), 0) << "the hit is below the first screen";
    EXPECT_TRUE(pane->viewport()->rect().contains(where.center()))
        << "first hit at " << where.y() << ", view " << pane->viewport()->height() << " high";
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// The article's own search shows its hits in place of the keyword search's; a row of the
// keyword search's list, opened next, shows that search's hits again.
TEST_F(SearchInByHand, ARowOfTheListOpensWithTheListsHitsAfterASearchInTheArticle) {
    const auto listHits = main->Hilites();
    ASSERT_TRUE(listHits);
    searchIn(domain::scope::kDocument, QStringLiteral("lave"));
    ASSERT_TRUE(main->Hilites());
    ASSERT_NE(main->Hilites(), listHits);
    prompt->hide();
    const QStringList titles = resultTitles(main);
    ASSERT_GE(titles.size(), 2);
    clickResultRow(main, titles[1]);
    EXPECT_NE(main->DocumentID(), 2001);
    EXPECT_EQ(main->Hilites(), listHits);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// Ctrl+F pressed in the article: the prompt comes up holding the keyboard, so the word a
// person types goes into its box, and Enter finds it in the article.
TEST_F(SearchInByHand, CtrlFInTheArticleTakesTheKeyboardForTheWordTypedNext) {
    RUN_ON_AN_X_DISPLAY();
    QWidget* article = main->mvArticle->ScrollingPane()->viewport();
    // At the pane's right: its left part lies under the navigator's list.
    clickShown(article, QPoint(article->width() - 30, 5));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(focused->window(), main.data());
    QTest::keyClick(focused, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->WindowType(), domain::scope::kDocument);
    // At a person's pace the window system has answered: the prompt is active, and the
    // letters go where the keyboard is.
    EXPECT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(prompt.data()), 30000);
    QWidget* typing = QApplication::focusWidget();
    ASSERT_NE(typing, nullptr);
    QTest::keyClicks(typing, QStringLiteral("lave"));
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_EQ(prompt->txtSearch->text(), QStringLiteral("lave"));
    const auto hits = main->Hilites();
    ASSERT_TRUE(hits);
    EXPECT_GT(hits->Count(), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

} // namespace
