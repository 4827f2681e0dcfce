#pragma once
// Replacing a file only by a complete new one. A write cut short (disk full, a size limit)
// shows only in the count written or at flush time; QSaveFile::commit() does not see it
// and would put the cut file in place of the old one. These check every step.
//
// Only a regular file is ever replaced: a FIFO, a device, a folder or a link leading to
// anything else is refused as it stands (a save file would put a regular file in its
// place); a link to a regular file is written through and stays a link.
#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace outside {

// The file a save to path replaces: path itself when nothing or a regular file is there,
// the regular file a link at path leads to; "" when something else stands at path.
QString saveTarget(const QString& path);

// Names file after saveTarget(path) and opens it for writing; false when path is refused
// or the open fails.
bool openSaveFile(QSaveFile& file, const QString& path);

// Writes bytes to an open save file and commits it; false (the old file untouched) when
// any step failed.
bool commitWhole(QSaveFile& file, const QByteArray& bytes);

// Opens path through a save file, writes bytes and commits; false when any step failed
// (an empty path fails).
bool saveWhole(const QString& path, const QByteArray& bytes);

} // namespace outside
