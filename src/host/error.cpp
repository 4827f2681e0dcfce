/*
 * Runs steps so that an Error or std::exception thrown inside is kept, dropped, retried or
 * reported as a numbered Error. reportError passes errors to one process-wide sink installed by
 * setErrorSink, and writes a Qt warning instead when no sink is set or the sink throws. guarded is
 * the boundary for handler bodies: it gives a sourceless error the where text, and turns foreign
 * exceptions into library error 0xFFFF.
 */
#include "host/error.h"

#include "host/hex.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

namespace host {
namespace {
ErrorSink& sink() {
    static ErrorSink s;
    return s;
}
} // namespace

QString windowProcSource() {
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("talmora");
    return name + QStringLiteral(".WindowProc");
}

bool PendingError::run(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const Error& e) {
        set(e);
    } catch (const std::exception& e) {
        set(Error(makeErrorNumber(0xFFFF), QString::fromUtf8(e.what())));
    }
    return false;
}

void raiseNoObject() {
    throw Error(91, QStringLiteral("Variable objet ou variable de bloc With non définie"));
}

void ignoringErrors(const std::function<void()>& step) {
    PendingError ignored;
    ignored.run(step);
}

Error retryStep(const std::function<void()>& step,
                const std::function<bool(const Error&)>& shouldRetry, int maxRounds) {
    Error last;
    // Runs at least once even when maxRounds is 0 or negative. With maxRounds 3 and a handler that
    // always answers yes, step runs three times and the third error is returned.
    for (int round = 0; round < std::max(1, maxRounds); ++round) {
        try {
            step();
            return Error();
        } catch (const Error& e) {
            last = e;
        }
        if (round + 1 >= maxRounds || !shouldRetry(last))
            break;
    }
    return last;
}

void setErrorSink(ErrorSink s) {
    sink() = std::move(s);
}

void reportError(const Error& e) {
    if (sink()) {
        try {
            sink()(e);
            return;
        } catch (...) {
            // The sink itself failed: fall through to the log rather than lose the error.
        }
    }
    qWarning().noquote() << QStringLiteral("Erreur 0x%1 :").arg(hex8(e.number())) << e.description()
                         << e.source();
}

void guarded(const std::function<void()>& body, const QString& where) {
    try {
        body();
    } catch (const Error& e) {
        // An error that already names its source keeps it; only a sourceless one takes where.
        reportError(e.source().isEmpty() ? Error(e.number(), e.description(), where) : e);
    } catch (const std::exception& e) {
        reportError(Error(makeErrorNumber(0xFFFF), QString::fromUtf8(e.what()), where));
    } catch (...) {
        reportError(Error(makeErrorNumber(0xFFFF), QStringLiteral("Erreur inconnue"), where));
    }
}

} // namespace host
