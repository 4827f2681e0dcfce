#pragma once
// The personal archives: a root folder with a title, a modified flag and a file, its
// documents (each with the context it was added with) and sub-folders (type 0..6, name,
// their own documents and sub-folders). Every folder is the DocumentList of its own
// documents, so the list controls, searches and exports read it as any list.
//
// File: UTF-8 JSON, written compact (a context of -1 is left out)
//   {"format": "talmora-archive/1", "title": "...",
//    "documents": [{"id": 123, "context": -1}, ...],
//    "folders": [{"type": 6, "name": "...", "documents": [...], "folders": [...]}, ...]}
// A working copy of an archive that has a file also names that file and the title it was
// saved under: "saved": {"file": "...", "title": "..."}; Open passes over it.
// An archive file is outside input: its size is checked before it is read, its nesting,
// types and numbers are checked, names are plain text. An entry whose id the base lacks
// (an archive made on another or a larger base) is not shown, but it is kept in its place
// and written back unchanged: opening and saving an archive never loses what another base
// could still show.
#include "outside/library/documentlist.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace outside {

class Document;

class ArchiveFolder : public DocumentList {
public:
    // The largest archive file read, and the deepest nesting of folders in it.
    static constexpr qint64 kMaxFileBytes = 10 * 1024 * 1024;
    static constexpr int kMaxDepth = 8;
    static constexpr int kMaxFolderType = 6;
    // The most entries one archive takes, hidden ones included: even with the longest ids
    // and contexts, their file stays well within kMaxFileBytes, so what is saved reopens.
    static constexpr qint32 kMaxEntries = 250000;

    // A new empty root (ContentBase::NewArchiveFolder).
    explicit ArchiveFolder(BasePtr base);

    // Both append the document with its context (duplicates allowed); 103 for no document,
    // 105 when the archive already holds kMaxEntries entries.
    void AddDocument(const std::shared_ptr<Document>& doc, qint32 context);
    void AppendDocument(const std::shared_ptr<Document>& doc, qint32 context);
    // Takes document index out and puts it at position of what remains; 102 for a bad
    // index or position.
    void MoveDocument(qint32 position, qint32 index);
    void RemoveDocument(qint32 index); // 102 for a bad index
    qint32 DocumentCount() const { return Count(); }

    // Appends a sub-folder (then the last one); 103 for a type outside 0..6.
    void AddFolder(qint32 type, const QString& name);
    std::shared_ptr<ArchiveFolder> Folder(qint32 index) const; // 102 for a bad index
    qint32 FolderCount() const { return static_cast<qint32>(m_folders.size()); }
    void RemoveFolder(qint32 index);                // with its documents; 102
    void MoveFolder(qint32 position, qint32 index); // as MoveDocument; 102
    QString Name() const { return m_name; }         // "" for the root
    qint32 FolderType() const { return m_type; }    // 0 for the root

    // Whether this folder or one of its sub-folders, at any depth, shows a document.
    bool HasDocuments() const;
    // Every shown document of this folder and of its sub-folders at any depth, in the
    // order of the archive's tree (a folder's sub-folders, then its own documents).
    std::shared_ptr<DocumentList> AllDocuments() const;
    // Entries of this folder kept but not shown (their ids are not in the base).
    qint32 HiddenCount() const { return static_cast<qint32>(m_hidden.size()); }

    // The root's: title ("" until a file gave one), whether anything changed since the
    // last Open, Save, SaveAs or Clear, and the file ("" none). The number of entries of
    // the whole archive, hidden ones included.
    QString Title() const;
    bool Modified() const;
    QString FileName() const;
    qint32 EntryCount() const;

    // Root only (103 on a sub-folder). Open reads path in place of the whole archive;
    // any failure raises 105 and leaves the archive cleared. SaveAs writes the whole
    // file or nothing (the old file stays as it was), then the file is path and the title
    // its name without ".qz"; a failed write raises 105 and changes nothing, and so does
    // an archive whose file would be over kMaxFileBytes. Save writes to the current file
    // under the current title, 105 when there is none. Clear empties the archive: no
    // title, no file, not modified.
    void Open(const QString& path);
    // Open in two halves: ReadFile reads and checks the file without the base, so that it
    // may run on another thread (never raises: a file that fails gives a failed content);
    // OpenRead then takes it in place of the whole archive as Open does.
    struct FileContent;
    static std::shared_ptr<const FileContent> ReadFile(const QString& path);
    // The same for a file's bytes, already read.
    static std::shared_ptr<const FileContent> ReadBytes(const QByteArray& bytes);
    // The bytes SaveAs writes for the whole archive under title (any size: SaveAs refuses
    // those over kMaxFileBytes).
    QByteArray FileBytes(const QString& title) const;
    void OpenRead(const QString& path, const std::shared_ptr<const FileContent>& content);
    void Clear();
    void Save();
    void SaveAs(const QString& path);
    // A working copy: SaveCopy writes the whole archive to path under title as SaveAs
    // does, but the archive stays as it was (its file, title and modified flag); OpenCopy
    // reads such a copy in place of the whole archive as Open does, but the archive is left
    // with the file and title it had when the copy was written (none for an archive never
    // saved) and modified, still to be saved, and the copy's title is returned.
    void SaveCopy(const QString& path, const QString& title) const;
    QString OpenCopy(const QString& path);
    // The archive's file a working copy names, even one whose documents cannot be read; ""
    // when it names none or names nothing readable.
    static QString FileOfCopy(const QString& path);
    // Called after each change of the archive's content, in the root or any of its folders
    // (not by Open, Save, SaveAs or Clear). Root only; an empty handler: none.
    void SetChangeHandler(std::function<void()> handler);

private:
    struct RootState {
        QString title;
        QString file;
        bool modified = false;
        qint32 entries = 0; // of the whole archive, hidden ones included
        std::function<void()> changed;
    };
    // An entry the base lacks, standing just before shown entry `before` of its folder
    // (the folder's count: after the last one). Kept in the order of the file.
    struct HiddenEntry {
        qint32 before = 0;
        ListEntry entry;
    };
    ArchiveFolder(BasePtr base, std::shared_ptr<RootState> root, qint32 type, QString name);

    void requireRoot(const char* operation) const;
    void touch() {
        m_root->modified = true;
        if (m_root->changed)
            m_root->changed();
    }
    // The entries, writable: copied first when a filtered copy still shares them.
    QVector<ListEntry>& entries();
    void setEntries(QVector<ListEntry> entries);
    void clearContent();
    // withSaved: a working copy, which names the archive's own file and title too.
    void writeFile(const QString& path, const QString& title, bool withSaved = false) const;
    // Keeps the hidden entries beside the shown ones they stood by when shown entry index
    // goes, or when one comes in at index.
    void hiddenAfterRemoval(qint32 index);
    void hiddenAfterInsertion(qint32 index);
    // This folder's entries and its sub-folders', hidden ones included.
    qint32 entriesWithin() const;
    void appendAll(QVector<ListEntry>& out) const;

    std::shared_ptr<RootState> m_root;
    std::shared_ptr<ListData> m_data;
    QVector<std::shared_ptr<ArchiveFolder>> m_folders;
    QVector<HiddenEntry> m_hidden;
    qint32 m_type = 0;
    QString m_name;
    bool m_isSub = false;

    friend struct ArchiveReader;
    friend struct ArchiveWriter;
};

} // namespace outside
