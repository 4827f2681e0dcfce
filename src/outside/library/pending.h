#pragma once
// Objects of the document library whose interface is fixed here but whose work comes
// with the windows that use them (the library assistant). Until then each operation raises
// 109 "(109) Fonction non disponible dans cette version : <Object.Operation>", and
// their list views are empty (Count 0), so a caller's error path is exercised, never
// a crash.
#include "outside/library/documentlist.h"

#include <QString>
#include <memory>

namespace outside {

// A list view that stays empty until its object does its work: Count 0, and every item
// asked for is out of range.
class EmptyEntryList : public EntryList {
public:
    qint32 Count() const override { return 0; }
    QString ItemTitle(qint32 index) const override;
    qint32 ItemType(qint32 index) const override;
    qint32 ItemID(qint32 index) const override;
    QString ItemTextPart(qint32 index, int part) const override;
};

// Reading lists by criteria (genres, actions, worlds, tones, univers).
class LibraryAssistant : public EmptyEntryList {
public:
    explicit LibraryAssistant(BasePtr base) : m_base(std::move(base)) {}
    void Restart(qint32 mode);
    qint16 CriterionIndex(const QString& name);
    std::shared_ptr<DocumentList> SetCriterion(qint16 index, bool flag);
    std::shared_ptr<DocumentList> Results() const;
    bool IsSelectable(qint16 index) const;
    void DrawUnivers(qint32 count);

private:
    BasePtr m_base;
};

} // namespace outside
