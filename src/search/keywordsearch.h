#pragma once
// What the keyword search decides from the keyword index's answer alone, and the title
// its result lists carry.
#include <QString>
#include <QtGlobal>

// A keyword whose match kind has no bit but those of 1 (exact) and 4 (variant) is plain:
// when it is the only keyword found, its own documents are the result at once.
constexpr bool IsPlainMatchKind(qint32 kind) {
    return (kind & 5) == kind;
}

// The caption of a result list of the keyword search: what was searched, a keyword's
// text or the typed expression.
inline QString ResultListCaption(const QString& what) {
    return QStringLiteral("Liste des résultats correspondant à la requête: ") + what;
}
