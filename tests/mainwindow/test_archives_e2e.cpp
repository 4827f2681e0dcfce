// The personal archives as a reader uses them, on the real main window over the sample base:
// a document filed with the add button, the archives window, a save with Ctrl+S, and the
// archive found again by the next run of the program; the documents the link assistant
// files into a folder found by the search in the archives; an archive of another base left
// as it was by a run that changed nothing; those filed in folders printed and exported with
// the root's; the question of « Nouveau » and « Ouvrir », asked under a notice or answered by
// Enter on a desktop, saving the archive first.
#include "controls/tlmradio.h"
#include "controls/tlmsimplebutton.h"
#include "core/settings.h"
#include "core/ui/frmoptions.h"
#include "core/virtualtimers.h"
#include "docview/printdialogs.h"
#include "docview/printreadback.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainfixture.h"
#include "outside/library/archivefolder.h"
#include "outside/tlist/tlist.h"
#include "panels/frmonglet.h"
#include "panels/frmpanier.h"
#include "panels/tlmephemeride.h"
#include "search/frmsearchin.h"
#include "support/testing.h"
#include "xdisplay.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace mainwindow_test;
using printexport_test::fileBytes;
using printexport_test::rtfText;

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
    // "Mes archives" opened by its button and saved by its own button to file.
    void openArchivesAndSaveThemAs(const QString& file) {
        mainwindow_test::clickShown(main->cmdPanier);
        frmPanier* panier = frmPanier::instance();
        ASSERT_TRUE(panier->isVisible());
        QApplication::setActiveWindow(panier);
        files.saveAnswer = file;
        mainwindow_test::clickShown(panier->cmdSave);
        ASSERT_TRUE(QFileInfo::exists(file));
    }
    QStringList rowTexts(const frmPanier* p) const {
        QStringList out;
        for (int r = 0; r < p->tlist->listCount(); ++r)
            out << p->tlist->itemText(r).trimmed();
        return out;
    }

    // "Mes archives" opened by its button, and its one row, « Volcan », double-clicked.
    void reopenFiledVolcano() {
        mainwindow_test::clickShown(main->cmdPanier, main->cmdPanier->rect().center());
        frmPanier* panier = frmPanier::instance();
        ASSERT_TRUE(panier->isVisible());
        ASSERT_EQ(rowTexts(panier), QStringList{QStringLiteral("Volcan")});
        QApplication::setActiveWindow(panier);
        mainwindow_test::dclickShown(panier->tlist->viewport(),
                                     mainwindow_test::rowCentre(panier->tlist, 0));
        ASSERT_EQ(main->DocumentID(), Volcano);
    }
    // The paragraph above « Volcan »'s first heading shows, its top at the text's top.
    void expectVolcanosTextAtItsTop() {
        outside::MvPane* pane = main->mvArticle->ScrollingPane();
        const QTextCursor heading = pane->document()->find(QStringLiteral("Naissance d'un volcan"));
        ASSERT_FALSE(heading.isNull());
        const QTextBlock firstParagraph = heading.block().previous();
        ASSERT_TRUE(firstParagraph.isValid());
        const QRect at = pane->cursorRect(QTextCursor(firstParagraph));
        EXPECT_GE(at.top(), 0);
        EXPECT_TRUE(pane->viewport()->rect().contains(at.center()));
    }

    // « Mes archives » opened by its button on a desktop: the window system makes it active.
    void openArchivesOnADesktop() {
        frmPanier* p = frmPanier::instance();
        showsAsOnADesktop(p);
        clickShown(main->cmdPanier);
        ASSERT_TRUE(p->isVisible());
        EXPECT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(p), 20000);
    }

    // A run started, then "volcan" and its links filed by the link assistant into a folder of
    // their own, the assistant put away.
    void startAndFileVolcanoLinks() {
        start();
        g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
        // As the start routine gives it to the main window.
        main->m_OngletWnd = new frmOnglet(main, *main);
        search(QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), Volcano);
        clickLinksButton(main);
        ASSERT_TRUE(main->m_OngletWnd->isVisible());
        clickShown(main->m_OngletWnd->cmdPanierAdd);
        main->m_OngletWnd->hide();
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

// A document filed without a place (as the link assistant files its folders) reopens at its
// text's top, its first paragraph in view, even after another search left hits of its own.
TEST_F(ArchivesByHand, ADocumentFiledWithoutAPlaceReopensAtItsTextsTopAfterAnotherSearch) {
    start();
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
    frmPanier::instance()->AddDocument(g_ContentBase->GetDocument(Volcano), -1, -1);
    searchFor(main, QStringLiteral("océan"));
    ASSERT_EQ(main->DocumentID(), Ocean);
    reopenFiledVolcano();
    if (HasFatalFailure())
        return;
    expectVolcanosTextAtItsTop();
}

// A search's result filed with the add button, the result list put away with F9, is filed as
// the reader met it: at its text's top, where its result row opened it, not at the place the
// keyword's link named. So it reopens after another search, and in the next run.
TEST_F(ArchivesByHand, AFiledResultReopensAtItsTextsTopAfterAnotherSearchAndInTheNextRun) {
    const QString file = dir.filePath(QStringLiteral("volcans.qz"));
    start();
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    outside::MvPane* pane = main->mvArticle->ScrollingPane();
    const int resultTop = pane->verticalScrollBar()->value();
    expectVolcanosTextAtItsTop();
    QTest::keyClick(main, Qt::Key_F9);
    clickAdd();
    if (HasFatalFailure())
        return;
    searchFor(main, QStringLiteral("océan"));
    ASSERT_EQ(main->DocumentID(), Ocean);
    reopenFiledVolcano();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(pane->verticalScrollBar()->value(), resultTop);
    expectVolcanosTextAtItsTop();

    // Saved, then found again by the next run.
    frmPanier* panier = frmPanier::instance();
    files.saveAnswer = file;
    panier->tlist->setFocus();
    QTest::keyClick(panier->tlist, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFileInfo::exists(file));
    end();
    if (HasFatalFailure())
        return;
    start();
    reopenFiledVolcano();
    if (HasFatalFailure())
        return;
    expectVolcanosTextAtItsTop();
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

// « Mes archives » opened by its button takes the keyboard, and keeps it once a row clicked
// has opened its document in the main window: Esc, pressed where the keyboard is, closes it.
TEST_F(ArchivesByHand, OpenedByAClickAndAfterARowOpenedItKeepsTheKeyboard) {
    RUN_ON_AN_X_DISPLAY();
    start();
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickAdd();
    search(QString::fromUtf8("océan"));
    ASSERT_EQ(main->DocumentID(), Ocean);
    ASSERT_NO_FATAL_FAILURE(openArchivesOnADesktop());
    frmPanier* p = frmPanier::instance();

    ASSERT_EQ(rowTexts(p), QStringList{QStringLiteral("Volcan")});
    clickShown(p->tlist->viewport(), rowCentre(p->tlist, 0));
    ASSERT_EQ(main->DocumentID(), Volcano);
    EXPECT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(p), 20000);
    keyWhereTheKeyboardIs(Qt::Key_Escape);
    EXPECT_FALSE(p->isVisible());
}

// The link assistant files an article's linked documents into a folder of their own, closed;
// the search menu's "dans mes archives" then finds a word of one of them, paints its row and
// opens the folder so that the row shows.
TEST_F(ArchivesByHand, TheSearchInTheArchivesFindsWhatTheLinkAssistantFiledInAFolder) {
    ASSERT_NO_FATAL_FAILURE(startAndFileVolcanoLinks());
    // As the start routine gives it to the main window.
    main->m_searchWnd = new frmSearchIn(main, *main);
    frmPanier* panier = frmPanier::instance();
    outside::TList* tree = panier->tlist;
    ASSERT_GT(tree->listCount(), 1);
    ASSERT_EQ(panier->Folder()->DocumentCount(), 0); // nothing in the root
    ASSERT_FALSE(tree->expanded(0));

    // The search menu, by the mouse: its archives row, then a word typed and Enter.
    QWindow* win = main->windowHandle();
    const QPoint onButton = main->cmdFind->mapTo(main, main->cmdFind->rect().center());
    QTest::mouseMove(win, onButton);
    QTest::mousePress(win, Qt::LeftButton, {}, onButton);
    QTest::mouseRelease(win, Qt::LeftButton, {}, onButton);
    tlmDynMenu* menu = main->ppFind;
    ASSERT_TRUE(menu->isVisible());
    int row = -1;
    for (int i = 0; i < menu->count(); ++i)
        if (menu->Caption(i) == QStringLiteral("dans mes archives"))
            row = i;
    ASSERT_GE(row, 0);
    clickMenuRow(menu, row);
    frmSearchIn* prompt = main->m_searchWnd;
    ASSERT_TRUE(prompt->isVisible());
    EXPECT_TRUE(panier->isVisible());
    QTest::keyClicks(prompt->txtSearch, QStringLiteral("chlorophylle"));
    QTest::keyClick(prompt->txtSearch, Qt::Key_Return);

    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    QStringList painted;
    for (int r = 0; r < tree->listCount(); ++r)
        if (tree->itemBackColor(r) == frmPanier::kHitBack)
            painted << tree->itemText(r).trimmed();
    EXPECT_EQ(painted, QStringList{QStringLiteral("Photosynthèse")});
    EXPECT_TRUE(tree->expanded(0));
    ASSERT_GE(tree->listIndex(), 0);
    EXPECT_EQ(tree->itemText(tree->listIndex()).trimmed(), QStringLiteral("Photosynthèse"));
    // On screen: the painted row is among the rows shown.
    bool shown = false;
    for (int k = 0; k < tree->shownCount(); ++k)
        shown = shown || tree->shownRow(k) == tree->listIndex();
    EXPECT_TRUE(shown);
}

// An archive file made on another base: this run shows what it can, changes nothing, and at
// its end leaves the file as it was.
TEST_F(ArchivesByHand, ARunThatChangesNothingLeavesAnArchiveOfAnotherBaseAsItWas) {
    const QString file = dir.filePath(QStringLiteral("autre base.qz"));
    const QByteArray bytes =
        R"({"format":"talmora-archive/1","title":"Mes volcans","documents":[{"id":2001},)"
        R"({"id":424242,"context":7}],"folders":[{"type":6,"name":"Ailleurs",)"
        R"("documents":[{"id":424243}]}]})";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The last archive of an earlier run.
    g_ContentBase = std::make_shared<outside::ContentBase>(sampleFolder);
    g_ContentBase->SaveSetting(outside::kUserRoot, frmPanier::kSettingFile1, file);
    g_ContentBase.reset();
    start();
    frmPanier* panier = frmPanier::instance();
    EXPECT_EQ(panier->txtTitle->text(), QStringLiteral("Mes volcans"));
    EXPECT_EQ(rowTexts(panier),
              (QStringList{QStringLiteral("Ailleurs"), QStringLiteral("Volcan")}));
    // The reader looks at an article, opens the archives and closes them.
    search(QStringLiteral("océan"));
    QTest::mouseClick(main->cmdPanier, Qt::LeftButton, {}, main->cmdPanier->rect().center());
    ASSERT_TRUE(panier->isVisible());
    panier->close();
    end();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(files.asked.isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

// What the link assistant filed into a folder of its own goes out with the archives' print
// and export, also with nothing at the root; once a document is filed at the root too, every
// folder's documents go out, in the order of the tree: the folders' first, then the root's.
TEST_F(ArchivesByHand, PrintAndExportTakeTheDocumentsOfEveryFolder) {
    ASSERT_NO_FATAL_FAILURE(startAndFileVolcanoLinks());
    const std::shared_ptr<outside::ArchiveFolder> root = frmPanier::instance()->Folder();
    ASSERT_EQ(root->DocumentCount(), 0);
    ASSERT_EQ(root->FolderCount(), 1);
    const std::shared_ptr<outside::ArchiveFolder> folder = root->Folder(0);
    QStringList filed;
    for (qint32 i = 0; i < folder->Count(); ++i)
        filed << folder->ItemTitle(i);
    ASSERT_TRUE(filed.contains(QStringLiteral("Photosynthèse"))) << filed.join('|').toStdString();
    frmPanier::instance()->hide();

    // "Outils", then "Imprimer" or "Exporter": what the dialog offers, and in the export
    // dialog the option `kind` clicked and "Exporter" with a file chosen.
    QMap<int, bool> offered;
    const auto viaTools = [&](int row, int kind, const QString& file) {
        offered.clear();
        files.saveAnswer = file;
        host::ScriptedModalRunner dialogs([&](QWidget* w) {
            if (auto* d = qobject_cast<frmPrint*>(w)) {
                for (int k : {6, 7, 8, 9})
                    offered[k] = d->optPrint[size_t(k)]->Enabled();
                return 1;
            }
            if (auto* d = qobject_cast<frmExport*>(w)) {
                d->show();
                QApplication::setActiveWindow(d);
                for (int k : {6, 7})
                    offered[k] = d->optExport[size_t(k)]->Enabled();
                if (d->optExport[size_t(kind)]->Enabled()) {
                    clickShown(d->optExport[size_t(kind)]);
                    clickShown(d->cmdExport);
                }
                return 1;
            }
            return runner.run(w);
        });
        host::ServiceOverride<host::ModalRunner> use(dialogs);
        chooseMenuRow(main, main->cmdTool, main->ppTool, row);
    };
    const QMap<int, bool> all{{6, true}, {7, true}, {8, true}, {9, true}};
    viaTools(0, 0, QString());
    EXPECT_EQ(offered, all) << "print, folders only";

    const QString list = dir.filePath(QStringLiteral("liste.txt"));
    viaTools(1, 6, list);
    EXPECT_EQ(offered, (QMap<int, bool>{{6, true}, {7, true}})) << "export, folders only";
    QStringList lines = QString::fromUtf8(fileBytes(list)).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.takeFirst().startsWith(QStringLiteral("Contenu du dossier")));
    EXPECT_EQ(lines, filed);

    // "Océan" filed at the root with the add button.
    search(QStringLiteral("océan"));
    ASSERT_EQ(main->DocumentID(), Ocean);
    clickAdd();
    ASSERT_EQ(root->DocumentCount(), 1);
    frmPanier::instance()->hide();
    const QString texts = dir.filePath(QStringLiteral("textes.rtf"));
    viaTools(1, 7, texts);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    const QString text = rtfText(texts);
    const auto photosynthesis = text.indexOf(QStringLiteral("chlorophylle"));
    // "Océan" is in the folder too; the root's own copy comes last.
    const auto ocean = text.lastIndexOf(QStringLiteral("Les océans couvrent"));
    EXPECT_GE(photosynthesis, 0) << text.toStdString();
    EXPECT_GT(ocean, photosynthesis) << text.toStdString();
}

// An archive file too large to read at start-up is read on a thread of its own. While that
// read waits its turn (a slow disc), the reader starts; what the reader asks of the archive
// first still sees the archive, not an empty one: the "Rechercher" menu offers "dans mes
// archives", "Imprimer" its options of the archive, Alt+F11 the almanac's quote of its title.
TEST_F(ArchivesByHand, WhatTheReaderAsksFirstSeesALargeArchiveStillBeingRead) {
    const QString file = dir.filePath(QStringLiteral("grand.qz"));
    QByteArray bytes =
        R"({"format":"talmora-archive/1","title":"plume vert","documents":[{"id":2001},)"
        R"({"id":2002}]})";
    // Blanks enough to make it a large file.
    bytes.insert(bytes.size() - 1, QByteArray(300 * 1024, ' '));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    g_ContentBase = std::make_shared<outside::ContentBase>(sampleFolder);
    g_ContentBase->SaveSetting(outside::kUserRoot, frmPanier::kSettingFile1, file);
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
    g_ContentBase.reset();

    const struct {
        const char* request;
        std::function<bool()> asks; // true when it saw the archive
    } requests[] = {
        {"the search menu",
         [&] {
             openMenuByMouse(main, main->cmdFind, main->ppFind);
             bool offered = false;
             for (int i = 0; i < main->ppFind->count(); ++i)
                 offered =
                     offered || main->ppFind->Caption(i) == QStringLiteral("dans mes archives");
             QTest::keyClick(main->ppFind, Qt::Key_Escape);
             return offered;
         }},
        {"Imprimer",
         [&] {
             QMap<int, bool> offered;
             host::ScriptedModalRunner dialogs([&](QWidget* w) {
                 auto* d = qobject_cast<frmPrint*>(w);
                 if (!d)
                     return runner.run(w);
                 for (int k : {6, 7, 8, 9})
                     offered[k] = d->optPrint[size_t(k)]->Enabled();
                 return 1;
             });
             host::ServiceOverride<host::ModalRunner> use(dialogs);
             chooseMenuRow(main, main->cmdTool, main->ppTool, 0);
             // « Média(s) » is not offered: neither article has a medium of its own to print.
             return offered == QMap<int, bool>{{6, true}, {7, true}, {8, false}, {9, true}};
         }},
        {"Alt+F11",
         [&] {
             main->ephAccueil->setMode(0);
             QApplication::setActiveWindow(main);
             QWidget* focus = main->focusWidget() ? main->focusWidget() : main.data();
             QTest::keyClick(focus, Qt::Key_F11, Qt::AltModifier);
             return main->ephAccueil->mode() == 1;
         }},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.request);
        {
            testing_support::BusyThreadPool busy(&frmPanier::readingPool());
            start();
            frmPanier* panier = frmPanier::instance();
            ASSERT_EQ(panier->tlist->listCount(), 0) << "read at once";
            EXPECT_TRUE(r.asks());
            // The archives window follows the archive the request took in.
            EXPECT_EQ(panier->txtTitle->text(), QStringLiteral("plume vert"));
            EXPECT_EQ(rowTexts(panier),
                      (QStringList{QStringLiteral("Volcan"), QStringLiteral("Océan")}));
            end();
        }
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    }
    // Read and left alone, the file stays as it was.
    EXPECT_EQ(fileBytes(file), bytes);
}

// "Enregistrer" and "Ouvrir" of "Mes archives" start in the user's documents folder, never in
// the folder the program was started from; once a file was saved or opened, in its folder.
TEST_F(ArchivesByHand, SaveAndOpenStartInTheDocumentsFolderThenInTheLastOneUsed) {
    start();
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickAdd();
    mainwindow_test::clickShown(main->cmdPanier);
    frmPanier* panier = frmPanier::instance();
    ASSERT_TRUE(panier->isVisible());
    QApplication::setActiveWindow(panier);
    const QString documents = host::userDocumentsFolder();

    // Both dialogs cancelled; the question before the archive is dropped answered « Non ».
    host::ScriptedModalRunner sayNo([](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w))
            m->ReturnValue = host::ResultNo;
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> useNo(sayNo);
    const QString title = panier->txtTitle->text();
    mainwindow_test::clickShown(panier->cmdSave);
    EXPECT_EQ(files.proposedPath, QDir(documents).filePath(title));
    mainwindow_test::clickShown(panier->cmdOuvrir);
    EXPECT_EQ(files.openFolder, documents);
    EXPECT_EQ(files.asked,
              (QStringList{QStringLiteral("Enregistrer sous"), QStringLiteral("Ouvrir")}));

    // Saved into a folder of the test's: the next dialogs start there.
    const QString saved = dir.filePath(QStringLiteral("volcans.qz"));
    files.saveAnswer = saved;
    mainwindow_test::clickShown(panier->cmdSave);
    ASSERT_TRUE(QFileInfo::exists(saved));
    mainwindow_test::clickShown(panier->cmdOuvrir);
    EXPECT_EQ(files.openFolder, dir.path());
    panier->txtTitle->setText(QStringLiteral("autre"));
    files.saveAnswer.clear();
    mainwindow_test::clickShown(panier->cmdSave);
    EXPECT_EQ(files.proposedPath, QDir(dir.path()).filePath(QStringLiteral("autre")));
}

// « Nouveau » and « Ouvrir » clicked while a notice is on screen (the DVD edition's video,
// opened from the result list): the question waits for the reader, past the notice's four
// seconds, alone on screen, and « Oui » clicked saves the archive before it is dropped.
TEST_F(ArchivesByHand, AQuestionAskedUnderANoticeWaitsAndOuiSavesTheArchiveFirst) {
    const struct {
        const char* button;
        QString question;
        QStringList dialogs; // what the file dialogs asked, the save's first
        QStringList rowsAfter;
    } cases[] = {
        {"Nouveau",
         QStringLiteral("Voulez-vous enregistrer ce dossier et en créer un nouveau ?"),
         {QStringLiteral("Enregistrer sous")},
         {}},
        // The open dialog cancelled: the archive, saved, stays.
        {"Ouvrir",
         QStringLiteral("Voulez-vous enregistrer ce dossier avant d'en ouvrir un autre ?"),
         {QStringLiteral("Enregistrer sous"), QStringLiteral("Ouvrir")},
         {QStringLiteral("Volcan")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const QString file = dir.filePath(QStringLiteral("%1.qz").arg(QLatin1String(c.button)));
        // The notice's countdown moves only when the test says: the clicks below come well
        // within its four seconds, however busy the machine.
        core_test::VirtualTimers timers;
        // The run ends while its timers are still the virtual ones.
        const auto ended = qScopeGuard([&] {
            if (main)
                end();
        });
        start();
        g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
        searchFor(main, QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), Volcano);
        clickAdd();
        clickResultRow(main, QStringLiteral("Éruption en haute définition (fichier absent)"));
        const QStringList notice{QStringLiteral(
            "Ce document n'est disponible que dans la version DVD-Rom du CD-Talmora")};
        ASSERT_EQ(shownNotices(), notice);
        clickShown(main->cmdPanier);
        frmPanier* panier = frmPanier::instance();
        ASSERT_TRUE(panier->isVisible());
        ASSERT_EQ(rowTexts(panier), QStringList{QStringLiteral("Volcan")});
        ASSERT_EQ(shownNotices(), notice);

        QStringList onScreen;
        bool stillAsked = false;
        host::ScriptedModalRunner reader([&](QWidget* w) {
            auto* m = qobject_cast<frmMessage*>(w);
            if (!m)
                return 0;
            m->show();
            onScreen = shownNotices();
            timers.advance(10000);
            stillAsked = m->isVisible();
            tlmSimpleButton* yes = shownButton(m, QStringLiteral("Oui"));
            EXPECT_NE(yes, nullptr);
            if (yes)
                clickShown(yes);
            return 0;
        });
        host::ServiceOverride<host::ModalRunner> useReader(reader);
        files.asked.clear();
        files.saveAnswer = file;
        clickShown(QLatin1String(c.button) == QLatin1String("Nouveau") ? panier->cmdNouveau
                                                                       : panier->cmdOuvrir);
        EXPECT_EQ(reader.count(), 1);
        EXPECT_EQ(onScreen, QStringList{c.question});
        EXPECT_TRUE(stillAsked);
        EXPECT_EQ(files.asked, c.dialogs);
        EXPECT_EQ(rowTexts(panier), c.rowsAfter);
        // What was gathered is in the file.
        const auto saved = g_ContentBase->NewArchiveFolder();
        ASSERT_NO_THROW(saved->Open(file));
        ASSERT_EQ(saved->DocumentCount(), 1);
        EXPECT_EQ(saved->ItemID(0), Volcano);
    }
}

// On a desktop, « Nouveau » asks its question in a window the window system activates; Enter,
// typed where the keyboard is, answers « Oui »: the archive is saved, not dropped.
TEST_F(ArchivesByHand, EnterOnTheQuestionOfNouveauOnADesktopSavesTheArchive) {
    RUN_ON_AN_X_DISPLAY();
    const QString file = dir.filePath(QStringLiteral("volcans.qz"));
    start();
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickAdd();
    ASSERT_NO_FATAL_FAILURE(openArchivesOnADesktop());
    frmPanier* panier = frmPanier::instance();
    ASSERT_EQ(rowTexts(panier), QStringList{QStringLiteral("Volcan")});

    // The program's own modal loop shows the question; the reader presses Enter once the
    // window system has given it the keyboard.
    QString asked, keyboard;
    struct Desktop : host::ModalRunner {
        std::function<void(QWidget*)> act;
        int run(QWidget* w) override {
            QTimer::singleShot(0, w, [this, w] { act(w); });
            return host::ModalRunner::run(w);
        }
    } desktop;
    desktop.act = [&](QWidget* w) {
        const QPointer<QWidget> shown = w;
        EXPECT_EVENTUALLY(shown && QApplication::activeWindow() == shown, 20000);
        if (auto* m = qobject_cast<frmMessage*>(w))
            asked = m->lbl->text();
        if (auto* button = qobject_cast<tlmSimpleButton*>(QApplication::focusWidget()))
            keyboard = button->Caption();
        keyWhereTheKeyboardIs(Qt::Key_Return);
        // A key that answered nothing leaves the question up: closed, so that the test ends.
        if (shown && shown->isVisible())
            shown->hide();
    };
    host::ServiceOverride<host::ModalRunner> useDesktop(desktop);
    files.saveAnswer = file;
    clickShown(panier->cmdNouveau);
    EXPECT_EQ(asked, QStringLiteral("Voulez-vous enregistrer ce dossier et en créer un nouveau ?"));
    // On no button, or on « Oui ».
    EXPECT_TRUE(keyboard.isEmpty() || keyboard == QStringLiteral("Oui")) << keyboard.toStdString();
    EXPECT_EQ(files.asked, QStringList{QStringLiteral("Enregistrer sous")});
    ASSERT_TRUE(QFileInfo::exists(file));
    const auto saved = g_ContentBase->NewArchiveFolder();
    saved->Open(file);
    EXPECT_EQ(saved->DocumentCount(), 1);
}

namespace {

const QString kQuitQuestion = QStringLiteral(
    "Voulez-vous enregistrer le dossier « Dossier Sans Titre » de Mes archives avant de quitter "
    "?");

// Where a person clicks to reach tree row `row` (an index of the tree): its place among the
// rows shown.
QPoint treeRowCentre(const outside::TList* tree, int row) {
    for (int k = 0; k < tree->shownCount(); ++k)
        if (tree->shownRow(k) == row)
            return rowCentre(tree, k);
    ADD_FAILURE() << "row " << row << " is not shown";
    return {};
}

} // namespace

// « volcan », the add button, and the main window closed as Alt+F4 closes it: the reader is
// asked first. « Annuler », by a click or Échap, and « Oui » whose save dialog was cancelled
// keep the reader open with its archive; « Oui » and a file end it, and the next run reopens
// that file; « Non » ends it and writes nothing.
TEST_F(ArchivesByHand, QuittingWithANewArchiveAsksFirstAndAnnulerKeepsTheReader) {
    // The question takes the keyboard as on a desktop: Échap and « O » reach it there.
    RUN_ON_AN_X_DISPLAY();
    start();
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickAdd();
    frmPanier* panier = frmPanier::instance();
    PersonAtTheMessages person;
    const auto closeTheMainWindow = [&](PersonAtTheMessages::Act answer) {
        person.texts.clear();
        person.acts = {std::move(answer)};
        files.asked.clear();
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    const struct {
        const char* name;
        PersonAtTheMessages::Act answer;
        QStringList dialogs;
    } stays[] = {
        {"Annuler clicked", clickAnswer(QStringLiteral("Annuler")), {}},
        {"Échap", keyAnswer(Qt::Key_Escape), {}},
        {"Oui, the save dialog cancelled",
         clickAnswer(QStringLiteral("Oui")),
         {QStringLiteral("Enregistrer sous")}},
    };
    files.saveAnswer.clear();
    for (const auto& s : stays) {
        SCOPED_TRACE(s.name);
        closeTheMainWindow(s.answer);
        EXPECT_EQ(person.texts, QStringList{kQuitQuestion});
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(files.asked, s.dialogs);
        ASSERT_EQ(frmPanier::instance(), panier);
        EXPECT_EQ(rowTexts(panier), QStringList{QStringLiteral("Volcan")});
        EXPECT_TRUE(panier->Folder()->Modified());
    }
    // The reader goes on, and files one more document.
    search(QString::fromUtf8("océan"));
    ASSERT_EQ(main->DocumentID(), Ocean);
    clickAdd();

    // « Oui » by its key, and a file: the run ends, the file holds both.
    const QString file = dir.filePath(QStringLiteral("volcans.qz"));
    files.saveAnswer = file;
    closeTheMainWindow(keyAnswer(Qt::Key_O));
    EXPECT_EQ(person.texts, QStringList{kQuitQuestion});
    EXPECT_EQ(files.asked, QStringList{QStringLiteral("Enregistrer sous")});
    EXPECT_FALSE(main);
    EXPECT_TRUE(QFileInfo::exists(file));

    // The next run reopens it; a new archive filed there and « Non »: the run ends, nothing
    // written, the file as it was.
    start();
    panier = frmPanier::instance();
    EXPECT_EQ(panier->txtTitle->text(), QStringLiteral("volcans"));
    EXPECT_EQ(rowTexts(panier),
              (QStringList{QStringLiteral("Volcan"), QString::fromUtf8("Océan")}));
    const QByteArray saved = fileBytes(file);
    clickShown(main->cmdPanier);
    ASSERT_TRUE(panier->isVisible());
    QApplication::setActiveWindow(panier);
    clickShown(panier->cmdNouveau);
    ASSERT_EQ(panier->tlist->listCount(), 0);
    panier->hide();
    QApplication::setActiveWindow(main);
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickAdd();
    closeTheMainWindow(clickAnswer(QStringLiteral("Non")));
    EXPECT_EQ(person.texts, QStringList{kQuitQuestion});
    EXPECT_TRUE(files.asked.isEmpty());
    EXPECT_FALSE(main);
    EXPECT_EQ(fileBytes(file), saved);
}

// « Nouveau » and « Ouvrir » on an archive never saved ask « Oui / Non / Annuler »: Échap,
// Ctrl+W, the question's × and « Annuler » change nothing; « Non » drops the archive (for
// « Ouvrir », once a file is chosen: here the open dialog is cancelled); « Oui » saves it
// first, and « Oui » whose save dialog is cancelled changes nothing either.
TEST_F(ArchivesByHand, TheQuestionOfNouveauAndOuvrirBacksOutOnEchapCtrlWTheCloseButtonAndAnnuler) {
    // The question takes the keyboard as on a desktop: the keys reach it there.
    RUN_ON_AN_X_DISPLAY();
    const QString saveAs = QStringLiteral("Enregistrer sous"), open = QStringLiteral("Ouvrir");
    const QStringList volcano{QStringLiteral("Volcan")};
    const PersonAtTheMessages::Act ctrlW = [](frmMessage*) {
        keyWhereTheKeyboardIs(Qt::Key_W, Qt::ControlModifier);
    };
    const PersonAtTheMessages::Act closeButton = [](frmMessage* m) {
        QTest::mouseClick(m->windowHandle(), Qt::LeftButton, {},
                          m->titleBar.buttonRect(1).center());
    };
    const struct {
        const char* name;
        PersonAtTheMessages::Act answer;
        bool fileChosen;        // the save dialog's answer: a file, or Annuler
        QStringList dialogs[2]; // what the file dialogs asked, for Nouveau and for Ouvrir
        QStringList rows[2];    // the rows after
    } cases[] = {
        {"Échap", keyAnswer(Qt::Key_Escape), true, {{}, {}}, {volcano, volcano}},
        {"Ctrl+W", ctrlW, true, {{}, {}}, {volcano, volcano}},
        {"the close button", closeButton, true, {{}, {}}, {volcano, volcano}},
        {"Annuler", clickAnswer(QStringLiteral("Annuler")), true, {{}, {}}, {volcano, volcano}},
        {"Non", clickAnswer(QStringLiteral("Non")), true, {{}, {open}}, {{}, volcano}},
        {"Oui, then a file",
         clickAnswer(QStringLiteral("Oui")),
         true,
         {{saveAs}, {saveAs, open}},
         {{}, volcano}},
        {"Oui, then Annuler in the save dialog",
         clickAnswer(QStringLiteral("Oui")),
         false,
         {{saveAs}, {saveAs}},
         {volcano, volcano}},
    };
    for (const auto& c : cases) {
        for (int b = 0; b < 2; ++b) {
            const char* button = b == 0 ? "Nouveau" : "Ouvrir";
            SCOPED_TRACE(std::string(c.name) + ", " + button);
            const QString file = dir.filePath(QStringLiteral("%1-%2.qz").arg(c.name).arg(b));
            start();
            g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
            search(QStringLiteral("volcan"));
            ASSERT_EQ(main->DocumentID(), Volcano);
            clickAdd();
            ASSERT_NO_FATAL_FAILURE(openArchivesOnADesktop());
            frmPanier* panier = frmPanier::instance();
            ASSERT_EQ(rowTexts(panier), volcano);

            PersonAtTheMessages person;
            person.acts = {c.answer};
            files.asked.clear();
            files.saveAnswer = c.fileChosen ? file : QString();
            files.openAnswer.clear();
            clickShown(b == 0 ? panier->cmdNouveau : panier->cmdOuvrir);
            EXPECT_EQ(person.texts.size(), 1);
            EXPECT_EQ(files.asked, c.dialogs[b]);
            EXPECT_EQ(rowTexts(panier), c.rows[b]);
            const bool saved = c.dialogs[b].contains(saveAs) && c.fileChosen;
            EXPECT_EQ(QFileInfo::exists(file), saved);
            if (saved) {
                const auto archive = g_ContentBase->NewArchiveFolder();
                ASSERT_NO_THROW(archive->Open(file));
                EXPECT_EQ(archive->DocumentCount(), 1);
            }
            // Kept as it was: still unsaved, the quit question still to come.
            if (c.rows[b] == volcano && !saved) {
                EXPECT_TRUE(panier->Folder()->Modified());
            }
            ASSERT_NO_FATAL_FAILURE(end());
        }
    }
}

// A saved archive whose title the reader typed anew, kept by « AutoSave » (its documents in
// its file, the title in the working copy): « Nouveau » and « Ouvrir » ask as quitting
// would, and « Annuler » leaves the typed title, the rows and the working copy as they were.
TEST_F(ArchivesByHand, TheQuestionOfNouveauAndOuvrirIsAskedForATitleTypedOverTheSavedOne) {
    const QString laves = QStringLiteral("Mes laves");
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b == 0 ? "Nouveau" : "Ouvrir");
        const QString file = dir.filePath(QStringLiteral("mesvolcans%1.qz").arg(b));
        start();
        search(QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), Volcano);
        clickAdd();
        ASSERT_NO_FATAL_FAILURE(openArchivesAndSaveThemAs(file));
        frmPanier* panier = frmPanier::instance();
        mainwindow_test::typeOver(panier->txtTitle, laves);
        ASSERT_EQ(panier->txtTitle->text(), laves);
        // The title typed is kept soon after, in the working copy.
        ASSERT_EVENTUALLY_EQ(
            g_ContentBase->GetSetting(outside::kUserRoot, frmPanier::kSettingFile1),
            frmPanier::workingCopyPath(), 30000);
        ASSERT_FALSE(panier->Folder()->Modified());

        PersonAtTheMessages person;
        person.acts = {clickAnswer(QStringLiteral("Annuler"))};
        files.asked.clear();
        clickShown(b == 0 ? panier->cmdNouveau : panier->cmdOuvrir);
        EXPECT_EQ(person.texts.size(), 1);
        EXPECT_TRUE(files.asked.isEmpty());
        EXPECT_EQ(panier->txtTitle->text(), laves);
        EXPECT_EQ(rowTexts(panier), QStringList{QStringLiteral("Volcan")});
        EXPECT_TRUE(QFileInfo::exists(frmPanier::workingCopyPath()));
        EXPECT_EQ(g_ContentBase->GetSetting(outside::kUserRoot, frmPanier::kSettingFile1),
                  frmPanier::workingCopyPath());
        // « Non » then: what the reader said, the typed title goes with the archive.
        person.acts = {clickAnswer(QStringLiteral("Non"))};
        if (b == 0) {
            clickShown(panier->cmdNouveau);
            EXPECT_EQ(person.texts.size(), 2);
            EXPECT_EQ(panier->txtTitle->text(), frmPanier::kUntitled);
            EXPECT_FALSE(QFileInfo::exists(frmPanier::workingCopyPath()));
        }
        ASSERT_NO_FATAL_FAILURE(end());
    }
}

// The same after the reader was killed and started again from the working copy: once « AutoSave »
// has written the next change to the file, the typed title is still asked about.
TEST_F(ArchivesByHand, ATitleTypedOverTheSavedOneIsStillAskedAboutAfterTheNextStart) {
    const QString laves = QStringLiteral("Mes laves");
    const QString file = dir.filePath(QStringLiteral("mesvolcans.qz"));
    start();
    search(QStringLiteral("volcan"));
    clickAdd();
    ASSERT_NO_FATAL_FAILURE(openArchivesAndSaveThemAs(file));
    frmPanier* panier = frmPanier::instance();
    mainwindow_test::typeOver(panier->txtTitle, laves);
    ASSERT_EVENTUALLY_EQ(g_ContentBase->GetSetting(outside::kUserRoot, frmPanier::kSettingFile1),
                         frmPanier::workingCopyPath(), 30000);
    // The reader killed here: the working copy and « File1 » are left as they are now.
    const QString left = dir.filePath(QStringLiteral("left.qz"));
    ASSERT_TRUE(QFile::copy(frmPanier::workingCopyPath(), left));
    files.saveAnswer.clear();
    ASSERT_NO_FATAL_FAILURE(end());
    QFile::remove(frmPanier::workingCopyPath());
    ASSERT_TRUE(QFile::rename(left, frmPanier::workingCopyPath()));
    outside::ContentBase(sampleFolder)
        .SaveSetting(outside::kUserRoot, frmPanier::kSettingFile1, frmPanier::workingCopyPath());

    start();
    panier = frmPanier::instance();
    ASSERT_EQ(panier->txtTitle->text(), laves);
    QApplication::setActiveWindow(main);
    search(QString::fromUtf8("océan"));
    clickAdd();
    ASSERT_EVENTUALLY_EQ(mainwindow_test::archiveTitlesIn(file).size(), 2, 30000);
    ASSERT_EVENTUALLY(!panier->Folder()->Modified(), 30000);

    mainwindow_test::clickShown(main->cmdPanier);
    QApplication::setActiveWindow(panier);
    PersonAtTheMessages person;
    person.acts = {clickAnswer(QStringLiteral("Annuler"))};
    clickShown(panier->cmdNouveau);
    EXPECT_EQ(person.texts.size(), 1);
    EXPECT_EQ(panier->txtTitle->text(), laves);
    ASSERT_NO_FATAL_FAILURE(end());
}

// « AutoSave » turned off in the options (« Conserver les requêtes et vos archives » › non ›
// Valider) while the working copy keeps an archive never saved, or the title typed over a
// saved one: the copy goes at once, and nothing names it; the end of the run leaves none.
TEST_F(ArchivesByHand, TurningAutoSaveOffDropsTheWorkingCopy) {
    for (const bool savedFirst : {false, true}) {
        SCOPED_TRACE(savedFirst ? "saved, then retitled" : "never saved");
        start();
        search(QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), Volcano);
        clickAdd();
        frmPanier* panier = frmPanier::instance();
        if (savedFirst) {
            ASSERT_NO_FATAL_FAILURE(
                openArchivesAndSaveThemAs(dir.filePath(QStringLiteral("mesvolcans.qz"))));
            mainwindow_test::typeOver(panier->txtTitle, QStringLiteral("Mes laves"));
            panier->hide();
            QApplication::setActiveWindow(main);
        }
        ASSERT_EVENTUALLY(QFileInfo::exists(frmPanier::workingCopyPath()), 30000);

        int dialogs = 0;
        host::ScriptedModalRunner runner([&](QWidget* w) {
            if (auto* d = qobject_cast<frmOptions*>(w)) {
                ++dialogs;
                d->show();
                QApplication::setActiveWindow(d);
                clickShown(d->optSave[1]);
                clickShown(d->cmdSave);
            }
            return 1;
        });
        {
            host::ServiceOverride<host::ModalRunner> use(runner);
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : main.data(), Qt::Key_F4);
        }
        ASSERT_EQ(dialogs, 1);
        EXPECT_FALSE(QFileInfo::exists(frmPanier::workingCopyPath()));
        EXPECT_EQ(g_ContentBase->GetSetting(outside::kUserRoot, frmPanier::kSettingFile1),
                  QString());
        EXPECT_EQ(rowTexts(panier), QStringList{QStringLiteral("Volcan")});
        ASSERT_NO_FATAL_FAILURE(end());
        EXPECT_FALSE(QFileInfo::exists(frmPanier::workingCopyPath()));
        core_test::userSettings().clear();
    }
}

// A saved archive whose typed title the working copy cannot take (the disc refuses it; here
// a folder stands where the copy goes): the next start still opens the archive's file, with
// what « AutoSave » wrote to it.
TEST_F(ArchivesByHand, ASavedArchiveWhoseWorkingCopyCannotBeWrittenReopensAtTheNextStart) {
    const QString file = dir.filePath(QStringLiteral("mesvolcans.qz"));
    const QStringList both{QStringLiteral("Volcan"), QString::fromUtf8("Océan")};
    start();
    QFile::remove(frmPanier::workingCopyPath());
    ASSERT_TRUE(QDir().mkpath(frmPanier::workingCopyPath()));
    const auto dropTheFolder =
        qScopeGuard([] { QDir(frmPanier::workingCopyPath()).removeRecursively(); });
    search(QStringLiteral("volcan"));
    clickAdd();
    ASSERT_NO_FATAL_FAILURE(openArchivesAndSaveThemAs(file));
    frmPanier* panier = frmPanier::instance();
    mainwindow_test::typeOver(panier->txtTitle, QStringLiteral("Mes laves"));
    panier->hide();
    QApplication::setActiveWindow(main);
    search(QString::fromUtf8("océan"));
    clickAdd();
    ASSERT_EVENTUALLY_EQ(mainwindow_test::archiveTitlesIn(file), both, 30000);
    EXPECT_EQ(g_ContentBase->GetSetting(outside::kUserRoot, frmPanier::kSettingFile1), file);
    // The end asks for a file of its own for the typed title: cancelled.
    files.saveAnswer.clear();
    ASSERT_NO_FATAL_FAILURE(end());

    start();
    panier = frmPanier::instance();
    EXPECT_EQ(panier->txtTitle->text(), QStringLiteral("mesvolcans"));
    EXPECT_EQ(rowTexts(panier), both);
    EXPECT_EQ(panier->Folder()->FileName(), file);
}

// The working copy named for the next start cannot be read: one that still names its
// archive's file gives way to that file without a word; one that names nothing readable is
// said, and forgotten.
TEST_F(ArchivesByHand, AWorkingCopyThatCannotBeReadFallsBackToItsFileOrIsSaid) {
    const QString file = dir.filePath(QStringLiteral("mesvolcans.qz"));
    start();
    search(QStringLiteral("volcan"));
    clickAdd();
    ASSERT_NO_FATAL_FAILURE(openArchivesAndSaveThemAs(file));
    ASSERT_NO_FATAL_FAILURE(end());
    const QString copy = frmPanier::workingCopyPath();
    const struct {
        const char* name;
        QByteArray bytes;
        bool fallsBack;
    } cases[] = {
        {"names its file, a document unreadable",
         R"({"format":"talmora-archive/1","title":"Mes laves","saved":{"file":")" + file.toUtf8() +
             R"(","title":"mesvolcans"},"documents":[{"id":"x"}]})",
         true},
        {"not an archive", "hello", false},
        {"cut short", R"({"format":"talmora-archive/1","title":"Mes laves","saved":{"fi)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        {
            // Between two runs: the settings say the copy.
            QSettings user = core_test::userSettings();
            user.setValue(frmPanier::kSettingFile1, copy);
            user.sync();
        }
        QStringList said;
        host::ScriptedModalRunner atStart([&](QWidget* w) {
            if (auto* m = qobject_cast<frmMessage*>(w))
                said << m->lbl->text();
            return 1;
        });
        {
            host::ServiceOverride<host::ModalRunner> use(atStart);
            start();
        }
        frmPanier* panier = frmPanier::instance();
        if (c.fallsBack) {
            EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
            EXPECT_EQ(panier->txtTitle->text(), QStringLiteral("mesvolcans"));
            EXPECT_EQ(rowTexts(panier), QStringList{QStringLiteral("Volcan")});
            EXPECT_EQ(g_ContentBase->GetSetting(outside::kUserRoot, frmPanier::kSettingFile1),
                      file);
        } else {
            EXPECT_EQ(said, QStringList{QStringLiteral("(105) Impossible d'ouvrir le dossier : ") +
                                        copy});
            EXPECT_EQ(panier->txtTitle->text(), frmPanier::kUntitled);
            EXPECT_TRUE(rowTexts(panier).isEmpty());
            EXPECT_EQ(g_ContentBase->GetSetting(outside::kUserRoot, frmPanier::kSettingFile1),
                      QString());
        }
        EXPECT_FALSE(QFileInfo::exists(copy));
        ASSERT_NO_FATAL_FAILURE(end());
    }
}

// An archive that has its file goes back to it at the end without a word, as before, even
// emptied: every row deleted, the main window closed, the next run shows the empty archive.
TEST_F(ArchivesByHand, AnArchiveEmptiedOnPurposeStaysEmptyAtTheNextRun) {
    const QString file = dir.filePath(QStringLiteral("volcans.qz"));
    start();
    search(QStringLiteral("volcan"));
    clickAdd();
    search(QString::fromUtf8("océan"));
    clickAdd();
    ASSERT_NO_FATAL_FAILURE(openArchivesAndSaveThemAs(file));
    frmPanier* panier = frmPanier::instance();

    PersonAtTheMessages person;
    for (int left = 2; left > 0; --left) {
        clickShown(panier->tlist->viewport(), treeRowCentre(panier->tlist, 0));
        keyWhereTheKeyboardIs(Qt::Key_Delete);
        ASSERT_EQ(panier->tlist->listCount(), left - 1);
    }
    files.asked.clear();
    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(main);
    EXPECT_TRUE(person.texts.isEmpty()) << person.texts.join('|').toStdString();
    EXPECT_TRUE(files.asked.isEmpty());

    start();
    panier = frmPanier::instance();
    EXPECT_EQ(panier->txtTitle->text(), QStringLiteral("volcans"));
    EXPECT_TRUE(rowTexts(panier).isEmpty()) << rowTexts(panier).join('|').toStdString();
}

// With a settings folder that takes no file, « Ouvrir » and a file chosen by Enter: the
// message that the file will not be remembered comes while Enter is down, and the key's
// release, which the message did not see go down, leaves it up until it is read.
TEST_F(ArchivesByHand, TheMessageOfASettingNotKeptWaitsForTheReader) {
    const QString file = dir.filePath(QStringLiteral("oceans.qz"));
    start();
    search(QString::fromUtf8("océan"));
    ASSERT_EQ(main->DocumentID(), Ocean);
    clickAdd();
    ASSERT_NO_FATAL_FAILURE(openArchivesAndSaveThemAs(file));
    frmPanier* panier = frmPanier::instance();

    PersonAtTheMessages person;
    bool stayed = false;
    person.acts = {[&](frmMessage* m) {
        testing_support::holdOnKeyPressedElsewhere(m, Qt::Key_Return, {}, 0);
        stayed = m->isVisible();
        if (stayed)
            clickShown(m->cmdMessage[1]);
    }};
    {
        testing_support::UnwritableSettingsFolder readOnly;
        files.openAnswer = file;
        clickShown(panier->cmdOuvrir);
    }
    ASSERT_EQ(person.texts.size(), 1) << person.texts.join('|').toStdString();
    EXPECT_TRUE(person.texts.first().startsWith(QStringLiteral("(105) Réglage non enregistré")))
        << person.texts.first().toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(rowTexts(panier), QStringList{QString::fromUtf8("Océan")});
}

// Enter held in the open dialog of « Mes archives »: the dialog takes the press and closes on
// it, and the key's repeats and release go on to the main window's add button, which kept the
// keyboard since it was clicked. The archive opened stays as it is in its file: the button
// clicks at no key it did not see go down.
TEST_F(ArchivesByHand, EnterHeldInTheOpenDialogFilesNothingMore) {
    using testing_support::Repeats;
    const QString file = dir.filePath(QStringLiteral("oceans.qz"));
    start();
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
    search(QString::fromUtf8("océan"));
    ASSERT_EQ(main->DocumentID(), Ocean);
    clickAdd();
    ASSERT_NO_FATAL_FAILURE(openArchivesAndSaveThemAs(file));
    frmPanier* panier = frmPanier::instance();
    const QByteArray saved = fileBytes(file);

    for (Repeats how : {Repeats::Marked, Repeats::UnmarkedPairs}) {
        SCOPED_TRACE(how == Repeats::Marked ? "marked repeats" : "unmarked repeats");
        panier->hide();
        QApplication::setActiveWindow(main);
        search(QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), Volcano);
        clickAdd();
        tlmSimpleButton* add = main->cmdPanierAdd[0];
        ASSERT_EQ(QApplication::focusWidget(), add);
        clickShown(main->cmdPanier);
        ASSERT_TRUE(panier->isVisible());
        QApplication::setActiveWindow(panier);
        ASSERT_EQ(rowTexts(panier),
                  (QStringList{QString::fromUtf8("Océan"), QStringLiteral("Volcan")}));
        // « Volcan » is not kept: « Non » to the question, then the file chosen by Enter.
        PersonAtTheMessages person;
        person.acts = {clickAnswer(QStringLiteral("Non"))};
        files.openAnswer = file;
        clickShown(panier->cmdOuvrir);
        ASSERT_EQ(rowTexts(panier), QStringList{QString::fromUtf8("Océan")});
        testing_support::holdOnKeyPressedElsewhere(add, Qt::Key_Return, {}, 16, how);
        EXPECT_EQ(rowTexts(panier), QStringList{QString::fromUtf8("Océan")});
        EXPECT_EQ(fileBytes(file), saved);
    }
}

// Keys held down as a person holds them (auto-repeat presses before the release): Ctrl+Shift+
// Insert in the link assistant files « Volcan »'s links once; in « Mes archives », Delete held
// on a document deletes it alone, and on the folder of those links asks first, once.
TEST_F(ArchivesByHand, HeldKeysActOnceAndAFolderGoesOnlyAfterAQuestion) {
    // The questions take the keyboard and give it back as on a desktop.
    RUN_ON_AN_X_DISPLAY();
    start();
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
    main->m_OngletWnd = new frmOnglet(main, *main);
    search(QString::fromUtf8("océan"));
    ASSERT_EQ(main->DocumentID(), Ocean);
    clickAdd();
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickAdd();
    clickLinksButton(main);
    frmOnglet* assistant = main->m_OngletWnd;
    ASSERT_TRUE(assistant->isVisible());
    QApplication::setActiveWindow(assistant);
    const int links = assistant->tlist->listCount();
    ASSERT_GT(links, 1);
    testing_support::holdKey(nullptr, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, 3);
    assistant->hide();

    frmPanier* panier = frmPanier::instance();
    const auto root = panier->Folder();
    ASSERT_EQ(root->FolderCount(), 1);
    EXPECT_EQ(root->Folder(0)->DocumentCount(), links);
    // The folder, its documents, then « Océan » and « Volcan ».
    outside::TList* tree = panier->tlist;
    ASSERT_EQ(tree->listCount(), links + 3);
    EXPECT_EQ(tree->itemText(links + 1).trimmed(), QString::fromUtf8("Océan"));

    clickShown(main->cmdPanier);
    ASSERT_TRUE(panier->isVisible());
    QApplication::setActiveWindow(panier);
    PersonAtTheMessages person;
    // « Océan » chosen, Delete held: « Océan » alone goes, « Volcan » takes its place.
    clickShown(tree->viewport(), treeRowCentre(tree, links + 1));
    ASSERT_EQ(tree->listIndex(), links + 1);
    testing_support::holdKey(nullptr, Qt::Key_Delete, Qt::NoModifier, 12);
    EXPECT_TRUE(person.texts.isEmpty());
    ASSERT_EQ(tree->listCount(), links + 2);
    EXPECT_EQ(tree->itemText(links + 1).trimmed(), QStringLiteral("Volcan"));
    EXPECT_EQ(tree->listIndex(), links + 1);
    EXPECT_EQ(root->DocumentCount(), 1);

    // The folder chosen, Delete held: asked once; « Non » keeps it.
    const QString question =
        QStringLiteral("Voulez-vous supprimer le dossier « %1 » et les documents qu'il contient ?")
            .arg(root->Folder(0)->Name());
    clickShown(tree->viewport(), treeRowCentre(tree, 0));
    ASSERT_EQ(tree->listIndex(), 0);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    person.acts = {clickAnswer(QStringLiteral("Non"))};
    testing_support::holdKey(nullptr, Qt::Key_Delete, Qt::NoModifier, 12);
    EXPECT_EQ(person.texts, QStringList{question});
    EXPECT_EQ(tree->listCount(), links + 2);
    EXPECT_EQ(root->FolderCount(), 1);

    // Delete again where the question left the keyboard, with nothing clicked: « Mes
    // archives » has it back, on the tree. « Oui » by its key: the folder goes with its
    // documents, « Volcan » stays; Delete once more takes the next row, « Volcan ».
    person.texts.clear();
    person.acts = {keyAnswer(Qt::Key_O)};
    ASSERT_EQ(tree->listIndex(), 0);
    EXPECT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(panier), 20000);
    EXPECT_EQ(QApplication::focusWidget(), tree);
    keyWhereTheKeyboardIs(Qt::Key_Delete);
    EXPECT_EQ(person.texts, QStringList{question});
    EXPECT_EQ(rowTexts(panier), QStringList{QStringLiteral("Volcan")});
    EXPECT_EQ(root->FolderCount(), 0);
    EXPECT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(panier), 20000);
    EXPECT_EQ(QApplication::focusWidget(), tree);
    keyWhereTheKeyboardIs(Qt::Key_Delete);
    EXPECT_EQ(person.texts, QStringList{question});
    EXPECT_TRUE(rowTexts(panier).isEmpty()) << rowTexts(panier).join('|').toStdString();
    EXPECT_EQ(root->DocumentCount(), 0);
}
