/*
 * Keeps a control's stored properties in a map keyed by the lower-cased name, so lookups ignore
 * case and keys() comes back sorted. Every typed read goes through read(), which logs the key; the
 * typed readers then convert the value and fall back to the default when conversion fails. write()
 * drops a key whose value matches its default under sameValue. toText and fromText turn the map
 * into escaped key=value lines and back, and every value comes back as a string.
 */
#include "host/propertybag.h"

namespace host {

QVariant PropertyBag::read(const QString& key, const QVariant& defaultValue) const {
    const QString k = norm(key);
    // The key is logged even when it is absent, so the log shows every request.
    m_readLog.append(k);
    auto it = m_values.constFind(k);
    return it == m_values.constEnd() ? defaultValue : it.value();
}

int PropertyBag::readInt(const QString& key, int defaultValue) const {
    bool ok = false;
    // A stored string that is not a number, such as "abc", fails toInt and gives the default.
    const int v = read(key, defaultValue).toInt(&ok);
    return ok ? v : defaultValue;
}

qint64 PropertyBag::readLong(const QString& key, qint64 defaultValue) const {
    bool ok = false;
    const qint64 v = read(key, defaultValue).toLongLong(&ok);
    return ok ? v : defaultValue;
}

quint32 PropertyBag::readColor(const QString& key, quint32 defaultValue) const {
    const QVariant v = read(key, defaultValue);
    bool ok = false;
    // Colours may be stored signed (a system colour &H80000012 read as a Long).
    const qint64 n = v.toLongLong(&ok);
    // The cast keeps the low 32 bits: -2147483630 becomes 2147483666, that is &H80000012.
    return ok ? static_cast<quint32>(n) : defaultValue;
}

bool PropertyBag::readBool(const QString& key, bool defaultValue) const {
    const QVariant v = read(key, defaultValue);
    // Text values, which is what fromText produces, accept true, -1 and 1 or false and 0 in any
    // case. Any other text gives the default rather than QVariant's own conversion.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("-1") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("false") || s == QLatin1String("0"))
            return false;
        return defaultValue;
    }
    return v.toBool();
}

double PropertyBag::readDouble(const QString& key, double defaultValue) const {
    bool ok = false;
    const double v = read(key, defaultValue).toDouble(&ok);
    return ok ? v : defaultValue;
}

QString PropertyBag::readString(const QString& key, const QString& defaultValue) const {
    return read(key, defaultValue).toString();
}

namespace {

// A whole number that fits 32 bits, signed or not (a Long or a colour), held as a
// number or as its text.
bool whole32(const QVariant& v, qint64* out) {
    bool ok = false;
    qint64 n = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        n = v.toLongLong(&ok);
        break;
    case QMetaType::QString:
        n = v.toString().trimmed().toLongLong(&ok);
        break;
    default:
        return false;
    }
    // The range admits both -2147483648, the lowest Long, and 4294967295, the highest unsigned
    // colour.
    if (!ok || n < -2147483648LL || n > 4294967295LL)
        return false;
    *out = n;
    return true;
}

} // namespace

bool PropertyBag::sameValue(const QVariant& a, const QVariant& b) {
    // Without a valid default the value is always stored.
    if (!b.isValid())
        return false;
    if (a == b)
        return true;
    // A colour read back as a signed Long and its unsigned default are one value:
    // &H80000012 is both -2147483630 and 2147483666.
    qint64 na = 0, nb = 0;
    if (whole32(a, &na) && whole32(b, &nb) && static_cast<quint32>(na) == static_cast<quint32>(nb))
        return true;
    // 5 stored as text and 5 as a number are the same value.
    return a.toString() == b.toString() && !a.toString().isEmpty();
}

void PropertyBag::write(const QString& key, const QVariant& value, const QVariant& defaultValue) {
    const QString k = norm(key);
    // Writing "5" with a default of 5 removes the key, so an unchanged property leaves no line.
    if (sameValue(value, defaultValue))
        m_values.remove(k);
    else
        m_values.insert(k, value);
}

bool PropertyBag::contains(const QString& key) const {
    return m_values.contains(norm(key));
}
void PropertyBag::remove(const QString& key) {
    m_values.remove(norm(key));
}
void PropertyBag::clear() {
    m_values.clear();
}
QStringList PropertyBag::keys() const {
    return m_values.keys();
}

QString PropertyBag::toText() const {
    QString out;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) {
        // Backslashes are doubled before newlines become \n, so a value that holds a literal
        // backslash followed by n survives the round trip.
        QString v = it.value().toString();
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('\n'), QLatin1String("\\n"));
        out += it.key() + QLatin1Char('=') + v + QLatin1Char('\n');
    }
    return out;
}

PropertyBag PropertyBag::fromText(const QString& text) {
    PropertyBag bag;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines with no '=', or with nothing before it, are skipped. The key is trimmed and the
        // value is kept as it is.
        if (eq <= 0)
            continue;
        QString v;
        const QString raw = line.mid(eq + 1);
        for (qsizetype i = 0; i < raw.size(); ++i) {
            // A backslash followed by n gives a newline, and followed by any other character gives
            // that character. A backslash at the end of the line is kept.
            if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
                ++i;
                v += raw[i] == QLatin1Char('n') ? QLatin1Char('\n') : raw[i];
            } else {
                v += raw[i];
            }
        }
        // A later line with the same key replaces the earlier one.
        bag.m_values.insert(norm(line.left(eq).trimmed()), v);
    }
    return bag;
}

} // namespace host
