#pragma once
// The personal archives window: the reader's folders of documents, kept in archive files.
#include "host/form.h"

#include <QString>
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

    // The setting naming the last archive file ("" or blanks: none).
    static inline const QString kSettingFile1 = QStringLiteral("File1");

    // Loads the window (hidden) when it is not; on first use makes the archive root and
    // reopens the archive file of kSettingFile1 when it names one; afterwards nothing.
    // Failures are ignored: the reader starts with an empty archive.
    void DefaultFolderLoad();

    // The root archive folder, nullptr before DefaultFolderLoad and after unloading.
    std::shared_ptr<outside::ArchiveFolder> Folder() const { return m_folder; }

protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;

private:
    std::shared_ptr<outside::ArchiveFolder> m_folder;
};
