#pragma once
// The two INI files of the settings (QSettings, organisation "Talmora", application
// "CD-Talmora"): the user's and the machine's, each read on its own. A settings file
// that is not a regular file (a FIFO, a device) is never opened: reading it would wait
// for ever, at start-up.
#include <QSettings>
#include <QString>
#include <memory>

namespace outside {

// The user's branch and the machine's (read by the program; see ContentBase::SaveSetting).
inline constexpr qint32 kUserRoot = static_cast<qint32>(0x80000001u);
inline constexpr qint32 kMachineRoot = static_cast<qint32>(0x80000002u);

// Path of the INI file of root (kMachineRoot: the machine's, any other: the user's),
// where QSettings keeps it (QSettings::setPath, else the system's folders).
QString settingsFilePath(qint32 root);

// The settings of root over that file alone; nullptr when something other than a regular
// file stands at its path (the refusal is logged).
std::unique_ptr<QSettings> openSettings(qint32 root);

} // namespace outside
