#pragma once
// The personal archives window: the reader's folders of documents, kept in archive files.
#include "host/form.h"

#include <QString>
#include <memory>

namespace outside {
class ArchiveFolder;
class Document;
class TList;
} // namespace outside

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

    // The archives window, shown modeless.
    void Show();
    // Adds doc with its context value to the folder of tree row folderRow (-1: the top
    // level), and a row for it in the tree. Failures are swallowed.
    void AddDocument(const std::shared_ptr<outside::Document>& doc, qint32 context,
                     qint32 folderRow);
    // The tree row of the top-level folder of that type and title, made when there is
    // none; the title is the folder's name, never a path.
    qint32 AddFolder(qint32 folderType, const QString& title);
    // Around a series of additions: the hourglass and the tree's painting off, then back.
    void BeginUpdate();
    void EndUpdate();

    // The archive tree.
    outside::TList* tlist = nullptr;

protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;

private:
    std::shared_ptr<outside::ArchiveFolder> m_folder;
};
