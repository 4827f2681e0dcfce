// The library assistant window with the real assistant object over the sample base: the
// classics, a genre, a path and a discovery as a reader goes through them.
#include "controls/tlmsimplebutton.h"
#include "host/services.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/documentlist.h"
#include "panels/frmbiblio.h"

#include <QCoreApplication>
#include <QLabel>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class BiblioSample : public mainwindow_test::WithSampleMainWindow {
protected:
    void TearDown() override {
        if (frmBiblio* w = frmBiblio::existing())
            w->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WithSampleMainWindow::TearDown();
    }
    static void click(tlmSimpleButton* b) {
        host::ManualClock clock;
        host::ServiceOverride<host::Clock> use(clock);
        ASSERT_TRUE(b->CallClick()) << b->objectName().toStdString();
    }
    // Every entry of the main window's list is one of the sample's forty works.
    void expectWorks(qint32 count) {
        const auto list = main->DocList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Count(), count);
        for (qint32 i = 0; i < list->Count(); ++i) {
            EXPECT_EQ(list->ItemType(i), 18);
            EXPECT_GE(list->ItemID(i), 9001);
            EXPECT_LE(list->ItemID(i), 9040);
        }
    }
};

TEST_F(BiblioSample, TheClassicsAGenreAPathAndADiscovery) {
    frmBiblio::showAssistant();
    frmBiblio* w = frmBiblio::existing();
    ASSERT_NE(w, nullptr);

    click(w->cmdChoixAssist[0]);
    EXPECT_EQ(w->lblDocCount[0]->text(), QStringLiteral("30"));
    expectWorks(30);
    click(w->chkGenre[1]);
    EXPECT_EQ(w->lblDocCount[0]->text(), QStringLiteral("6"));
    expectWorks(6);
    // Some world theme of the poems can still be chosen, and no action theme is in view.
    EXPECT_TRUE(std::any_of(w->chkMonde.begin(), w->chkMonde.end(),
                            [](const tlmSimpleButton* b) { return b->Enabled(); }));
    EXPECT_TRUE(w->frmMonde->isVisible());
    click(w->cmdReset[0]);
    expectWorks(30);

    // The path's universes and the discovery are drawn at random: a fixed draw, so that the
    // first universe is one with more works than the refine button needs.
    host::SequenceRandom random({0.0});
    host::ServiceOverride<host::RandomSource> useRandom(random);
    click(w->cmdBackContent);
    click(w->cmdChoixAssist[1]);
    EXPECT_EQ(main->DocList(), nullptr);
    ASSERT_FALSE(w->chkUnivers[0]->isHidden());
    const QString first = w->chkUnivers[0]->Caption();
    click(w->chkUnivers[0]);
    const qint32 n = w->lblDocCount[1]->text().toInt();
    EXPECT_GT(n, 5);
    EXPECT_LE(n, 12);
    expectWorks(n);
    click(w->cmdAffiner);
    EXPECT_EQ(w->lblHistory->text(), first);
    for (const tlmSimpleButton* b : w->chkUnivers)
        if (!b->isHidden()) {
            EXPECT_NE(b->Caption(), first);
        }

    click(w->cmdBackContent);
    click(w->cmdChoixAssist[2]);
    EXPECT_EQ(frmBiblio::existing(), nullptr);
    EXPECT_GE(main->DocumentID(), 9001);
    EXPECT_LE(main->DocumentID(), 9040);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

} // namespace
