#pragma once
// The help service of the run, one call per help command. It keeps one help window for
// the whole run: every display command reuses it (opening another file in it when the
// path differs). Nothing here shows a message: the caller reports what fails.
#include <QString>
#include <QtGlobal>

class QWidget;

namespace outside {

class HelpViewer;

namespace htmlhelp {

// The command numbers the program passes, kept for its records.
enum Command : int {
    HH_DISPLAY_TOPIC = 0x00,
    HH_HELP_CONTEXT = 0x0F,
    HH_CLOSE_ALL = 0x12,
    HH_INITIALIZE = 0x1C,
    HH_UNINITIALIZE = 0x1D,
};

// HH_INITIALIZE: starts a help session and answers its cookie (never 0).
qint32 initialize();
// HH_UNINITIALIZE: ends the session of that cookie; the help window goes with it.
void uninitialize(qint32 cookie);

// HH_DISPLAY_TOPIC: shows the contents page of file. Answers the help window's handle, 0
// when the file is missing, unreadable or has no contents page. A help window that comes
// up stands over caller (the window the reader asked from), inside its screen.
qint32 displayTopic(const QString& file, const QWidget* caller = nullptr);
// HH_HELP_CONTEXT: shows the page whose context id is id. The handle, or 0 as above and
// when the file has no page for id.
qint32 helpContext(const QString& file, qint32 id, const QWidget* caller = nullptr);
// HH_CLOSE_ALL: closes the help window.
void closeAll();

// The help window while one exists (nullptr otherwise).
HelpViewer* viewer();

} // namespace htmlhelp
} // namespace outside
