/*
 * Tests the disc-change dialog that AskForDisk opens, with a scripted reader instead of a person.
 * The fixture makes temporary volumes and installs them as a fixed drive list. It also routes
 * every modal window through a runner that records message texts and passes the dialog to the
 * test's action while it is visible. Each test sets that action, calls ask and checks the returned
 * path and cancel flag, the dialog's controls or the recorded messages. The dialog survives
 * between requests, so TearDown unloads it and flushes deferred deletes before the next test.
 */
#include "controls/tlmsimplebutton.h"
#include "core/drives.h"
#include "core/ui/dlgsplash.h"
#include "core/ui/frmdialog.h"
#include "core/ui/frmmessage.h"
#include "host/services.h"
#include "virtualtimers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Delivers pending deferred deletes at once, so unloaded windows are really destroyed before the
// test goes on or ends.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The system's root, then three volumes: two discs with data, one drive without a disc
// (an empty folder), and a network share.
enum DriveIndex { kRoot, kEmpty, kE, kF, kShare };
// The folders e, f and reseau each get tlm/talmora.db and so count as discs with data, while vide
// stays empty. Member order matters: root must exist before drives calls path(), and drives before
// the override that installs it.
struct Volumes {
    Volumes() {
        for (const char* name : {"e", "f", "vide", "reseau"})
            QDir(root.path()).mkdir(QString::fromLatin1(name));
        for (const char* disc : {"e", "f", "reseau"}) {
            QDir(path(disc)).mkpath(QStringLiteral("tlm"));
            QFile f(path(disc) + QStringLiteral("/tlm/talmora.db"));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
    }
    QString path(const char* name) const { return root.filePath(QString::fromLatin1(name)); }
    QTemporaryDir root;
    // Entries follow DriveIndex. The fourth field is the label, which the list shows lowercased.
    // For the share entry, the list shows the third field instead, and its label "ignoré" never
    // appears.
    FixedDrives drives{{
        {QStringLiteral("/"), false, QString(), QString()},
        {path("vide"), false, QString(), QString()},
        {path("e"), false, QString(), QStringLiteral("TALMORA 2")},
        {path("f"), false, QString(), QStringLiteral("Médias")},
        {path("reseau"), true, QStringLiteral("Docs"), QStringLiteral("ignoré")},
    }};
    // Makes `drives` the drive provider for as long as the Volumes object lives.
    host::ServiceOverride<DriveProvider> use{drives};
};

// The reader: answers the disc dialog with `act` and notes the messages shown meanwhile
// (each closed at once).
struct Reader {
    // Runs while the dialog is visible. When empty, the dialog is hidden with no button pressed,
    // which the tests show counts as a cancel.
    std::function<void(frmDialog*)> act;
    QStringList messages;
    // Counts dialog runs only, so a request refused before showing anything leaves it unchanged.
    int dialogs = 0;
    bool wasShown = false;
    // Returns 0 at once for every window, so no real event loop runs. Messages are only recorded,
    // which closes each of them immediately.
    host::ScriptedModalRunner runner{[this](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w)) {
            messages << m->lbl->text();
        } else if (auto* d = qobject_cast<frmDialog*>(w)) {
            ++dialogs;
            // Showing the dialog is needed for isVisible checks and for key and mouse events to
            // reach its controls.
            d->show();
            wasShown = true;
            if (act)
                act(d);
            // Hiding afterwards ends the request even when the action pressed no button.
            d->hide();
        }
        return 0;
    }};
    host::ServiceOverride<host::ModalRunner> use{runner};
};

class DiscDialog : public ::testing::Test {
protected:
    // The dialog is kept loaded after each request, so it is unloaded here and its deletion
    // flushed. The next test then gets a fresh dialog.
    void TearDown() override {
        if (frmDialog* d = frmDialog::existing())
            d->unload();
        flushDeletes();
    }
    // One request: the answer as (path, cancel).
    std::pair<QString, bool> ask(qint16 disc, QString path) {
        bool cancel = false;
        AskForDisk(disc, path, cancel);
        return {path, cancel};
    }
    core_test::VirtualTimers timers;
    Volumes volumes;
    Reader reader;
};

} // namespace

TEST_F(DiscDialog, RequestTextNamesTheDiscAndFollowsTheAdvancedBox) {
    QStringList texts;
    // Records the label before and after ticking Advanced, which also makes the path box visible.
    reader.act = [&](frmDialog* d) {
        texts << d->Lbl->text();
        EXPECT_FALSE(d->Path->isVisible());
        d->Advanced->setChecked(true);
        EXPECT_TRUE(d->Path->isVisible());
        texts << d->Lbl->text();
    };
    // The disc numbers 2 and 5 produce the two disc names checked below. A second request shows
    // whether the Advanced box was cleared.
    ask(2, QString());
    ask(5, QString());
    // Two texts per request.
    ASSERT_EQ(texts.size(), 4);
    const QString begin = QStringLiteral("Veuillez insérer le CD-Rom '");
    const QString middle = QStringLiteral("' ou le DVD dans le lecteur indiqué ci-contre, ");
    const QString list =
        QStringLiteral("ou choisir dans la liste le lecteur correspondant à ce disque.");
    const QString path = QStringLiteral(
        "ou indiquer ci-dessous le chemin d'accès complet aux données correspondantes.");
    EXPECT_EQ(texts[0], begin + QStringLiteral("Disque 3 : Médias") + middle + list);
    EXPECT_EQ(texts[1], begin + QStringLiteral("Disque 3 : Médias") + middle + path);
    // Each request clears the box again.
    EXPECT_EQ(texts[2],
              begin + QStringLiteral("Disque 1 : Installation et vidéos 1") + middle + list);
    // The dialog still exists after its requests were answered.
    frmDialog* d = frmDialog::existing();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Changement de CD");
    EXPECT_EQ(d->contentsRect().size(), QSize(275, 204));
}

TEST_F(DiscDialog, DriveListShowsMountPointsWithTheirNames) {
    QStringList entries;
    reader.act = [&](frmDialog* d) {
        for (int i = 0; i < d->cboDrive->count(); ++i)
            entries << d->cboDrive->itemText(i);
        // With an empty path, no drive is chosen at first.
        EXPECT_EQ(d->cboDrive->currentIndex(), -1);
    };
    // Each entry is a mount point followed by its label in brackets, or "[...]" when there is no
    // label.
    ask(1, QString());
    EXPECT_EQ(
        entries,
        QStringList({"/[...]", volumes.path("vide") + "[...]", volumes.path("e") + "[talmora 2]",
                     volumes.path("f") + "[médias]", volumes.path("reseau") + "[docs]"}));
    EXPECT_TRUE(reader.messages.isEmpty());
}

TEST_F(DiscDialog, ChoosingADriveMovesThePathToIt) {
    const QString e = volumes.path("e"), f = volumes.path("f");
    QStringList paths;
    reader.act = [&](frmDialog* d) {
        // The path starts on E, so choosing F moves its tail "/tlm/" onto F.
        d->cboDrive->setCurrentIndex(kF);
        paths << d->Path->text();
        d->Path->clear();
        // With the path emptied, choosing E proposes E's data folder.
        d->cboDrive->setCurrentIndex(kE); // path empty
        paths << d->Path->text();
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    };
    // Valider returns the path as it stands last, which is back on E.
    EXPECT_EQ(ask(1, e + "/tlm/"), std::make_pair(e + "/tlm/", false));
    EXPECT_EQ(paths, QStringList({f + "/tlm/", e + "/tlm/"}));
    EXPECT_TRUE(reader.messages.isEmpty());
}

TEST_F(DiscDialog, ChoosingADriveProposesAPathOnIt) {
    // On Linux the old disc's mount point has usually gone with the disc: its path then
    // lies only under "/", and the new drive gets the data folder of an empty path.
    const QString e = volumes.path("e"), f = volumes.path("f");
    // Each case gives the path before F is chosen and the path proposed afterwards. Paths lying
    // only under "/", and the empty path, get F's data folder.
    const struct {
        QString before, after;
    } cases[] = {
        {e + "/tlm/", f + "/tlm/"},
        {e + "/autre/chemin", f + "/autre/chemin"},
        {QStringLiteral("/media/cdrom/tlm/"), f + "/tlm/"},
        {volumes.root.filePath(QStringLiteral("absent/tlm/")), f + "/tlm/"},
        {QString(), f + "/tlm/"},
        {QStringLiteral("/"), f + "/tlm/"},
        {QStringLiteral("tlm"), QStringLiteral("tlm")}, // not a full path: left alone
    };
    QStringList proposed;
    reader.act = [&](frmDialog* d) {
        for (const auto& c : cases) {
            // The selection is cleared first, so that setting F is a real change for each case.
            d->cboDrive->setCurrentIndex(-1);
            d->Path->setText(c.before);
            d->cboDrive->setCurrentIndex(kF);
            proposed << d->Path->text();
        }
    };
    ask(1, QString());
    ASSERT_EQ(proposed.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(proposed[i], cases[i].after) << cases[i].before.toStdString();
    EXPECT_TRUE(reader.messages.isEmpty());
}

// Choosing vide brings a refusal message and restores the previous choice: none the first time, F
// the second time.
TEST_F(DiscDialog, ADriveWithoutADiscIsRefusedAndTheEarlierChoiceComesBack) {
    int after = -2;
    reader.act = [&](frmDialog* d) {
        d->cboDrive->setCurrentIndex(kEmpty); // nothing chosen before: no choice afterwards
        EXPECT_EQ(d->cboDrive->currentIndex(), -1);
        d->cboDrive->setCurrentIndex(kF);
        d->cboDrive->setCurrentIndex(kEmpty);
        after = d->cboDrive->currentIndex();
    };
    ask(1, QString());
    const QString refused =
        QStringLiteral("Le lecteur [") + volumes.path("vide") + "] n'est pas disponible.";
    // One message per refused choice.
    EXPECT_EQ(reader.messages, QStringList({refused, refused}));
    EXPECT_EQ(after, kF);
}

// Each request lists the drives afresh and chooses the one of its path, also when the box
// holds that path already from the request before.
TEST_F(DiscDialog, EveryRequestChoosesTheDriveOfItsPath) {
    const QString e = volumes.path("e") + "/tlm/", f = volumes.path("f") + "/tlm/";
    const struct {
        QString path;
        int drive;
    } requests[] = {{e, kE}, {e, kE}, {f, kF}, {f, kF}, {QString(), -1}, {QString(), -1}};
    QList<int> chosen;
    reader.act = [&](frmDialog* d) {
        chosen << d->cboDrive->currentIndex();
        // Cancelling ends every request the same way; only the selection matters here.
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    };
    QList<int> expected;
    for (const auto& r : requests) {
        ask(1, r.path);
        expected << r.drive;
    }
    EXPECT_EQ(chosen, expected);
    EXPECT_TRUE(reader.messages.isEmpty());
}

// Unlike choosing vide from the list, typing a path under it selects vide with no refusal, and the
// typed text is not rewritten.
TEST_F(DiscDialog, TypingAPathSelectsItsDriveSilently) {
    int chosen = -1;
    QString path;
    reader.act = [&](frmDialog* d) {
        d->Advanced->setChecked(true);
        d->Path->clear();
        // keyClicks types one character at a time, so the selection follows the text as it grows.
        QTest::keyClicks(d->Path, volumes.path("vide") + "/ailleurs");
        chosen = d->cboDrive->currentIndex();
        path = d->Path->text();
    };
    ask(1, QString());
    EXPECT_EQ(chosen, kEmpty);
    EXPECT_EQ(path, volumes.path("vide") + "/ailleurs"); // the path is left as typed
    EXPECT_TRUE(reader.messages.isEmpty());
}

// Each refused text keeps the dialog open and adds exactly one message. None of them is run as a
// command, so the marker file never appears.
TEST_F(DiscDialog, TheTypedPathIsTestedAndUsedOnlyAsAPath) {
    // A folder whose name a shell would expand: it is taken as it is written.
    const QString odd = volumes.root.filePath(QStringLiteral("données $HOME 'x' ~"));
    // The tlm subfolder keeps odd from being an empty folder like vide, which is refused.
    QDir().mkpath(odd + QStringLiteral("/tlm"));
    const QString marker = volumes.root.filePath(QStringLiteral("pirate"));
    const QStringList refusedTexts = {
        QStringLiteral("$(touch ") + marker + QStringLiteral(")"),
        volumes.root.filePath(QStringLiteral("*")),
        QStringLiteral("tlm"), // not a full path
        volumes.path("vide"),  // a folder with nothing in it
        volumes.root.filePath(QStringLiteral("absent")),
    };
    reader.act = [&](frmDialog* d) {
        d->Advanced->setChecked(true);
        for (const QString& t : refusedTexts) {
            d->Path->setText(t);
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible()) << t.toStdString();
        }
        // The spaces around the path are dropped, as the expected result shows.
        d->Path->setText(QStringLiteral("  ") + odd + QStringLiteral(" "));
        d->Path->setFocus();
        QTest::keyClick(d->Path, Qt::Key_Return); // Enter validates outside the buttons
        EXPECT_FALSE(d->isVisible());
    };
    // The result is odd exactly, without the padding spaces.
    EXPECT_EQ(ask(1, QString()), std::make_pair(odd, false));
    ASSERT_EQ(reader.messages.size(), refusedTexts.size());
    for (const QString& m : reader.messages)
        EXPECT_EQ(m, "Le chemin d'accès indiqué est invalide ou indisponible. Veuillez "
                     "patienter quelques secondes que le disque soit prêt.");
    EXPECT_FALSE(QFile::exists(marker));
}

// Before each case, a request answered with Valider must succeed. This shows the cancel comes from
// the case itself, not from a state left behind.
TEST_F(DiscDialog, EveryWayOfClosingButValiderIsACancel) {
    const QString e = volumes.path("e") + "/tlm/";
    const struct {
        const char* name;
        std::function<void(frmDialog*)> act;
    } cases[] = {
        {"Annuler", [](frmDialog* d) { QTest::mouseClick(d->cmdCancel, Qt::LeftButton); }},
        {"Esc", [](frmDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"Ctrl+W", [](frmDialog* d) { QTest::keyClick(d, Qt::Key_W, Qt::ControlModifier); }},
        {"close button", [](frmDialog* d) { d->close(); }},
        {"a refused Valider, then Ctrl+W",
         [](frmDialog* d) {
             d->Advanced->setChecked(true);
             d->Path->setText(QStringLiteral("/nulle/part"));
             QTest::mouseClick(d->cmdOk, Qt::LeftButton);
             ASSERT_TRUE(d->isVisible());
             QTest::keyClick(d, Qt::Key_W, Qt::ControlModifier);
         }},
        {"nothing", nullptr},
    };
    for (const auto& c : cases) {
        // Each after a request answered by a valid Valider: no close but another one answers
        // as that one did.
        reader.act = [](frmDialog* d) { QTest::mouseClick(d->cmdOk, Qt::LeftButton); };
        ASSERT_EQ(ask(1, e), std::make_pair(e, false)) << c.name;
        reader.act = c.act;
        // Only the cancel flag is checked; the path is not.
        EXPECT_TRUE(ask(1, e).second) << c.name;
        // The dialog stays loaded, hidden, for the next request.
        ASSERT_TRUE(frmDialog::existing()) << c.name;
        EXPECT_TRUE(frmDialog::existing()->isLoaded());
        EXPECT_FALSE(frmDialog::existing()->isVisible());
    }
    // A key whose press the dialog did not see does nothing.
    reader.act = [](frmDialog* d) {
        // A release with no press neither closes nor cancels, so Valider still answers.
        QTest::keyRelease(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    };
    EXPECT_EQ(ask(1, e), std::make_pair(e, false));
}

// The inner request, made while the dialog is open, returns cancelled at once without showing a
// second dialog. After that, the outer dialog is answered normally.
TEST_F(DiscDialog, ASecondRequestWhileTheDialogIsOpenIsCancelled) {
    std::pair<QString, bool> inner;
    reader.act = [&](frmDialog* d) {
        inner = ask(3, QStringLiteral("/ailleurs"));
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    };
    const QString f = volumes.path("f") + "/tlm/";
    EXPECT_EQ(ask(2, f), std::make_pair(f, false));
    EXPECT_TRUE(inner.second);
    // A single dialog run proves the inner request showed nothing.
    EXPECT_EQ(reader.dialogs, 1);
    // Once answered, the next request shows the dialog again.
    reader.act = [](frmDialog* d) { QTest::keyClick(d, Qt::Key_Escape); };
    EXPECT_TRUE(ask(2, f).second);
    EXPECT_EQ(reader.dialogs, 2);
}

// While the dialog is shown, the splash loses its stay-on-top flag, and it gets the flag back
// afterwards.
TEST_F(DiscDialog, TheSplashGoesBehindTheDialogAndComesBackOnTop) {
    QPointer<dlgSplash> splash = new dlgSplash;
    splash->setProgress(5);
    splash->setFloating(true);
    // Starting at true makes the test fail if the action never runs.
    bool floatingMeanwhile = true;
    reader.act = [&](frmDialog*) {
        floatingMeanwhile = splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    ask(1, QString());
    EXPECT_FALSE(floatingMeanwhile);
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // TearDown handles only the dialog, so the splash is unloaded and deleted here.
    splash->unload();
    flushDeletes();
}

TEST_F(DiscDialog, ButtonsHaveTheDialogLook) {
    reader.act = [](frmDialog* d) {
        EXPECT_EQ(d->cmdOk->Caption(), "Valider");
        EXPECT_EQ(d->cmdOk->currentBackColor(), 0xB2742Du);
        EXPECT_EQ(d->cmdOk->currentForeColor(), 0xFFFFFFu);
        EXPECT_EQ(d->cmdCancel->Caption(), "Annuler");
        EXPECT_EQ(d->cmdCancel->currentBackColor(), 0xFFF5F0u);
        EXPECT_EQ(d->cmdCancel->BackColorDisabled(), 0xE0E0E0u);
        EXPECT_EQ(host::toolTipText(d->cmdOk), "Valider votre choix et fermer la fenêtre");
        EXPECT_EQ(host::toolTipText(d->cmdCancel), "Annuler et fermer la fenêtre");
        // Valider sits at 143, 173 from the top-left of the contents and is 55 by 17.
        EXPECT_EQ(d->cmdOk->geometry(),
                  QRect(d->contentsRect().topLeft() + QPoint(143, 173), QSize(55, 17)));
    };
    ask(1, QString());
}
