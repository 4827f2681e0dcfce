#include "outside/library/errors.h"

namespace outside {

void raise(int c, const QString& text) {
    throw host::Error(host::makeErrorNumber(c), QStringLiteral("(%1) %2").arg(c).arg(text),
                      QStringLiteral("talmora.library"));
}

void raiseNothingFound(const QString& expression) {
    throw host::Error(host::makeErrorNumber(code::NothingFound),
                      QStringLiteral("Aucun document ne contient : ") + expression,
                      QStringLiteral("talmora.library"));
}

void raiseNotAvailable(const QString& operation) {
    raise(code::NotAvailable,
          QStringLiteral("Fonction non disponible dans cette version : ") + operation);
}

} // namespace outside
