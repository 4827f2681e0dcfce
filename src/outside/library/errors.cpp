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

void raiseNoBrowser(int c) {
    throw host::Error(host::makeErrorNumber(c),
                      QStringLiteral("La page n'a pas pu s'afficher : aucun navigateur Internet "
                                     "n'a répondu. Installez un navigateur Internet ou "
                                     "choisissez-en un par défaut, puis recommencez."),
                      QStringLiteral("talmora.library"));
}

} // namespace outside
