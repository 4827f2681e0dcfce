#pragma once
// The library assistant: literary works chosen by criteria (genres, action and world
// themes, tonalities, univers, "Un classique", "À découvrir"). The selection is a set of
// criteria; its works are those that carry every one of them. The object's own list
// view holds the univers drawn by the last DrawUnivers (title the name, id the index,
// type 0).
//
// The operations are virtual so that a window can be driven by a recording stand-in in
// its tests.
#include "outside/library/documentlist.h"

#include <QString>
#include <QVector>
#include <memory>

namespace outside {

class LibraryAssistant : public EntryList {
public:
    explicit LibraryAssistant(BasePtr base);
    ~LibraryAssistant() override;

    // Empties the selection; mode (1 classic works and discovery, 0 literary paths) is kept.
    virtual void Restart(qint32 mode);
    // The index of the criterion named name (compared folded and trimmed); raises 107
    // "(107) Critère inconnu : " + name for a name the base lacks.
    virtual qint16 CriterionIndex(const QString& name);
    // flag True toggles the criterion in or out of the selection, False takes it out;
    // returns Results().
    virtual std::shared_ptr<DocumentList> SetCriterion(qint16 index, bool flag);
    // The works of the selection by sort key; nullptr while the selection is empty.
    virtual std::shared_ptr<DocumentList> Results() const;
    // The criterion is selected, or adding it leaves at least one work.
    virtual bool IsSelectable(qint16 index) const;
    // Draws up to count distinct univers not selected that some work of the selection
    // (every work when it is empty) carries, at random through host::randomSource(),
    // weighted by those works; the list view then holds them.
    virtual void DrawUnivers(qint32 count);

    qint32 Count() const override;
    QString ItemTitle(qint32 index) const override;
    qint32 ItemType(qint32 index) const override;
    qint32 ItemID(qint32 index) const override;
    QString ItemTextPart(qint32 index, int part) const override;

    qint32 Mode() const { return m_mode; }

protected:
    BasePtr m_base;
    qint32 m_mode = 1;
    QVector<qint16> m_selection;             // in order of selection
    QVector<QPair<qint16, QString>> m_drawn; // index, name

private:
    // The criteria and works of the open base; the cached works of the selection are
    // forgotten when the base was opened again.
    std::shared_ptr<const AssistantData> data() const;
    // Where criterion index stands in data's tables; 103 for an index the base lacks.
    qint32 positionOf(const AssistantData& d, qint16 index) const;
    // The works carrying every selected criterion, ascending ids; every work while the
    // selection is empty.
    const QVector<qint32>& selectedWorks(const AssistantData& d) const;

    mutable std::shared_ptr<const AssistantData> m_data;
    mutable QVector<qint32> m_selected;
    mutable bool m_selectedValid = false;
};

} // namespace outside
