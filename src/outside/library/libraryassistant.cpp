#include "outside/library/libraryassistant.h"

#include "outside/library/errors.h"

namespace outside {

LibraryAssistant::LibraryAssistant(BasePtr base) : m_base(std::move(base)) {}
LibraryAssistant::~LibraryAssistant() = default;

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
qint32 LibraryAssistant::Count() const {
    return m_drawn.size();
}
QString LibraryAssistant::ItemTitle(qint32 index) const {
    if (index < 0 || index >= m_drawn.size())
        raise(code::IndexOutOfRange, QStringLiteral("Indice %1 hors de la liste").arg(index));
    return m_drawn[index].second;
}
qint32 LibraryAssistant::ItemType(qint32 index) const {
    ItemTitle(index);
    return 0;
}
qint32 LibraryAssistant::ItemID(qint32 index) const {
    ItemTitle(index);
    return m_drawn[index].first;
}
QString LibraryAssistant::ItemTextPart(qint32 index, int) const {
    return ItemTitle(index);
}

} // namespace outside
