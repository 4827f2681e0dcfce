#pragma once
// The personal archives window "Mes archives": the reader's archive shown as a tree, row for
// row, and its files. One window for the run, loaded hidden at start-up, then only hidden and
// shown; the main window's shutdown alone unloads it.
//
// The tree mirrors the archive: level-0 rows are the root's sub-folders then the root's
// documents, a folder's documents are its children. Under one parent every folder row comes
// before every document row, each in the archive's order: a folder row's index among its
// siblings is its index in the parent's folders, a document row's index among the document
// rows of its parent is its position in that folder's documents. The row functions below
// and every change rely on it.
//
// The window (rows, keys, opening, colours, layout) is frmpanier.cpp; New, Open, Save and the
// start-up and shutdown files are frmpanier_files.cpp; the rows' drag and drop and the search
// inside the archive are frmpanier_drag.cpp.
#include "core/ui/titlebar.h"
#include "host/colors.h"
#include "host/form.h"
#include "host/keys.h"
#include "host/roleref.h"
#include "panels/panelroles.h"

#include <QString>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QThreadPool;
class QTimer;
class QLineEdit;
class tlmSimpleButton;

namespace outside {
class ArchiveFolder;
class Document;
class TList;
} // namespace outside

class frmPanier : public host::Form {
    Q_OBJECT
public:
    // role: the part of the main window it calls, none for a window made on its own.
    explicit frmPanier(QWidget* parent = nullptr, host::RoleRef<PanelRole> role = {});
    ~frmPanier() override;
    // A window made before the main window that is made now (bare, or for one gone since)
    // takes that one's role.
    void takeRole(host::RoleRef<PanelRole> role) { m_role = std::move(role); }

    // The window of the run (created, not loaded, on first use; made anew after an unload).
    static frmPanier* instance();

    // The setting naming the last archive file ("" or blanks: none).
    static inline const QString kSettingFile1 = QStringLiteral("File1");
    // Where an archive that has no file yet is kept, with "AutoSave", between two runs: a
    // file of the user's settings folder.
    static QString workingCopyPath();
    // How long after a change the archive is kept ("AutoSave"): the changes of that time
    // are written together.
    static constexpr int kAutoSaveDelayMs = 1000;
    // The title box of an archive that has no title yet.
    static inline const QString kUntitled = QStringLiteral("Dossier Sans Titre");

    // Row colours (&HBBGGRR) by kind, and a search hit's.
    static constexpr host::ColorRef kFolderBack = 0xEFDED6;
    static constexpr host::ColorRef kNestedDocumentBack = 0xFFF5F0;
    static constexpr host::ColorRef kTopDocumentBack = 0xCCFFFF;
    static constexpr host::ColorRef kHitBack = 0x64D7FD;
    // Item data keys of the tree's rows: a document row's id, a folder row's type.
    static inline const QString kDocId = QStringLiteral("docid");
    static inline const QString kFolderType = QStringLiteral("fdtype");

    // Loads the window (hidden) when it is not; on first use makes the archive root and
    // reopens the archive file of kSettingFile1 when it names one that opens; afterwards
    // nothing. Failures are silent: the reader starts with an empty archive.
    void DefaultFolderLoad();
    // The thread a large start-up archive is read on.
    static QThreadPool& readingPool();

    // The root archive folder, nullptr before DefaultFolderLoad and after unloading. The
    // archive file of start-up, when it is still being read, is taken in first (waited for):
    // whatever asks for the archive sees the reader's archive, never an empty one meanwhile.
    std::shared_ptr<outside::ArchiveFolder> Folder();

    // The archives window, shown modeless.
    void Show();
    // Adds doc with its context value to the folder of tree row folderRow (-1: the root) and
    // a row for it. A row that is neither -1 nor a folder row adds nothing. Failures are
    // swallowed, except a full archive, reported once for a batch of additions; a document
    // the archive refused gets no row.
    void AddDocument(const std::shared_ptr<outside::Document>& doc, qint32 context,
                     qint32 folderRow);
    // The row of the root's sub-folder of that type and name, made (after the other folders,
    // before the root's documents) when there is none; -2 when the archive refused it.
    qint32 AddFolder(qint32 folderType, const QString& title);
    // Around a series of additions: the hourglass and the tree's painting off, then back.
    void BeginUpdate();
    void EndUpdate();

    // Row index's back colour by its kind (folder, document inside a folder, document at the
    // top).
    void SetItemColor(int index);
    // No selected row, every row coloured by its kind (search hits gone).
    void ResetItemColors();

    // Full-text search inside the archive (every folder at any depth), painting the found
    // rows and opening the folders that hold them; expr comes back trimmed.
    void SearchIn(QString& expr);

    // Rows (-1 stands for the root), by the invariant above.
    // Position of a document row among its folder's documents.
    int DocumentIndexOfRow(int row) const;
    // Index of a row among its siblings (folders first, then documents).
    int SiblingIndexOfRow(int row) const;
    // First document row directly under row (-1: at level 0); -1 when none.
    int FirstDocumentChild(int row) const;
    // The archive folder a row stands for (-1: the root).
    std::shared_ptr<outside::ArchiveFolder> FolderOfRow(int row) const;
    // Fills tree with folder's rows under parentRow (-2: folder is the root, no row of its own):
    // sub-folders first, collapsed, then documents as " " + title.
    void LoadFolderTree(outside::TList* tree, const std::shared_ptr<outside::ArchiveFolder>& folder,
                        int parentRow, bool withPictures);

    // Saves the archive ("Enregistrer"): a plain save when the title box equals the archive's
    // title and is not empty, else a save under a new file proposing the box's text. True when
    // saved, when the reader cancelled the dialog or when there was nothing to save; False
    // after an error (reported).
    bool SaveFolder();
    // "AutoSave" was turned off: the working copy goes, and nothing names it any more.
    void AutoSaveTurnedOff();
    // Asked when the reader ends the program (the main window closed), before anything
    // goes: an archive that the save at the end would have to name is offered to be saved
    // first ("Oui", "Non", "Annuler"). False keeps the program running, archive and all:
    // "Annuler", or "Oui" whose save was cancelled or failed.
    bool mayQuit();

    // The controls.
    QFrame* Frame1 = nullptr;
    tlmSimpleButton* cmdNouveau = nullptr;
    tlmSimpleButton* cmdOuvrir = nullptr;
    tlmSimpleButton* cmdSave = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* txtTitle = nullptr;
    outside::TList* tlist = nullptr;
    tlmTitleBar titleBar;

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, host::UnloadMode mode) override;
    void onUnload(bool& cancel) override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    host::RoleRef<PanelRole> m_role;
    void createControls();
    void layOut();
    void setTitleEditable(bool on);
    void hideAndReset();

    // The tree's handlers.
    void tlist_KeyDown(int& keyCode, int shift);
    void tlist_KeyPress(int& keyAscii);
    void tlist_ItemClick(int row, int button);
    void tlist_DblClick();
    void setFolderPicture(int row);
    void deleteSelectedRow();
    // A folder row that holds something is deleted only after the reader said "Oui".
    bool mayDeleteFolder(int row);

    // Row kinds by their item data: "fdtype" a folder, "docid" a document.
    bool isFolderRow(int row) const;
    bool isDocumentRow(int row) const;
    // Appends doc's row as the last child of parentRow (-1: at the end of level 0): its title
    // alone, its pictures, its id, its colour. Returns the row.
    int addDocumentRow(const outside::Document& doc, int parentRow);

    // frmpanier_drag.cpp
    void tlist_MouseDown(int button, int x, int y);
    void tlist_MouseMove(int button, int x, int y);
    void tlist_DragDrop(int x, int y);
    // Moves document row s before row t, or to the end of the folder of row t (-1: the root);
    // the row then to colour.
    int dropDocument(int s, int t);
    // Moves level-0 folder row s among the root's folders by target row t; the row then to
    // colour, -1 when nothing moved.
    int dropFolder(int s, int t);

    // The tree filled from an archive in its order, resumable: a large archive is shown a
    // slice at a time between two turns of the event loop, so that the window never stops
    // answering. Rows are only ever appended, so the rows made so far keep their indexes.
    class TreeFill {
    public:
        // Rows of folder under parentRow (-2: folder is the root, no row of its own).
        TreeFill(outside::TList* tree, const std::shared_ptr<outside::ArchiveFolder>& folder,
                 int parentRow, bool withPictures);
        // Goes on until budgetMs have passed (<= 0: to the end); true when complete.
        bool run(qint64 budgetMs);

    private:
        struct Frame {
            std::shared_ptr<outside::ArchiveFolder> folder;
            int documentsParent = -1;
            qint32 nextFolder = 0;
            qint32 nextDocument = 0;
        };
        void enter(const std::shared_ptr<outside::ArchiveFolder>& folder, int parentRow);
        void step();
        outside::TList* m_tree;
        bool m_withPictures;
        std::vector<Frame> m_stack;
    };
    // The rest of a fill under way, at once: whatever changes or reads the rows as the
    // archive's calls it first.
    void completeTreeFill();
    void cancelTreeFill();
    void fillTreeSlice();

    // frmpanier_files.cpp
    void cmdNouveau_Click();
    void cmdOuvrir_Click();
    bool archiveIsEmpty() const;
    // A save writes a file: the archive holds something, or has a file to empty.
    bool saveWrites() const;
    // A save needs a file chosen: the title box differs from the archive's title, or is
    // empty.
    bool saveAsksForAFile() const;
    // The archive holds what no file keeps yet: changes not written, or a title typed over it
    // that only a file of its own can take. The questions before it goes (quitting,
    // « Nouveau », « Ouvrir ») are asked on this alone.
    bool holdsUnsavedWork() const;
    // The end of the program saves the archive (AutoSave, something changed, and the reader
    // did not say "Non" when quitting).
    bool savedAtTheEnd() const;
    // "AutoSave": a change is kept soon after, an archive that has a file in its file, one
    // that has none in the working copy; nothing is asked.
    void scheduleAutoSave();
    void autoSave();
    // The working copy follows an archive that has no file, or one whose title the reader
    // typed anew (the file keeps its own title until the reader saves): written while it
    // holds something, gone once it is empty or its title is typed back.
    void keepWorkingCopy();
    void dropWorkingCopy();
    // The working copy named for this start, in place of the archive.
    void openWorkingCopy(const QString& copy);
    void watchChanges();
    // SaveFolder, telling apart a cancelled save dialog.
    bool saveArchive(bool& cancelled);
    // The question before the archive is dropped: true to go on.
    bool mayDropArchive(const QString& question);
    void refillTree();
    void setFile1(const QString& path);
    void saveAtUnload();

    std::shared_ptr<outside::ArchiveFolder> m_Folder;
    int m_TwipsPerPixelX = 15;
    int m_TwipsPerPixelY = 15;
    // A row is being dragged: no document opens from the tree meanwhile.
    bool m_Dragging = false;
    // Where the left button went down on the tree, in twips; 0 when no drag may start.
    float m_PressX = 0;
    float m_PressY = 0;
    // The tree's copy of the dragged row (its handle; 0 none).
    int m_DragRow = 0;
    // The folder of the last file saved or opened, for every later dialog of the run; until
    // one is, the dialogs start in the user's documents folder.
    QString m_InitDir;
    QString dialogFolder() const;
    // The title box took the focus from a click that is still to come in.
    bool m_titleClickSelects = false;
    host::KeyTracker m_keys;
    // The fill of the tree under way (nullptr: the tree is complete), and its turns.
    std::unique_ptr<TreeFill> m_fill;
    QTimer* m_fillTimer = nullptr;
    int m_fillSlices = 0;
    // The start-up archive, read on another thread when large (frmpanier_files.cpp): taken
    // in when read, or at once by whatever needs the archive or its rows first.
    struct PendingRead;
    std::shared_ptr<PendingRead> m_read;
    void readInBackground(const QString& file);
    void takeRead();
    // Between BeginUpdate and EndUpdate; a full archive was reported in that batch.
    bool m_updating = false;
    // The reader asked for the window once: it has its place.
    bool m_shownOnce = false;
    bool m_fullReported = false;
    // "Non" to the question at the end: the archive goes unsaved.
    bool m_endUnsaved = false;
    // The session ends: the unload asks nothing.
    bool m_endOfSession = false;
    QTimer* m_autoSaveTimer = nullptr;
};
