#include "core/ui/startup.h"

#include "core/globals.h"
#include "core/library.h"
#include "core/ui/dlgsplash.h"
#include "core/ui/showmsgbox.h"
#include "host/error.h"
#include "outside/library/contentbase.h"

#include <QPointer>

namespace {

void closeSplash(QPointer<dlgSplash>& splash) {
    if (!splash)
        return;
    if (splash->isLoaded())
        splash->unload(host::UnloadMode::Code);
    else if (!splash->isUnloading())
        splash->deleteLater(); // created but never set up
    splash = nullptr;
}

// What the message says when the error came without a description of its own.
const QString kUnknownError = QStringLiteral("Erreur inconnue");

} // namespace

bool RunStartup(StartupClient& client, const ContentBaseFactory& createBase) {
    QPointer<dlgSplash> splash;
    // A splash that could not set itself up has gone; start-up goes on without it.
    auto progress = [&splash](int value) {
        if (splash && splash->isLoaded())
            splash->setProgress(value);
    };
    // Every caught error fails the start, whatever its description.
    bool failed = false;
    QString failure;
    try {
        storeScreenValues();
        splash = new dlgSplash;
        splash->setProgress(5); // the first use loads it
        if (splash && splash->isLoaded()) {
            splash->showForm();
            splash->repaint();
        }
        progress(10);
        g_ContentBase = createBase ? createBase() : CreateContentBase();
        progress(20);
        g_History = ContentBaseHistory(g_ContentBase);
        progress(25);
        client.DoInitialize();
        progress(80);
        client.InitChrono();
        client.WaitForFirstPage();
        client.ShowMain();
        progress(100);
        client.CreateSecondaryWindows();
    } catch (const host::Error& e) {
        failed = true;
        failure = e.description();
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failed = true;
    }
    if (failed) {
        if (failure.trimmed().isEmpty())
            failure = kUnknownError;
        // The description is taken first: unloading the main window clears the error state.
        host::guarded([&client] {
            if (client.IsMainLoaded())
                client.UnloadMain();
        });
        // Nothing of the start survives, even when the main window never loaded.
        g_History.reset();
        g_ContentBase.reset();
        ShowMsgBox(failure, 0, kLoadErrorTitle);
        closeSplash(splash);
        return false;
    }
    try {
        client.FocusSearch();
    } catch (...) {
        // The window may not be able to take the focus yet: that is no failure.
    }
    closeSplash(splash);
    if (g_ContentBase)
        g_ContentBase->WarmUpWhenIdle();
    try {
        client.PrepareWhenIdle();
    } catch (...) {
        // Only the first video may wait the longer for it.
    }
    return true;
}
