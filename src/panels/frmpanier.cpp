#include "panels/frmpanier.h"

#include "core/globals.h"
#include "core/settings.h"
#include "host/error.h"
#include "outside/library/library.h"

frmPanier::frmPanier(QWidget* parent) : host::Form(parent) {
    setObjectName(QStringLiteral("frmPanier"));
}

frmPanier::~frmPanier() = default;

frmPanier* frmPanier::instance() {
    return host::SingleForm<frmPanier>::instance();
}

void frmPanier::DefaultFolderLoad() {
    host::ignoringErrors([this] {
        if (!m_folder && g_ContentBase)
            m_folder = g_ContentBase->NewArchiveFolder();
        const QString file = ReadSetting(outside::kUserRoot, QStringLiteral("File1")).trimmed();
        if (m_folder && !file.isEmpty())
            m_folder->Open(file);
    });
}
