// A signal handler may only call what is safe inside a signal: it writes the signal's number
// into a socket pair, and a notifier on the window thread reads it there, out of the signal.
#include "host/endofsession.h"

#include "host/error.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace host {

namespace {

int g_wake[2] = {-1, -1};
bool g_ended = false;

std::function<void()>& handlerOfTheRun() {
    static std::function<void()> handler;
    return handler;
}

void onSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a wake-up: nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(g_wake[1], &byte, 1);
    errno = saved;
}

// Runs the handler once for a whole ending: a signal that follows a session manager's request
// (or a second signal) finds the work done.
void endOnce() {
    if (std::exchange(g_ended, true))
        return;
    const std::function<void()> handler = handlerOfTheRun();
    if (handler)
        guarded(handler, QStringLiteral("EndOfSession"));
}

void readSignal() {
    unsigned char byte = 0;
    if (::read(g_wake[0], &byte, 1) != 1)
        return;
    endOnce();
    // Ended as the signal ends a program, so that whoever sent it sees it did.
    const int number = byte;
    std::signal(number, SIG_DFL);
    std::raise(number);
}

bool install() {
    if (!qApp || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_wake) != 0)
        return false;
    ::fcntl(g_wake[1], F_SETFL, ::fcntl(g_wake[1], F_GETFL) | O_NONBLOCK);
    auto* notifier = new QSocketNotifier(g_wake[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] { readSignal(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGHUP})
        ::sigaction(number, &action, nullptr);
    if (auto* app = qobject_cast<QGuiApplication*>(qApp)) {
        QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                         [](QSessionManager&) { endOnce(); });
    }
    return true;
}

} // namespace

bool sessionEnding() {
    return g_ended;
}

void setEndOfSessionHandler(std::function<void()> handler) {
    handlerOfTheRun() = std::move(handler);
    g_ended = false;
    static const bool installed = install();
    Q_UNUSED(installed);
}

} // namespace host
