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
#include "outside/tlist/tlist.h"
#include "panels/frmpanier.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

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

void frmPanier::setFile1(const QString& path) {
    if (g_ContentBase)
        g_ContentBase->SaveSetting(outside::kUserRoot, kSettingFile1, path);
}

void frmPanier::refillTree() {
    BeginUpdate();
    tlist->clear();
    LoadFolderTree(tlist, m_Folder, -2, true);
    EndUpdate();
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
    // The path is opened as stored; only a value of blanks alone counts as none.
    const QString file = g_ContentBase->GetSetting(outside::kUserRoot, kSettingFile1);
    if (file.trimmed().isEmpty())
        return;
    // A file that does not open leaves the archive empty, silently.
    host::ignoringErrors([&] { m_Folder->Open(file); });
    refillTree();
    if (!m_Folder->Title().isEmpty())
        txtTitle->setText(m_Folder->Title());
}

bool frmPanier::SaveFolder() {
    if (archiveIsEmpty())
        return true;
    try {
        const QString box = txtTitle->text();
        if (box != m_Folder->Title() || box.isEmpty()) {
            QString proposal = box;
            if (!m_InitDir.isEmpty())
                proposal = box.isEmpty() ? m_InitDir : QDir(m_InitDir).filePath(box);
            const QString path = host::fileDialogs().saveFile(
                this, QStringLiteral("Enregistrer sous"), proposal, kFilter, kSuffix);
            // Cancel: nothing written, nothing changed, and whoever asked goes on.
            if (path.isEmpty())
                return true;
            m_Folder->SaveAs(path);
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
    if (archiveIsEmpty() || !m_Folder->Modified())
        return true;
    if (ShowMessage(question, MsgYesNo, QString(), 1) == host::ResultYes)
        return SaveFolder();
    return true;
}

void frmPanier::cmdNouveau_Click() {
    if (!mayDropArchive(
            QStringLiteral("Voulez-vous enregistrer ce dossier et en créer un nouveau ?")))
        return;
    host::ignoringErrors([this] {
        if (m_Folder)
            m_Folder->Clear();
    });
    tlist->clear();
    txtTitle->setText(kUntitled);
    host::ignoringErrors([this] { setFile1(QString()); });
}

void frmPanier::cmdOuvrir_Click() {
    if (!m_Folder)
        return;
    if (!mayDropArchive(
            QStringLiteral("Voulez-vous enregistrer ce dossier avant d'en ouvrir un autre ?")))
        return;
    const QString path =
        host::fileDialogs().openFile(this, QStringLiteral("Ouvrir"), m_InitDir, kFilter);
    // Cancel: the archive is left as it was.
    if (path.isEmpty())
        return;
    host::Error failure;
    try {
        // Open empties the archive first, whether it then succeeds or fails.
        m_Folder->Open(path);
        if (autoSaveOn())
            setFile1(path);
    } catch (const host::Error& e) {
        failure = e;
    }
    // A failed open has emptied the archive already: the tree and the title box follow it,
    // as after "Nouveau", so that what is shown is what a save would write. "File1" keeps
    // the last file that opened.
    refillTree();
    txtTitle->setText(failure.isSet() ? kUntitled : m_Folder->Title());
    if (failure.isSet())
        HandleDataError(failure, nullptr, 0);
}

void frmPanier::saveAtUnload() {
    if (m_Folder && autoSaveOn())
        SaveFolder();
}
