/*
 * Implements the empty list view and the library assistant: every item accessor of EmptyEntryList
 * raises IndexOutOfRange through one helper, and every LibraryAssistant operation raises the
 * not-available error with its own "LibraryAssistant.<Operation>" name, so no method here returns
 * a value.
 */
#include "outside/library/pending.h"

#include "outside/library/contentbase.h"
#include "outside/library/errors.h"

namespace outside {

namespace {
// Being [[noreturn]] lets the value-returning accessors below end without a return statement; the
// message carries the asked index.
[[noreturn]] void outOfRange(qint32 index) {
    raise(code::IndexOutOfRange, QStringLiteral("Indice %1 hors de la liste (vide)").arg(index));
}
} // namespace

QString EmptyEntryList::ItemTitle(qint32 index) const {
    outOfRange(index);
}
qint32 EmptyEntryList::ItemType(qint32 index) const {
    outOfRange(index);
}
qint32 EmptyEntryList::ItemID(qint32 index) const {
    outOfRange(index);
}
QString EmptyEntryList::ItemTextPart(qint32 index, int) const {
    outOfRange(index);
}

// The parameters are unnamed because no operation reads them yet.
void LibraryAssistant::Restart(qint32) {
    raiseNotAvailable(QStringLiteral("LibraryAssistant.Restart"));
}
qint16 LibraryAssistant::CriterionIndex(const QString&) {
    raiseNotAvailable(QStringLiteral("LibraryAssistant.CriterionIndex"));
}
std::shared_ptr<DocumentList> LibraryAssistant::SetCriterion(qint16, bool) {
    raiseNotAvailable(QStringLiteral("LibraryAssistant.SetCriterion"));
}
std::shared_ptr<DocumentList> LibraryAssistant::Results() const {
    raiseNotAvailable(QStringLiteral("LibraryAssistant.Results"));
}
bool LibraryAssistant::IsSelectable(qint16) const {
    raiseNotAvailable(QStringLiteral("LibraryAssistant.IsSelectable"));
}
void LibraryAssistant::DrawUnivers(qint32) {
    raiseNotAvailable(QStringLiteral("LibraryAssistant.DrawUnivers"));
}

} // namespace outside
