#include "panels/frmpanier.h"

#include "core/globals.h"
#include "host/error.h"
#include "outside/library/library.h"
#include "outside/tlist/tlist.h"

frmPanier::frmPanier(QWidget* parent) : host::Form(parent) {
    setObjectName(QStringLiteral("frmPanier"));
    tlist = new outside::TList(this);
    tlist->setObjectName(QStringLiteral("tlist"));
}

frmPanier::~frmPanier() = default;

frmPanier* frmPanier::instance() {
    return host::SingleForm<frmPanier>::instance();
}

void frmPanier::onLoad() {
    DefaultFolderLoad();
}

void frmPanier::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    m_folder.reset();
}

void frmPanier::DefaultFolderLoad() {
    // Asking the window for its archive loads it (hidden), and loading it runs this once.
    load();
    // Once made, the root holds what the reader gathered since: the last file is not read
    // over it again.
    if (m_folder)
        return;
    host::ignoringErrors([this] {
        if (!g_ContentBase)
            return;
        m_folder = g_ContentBase->NewArchiveFolder();
        // The path is opened as stored; only a value of blanks alone counts as none.
        const QString file = g_ContentBase->GetSetting(outside::kUserRoot, kSettingFile1);
        if (!file.trimmed().isEmpty())
            m_folder->Open(file);
    });
}

// The archives window itself comes with the archives' own work; until then the commands
// that feed it reach these members, which keep nothing.
void frmPanier::Show() {}

void frmPanier::AddDocument(const std::shared_ptr<outside::Document>& doc, qint32 context,
                            qint32 folderRow) {
    Q_UNUSED(doc);
    Q_UNUSED(context);
    Q_UNUSED(folderRow);
}

qint32 frmPanier::AddFolder(qint32 folderType, const QString& title) {
    Q_UNUSED(folderType);
    Q_UNUSED(title);
    return -1;
}

void frmPanier::BeginUpdate() {}

void frmPanier::EndUpdate() {}
