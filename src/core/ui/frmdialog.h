#pragma once
// The disc dialog: asks the reader for the disc the content base needs, as a drive
// (a mounted volume) from the list or, with "avancé", as the full path of the data.
//
// Not loaded until the first request; then hidden between requests, shown modally
// during one. Any way of closing it but a valid "Valider" is a cancel.
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"

#include <QtGlobal>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class tlmSimpleButton;

class frmDialog : public host::Form {
    Q_OBJECT
public:
    explicit frmDialog(QWidget* parent = nullptr);
    ~frmDialog() override;

    // The disc dialog in use, created (not loaded) when there is none.
    static frmDialog* instance();
    // The disc dialog while one exists and is not going away, else nullptr.
    static frmDialog* existing();

    // The disc asked for (1..6); setting it loads the dialog and rebuilds the request.
    qint16 DiskNumber() const { return m_DiskNumber; }
    void setDiskNumber(qint16 n);

    // True unless the dialog was last closed by a valid "Valider".
    bool CancelPressed = false;

    // Rebuilds the request text from the disc number and the "avancé" box.
    void UpdateMessage();
    // Lists the mounted volumes again; no drive chosen afterwards. Each request fills it.
    void FillDriveList();
    // Lists them again as the list drops down, keeping the drive chosen when it is still
    // there.
    void refillDrives();

    // Puts a request's path in the box and chooses the drive that holds it.
    void showPath(const QString& path);

    // The mount point of a drive entry, "" for none.
    QString driveRoot(int index) const;

    QLabel* Lbl;
    QComboBox* cboDrive;
    QLineEdit* Path;
    QCheckBox* Advanced;
    tlmSimpleButton* cmdOk;
    tlmSimpleButton* cmdCancel;
    tlmTitleBar titleBar;

protected:
    void onLoad() override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void cboDrive_Click(int index);
    void Path_Change(const QString& text);
    void Advanced_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    int driveIndexOf(const QString& path) const;

    qint16 m_DiskNumber = 0;
    int m_LastDrive = -1;
    bool m_bWatchDrive = true;
    host::KeyTracker m_keys;
};

// Shows the disc dialog for disc numCD with path as the proposed data folder and
// answers the reader's choice: path (trimmed) and cancel. A request that arrives
// while the dialog is already open is answered with a cancel.
void AskForDisk(qint16 numCD, QString& path, bool& cancel);
