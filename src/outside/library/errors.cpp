#include "outside/library/errors.h"

namespace outside {

void raise(int c, const QString& text) {
    throw host::Error(host::makeErrorNumber(c), QStringLiteral("(%1) %2").arg(c).arg(text),
                      QStringLiteral("talmora.library"));
}

namespace {

// The expression as the reader can read it back: a control character typed or pasted (NUL,
// escape, a line break...) is shown by its code, which a label would not draw.
QString shownExpression(const QString& expression) {
    QString shown;
    shown.reserve(expression.size());
    for (const QChar c : expression) {
        if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace

void raiseNothingFound(const QString& expression) {
    throw host::Error(host::makeErrorNumber(code::NothingFound),
                      QStringLiteral("Aucun document ne contient : ") + shownExpression(expression),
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
