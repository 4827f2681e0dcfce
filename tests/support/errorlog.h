#pragma once
// Errors that reach an event handler's boundary (host::guarded), collected while an
// ErrorLog lives instead of going to the central handler.
#include "host/error.h"

#include <QList>

namespace testing_support {

struct ErrorLog {
    QList<host::Error> errors;
    ErrorLog() {
        host::setErrorSink([this](const host::Error& e) { errors << e; });
    }
    ~ErrorLog() { host::setErrorSink({}); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
};

} // namespace testing_support
