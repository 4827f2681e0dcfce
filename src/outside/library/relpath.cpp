/*
 * Reads '\' as '/', then refuses a path that is absolute, has a drive letter, climbs through a
 * ".." component or holds a NUL; otherwise returns the rewritten path.
 */
#include "outside/library/relpath.h"

#include <QDir>

namespace outside {

std::optional<QString> confinedRelativePath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool absolute = p.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(p) ||
                          (p.size() > 1 && p[1] == QLatin1Char(':'));
    if (absolute || p.split(QLatin1Char('/')).contains(QStringLiteral("..")) ||
        p.contains(QChar(0)))
        return std::nullopt;
    return p;
}

} // namespace outside
