// Reading link commands: pure text work, no widgets, so that the fuzz programs can drive it
// without the windows.
#include "docview/linkcommands.h"

#include "core/docaddress.h"
#include "host/controls.h"
#include "host/error.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace linkcmd {

namespace {

const QChar kNul(u'\0');
const QChar kBlank(u' ');

// The commands' blanks are spaces only: a tab or a line break is part of a value.
QString trimBlanks(const QString& s) {
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s.at(from) == kBlank)
        ++from;
    while (to > from && s.at(to - 1) == kBlank)
        --to;
    return s.mid(from, to - from);
}

QString beforeNul(const QString& s) {
    const qsizetype nul = s.indexOf(kNul);
    return nul < 0 ? s : s.left(nul);
}

[[noreturn]] void raiseTypeMismatch() {
    throw host::Error(host::kErrTypeMismatch, QStringLiteral("Incompatibilité de type"));
}

[[noreturn]] void raiseOverflow() {
    throw host::Error(kErrOverflow, QStringLiteral("Dépassement de capacité"));
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A decimal number: optional sign, digits with at most one point (at least one digit), an
// optional exponent. Anything else (hexadecimal, "inf", "nan", a thousands separator) is no
// number here, whatever the C library would make of it.
bool isDecimal(const QString& s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(s.at(i)))
        ++i, ++digits;
    if (i < n && s.at(i) == u'.') {
        ++i;
        while (i < n && isDigit(s.at(i)))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
        ++i;
        if (i < n && (s.at(i) == u'+' || s.at(i) == u'-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && isDigit(s.at(i)))
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    return i == n;
}

// The value as a finite double; 13 when it is no number, 6 when it lies beyond a double.
double readNumber(const QString& value) {
    const QString s = trimBlanks(beforeNul(value));
    if (!isDecimal(s))
        raiseTypeMismatch();
    bool ok = false;
    const double d = QLocale::c().toDouble(s, &ok);
    if (!std::isfinite(d))
        raiseOverflow();
    // The C locale refuses only what isDecimal let through out of range (a tiny or huge
    // exponent): a huge one was caught above, a tiny one reads as zero.
    if (!ok)
        return 0.0;
    return d;
}

template <typename Int> Int toWhole(const QString& value) {
    // Halves go to the even neighbour: the rule of every number conversion of the reader.
    const double r = std::nearbyint(readNumber(value));
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        raiseOverflow();
    return static_cast<Int>(r);
}

} // namespace

QString GetNextParam(QString& text, QString* name) {
    if (text.isEmpty())
        return QString();
    qsizetype sep = text.indexOf(u'&');
    if (sep < 0)
        sep = text.indexOf(kBlank);
    QString item;
    if (sep <= 0) {
        item = text;
        text.clear();
    } else {
        item = text.left(sep);
        text = trimBlanks(text.mid(sep + 1));
    }
    const qsizetype eq = item.indexOf(u'=');
    if (eq >= 1) {
        if (name)
            *name = item.left(eq);
        return item.mid(eq + 1);
    }
    if (name)
        *name = item;
    return QString();
}

QString Clean(const QString& s) {
    QString r = beforeNul(s);
    qsizetype to = r.size();
    while (to > 0 && r.at(to - 1) == kBlank)
        --to;
    r.truncate(to);
    return r;
}

qint16 toInt16(const QString& value) {
    return toWhole<qint16>(value);
}

qint32 toInt32(const QString& value) {
    return toWhole<qint32>(value);
}

double toDouble(const QString& value) {
    return readNumber(value);
}

Command read(const QString& strCmd) {
    Command c;
    // The viewers hand a command padded with NULs: the command ends at the first one, so a
    // bare word at its end ("help") still matches.
    const QString working = beforeNul(strCmd).toLower();
    if (!working.startsWith(QLatin1String("qz:")) && !working.startsWith(QLatin1String("qz.")))
        return c;
    c.isCommand = true;
    c.working = working.mid(3);
    const qsizetype q = c.working.indexOf(u'?');
    if (q >= 1) {
        c.head = c.working.left(q);
        c.params = c.working.mid(q + 1);
    }
    return c;
}

} // namespace linkcmd
