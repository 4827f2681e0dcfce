#include "mainwindow/appmain.h"

#include "core/singleinstance.h"
#include "core/ui/showmsgbox.h"
#include "core/ui/startup.h"
#include "docview/frmsecond.h"
#include "host/endofsession.h"
#include "mainwindow/frmmain.h"
#include "outside/chrono/chronoview.h"
#include "panels/frmonglet.h"
#include "search/frmsearchin.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

// The longest the start waits for the first page to complete, and how often it looks.
constexpr int kFirstPageWaitMs = 3000;
constexpr int kFirstPageLookMs = 10;

// The real main window as start-up sees it. The first reference creates it.
class MainWindowStartup : public StartupClient {
public:
    frmMain* main() {
        if (!m_main)
            m_main = new frmMain;
        return m_main;
    }
    void DoInitialize() override { main()->DoInitialize(); }
    void InitChrono() override { main()->qzChrono->Init(); }
    void WaitForFirstPage() override {
        const QPointer<frmMain> w = main();
        if (w->PageComplete())
            return;
        // The home's movie plays its opening to its menu on its own clock, which runs only
        // while events do: they run here, behind the splash (whose bar creeps meanwhile),
        // until the page is complete. A movie slower than the bound is shown as it is then.
        QEventLoop wait;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &wait, [&] {
            if (!w || w->PageComplete())
                wait.quit();
        });
        QTimer::singleShot(kFirstPageWaitMs, &wait, &QEventLoop::quit);
        look.start(kFirstPageLookMs);
        wait.exec();
    }
    void ShowMain() override { main()->showForm(); }
    void CreateSecondaryWindows() override {
        frmMain* w = main();
        w->m_searchWnd = new frmSearchIn(w, *w);
        w->m_secondWnd = w->adoptSecondWindow(new frmSecond(w));
        w->m_mediaWnd = w->adoptSecondWindow(new frmSecond(w));
        w->m_somWnd = w->adoptSecondWindow(new frmSecond(w));
        w->m_OngletWnd = new frmOnglet(w, *w);
    }
    void FocusSearch() override { main()->txtSearch->setFocus(); }
    void PrepareWhenIdle() override {
        main()->PrepareMediaWhenIdle();
        main()->PrepareFirstAnswerWhenIdle();
    }
    bool IsMainLoaded() override { return m_main && m_main->isLoaded(); }
    void UnloadMain() override {
        if (m_main)
            m_main->unload(host::UnloadMode::Code);
    }
    // A main window created but never loaded has nothing to unload: it just goes.
    void dropUnloaded() {
        if (m_main && !m_main->isLoaded() && !m_main->isUnloading())
            m_main->deleteLater();
    }

private:
    QPointer<frmMain> m_main;
};

// The single-instance lock, held until the application object goes.
std::unique_ptr<SingleInstance>& instanceLock() {
    static std::unique_ptr<SingleInstance> lock;
    return lock;
}

} // namespace

StartResult Main() {
    if (!instanceLock()) {
        instanceLock() = std::make_unique<SingleInstance>();
        qAddPostRoutine([] { instanceLock().reset(); });
    }
    if (!instanceLock()->acquire()) {
        const QString refusal = instanceLock()->refusal();
        if (refusal.isEmpty())
            return StartResult::AlreadyRunning;
        // Something at the lock's path keeps the reader from starting: never in silence.
        ShowMsgBox(refusal, 0, kLoadErrorTitle);
        return StartResult::Failed;
    }
    MainWindowStartup client;
    if (!RunStartup(client)) {
        client.dropUnloaded();
        // The unloaded windows go now: no event loop will run to take them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return StartResult::Failed;
    }
    QObject::connect(client.main(), &host::Form::unloaded, qApp, &QCoreApplication::quit);
    // A session's end (a signal, the session manager) unloads the reader as its end does,
    // without a question.
    host::setEndOfSessionHandler([main = QPointer<frmMain>(client.main())] {
        if (main)
            main->unload(host::UnloadMode::AppWindows);
    });
    return StartResult::Running;
}
