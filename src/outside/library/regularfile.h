#pragma once
// Reading a file whose name comes from the content, the settings or a builder's sources.
// Such a name may lead to a FIFO, a device or a socket: opening one for reading waits
// for a writer that never comes, or reads without end, and the reader freezes. Only a
// regular file is ever opened, and the open itself never waits.
#include <QFile>
#include <QString>

namespace outside {

// Why a file was not opened.
enum class FileRefusal {
    None,       // opened
    Missing,    // nothing at that path (or a folder on the way is missing)
    NotRegular, // a folder, FIFO, device or socket
    Denied,     // no permission to read it
    Failed,     // any other failure of the system
};

// Opens file (the name it was given) with mode, which must be a reading mode, when the
// path is a regular file once links are followed. The path is checked before the open,
// the open does not wait (non-blocking), and the opened file is checked again, so a file
// swapped in between is refused too. false when refused, why (optional) telling why.
bool openRegularFile(QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly,
                     FileRefusal* why = nullptr);

// True when nothing is at path or it is a regular file (links followed): what may be
// handed to a reader that opens the file by its name itself (SQLite, QSettings).
bool isRegularOrAbsent(const QString& path);

} // namespace outside

namespace outside {

// True when path is a regular file whose real location, links followed, lies inside the
// real location of folder: what a file names beside itself (a movie's pictures, a piece's
// frames) may not lead anywhere else through a link.
bool isRegularFileInside(const QString& path, const QString& folder);

} // namespace outside
