#include "outside/library/settingsfile.h"

#include "outside/library/regularfile.h"
#include "outside/library/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QMutex>

#include <sys/stat.h>
#include <vector>

namespace outside {

namespace {

Q_LOGGING_CATEGORY(lcSettings, "talmora.settings")

const QString kOrganisation = QStringLiteral("Talmora");
const QString kApplication = QStringLiteral("CD-Talmora");

// Reading and copying go by blocks of this size.
constexpr qint64 kBlock = 64 * 1024;

bool isHex(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char16_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// A key or section name as QSettings writes it: %XX, %UXXXX, and "\" for "/".
QString unescapedKey(QStringView key) {
    QString out;
    out.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c == '\\') {
            out += QLatin1Char('/');
        } else if (c == '%' && i + 5 < key.size() && key[i + 1] == QLatin1Char('U') &&
                   isHex(key[i + 2].unicode()) && isHex(key[i + 3].unicode()) &&
                   isHex(key[i + 4].unicode()) && isHex(key[i + 5].unicode())) {
            int v = 0;
            for (int k = 2; k <= 5; ++k)
                v = v * 16 + hexValue(key[i + k].unicode());
            out += QChar(char16_t(v));
            i += 5;
        } else if (c == '%' && i + 2 < key.size() && isHex(key[i + 1].unicode()) &&
                   isHex(key[i + 2].unicode())) {
            out += QChar(
                char16_t(hexValue(key[i + 1].unicode()) * 16 + hexValue(key[i + 2].unicode())));
            i += 2;
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QByteArray escapedKey(const QString& key) {
    QByteArray out;
    for (QChar ch : key) {
        const char16_t c = ch.unicode();
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '_' || c == '-' || c == '.')
            out += char(c);
        else if (c == '/')
            out += '\\';
        else if (c < 256)
            out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

// The items of a value (several when unquoted commas part it).
QStringList unescapedItems(QStringView v) {
    QStringList items;
    QString cur;
    bool quoted = false;
    bool anyQuote = false;
    qsizetype i = 0;
    // Unquoted spaces around an item are not part of it.
    auto endItem = [&] {
        items << (anyQuote ? cur : cur.trimmed());
        cur.clear();
        anyQuote = false;
    };
    while (i < v.size()) {
        const char16_t c = v[i].unicode();
        if (c == '"') {
            quoted = !quoted;
            anyQuote = true;
            ++i;
        } else if (c == '\\' && i + 1 < v.size()) {
            const char16_t e = v[i + 1].unicode();
            i += 2;
            switch (e) {
            case 'a':
                cur += QChar(0x07);
                break;
            case 'b':
                cur += QChar(0x08);
                break;
            case 'f':
                cur += QChar(0x0c);
                break;
            case 'n':
                cur += QChar(0x0a);
                break;
            case 'r':
                cur += QChar(0x0d);
                break;
            case 't':
                cur += QChar(0x09);
                break;
            case 'v':
                cur += QChar(0x0b);
                break;
            case 'x': {
                uint n = 0;
                int digits = 0;
                while (i < v.size() && digits < 4 && isHex(v[i].unicode())) {
                    n = n * 16 + hexValue(v[i].unicode());
                    ++i;
                    ++digits;
                }
                cur += QChar(char16_t(n));
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    uint n = e - '0';
                    int digits = 1;
                    while (i < v.size() && digits < 3 && v[i] >= QLatin1Char('0') &&
                           v[i] <= QLatin1Char('7')) {
                        n = n * 8 + (v[i].unicode() - '0');
                        ++i;
                        ++digits;
                    }
                    cur += QChar(char16_t(n));
                } else {
                    cur += QChar(e); // \" \' \? \\ \; \, and any other
                }
            }
        } else if (!quoted && c == ',') {
            endItem();
            ++i;
        } else if (!quoted && c == ';') {
            break; // a comment ends the line
        } else {
            cur += QChar(c);
            ++i;
        }
    }
    endItem();
    return items;
}

QString unescapedValue(QStringView raw) {
    const QStringList items = unescapedItems(raw);
    if (items.size() != 1)
        return QString();
    QString s = items.first();
    if (s.startsWith(QLatin1String("@@")))
        return s.mid(1);
    if (s.startsWith(QLatin1Char('@')) && s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(s.mid(11, s.size() - 12).toLatin1());
        if (s.startsWith(QLatin1String("@String(")))
            return s.mid(8, s.size() - 9);
        if (s.startsWith(QLatin1String("@Variant(")) || s == QLatin1String("@Invalid()"))
            return QString(); // a typed value: never one of our texts
    }
    return s;
}

QByteArray escapedValue(const QString& value) {
    QString out;
    bool needsQuotes = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    if (value.startsWith(QLatin1Char('@')))
        out += QLatin1Char('@');
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        const char16_t c = ch.unicode();
        if (ch.isSurrogate()) {
            // A pair is one character of UTF-8; a lone half has none and is escaped.
            if (ch.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
                out += ch;
                out += value[++i];
            } else {
                out += QStringLiteral("\\x%1").arg(uint(c), 4, 16, QLatin1Char('0'));
            }
            continue;
        }
        switch (c) {
        case ';':
        case ',':
        case '=':
            needsQuotes = true;
            out += ch;
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\a':
            out += QLatin1String("\\a");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\v':
            out += QLatin1String("\\v");
            break;
        default:
            if (c < 0x20 || c == 0x7f)
                out += QStringLiteral("\\x%1").arg(uint(c), 4, 16, QLatin1Char('0'));
            else
                out += ch; // UTF-8, as QSettings writes it
        }
    }
    const QByteArray bytes = out.toUtf8();
    return needsQuotes ? '"' + bytes + '"' : bytes;
}

// The section a "[...]" line opens: "" for [General] (the root), else its name.
QString sectionOf(QStringView line) {
    const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
    QStringView name = line.mid(1, close > 0 ? close - 1 : line.size() - 1).trimmed();
    if (name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        return QString();
    if (name.startsWith(QLatin1String("%General")))
        return QStringLiteral("General") + unescapedKey(name.mid(8));
    return unescapedKey(name);
}

// Reads the next line of in (with its end, if any) into line; a line over kMaxSettingBytes is
// read through and reported too long, unread. false at the end. buffer: kBlock + 1 bytes
// of the caller's, used for every line.
bool nextLine(QIODevice& in, QByteArray& line, bool& tooLong, std::vector<char>& buffer) {
    line.clear();
    tooLong = false;
    if (in.atEnd())
        return false;
    buffer.resize(kBlock + 1);
    for (;;) {
        const qint64 n = in.readLine(buffer.data(), qint64(buffer.size()));
        if (n <= 0)
            break;
        const bool ended = buffer[size_t(n - 1)] == '\n';
        if (!tooLong) {
            line.append(buffer.data(), n);
            if (line.size() > kMaxSettingBytes + 1) {
                tooLong = true;
                line.clear();
            }
        }
        if (ended || in.atEnd())
            break;
    }
    return true;
}

QByteArray withoutEnd(QByteArray line) {
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

enum class LineKind { Other, Section, Key };

// What a line of a settings file is; for a key, its name (the full path) and raw value.
LineKind parseLine(const QByteArray& bytes, const QString& section, QString& key,
                   QString& rawValue) {
    const QString line = QString::fromUtf8(bytes);
    const QStringView t = QStringView(line).trimmed();
    if (t.isEmpty() || t.front() == QLatin1Char(';') || t.front() == QLatin1Char('#'))
        return LineKind::Other;
    if (t.front() == QLatin1Char('[')) {
        key = sectionOf(t);
        return LineKind::Section;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return LineKind::Other;
    const QString name = unescapedKey(t.left(eq).trimmed());
    if (name.isEmpty())
        return LineKind::Other;
    key = section.isEmpty() ? name : section + QLatin1Char('/') + name;
    rawValue = t.mid(eq + 1).trimmed().toString();
    return LineKind::Key;
}

// Identity of a file on disc: another one in its place (a program writing it anew) is
// read again.
struct Stamp {
    bool present = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& path) {
    struct stat st {};
    Stamp s;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.present = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

// The run's copy of one settings file.
struct Store {
    QString path;
    Stamp stamp;
    bool loaded = false;
    QHash<QString, QString> values; // as read, then as written
    QMap<QString, QString> pending; // being written

    void refresh(const QString& now) {
        const Stamp s = stampOf(now);
        if (loaded && now == path && s == stamp)
            return;
        path = now;
        stamp = s;
        loaded = true;
        values.clear();
        QFile f(path);
        if (openRegularFile(f))
            values = readSettingsText(f);
    }

    QString value(const QString& name) const { return values.value(name); }

    // Writes the pending values: the file again, every line as it was but ours, which take
    // their new values. Whatever the outcome, nothing stays pending; the values read take
    // the new ones only once the file holds them.
    bool write() {
        const bool written = writePending();
        pending.clear();
        return written;
    }

    bool writePending() {
        for (auto it = pending.begin(); it != pending.end();) {
            const auto held = values.constFind(it.key());
            if (held != values.constEnd() && *held == it.value())
                it = pending.erase(it); // already in the file
            else
                ++it;
        }
        if (pending.isEmpty())
            return true;
        if (!isRegularOrAbsent(path))
            return false;
        QFileInfo(path).absoluteDir().mkpath(QStringLiteral("."));
        QSaveFile out;
        if (!openSaveFile(out, path))
            return false;
        QMap<QString, QString> left = pending;
        auto putLeft = [&] {
            for (auto it = left.cbegin(); it != left.cend(); ++it)
                out.write(settingLine(it.key(), it.value()) + '\n');
            left.clear();
        };
        QFile in(path);
        bool inRoot = true, sawRoot = false;
        if (openRegularFile(in)) {
            QString section, key, raw;
            QByteArray line;
            bool tooLong = false;
            std::vector<char> buffer;
            while (!in.atEnd()) {
                const qint64 at = in.pos();
                nextLine(in, line, tooLong, buffer);
                const qint64 end = in.pos();
                LineKind kind =
                    tooLong ? LineKind::Other : parseLine(withoutEnd(line), section, key, raw);
                if (kind == LineKind::Section) {
                    if (inRoot && sawRoot)
                        putLeft(); // the root's section ends: its new keys go at its end
                    section = key;
                    inRoot = section.isEmpty();
                    sawRoot = sawRoot || inRoot;
                } else if (kind == LineKind::Key && inRoot) {
                    sawRoot = true;
                    if (pending.contains(key)) {
                        if (left.contains(key)) {
                            out.write(settingLine(key, left.take(key)) + '\n');
                        }
                        continue; // the old line (or a second one of the key) goes
                    }
                }
                // Copied as it was, however long, given a line end should it lack one.
                char last = '\n';
                if (!tooLong) {
                    out.write(line);
                    last = line.isEmpty() ? '\n' : line.back();
                } else {
                    in.seek(at);
                    for (qint64 n = end - at; n > 0;) {
                        const QByteArray block = in.read(qMin(n, kBlock));
                        if (block.isEmpty() || out.write(block) != block.size())
                            return false;
                        last = block.back();
                        n -= block.size();
                    }
                }
                if (last != '\n')
                    out.write("\n");
            }
        }
        if (!left.isEmpty()) {
            // The root's keys go last when its section is not the last one, or absent.
            if (!inRoot || !sawRoot)
                out.write(in.isOpen() && in.size() > 0 ? "\n[General]\n" : "[General]\n");
            putLeft();
        }
        if (!out.flush() || out.error() != QFileDevice::NoError || !out.commit())
            return false;
        for (auto it = pending.cbegin(); it != pending.cend(); ++it)
            values.insert(it.key(), it.value());
        stamp = stampOf(path);
        return true;
    }
};

QMutex& storesLock() {
    static QMutex m;
    return m;
}

Store& storeOf(qint32 root) {
    static Store user, machine;
    return root == kMachineRoot ? machine : user;
}

} // namespace

QString settingsFilePath(qint32 root) {
    const auto scope = root == kMachineRoot ? QSettings::SystemScope : QSettings::UserScope;
    // QSettings tells its folder only through an object, and such an object reads its
    // files at once: it is asked about a name that no file of ours has, and the file
    // name of ours is put in the same place.
    const QSettings probe(QSettings::IniFormat, scope, QStringLiteral(".talmora-chemin"),
                          QStringLiteral("chemin"));
    // <folder>/.talmora-chemin/chemin.ini
    const QString folder = QFileInfo(QFileInfo(probe.fileName()).absolutePath()).absolutePath();
    return folder + QLatin1Char('/') + kOrganisation + QLatin1Char('/') + kApplication +
           QStringLiteral(".ini");
}

std::unique_ptr<QSettings> openSettings(qint32 root) {
    const QString path = settingsFilePath(root);
    if (!isRegularOrAbsent(path)) {
        qCWarning(lcSettings).noquote()
            << "réglages ignorés : ce n'est pas un fichier ordinaire :" << path;
        return nullptr;
    }
    // Over the one file: the user's values never come from the machine's file, nor
    // from a file of the whole organisation.
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QHash<QString, QString> readSettingsText(QIODevice& in) {
    QHash<QString, QString> values;
    QString section, key, raw;
    QByteArray line;
    bool tooLong = false;
    std::vector<char> buffer;
    while (nextLine(in, line, tooLong, buffer)) {
        if (tooLong)
            continue;
        switch (parseLine(withoutEnd(line), section, key, raw)) {
        case LineKind::Section:
            section = key;
            break;
        case LineKind::Key:
            // As QSettings: the first of two lines of one key holds.
            if (!values.contains(key))
                values.insert(key, unescapedValue(raw));
            break;
        case LineKind::Other:
            break;
        }
    }
    return values;
}

QByteArray settingLine(const QString& name, const QString& value) {
    return escapedKey(name) + '=' + escapedValue(value);
}

QString settingValue(qint32 root, const QString& name) {
    const QString path = settingsFilePath(root);
    QMutexLocker locked(&storesLock());
    Store& s = storeOf(root);
    s.refresh(path);
    return s.value(name);
}

SettingRefusal setSettingValues(qint32 root, const QList<std::pair<QString, QString>>& values) {
    const QString path = settingsFilePath(root);
    if (!isRegularOrAbsent(path))
        return SettingRefusal::NotRegular;
    QMutexLocker locked(&storesLock());
    Store& s = storeOf(root);
    s.refresh(path);
    for (const auto& [name, value] : values)
        s.pending.insert(name, value);
    if (s.write())
        return SettingRefusal::None;
    qCWarning(lcSettings).noquote() << "réglages non enregistrés :" << path;
    return isRegularOrAbsent(path) ? SettingRefusal::NotWritten : SettingRefusal::NotRegular;
}

bool setSettingValue(qint32 root, const QString& name, const QString& value) {
    return setSettingValues(root, {{name, value}}) == SettingRefusal::None;
}

} // namespace outside
