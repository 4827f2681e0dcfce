// The archives window: its design, the tree kept in line with the archive, the keys, the
// opening of an archived document and the rows' colours.
#include "panels/frmpanier.h"

#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/dpiscale.h"
#include "core/globals.h"
#include "core/mainmodule.h"
#include "core/ui/dialoglook.h"
#include "core/ui/errorhandler.h"
#include "core/ui/frmmessage.h"
#include "core/ui/sideplace.h"
#include "host/error.h"
#include "host/gdi.h"
#include "host/resources.h"
#include "host/services.h"
#include "host/units.h"
#include "outside/library/archivefolder.h"
#include "outside/library/document.h"
#include "outside/library/errors.h"
#include "outside/tlist/tlist.h"
#include "search/frmsearchin.h"

#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <utility>

namespace {

// The design, in pixels of the client area.
constexpr int kClientWidth = 227;
constexpr int kLoadHeight = 461;
constexpr int kMinHeight = 265;
constexpr int kStripHeight = 20;
constexpr int kTitleTop = 34;
constexpr int kTitleLeft = 34;
constexpr int kTreeTop = 61;
constexpr int kRuleTops[] = {21, 60};
constexpr int kCaptionIcon = 2012;
constexpr int kDragIcon = 401;
// Folder pictures: open, closed, plus the folder's type.
constexpr int kFolderOpenPicture = 300;
constexpr int kFolderClosedPicture = 310;
// The file buttons' pictures (normal, over, pressed, disabled from each base) and the small
// picture beside the title box.
constexpr int kNewPictures = 4350;
constexpr int kOpenPictures = 4360;
constexpr int kSavePictures = 4370;
constexpr int kTitlePicture = 4380;

constexpr host::ColorRef kWindowBack = 0xCCFFFF;
constexpr host::ColorRef kText = 0x7D4123;
constexpr host::ColorRef kDisabledText = 0xBEBEBE;

bool isFolderRow(const outside::TList* tree, int row) {
    return tree->itemDataExists(frmPanier::kFolderType, row);
}

bool isDocumentRow(const outside::TList* tree, int row) {
    return tree->itemDataExists(frmPanier::kDocId, row);
}

void setBothPictures(outside::TList* tree, int row, const QPixmap& picture) {
    tree->setItemPicture(row, 1, picture);
    tree->setItemPicture(row, 2, picture);
}

void colourRow(outside::TList* tree, int row) {
    if (row < 0 || row >= tree->listCount())
        return;
    if (isFolderRow(tree, row))
        tree->setItemBackColor(row, frmPanier::kFolderBack);
    else if (tree->itemLevel(row) > 0)
        tree->setItemBackColor(row, frmPanier::kNestedDocumentBack);
    else
        tree->setItemBackColor(row, frmPanier::kTopDocumentBack);
}

tlmSimpleButton* makeFileButton(QWidget* strip, const char* name, const QString& caption, int left,
                                int width, int pictureLeft, int captionLeft, int pictures) {
    auto* b = new tlmSimpleButton(strip);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    b->setFont(dialoglook::font("Arial", 8.25));
    b->setCaptionAlignH(0);
    b->setCaptionPaddingLeft(captionLeft);
    dialoglook::applyTextButtonLook(b, kText, kDisabledText);
    // The picture takes the caption's colour in every state, toggled or not.
    b->setPictureAlignH(0);
    b->setPicturePaddingLeft(pictureLeft);
    host::ignoringErrors([&] {
        for (int s = 0; s < tlmSimpleButton::PicToggleNormal; ++s) {
            const QPixmap picture = host::blackTransparent(host::resBitmap(pictures + s));
            b->setPicture(static_cast<tlmSimpleButton::PictureSlot>(s), picture);
            b->setPicture(
                static_cast<tlmSimpleButton::PictureSlot>(s + tlmSimpleButton::PicToggleNormal),
                picture);
        }
    });
    b->ApplyState(b->State());
    b->setGeometry(left, 0, width, kStripHeight);
    return b;
}

} // namespace

frmPanier::frmPanier(QWidget* parent, host::RoleRef<PanelRole> role)
    : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint), m_role(std::move(role)) {
    setObjectName(QStringLiteral("frmPanier"));
    setWindowTitle(QStringLiteral("Mes archives"));
    dialoglook::fillBackground(this, host::toQColor(kWindowBack));
    setKeyPreview(true);
    createControls();
}

frmPanier::~frmPanier() = default;

frmPanier* frmPanier::instance() {
    return host::SingleForm<frmPanier>::instance();
}

void frmPanier::createControls() {
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    dialoglook::fillBackground(Frame1, host::toQColor(dialoglook::kBack));
    cmdNouveau =
        makeFileButton(Frame1, "cmdNouveau", QStringLiteral("Nouveau"), 0, 75, 7, 27, kNewPictures);
    cmdOuvrir =
        makeFileButton(Frame1, "cmdOuvrir", QStringLiteral("Ouvrir"), 75, 62, 5, 26, kOpenPictures);
    cmdSave = makeFileButton(Frame1, "cmdSave", QStringLiteral("Enregistrer"), 137, 88, 6, 25,
                             kSavePictures);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    host::ignoringErrors(
        [this] { Image1->setPixmap(host::blackTransparent(host::resBitmap(kTitlePicture))); });

    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setFrame(false);
    txtTitle->setFont(dialoglook::font("Arial", 12, true));
    QPalette pal = txtTitle->palette();
    pal.setColor(QPalette::Base, host::toQColor(kWindowBack));
    pal.setColor(QPalette::Text, host::toQColor(kText));
    txtTitle->setPalette(pal);
    txtTitle->setText(QStringLiteral("TITRE DU DOSSIER"));
    txtTitle->installEventFilter(this);

    tlist = new outside::TList(this);
    tlist->setObjectName(QStringLiteral("tlist"));
    tlist->setBackColor(kWindowBack);

    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setSingleShot(true);
    m_autoSaveTimer->setInterval(kAutoSaveDelayMs);
    connect(m_autoSaveTimer, &QTimer::timeout, this, [this] {
        host::guarded([this] { autoSave(); }, objectName() + QStringLiteral(".AutoSave"));
    });
    // The title an archive without a file will get is kept with it.
    connect(txtTitle, &QLineEdit::textEdited, this, [this] { scheduleAutoSave(); });

    m_fillTimer = new QTimer(this);
    m_fillTimer->setInterval(0);
    connect(m_fillTimer, &QTimer::timeout, this, [this] { fillTreeSlice(); });

    const QString where = objectName();
    connect(cmdNouveau, &tlmControl::Click, this, [this, where] {
        host::guarded([this] { cmdNouveau_Click(); }, where + ".cmdNouveau.Click");
    });
    connect(cmdOuvrir, &tlmControl::Click, this, [this, where] {
        host::guarded([this] { cmdOuvrir_Click(); }, where + ".cmdOuvrir.Click");
    });
    connect(cmdSave, &tlmControl::Click, this,
            [this, where] { host::guarded([this] { SaveFolder(); }, where + ".cmdSave.Click"); });

    connect(tlist, &outside::TList::keyDown, this, [this, where](int& keyCode, int shift) {
        host::guarded([&] { tlist_KeyDown(keyCode, shift); }, where + ".tlist.KeyDown");
    });
    connect(tlist, &outside::TList::keyPress, this, [this, where](int& keyAscii) {
        host::guarded([&] { tlist_KeyPress(keyAscii); }, where + ".tlist.KeyPress");
    });
    connect(tlist, &outside::TList::itemClick, this, [this, where](int row, int button) {
        host::guarded([&] { tlist_ItemClick(row, button); }, where + ".tlist.ItemClick");
    });
    connect(tlist, &outside::TList::cellClick, this,
            [this, where](outside::TListCell cell, int button) {
                host::guarded([&] { tlist_ItemClick(cell.gridRow - 1, button); },
                              where + ".tlist.CellClick");
            });
    connect(tlist, &outside::TList::dblClick, this, [this, where] {
        host::guarded([this] { tlist_DblClick(); }, where + ".tlist.DblClick");
    });
    connect(tlist, &outside::TList::mouseDown, this,
            [this](int button, int, int x, int y) { tlist_MouseDown(button, x, y); });
    connect(tlist, &outside::TList::mouseMove, this, [this, where](int button, int, int x, int y) {
        host::guarded([&] { tlist_MouseMove(button, x, y); }, where + ".tlist.MouseMove");
    });
    // Where a drop would land; the tree shows it itself.
    connect(tlist, &outside::TList::dragOver, tlist, &outside::TList::dragOverFeedback);
    connect(tlist, &outside::TList::dragDrop, this, [this, where](int x, int y) {
        host::guarded([&] { tlist_DragDrop(x, y); }, where + ".tlist.DragDrop");
    });
    // Whatever opens or closes a folder row (a click, a selection, another window's
    // collapse of the folder it filled, a search), its picture follows.
    connect(tlist, &outside::TList::expandedChanged, this,
            [this](int row) { setFolderPicture(row); });

    // The close button closed the window already (the close is refused and hides it).
    connect(&titleBar, &tlmTitleBar::Click, this, [this](int button) {
        if (button == 1)
            hideForm();
    });
    connect(&titleBar, &tlmTitleBar::Resize, this,
            [this](int w, int h) { setGeometry(x(), y(), w, h); });
}

void frmPanier::onLoad() {
    m_TwipsPerPixelX = host::twipsPerPixelX();
    m_TwipsPerPixelY = host::twipsPerPixelY();
    tlist->move(1, kTreeTop);
    tlist->clear();

    // A sizable window: the frame is set before the title bar hooks it.
    tlmTitleBar::setThickFrame(this, true);
    titleBar.setAutosize(false);
    titleBar.SubClass(this);
    const QMargins frame = contentsMargins();
    titleBar.setSizeX(kClientWidth);
    titleBar.setSizeY(kMinHeight);
    titleBar.setSizeXMin(kClientWidth);
    titleBar.setSizeYMin(kTreeTop - 2 + frame.top() + frame.bottom());
    titleBar.setResIcon(host::resBitmap(kCaptionIcon));

    txtTitle->setText(kUntitled);
    tlist->setDragIcon(host::resIcon(kDragIcon).pixmap(32, 32));

    DefaultFolderLoad();

    resize(kClientWidth + frame.left() + frame.right(), kLoadHeight);
    ScaleFormForDpi(this, true);
    if (m_TwipsPerPixelX != 15) {
        QFont f = txtTitle->font();
        f.setPointSizeF(f.pointSizeF() * m_TwipsPerPixelX / 15.0);
        txtTitle->setFont(f);
    }
    PlaceFormAtCursor(this);
    dialoglook::setMainWindowOwner(this);
    m_keys.clear();
    layOut();
}

void frmPanier::onQueryUnload(bool& cancel, host::UnloadMode mode) {
    if (mode == host::UnloadMode::AppWindows)
        m_endOfSession = true;
    // The reader's close only hides the window: the archive stays for the run.
    if (mode != host::UnloadMode::ControlMenu)
        return;
    cancel = true;
    hideAndReset();
}

void frmPanier::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    saveAtUnload();
    m_autoSaveTimer->stop();
    if (m_Folder)
        host::ignoringErrors([this] { m_Folder->SetChangeHandler({}); });
    m_Folder.reset();
}

std::shared_ptr<outside::ArchiveFolder> frmPanier::Folder() {
    takeRead();
    return m_Folder;
}

// Loaded at start-up, the window stood wherever the mouse was then, in the middle of the
// page as often as not: the reader's first call puts it at the mouse he called it with, in
// a place that leaves the page's first lines and medium in sight; the next ones keep it
// where it is (the page it comes back over permitting).
void frmPanier::Show() {
    if (!std::exchange(m_shownOnce, true))
        sideplace::atCursor(this);
    showForm();
    titleBar.TakeKeyboard();
}

void frmPanier::hideAndReset() {
    ResetItemColors();
    hideForm();
}

// ---- rows ----

namespace {

// Counts back from row over the rows of its level (documents only, or every one), passing
// over deeper rows and stopping at the parent: the row's index among those siblings.
int indexAmongSiblings(const outside::TList* tree, int row, bool documentsOnly) {
    if (row < 0 || row >= tree->listCount())
        return -1;
    const int level = tree->itemLevel(row);
    int n = -1;
    for (int r = row; r >= 0; --r) {
        const int l = tree->itemLevel(r);
        if (l == level && (!documentsOnly || isDocumentRow(tree, r)))
            ++n;
        else if (l <= level)
            break;
    }
    return n;
}

} // namespace

int frmPanier::DocumentIndexOfRow(int row) const {
    return indexAmongSiblings(tlist, row, true);
}

int frmPanier::SiblingIndexOfRow(int row) const {
    return indexAmongSiblings(tlist, row, false);
}

int frmPanier::FirstDocumentChild(int row) const {
    const int count = tlist->listCount();
    const int level = row == -1 ? -1 : tlist->itemLevel(row);
    if (row >= count - 1)
        return -1;
    for (int r = row + 1; r < count; ++r) {
        const int l = tlist->itemLevel(r);
        if (l == level + 1 && isDocumentRow(r))
            return r;
        if (l <= level)
            break;
    }
    return -1;
}

std::shared_ptr<outside::ArchiveFolder> frmPanier::FolderOfRow(int row) const {
    if (row == -1)
        return m_Folder;
    const auto parent = FolderOfRow(tlist->parentIndex(row));
    return parent ? parent->Folder(SiblingIndexOfRow(row)) : nullptr;
}

// ---- filling the tree from the archive ----

frmPanier::TreeFill::TreeFill(outside::TList* tree,
                              const std::shared_ptr<outside::ArchiveFolder>& folder, int parentRow,
                              bool withPictures)
    : m_tree(tree), m_withPictures(withPictures) {
    if (!tree || !folder)
        return;
    if (parentRow == -2)
        m_stack.push_back({folder, -1});
    else
        enter(folder, parentRow);
}

void frmPanier::TreeFill::enter(const std::shared_ptr<outside::ArchiveFolder>& folder,
                                int parentRow) {
    try {
        const int r = m_tree->addItem(folder->Name(), parentRow);
        m_tree->setItemData(kFolderType, r, folder->FolderType());
        m_tree->setExpanded(r, false);
        const int base = m_tree->expanded(r) ? kFolderOpenPicture : kFolderClosedPicture;
        setBothPictures(m_tree, r, host::resBitmap(base + folder->FolderType()));
        colourRow(m_tree, r);
        m_stack.push_back({folder, r});
    } catch (const host::Error& e) {
        // This folder's fill ends here; the walk goes on with the next one.
        HandleDataError(e, nullptr, 0);
    }
}

void frmPanier::TreeFill::step() {
    Frame& top = m_stack.back();
    if (top.nextFolder < top.folder->FolderCount()) {
        std::shared_ptr<outside::ArchiveFolder> sub;
        const int parent = top.documentsParent;
        try {
            sub = top.folder->Folder(top.nextFolder++);
        } catch (const host::Error& e) {
            // The folder's walk fails: its fill ends, documents included.
            m_stack.pop_back();
            HandleDataError(e, nullptr, 0);
            return;
        }
        enter(sub, parent);
        return;
    }
    if (top.nextDocument < top.folder->Count()) {
        const qint32 i = top.nextDocument++;
        const auto& folder = top.folder;
        const int parent = top.documentsParent;
        host::ignoringErrors([&] {
            const int r = m_tree->addItem(QStringLiteral(" ") + folder->ItemTitle(i), parent);
            colourRow(m_tree, r);
            m_tree->setItemData(kDocId, r, folder->ItemID(i));
            if (m_withPictures)
                setBothPictures(m_tree, r, GetResPicture(folder->ItemType(i)));
        });
        return;
    }
    m_stack.pop_back();
}

bool frmPanier::TreeFill::run(qint64 budgetMs) {
    QElapsedTimer clock;
    clock.start();
    for (int n = 1; !m_stack.empty(); ++n) {
        step();
        if (budgetMs > 0 && n % 256 == 0 && clock.elapsed() >= budgetMs)
            break;
    }
    return m_stack.empty();
}

void frmPanier::LoadFolderTree(outside::TList* tree,
                               const std::shared_ptr<outside::ArchiveFolder>& folder, int parentRow,
                               bool withPictures) {
    TreeFill(tree, folder, parentRow, withPictures).run(0);
}

void frmPanier::SetItemColor(int index) {
    colourRow(tlist, index);
}

void frmPanier::ResetItemColors() {
    tlist->setListIndex(-1);
    for (int r = 0; r < tlist->listCount(); ++r)
        colourRow(tlist, r);
}

void frmPanier::BeginUpdate() {
    m_updating = true;
    m_fullReported = false;
    setCursor(Qt::WaitCursor);
    tlist->setRedraw(false);
}

void frmPanier::EndUpdate() {
    m_updating = false;
    m_fullReported = false;
    tlist->setRedraw(true);
    unsetCursor();
}

void frmPanier::AddDocument(const std::shared_ptr<outside::Document>& doc, qint32 context,
                            qint32 folderRow) {
    DefaultFolderLoad();
    completeTreeFill();
    if (!m_Folder || !doc)
        return;
    // Only the root or a folder row takes documents: any other row would stand for a folder
    // the row functions cannot name, and the document would land elsewhere than its row.
    if (folderRow != -1 &&
        (folderRow < 0 || folderRow >= tlist->listCount() || !isFolderRow(folderRow)))
        return;
    try {
        FolderOfRow(folderRow)->AddDocument(doc, context);
        addDocumentRow(*doc, folderRow);
    } catch (const host::Error& e) {
        // A full archive says so, once for a whole batch of additions: the reader must
        // know that the document was not filed. Any other refusal stays silent.
        if (e.code() == outside::code::ArchiveFile && !m_fullReported) {
            m_fullReported = m_updating;
            HandleDataError(e, nullptr, 0);
        }
    }
}

bool frmPanier::isFolderRow(int row) const {
    return ::isFolderRow(tlist, row);
}

bool frmPanier::isDocumentRow(int row) const {
    return ::isDocumentRow(tlist, row);
}

int frmPanier::addDocumentRow(const outside::Document& doc, int parentRow) {
    const int r = tlist->addItem(doc.Title(), parentRow);
    setBothPictures(tlist, r, GetResPicture(doc.Type()));
    tlist->setItemData(kDocId, r, doc.ID());
    SetItemColor(r);
    return r;
}

qint32 frmPanier::AddFolder(qint32 folderType, const QString& title) {
    DefaultFolderLoad();
    completeTreeFill();
    qint32 result = -2;
    if (!m_Folder)
        return result;
    host::ignoringErrors([&] {
        for (int start = 0; start < tlist->listCount();) {
            const int r = tlist->findText(title, start);
            if (r == -1)
                break;
            if (isFolderRow(r) && tlist->itemData(kFolderType, r).toInt() == folderType) {
                result = r;
                return;
            }
            start = r + 1;
        }
        // Taken before the archive changes: the new folder follows the other folders and
        // precedes the root's documents.
        const int pos = FirstDocumentChild(-1);
        m_Folder->AddFolder(folderType, title);
        const int r = pos == -1 ? tlist->addItem(title, -1) : tlist->insertItem(title, pos);
        tlist->setItemData(kFolderType, r, folderType);
        setBothPictures(tlist, r, host::resBitmap(kFolderOpenPicture + folderType));
        SetItemColor(r);
        result = r;
    });
    return result;
}

// ---- the tree's handlers ----

void frmPanier::tlist_KeyDown(int& keyCode, int shift) {
    Q_UNUSED(shift);
    // Delete held down deletes one row: its repeats would take the next rows one by one.
    if (keyCode == host::VK_DELETE && tlist->isVisible() && !tlist->keyRepeats())
        deleteSelectedRow();
}

void frmPanier::deleteSelectedRow() {
    completeTreeFill();
    const int row = tlist->listIndex();
    if (row < 0)
        return;
    if (isFolderRow(row) && !mayDeleteFolder(row))
        return;
    host::ignoringErrors([&] {
        const auto folder = FolderOfRow(tlist->parentIndex(row));
        if (isDocumentRow(row))
            folder->RemoveDocument(DocumentIndexOfRow(row));
        else
            folder->RemoveFolder(SiblingIndexOfRow(row));
        // The archive let it go: the row follows, and the row now in its place is selected.
        tlist->removeItem(row);
        if (row < tlist->listCount())
            tlist->setListIndex(row);
        else
            tlist->setListIndex(tlist->listCount() - 1);
    });
}

bool frmPanier::mayDeleteFolder(int row) {
    bool holds = false;
    host::ignoringErrors([&] {
        const auto sub = FolderOfRow(row);
        holds =
            sub && (sub->DocumentCount() > 0 || sub->HiddenCount() > 0 || sub->FolderCount() > 0);
    });
    if (!holds)
        return true;
    // A folder goes with everything in it, which no key brings back: asked first.
    const QString name = tlist->itemText(row).trimmed();
    const QString question =
        QStringLiteral("Voulez-vous supprimer le dossier « %1 » et les documents qu'il contient ?")
            .arg(name);
    if (ShowMessage(question, MsgYesNo, QString(), 1) != host::ResultYes)
        return false;
    // The question's wait let other windows run: the row must still be that folder.
    return tlist->listIndex() == row && isFolderRow(row) && tlist->itemText(row).trimmed() == name;
}

void frmPanier::tlist_KeyPress(int& keyAscii) {
    if (keyAscii == host::VK_RETURN || keyAscii == host::VK_SPACE)
        tlist_ItemClick(tlist->listIndex(), 1);
}

void frmPanier::tlist_ItemClick(int row, int button) {
    if (button != 1 || row < 0 || !m_Folder || m_Dragging)
        return;
    // The selected row is the one opened, whatever row the event names.
    const int selected = tlist->listIndex();
    if (selected < 0 || !isDocumentRow(selected))
        return;
    const auto doc = FolderOfRow(tlist->parentIndex(selected))->Item(DocumentIndexOfRow(selected));
    // A filed document is a road back: it opens where it was filed, or at its text's top when
    // it was filed without a place (a search's result), never at the hits some later search
    // left behind.
    if (doc->Context() == -1)
        doc->SetContext(0);
    if (PanelRole* main = m_role.get())
        main->returnToDocument(doc);
    // The archives window stays the active one: the main window that shows the document
    // does not keep the keyboard.
    titleBar.TakeKeyboard(tlist);
}

void frmPanier::tlist_DblClick() {
    const int row = tlist->listIndex();
    if (row < 0 || !isFolderRow(row))
        return;
    tlist->setExpanded(row, !tlist->expanded(row));
}

void frmPanier::setFolderPicture(int row) {
    if (row < 0 || row >= tlist->listCount() || !isFolderRow(row))
        return;
    const int type = tlist->itemData(kFolderType, row).toInt();
    const int base = tlist->expanded(row) ? kFolderOpenPicture : kFolderClosedPicture;
    setBothPictures(tlist, row, host::resBitmap(base + type));
}

// ---- keys ----

bool frmPanier::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    return false;
}

bool frmPanier::formKeyUp(QKeyEvent* e) {
    const std::optional<host::KeyStroke> released = m_keys.release(e);
    if (!released)
        return false;
    const int shift = released->shift;
    const int key = e->key();
    if (key == Qt::Key_Escape && shift == 0) {
        hideAndReset();
        return true;
    }
    if (shift != 2)
        return false;
    switch (key) {
    case Qt::Key_F:
        if (m_Folder && m_Folder->HasDocuments()) {
            frmSearchIn* dialog = frmSearchIn::instance();
            dialog->setWindowType(domain::scope::kArchives);
            dialog->SearchIn();
        }
        return true;
    case Qt::Key_O:
    case Qt::Key_N:
    case Qt::Key_S: {
        tlmSimpleButton* button = key == Qt::Key_O   ? cmdOuvrir
                                  : key == Qt::Key_N ? cmdNouveau
                                                     : cmdSave;
        if (button->isEnabled())
            button->CallClick();
        return true;
    }
    case Qt::Key_W:
        hideForm();
        return true;
    default:
        return false;
    }
}

// ---- title box ----

void frmPanier::setTitleEditable(bool on) {
    txtTitle->setReadOnly(!on);
    if (on)
        txtTitle->selectAll();
    else
        txtTitle->deselect();
}

bool frmPanier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtTitle) {
        switch (event->type()) {
        case QEvent::FocusOut:
            m_titleClickSelects = false;
            setTitleEditable(false);
            break;
        case QEvent::FocusIn:
            if (txtTitle->isReadOnly()) {
                setTitleEditable(true);
                // A click gave the focus: its press must not drop the selection just made.
                m_titleClickSelects =
                    static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            }
            break;
        case QEvent::MouseButtonPress:
            if (m_titleClickSelects || txtTitle->isReadOnly()) {
                m_titleClickSelects = false;
                setTitleEditable(true);
                txtTitle->setFocus(Qt::MouseFocusReason);
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                host::ignoringErrors([this] { tlist->setFocus(); });
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return host::Form::eventFilter(watched, event);
}

// ---- layout and painting ----

void frmPanier::layOut() {
    const QRect c = contentsRect();
    const QPoint o = c.topLeft();
    const int W = c.width(), H = c.height();
    Image1->setGeometry(o.x() + 15, o.y() + kTitleTop, 13, 16);
    txtTitle->setGeometry(o.x() + kTitleLeft, o.y() + kTitleTop, std::max(0, W - kTitleLeft - 1),
                          19);
    Frame1->move(o.x() + 1, o.y() + 1);
    tlist->move(o.x() + 1, o.y() + kTreeTop);
    // Below the title bar's least size the strip and the tree keep theirs.
    if (width() >= titleBar.SizeX() && height() >= titleBar.SizeY()) {
        Frame1->resize(std::max(0, W - 2), kStripHeight);
        tlist->resize(std::max(0, W - 2), std::max(0, H - 1 - kTreeTop));
    }
    update();
}

void frmPanier::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
    layOut();
}

void frmPanier::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
    QPainter p(this);
    const QRect c = contentsRect();
    dialoglook::paintOutline(p, c);
    p.setPen(host::toQColor(dialoglook::kOutline));
    for (int y : kRuleTops)
        p.drawLine(c.left(), c.top() + y, c.right(), c.top() + y);
}
