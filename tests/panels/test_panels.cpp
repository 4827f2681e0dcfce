// The navigator's panels: the classification panel folds and unfolds, the almanac keeps its
// mode across a day, and the archives window makes its root at start-up.
#include "core/contentfixture.h"
#include "core/shownmessages.h"
#include "listcontrols/tlmclassif.h"
#include "panels/frmpanier.h"
#include "panels/tlmephemeride.h"
#include "support/testing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

TEST(Classif, EachChangeOfFoldedResizesThePanelAndRaisesFoldingChangeOnce) {
    QWidget frame;
    auto* classif = new tlmClassif(&frame);
    classif->setGeometry(1, 1, tlmClassif::kFoldedWidth, 30);
    QSignalSpy folding(classif, &tlmClassif::FoldingChange);
    int widthSeen = -1;
    QObject::connect(classif, &tlmClassif::FoldingChange, [&] { widthSeen = classif->width(); });
    const struct {
        bool folded;
        int width;
        int raised;
    } steps[] = {
        {true, 13, 0}, // as it starts: nothing
        {false, 301, 1},
        {false, 301, 1},
        {true, 13, 2},
    };
    for (const auto& s : steps) {
        classif->setFolded(s.folded);
        EXPECT_EQ(classif->Folded(), s.folded);
        EXPECT_EQ(classif->width(), s.width);
        EXPECT_EQ(folding.count(), s.raised);
        if (s.raised > 0) {
            EXPECT_EQ(widthSeen, s.width); // the handler lays out with the new width
        }
    }
    EXPECT_EQ(classif->height(), 30);
    classif->setEnabled(false);
    EXPECT_FALSE(classif->isEnabled());
}

TEST(Ephemeride, SetDateLeavesThePanelAsItWas) {
    tlmEphemeride eph;
    eph.setMode(1);
    eph.SetDate();
    eph.SetDate(14, 7);
    EXPECT_EQ(eph.mode(), 1);
}

using Panier = core_test::WithContentBase;

// The archive file of the last run cannot be opened yet: the start goes on silently, with
// the root made, the window loaded and hidden.
TEST_F(Panier, DefaultFolderLoadMakesTheRootOnceWithoutAMessage) {
    g_ContentBase->SaveSetting(outside::kUserRoot, frmPanier::kSettingFile1,
                               base.dir.filePath(QStringLiteral("archive.qz")));
    core_test::ShownMessages shown;
    QPointer<frmPanier> panier = frmPanier::instance();
    EXPECT_NO_THROW(panier->DefaultFolderLoad());
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join('|').toStdString();
    EXPECT_TRUE(shown.boxTexts.isEmpty());
    EXPECT_EQ(shown.runner.count(), 0);
    ASSERT_NE(panier->Folder(), nullptr);
    EXPECT_TRUE(panier->isLoaded());
    EXPECT_FALSE(panier->isVisible());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();

    const auto root = panier->Folder();
    panier->DefaultFolderLoad();
    EXPECT_EQ(panier->Folder(), root);

    panier->unload();
    EXPECT_EQ(panier->Folder(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panier, nullptr);
}
