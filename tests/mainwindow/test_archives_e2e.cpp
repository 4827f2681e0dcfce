// The personal archives as a reader uses them, on the real main window over the sample base:
// a document filed with the add button, the archives window, a save with Ctrl+S, and the
// archive found again by the next run of the program.
#include "controls/tlmsimplebutton.h"
#include "core/settings.h"
#include "mainfixture.h"
#include "outside/library/archivefolder.h"
#include "outside/tlist/tlist.h"
#include "panels/frmpanier.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mainwindow_test;

namespace {

constexpr qint32 Volcano = 2001, Ocean = 2002;

class ArchivesByHand : public InitialisedMainWindow {
protected:
    void SetUp() override {
        core_test::userSettings().clear();
        sampleFolder = QFileInfo(qEnvironmentVariable("TALMORA_SAMPLE_DB")).absolutePath();
    }
    void TearDown() override {
        InitialisedMainWindow::TearDown();
        core_test::userSettings().clear();
    }
    // One run of the program: the start routine's window over the sample base.
    void start() {
        open(sampleFolder);
        ReadSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("1"));
        showWindow();
    }
    // The program ends: the main window unloads every other window, then lets the base go.
    void end() {
        main->unload(host::UnloadMode::Code);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(main);
    }
    void search(const QString& text) {
        main->txtSearch->setFocus();
        main->txtSearch->setText(text);
        QTest::keyClick(main->txtSearch, Qt::Key_Return);
    }
    void clickAdd() {
        tlmSimpleButton* add = main->cmdPanierAdd[0];
        ASSERT_TRUE(add->isVisible() && add->isEnabled());
        mainwindow_test::clickShown(add, add->rect().center());
    }
    QStringList rowTexts(const frmPanier* p) const {
        QStringList out;
        for (int r = 0; r < p->tlist->listCount(); ++r)
            out << p->tlist->itemText(r).trimmed();
        return out;
    }

    QString sampleFolder;
    QTemporaryDir dir;
    host::ScriptedFileDialogs files;
    host::ServiceOverride<host::FileDialogs> useFiles{files};
};

} // namespace

TEST_F(ArchivesByHand, AFiledDocumentIsSavedAndFoundAgainByTheNextRun) {
    const QString file = dir.filePath(QStringLiteral("volcans.qz"));
    start();
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickAdd();
    mainwindow_test::clickShown(main->cmdPanier, main->cmdPanier->rect().center());
    frmPanier* panier = frmPanier::instance();
    ASSERT_TRUE(panier->isVisible());
    EXPECT_EQ(panier->windowTitle(), QStringLiteral("Mes archives"));
    EXPECT_EQ(rowTexts(panier), QStringList{QStringLiteral("Volcan")});

    files.saveAnswer = file;
    QApplication::setActiveWindow(panier);
    panier->tlist->setFocus();
    QTest::keyClick(panier->tlist, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(files.defaultSuffix, QStringLiteral("qz"));
    EXPECT_EQ(panier->txtTitle->text(), QStringLiteral("volcans"));
    end();
    if (HasFatalFailure())
        return;

    // The next run reopens the file.
    start();
    panier = frmPanier::instance();
    ASSERT_TRUE(panier->Folder());
    EXPECT_EQ(panier->txtTitle->text(), QStringLiteral("volcans"));
    EXPECT_EQ(rowTexts(panier), QStringList{QStringLiteral("Volcan")});
    panier->Show();
    QApplication::setActiveWindow(panier);
    panier->tlist->setFocus();
    panier->tlist->setListIndex(0);
    QTest::keyClick(panier->tlist, Qt::Key_Return);
    EXPECT_EQ(main->DocumentID(), Volcano);

    // A second document, and the run ends without a save by hand: the archive is saved.
    QApplication::setActiveWindow(main);
    search(QStringLiteral("océan"));
    ASSERT_EQ(main->DocumentID(), Ocean);
    clickAdd();
    files.asked.clear();
    end();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(files.asked.isEmpty()); // the same file, no dialog

    g_ContentBase = std::make_shared<outside::ContentBase>(sampleFolder);
    const auto archive = g_ContentBase->NewArchiveFolder();
    archive->Open(file);
    ASSERT_EQ(archive->DocumentCount(), 2);
    EXPECT_EQ(archive->ItemID(0), Volcano);
    EXPECT_EQ(archive->ItemID(1), Ocean);
    EXPECT_EQ(archive->Title(), QStringLiteral("volcans"));
}

// Only the left button on a document row opens it: the selected row, whatever row the event
// names; the archives window keeps the focus.
TEST_F(ArchivesByHand, OnlyTheLeftButtonOnADocumentRowOpensIt) {
    start();
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
    frmPanier* p = frmPanier::instance();
    p->AddFolder(6, QStringLiteral("A"));
    p->AddDocument(g_ContentBase->GetDocument(Ocean), -1, 0);
    p->AddDocument(g_ContentBase->GetDocument(Volcano), -1, -1);
    p->Show();
    QApplication::setActiveWindow(p);
    p->tlist->setFocus();
    const qint32 before = main->DocumentID();
    // A folder row; the right button: nothing.
    p->tlist->setListIndex(0);
    QTest::keyClick(p->tlist, Qt::Key_Return);
    EXPECT_EQ(main->DocumentID(), before);
    p->tlist->setListIndex(2);
    mainwindow_test::clickShown(p->tlist->viewport(), mainwindow_test::rowCentre(p->tlist, 2),
                                Qt::RightButton);
    EXPECT_EQ(main->DocumentID(), before);
    // Enter on a document row: shown, the focus stays in the tree.
    QTest::keyClick(p->tlist, Qt::Key_Return);
    EXPECT_EQ(main->DocumentID(), Volcano);
    EXPECT_EQ(QApplication::focusWidget(), p->tlist);
    mainwindow_test::clickShown(p->tlist->viewport(), mainwindow_test::rowCentre(p->tlist, 1));
    EXPECT_EQ(main->DocumentID(), Ocean);
}
