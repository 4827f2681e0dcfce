/*
 * Tests that drive the reader's start routine Main() inside the test process, and in two cases run
 * the built binary as a child process. Most in-process tests write a small temporary content base
 * and point TALMORA_DATA at it through DataFolder. Messages replaces the modal runner, so each
 * message box is recorded and answered instead of blocking. Main() then either leaves the main
 * window running, which the test inspects and then closes or unloads, or fails after showing one
 * message. Either way, expectNothingLeft confirms that no form, visible window, main instance,
 * content base or history survives.
 */
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/ui/dlgsplash.h"
#include "docview/frmsecond.h"
#include "host/fonts.h"
#include "host/services.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/appmain.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/basewriter.h"
#include "outside/textengine/medview.h"
#include "panels/frmonglet.h"
#include "panels/frmpanier.h"
#include "search/frmsearchin.h"
#include "support/testing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace navmode = domain::navmode;

namespace {

// Records the title and text of each message box shown while it lives. Members are built in
// declaration order, so runner exists before use hands it to the override.
struct Messages {
    QStringList titles, texts;
    std::function<void()> onShow; // looks around while the message is up
    // Every modal gets the answer 1; widgets that are not QMessageBox make qobject_cast return
    // null and are answered without being recorded.
    host::ScriptedModalRunner runner{[this](QWidget* w) {
        if (onShow)
            onShow();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            titles << box->windowTitle();
            texts << box->text();
        }
        return 1;
    }};
    host::ServiceOverride<host::ModalRunner> use{runner};
};

// Sets TALMORA_DATA, with a slash appended, for one scope and unsets it on destruction, so a later
// start in the same process does not see this folder.
struct DataFolder {
    explicit DataFolder(const QString& folder) { qputenv("TALMORA_DATA", (folder + "/").toUtf8()); }
    ~DataFolder() { qunsetenv("TALMORA_DATA"); }
};

// Delivers pending deleteLater deletions for all objects, so forms unloaded with deferred deletion
// are really gone before anything counts what is left.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A small content base of the test's own, with its home document.
class SmallBase {
public:
    // finish() must run before Main() opens the file; the home document's title is what the first
    // test expects in lblTitle.
    SmallBase() {
        outside::BaseWriter w(m_dir.filePath(QStringLiteral("talmora.db")));
        mainwindow_test::addHomeAndWorldMap(w, QStringLiteral("Accueil de l'encyclopédie"));
        w.finish();
    }
    QString folder() const { return m_dir.path(); }
    QString file() const { return m_dir.filePath(QStringLiteral("talmora.db")); }

private:
    // The temporary folder and talmora.db inside it are removed when the SmallBase is destroyed.
    QTemporaryDir m_dir;
};

// Windows of ours that are still on the screen.
int visibleWindows() {
    // Hidden top-level widgets still alive are not counted here; loadedForms covers those.
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->isVisible() ? 1 : 0;
    return n;
}

// Deletions are flushed first; otherwise forms queued for deletion would still be listed and the
// checks would fail after a correct shutdown.
void expectNothingLeft() {
    flushDeletes();
    EXPECT_TRUE(host::loadedForms().isEmpty());
    EXPECT_EQ(visibleWindows(), 0);
    EXPECT_EQ(frmMain::instance(), nullptr);
    EXPECT_EQ(g_ContentBase, nullptr);
    EXPECT_EQ(g_History, nullptr);
}

} // namespace

TEST(Main, StartsAndUnloadsCleanly) {
    SmallBase base;
    DataFolder data(base.folder());
    Messages messages;
    // Running means the main window is up; the next check shows the recorded texts only if some
    // message appeared anyway.
    ASSERT_EQ(Main(), StartResult::Running);
    EXPECT_TRUE(messages.titles.isEmpty()) << messages.texts.join('\n').toStdString();
    frmMain* main = frmMain::instance();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isLoaded());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("CD-Talmora"));
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_EQ(main->DocumentID(), 0);
    EXPECT_EQ(main->lblTitle->Caption(), QStringLiteral("Accueil de l'encyclopédie"));
    // The home page has no title row.
    EXPECT_TRUE(main->lblTitle->isHidden());
    EXPECT_TRUE(main->qzChrono->isInitialised());
    EXPECT_EQ(main->focusWidget(), main->txtSearch);
    EXPECT_EQ(dlgSplash::loadedInstance(), nullptr);
    // The five secondary windows exist, neither loaded nor shown, owned by the main window.
    const QList<host::Form*> secondary = {main->m_searchWnd, main->m_secondWnd, main->m_mediaWnd,
                                          main->m_somWnd, main->m_OngletWnd};
    for (host::Form* f : secondary) {
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->isLoaded());
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->parent(), main);
    }
    EXPECT_NE(main->m_secondWnd, main->m_mediaWnd);
    // Besides the main window, only the archives window, loaded hidden for its archive.
    auto* panier = frmPanier::instance();
    // Exactly these two forms are loaded, in this order.
    EXPECT_EQ(host::loadedForms(), (QList<host::Form*>{main, panier}));
    EXPECT_FALSE(panier->isVisible());
    EXPECT_NE(g_ContentBase, nullptr);
    EXPECT_NE(g_History, nullptr);

    // A secondary window in use is unloaded with the main window.
    main->m_secondWnd->showForm();
    // Unloading by code, where the next tests close the window as a user would.
    main->unload(host::UnloadMode::Code);
    expectNothingLeft();
}

// The first answer's paint finds the fonts of the list and of an article ready: the idle
// after the start readied them, as it readies the media framework.
TEST(Main, TheIdleAfterTheStartReadiesTheFontsOfTheListAndTheArticle) {
    SmallBase base;
    DataFolder data(base.folder());
    Messages messages;
    ASSERT_EQ(Main(), StartResult::Running);
    frmMain* main = frmMain::instance();
    ASSERT_NE(main, nullptr);
    const QFont list = main->tltList->font();
    const QFont article = main->mvArticle->ScrollingPane()->font();
    // Bold and italic variants of the article font are checked as well as the two base fonts.
    QFont bold = article;
    bold.setBold(true);
    QFont italic = article;
    italic.setItalic(true);
    for (const QFont& f : {list, article, bold, italic}) {
        SCOPED_TRACE(f.key().toStdString());
        // Polls until the glyphs of each font are prepared or the macro's bound runs out; the
        // trace names the failing font.
        EXPECT_EVENTUALLY(host::glyphsPrepared(f), 30000);
    }
    main->close();
    expectNothingLeft();
}

TEST(Main, UserClosingTheMainWindowRunsTheShutdown) {
    SmallBase base;
    DataFolder data(base.folder());
    Messages messages;
    ASSERT_EQ(Main(), StartResult::Running);
    frmMain* main = frmMain::instance();
    ASSERT_NE(main, nullptr);
    main->m_OngletWnd->showForm();
    // close() returns true when the close is accepted; the tab window is shown first, so the
    // shutdown must also take down a visible secondary window.
    EXPECT_TRUE(main->close());
    expectNothingLeft();
}

TEST(Main, MissingOrCorruptBaseShowsOneMessageAndLeavesNoWindow) {
    // missing has no talmora.db, corrupt holds 8192 'x' bytes, and truncated holds only the first
    // 4096 bytes of a valid base.
    QTemporaryDir missing, corrupt, truncated;
    {
        QFile f(corrupt.filePath(QStringLiteral("talmora.db")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    {
        // Once this block ends, the SmallBase and its folder are removed, but the truncated copy
        // stays.
        SmallBase base;
        QFile src(base.file());
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        QFile f(truncated.filePath(QStringLiteral("talmora.db")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(src.read(4096));
    }
    // Each case gets its own DataFolder and Messages, so the environment and the recorded messages
    // start empty every time.
    for (const QTemporaryDir* dir : {&missing, &corrupt, &truncated}) {
        DataFolder data(dir->path());
        Messages messages;
        EXPECT_EQ(Main(), StartResult::Failed);
        // An assertion, because texts.first() below needs exactly one message.
        ASSERT_EQ(messages.titles, QStringList{"Erreur lors du chargement"})
            << dir->path().toStdString();
        // The library's own French description.
        EXPECT_TRUE(messages.texts.first().startsWith(QStringLiteral("(104)")))
            << messages.texts.first().toStdString();
        expectNothingLeft();
    }
}

TEST(Main, ErrorInsideDoInitializeUnloadsEveryWindow) {
    // A base without the home document: showing it fails inside DoInitialize.
    QTemporaryDir dir;
    {
        // The only document is id 5, so the base opens but has no home document to show.
        outside::BaseWriter w(dir.filePath(QStringLiteral("talmora.db")));
        outside::DocumentRecord doc;
        doc.id = 5;
        doc.type = 17;
        doc.title = QStringLiteral("Volcan");
        w.addDocument(doc);
        w.finish();
    }
    DataFolder data(dir.path());
    Messages messages;
    // Both start true, so the checks below pass only if onShow ran and saw both windows unloaded.
    bool mainLoadedAtMessage = true;
    bool splashLoadedAtMessage = true;
    messages.onShow = [&] {
        mainLoadedAtMessage = frmMain::instance() && frmMain::instance()->isLoaded();
        splashLoadedAtMessage = dlgSplash::loadedInstance() != nullptr;
    };
    EXPECT_EQ(Main(), StartResult::Failed);
    ASSERT_EQ(messages.titles, QStringList{"Erreur lors du chargement"});
    EXPECT_TRUE(messages.texts.first().startsWith(QStringLiteral("(101)")))
        << messages.texts.first().toStdString();
    // Every window was unloaded before the message, the splash included.
    EXPECT_FALSE(mainLoadedAtMessage);
    EXPECT_FALSE(splashLoadedAtMessage);
    expectNothingLeft();
}

namespace {

// The reader started as a program of its own: no screen, its own runtime and settings
// folders, the small base.
QProcessEnvironment readerEnvironment(const QTemporaryDir& runtime, const QTemporaryDir& config,
                                      const SmallBase& base) {
    // The system environment is kept; the child gets no screen, its own runtime folder (where the
    // lock goes) and its own settings folder, and leak reports are turned off.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("TALMORA_DATA"), base.folder() + "/");
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

} // namespace

TEST(Main, SecondInstanceEndsAtOnceWithStatusZero) {
    // The path comes from a compile definition; the test is skipped when the binary was not built.
    const QString binary = QStringLiteral(TALMORA_BINARY_DIR "/talmora");
    if (!QFile::exists(binary))
        GTEST_SKIP() << "the reader is not built";
    SmallBase base;
    QTemporaryDir runtime, config;
    const QProcessEnvironment env = readerEnvironment(runtime, config, base);

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(binary, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    const QString lock = QDir(runtime.path()).filePath(QStringLiteral("talmora.lock"));
    // Up to 1200 polls of 50 ms, about a minute, for the first reader to create its lock.
    for (int i = 0; i < 1200 && !QFile::exists(lock); ++i)
        QTest::qWait(50);
    ASSERT_TRUE(QFile::exists(lock));
    QTest::qWait(300); // well into its start
    ASSERT_EQ(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(binary, {});
    // The second reader shares the environment, so it sees the first one's lock; it must end on
    // its own with a normal exit and status 0 while the first keeps running.
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Asks the first reader to end, then kills it if it has not ended within five seconds, so no
    // child outlives the test.
    first.terminate();
    if (!first.waitForFinished(5000)) {
        first.kill();
        first.waitForFinished(5000);
    }
}

// A folder or a FIFO where the lock goes: the reader, started as a person starts it, ends
// soon with its French reason on the error output (no screen to show it on) instead of
// ending in silence or waiting for ever.
TEST(Main, ForeignLockIsSaidAndNeverWaitedOn) {
    const QString binary = QStringLiteral(TALMORA_BINARY_DIR "/talmora");
    if (!QFile::exists(binary))
        GTEST_SKIP() << "the reader is not built";
    SmallBase base;
    // Each case gets fresh runtime and settings folders, so the folder and the FIFO never sit at
    // the same lock path.
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "fifo" : "folder");
        QTemporaryDir runtime, config;
        const QString lock = QDir(runtime.path()).filePath(QStringLiteral("talmora.lock"));
        if (fifo)
            ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {lock}), 0);
        else
            ASSERT_TRUE(QDir().mkpath(lock));
        QProcess reader;
        reader.setProcessEnvironment(readerEnvironment(runtime, config, base));
        reader.start(binary, {});
        ASSERT_TRUE(reader.waitForStarted(10000));
        // false means the wait timed out; the reader is killed before the assertion so a hung
        // child does not outlive the test.
        const bool ended = reader.waitForFinished(60000);
        if (!ended) {
            reader.kill();
            reader.waitForFinished(5000);
        }
        ASSERT_TRUE(ended) << "the reader waited on its lock";
        const QString said = QString::fromUtf8(reader.readAllStandardError());
        // The reason must name the lock path itself as well as the French phrase, and the exit
        // code must be nonzero.
        EXPECT_NE(reader.exitCode(), 0);
        EXPECT_TRUE(said.contains(QStringLiteral("ne peut pas démarrer"))) << said.toStdString();
        EXPECT_TRUE(said.contains(lock)) << said.toStdString();
    }
}
