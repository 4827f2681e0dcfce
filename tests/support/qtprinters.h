#pragma once
// GoogleTest prints a value it knows no printer for as its bytes: a size that fails a check
// would read « 8-byte object <40-01 00-00 F0-00 00-00> ». Every test file is compiled with
// this header first, so that each one prints Qt's geometry the same way.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <ostream>

inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "QPoint(" << p.x() << ", " << p.y() << ")";
}

inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << "QSize(" << s.width() << " x " << s.height() << ")";
}

inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
