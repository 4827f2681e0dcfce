#pragma once
// The two INI files of the settings (organisation "Talmora", application "CD-Talmora", in
// the folders QSettings uses): the user's and the machine's, each read on its own. A
// settings file that is not a regular file (a FIFO, a device) is never opened: reading it
// would wait for ever, at start-up.
//
// A settings file may hold anything, of any size: it is read once per run (again only
// when another program replaced it) and values over kMaxSettingBytes are passed over.
// What the reader sets is written at once, in one pass that copies every other line as it
// was, into a new file that replaces the old one whole: a reader ended at any moment (a
// session's end sends SIGTERM) leaves either the old file or the new one. Values set
// together are written together.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSettings>
#include <QString>
#include <memory>
#include <utility>

class QIODevice;

namespace outside {

// The user's branch and the machine's (read by the program; see ContentBase::SaveSetting).
inline constexpr qint32 kUserRoot = static_cast<qint32>(0x80000001u);
inline constexpr qint32 kMachineRoot = static_cast<qint32>(0x80000002u);

// A line of a settings file longer than this is no setting of ours: it is not read.
inline constexpr qint64 kMaxSettingBytes = 64 * 1024;

// Path of the INI file of root (kMachineRoot: the machine's, any other: the user's),
// where QSettings keeps it (QSettings::setPath, else the system's folders).
QString settingsFilePath(qint32 root);

// The settings of root over that file alone; nullptr when something other than a regular
// file stands at its path (the refusal is logged).
std::unique_ptr<QSettings> openSettings(qint32 root);

// The values of an INI text as QSettings writes it: "key" for the keys of [General] (and
// those before any section), "section/key" for the others, the text of each value
// (quotes, escapes, @@ and @ByteArray/@String undone; a list of several items reads as
// "", as QSettings gives it). Lines over kMaxSettingBytes are skipped unread.
QHash<QString, QString> readSettingsText(QIODevice& in);

// One line "key=value" of the [General] section, written as QSettings writes it.
QByteArray settingLine(const QString& name, const QString& value);

// The stored value of name under root, "" when absent (or when the file is not a regular
// file). Read from the run's copy of the file.
QString settingValue(qint32 root, const QString& name);

// Why values were not stored.
enum class SettingRefusal {
    None,       // stored
    NotRegular, // something other than a regular file stands at the file's path
    NotWritten, // the file could not be written (a folder refused, a full disc)
};

// Sets the values under root and writes them into root's file before returning, in one
// write; values the file already holds cost none. Refused, nothing is kept: the file and
// what the run reads stay as they were.
SettingRefusal setSettingValues(qint32 root, const QList<std::pair<QString, QString>>& values);

// setSettingValues of one value; false when it was refused.
bool setSettingValue(qint32 root, const QString& name, const QString& value);

} // namespace outside
