#pragma once
// The personal archives window: the reader's folders of documents, kept in archive files.
#include "host/form.h"

#include <memory>

namespace outside {
class ArchiveFolder;
}

class frmPanier : public host::Form {
    Q_OBJECT
public:
    explicit frmPanier(QWidget* parent = nullptr);
    ~frmPanier() override;

    // The window of the run (created, not loaded, on first use).
    static frmPanier* instance();

    // Makes the archive root on first use and reopens the archive file of the setting
    // "File1" when it names one. Failures are ignored: the reader starts without archives.
    void DefaultFolderLoad();

    // The root archive folder, nullptr before DefaultFolderLoad.
    std::shared_ptr<outside::ArchiveFolder> Folder() const { return m_folder; }

private:
    std::shared_ptr<outside::ArchiveFolder> m_folder;
};
