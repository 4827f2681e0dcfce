#pragma once
// Replacing a file only by a complete new one. A write cut short (disk full, a size limit)
// shows only in the count written or at flush time; QSaveFile::commit() does not see it
// and would put the cut file in place of the old one. These check every step.
#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace outside {

// Writes bytes to an open save file and commits it; false (the old file untouched) when
// any step failed.
bool commitWhole(QSaveFile& file, const QByteArray& bytes);

// Opens path through a save file, writes bytes and commits; false when any step failed
// (an empty path fails).
bool saveWhole(const QString& path, const QByteArray& bytes);

} // namespace outside
