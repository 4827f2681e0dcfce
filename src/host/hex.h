#pragma once
// Hexadecimal numbers as the program shows them.
#include <QString>
#include <QtGlobal>

namespace host {

// value as exactly 8 upper-case hexadecimal digits, a negative value as its 32-bit two's
// complement ("FFFFFFFF" for -1): error numbers and context strings are written so.
inline QString hex8(qint32 value) {
    return QStringLiteral("%1").arg(static_cast<quint32>(value), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace host
