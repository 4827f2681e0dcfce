// The archives window on the real tree: rows kept in line with the archive through every
// change, the keys, the opening of a document, and the files (new, open, save, the last file
// at start-up) with scripted dialogs and messages.
#include "controls/tlmsimplebutton.h"
#include "host/colors.h"
#include "host/resources.h"
#include "panels/neighbours.h"
#include "panierfixture.h"
#include "support/testing.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace panels_test;

// ---- the tree and its rows ----

TEST_F(ArchiveWindow, AddFolderFindsOrPlacesFoldersBeforeTheRootsDocuments) {
    frmPanier* p = window();
    const auto root = p->Folder();
    p->AddDocument(doc(Volcano), -1, -1);
    struct Step {
        qint32 type;
        const char* name;
        qint32 row;
        qint32 folders;
    } steps[] = {
        {6, "Médias", 0, 1},     // before the root's document
        {6, "Médias", 0, 1},     // found again: same row, one folder
        {0, "Médias", 1, 2},     // another type: a second folder, after the first
        {9, "Hors type", -2, 2}, // refused: no row
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(p->AddFolder(s.type, QString::fromUtf8(s.name)), s.row);
        EXPECT_EQ(root->FolderCount(), s.folders);
        EXPECT_TREE_IS_MODEL(*p);
    }
    // A refused folder's answer, or a document row, files nothing anywhere.
    for (qint32 row : {-2, 2, 99}) {
        p->AddDocument(doc(Other), -1, row);
        EXPECT_EQ(root->DocumentCount(), 1);
        EXPECT_EQ(root->Folder(0)->Count() + root->Folder(1)->Count(), 0);
        EXPECT_TREE_IS_MODEL(*p);
    }
    // Into a folder: the row ends the folder's rows, titled without a leading blank.
    p->AddDocument(doc(Other), 5, 1);
    EXPECT_EQ(root->Folder(1)->ItemID(0), Other);
    EXPECT_EQ(root->Folder(1)->ItemContext(0), 5);
    EXPECT_EQ(p->tlist->itemText(2), "Autre");
    EXPECT_TREE_IS_MODEL(*p);
}

TEST_F(ArchiveWindow, AddFolderAppendsWhenTheRootHasNoDocument) {
    frmPanier* p = window();
    EXPECT_EQ(p->AddFolder(6, "A"), 0);
    EXPECT_EQ(p->AddFolder(1, "B"), 1);
    EXPECT_EQ(p->tlist->itemBackColor(1), frmPanier::kFolderBack);
    EXPECT_TREE_IS_MODEL(*p);
}

TEST_F(ArchiveWindow, AddDocumentTwiceMakesTwoEntriesAndTwoRows) {
    frmPanier* p = window();
    p->AddDocument(doc(Volcano), 3, -1);
    p->AddDocument(doc(Volcano), 4, -1);
    EXPECT_EQ(p->Folder()->DocumentCount(), 2);
    EXPECT_EQ(p->Folder()->ItemContext(1), 4);
    EXPECT_EQ(p->tlist->itemText(1), "Volcan");
    EXPECT_EQ(p->tlist->itemBackColor(1), frmPanier::kTopDocumentBack);
    EXPECT_TREE_IS_MODEL(*p);
}

TEST_F(ArchiveWindow, RowFunctionsOnALoadedArchiveWithANestedFolder) {
    frmPanier* p = loadFixture();
    EXPECT_TREE_IS_MODEL(*p);
    const struct {
        int row, documentIndex, siblingIndex;
    } rows[] = {{0, -1, 0}, {1, -1, 0}, {2, 0, 0}, {3, 0, 1}, {4, 1, 2},
                {5, -1, 1}, {6, 0, 0},  {7, 0, 2}, {8, 1, 3}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        if (r.documentIndex >= 0) {
            EXPECT_EQ(p->DocumentIndexOfRow(r.row), r.documentIndex);
        }
        EXPECT_EQ(p->SiblingIndexOfRow(r.row), r.siblingIndex);
    }
    const std::pair<int, int> firstDocuments[] = {{-1, 7}, {0, 3},  {1, 2},
                                                  {5, 6},  {2, -1}, {8, -1}};
    for (const auto& [row, first] : firstDocuments)
        EXPECT_EQ(p->FirstDocumentChild(row), first) << row;
    const auto root = p->Folder();
    EXPECT_EQ(p->FolderOfRow(-1), root);
    EXPECT_EQ(p->FolderOfRow(1), root->Folder(0)->Folder(0));
    EXPECT_EQ(p->FolderOfRow(5), root->Folder(1));
    // Loaded rows: documents read " " + title, folders start closed.
    EXPECT_EQ(p->tlist->itemText(7), " Volcan");
    EXPECT_FALSE(p->tlist->expanded(0));
    EXPECT_EQ(p->tlist->itemBackColor(2), frmPanier::kNestedDocumentBack);
    EXPECT_EQ(p->txtTitle->text(), "fixture");
    // A row added afterwards reads the title alone, and lands in the nested folder.
    p->AddDocument(doc(Volcano), -1, 1);
    EXPECT_EQ(p->tlist->itemText(3), "Volcan");
    EXPECT_TREE_IS_MODEL(*p);
}

// One press of Delete, or Delete held down (its auto-repeat presses before the release):
// one row goes, a folder that holds something after a "Oui" only.
TEST_F(ArchiveWindow, DeleteChangesTheArchiveFirstAndTheTreeOnlyOnSuccess) {
    const QString folderA =
        QStringLiteral("Voulez-vous supprimer le dossier « A » et les documents qu'il contient ?");
    const struct {
        const char* name;
        int row;
        int repeats;
        qint32 answer;
        int rowsLeft;
        int selected;
        bool asked;
        testing_support::Repeats how = testing_support::Repeats::Marked;
    } cases[] = {
        {"document in a folder", 4, 0, host::ResultNo, 8, 4, false},
        {"document, Delete held", 4, 12, host::ResultNo, 8, 4, false},
        {"top document, Delete held", 7, 12, host::ResultNo, 8, 7, false},
        {"document, Delete held, its repeats unmarked", 4, 12, host::ResultNo, 8, 4, false,
         testing_support::Repeats::UnmarkedPairs},
        {"folder with its documents, Oui", 0, 0, host::ResultYes, 4, 0, true},
        {"folder with its documents, Non", 0, 0, host::ResultNo, 9, 0, true},
        {"folder, Delete held, Oui", 0, 12, host::ResultYes, 4, 0, true},
        {"folder, Delete held, Non, its repeats unmarked", 0, 12, host::ResultNo, 9, 0, true,
         testing_support::Repeats::UnmarkedPairs},
        {"empty folder", 7, 0, host::ResultNo, 9, 7, false},
        {"last row", 8, 0, host::ResultNo, 8, 7, false},
        {"refused by the archive", 8, 0, host::ResultNo, 9, 8, false},
        {"tree hidden", 3, 0, host::ResultNo, 9, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmPanier* p = loadFixture();
        const QString name = QString::fromUtf8(c.name);
        if (name.startsWith("refused"))
            p->Folder()->RemoveDocument(1); // behind the window's back: row 8 names no entry
        if (name.startsWith("empty folder")) {
            ASSERT_EQ(p->AddFolder(4, QStringLiteral("Vide")), 7);
        }
        if (!name.startsWith("tree hidden"))
            p->Show();
        p->tlist->setListIndex(c.row);
        const QStringList before = treeRows(*p);
        Answers answers;
        answers.answer = c.answer;
        testing_support::holdKey(p->tlist, Qt::Key_Delete, Qt::NoModifier, c.repeats, c.how);
        EXPECT_EQ(answers.texts, c.asked ? QStringList{folderA} : QStringList{});
        EXPECT_EQ(p->tlist->listCount(), c.rowsLeft);
        EXPECT_EQ(p->tlist->listIndex(), c.selected);
        if (name.startsWith("refused")) {
            EXPECT_EQ(treeRows(*p), before);
        } else {
            EXPECT_TREE_IS_MODEL(*p);
        }
        p->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The question before a folder goes, laid out as the message box wraps its text at every
// width up to the box's own: a guillemet never ends a line nor starts one, away from the name
// it frames, whatever the name's length puts at the line's end.
TEST_F(ArchiveWindow, TheDeleteQuestionKeepsEachGuillemetWithTheFoldersName) {
    frmPanier* p = loadFixture();
    p->Show();
    p->tlist->setListIndex(0);
    QString text;
    QFont font;
    int boxWidth = 0;
    host::ScriptedModalRunner runner([&](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w)) {
            text = m->lbl->text();
            font = m->lbl->font();
            boxWidth = m->lbl->contentsRect().width();
            m->ReturnValue = host::ResultNo;
        }
        return 1;
    });
    host::ServiceOverride<host::ModalRunner> use(runner);
    QTest::keyClick(p->tlist, Qt::Key_Delete);
    ASSERT_TRUE(text.contains(QStringLiteral("dossier"))) << text.toStdString();
    ASSERT_GT(boxWidth, 100);
    for (int width = 60; width <= boxWidth; ++width) {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const QString shown = text.mid(line.textStart(), line.textLength()).trimmed();
            EXPECT_FALSE(shown.endsWith(QChar(u'«')) || shown.startsWith(QChar(u'»')))
                << width << " px: " << shown.toStdString();
        }
        layout.endLayout();
    }
}

// ---- keys and hiding ----

TEST_F(ArchiveWindow, EscClearsHitColoursAndHidesCtrlWKeepsThem) {
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc);
        frmPanier* p = loadFixture();
        p->Show();
        p->tlist->setItemBackColor(7, frmPanier::kHitBack);
        p->tlist->setListIndex(7);
        if (esc)
            QTest::keyClick(p->tlist, Qt::Key_Escape);
        else
            QTest::keyClick(p->tlist, Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(p->isVisible());
        EXPECT_TRUE(p->isLoaded());
        EXPECT_EQ(p->tlist->itemBackColor(7),
                  esc ? frmPanier::kTopDocumentBack : frmPanier::kHitBack);
        EXPECT_EQ(p->tlist->listIndex(), esc ? -1 : 7);
        p->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ArchiveWindow, KeysPressedElsewhereOrWithOtherModifiersDoNothing) {
    frmPanier* p = loadFixture();
    p->AddDocument(doc(Other), -1, -1); // modified: Ctrl+N would ask
    p->Show();
    Answers answers;
    QWidget elsewhere;
    // Esc pressed in another window, released here.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&elsewhere, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(p->tlist, &release);
    EXPECT_TRUE(p->isVisible());
    // Ctrl+Shift+N is not Ctrl+N.
    QTest::keyClick(p->tlist, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(answers.texts.isEmpty());
    EXPECT_EQ(p->tlist->listCount(), 10);
    // Ctrl+N itself asks.
    QTest::keyClick(p->tlist, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(answers.texts,
              QStringList{"Voulez-vous enregistrer ce dossier et en créer un nouveau ?"});
}

TEST_F(ArchiveWindow, TheCloseRequestHidesAndKeepsTheArchive) {
    frmPanier* p = loadFixture();
    p->Show();
    const auto root = p->Folder();
    const QStringList rows = treeRows(*p);
    p->tlist->setItemBackColor(8, frmPanier::kHitBack);
    p->close();
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(p->isLoaded());
    EXPECT_EQ(p->Folder(), root);
    EXPECT_EQ(treeRows(*p), rows);
    EXPECT_EQ(p->tlist->itemBackColor(8), frmPanier::kTopDocumentBack);
    p->Show();
    EXPECT_EQ(treeRows(*p), rows);
}

TEST_F(ArchiveWindow, TheTitleBoxIsReadOnlyOutOfFocusAndEnterGoesToTheTree) {
    frmPanier* p = window();
    p->Show();
    QApplication::setActiveWindow(p);
    p->txtTitle->setFocus();
    EXPECT_FALSE(p->txtTitle->isReadOnly());
    QTest::keyClick(p->txtTitle, Qt::Key_Return);
    EXPECT_TRUE(p->tlist->hasFocus());
    EXPECT_TRUE(p->txtTitle->isReadOnly());
    QTest::mouseClick(p->txtTitle, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(p->txtTitle->isReadOnly());
    EXPECT_EQ(p->txtTitle->selectedText(), frmPanier::kUntitled);
}

// ---- files ----

TEST_F(ArchiveWindow, SaveFolderTable) {
    frmPanier* p = window();
    Answers answers;
    // Empty: nothing to save, no dialog.
    EXPECT_TRUE(p->SaveFolder());
    EXPECT_TRUE(files.asked.isEmpty());

    // A box that differs from the archive's (empty) title: Save As proposing the box, in the
    // user's documents folder while no file was saved or opened.
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, "1");
    p->AddDocument(doc(Volcano), -1, -1);
    files.saveAnswer = path("premier.qz");
    EXPECT_TRUE(p->SaveFolder());
    EXPECT_EQ(files.proposedPath, QDir(host::userDocumentsFolder()).filePath(frmPanier::kUntitled));
    EXPECT_EQ(files.defaultSuffix, "qz");
    EXPECT_EQ(p->txtTitle->text(), "premier");
    EXPECT_EQ(file1(), path("premier.qz"));

    // The box equal to the title: the same file, silently.
    files.asked.clear();
    p->AddDocument(doc(Other), -1, -1);
    EXPECT_TRUE(p->SaveFolder());
    EXPECT_TRUE(files.asked.isEmpty());
    EXPECT_TRUE(fileBytes(path("premier.qz")).contains("11"));
    EXPECT_FALSE(p->Folder()->Modified());

    // An edited box: asked again, the text proposed in the folder of the last save.
    p->txtTitle->setText("Mon dossier");
    files.saveAnswer.clear(); // cancelled: True, nothing changed
    EXPECT_TRUE(p->SaveFolder());
    EXPECT_EQ(files.proposedPath, QDir(base.dir.path()).filePath("Mon dossier"));
    EXPECT_EQ(p->txtTitle->text(), "Mon dossier");
    EXPECT_EQ(file1(), path("premier.qz"));
    EXPECT_EQ(p->Folder()->FileName(), path("premier.qz"));
    EXPECT_TRUE(answers.texts.isEmpty());

    // A failing write: False, reported, the old file byte for byte as it was.
    const QByteArray old = fileBytes(path("premier.qz"));
    for (int i = 0; i < 40; ++i)
        p->AddDocument(doc(Trap), 123456, -1);
    p->txtTitle->setText("premier");
    {
        testing_support::FileSizeLimit limit(static_cast<unsigned long long>(old.size()) + 16);
        EXPECT_FALSE(p->SaveFolder());
    }
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("Impossible d'enregistrer le dossier"));
    EXPECT_EQ(fileBytes(path("premier.qz")), old);
    EXPECT_TRUE(p->Folder()->Modified());
}

TEST_F(ArchiveWindow, AnEmptyTitleBoxProposesTheDocumentsFolderWithoutAName) {
    frmPanier* p = window();
    p->AddDocument(doc(Volcano), -1, -1);
    p->txtTitle->clear();
    EXPECT_TRUE(p->SaveFolder());
    EXPECT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.proposedPath, host::userDocumentsFolder());
}

TEST_F(ArchiveWindow, NewAndOpenAskOnlyForAModifiedArchiveAndStopOnAFailedSave) {
    const QString question[] = {"Voulez-vous enregistrer ce dossier et en créer un nouveau ?",
                                "Voulez-vous enregistrer ce dossier avant d'en ouvrir un autre ?"};
    const struct {
        const char* name;
        bool modified;
        qint32 answer;
        const char* saveTo; // "" cancels the save dialog; "fail" fails the write
        bool asked, goesOn;
    } cases[] = {
        {"not modified", false, host::ResultYes, "", false, true},
        {"Non", true, host::ResultNo, "", true, true},
        // The reader asked to keep it, and it was not saved: nothing is dropped.
        {"Oui, dialog cancelled", true, host::ResultYes, "", true, false},
        {"Oui, saved", true, host::ResultYes, "sauve.qz", true, true},
        {"Oui, failing save", true, host::ResultYes, "fail", true, false},
    };
    const QString other = writeFixtureFile();
    for (int open = 0; open < 2; ++open) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(open ? "Open: " : "New: ") + c.name);
            g_ContentBase->SaveSetting(outside::kUserRoot, "File1", "");
            frmPanier* p = window();
            p->AddDocument(doc(Volcano), -1, -1);
            if (!c.modified) {
                files.saveAnswer = path("propre.qz");
                p->SaveFolder();
            }
            Answers answers;
            answers.answer = c.answer;
            const QString saveTo = QString::fromUtf8(c.saveTo);
            answerSaveWith(saveTo);
            files.openAnswer = other;
            files.asked.clear();
            (open ? p->cmdOuvrir : p->cmdNouveau)->CallClick();
            EXPECT_EQ(answers.texts.contains(question[open]), c.asked);
            if (c.goesOn) {
                EXPECT_EQ(modelRows(*p).size(), open ? 9 : 0);
                EXPECT_EQ(p->txtTitle->text(), open ? "fixture" : frmPanier::kUntitled);
            } else {
                // The archive, its title and its modified flag as they were; no file chosen.
                EXPECT_EQ(modelRows(*p), QStringList{"0 D10"});
                EXPECT_EQ(p->txtTitle->text(), frmPanier::kUntitled);
                EXPECT_TRUE(p->Folder()->Modified());
                EXPECT_EQ(p->Folder()->FileName(), "");
                EXPECT_EQ(files.asked.count("Ouvrir"), 0);
                // The question, then the failure when there was one.
                EXPECT_EQ(answers.texts.size(), saveTo == "fail" ? 2 : 1);
            }
            EXPECT_TREE_IS_MODEL(*p);
            p->unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            w = nullptr;
        }
    }
}

TEST_F(ArchiveWindow, File1FollowsNewOpenAndSaveAsWithAutoSave) {
    const QString fixture = writeFixtureFile();
    for (const char* autoSave : {"0", "1"}) {
        SCOPED_TRACE(autoSave);
        const bool on = QLatin1String(autoSave) == QLatin1String("1");
        g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, autoSave);
        g_ContentBase->SaveSetting(outside::kUserRoot, "File1", "avant.qz");
        frmPanier* p = window();
        files.openAnswer = fixture;
        p->cmdOuvrir->CallClick();
        EXPECT_EQ(file1(), on ? fixture : "avant.qz");
        p->txtTitle->setText("copie");
        files.saveAnswer = path("copie.qz");
        EXPECT_TRUE(p->SaveFolder());
        EXPECT_EQ(file1(), on ? path("copie.qz") : "avant.qz");
        // New empties it, whatever AutoSave says.
        p->cmdNouveau->CallClick();
        EXPECT_EQ(file1(), "");
        EXPECT_TRUE(modelRows(*p).isEmpty());
        p->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
    }
}

// Every row deleted on purpose: the file is written empty, by "Enregistrer" or by the save at
// the end, and the next start shows the empty archive. An archive without a file has nothing
// to write.
TEST_F(ArchiveWindow, AnArchiveEmptiedOnPurposeIsWrittenEmpty) {
    for (const bool byHand : {true, false}) {
        SCOPED_TRACE(byHand ? "Enregistrer" : "the end of the program");
        g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, "1");
        frmPanier* p = loadFixture();
        const QString file = p->Folder()->FileName();
        p->Show();
        Answers answers;
        answers.answer = host::ResultYes; // to each folder's question
        while (p->tlist->listCount() > 0) {
            p->tlist->setListIndex(0);
            QTest::keyClick(p->tlist, Qt::Key_Delete);
        }
        EXPECT_EQ(answers.texts.size(), 2);
        if (byHand) {
            QTest::keyClick(p->tlist, Qt::Key_S, Qt::ControlModifier);
            EXPECT_FALSE(p->Folder()->Modified());
        }
        p->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
        EXPECT_TRUE(files.asked.isEmpty()); // its own file, no dialog
        EXPECT_EQ(file1(), file);

        // The next start.
        p = window();
        EXPECT_EQ(p->Folder()->FileName(), file);
        EXPECT_TRUE(modelRows(*p).isEmpty());
        EXPECT_EQ(p->tlist->listCount(), 0);
        EXPECT_EQ(p->txtTitle->text(), "fixture");
        p->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
    }
    // Without a file, an empty archive writes nothing and asks for no file.
    frmPanier* p = window();
    p->cmdNouveau->CallClick();
    p->AddDocument(doc(Volcano), -1, -1);
    p->tlist->setListIndex(0);
    p->Show();
    QTest::keyClick(p->tlist, Qt::Key_Delete);
    ASSERT_EQ(p->tlist->listCount(), 0);
    EXPECT_TRUE(p->SaveFolder());
    EXPECT_TRUE(p->mayQuit());
    EXPECT_TRUE(files.asked.isEmpty());
}

// Ending the program with an archive that the save at the end would have to name asks first,
// « Oui », « Non » or « Annuler »; an archive that goes to its own file, or no save at all,
// asks nothing.
TEST_F(ArchiveWindow, TheEndAsksBeforeASaveThatNeedsAFile) {
    const QString question = QStringLiteral(
        "Voulez-vous enregistrer le dossier « Dossier Sans Titre » de Mes archives avant de "
        "quitter ?");
    const struct {
        const char* name;
        const char* archive; // "new", "empty", "its file", "renamed"
        const char* autoSave;
        qint32 answer;
        const char* saveTo; // "" cancels the save dialog; "fail" fails the write
        bool asked;
        bool ends;
        bool writtenAtTheEnd;
    } cases[] = {
        {"Annuler", "new", "1", host::ResultCancel, "", true, false, false},
        {"closed without an answer", "new", "1", 0, "", true, false, false},
        {"Non", "new", "1", host::ResultNo, "", true, true, false},
        {"Oui, saved", "new", "1", host::ResultYes, "fin.qz", true, true, false},
        {"Oui, dialog cancelled", "new", "1", host::ResultYes, "", true, false, false},
        {"Oui, failing save", "new", "1", host::ResultYes, "fail", true, false, false},
        {"empty and new", "empty", "1", host::ResultYes, "", false, true, false},
        {"its own file", "its file", "1", host::ResultYes, "", false, true, true},
        {"AutoSave off", "new", "0", host::ResultYes, "", false, true, false},
        {"title box edited", "renamed", "1", host::ResultNo, "", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_ContentBase->SaveSetting(outside::kUserRoot, "File1", "");
        g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, c.autoSave);
        const QString archive = QString::fromUtf8(c.archive);
        frmPanier* p = window();
        if (archive == "its file" || archive == "renamed") {
            p->AddDocument(doc(Volcano), -1, -1);
            files.saveAnswer = path("sien.qz");
            ASSERT_TRUE(p->SaveFolder());
        }
        if (archive != "empty")
            p->AddDocument(doc(Other), -1, -1);
        if (archive == "renamed")
            p->txtTitle->setText(frmPanier::kUntitled);
        const QStringList rows = modelRows(*p);
        const QByteArray before = fileBytes(path("sien.qz"));
        Answers answers;
        answers.answer = c.answer;
        const QString saveTo = QString::fromUtf8(c.saveTo);
        answerSaveWith(saveTo);
        files.asked.clear();
        EXPECT_EQ(p->mayQuit(), c.ends);
        EXPECT_EQ(answers.texts.contains(question), c.asked)
            << answers.texts.join('|').toStdString();
        EXPECT_EQ(modelRows(*p), rows);
        if (saveTo == "fin.qz") {
            EXPECT_EQ(p->Folder()->FileName(), path("fin.qz"));
        }
        if (!c.ends) {
            // The reader goes on with the archive as it was, unsaved.
            EXPECT_TRUE(p->Folder()->Modified());
            EXPECT_EQ(p->txtTitle->text(), frmPanier::kUntitled);
            p->unload();
        } else {
            // The end itself: no second question, no dialog; a write only to the archive's
            // own file.
            answers.texts.clear();
            files.asked.clear();
            p->unload();
            EXPECT_TRUE(answers.texts.isEmpty());
            EXPECT_TRUE(files.asked.isEmpty());
            EXPECT_EQ(fileBytes(path("sien.qz")) != before, c.writtenAtTheEnd);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
        QFile::remove(path("sien.qz"));
        QFile::remove(path("fin.qz"));
    }
}

// A settings folder that takes no file: the archive opens and saves all the same, with its
// title; each time one message says that the last file will not be remembered.
TEST_F(ArchiveWindow, AnArchiveOpensAndSavesWhereTheSettingsCannotBeWritten) {
    const QString fixture = writeFixtureFile();
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, "1");
    frmPanier* p = window();
    p->load(); // as the reader sees it: loaded before a message may be shown over it
    Answers answers;
    {
        testing_support::UnwritableSettingsFolder readOnly;
        files.openAnswer = fixture;
        p->cmdOuvrir->CallClick();
        EXPECT_EQ(p->txtTitle->text(), p->Folder()->Title());
        EXPECT_EQ(p->tlist->listCount(), 9);
        p->txtTitle->setText("copie");
        files.saveAnswer = path("copie.qz");
        EXPECT_TRUE(p->SaveFolder());
        EXPECT_EQ(p->txtTitle->text(), "copie");
        EXPECT_TRUE(QFile::exists(path("copie.qz")));
    }
    ASSERT_EQ(answers.texts.size(), 2) << answers.texts.join("|").toStdString();
    for (const QString& said : answers.texts)
        EXPECT_TRUE(said.startsWith("(105) Réglage non enregistré")) << said.toStdString();
    EXPECT_EQ(file1(), "");
}

TEST_F(ArchiveWindow, AtStartUpBlanksOrAFileThatDoesNotOpenGiveAnEmptyArchiveSilently) {
    for (const QString& stored : {QString("   "), path("absent.qz"), path("")}) {
        SCOPED_TRACE(stored.toStdString());
        g_ContentBase->SaveSetting(outside::kUserRoot, "File1", stored);
        Answers answers;
        frmPanier* p = window();
        EXPECT_TRUE(answers.texts.isEmpty());
        EXPECT_TRUE(modelRows(*p).isEmpty());
        EXPECT_EQ(p->tlist->listCount(), 0);
        EXPECT_EQ(p->txtTitle->text(), frmPanier::kUntitled);
        p->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
    }
}

TEST_F(ArchiveWindow, ARoundTripKeepsFoldersNestingContextsAndDuplicates) {
    frmPanier* p = loadFixture();
    const QStringList rows = modelRows(*p);
    p->txtTitle->setText("retour");
    files.saveAnswer = path("retour.qz");
    ASSERT_TRUE(p->SaveFolder());
    p->cmdNouveau->CallClick();
    ASSERT_EQ(p->tlist->listCount(), 0);
    files.openAnswer = path("retour.qz");
    p->cmdOuvrir->CallClick();
    EXPECT_EQ(modelRows(*p), rows);
    EXPECT_TREE_IS_MODEL(*p);
    EXPECT_EQ(p->txtTitle->text(), "retour");
    EXPECT_EQ(p->Folder()->Folder(0)->ItemContext(0), 0xA003);
    EXPECT_EQ(p->Folder()->ItemContext(1), 7);
}

// A file that does not open has emptied the archive: the tree and the title box follow it
// (they kept the old rows and title before), "File1" keeps the last file that opened.
TEST_F(ArchiveWindow, AFailedOpenShowsTheEmptiedArchive) {
    QByteArray deep = R"({"type":0,"name":"x"})";
    for (int i = 0; i < ArchiveFolder::kMaxDepth + 1; ++i)
        deep = R"({"type":0,"name":"x","folders":[)" + deep + "]}";
    const std::pair<const char*, QByteArray> cases[] = {
        {"corrupt", "\x01\x02 pas du json"},
        {"truncated", R"({"format":"talmora-archive/1","documents":[{"id":10)"},
        {"foreign", R"({"format":"autre/1","documents":[]})"},
        {"too deep", R"({"format":"talmora-archive/1","folders":[)" + deep + "]}"},
        {"oversize", QByteArray(R"({"format":"talmora-archive/1","title":")") +
                         QByteArray(ArchiveFolder::kMaxFileBytes, 'a') + "\"}"},
    };
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, "1");
    frmPanier* p = loadFixture();
    const QString good = file1();
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        QFile f(path("bad.qz"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        Answers answers;
        files.openAnswer = path("bad.qz");
        p->cmdOuvrir->CallClick();
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts[0].contains("Impossible d'ouvrir le dossier"));
        EXPECT_TRUE(modelRows(*p).isEmpty());
        EXPECT_TREE_IS_MODEL(*p);
        EXPECT_EQ(p->txtTitle->text(), frmPanier::kUntitled);
        EXPECT_EQ(file1(), good);
    }
}

// An archive made on another base (or a larger edition) is shown without the documents this
// base lacks. A run that changes nothing leaves its file as it was; a run that changes it
// writes the unseen entries back, and the archive's own title with them.
TEST_F(ArchiveWindow, AnArchiveOfAnotherBaseOutlivesARunThatCannotShowAllOfIt) {
    const QString file = path("autre base.qz");
    const QByteArray bytes = R"({"format":"talmora-archive/1","title":"Mes volcans",)"
                             R"("documents":[{"id":99999},{"id":10,"context":3}]})";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, "1");
    g_ContentBase->SaveSetting(outside::kUserRoot, "File1", file);
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change);
        frmPanier* p = window();
        EXPECT_EQ(modelRows(*p), QStringList{"0 D10"});
        EXPECT_TREE_IS_MODEL(*p);
        EXPECT_EQ(p->txtTitle->text(), "Mes volcans");
        if (change)
            p->AddDocument(doc(Other), -1, -1);
        Answers answers;
        files.asked.clear();
        p->unload(); // the program ends
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
        EXPECT_TRUE(answers.texts.isEmpty());
        EXPECT_TRUE(files.asked.isEmpty()); // the same file, no dialog
        if (!change) {
            EXPECT_EQ(fileBytes(file), bytes);
        }
    }
    const auto back = g_ContentBase->NewArchiveFolder();
    back->Open(file);
    EXPECT_EQ(back->Title(), "Mes volcans");
    EXPECT_EQ(back->HiddenCount(), 1);
    EXPECT_EQ(back->DocumentCount(), 2);
    EXPECT_EQ(back->ItemContext(0), 3);
    EXPECT_EQ(back->ItemID(1), Other);
    EXPECT_TRUE(fileBytes(file).startsWith(
        R"({"format":"talmora-archive/1","title":"Mes volcans","documents":[{"id":99999},)"));
}

// A large archive at start-up is read away from the window's thread: the window goes on
// answering and shows the archive once read. A program that ends meanwhile leaves the file
// as it was; a document filed meanwhile comes after the archive's own.
TEST_F(ArchiveWindow, ALargeArchiveAtStartUpIsReadWhileTheWindowAnswers) {
    constexpr int kEntries = 30000; // some 330 KB
    const QString file = path("grand.qz");
    QByteArray bytes = R"({"format":"talmora-archive/1","title":"Grand","documents":[)";
    for (int i = 0; i < kEntries; ++i)
        bytes += (i > 0 ? "," : "") + QByteArray(i % 2 ? R"({"id":10})" : R"({"id":12})");
    bytes += R"(],"folders":[{"type":2,"name":"A","documents":[{"id":11}]}]})";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, "1");
    g_ContentBase->SaveSetting(outside::kUserRoot, "File1", file);
    QStringList expected{"0 F2 A", "1 D11"};
    for (int i = 0; i < kEntries; ++i)
        expected << (i % 2 ? "0 D10" : "0 D12");

    enum Then { Waits, Ends, Files };
    for (const Then then : {Waits, Ends, Files}) {
        SCOPED_TRACE(int(then));
        Answers answers;
        frmPanier* p = window();
        // Back at once, the file not yet taken in: the window's loop turns meanwhile.
        EXPECT_EQ(p->tlist->listCount(), 0);
        EXPECT_NE(p->txtTitle->text(), "Grand");
        if (then == Waits) {
            ASSERT_EVENTUALLY_EQ(p->tlist->listCount(), kEntries + 2, 120000);
            EXPECT_EQ(modelRows(*p), expected);
            EXPECT_TREE_IS_MODEL(*p);
            EXPECT_EQ(p->txtTitle->text(), "Grand");
            EXPECT_FALSE(p->Folder()->Modified());
        } else if (then == Files) {
            p->AddDocument(doc(Other), -1, -1);
            QStringList more = expected;
            more << "0 D11";
            EXPECT_EQ(modelRows(*p), more);
            EXPECT_TREE_IS_MODEL(*p);
            EXPECT_EQ(p->txtTitle->text(), "Grand");
        }
        p->unload(); // the program ends
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
        QTest::qWait(50); // a read still under way ends without a window
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('|').toStdString();
        if (then != Files) {
            EXPECT_EQ(fileBytes(file), bytes);
        } else {
            const auto back = g_ContentBase->NewArchiveFolder();
            back->Open(file);
            EXPECT_EQ(back->DocumentCount(), kEntries + 1);
            EXPECT_EQ(back->ItemID(kEntries), Other);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // as it was, for the next round
            ASSERT_EQ(f.write(bytes), bytes.size());
            f.close();
        }
    }
}

// A folder row shows the open folder while it is open and the closed one while it is closed,
// whatever opens or closes it: a new folder starts open, the link assistant and the media
// window close the folder they filled, a selection inside opens it, a double click toggles.
TEST_F(ArchiveWindow, AFolderRowsPictureFollowsItsOpenState) {
    frmPanier* p = window();
    const int row = p->AddFolder(6, QStringLiteral("Médias"));
    p->AddDocument(doc(Photo), -1, row);
    auto showsPicture = [&](int id) {
        const QImage want = host::resBitmap(id).toImage();
        return p->tlist->itemPicture(row, 1).toImage() == want &&
               p->tlist->itemPicture(row, 2).toImage() == want;
    };
    EXPECT_TRUE(p->tlist->expanded(row));
    EXPECT_TRUE(showsPicture(306)) << "a new folder's first picture";
    neighbours::CollapseArchiveFolder(row);
    EXPECT_FALSE(p->tlist->expanded(row));
    EXPECT_TRUE(showsPicture(316));
    p->tlist->setListIndex(row + 1);
    EXPECT_TRUE(p->tlist->expanded(row));
    EXPECT_TRUE(showsPicture(306));
    p->tlist->setListIndex(row);
    emit p->tlist->dblClick();
    EXPECT_FALSE(p->tlist->expanded(row));
    EXPECT_TRUE(showsPicture(316));
}

// The three file buttons carry their pictures at 7, 5 and 6 pixels from their left edges, in
// their caption's colour, before the caption; the title box has its small picture.
TEST_F(ArchiveWindow, TheFileButtonsAndTheTitleBoxHaveTheirPictures) {
    frmPanier* p = window();
    p->Show();
    const struct {
        tlmSimpleButton* button;
        int left;
    } buttons[] = {{p->cmdNouveau, 7}, {p->cmdOuvrir, 5}, {p->cmdSave, 6}};
    const QColor back = host::toQColor(0xEFDED6), navy = host::toQColor(0x7D4123);
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button->objectName().toStdString());
        const auto& normal = b.button->picture(tlmSimpleButton::PicNormal);
        const auto& over = b.button->picture(tlmSimpleButton::PicOver);
        ASSERT_TRUE(normal && over);
        EXPECT_EQ(normal->size(), QSize(16, 16));
        EXPECT_NE(over->toImage(), normal->toImage()); // orange under the mouse
        // On screen: nothing left of the picture, the navy picture from its left edge on,
        // before the caption.
        const QImage shot = testing_support::grabImage(b.button);
        int leftmost = -1;
        for (int x = 0; x < shot.width() && leftmost < 0; ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (QColor(shot.pixel(x, y)) != back) {
                    leftmost = x;
                    break;
                }
        EXPECT_GE(leftmost, b.left);
        EXPECT_LE(leftmost, b.left + 2);
        int navyPixels = 0;
        for (int x = b.left; x < b.left + 16; ++x)
            for (int y = 0; y < shot.height(); ++y)
                navyPixels += QColor(shot.pixel(x, y)) == navy;
        EXPECT_GT(navyPixels, 20);
    }
    ASSERT_NE(p->Image1->pixmap().isNull(), true);
    EXPECT_EQ(p->Image1->pixmap().size(), QSize(13, 16));
}

// A test writes only inside its own temporary folder. The save at the end of the program
// proposes the title box's text, a relative name: the file dialogs of the tests refuse it
// rather than let a dialog accepted as it stands write into the working directory.
class FileDialogsOfTheTests : public core_test::WithContentBase {};

TEST_F(FileDialogsOfTheTests, ARelativePathIsRefusedAndNothingLandsInTheWorkingDirectory) {
    const QString stray = QDir::current().absoluteFilePath(frmPanier::kUntitled + ".qz");
    ASSERT_FALSE(QFile::exists(stray)) << "left by an earlier run: " << stray.toStdString();
    host::ScriptedModalRunner acceptEverything([](QWidget*) { return int(QDialog::Accepted); });
    host::ServiceOverride<host::ModalRunner> use(acceptEverything);
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, "1");
    QPointer<frmPanier> p = frmPanier::instance();
    p->DefaultFolderLoad();
    p->AddDocument(doc(Volcano), -1, -1);
    p->unload(); // the program ends: a save under the title box's name is asked
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool written = QFile::exists(stray);
    QFile::remove(stray);
    EXPECT_FALSE(written);

    host::ScriptedFileDialogs scripted;
    scripted.saveAnswer = "relatif.qz";
    scripted.openAnswer = base.dir.filePath("absolu.qz");
    EXPECT_EQ(scripted.saveFile(nullptr, "Enregistrer sous", "relatif", ""), "");
    EXPECT_EQ(scripted.openFile(nullptr, "Ouvrir", "", ""), base.dir.filePath("absolu.qz"));
    EXPECT_EQ(scripted.refused, 1);
}
