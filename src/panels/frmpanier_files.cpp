// The archive's files: "Nouveau", "Ouvrir", "Enregistrer", the last file reopened at start-up
// ("File1") and the save when the program ends ("AutoSave").
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/errorhandler.h"
#include "core/ui/frmmessage.h"
#include "host/error.h"
#include "host/services.h"
#include "outside/library/archivefolder.h"
#include "outside/library/library.h"
#include "outside/library/settingsfile.h"
#include "outside/tlist/tlist.h"
#include "panels/frmpanier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>
#include <optional>

namespace {

const QString kFilter = QStringLiteral("Dossiers CD-Talmora (*.qz);;Tous fichiers (*)");
const QString kSuffix = QStringLiteral("qz");

bool autoSaveOn() {
    return ReadSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("1")) ==
           QLatin1String("1");
}

} // namespace

bool frmPanier::archiveIsEmpty() const {
    return !m_Folder || (m_Folder->FolderCount() == 0 && m_Folder->DocumentCount() == 0);
}

bool frmPanier::saveWrites() const {
    // An empty archive is written over its own file only: emptied by the reader, it must not
    // come back whole at the next start. Without a file there is nothing to keep.
    return m_Folder && (!archiveIsEmpty() || !m_Folder->FileName().isEmpty());
}

bool frmPanier::saveAsksForAFile() const {
    const QString box = txtTitle->text();
    return !m_Folder || box != m_Folder->Title() || box.isEmpty();
}

bool frmPanier::holdsUnsavedWork() const {
    return saveWrites() && (m_Folder->Modified() || (txtTitle->isModified() && saveAsksForAFile()));
}

bool frmPanier::savedAtTheEnd() const {
    return !m_endUnsaved && autoSaveOn() && saveWrites() &&
           (m_Folder->Modified() || txtTitle->isModified());
}

QString frmPanier::workingCopyPath() {
    return QFileInfo(outside::settingsFilePath(outside::kUserRoot))
        .absoluteDir()
        .filePath(QStringLiteral("dossier-en-cours.qz"));
}

void frmPanier::watchChanges() {
    m_Folder->SetChangeHandler([window = QPointer<frmPanier>(this)] {
        if (window)
            window->scheduleAutoSave();
    });
}

void frmPanier::scheduleAutoSave() {
    // The first change starts the wait; those that follow within it are written with it.
    if (!m_autoSaveTimer->isActive())
        m_autoSaveTimer->start();
}

void frmPanier::autoSave() {
    // An archive still being read is the file as it is: nothing to keep yet.
    if (!m_Folder || m_read || !autoSaveOn())
        return;
    if (m_Folder->FileName().isEmpty()) {
        keepWorkingCopy();
        return;
    }
    // A write that fails is tried again at the next change; the save at the end says it.
    if (m_Folder->Modified())
        host::ignoringErrors([this] { m_Folder->Save(); });
    // A title typed over the file's asks for a file of its own, which only the reader may
    // choose: meanwhile the file keeps its title, and the typed one lives in the working
    // copy, which names the file too. Typed back as it was, the copy goes.
    if (saveAsksForAFile())
        keepWorkingCopy();
    else
        dropWorkingCopy();
}

void frmPanier::keepWorkingCopy() {
    if (archiveIsEmpty()) {
        dropWorkingCopy();
        return;
    }
    // "File1" names the copy: the next start reopens it as it reopens a file, and whatever
    // forgets the last file (the options' "AutoSave" off, "Nouveau") forgets the copy too.
    // An archive that has no file is named before its copy is written: a copy on disc is
    // never one the next start misses. One that has a file is named only once its copy is
    // whole: until then its file is the one the next start opens.
    const QString path = workingCopyPath();
    const auto nameTheCopy = [&] {
        if (g_ContentBase && g_ContentBase->GetSetting(outside::kUserRoot, kSettingFile1) != path)
            g_ContentBase->SaveSetting(outside::kUserRoot, kSettingFile1, path);
    };
    const bool hasAFile = !m_Folder->FileName().isEmpty();
    host::ignoringErrors([&] {
        if (!hasAFile)
            nameTheCopy();
        QDir().mkpath(QFileInfo(path).absolutePath());
        m_Folder->SaveCopy(path, txtTitle->text());
        if (hasAFile)
            nameTheCopy();
    });
}

void frmPanier::dropWorkingCopy() {
    const QString path = workingCopyPath();
    // The copy of an archive that has a file stood for that file: the next start opens it.
    // Named no more before it goes, so that the next start never looks for a copy gone.
    const QString file = m_Folder && autoSaveOn() ? m_Folder->FileName() : QString();
    host::ignoringErrors([&] {
        if (g_ContentBase && g_ContentBase->GetSetting(outside::kUserRoot, kSettingFile1) == path)
            g_ContentBase->SaveSetting(outside::kUserRoot, kSettingFile1, file);
    });
    QFile::remove(path);
}

void frmPanier::AutoSaveTurnedOff() {
    // Nothing is kept any more that the reader did not ask for: the working copy goes now,
    // not at an end that may never come.
    m_autoSaveTimer->stop();
    dropWorkingCopy();
}

void frmPanier::openWorkingCopy(const QString& copy) {
    QString title;
    try {
        title = m_Folder->OpenCopy(copy);
    } catch (const host::Error& e) {
        // A copy that cannot be read gives way to the archive's file it still names; one
        // that names none is said. Either way it is forgotten.
        const QString file = outside::ArchiveFolder::FileOfCopy(copy);
        host::ignoringErrors(
            [&] { g_ContentBase->SaveSetting(outside::kUserRoot, kSettingFile1, file); });
        QFile::remove(copy);
        if (!file.isEmpty()) {
            host::ignoringErrors([&] { m_Folder->Open(file); });
            refillTree();
            if (!m_Folder->Title().isEmpty())
                txtTitle->setText(m_Folder->Title());
            return;
        }
        refillTree();
        txtTitle->setText(kUntitled);
        HandleDataError(e, nullptr, 0);
        return;
    }
    refillTree();
    txtTitle->setText(title.isEmpty() ? kUntitled : title);
    // A title typed over the saved one is still the reader's to save, after the next write of
    // the documents to the file as before it.
    txtTitle->setModified(m_Folder && !m_Folder->FileName().isEmpty() && saveAsksForAFile());
}

void frmPanier::setFile1(const QString& path) {
    // A settings file that cannot be written is said, but the archive's own step went
    // through: its file and its title stay what they are.
    try {
        if (g_ContentBase)
            g_ContentBase->SaveSetting(outside::kUserRoot, kSettingFile1, path);
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    }
}

namespace {

// An archive of up to this many entries is shown whole at once; a larger one a slice at a
// time, each slice taking at most this long.
constexpr qint32 kWholeAtOnce = 20000;
// A start-up archive file up to this size (some 20,000 entries) is read at once; a larger
// one, whose JSON takes seconds to read, on another thread.
constexpr qint64 kReadAtOnceBytes = 256 * 1024;
constexpr qint64 kSliceMs = 40;
constexpr int kSlicesBetweenPaints = 25;

} // namespace

void frmPanier::refillTree() {
    cancelTreeFill();
    BeginUpdate();
    tlist->clear();
    m_fill = std::make_unique<TreeFill>(tlist, m_Folder, -2, true);
    const bool whole = !m_Folder || m_Folder->EntryCount() <= kWholeAtOnce;
    const bool complete = m_fill->run(whole ? 0 : kSliceMs);
    EndUpdate();
    if (complete)
        m_fill.reset();
    else
        m_fillTimer->start(0);
}

void frmPanier::fillTreeSlice() {
    if (!m_fill) {
        m_fillTimer->stop();
        return;
    }
    // The tree repaints (and measures its rows, a walk over all of them) now and then
    // only: once a slice, it would take longer than the fill itself.
    tlist->setRedraw(false);
    const bool complete = m_fill->run(kSliceMs);
    if (complete || ++m_fillSlices % kSlicesBetweenPaints == 0)
        tlist->setRedraw(true);
    if (complete)
        cancelTreeFill();
}

void frmPanier::completeTreeFill() {
    takeRead();
    if (!m_fill)
        return;
    tlist->setRedraw(false);
    m_fill->run(0);
    cancelTreeFill();
}

void frmPanier::cancelTreeFill() {
    // Painting as it was before the fill: off only inside a batch of additions.
    if (m_fill)
        tlist->setRedraw(!m_updating);
    m_fill.reset();
    m_fillSlices = 0;
    m_fillTimer->stop();
}

void frmPanier::DefaultFolderLoad() {
    // Asking the window for its archive loads it (hidden), and loading it runs this once.
    load();
    // Once made, the root holds what the reader gathered since: the last file is not read
    // over it again.
    if (m_Folder || !g_ContentBase)
        return;
    host::ignoringErrors([this] { m_Folder = g_ContentBase->NewArchiveFolder(); });
    if (!m_Folder)
        return;
    watchChanges();
    // The path is opened as stored; only a value of blanks alone counts as none.
    const QString file = g_ContentBase->GetSetting(outside::kUserRoot, kSettingFile1);
    if (file.trimmed().isEmpty())
        return;
    // An archive that had no file when the last run ended comes back as it was: unsaved,
    // under its title.
    if (file == workingCopyPath()) {
        openWorkingCopy(file);
        return;
    }
    if (QFileInfo(file).size() > kReadAtOnceBytes) {
        readInBackground(file);
        return;
    }
    // A file that does not open leaves the archive empty, silently.
    host::ignoringErrors([&] { m_Folder->Open(file); });
    refillTree();
    if (!m_Folder->Title().isEmpty())
        txtTitle->setText(m_Folder->Title());
}

using ArchiveContent = std::shared_ptr<const outside::ArchiveFolder::FileContent>;

struct frmPanier::PendingRead {
    QString file;
    QFuture<ArchiveContent> content;
};

QThreadPool& frmPanier::readingPool() {
    // A thread of its own: a read held up by a slow disc holds none of the global pool's,
    // which Qt's own work waits for (a large picture is scaled on them, at start-up too).
    // Never destroyed: the program's end does not wait for a read it leaves unread.
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

void frmPanier::readInBackground(const QString& file) {
    // The reading thread has the file and nothing else: the window, its archive and the
    // base stay on the window's thread. Until the content is taken in, the archive is
    // empty and unchanged, so an end of the program meanwhile writes nothing.
    QFutureInterface<ArchiveContent> promise;
    promise.reportStarted();
    QRunnable* task = QRunnable::create([promise, file]() mutable {
        promise.reportResult(outside::ArchiveFolder::ReadFile(file));
        promise.reportFinished();
    });
    // Whoever needs the archive before its thread was free for the read does it itself,
    // rather than wait for it.
    QThreadPool& pool = readingPool();
    promise.setThreadPool(&pool);
    promise.setRunnable(task);
    m_read = std::make_shared<PendingRead>(PendingRead{file, promise.future()});
    pool.start(task);
    // A watcher of the window's own: it goes with the window, and a read that ends after
    // the window is simply dropped.
    auto* watcher = new QFutureWatcher<ArchiveContent>(this);
    const std::weak_ptr<PendingRead> read = m_read;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, read] {
        watcher->deleteLater();
        if (!read.expired() && read.lock() == m_read)
            host::guarded([this] { takeRead(); }, QStringLiteral("frmPanier.takeRead"));
    });
    watcher->setFuture(m_read->content);
}

void frmPanier::takeRead() {
    if (!m_read)
        return;
    const std::shared_ptr<PendingRead> read = std::move(m_read);
    // Waits for the reading thread when the archive is needed before it is done, the wait
    // cursor up meanwhile: a large file takes seconds.
    std::optional<host::WaitCursor> wait;
    if (!read->content.isFinished())
        wait.emplace();
    const ArchiveContent content = read->content.result();
    if (!m_Folder)
        return;
    host::ignoringErrors([&] { m_Folder->OpenRead(read->file, content); });
    refillTree();
    if (!m_Folder->Title().isEmpty())
        txtTitle->setText(m_Folder->Title());
}

QString frmPanier::dialogFolder() const {
    return m_InitDir.isEmpty() ? host::userDocumentsFolder() : m_InitDir;
}

bool frmPanier::SaveFolder() {
    bool cancelled = false;
    return saveArchive(cancelled);
}

bool frmPanier::saveArchive(bool& cancelled) {
    cancelled = false;
    if (!saveWrites())
        return true;
    try {
        const QString box = txtTitle->text();
        if (saveAsksForAFile()) {
            const QString folder = dialogFolder();
            const QString name = host::fileNameOf(box);
            const QString proposal = name.isEmpty() ? folder : QDir(folder).filePath(name);
            const QString path = host::fileDialogs().saveFile(
                this, QStringLiteral("Enregistrer sous"), proposal, kFilter, kSuffix);
            // Cancel: nothing written, nothing changed.
            if (path.isEmpty()) {
                cancelled = true;
                return true;
            }
            m_Folder->SaveAs(path);
            dropWorkingCopy();
            if (autoSaveOn())
                setFile1(path);
            txtTitle->setText(m_Folder->Title());
            m_InitDir = QFileInfo(path).absolutePath();
        } else {
            m_Folder->Save();
        }
        return true;
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
        return false;
    }
}

bool frmPanier::mayDropArchive(const QString& question) {
    // Asked whenever the quit question would be, and also for changes that the end of the
    // program would write over the archive's own file without a word.
    if (!holdsUnsavedWork())
        return true;
    // Asked as the quit question is: only « Non » drops the archive unsaved.
    switch (ShowMessage(question, MsgYesNoCancel, QString(), 1)) {
    case host::ResultNo:
        return true;
    case host::ResultYes: {
        // "Oui" then Cancel in the save dialog cancels the whole New or Open: the reader
        // asked to keep this archive, and it was not saved.
        bool cancelled = false;
        return saveArchive(cancelled) && !cancelled;
    }
    default:
        // « Annuler », Échap, Ctrl+W, the question's close button: nothing changes.
        return false;
    }
}

void frmPanier::cmdNouveau_Click() {
    completeTreeFill();
    if (!mayDropArchive(
            QStringLiteral("Voulez-vous enregistrer ce dossier et en créer un nouveau ?")))
        return;
    host::ignoringErrors([this] {
        if (m_Folder)
            m_Folder->Clear();
    });
    dropWorkingCopy();
    cancelTreeFill();
    tlist->clear();
    txtTitle->setText(kUntitled);
    host::ignoringErrors([this] { setFile1(QString()); });
}

void frmPanier::cmdOuvrir_Click() {
    // The archive read at start-up is in before the question of saving it is asked.
    completeTreeFill();
    if (!m_Folder)
        return;
    if (!mayDropArchive(
            QStringLiteral("Voulez-vous enregistrer ce dossier avant d'en ouvrir un autre ?")))
        return;
    const QString path =
        host::fileDialogs().openFile(this, QStringLiteral("Ouvrir"), dialogFolder(), kFilter);
    // Cancel: the archive is left as it was.
    if (path.isEmpty())
        return;
    m_InitDir = QFileInfo(path).absolutePath();
    host::Error failure;
    try {
        // Open empties the archive first, whether it then succeeds or fails.
        m_Folder->Open(path);
        if (autoSaveOn())
            setFile1(path);
    } catch (const host::Error& e) {
        failure = e;
    }
    // The archive kept without a file is gone, whether the file opened or not.
    dropWorkingCopy();
    // A failed open has emptied the archive already: the tree and the title box follow it,
    // as after "Nouveau", so that what is shown is what a save would write. "File1" keeps
    // the last file that opened.
    refillTree();
    txtTitle->setText(failure.isSet() ? kUntitled : m_Folder->Title());
    if (failure.isSet())
        HandleDataError(failure, nullptr, 0);
}

bool frmPanier::mayQuit() {
    // Saved over its own file, or not at all: nothing to ask. Only a save that would have to
    // ask for a file is offered first, so that the reader knows what the dialog is for and
    // may still change their mind.
    if (m_endUnsaved || !autoSaveOn() || !holdsUnsavedWork() || !saveAsksForAFile())
        return true;
    const QString question =
        QStringLiteral("Voulez-vous enregistrer le dossier « %1 » de Mes archives avant de "
                       "quitter ?")
            .arg(txtTitle->text().isEmpty() ? kUntitled : txtTitle->text());
    switch (ShowMessage(question, MsgYesNoCancel, QString(), 1)) {
    case host::ResultNo:
        m_endUnsaved = true;
        return true;
    case host::ResultYes: {
        // A save that failed or a dialog cancelled keeps the reader with the archive.
        bool cancelled = false;
        return saveArchive(cancelled) && !cancelled;
    }
    default:
        // "Annuler", Esc, the window closed: the reader goes on.
        return false;
    }
}

void frmPanier::saveAtUnload() {
    // A file still being read is left as it is, unread and unwritten.
    m_read.reset();
    cancelTreeFill();
    m_autoSaveTimer->stop();
    if (!m_Folder)
        return;
    // "Non" when quitting: not kept in any way.
    if (m_endUnsaved) {
        dropWorkingCopy();
        return;
    }
    // The session ends: kept as "AutoSave" keeps it, without a question or a dialog.
    if (m_endOfSession) {
        autoSave();
        return;
    }
    // Only what changed is written: an archive read and left alone keeps its file as it
    // was, even where this run could not show all of it.
    if (savedAtTheEnd())
        SaveFolder();
    // Its save dialog cancelled, an archive still without a file is kept for the next run.
    if (autoSaveOn() && m_Folder->FileName().isEmpty())
        keepWorkingCopy();
}
