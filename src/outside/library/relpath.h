#pragma once
// A relative path stored in the content base (disc folder, media file, picture): the
// writer refuses one that could leave its folder, and the reader refuses it again, so a
// base written by anything else cannot lead a reader out of its data.
#include <QString>
#include <optional>

namespace outside {

// path with '\' read as '/'; nullopt when it is absolute (root, drive), climbs with "..",
// or holds a NUL.
std::optional<QString> confinedRelativePath(const QString& path);

} // namespace outside
