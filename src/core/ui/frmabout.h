#pragma once
// The about box: a banner, the program's version and a strip of credits scrolling upwards
// without end. A click on the version starts the system's information tool when the
// machine's settings say where it is. The main window shows it modally (F2):
//
//     (new frmAbout(owner))->showModal();
//
// Esc, Ctrl+W and the caption's close button unload it.
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QLabel;
class tlmPicScroller;

class frmAbout : public host::Form {
    Q_OBJECT
public:
    // The machine-wide settings that locate the system's information tool: the tool's full
    // path, else the folder that holds a tool named kSysInfoFileName.
    static inline const QString kSysInfoPathKey = QStringLiteral("SystemInformation/Path");
    static inline const QString kSysInfoFolderKey = QStringLiteral("SystemInformation/Folder");
    static inline const QString kSysInfoFileName = QStringLiteral("sysinfo");
    static inline const QString kUnavailable =
        QStringLiteral("Les informations système ne sont pas disponibles pour le moment.");

    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    // "major.minor.revision" without leading zeros.
    static QString versionText(int major, int minor, int revision);
    // The program's own version in that form.
    static QString programVersion();

    // Starts the information tool, or says it is unavailable.
    void StartSysInfo();
    // Reads the text of name in the machine-wide settings (never the user's own file);
    // false (and value "") when it is absent or empty.
    static bool GetKeyValue(const QString& name, QString& value);

    // The credits picture and the banner, drawn by the program.
    static QPixmap creditsPicture();
    static QPixmap bannerPicture();

    QLabel* Image1 = nullptr;
    QLabel* lblVersion = nullptr;
    tlmPicScroller* tlmPicScroller1 = nullptr;
    tlmTitleBar titleBar;

protected:
    void onLoad() override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    host::KeyTracker m_keys;
};
