#include "outside/library/settingsfile.h"

#include "outside/library/regularfile.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace outside {

namespace {

Q_LOGGING_CATEGORY(lcSettings, "talmora.settings")

const QString kOrganisation = QStringLiteral("Talmora");
const QString kApplication = QStringLiteral("CD-Talmora");

} // namespace

QString settingsFilePath(qint32 root) {
    const auto scope = root == kMachineRoot ? QSettings::SystemScope : QSettings::UserScope;
    // QSettings tells its folder only through an object, and such an object reads its
    // files at once: it is asked about a name that no file of ours has, and the file
    // name of ours is put in the same place.
    const QSettings probe(QSettings::IniFormat, scope, QStringLiteral(".talmora-chemin"),
                          QStringLiteral("chemin"));
    // <folder>/.talmora-chemin/chemin.ini
    const QString folder = QFileInfo(QFileInfo(probe.fileName()).absolutePath()).absolutePath();
    return folder + QLatin1Char('/') + kOrganisation + QLatin1Char('/') + kApplication +
           QStringLiteral(".ini");
}

std::unique_ptr<QSettings> openSettings(qint32 root) {
    const QString path = settingsFilePath(root);
    if (!isRegularOrAbsent(path)) {
        qCWarning(lcSettings).noquote()
            << "réglages ignorés : ce n'est pas un fichier ordinaire :" << path;
        return nullptr;
    }
    // Over the one file: the user's values never come from the machine's file, nor
    // from a file of the whole organisation.
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

} // namespace outside
