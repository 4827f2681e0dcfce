#pragma once
// What the main window's benchmarks share: messages answered at once (one would wait for
// a click), and the window opened on a base and closed again as the program does.
#include "core/globals.h"
#include "core/library.h"
#include "host/form.h"
#include "host/services.h"
#include "mainwindow/frmmain.h"
#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"

#include <QCoreApplication>
#include <memory>

namespace benchutil {

// Every message box or modal window answered with its first button, for its lifetime.
class MessagesAnswered {
public:
    MessagesAnswered() = default;
    MessagesAnswered(const MessagesAnswered&) = delete;
    MessagesAnswered& operator=(const MessagesAnswered&) = delete;

private:
    host::ScriptedModalRunner m_answer{[](QWidget*) { return 1; }};
    host::ServiceOverride<host::ModalRunner> m_use{m_answer};
};

// The content base of folder dir and its history, as the start routine makes them.
inline void openBase(const QString& dir) {
    g_ContentBase = std::make_shared<outside::ContentBase>(dir);
    g_History = ContentBaseHistory(g_ContentBase);
}

// The least a base needs for the main window to start on it: a home page with a text to
// show, and the world map every base has (document 8).
inline void addHomeAndWorldMap(outside::BaseWriter& w) {
    w.addDocument(outside::DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
    w.addTopic(0, outside::TopicKind::Text, QString(), QStringLiteral("<p>Accueil</p>"));
    w.addMedia({0, 1, 1, 0, {}, {}, {}});
    w.addDocument(outside::DocumentRecord::of(8, 3, QStringLiteral("Les pays du monde")));
    w.setRootDocument(3, 8);
}

// The main window over the base of dir, initialised and shown as the start routine leaves it.
inline frmMain* openMainWindow(const QString& dir) {
    openBase(dir);
    auto* main = new frmMain;
    main->DoInitialize();
    main->show();
    QCoreApplication::processEvents();
    return main;
}

// The window's close: its shutdown releases the history and the base.
inline void closeMainWindow(frmMain* main) {
    main->unload(host::UnloadMode::Code);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace benchutil
