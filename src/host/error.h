#pragma once
// Numbered errors: a number, a description and a source, raised and caught.
#include <QString>
#include <QtGlobal>
#include <exception>
#include <functional>

namespace host {

// &H80040000 Or n: the numbering of the library's and the program's own errors.
inline constexpr qint32 kErrorBase = static_cast<qint32>(0x80040000u);
inline constexpr qint32 makeErrorNumber(int code) {
    return static_cast<qint32>(0x80040000u | static_cast<quint32>(code & 0xFFFF));
}

// Low 16 bits of a library error, else the number unchanged: an error's code whichever
// numbering it comes from (core/dataerror.h's HResultCode answers 0 for the others).
inline qint32 libraryCodeOrNumber(qint32 number) {
    const quint32 u = static_cast<quint32>(number);
    return (u & 0x80040000u) == 0x80040000u ? static_cast<qint32>(u & 0xFFFFu) : number;
}

class Error : public std::exception {
public:
    Error() = default;
    Error(qint32 number, QString description, QString source = QString())
        : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
          m_what(m_description.toUtf8()) {}

    qint32 number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }
    qint32 code() const { return libraryCodeOrNumber(m_number); }
    bool isSet() const { return m_number != 0; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    qint32 m_number = 0;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};

// The program's executable name followed by ".WindowProc": the source of the
// shared services' own errors.
QString windowProcSource();

// "Continue after a failing statement": runs one step, keeps the first error it
// raises, and lets the caller go on.
class PendingError {
public:
    // Runs step; returns true when it succeeded. A failure is kept unless one is already pending.
    bool run(const std::function<void()>& step);
    bool isSet() const { return m_error.isSet(); }
    const Error& error() const { return m_error; }
    void clear() { m_error = Error(); }
    void set(const Error& e) {
        if (!m_error.isSet())
            m_error = e;
    }

private:
    Error m_error;
};

// Error 91 "Variable objet ou variable de bloc With non définie": an object a step needs
// (the content base, a shown document) is missing.
[[noreturn]] void raiseNoObject();

// Runs one step of a sequence that goes on whatever happens to that step: its error is
// dropped.
void ignoringErrors(const std::function<void()>& step);

// "Retry the failed step once the data is found again": runs step; on an Error asks
// shouldRetry (the central handler) whether to run it again. At most maxRounds runs,
// so a handler that keeps saying yes cannot loop for ever. Returns the error that
// ended it (not set on success).
Error retryStep(const std::function<void()>& step,
                const std::function<bool(const Error&)>& shouldRetry, int maxRounds = 3);

// Where errors that reach an event-handler boundary go. The central handler
// installs itself here; until then they are written to the log.
using ErrorSink = std::function<void(const Error&)>;
void setErrorSink(ErrorSink sink);
void reportError(const Error& e);

// Runs a handler body so that no exception leaves it: numbered errors go to the
// error sink, anything else becomes a numbered error first. Never rethrows.
void guarded(const std::function<void()>& body, const QString& where = QString());

} // namespace host
