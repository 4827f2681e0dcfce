// What a reader sees and is told, on the real main window over the sample base: the
// summary's sections as links that move the article, a page of the dark scheme that reads,
// and a machine without sound that says so once.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/ui/frmmessage.h"
#include "docview/frmsecond.h"
#include "mainfixture.h"
#include "outside/media/audiodevices.h"
#include "outside/textengine/medview.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace doctype = domain::doctype;

using namespace mainwindow_test;

namespace {

class LooksByHand : public WithSampleSideWindows {
protected:
    static void closeNotices() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<frmMessage*>(w))
                m->hide();
    }
};

// Where a text of the main window's article stands in its viewer, from the viewer's top.
int sectionTop(frmMain* main, const QString& text) {
    outside::MvPane* pane = main->mvArticle->ScrollingPane();
    const QTextCursor found = pane->document()->find(text);
    if (found.isNull())
        return -1;
    QTextCursor c(pane->document());
    c.setPosition(found.selectionStart());
    return pane->cursorRect(c).top();
}

TEST_F(LooksByHand, ASummarySectionIsALinkThatMovesTheArticleThere) {
    searchFor(main, QStringLiteral("volcan"));
    if (frmThesaurus* t = frmThesaurus::existing())
        t->hide();
    ASSERT_EQ(main->DocumentID(), 2001);
    clickShown(main->cmdSom);
    frmSecond* som = main->m_somWnd;
    ASSERT_TRUE(som->isVisible());
    QApplication::setActiveWindow(som);

    outside::MvPane* pane = som->mvText->ScrollingPane();
    const QTextCursor found = pane->document()->find(QStringLiteral("Les types d'éruptions"));
    ASSERT_FALSE(found.isNull());
    QTextCursor c(pane->document());
    c.setPosition(found.selectionStart() + 2);
    const QPoint at = pane->cursorRect(c).center();

    // Under the pointer (the move handed to the widget that is there) it reads as a link.
    ASSERT_EQ(som->childAt(pane->viewport()->mapTo(som, at)), pane->viewport());
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(pane->viewport()->mapToGlobal(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pane->viewport(), &move);
    EXPECT_EQ(pane->viewport()->cursor().shape(), Qt::PointingHandCursor);

    // A click where the window shows it brings that section to the top of the article.
    ASSERT_GT(sectionTop(main, QStringLiteral("Les types d'éruptions")), 30);
    clickShown(pane->viewport(), at);
    QApplication::processEvents();
    EXPECT_LT(sectionTop(main, QStringLiteral("Les types d'éruptions")), 30);
}

// A machine without a sound output: "Jouer" is greyed, and the reader is told why, once.
TEST_F(LooksByHand, WithoutSoundTheReaderIsToldOnce) {
    outside::FixedAudioDevices none(false);
    host::ServiceOverride<outside::AudioDevices> useNone(none);
    searchFor(main, QStringLiteral("violon"));
    if (frmThesaurus* t = frmThesaurus::existing())
        t->hide();
    closeNotices();
    openListEntry(main, QStringLiteral("Air de violon"));
    ASSERT_EQ(main->DocumentType(), doctype::kMusicalExtract);
    EXPECT_FALSE(main->cmdPlaySon->isEnabled());
    const QStringList first = shownNotices();
    ASSERT_EQ(first.size(), 1) << first.join('\n').toStdString();
    EXPECT_TRUE(first[0].startsWith(QStringLiteral("Cet ordinateur n'a pas de sortie son")))
        << first[0].toStdString();
    closeNotices();

    openListEntry(main, QStringLiteral("Air de flûte"));
    ASSERT_EQ(main->DocumentType(), doctype::kMusicalExtract);
    EXPECT_FALSE(main->cmdPlaySon->isEnabled());
    EXPECT_TRUE(shownNotices().isEmpty());
}

// A commented picture carries its credit line in the left column; with the navigator closed
// (F9) nothing covers it.
TEST_F(LooksByHand, ACommentedPictureShowsItsCreditLine) {
    searchFor(main, QStringLiteral("violon"));
    if (frmThesaurus* t = frmThesaurus::existing())
        t->hide();
    openListEntry(main, QStringLiteral("Air de violon"));
    ASSERT_EQ(main->DocumentType(), doctype::kMusicalExtract);
    QTest::keyClick(main->focusWidget() ? main->focusWidget() : main.data(), Qt::Key_F9);
    ASSERT_FALSE(main->Navigator());
    QLabel* credit = main->lblCopyright;
    EXPECT_EQ(credit->text(), QStringLiteral("Image: Violon dans l'atelier du luthier"));
    ASSERT_TRUE(credit->isVisible());
    // Its first line stands at the top of its place, in ink that reads on the page.
    const QRect firstLine(credit->mapTo(main, QPoint(0, 0)),
                          QSize(credit->width(), credit->fontMetrics().height() + 2));
    ASSERT_EQ(main->childAt(firstLine.center()), credit);
    const QImage shot = main->grab(firstLine).toImage();
    const QColor paper = shot.pixelColor(shot.width() - 1, 0);
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ink += testing_support::contrastRatio(shot.pixelColor(x, y), paper) >= 4.5;
    EXPECT_GE(ink, 20);
}

} // namespace
