#pragma once
// ContentBase: the document library's application object. One per run, created at
// start-up: documents by number, lists, searches, the keyword index, settings, the
// data folders, the history, and the disc request raised while locating data.
//
// Where the content base is found:
//   1. the location given to the constructor (a folder, or the talmora.db file), and
//      then only it;
//   2. else, when the environment variable TALMORA_DATA is set (not empty), that folder
//      and then only it;
//   3. else the first of these folders that holds a talmora.db: the user setting
//      "DataPath" (an absolute path only), <program folder>/../share/cd-talmora/,
//      <program folder>/data/, <program folder>/sample/ (the sample base the build makes
//      in build/sample).
// None, or a file that is missing, cut short, damaged or of another kind: 104 with a
// French description, raised by the constructor (start-up shows it under "Erreur lors
// du chargement"). The base is opened read-only and never written.
#include "outside/library/basedata.h"
#include "outside/library/settingsfile.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace outside {

class ApproxFormList;
class ArchiveFolder;
class ChronoData;
class Document;
class DocumentList;
class DocumentTree;
class EphemerisDay;
class HistoryList;
class HitPane;
class KeywordIndex;
class LibraryAssistant;
class SearchObject;
class TopicStore;

class DocumentTree {
public:
    explicit DocumentTree(std::shared_ptr<Document> root) : m_root(std::move(root)) {}
    // n := the number of first-level entries (the root's children).
    void Count(qint32& n) const;
    std::shared_ptr<Document> Root() const { return m_root; }

private:
    std::shared_ptr<Document> m_root;
};

class ContentBase : public QObject {
    Q_OBJECT
public:
    // Finds and opens the content base (see above); raises 104. Never raises AskForCD.
    explicit ContentBase(const QString& location = QString(), QObject* parent = nullptr);
    ~ContentBase() override;

    // The folder that holds the base, by the rule above; raises 104 when none does.
    static QString FindDataPath(const QString& location = QString());

    // The first search's one-time costs (the tokenizer, the statements, the ranking data,
    // the pages of the index and of the documents' rows), paid from the next turn of the
    // event loop on, a slice of a few milliseconds at each turn: called once the window is
    // shown, so that they fall in the time it waits for the first key, never delay its
    // showing and never keep it from answering.
    void WarmUpWhenIdle();

    // The one history of the run.
    std::shared_ptr<HistoryList> History() const { return m_history; }

    // 0 = home page; m / 10 = home of navigation mode m; unknown id: 101.
    std::shared_ptr<Document> GetDocument(qint32 id) const;

    // Settings: root kUserRoot or kMachineRoot; "" when missing (never raises). Machine
    // "Index" when absent = the data folder + the base's dictionary folder, ending "/"
    // ("" when the base names a folder outside the data). User and machine values are
    // kept in two separate INI files (settingsfile.h); a settings file that is not a
    // regular file reads as empty.
    QString GetSetting(qint32 root, const QString& name) const;
    // Kept across runs: the file holds the value when the call returns, so a reader ended
    // at any moment keeps it. 105 when the settings file is not a regular file or cannot be
    // written (the machine branch most often cannot): nothing is kept, not even for the run.
    void SaveSetting(qint32 root, const QString& name, const QString& value);
    // SaveSetting of several values of root in one write (the recent requests); none is
    // kept when the write fails.
    void SaveSettings(qint32 root, const QList<std::pair<QString, QString>>& values);

    // Relocation. path comes in as the viewer's title path and goes out as the path to
    // use; true (or "" out) = give up. When the title file is there: path := it and
    // false, except when the same request (same docId / which) comes again within 2 s
    // with path already equal to it: then true, so a failure that relocation cannot
    // mend is reported once. When it is missing: AskForCD(1, path, cancel) until the
    // chosen folder holds a content base (adopted: path := its title, false), true on
    // cancel, without a handler, or after 10 refused folders. A title file that is there
    // but no longer the file opened (replaced on disc) is opened again first; 104 when
    // the new file is refused (the old connection stays in use).
    bool LocateDocumentData(qint32 docId, QString& path);
    // which: -1 or -2 (both name the one title of this base).
    bool LocateTitleData(qint32 which, QString& path);

    // Fixed documents: 3 world map, 28 classification root, 29 chronology page, 36
    // chronology keyword holder, 48 sciences links page, 52 first daily quote; else 103.
    qint32 RootDocumentId(qint32 kind) const;
    // 35 chronology filter categories, 3 world map; else 103.
    std::shared_ptr<DocumentTree> GetKindTree(qint32 kind) const;
    // Every author (type 25) by "surname first name"; a new list at each call.
    std::shared_ptr<DocumentList> AuthorList() const;
    // Every place name of every map, by name: title = the name, document = its map or
    // place, context = its region code.
    std::shared_ptr<DocumentList> ToponymList() const;
    // Every document whose type is in typeMask, by sort key (AuthorList: type 25 only).
    std::shared_ptr<DocumentList> SortedList(qint64 typeMask) const;

    // Folders, ending with "/".
    QString DataPath() const;
    QString TemplateFolder() const;
    QString PageFolder() const; // per-user, writable
    // The viewer's title: the content base file itself.
    QString TitlePath() const;

    std::shared_ptr<ArchiveFolder> NewArchiveFolder() const;
    std::shared_ptr<outside::KeywordIndex> KeywordIndex() const;
    // A search on the title shown in pane; 2001 when no title is open there.
    std::shared_ptr<SearchObject> GetSearchObject(HitPane* pane) const;
    std::shared_ptr<ApproxFormList> GetApproxFormList() const;
    std::shared_ptr<LibraryAssistant> GetLibraryAssistant() const;
    std::shared_ptr<EphemerisDay> GetEphemerisDay() const;
    // The dated events, for the chronology control (chronodata.h).
    std::shared_ptr<ChronoData> Chronology() const;

    // Topics and anchors for the text engine, over this base's connection.
    std::shared_ptr<TopicStore> Topics() const;

    // Media discs: disc n's folder (the reader may point it elsewhere after a disc change).
    QString DiscRoot(int disc) const;
    void SetDiscRoot(int disc, const QString& folder);

    // The folders whose files may be shown as pages (HtmlPage::OpenPage): the data, the
    // templates, the filled pages and every disc's folder, each ending with "/".
    QStringList PageRoots() const;
    // The content bases open now, oldest first (the reader has one; tests may open more).
    static QList<const ContentBase*> OpenBases();

    // Clock of the give-up rule, in milliseconds (tests replace it).
    void SetClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

signals:
    // Raised inside Locate* only, synchronously (connect directly): the handler writes
    // the chosen folder into path and sets cancel.
    void AskForCD(qint16 numCD, QString& path, bool& cancel);

private:
    bool locate(qint32 key, QString& path);
    // The pages a search reads brought in, a slice at each turn of the event loop.
    void warmPagesWhenIdle();

    BasePtr m_base;
    std::shared_ptr<HistoryList> m_history;
    std::function<qint64()> m_clock;
    qint32 m_lastKey = 0;
    qint64 m_lastTime = -1;
};

} // namespace outside
