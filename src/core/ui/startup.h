#pragma once
// The start routine's sequence: splash, content base and history, the main window's
// initialisation, the secondary windows, and the one message that ends a failed
// start. The main window is reached through StartupClient, so that the windows
// above the core provide it and tests can record what start-up asks of it.
#include <QString>
#include <functional>
#include <memory>

namespace outside {
class ContentBase;
}

// What start-up needs of the main window, in the order it asks.
class StartupClient {
public:
    virtual ~StartupClient() = default;
    // Loads the main window (its load handler runs first) and runs its second stage.
    virtual void DoInitialize() = 0;
    // The chronology control's initialisation.
    virtual void InitChrono() = 0;
    // Lets events run until the main window's first page is complete, within a bound, so
    // that it is never shown half drawn.
    virtual void WaitForFirstPage() = 0;
    // Shows the main window, not modal.
    virtual void ShowMain() = 0;
    // Creates the scoped-search dialog, the three secondary document windows and the
    // link assistant, in this order, neither loaded nor shown, and hands them over.
    virtual void CreateSecondaryWindows() = 0;
    // Gives the keyboard focus to the search box; may fail.
    virtual void FocusSearch() = 0;
    // Readies, once the window is up and while the reader is idle, what the reader's first
    // acts will need; a failure here is none of the start's.
    virtual void PrepareWhenIdle() = 0;
    virtual bool IsMainLoaded() = 0;
    // Unloads the main window, which unloads every other window and releases the
    // history and the content base.
    virtual void UnloadMain() = 0;
};

// Creates the content base; start-up uses the library's unless a test replaces it.
using ContentBaseFactory = std::function<std::shared_ptr<outside::ContentBase>()>;

// Runs the start routine after the single-instance test. True when the main window
// is up; false after a failure, once its message was shown and nothing of the start
// survives.
bool RunStartup(StartupClient& client, const ContentBaseFactory& createBase = {});

// Title of the one message of a failed start.
inline const QString kLoadErrorTitle = QStringLiteral("Erreur lors du chargement");
