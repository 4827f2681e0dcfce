#include "outside/library/htmlpage.h"

#include "outside/library/contentbase.h"
#include "outside/library/errors.h"
#include "outside/library/savefile.h"

#include "host/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace outside {

namespace {

const QString kUserText = QStringLiteral("userText");

bool isKeyLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}
bool isKeyChar(QChar c) {
    return isKeyLetter(c) || (c.unicode() >= u'0' && c.unicode() <= u'9');
}

// Length of the key that begins at from, 0 when none does there.
qsizetype keyLength(const QString& s, qsizetype from) {
    if (from >= s.size() || !isKeyLetter(s[from]))
        return 0;
    qsizetype end = from + 1;
    while (end < s.size() && isKeyChar(s[end]))
        ++end;
    return end - from;
}

void appendHtmlEscaped(QString& out, const QString& value) {
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        // Single quotes too: a template may quote its attributes either way.
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
}

enum class Kind { Html, Url, Raw };

// The placeholder at from ("{{key}}", "{{key:url}}", "{{key:raw}}"): its key, kind and
// length; length 0 when the text there is not one.
struct Placeholder {
    QString key;
    Kind kind = Kind::Html;
    qsizetype length = 0;
};

Placeholder placeholderAt(const QString& t, qsizetype from) {
    if (!QStringView(t).mid(from).startsWith(QLatin1String("{{")))
        return {};
    const qsizetype keyStart = from + 2;
    const qsizetype len = keyLength(t, keyStart);
    if (len == 0)
        return {};
    Placeholder p{t.mid(keyStart, len), Kind::Html, 0};
    qsizetype at = keyStart + len;
    const QStringView rest = QStringView(t).mid(at);
    if (rest.startsWith(QLatin1String(":url}}"))) {
        p.kind = Kind::Url;
        at += 4;
    } else if (rest.startsWith(QLatin1String(":raw}}"))) {
        p.kind = Kind::Raw;
        at += 4;
    } else if (!rest.startsWith(QLatin1String("}}"))) {
        return {};
    }
    p.length = at + 2 - from;
    return p;
}

bool isPageKind(const QFileInfo& file, const QStringList& kinds) {
    return kinds.contains(file.suffix().toLower());
}

// Documents a reader's viewer shows; never a program or a script of the desktop.
const QStringList& viewableKinds() {
    static const QStringList kinds = {
        QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("txt"), QStringLiteral("pdf"),
        QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("svg")};
    return kinds;
}

QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Whether canonical (a resolved path) lies in folder, itself resolved here.
bool resolvedUnder(const QString& canonical, const QString& folder) {
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    return !resolved.isEmpty() && canonical.startsWith(withSlash(resolved));
}

// Whether canonical lies in one of the open bases' page roots.
bool underPageRoots(const QString& canonical) {
    for (const ContentBase* base : ContentBase::OpenBases())
        for (const QString& root : base->PageRoots())
            if (resolvedUnder(canonical, root))
                return true;
    return false;
}

// pagePath cleaned, when it names an .htm or .html file inside an open base's page folder,
// both as written and once the links of its existing part are resolved; 103 otherwise.
QString confinedPagePath(const QString& pagePath) {
    const QString clean = QDir::cleanPath(pagePath);
    static const QStringList pageKinds = {QStringLiteral("htm"), QStringLiteral("html")};
    const QFileInfo page(clean);
    // A link in the page's place would send the write wherever it leads.
    if (!pagePath.isEmpty() && QDir::isAbsolutePath(pagePath) && isPageKind(page, pageKinds) &&
        !page.isSymLink()) {
        QString existing = page.absolutePath();
        while (!QFileInfo::exists(existing) && existing != QDir::rootPath())
            existing = QFileInfo(existing).absolutePath();
        const QString resolved = withSlash(QFileInfo(existing).canonicalFilePath());
        for (const ContentBase* base : ContentBase::OpenBases()) {
            const QString folder = base->PageFolder();
            if (clean.startsWith(withSlash(QDir::cleanPath(folder))) &&
                resolvedUnder(resolved, folder))
                return clean;
        }
    }
    raise(code::InvalidArgument, QStringLiteral("Page refusée : ") + pagePath);
}

} // namespace

const QStringList& pageParameterKeys() {
    static const QStringList keys = {QStringLiteral("dataPath"), QStringLiteral("docTitle"),
                                     QStringLiteral("docID"),    QStringLiteral("entryTitle"),
                                     QStringLiteral("entryID"),  kUserText};
    return keys;
}

QSet<QString> templateKeys(const QString& templateText) {
    QSet<QString> keys;
    for (qsizetype i = templateText.indexOf(QLatin1String("{{")); i >= 0;
         i = templateText.indexOf(QLatin1String("{{"), i + 1)) {
        const Placeholder p = placeholderAt(templateText, i);
        if (p.length > 0)
            keys.insert(p.key);
    }
    return keys;
}

QHash<QString, QString> splitPageParameters(const QString& parameters, const QSet<QString>& keys) {
    struct Start {
        qsizetype bar; // where the field begins (its bar, or 0)
        qsizetype key;
        qsizetype keyLength;
    };
    QList<Start> starts;
    const QString& s = parameters;

    // At the beginning any key starts a field: qzdoc begins with the link's own.
    const qsizetype first = s.startsWith(QLatin1Char('|')) ? 1 : 0;
    const qsizetype firstLength = keyLength(s, first);
    if (firstLength > 0 && first + firstLength < s.size() && s[first + firstLength] == u'=')
        starts.append({0, first, firstLength});
    // Further on only a known key does, so that a bar inside a value stays in it.
    for (qsizetype bar = s.indexOf(QLatin1Char('|'), 1); bar >= 0;
         bar = s.indexOf(QLatin1Char('|'), bar + 1)) {
        const qsizetype len = keyLength(s, bar + 1);
        if (len > 0 && bar + 1 + len < s.size() && s[bar + 1 + len] == u'=' &&
            keys.contains(s.mid(bar + 1, len)))
            starts.append({bar, bar + 1, len});
    }

    QHash<QString, QString> fields;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const Start& f = starts[i];
        const qsizetype valueStart = f.key + f.keyLength + 1;
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1].bar : s.size();
        const QString key = s.mid(f.key, f.keyLength);
        QString value = s.mid(valueStart, end - valueStart);
        if (key == kUserText)
            value.replace(QLatin1String("\\\""), QLatin1String("\""));
        fields.insert(key, value);
    }
    return fields;
}

QString fillPageTemplate(const QString& templateText, const QHash<QString, QString>& values) {
    QString out;
    out.reserve(templateText.size());
    qsizetype copied = 0;
    for (qsizetype i = templateText.indexOf(QLatin1String("{{")); i >= 0;) {
        const Placeholder p = placeholderAt(templateText, i);
        if (p.length == 0) {
            i = templateText.indexOf(QLatin1String("{{"), i + 1);
            continue;
        }
        out += QStringView(templateText).mid(copied, i - copied);
        const QString value = values.value(p.key);
        if (p.kind == Kind::Url)
            out += QString::fromLatin1(QUrl::toPercentEncoding(value));
        else if (p.kind == Kind::Raw && p.key != kUserText)
            out += value;
        else
            appendHtmlEscaped(out, value);
        copied = i + p.length;
        i = templateText.indexOf(QLatin1String("{{"), copied);
    }
    out += QStringView(templateText).mid(copied);
    return out;
}

void HtmlPage::FillTemplate(const QString& templatePath, const QString& pagePath,
                            const QString& parameters) {
    const QString page = confinedPagePath(pagePath);

    QFile in(templatePath);
    if (!QFileInfo(templatePath).isFile() || !in.open(QIODevice::ReadOnly))
        raise(code::TemplatePage, QStringLiteral("Modèle de page introuvable : ") + templatePath);
    const QString templateText = QString::fromUtf8(in.readAll());

    QSet<QString> keys = templateKeys(templateText);
    for (const QString& key : pageParameterKeys())
        keys.insert(key);
    const QByteArray bytes =
        fillPageTemplate(templateText, splitPageParameters(parameters, keys)).toUtf8();

    // Written whole or not at all: a reader's browser never shows half a page.
    if (!saveWhole(page, bytes))
        raise(code::TemplatePage, QStringLiteral("Impossible d'écrire la page : ") + pagePath);

    if (!host::pageOpener().open(QUrl::fromLocalFile(QFileInfo(page).canonicalFilePath())))
        raiseNoBrowser(code::TemplatePage);
}

void HtmlPage::OpenPage(const QString& path) {
    const QFileInfo file(path);
    // Links resolved first, so that one in the data cannot lead elsewhere.
    const QString canonical = file.canonicalFilePath();
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !file.isFile() || canonical.isEmpty() ||
        !isPageKind(QFileInfo(canonical), viewableKinds()) || !underPageRoots(canonical))
        raise(code::InvalidArgument, QStringLiteral("Page refusée : ") + path);
    if (!host::pageOpener().open(QUrl::fromLocalFile(canonical)))
        raiseNoBrowser(code::InvalidArgument);
}

} // namespace outside
