/*
 * Finds and opens the content base: from an explicit location, the TALMORA_DATA folder, the
 * remembered DataPath setting or folders beside the program. It hands out the objects that read
 * the base (documents, lists, trees, search, chronology and others), each sharing the one
 * BaseData. It reads and writes the user and machine settings. Through locate() it checks that the
 * title file still lies at its path: it reopens the file when replaced, and emits AskForCD for
 * another folder when the file is gone. Each live instance is registered in a process-wide list
 * that OpenBases returns.
 */
#include "outside/library/contentbase.h"

#include "outside/library/approxforms.h"
#include "outside/library/archivefolder.h"
#include "outside/library/chronodata.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/ephemerisday.h"
#include "outside/library/errors.h"
#include "outside/library/history.h"
#include "outside/library/libraryassistant.h"
#include "outside/library/rank.h"
#include "outside/library/search.h"
#include "outside/library/settingsfile.h"
#include "outside/library/sqlite.h"
#include "outside/library/topicstore.h"
#include "outside/library/types.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

namespace outside {

namespace {

Q_LOGGING_CATEGORY(lcContent, "talmora.library")

const QString kTitleFile = QStringLiteral("talmora.db");
// A second locate of the same key within this many milliseconds, when the caller already holds the
// title path, returns true instead of handing out the path again.
constexpr qint64 kGiveUpWindowMs = 2000;
// The most AskForCD is emitted in one locate call before it gives up and returns true.
constexpr int kMaxRefusedFolders = 10;

// A folder or a talmora.db path, as the title file it names.
QString titleFileOf(const QString& location) {
    // A path that is not an existing folder, even a missing one, is taken as the title file
    // itself.
    const QFileInfo info(location);
    if (info.isDir())
        return QDir(info.absoluteFilePath()).filePath(kTitleFile);
    return info.absoluteFilePath();
}

QList<const ContentBase*>& openBases() {
    // The constructor adds to it and the destructor removes from it, so it holds pointers only to
    // live bases.
    static QList<const ContentBase*> bases;
    return bases;
}

QString withSlash(QString folder) {
    // An empty folder stays empty, so callers can still test for none.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The base found at c, "" when none: a folder holding a regular talmora.db, or that file.
QString dataFolderAt(const QString& c) {
    const QString title = titleFileOf(c);
    // isFile is false both for a missing path and for a folder named talmora.db.
    if (!QFileInfo(title).isFile())
        return QString();
    return withSlash(QFileInfo(title).absolutePath());
}

} // namespace

void DocumentTree::Count(qint32& n) const {
    // A tree without a root counts zero children.
    n = m_root ? m_root->Children()->Count() : 0;
}

QString ContentBase::FindDataPath(const QString& location) {
    // An explicit location is final: with no base there, it raises without looking anywhere else.
    if (!location.isEmpty()) {
        const QString folder = dataFolderAt(location);
        if (folder.isEmpty())
            raise(code::BaseUnusable,
                  QStringLiteral("Base de contenu introuvable : ") + titleFileOf(location));
        return folder;
    }
    // A folder named in the environment is the one wanted: without a base there, no
    // other base may be opened in its place without a word.
    const QString fromEnv = qEnvironmentVariable("TALMORA_DATA");
    if (!fromEnv.isEmpty()) {
        const QString folder = dataFolderAt(fromEnv);
        if (folder.isEmpty())
            raise(code::BaseUnusable,
                  QStringLiteral("Base de contenu introuvable dans le dossier TALMORA_DATA : ") +
                      QDir::cleanPath(QFileInfo(fromEnv).absoluteFilePath()));
        return folder;
    }
    QStringList candidates;
    {
        // The remembered folder is tried first, ahead of the folders beside the program.
        const QString remembered = settingValue(kUserRoot, QStringLiteral("DataPath"));
        // Only ever written as an absolute path: a relative one would depend on the
        // folder the reader happens to be started from.
        if (QDir::isAbsolutePath(remembered))
            candidates << remembered;
        else if (!remembered.isEmpty())
            qCWarning(lcContent).noquote() << "réglage DataPath relatif ignoré :" << remembered;
    }
    const QString program = QCoreApplication::applicationDirPath();
    if (!program.isEmpty())
        candidates << program + QStringLiteral("/../share/cd-talmora")
                   << program + QStringLiteral("/data") << program + QStringLiteral("/sample");
    // Candidates are tried in order, and the first one that holds a title file wins.
    for (const QString& c : candidates) {
        const QString folder = dataFolderAt(c);
        if (!folder.isEmpty())
            return folder;
    }
    // The error names every candidate as a cleaned absolute path, so the reader can see where the
    // base was looked for.
    QStringList tried;
    for (const QString& c : candidates)
        tried << QDir::cleanPath(QFileInfo(c).absoluteFilePath());
    raise(code::BaseUnusable, QStringLiteral("Base de contenu introuvable. Dossiers cherchés : ") +
                                  tried.join(QStringLiteral(", ")));
}

ContentBase::ContentBase(const QString& location, QObject* parent)
    : QObject(parent), m_base(std::make_shared<BaseData>()) {
    // A failure to find or to open the base raises out of the constructor, before the instance is
    // registered in openBases.
    m_base->open(FindDataPath(location) + kTitleFile);
    m_history = std::make_shared<HistoryList>(m_base);
    // locate reads the time only through m_clock.
    m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    openBases().append(this);
}

void ContentBase::WarmUpWhenIdle() {
    // Deferred to the event loop, so the constructor's caller gets control back before any warming
    // starts.
    QTimer::singleShot(0, this, [this] {
        m_base->rankData().warmUp();
        // The box's searches run on the search thread's connection: it is warmed too.
        try {
            m_base->warmSearchesWhenIdle();
        } catch (...) {
        }
        warmPagesWhenIdle();
    });
}

void ContentBase::warmPagesWhenIdle() {
    // A slice at each turn of the event loop: a key pressed meanwhile waits for one slice
    // at most, far below what a person notices.
    constexpr int kSliceMs = 2;
    QTimer::singleShot(0, this, [this] {
        // warmPages reports whether work remains. Each slice schedules the next one, and the chain
        // ends when it returns false.
        if (m_base->rankData().warmPages(kSliceMs))
            warmPagesWhenIdle();
    });
}

ContentBase::~ContentBase() {
    openBases().removeAll(this);
}

QList<const ContentBase*> ContentBase::OpenBases() {
    return openBases();
}

std::shared_ptr<Document> ContentBase::GetDocument(qint32 id) const {
    return std::make_shared<Document>(m_base, m_base->row(id), -1);
}

QString ContentBase::GetSetting(qint32 root, const QString& name) const {
    // An unknown root or an empty name gives an empty, non-null string instead of raising.
    if ((root != kUserRoot && root != kMachineRoot) || name.isEmpty())
        return QString("");
    const QString value = settingValue(root, name);
    // When unset, the machine's Index setting falls back to the dictionary folder inside the data.
    // The meta dico_folder names that folder, and a missing meta means the data folder itself.
    if (value.isEmpty() && root == kMachineRoot && name == QLatin1String("Index")) {
        QString folder;
        try {
            folder = m_base->meta(QStringLiteral("dico_folder"));
        } catch (const host::Error&) {
            folder.clear(); // never raises: the data folder itself then
        }
        try {
            return m_base->folderInData(folder, QStringLiteral("dictionnaire"));
        } catch (const host::Error& e) {
            // Never raises either: no dictionary folder rather than one outside the data.
            qCWarning(lcContent).noquote() << e.description();
            return QString("");
        }
    }
    // A null value comes back as an empty, non-null string.
    return value.isNull() ? QString("") : value;
}

void ContentBase::SaveSetting(qint32 root, const QString& name, const QString& value) {
    // A single setting goes through the same checks and the same file write as a batch.
    SaveSettings(root, {{name, value}});
}

void ContentBase::SaveSettings(qint32 root, const QList<std::pair<QString, QString>>& values) {
    if (root != kUserRoot && root != kMachineRoot)
        raise(code::InvalidArgument, QStringLiteral("Branche de réglages inconnue : &H%1")
                                         .arg(static_cast<quint32>(root), 8, 16, QLatin1Char('0')));
    // Every name is checked before anything is written, so a batch with one empty name writes
    // nothing.
    for (const auto& value : values)
        if (value.first.isEmpty())
            raise(code::InvalidArgument, QStringLiteral("Nom de réglage vide"));
    // Each refusal raises with the settings file's path, so the caller learns which file could not
    // be written.
    switch (setSettingValues(root, values)) {
    case SettingRefusal::None:
        return;
    case SettingRefusal::NotRegular:
        raise(code::ArchiveFile,
              QStringLiteral("Réglage non enregistré : le fichier des réglages n'est pas un "
                             "fichier ordinaire : ") +
                  settingsFilePath(root));
    case SettingRefusal::NotWritten:
        raise(code::ArchiveFile,
              QStringLiteral("Réglage non enregistré : le fichier des réglages ne peut pas être "
                             "écrit : ") +
                  settingsFilePath(root));
    }
}

bool ContentBase::LocateDocumentData(qint32 docId, QString& path) {
    return locate(docId, path);
}

bool ContentBase::LocateTitleData(qint32 which, QString& path) {
    return locate(which, path);
}

bool ContentBase::locate(qint32 key, QString& path) {
    const QString title = m_base->titlePath();
    if (QFileInfo(title).isFile()) {
        // Another file now lies at the title path (another disc in the drive, a rebuilt
        // base renamed over the old one, a file rewritten): what the connection read from
        // the old one must not serve it. A file refused here raises, and the old
        // connection stays in use.
        const bool reopened = m_base->replacedOnDisc();
        if (reopened)
            m_base->open(title);
        // Example: key 7 at t=1000 returns false and sets path. Key 7 again at t=2500, with that
        // path, returns true (1500 < 2000). A call at t=5000 returns false again.
        const qint64 now = m_clock();
        const bool again = !reopened && key == m_lastKey && m_lastTime >= 0 &&
                           now - m_lastTime < kGiveUpWindowMs && path == title;
        // Recorded on every pass: a run of calls, each within 2000 ms of the previous one, keeps
        // returning true.
        m_lastKey = key;
        m_lastTime = now;
        if (again)
            return true;
        path = title;
        return false;
    }
    // A missing title file clears the time, so once the file is back the first locate hands out
    // its path instead of returning true.
    m_lastTime = -1;
    // With no receiver connected to AskForCD there is nobody to ask, and true comes back at once.
    if (!isSignalConnected(QMetaMethod::fromSignal(&ContentBase::AskForCD)))
        return true;
    QString folder = m_base->dataPath();
    // A receiver sets cancel to stop, or changes folder to the one to try. A folder without a
    // title file, or one whose base fails to open, uses up a round, and the next round asks again
    // with that folder.
    for (int round = 0; round < kMaxRefusedFolders; ++round) {
        bool cancel = false;
        emit AskForCD(1, folder, cancel);
        if (cancel)
            return true;
        const QString candidate = titleFileOf(folder);
        if (!QFileInfo(candidate).isFile())
            continue;
        try {
            m_base->open(candidate);
        } catch (const host::Error&) {
            continue; // not a usable base: ask again; the old data stay open meanwhile
        }
        // A base that opens is saved as the DataPath setting, which FindDataPath tries first next
        // time.
        setSettingValue(kUserRoot, QStringLiteral("DataPath"), m_base->dataPath());
        path = m_base->titlePath();
        return false;
    }
    return true;
}

qint32 ContentBase::RootDocumentId(qint32 kind) const {
    auto q = m_base->query("SELECT doc_id FROM root_document WHERE kind = ?1");
    q->bind(1, kind);
    // Every page the program opens by its kind (the planisphere, the chronology...) is in a
    // whole base: one missing says the base is incomplete, in the reader's words.
    if (!q->step())
        raise(code::InvalidArgument,
              QStringLiteral("La base de contenu est incomplète : une de ses pages fixes "
                             "manque (sorte %1). Réinstallez la base.")
                  .arg(kind));
    return static_cast<qint32>(q->int64(0));
}

std::shared_ptr<DocumentTree> ContentBase::GetKindTree(qint32 kind) const {
    qint32 rootId = -1;
    {
        auto q = m_base->query("SELECT root_id FROM kind_tree WHERE kind = ?1");
        q->bind(1, kind);
        // An unknown kind raises instead of giving a root id.
        if (!q->step())
            raise(code::InvalidArgument, QStringLiteral("Sorte d'arbre inconnue : %1").arg(kind));
        rootId = static_cast<qint32>(q->int64(0));
    }
    return std::make_shared<DocumentTree>(GetDocument(rootId));
}

std::shared_ptr<DocumentList> ContentBase::SortedList(qint64 typeMask) const {
    auto data = std::make_shared<ListData>();
    data->sorted = true;
    QVector<qint32> types;
    // Types 0 through 53 are tested: a mask with no bit among them gives an empty list with no
    // query.
    for (int t = 0; t <= 53; ++t)
        if (maskHasType(typeMask, t))
            types.append(t);
    // The types come with the entries: a long list never reads them a second time.
    QVector<qint8> entryTypes;
    // A single type uses an equality query and records that type for every row. Several types go
    // as a JSON array through json_each, and each row's own type is read back.
    if (types.size() == 1) {
        auto q = m_base->query("SELECT id FROM document WHERE type = ?1 ORDER BY sort_key, id");
        q->bind(1, types[0]);
        while (q->step()) {
            data->entries.append({static_cast<qint32>(q->int64(0)), -1});
            entryTypes.append(static_cast<qint8>(types[0]));
        }
    } else if (!types.isEmpty()) {
        auto q = m_base->query("SELECT id, type FROM document WHERE type IN (SELECT value FROM "
                               "json_each(?1)) ORDER BY sort_key, id");
        q->bind(1, idArray(types));
        while (q->step()) {
            data->entries.append({static_cast<qint32>(q->int64(0)), -1});
            entryTypes.append(static_cast<qint8>(q->integer(1)));
        }
    }
    data->types = std::move(entryTypes);
    auto list = std::make_shared<DocumentList>(m_base, std::move(data));
    list->SetCaption(QString(""));
    return list;
}

std::shared_ptr<DocumentList> ContentBase::AuthorList() const {
    return SortedList(typeBit(25));
}

std::shared_ptr<DocumentList> ContentBase::ToponymList() const {
    auto data = std::make_shared<ListData>();
    data->sorted = true;
    auto q =
        m_base->query("SELECT name, sort_key, doc_id, context FROM toponym ORDER BY sort_key, id");
    while (q->step()) {
        data->titles.append(q->text(0));
        data->keys.append(q->text(1));
        data->entries.append({static_cast<qint32>(q->int64(2)), q->integer(3)});
    }
    auto list = std::make_shared<DocumentList>(m_base, std::move(data));
    list->SetCaption(QString(""));
    return list;
}

QString ContentBase::DataPath() const {
    return m_base->dataPath();
}

QString ContentBase::TemplateFolder() const {
    return m_base->dataPath() + QStringLiteral("templates/");
}

QString ContentBase::PageFolder() const {
    // The cache location if there is one, otherwise a folder under the temporary folder. The pages
    // folder is created, if missing, on every call.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/cd-talmora");
    folder = withSlash(folder) + QStringLiteral("pages/");
    QDir().mkpath(folder);
    return folder;
}

QString ContentBase::TitlePath() const {
    return m_base->titlePath();
}

std::shared_ptr<ArchiveFolder> ContentBase::NewArchiveFolder() const {
    return std::make_shared<ArchiveFolder>(m_base);
}

std::shared_ptr<KeywordIndex> ContentBase::KeywordIndex() const {
    return std::make_shared<outside::KeywordIndex>(m_base);
}

std::shared_ptr<SearchObject> ContentBase::GetSearchObject(HitPane* pane) const {
    if (!pane || !pane->hasTitle())
        raise(code::NoTitleInPane, QStringLiteral("Aucun titre n'est ouvert dans ce volet"));
    return std::make_shared<SearchObject>(m_base, pane);
}

std::shared_ptr<ApproxFormList> ContentBase::GetApproxFormList() const {
    return std::make_shared<ApproxFormList>(m_base);
}

std::shared_ptr<LibraryAssistant> ContentBase::GetLibraryAssistant() const {
    return std::make_shared<LibraryAssistant>(m_base);
}

std::shared_ptr<EphemerisDay> ContentBase::GetEphemerisDay() const {
    return std::make_shared<EphemerisDay>(m_base);
}

std::shared_ptr<ChronoData> ContentBase::Chronology() const {
    return std::make_shared<ChronoData>(m_base);
}

std::shared_ptr<TopicStore> ContentBase::Topics() const {
    return std::make_shared<TopicStore>(m_base);
}

QString ContentBase::DiscRoot(int disc) const {
    return m_base->discRoot(disc);
}

void ContentBase::SetDiscRoot(int disc, const QString& folder) {
    m_base->setDiscRoot(disc, folder);
}

QStringList ContentBase::PageRoots() const {
    // The data, templates and pages folders come first, then the root of each disc that has one.
    QStringList roots{DataPath(), TemplateFolder(), PageFolder()};
    for (auto it = m_base->discs().cbegin(); it != m_base->discs().cend(); ++it) {
        try {
            const QString root = m_base->discRoot(it.key());
            // A disc with no folder set gives an empty root and is left out.
            if (!root.isEmpty())
                roots << root;
        } catch (const host::Error&) {
            // A disc whose folder would leave the data gives no root.
        }
    }
    return roots;
}

} // namespace outside
