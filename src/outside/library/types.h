#pragma once
// Document type masks: bit 2^t for type t. Types run to 53, so masks are 64-bit; a
// 32-bit mask of the program is sign-extended, so "every type but 28" (&HEFFFFFFF)
// keeps types 32..53 while positive masks stay within 0..31.
#include <QtGlobal>

namespace outside {

inline constexpr qint64 maskFromLong(qint32 mask) {
    return static_cast<qint64>(mask);
}
inline constexpr qint64 typeBit(int type) {
    return (type >= 0 && type < 64) ? (qint64(1) << type) : 0;
}
inline constexpr bool maskHasType(qint64 mask, int type) {
    return (mask & typeBit(type)) != 0;
}

} // namespace outside
