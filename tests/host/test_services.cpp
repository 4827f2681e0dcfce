/*
 * Exercises the host services that the program reaches through accessors such as appClock(),
 * randomSource(), modalRunner(), fileDialogs(), pageOpener() and programStarter(). A
 * ServiceOverride swaps in a fake for its scope and brings back the previous service when the
 * scope ends, so nested overrides unwind in order. Most tests script modal dialogs with a
 * ScriptedModalRunner, whose callback inspects the widget it is handed and returns the result, so
 * nothing blocks. The file dialog tests build a real FileDialogs so they can check the dialog's
 * model, header and columns, several of them under French system texts that the test installs and
 * removes. Other tests cover the real modal runner, guarded() with its error sink, file names made
 * from titles, and the print setup.
 */
#include "host/error.h"
#include "host/form.h"
#include "host/services.h"
#include "host/translations.h"
#include "support/testing.h"
#include "support/xdisplay.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace host;

TEST(Services, FakesReplaceAndTheDefaultsComeBack) {
    // Kept so the test can check that leaving the override scopes restores exactly this service.
    Clock* const realClock = &appClock();
    {
        ManualClock fake(5000);
        // Points appClock() at the fake until the end of this block, and tickCount() and sleepMs()
        // then go through it.
        ServiceOverride<Clock> use(fake);
        EXPECT_EQ(&appClock(), &fake);
        EXPECT_EQ(tickCount(), 5000);
        sleepMs(100); // no real wait
        EXPECT_EQ(tickCount(), 5100);
        // now() moves with the fake clock: the 100 ms slept show up as the milliseconds of the
        // time it returns.
        EXPECT_EQ(appClock().now(), QDateTime(QDate(2001, 9, 14), QTime(10, 0, 0, 100)));
        {
            ManualClock inner(1);
            // An override inside another: the inner fake is used while it lives.
            ServiceOverride<Clock> nested(inner);
            EXPECT_EQ(tickCount(), 1);
        }
        EXPECT_EQ(&appClock(), &fake); // nested overrides unwind in order
    }
    EXPECT_EQ(&appClock(), realClock);

    const qint64 t0 = tickCount();
    sleepMs(20);
    EXPECT_GE(tickCount() - t0, 20); // the real clock is monotonic and really waits
}

TEST(Services, RandomNumbersCanBeScripted) {
    // Each bounded() call takes the next scripted value in [0, 1). The expectations fit lo +
    // floor(v × (hi − lo + 1)), for example 1 + floor(0.5 × 6) = 4 and 1 + floor(0.999 × 6) = 6.
    SequenceRandom seq({0.0, 0.5, 0.999});
    ServiceOverride<RandomSource> use(seq);
    EXPECT_EQ(randomSource().bounded(1, 6), 1);
    EXPECT_EQ(randomSource().bounded(1, 6), 4);
    EXPECT_EQ(randomSource().bounded(1, 6), 6);
    // A one-value range is expected to give that value, and the inverted range (5, 2) is expected
    // to give its first bound.
    EXPECT_EQ(randomSource().bounded(3, 3), 3);
    EXPECT_EQ(randomSource().bounded(5, 2), 5);
}

TEST(Services, DefaultRandomStaysInRange) {
    // 500 draws from the real source: bounded() must be inclusive at both ends, and next() must
    // stay in [0, 1).
    for (int i = 0; i < 500; ++i) {
        const int v = randomSource().bounded(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        const double d = randomSource().next();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

TEST(Services, ScriptedDialogsAnswerWithoutBlocking) {
    // Answers by object name alone, and never shows the dialog, which the visibility check below
    // confirms.
    ScriptedModalRunner runner([](QWidget* w) {
        return w->objectName() == QLatin1String("dlgOui") ? ResultYes : ResultNo;
    });
    ServiceOverride<ModalRunner> use(runner);
    QDialog yes;
    yes.setObjectName(QStringLiteral("dlgOui"));
    QDialog no;
    EXPECT_EQ(modalRunner().run(&yes), ResultYes);
    EXPECT_EQ(modalRunner().run(&no), ResultNo);
    // count() tallies every dialog the runner was handed.
    EXPECT_EQ(runner.count(), 2);
    EXPECT_FALSE(yes.isVisible());

    // saveFile() returns saveAnswer. openFile() is left unscripted here and comes back empty,
    // which callers read as a cancel. The title of each call is recorded in asked.
    ScriptedFileDialogs files;
    files.saveAnswer = QStringLiteral("/tmp/export.rtf");
    ServiceOverride<FileDialogs> useFiles(files);
    EXPECT_EQ(fileDialogs().saveFile(nullptr, QStringLiteral("Exporter"), QString(), QString()),
              QStringLiteral("/tmp/export.rtf"));
    EXPECT_TRUE(fileDialogs()
                    .openFile(nullptr, QStringLiteral("Ouvrir"), QString(), QString())
                    .isEmpty()); // cancelled
    EXPECT_EQ(files.asked, QStringList({"Exporter", "Ouvrir"}));
}

// The save dialog proposes the path, asks before replacing a file and completes a bare name
// with the default suffix.
TEST(Services, SaveDialogCarriesItsDefaultSuffix) {
    // Captured by the callback from the real QFileDialog that saveFile() builds, before the runner
    // accepts it.
    QString suffix, proposed;
    bool asksBeforeReplacing = false;
    ScriptedModalRunner runner([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        if (!dlg)
            return 0;
        suffix = dlg->defaultSuffix();
        // Overwrite confirmation is on only when the dialog is in save mode and
        // DontConfirmOverwrite is not set.
        asksBeforeReplacing = !dlg->testOption(QFileDialog::DontConfirmOverwrite) &&
                              dlg->acceptMode() == QFileDialog::AcceptSave;
        proposed = dlg->selectedFiles().value(0);
        // Accepting makes saveFile() return the selected file, which here is the proposed path
        // unchanged.
        return int(QDialog::Accepted);
    });
    ServiceOverride<ModalRunner> use(runner);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("volcans.qz"));
    EXPECT_EQ(fileDialogs().saveFile(nullptr, QStringLiteral("Enregistrer sous"), path,
                                     QStringLiteral("Dossiers (*.qz)"), QStringLiteral("qz")),
              path);
    EXPECT_EQ(suffix, QStringLiteral("qz"));
    EXPECT_TRUE(asksBeforeReplacing);
    EXPECT_EQ(proposed, path);

    // A second override stacked on the first: a rejected dialog makes saveFile() return empty.
    ScriptedModalRunner cancel([](QWidget*) { return int(QDialog::Rejected); });
    ServiceOverride<ModalRunner> useCancel(cancel);
    EXPECT_TRUE(fileDialogs()
                    .saveFile(nullptr, QString(), path, QString(), QStringLiteral("qz"))
                    .isEmpty());
}

// A dialog given a bare name or no folder starts in the user's documents folder, never in
// the folder the program was started from; both dialogs go through the modal runner.
TEST(Services, FileDialogsStartInTheDocumentsFolderWhenNoFolderIsNamed) {
    // The documents folder must be an existing absolute folder for the folder comparison below to
    // mean anything.
    const QString documents = userDocumentsFolder();
    ASSERT_TRUE(QDir::isAbsolutePath(documents));
    ASSERT_TRUE(QFileInfo(documents).isDir());
    QTemporaryDir elsewhere;
    QStringList folders, names;
    // Records the folder each real dialog opens in and the file name it proposes, then cancels.
    ScriptedModalRunner runner([&](QWidget* w) {
        if (auto* dlg = qobject_cast<QFileDialog*>(w)) {
            folders << dlg->directory().absolutePath();
            names << QFileInfo(dlg->selectedFiles().value(0)).fileName();
        }
        return int(QDialog::Rejected);
    });
    ServiceOverride<ModalRunner> use(runner);
    FileDialogs real; // the test main's own refuses relative paths before the dialog
    const QString filter = QStringLiteral("Dossiers CD-Talmora (*.qz)");
    // A bare name with the suffix qz is expected to open in the documents folder and to propose
    // the name with .qz appended.
    EXPECT_TRUE(real.saveFile(nullptr, QStringLiteral("Enregistrer sous"),
                              QStringLiteral("Dossier Sans Titre"), filter, QStringLiteral("qz"))
                    .isEmpty());
    // With no path at all, the dialog is also expected to open in the documents folder.
    EXPECT_TRUE(real.saveFile(nullptr, QStringLiteral("Enregistrer sous"), QString(), filter,
                              QStringLiteral("rtf"))
                    .isEmpty());
    EXPECT_TRUE(real.openFile(nullptr, QStringLiteral("Ouvrir"), QString(), filter).isEmpty());
    // A folder that is named is kept as given.
    EXPECT_TRUE(
        real.openFile(nullptr, QStringLiteral("Ouvrir"), elsewhere.path(), filter).isEmpty());
    const QString there = QDir(documents).absolutePath();
    // Three dialogs in the documents folder, then the one given a folder in it. absolutePath()
    // makes both sides comparable.
    EXPECT_EQ(folders, (QStringList{there, there, there, QDir(elsewhere.path()).absolutePath()}));
    EXPECT_EQ(names.value(0), QStringLiteral("Dossier Sans Titre.qz"));
    EXPECT_EQ(runner.count(), 4);
}

TEST(SystemTexts, TheFileDialogsColumnsAndFolderTypeSpeakFrench) {
    // Installs the French translator on the application. The test owns it and removes and deletes
    // it afterwards, so later tests get back the default texts.
    QTranslator* french = host::installFrenchSystemTexts(*QCoreApplication::instance());
    ASSERT_NE(french, nullptr) << "qtbase_fr.qm is missing";
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("volcans")));
    // One folder and one file, so the model has a folder row whose type can be read.
    QFile file(QDir(dir.path()).filePath(QStringLiteral("archives.qz")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("volcans"));
    QStringList headings;
    QString folderType;
    ScriptedModalRunner runner([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        if (!dlg)
            return int(QDialog::Rejected);
        // The list the reader sees: the dialog's own model of the folder's files.
        auto* model = dlg->findChild<QFileSystemModel*>();
        if (!model)
            return int(QDialog::Rejected);
        // Column heads come from the translator and are available at once, unlike the file rows.
        for (int c = 0; c < model->columnCount(); ++c)
            headings << model->headerData(c, Qt::Horizontal).toString();
        // The model fills in the type column (2) as it reads the folder in the background, so the
        // test waits up to 20 seconds for it.
        EXPECT_EVENTUALLY(model->index(folder, 2).isValid() &&
                              !model->index(folder, 2).data().toString().isEmpty(),
                          20000);
        folderType = model->index(folder, 2).data().toString();
        return int(QDialog::Rejected);
    });
    ServiceOverride<ModalRunner> use(runner);
    FileDialogs real;
    real.openFile(nullptr, QStringLiteral("Ouvrir"), dir.path(),
                  QStringLiteral("Dossiers CD-Talmora (*.qz)"));
    // Removed as soon as the dialog has returned, before any check runs.
    QCoreApplication::removeTranslator(french);
    delete french;
    EXPECT_EQ(headings,
              (QStringList{QStringLiteral("Nom"), QStringLiteral("Taille"), QStringLiteral("Type"),
                           QStringLiteral("Dernière modification")}));
    EXPECT_EQ(folderType, QStringLiteral("Dossier"));
}

// The file list of the open and save dialogs reads sizes and dates from the environment's
// locale (often C): the reader sees them the French way whatever the environment says, and
// the last column's head whole.
TEST(SystemTexts, TheFileDialogWritesSizesAndDatesTheFrenchWay) {
    QTranslator* french = host::installFrenchSystemTexts(*QCoreApplication::instance());
    ASSERT_NE(french, nullptr) << "qtbase_fr.qm is missing";
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("volcans.qz"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // 2560 bytes is expected as 2,50 Kio: 2560 / 1024 = 2.5, written with a decimal comma and two
    // decimals.
    file.write(QByteArray(2560, 'x'));
    file.flush();
    const QDateTime modified(QDate(2026, 12, 15), QTime(13, 12));
    // A fixed modification time lets the date column be compared with exact text.
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    QString size, date, lastHead;
    int lastWidth = 0, lastHeadWidth = 0;
    ScriptedModalRunner runner([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        // The detail view is found inside the dialog by its object name.
        auto* view = dlg ? dlg->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        if (!view)
            return int(QDialog::Rejected);
        // What the detail view shows: the model it reads, whatever stands between.
        QAbstractItemModel* shown = view->model();
        // Searches for the file's exact display name, starting at the first row under the view's
        // root, or at the model's top when the root is invalid. The result is an invalid index
        // while the file is not listed yet. Indexes come from the view's own model, which may sit
        // over the file system model.
        const auto row = [&] {
            const QModelIndexList found =
                shown->match(view->rootIndex().isValid() ? shown->index(0, 0, view->rootIndex())
                                                         : shown->index(0, 0),
                             Qt::DisplayRole, QStringLiteral("volcans.qz"), 1, Qt::MatchExactly);
            return found.value(0);
        };
        // Column 3 holds the date and column 1 the size. A non-empty date means the row has been
        // fully read.
        EXPECT_EVENTUALLY(row().isValid() && !row().siblingAtColumn(3).data().toString().isEmpty(),
                          20000);
        size = row().siblingAtColumn(1).data().toString();
        date = row().siblingAtColumn(3).data().toString();
        lastHead = shown->headerData(3, Qt::Horizontal).toString();
        // The last column's width is compared with the pixel width of its head, so the head must
        // not be cut.
        lastWidth = view->header()->sectionSize(3);
        lastHeadWidth = view->header()->fontMetrics().horizontalAdvance(lastHead);
        return int(QDialog::Rejected);
    });
    ServiceOverride<ModalRunner> use(runner);
    FileDialogs real;
    real.openFile(nullptr, QStringLiteral("Ouvrir"), dir.path(),
                  QStringLiteral("Dossiers CD-Talmora (*.qz)"));
    QCoreApplication::removeTranslator(french);
    delete french;
    // French formatting is expected whatever the environment's locale: decimal comma, Kio unit,
    // day/month/year and 24-hour time.
    EXPECT_EQ(size.toStdString(), "2,50 Kio");
    EXPECT_EQ(date.toStdString(), "15/12/2026 13:12");
    EXPECT_EQ(lastHead.toStdString(), "Dernière modification");
    EXPECT_GT(lastWidth, lastHeadWidth);
}

// The open and save dialogs as they first come up, in French: each column in sight with its
// head whole, and the type of a folder and of a file the filter lists written whole.
TEST(SystemTexts, TheFileDialogsShowEveryHeadAndTypeWholeAtTheirFirstSize) {
    QTranslator* french = host::installFrenchSystemTexts(*QCoreApplication::instance());
    ASSERT_NE(french, nullptr) << "qtbase_fr.qm is missing";
    // Removes and deletes the translator on every way out, including an ASSERT failing inside the
    // loop.
    const auto removeFrench = qScopeGuard([french] {
        QCoreApplication::removeTranslator(french);
        delete french;
    });
    // Each case opens or saves in a fresh folder that holds one file of the filtered type and one
    // folder with a long name, so the type column must fit both.
    const struct {
        const char* name;
        bool save;
        const char* filter;
        const char* file;
        const char* content;
    } cases[] = {
        {"open an archive", false, "Dossiers CD-Talmora (*.qz);;Tous fichiers (*)", "volcans.qz",
         "{\"format\":\"archives\",\"title\":\"Volcans\",\"documents\":[]}\n"},
        {"export a list", true, "Fichiers Texte (*.txt);;Tous fichiers (*)", "liste.txt",
         "Volcan\nOcéan\n"},
        {"export an article", true, "Fichiers RTF (*.rtf);;Tous fichiers (*)", "volcan.rtf",
         "{\\rtf1 Volcan}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Éruptions et coulées de lave")));
        QFile file(QDir(dir.path()).filePath(QString::fromUtf8(c.file)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(c.content));
        file.close();
        // Counts the dialogs that got through every check. It must be exactly one per case.
        int checked = 0;
        ScriptedModalRunner runner([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            auto* view = dlg ? dlg->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
            if (!view)
                return int(QDialog::Rejected);
            // Shown in detail view and waited on until exposed, because the column widths only
            // settle once the dialog has a size on screen.
            dlg->setViewMode(QFileDialog::Detail);
            dlg->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
            QAbstractItemModel* shown = view->model();
            const auto row = [&](const QString& name) {
                const QModelIndexList found =
                    shown->match(shown->index(0, 0, view->rootIndex()), Qt::DisplayRole, name, 1,
                                 Qt::MatchExactly);
                return found.value(0);
            };
            const QStringList names{QString::fromUtf8(c.file),
                                    QStringLiteral("Éruptions et coulées de lave")};
            // Both rows must be listed with their type text before any width is measured.
            for (const QString& name : names)
                EXPECT_EVENTUALLY(row(name).isValid() &&
                                      !row(name).siblingAtColumn(2).data().toString().isEmpty(),
                                  20000);
            // Lets pending layout work run so the header sizes are final.
            QCoreApplication::processEvents();
            QHeaderView* header = view->header();
            const QStyle* style = view->style();
            // Each section must end inside the viewport, so it is visible without scrolling, and
            // must be as wide as its head drawn bold plus the style's header margin on both sides.
            const int headMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            QFont bold = header->font();
            bold.setBold(true);
            for (int col = 0; col < header->count(); ++col) {
                const QString head = shown->headerData(col, Qt::Horizontal).toString();
                SCOPED_TRACE(head.toStdString());
                // In sight without scrolling, and wide enough for its head even when it is
                // drawn bold.
                EXPECT_LE(header->sectionViewportPosition(col) + header->sectionSize(col),
                          header->viewport()->width());
                EXPECT_GE(header->sectionSize(col),
                          QFontMetrics(bold).horizontalAdvance(head) + 2 * headMargin);
            }
            // Cell text gets the focus frame margin plus one pixel on each side. Each type cell
            // must be at least as wide as its text plus that margin.
            const int cellMargin =
                2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
            for (const QString& name : names) {
                const QString type = row(name).siblingAtColumn(2).data().toString();
                SCOPED_TRACE(type.toStdString());
                EXPECT_GE(view->visualRect(row(name).siblingAtColumn(2)).width(),
                          view->fontMetrics().horizontalAdvance(type) + cellMargin);
            }
            ++checked;
            return int(QDialog::Rejected);
        });
        ServiceOverride<ModalRunner> use(runner);
        FileDialogs real;
        // Save cases pass the folder as the starting path with txt as the default suffix. Open
        // cases pass it as the folder to open.
        if (c.save)
            real.saveFile(nullptr, QStringLiteral("Enregistrer sous"), dir.path(),
                          QString::fromUtf8(c.filter), QStringLiteral("txt"));
        else
            real.openFile(nullptr, QStringLiteral("Ouvrir"), dir.path(),
                          QString::fromUtf8(c.filter));
        EXPECT_EQ(checked, 1);
    }
}

// fileNameOf() is expected to turn slashes and colons into single spaces and to drop path climbing
// and leading dots. A title made only of dots or whitespace gives an empty name, and 300
// characters are cut to 120.
TEST(Services, ATitleProposedAsAFileNameKeepsItsWordsAndNoPathOrHiddenFile) {
    const struct {
        QString title, name;
    } cases[] = {
        {"Volcan", "Volcan"},
        {"J.-S. Bach", "J.-S. Bach"},
        {"Entrée/sortie", "Entrée sortie"},
        {"Ressources : la mer", "Ressources la mer"},
        {"../../etc/passwd", "etc passwd"},
        {"...", ""},
        {"  \t\n", ""},
        {QString(300, QChar(u'é')), QString(120, QChar(u'é'))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileNameOf(c.title).toStdString(), c.name.toStdString()) << c.title.toStdString();
}

// The print dialog's « Imprimer dans un fichier » proposes the printer's document name,
// where Qt would cut a title at its last dot (« J.-S. Bach » as « J.pdf ») and propose
// « print.pdf » without one, in the folder of the last file printed or exported, where Qt
// would propose the working folder, or the file the printer wrote last. The printer keeps
// the title for the PDF, and its own file until the dialog is confirmed.
TEST(Services, ThePrintDialogProposesTheTitleAsItsFileInTheLastFolder) {
    RUN_ON_AN_X_DISPLAY();
    QTemporaryDir last, earlier;
    // Stores the folder of this path as the last output folder. The proposed PDF is expected
    // there, whatever the printer wrote before.
    rememberOutputFolder(last.filePath(QStringLiteral("Précédent.rtf")));
    const QString titles[] = {"J.-S. Bach", "Entrée/sortie"};
    // Each title is tried once with no earlier output file and once with an earlier file in
    // another folder. One title has dots and the other a slash.
    const QString printedBefore[] = {QString(), earlier.filePath(QStringLiteral("Volcan.pdf"))};
    for (const QString& before : printedBefore)
        for (const QString& title : titles) {
            SCOPED_TRACE((before + " " + title).toStdString());
            QPrinter printer;
            if (!before.isEmpty())
                printer.setOutputFileName(before);
            printer.setDocName(title);
            QString proposed;
            ScriptedModalRunner runner([&](QWidget* w) {
                // Reads the proposed file from the dialog's line edit named filename, then cancels
                // the dialog.
                if (auto* field = w->findChild<QLineEdit*>(QStringLiteral("filename")))
                    proposed = field->text();
                return int(QDialog::Rejected);
            });
            ServiceOverride<ModalRunner> use(runner);
            PrintSetup real;
            // setup() returns false on cancel, and the printer's document name and output file
            // must be left as they were.
            EXPECT_FALSE(real.setup(nullptr, printer));
            // For example, « J.-S. Bach » gives J.-S. Bach.pdf in the remembered folder, and «
            // Entrée/sortie » gives Entrée sortie.pdf.
            EXPECT_EQ(proposed.toStdString(),
                      QDir(last.path()).filePath(fileNameOf(title) + ".pdf").toStdString());
            EXPECT_EQ(printer.docName(), title);
            EXPECT_EQ(printer.outputFileName(), before);
        }
}

TEST(Services, DefaultRunnerRunsADialogUntilItAnswers) {
    // The test main answers dialogs without showing them; this one is about the real runner.
    host::ModalRunner real;
    host::ServiceOverride<host::ModalRunner> useReal(real);
    QDialog dlg;
    // Runs once the runner's event loop is going. done() ends that loop with ResultRetry, which
    // run() must return.
    QTimer::singleShot(0, &dlg, [&dlg] { dlg.done(ResultRetry); });
    EXPECT_EQ(modalRunner().run(&dlg), ResultRetry);
}

TEST(Services, DefaultRunnerEndsWhenTheFormIsUnloaded) {
    // The test main answers dialogs without showing them; this one is about the real runner.
    host::ModalRunner real;
    host::ServiceOverride<host::ModalRunner> useReal(real);
    // A Form subclass with nothing added, held by a QPointer so the test can see when it is
    // deleted.
    struct Ask : Form {};
    QPointer<Ask> f = new Ask;
    f->load();
    // Setting the result and then unloading from inside the loop must end showModal() with that
    // result.
    QTimer::singleShot(0, f, [&f] {
        f->setModalResult(ResultOk);
        f->unload();
    });
    EXPECT_EQ(f->showModal(), ResultOk);
    // Delivers the pending deferred deletes. The form is expected to be gone after them, so
    // unloading schedules its deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

TEST(Services, PageOpenerRefusesWhatIsNotAPageOrAFile) {
    PageOpener real;
    // Refused before any desktop handler is asked.
    for (const char* url : {"javascript:alert(1)", "", "ftp://exemple.fr/x", "cmd:/c del"})
        EXPECT_FALSE(real.open(QUrl(QString::fromLatin1(url)))) << url;

    RecordingPageOpener rec;
    ServiceOverride<PageOpener> use(rec);
    // An https page is passed through to the recording opener, which keeps the URL it was given.
    EXPECT_TRUE(pageOpener().open(QUrl(QStringLiteral("https://exemple.fr/recherche?q=Rome"))));
    ASSERT_EQ(rec.opened.size(), 1);
    EXPECT_EQ(rec.opened[0].host(), QStringLiteral("exemple.fr"));
}

TEST(Services, ProgramStarterRunsNoShell) {
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("marque"));
    ProgramStarter real;
    // A command line is a path like any other: no such program, nothing run.
    EXPECT_FALSE(real.start(QStringLiteral("/bin/true; touch ") + marker));
    // A path that does not exist also fails. The marker never appearing shows that no shell ran
    // the command line.
    EXPECT_FALSE(real.start(dir.filePath(QStringLiteral("absent"))));
    EXPECT_FALSE(QFile::exists(marker));

    RecordingProgramStarter rec;
    ServiceOverride<ProgramStarter> use(rec);
    EXPECT_TRUE(programStarter().start(QStringLiteral("/usr/bin/outil")));
    EXPECT_EQ(rec.started, QStringList{QStringLiteral("/usr/bin/outil")});
}

TEST(Services, DoEventsRunsPendingWork) {
    int ran = 0;
    // A zero timer fires only when events are processed, so doEvents() must run it exactly once.
    QTimer::singleShot(0, [&] { ++ran; });
    doEvents();
    EXPECT_EQ(ran, 1);
}

TEST(Guard, ExceptionInASlotOrAnEventHandlerDoesNotEndTheProgram) {
    QList<Error> seen;
    // Every error caught by guarded() goes to this sink instead of ending the program. The sink is
    // cleared below so later tests get the default handling.
    setErrorSink([&](const Error& e) { seen << e; });
    QPushButton button;
    // Each of the two clicks throws a host Error in the slot. Both must be caught and reported
    // with their number and source.
    QObject::connect(&button, &QPushButton::clicked, [] {
        guarded([] { throw Error(makeErrorNumber(29001), QStringLiteral("données absentes")); },
                QStringLiteral("cmdTest_Click"));
    });
    button.click();
    button.click();

    struct Painter : QWidget {
        void paintEvent(QPaintEvent*) override {
            // A standard exception thrown while painting. grab() paints the widget off screen, and
            // guarded() is expected to report it as the third error, with the what() text as its
            // description.
            guarded([] { throw std::runtime_error("peinture"); });
        }
    } w;
    w.resize(10, 10);
    w.grab();
    setErrorSink(nullptr);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].code(), 29001);
    EXPECT_EQ(seen[0].source(), QStringLiteral("cmdTest_Click"));
    EXPECT_EQ(seen[2].description(), QStringLiteral("peinture"));
}

TEST(SystemTexts, QtsOwnDialogsSpeakFrench) {
    QTranslator* french = host::installFrenchSystemTexts(*QCoreApplication::instance());
    ASSERT_NE(french, nullptr) << "qtbase_fr.qm is missing";
    // Translated while the translator is installed, then compared after it has been removed.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    const QString print = QCoreApplication::translate("QPrintDialog", "Print");
    QCoreApplication::removeTranslator(french);
    delete french;
    EXPECT_EQ(cancel, QStringLiteral("Annuler"));
    EXPECT_EQ(print, QStringLiteral("Imprimer"));
}

// A file dialog over a window: once it has gone, the window that asked has the keyboard back
// on the control that had it, even where the desktop handed the activation to another window
// of the program (the main window under a side window).
TEST(Services, AFileDialogGivesTheKeyboardBackToTheWindowThatAsked) {
    // A second window, so the scripted desktop can hand activation to it instead of to the window
    // that asked.
    QWidget other;
    QWidget asker;
    auto* first = new QLineEdit(&asker);
    auto* second = new QLineEdit(&asker);
    second->move(0, 40);
    other.show();
    asker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&asker));
    QApplication::setActiveWindow(&asker);
    second->setFocus();
    ASSERT_EVENTUALLY(QApplication::focusWidget() == second, 5000);
    int shown = 0;
    // Acts like a desktop: shows and activates the dialog, hides it, then activates the other
    // window rather than the asker.
    host::ScriptedModalRunner desktop([&](QWidget* w) {
        ++shown;
        w->show();
        QApplication::setActiveWindow(w);
        w->hide();
        QApplication::setActiveWindow(&other);
        return QDialog::Rejected;
    });
    host::ServiceOverride<host::ModalRunner> use(desktop);
    host::FileDialogs real;
    host::ServiceOverride<host::FileDialogs> useReal(real);
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save ? "save" : "open");
        if (save)
            host::fileDialogs().saveFile(&asker, QStringLiteral("Enregistrer sous"),
                                         QDir::tempPath() + QStringLiteral("/a.qz"),
                                         QStringLiteral("Dossiers (*.qz)"), QStringLiteral("qz"));
        else
            host::fileDialogs().openFile(&asker, QStringLiteral("Ouvrir"), QDir::tempPath(),
                                         QStringLiteral("Dossiers (*.qz)"));
        // The service must reactivate the asking window and put the focus back on second, the
        // control that had it, not on first.
        EXPECT_EVENTUALLY(QApplication::activeWindow() == &asker, 5000);
        EXPECT_EQ(asker.focusWidget(), second);
        EXPECT_NE(first, QApplication::focusWidget());
    }
    EXPECT_EQ(shown, 2);
}
