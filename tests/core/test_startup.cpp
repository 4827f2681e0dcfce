/*
 * Tests RunStartup by handing it a FakeMainWindow that logs each callback together with the splash
 * progress at that moment. The data folder is a temporary content base written with BaseWriter and
 * pointed to by TALMORA_DATA. Error boxes are captured by ShownMessages. The tests check the order
 * of steps, the progress at each one, which failures end start-up and with what message, and that
 * g_History and g_ContentBase are released on every failing path. After each RunStartup,
 * flushDeletes runs posted deferred deletions, so objects released with deleteLater are gone
 * before the checks.
 */
#include "core/globals.h"
#include "core/library.h"
#include "core/ui/dlgsplash.h"
#include "core/ui/startup.h"
#include "host/error.h"
#include "host/services.h"
#include "outside/library/basewriter.h"
#include "shownmessages.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The splash's progress, or -1 when it is not loaded.
int progressNow() {
    // A null splash gives -1, so a logged "PrepareWhenIdle@-1" means the splash was already
    // unloaded when that step ran.
    dlgSplash* s = dlgSplash::loadedInstance();
    return s ? s->Progress() : -1;
}

// A main window that records what start-up asks of it, with the progress shown then.
class FakeMainWindow : public StartupClient {
public:
    QStringList calls;
    // record compares each step name against this; when it matches no step name, nothing raises.
    QString failIn;              // the call that raises
    // When set, record calls it before the default throw, so a callable that throws replaces the
    // default error; one that returns lets the default host::Error follow.
    std::function<void()> raise; // what it raises; a numbered error by default
    bool loaded = false;         // the main window is loaded once DoInitialize begins

    void DoInitialize() override {
        loaded = true;
        record(QStringLiteral("DoInitialize"));
        // Tells whether g_History already existed when DoInitialize ran; the first test expects it
        // did.
        historyAtInit = g_History != nullptr;
    }
    void InitChrono() override { record(QStringLiteral("InitChrono")); }
    void WaitForFirstPage() override { record(QStringLiteral("WaitForFirstPage")); }
    void ShowMain() override { record(QStringLiteral("ShowMain")); }
    void CreateSecondaryWindows() override { record(QStringLiteral("CreateSecondaryWindows")); }
    void FocusSearch() override { record(QStringLiteral("FocusSearch")); }
    void PrepareWhenIdle() override { record(QStringLiteral("PrepareWhenIdle")); }
    bool IsMainLoaded() override {
        // Logged without "@progress", unlike record, so the expected lists show the bare name.
        calls << QStringLiteral("IsMainLoaded");
        return loaded;
    }
    void UnloadMain() override {
        calls << QStringLiteral("UnloadMain");
        loaded = false;
        // The main window's unload releases the history and the content base.
        g_History.reset();
        g_ContentBase.reset();
    }
    bool historyAtInit = false;

private:
    void record(const QString& name) {
        // Gives entries such as "DoInitialize@25": the step name, then the progress value or -1.
        calls << QStringLiteral("%1@%2").arg(name).arg(progressNow());
        if (name != failIn)
            return;
        if (raise)
            raise();
        // The default failure: error number 29027 with the text "Panne dans <step>", which the
        // failure tests expect verbatim in the message box.
        throw host::Error(host::makeErrorNumber(29027), QStringLiteral("Panne dans %1").arg(name));
    }
};

// A small content base of its own, with the home document.
class SmallBase {
public:
    SmallBase() {
        // m_dir is built before this body runs, so path() already names a file inside the
        // temporary folder. The whole folder goes when SmallBase is destroyed.
        outside::BaseWriter w(path());
        outside::DocumentRecord doc;
        doc.id = 0;
        doc.type = 0;
        doc.title = QStringLiteral("Accueil");
        w.addDocument(doc);
        // The base is completed before any test reads it; it holds one document, id 0, titled
        // "Accueil".
        w.finish();
    }
    QString path() const { return m_dir.filePath(QStringLiteral("talmora.db")); }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

struct DataFolder {
    // The folder gets a trailing slash; the destructor unsets the variable, so one test's folder
    // never carries into the next.
    explicit DataFolder(const QString& folder) { qputenv("TALMORA_DATA", (folder + "/").toUtf8()); }
    ~DataFolder() { qunsetenv("TALMORA_DATA"); }
};

void flushDeletes() {
    // Only DeferredDelete events are delivered, for every receiver, so nothing queued with
    // deleteLater during start-up survives into the assertions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(Startup, StepsInOrderWithTheirProgress) {
    SmallBase base;
    DataFolder data(base.folder());
    core_test::ShownMessages messages;
    FakeMainWindow main;
    int baseCreatedAt = -2;
    // The factory lambda records the progress at the moment the content base is created; the test
    // expects 10, before DoInitialize at 25.
    const bool ok = RunStartup(main, [&] {
        baseCreatedAt = progressNow();
        return CreateContentBase();
    });
    flushDeletes();
    EXPECT_TRUE(ok);
    EXPECT_EQ(baseCreatedAt, 10);
    EXPECT_TRUE(main.historyAtInit);
    // The window is shown once its first page is complete; what the reader's first acts
    // need is readied once it is up and the splash gone.
    EXPECT_EQ(main.calls,
              (QStringList{"DoInitialize@25", "InitChrono@80", "WaitForFirstPage@80", "ShowMain@80",
                           "CreateSecondaryWindows@100", "FocusSearch@100", "PrepareWhenIdle@-1"}));
    EXPECT_TRUE(messages.boxTitles.isEmpty());
    EXPECT_EQ(dlgSplash::loadedInstance(), nullptr); // unloaded at the end
    EXPECT_NE(g_ContentBase, nullptr);
    EXPECT_NE(g_History, nullptr);
    main.UnloadMain();
}

TEST(Startup, FailureInsideTheMainWindowUnloadsItThenSaysSo) {
    SmallBase base;
    DataFolder data(base.folder());
    core_test::ShownMessages messages;
    FakeMainWindow main;
    main.failIn = QStringLiteral("DoInitialize");
    EXPECT_FALSE(RunStartup(main));
    flushDeletes();
    // DoInitialize set loaded before throwing, so start-up sees a loaded window and unloads it;
    // that unload is also what nulls the globals checked below.
    EXPECT_EQ(main.calls, (QStringList{"DoInitialize@25", "IsMainLoaded", "UnloadMain"}));
    EXPECT_EQ(messages.boxTitles, QStringList{"Erreur lors du chargement"});
    EXPECT_EQ(messages.boxTexts, QStringList{"Panne dans DoInitialize"});
    EXPECT_EQ(dlgSplash::loadedInstance(), nullptr);
    EXPECT_EQ(g_ContentBase, nullptr);
    EXPECT_EQ(g_History, nullptr);
}

TEST(Startup, FailureOfEachLaterStepEndsTheSameWay) {
    SmallBase base;
    DataFolder data(base.folder());
    for (const char* step :
         {"InitChrono", "WaitForFirstPage", "ShowMain", "CreateSecondaryWindows"}) {
        core_test::ShownMessages messages;
        FakeMainWindow main;
        main.failIn = QString::fromLatin1(step);
        EXPECT_FALSE(RunStartup(main)) << step;
        flushDeletes();
        // Only the tail is fixed; the earlier entries depend on which step threw.
        EXPECT_EQ(main.calls.mid(main.calls.size() - 2),
                  (QStringList{"IsMainLoaded", "UnloadMain"}))
            << step;
        // A failing earlier step stops start-up before the search is focused.
        EXPECT_FALSE(main.calls.join(',').contains("FocusSearch")) << step;
        EXPECT_EQ(messages.boxTexts, QStringList{QStringLiteral("Panne dans %1").arg(step)});
        EXPECT_EQ(g_ContentBase, nullptr) << step;
    }
}

TEST(Startup, AnErrorWithoutADescriptionStillFailsTheStart) {
    SmallBase base;
    DataFolder data(base.folder());
    const struct {
        const char* name;
        std::function<void()> raise;
    } cases[] = {
        {"numbered, no text", [] { throw host::Error(host::makeErrorNumber(5), QString()); }},
        {"numbered, empty text", [] { throw host::Error(5, QStringLiteral("")); }},
        {"standard, empty text", [] { throw std::runtime_error(""); }},
        {"anything else", [] { throw 7; }},
    };
    for (const auto& c : cases) {
        core_test::ShownMessages messages;
        FakeMainWindow main;
        main.failIn = QStringLiteral("DoInitialize");
        main.raise = c.raise;
        EXPECT_FALSE(RunStartup(main)) << c.name;
        flushDeletes();
        EXPECT_EQ(main.calls, (QStringList{"DoInitialize@25", "IsMainLoaded", "UnloadMain"}))
            << c.name;
        EXPECT_EQ(messages.boxTitles, QStringList{"Erreur lors du chargement"}) << c.name;
        EXPECT_EQ(messages.boxTexts, QStringList{"Erreur inconnue"}) << c.name;
        EXPECT_EQ(g_ContentBase, nullptr) << c.name;
    }
}

TEST(Startup, MissingContentBaseGivesOneMessageAndNoWindow) {
    QTemporaryDir empty;
    DataFolder data(empty.path());
    core_test::ShownMessages messages;
    FakeMainWindow main;
    EXPECT_FALSE(RunStartup(main));
    flushDeletes();
    // The main window was never touched: nothing to unload.
    EXPECT_EQ(main.calls, QStringList{"IsMainLoaded"});
    ASSERT_EQ(messages.boxTitles, QStringList{"Erreur lors du chargement"});
    // Only a non-empty text is required; its wording is not fixed here.
    EXPECT_FALSE(messages.boxTexts.first().isEmpty());
    EXPECT_TRUE(host::loadedForms().isEmpty());
    EXPECT_EQ(g_ContentBase, nullptr);
}

TEST(Startup, FocusOrPreparationFailureIsIgnored) {
    SmallBase base;
    DataFolder data(base.folder());
    for (const char* step : {"FocusSearch", "PrepareWhenIdle"}) {
        core_test::ShownMessages messages;
        FakeMainWindow main;
        main.failIn = QString::fromLatin1(step);
        // A throw from either of the last two steps still leaves RunStartup returning true, with
        // no message box.
        EXPECT_TRUE(RunStartup(main)) << step;
        flushDeletes();
        EXPECT_TRUE(messages.boxTitles.isEmpty()) << step;
        EXPECT_EQ(dlgSplash::loadedInstance(), nullptr) << step;
        // Releases the globals this successful run left behind before the next iteration.
        main.UnloadMain();
    }
}
