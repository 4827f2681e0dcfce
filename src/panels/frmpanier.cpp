#include "panels/frmpanier.h"

#include "core/globals.h"
#include "host/error.h"
#include "outside/library/library.h"

frmPanier::frmPanier(QWidget* parent) : host::Form(parent) {
    setObjectName(QStringLiteral("frmPanier"));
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
