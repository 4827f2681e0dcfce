#include "core/ui/frmdialog.h"

#include "controls/tlmsimplebutton.h"
#include "core/drives.h"
#include "core/settings.h"
#include "core/ui/dialoglook.h"
#include "core/ui/dlgsplash.h"
#include "core/ui/frmmessage.h"
#include "host/error.h"
#include "host/resources.h"
#include "host/units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <functional>
#include <utility>

namespace {

// Design values in twips (client area, 15 twips a pixel).
constexpr int kClientWidth = 4125;
constexpr int kClientHeight = 3060;
constexpr host::ColorRef kTextColour = 0x461400;
constexpr host::ColorRef kDisabledBack = 0xE0E0E0;
constexpr int kRootRole = Qt::UserRole;

const QString kUnavailablePath = QStringLiteral(
    "Le chemin d'accès indiqué est invalide ou indisponible. Veuillez patienter quelques "
    "secondes que le disque soit prêt.");

void setTextColour(QWidget* w, host::ColorRef c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, host::toQColor(c));
    pal.setColor(QPalette::Text, host::toQColor(c));
    pal.setColor(QPalette::ButtonText, host::toQColor(c));
    w->setPalette(pal);
}

bool isUnder(const QString& path, const QString& root) {
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// The part of path below root (path lies under root).
QString belowRoot(const QString& path, const QString& root) {
    if (root == QLatin1String("/"))
        return path.mid(1);
    return path.mid(root.size() + 1);
}

QString underRoot(const QString& root, const QString& rest) {
    return root == QLatin1String("/") ? QLatin1Char('/') + rest : root + QLatin1Char('/') + rest;
}

// A folder that a listing finds something in: a disc that is there and readable.
bool folderHasEntries(const QString& path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo(path).isDir())
        return false;
    return !QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                               QDir::System);
}

// The drive list, filled again each time it drops down: a disc put in while the dialog is
// open has a mount point only from then on.
class DriveBox : public QComboBox {
public:
    DriveBox(QWidget* parent, std::function<void()> beforeDrop)
        : QComboBox(parent), m_beforeDrop(std::move(beforeDrop)) {}
    void showPopup() override {
        host::guarded(m_beforeDrop, QStringLiteral("frmDialog.cboDrive.DropDown"));
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforeDrop;
};

} // namespace

frmDialog::frmDialog(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmDialog"));
    setWindowTitle(QStringLiteral("Changement de CD"));
    dialoglook::initDialog(this);
    // Closing it hides it: the dialog serves every request of the run.
    setCloseMeansHide(true);

    Lbl = new QLabel(this);
    Lbl->setObjectName(QStringLiteral("Lbl"));
    Lbl->setTextFormat(Qt::PlainText);
    Lbl->setWordWrap(true);
    Lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Lbl->setFont(dialoglook::font("Verdana", 8.25));
    setTextColour(Lbl, kTextColour);

    cboDrive = new DriveBox(this, [this] { refillDrives(); });
    cboDrive->setObjectName(QStringLiteral("cboDrive"));
    cboDrive->setEditable(false);
    cboDrive->setFont(dialoglook::font("Lucida Console", 8.25));
    setTextColour(cboDrive, kTextColour);

    Path = new QLineEdit(this);
    Path->setObjectName(QStringLiteral("Path"));
    Path->setFont(dialoglook::font("Verdana", 8.25));
    setTextColour(Path, kTextColour);
    Path->hide();

    Advanced = new QCheckBox(QStringLiteral("avancé"), this);
    Advanced->setObjectName(QStringLiteral("Advanced"));
    Advanced->setFont(dialoglook::font("Verdana", 6.75));

    cmdOk = dialoglook::makeButton(this, QStringLiteral("cmdOk"), QStringLiteral("Valider"),
                                   dialoglook::ButtonRole::Accept, kDisabledBack);
    cmdCancel = dialoglook::makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Annuler"),
                                       dialoglook::ButtonRole::Cancel, kDisabledBack);

    const QString where = QStringLiteral("frmDialog");
    connect(cboDrive, &QComboBox::currentIndexChanged, this, [this, where](int index) {
        host::guarded([this, index] { cboDrive_Click(index); }, where + ".cboDrive.Click");
    });
    connect(Path, &QLineEdit::textChanged, this, [this, where](const QString& text) {
        host::guarded([this, &text] { Path_Change(text); }, where + ".Path.Change");
    });
    connect(Advanced, &QCheckBox::toggled, this, [this, where] {
        host::guarded([this] { Advanced_Click(); }, where + ".Advanced.Click");
    });
    connect(cmdOk, &tlmControl::Click, this,
            [this, where] { host::guarded([this] { cmdOk_Click(); }, where + ".cmdOk.Click"); });
    connect(cmdCancel, &tlmControl::Click, this, [this, where] {
        host::guarded([this] { cmdCancel_Click(); }, where + ".cmdCancel.Click");
    });
}

frmDialog::~frmDialog() = default;

frmDialog* frmDialog::instance() {
    return host::SingleForm<frmDialog>::instance();
}

frmDialog* frmDialog::existing() {
    return host::SingleForm<frmDialog>::existing();
}

void frmDialog::onLoad() {
    m_bWatchDrive = true;
    dialoglook::setUpFrame(this, titleBar, kClientWidth, kClientHeight);
    using dialoglook::clientRect;
    Lbl->setGeometry(clientRect(this, 150, 120, 2250, 1830));
    cboDrive->setGeometry(clientRect(this, 2430, 195, 1560, 285));
    Path->setGeometry(clientRect(this, 150, 2000, 3840, 315));
    Advanced->setGeometry(clientRect(this, 105, 2640, 1350, 255));
    cmdOk->setGeometry(clientRect(this, 2145, 2595, 825, 255));
    cmdCancel->setGeometry(clientRect(this, 3120, 2595, 825, 255));

    ApplyToolTips(this);
    FillDriveList();
}

void frmDialog::setDiskNumber(qint16 n) {
    load();
    m_DiskNumber = n;
    UpdateMessage();
}

void frmDialog::UpdateMessage() {
    QString disc = host::resString(1000 + m_DiskNumber);
    if (disc.isEmpty())
        disc = QString::number(m_DiskNumber);
    QString text = QStringLiteral("Veuillez insérer le CD-Rom '") + disc +
                   QStringLiteral("' ou le DVD dans le lecteur indiqué ci-contre, ");
    if (Advanced->isChecked())
        text += QStringLiteral("ou indiquer ci-dessous le chemin ") +
                QStringLiteral("d'accès complet aux données correspondantes.");
    else
        text += QStringLiteral("ou choisir dans la liste ") +
                QStringLiteral("le lecteur correspondant à ce disque.");
    Lbl->setText(text);
}

void frmDialog::FillDriveList() {
    // Filling chooses nothing: no entry is acted on until the reader picks one.
    const QSignalBlocker quiet(cboDrive);
    cboDrive->clear();
    QList<DriveInfo> drives;
    try {
        drives = driveProvider().drives();
    } catch (...) {
        drives.clear(); // the list stays empty
    }
    for (const DriveInfo& d : drives) {
        QString name = d.network ? d.shareName : d.volumeName;
        if (name.isEmpty())
            name = QStringLiteral("...");
        cboDrive->addItem(d.root + QLatin1Char('[') + name.toLower() + QLatin1Char(']'), d.root);
    }
    cboDrive->setCurrentIndex(-1);
    m_LastDrive = -1;
}

void frmDialog::refillDrives() {
    // The drive chosen stays chosen, without being chosen again, if it is still there.
    const QString chosen = driveRoot(cboDrive->currentIndex());
    const QString last = driveRoot(m_LastDrive);
    FillDriveList();
    const QSignalBlocker quiet(cboDrive);
    for (int i = 0; i < cboDrive->count(); ++i) {
        if (!chosen.isEmpty() && driveRoot(i) == chosen)
            cboDrive->setCurrentIndex(i);
        if (!last.isEmpty() && driveRoot(i) == last)
            m_LastDrive = i;
    }
}

QString frmDialog::driveRoot(int index) const {
    if (index < 0 || index >= cboDrive->count())
        return QString();
    return cboDrive->itemData(index, kRootRole).toString();
}

int frmDialog::driveIndexOf(const QString& path) const {
    // The volume that holds the path: the longest mount point it lies under.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < cboDrive->count(); ++i) {
        const QString root = driveRoot(i);
        if (!root.isEmpty() && isUnder(path, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

void frmDialog::cboDrive_Click(int index) {
    if (!m_bWatchDrive || index < 0)
        return;
    const QString head = driveRoot(index);
    if (!folderHasEntries(head)) {
        ShowMessage(QStringLiteral("Le lecteur [") + head +
                        QStringLiteral("] n'est pas disponible."),
                    MsgOk, QString(), 1);
        // Going back to the earlier drive acts as choosing it again.
        cboDrive->setCurrentIndex(m_LastDrive);
        return;
    }
    m_LastDrive = index;
    const QString text = Path->text();
    // Every full path lies under "/": only a mount of its own says which part of it is
    // the disc's. A path on none, as when the old disc's mount point went with it, gets
    // the new drive's data folder as an empty one does.
    const bool full = text.startsWith(QLatin1Char('/'));
    const int onDrive = full ? driveIndexOf(text) : -1;
    const QString oldRoot = driveRoot(onDrive);
    if (onDrive >= 0 && oldRoot != QLatin1String("/"))
        Path->setText(underRoot(head, belowRoot(text, oldRoot)));
    else if (text.isEmpty() || full)
        Path->setText(underRoot(head, QStringLiteral("tlm/")));
}

void frmDialog::showPath(const QString& path) {
    // The drive list was just filled again with nothing chosen: a path the box already
    // holds changes no text, and its drive must still be chosen.
    if (Path->text() == path)
        Path_Change(path);
    else
        Path->setText(path);
}

void frmDialog::Path_Change(const QString& text) {
    const int i = driveIndexOf(text);
    if (i < 0)
        return;
    m_bWatchDrive = false;
    cboDrive->setCurrentIndex(i);
    m_bWatchDrive = true;
}

void frmDialog::Advanced_Click() {
    Path->setVisible(Advanced->isChecked());
    UpdateMessage();
}

void frmDialog::cmdOk_Click() {
    // The text is only ever a folder to look into: nothing in it is run or expanded.
    if (folderHasEntries(Path->text().trimmed())) {
        CancelPressed = false;
        hideForm();
        return;
    }
    ShowMessage(kUnavailablePath, MsgOk, QString(), 1);
}

void frmDialog::cmdCancel_Click() {
    CancelPressed = true;
    hideForm();
}

bool frmDialog::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    return false;
}

bool frmDialog::formKeyUp(QKeyEvent* e) {
    // Ctrl+W hides, a cancel: only Valider answers otherwise.
    return dialoglook::answerKey(e, m_keys, focusWidget(),
                                 {.hide = {[this] { hideForm(); }, {}},
                                  .cancel = {[this] { cmdCancel_Click(); }, {}},
                                  .validate = {[this] { cmdOk_Click(); }, {}}});
}

void frmDialog::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
    QPainter p(this);
    dialoglook::paintOutline(p, contentsRect());
}

void frmDialog::showEvent(QShowEvent* e) {
    if (!e->spontaneous())
        dialoglook::centreOnScreen(this);
    host::Form::showEvent(e);
}

void AskForDisk(qint16 numCD, QString& path, bool& cancel) {
    // One request at a time: a second one while the dialog is open is refused.
    static bool asking = false;
    if (asking) {
        cancel = true;
        return;
    }
    asking = true;
    struct Done {
        ~Done() { asking = false; }
    } done;

    QPointer<frmDialog> d = frmDialog::instance();
    host::PendingError ignored;
    ignored.run([&] { d->setDiskNumber(numCD); });
    // The drives of now: the disc asked for may have come in since the last request.
    ignored.run([&] { d->FillDriveList(); });
    ignored.run([&] { d->showPath(path); });
    ignored.run([&] { d->Advanced->setChecked(false); });
    ignored.run([&] {
        if (dlgSplash* splash = dlgSplash::loadedInstance())
            splash->setFloating(false);
    });
    // Whatever closes the dialog, only a valid Valider turns this off.
    if (d)
        d->CancelPressed = true;
    ignored.run([&] {
        if (d && d->isLoaded())
            d->showModal();
    });
    ignored.run([&] {
        if (dlgSplash* splash = dlgSplash::loadedInstance())
            splash->setFloating(true);
    });
    if (!d || !d->isLoaded()) {
        cancel = true;
        return;
    }
    cancel = d->CancelPressed;
    path = d->Path->text().trimmed();
}
