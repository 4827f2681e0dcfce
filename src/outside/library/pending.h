#pragma once
// Objects of the document library whose interface is fixed here but whose work comes
// with the windows that use them (printing and export,
// almanac, library assistant). Until then each operation raises
// 109 "(109) Fonction non disponible dans cette version : <Object.Operation>", and
// their list views are empty (Count 0), so a caller's error path is exercised, never
// a crash.
#include "outside/library/documentlist.h"

#include <QString>
#include <memory>

class QPrinter;
class QObject;

namespace outside {

class Document;
class HitPane;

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

// Printing of topics and documents on the printer chosen by the print dialog.
class PrintJob {
public:
    void BeginJob(QPrinter* printer, const QString& deviceName);
    void PrintTopic(HitPane* nonScrolling, HitPane* scrolling, QObject* nothing,
                    const QString& title, const QString& creditLine);
    void NewPage();
    void EndJob();
    void PrintDocument(HitPane* nonScrolling, HitPane* scrolling, QObject* printObject,
                       QPrinter* printer, const QString& deviceName, const QString& title,
                       const QString& creditLine);
};

// Writes the topic shown in a pane to an RTF file.
class TopicExporter {
public:
    void Export(const QString& fileName, const QString& title, HitPane* scrolling);
};

// The almanac's entries of one day (a DocumentList of chronology entries).
class EphemerisDay : public DocumentList {
public:
    explicit EphemerisDay(BasePtr base) : DocumentList(std::move(base), nullptr) {}
    // day, month; (-1, -1) = the library's default day.
    void SetDate(qint16 day, qint16 month);
    qint16 Month() const { return 0; }
    qint16 Day() const { return 0; }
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
