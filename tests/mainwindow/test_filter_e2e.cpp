// The result-type filter as a reader uses it, on the real main window over the sample base:
// a search with a mixed result list, the filter button, a row clicked, "Valider".
#include "controls/tlmsimplebutton.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainfixture.h"
#include "outside/library/library.h"
#include "outside/tlist/tlist.h"
#include "search/frmfiltre.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"
#include "xdisplay.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace mainwindow_test;

namespace {

class FilterByHand : public WithSampleMainWindow {
protected:
    void TearDown() override {
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        WithSampleMainWindow::TearDown();
    }
    // The photos of a list, the kinds the filter's « Les photos » row keeps.
    static qint32 photosOf(const outside::DocumentList& list) {
        qint32 photos = 0;
        for (qint32 i = 0; i < list.Count(); ++i)
            photos += list.ItemType(i) >= 11 && list.ItemType(i) <= 13;
        return photos;
    }
};

TEST_F(FilterByHand, ThePhotosRowLeavesThePhotosAndValiderCloses) {
    mainwindow_test::clickShown(main->txtSearch);
    // Typed key by key; the test keyboard has no "é" key, so that one comes as its text.
    for (const QChar c : QStringLiteral("découverte")) {
        if (c.unicode() < 128)
            QTest::keyClick(main->txtSearch, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, main->txtSearch, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    ASSERT_EQ(main->txtSearch->text(), QStringLiteral("découverte"));
    QTest::keyClick(main->txtSearch, Qt::Key_Return);
    const std::shared_ptr<outside::DocumentList> found = main->DocList();
    ASSERT_TRUE(found);
    const qint32 photos = photosOf(*found);
    ASSERT_GT(photos, 0);
    ASSERT_LT(photos, found->Count());

    ASSERT_TRUE(main->cmdFiltrer->isVisible());
    ASSERT_TRUE(main->cmdFiltrer->Enabled());
    mainwindow_test::clickShown(main->cmdFiltrer);
    frmFiltre* filter = frmFiltre::existing();
    ASSERT_TRUE(filter);
    ASSERT_TRUE(filter->isVisible());
    EXPECT_EQ(filter->tlFiltres->itemText(0),
              QStringLiteral("Tous les documents (%1)").arg(found->Count()));
    const int row = filter->tlFiltres->findText(QStringLiteral("Les photos (%1)").arg(photos));
    ASSERT_GE(row, 0);
    EXPECT_EQ(filter->tlFiltres->itemText(row), QStringLiteral(" Les photos (%1)").arg(photos));

    const int h = filter->tlFiltres->rowHeight();
    mainwindow_test::clickShown(filter->tlFiltres->viewport(), QPoint(40, row * h + h / 2));
    const std::shared_ptr<outside::DocumentList> shown = main->DocList();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Count(), photos);
    for (qint32 i = 0; i < shown->Count(); ++i)
        EXPECT_TRUE(shown->ItemType(i) >= 11 && shown->ItemType(i) <= 13) << i;
    EXPECT_EQ(main->tltList->ListCount(), photos);
    EXPECT_TRUE(filter->isVisible());

    mainwindow_test::clickShown(filter->btnOk);
    EXPECT_EQ(frmFiltre::existing(), nullptr);
    EXPECT_EQ(main->DocList(), shown);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

// « Filtrer » clicked: the window takes the keyboard, its list focused, and Esc, pressed where
// the keyboard is, closes it.
TEST_F(FilterByHand, OpenedByAClickTheWindowTakesTheKeyboard) {
    RUN_ON_AN_X_DISPLAY();
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_TRUE(main->DocList());
    ASSERT_TRUE(main->cmdFiltrer->isVisible() && main->cmdFiltrer->Enabled());
    showsAsOnADesktop(frmFiltre::instance());
    mainwindow_test::clickShown(main->cmdFiltrer);
    const QPointer<frmFiltre> filter = frmFiltre::existing();
    ASSERT_TRUE(filter && filter->isVisible());
    EXPECT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(filter.data()), 20000);
    EXPECT_EQ(QApplication::focusWidget(), filter->tlFiltres);
    keyWhereTheKeyboardIs(Qt::Key_Escape);
    EXPECT_TRUE(!filter || !filter->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

// A row reached with the arrows and Entrée: the filter applies and the window closes, as
// « Valider » would, with no click more to make.
TEST_F(FilterByHand, EnterOnARowAppliesItAndClosesTheWindow) {
    searchFor(main, QString::fromUtf8("découverte"));
    const std::shared_ptr<outside::DocumentList> found = main->DocList();
    ASSERT_TRUE(found);
    const qint32 photos = photosOf(*found);
    ASSERT_GT(photos, 0);
    ASSERT_LT(photos, found->Count());
    mainwindow_test::clickShown(main->cmdFiltrer);
    const QPointer<frmFiltre> filter = frmFiltre::existing();
    ASSERT_TRUE(filter && filter->isVisible());
    const int row = filter->tlFiltres->findText(QStringLiteral("Les photos (%1)").arg(photos));
    ASSERT_GT(row, 0);
    ASSERT_EQ(QApplication::focusWidget(), filter->tlFiltres);
    for (int i = 0; i < row && filter->tlFiltres->listIndex() < row; ++i)
        keyWhereTheKeyboardIs(Qt::Key_Down);
    ASSERT_EQ(filter->tlFiltres->listIndex(), row);
    ASSERT_EQ(main->DocList(), found);

    keyWhereTheKeyboardIs(Qt::Key_Return);

    EXPECT_TRUE(!filter || !filter->isVisible());
    EXPECT_EQ(frmFiltre::existing(), nullptr);
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Count(), photos);
    EXPECT_EQ(main->tltList->ListCount(), photos);
    const QString count =
        photos == 1 ? QStringLiteral("1 résultat") : QStringLiteral("%1 résultats").arg(photos);
    EXPECT_TRUE(main->lblResCount->text().endsWith(count))
        << main->lblResCount->text().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

} // namespace
