#include "outside/textengine/markup.h"

#include "outside/library/regularfile.h"
#include "outside/textengine/title.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

namespace outside {
namespace {

// Elements kept with their attributes filtered.
const QSet<QString>& keptElements() {
    static const QSet<QString> s = {
        "h1",    "h2",     "h3",         "h4",  "h5",    "h6",      "p",   "div",   "span",
        "br",    "hr",     "blockquote", "pre", "b",     "strong",  "i",   "em",    "u",
        "s",     "strike", "sub",        "sup", "small", "big",     "tt",  "code",  "cite",
        "font",  "ul",     "ol",         "li",  "dl",    "dt",      "dd",  "table", "thead",
        "tbody", "tfoot",  "tr",         "td",  "th",    "caption", "img", "a",     "center",
        "nobr",  "q",      "var",        "kbd", "samp",  "address"};
    return s;
}

// Elements dropped together with everything inside them.
const QSet<QString>& droppedWithContent() {
    static const QSet<QString> s = {
        "script", "style",    "iframe",   "frame",    "frameset",  "object", "embed",
        "applet", "noscript", "head",     "title",    "template",  "svg",    "math",
        "form",   "select",   "textarea", "button",   "audio",     "video",  "canvas",
        "map",    "xmp",      "noembed",  "noframes", "plaintext", "option", "datalist"};
    return s;
}

// Elements whose content is raw text: their end tag is searched for, not parsed.
bool isRawText(const QString& name) {
    return name == "script" || name == "style" || name == "textarea" || name == "xmp" ||
           name == "title" || name == "noscript" || name == "iframe" || name == "noembed" ||
           name == "noframes" || name == "plaintext";
}

bool isVoid(const QString& name) {
    return name == "br" || name == "hr" || name == "img" || name == "input" || name == "meta" ||
           name == "link" || name == "base" || name == "col" || name == "area" || name == "param" ||
           name == "source" || name == "track" || name == "wbr" || name == "embed";
}

bool valueIsInert(const QString& v) {
    const QString low = v.toLower();
    return !low.contains("url(") && !low.contains("expression") && !low.contains("javascript") &&
           !low.contains('\\') && !low.contains("@import") && !low.contains('<');
}

bool isColour(const QString& v) {
    static const QRegularExpression re(
        QStringLiteral("^(#[0-9A-Fa-f]{3}|#[0-9A-Fa-f]{6}|[A-Za-z]{3,20})$"));
    return re.match(v.trimmed()).hasMatch();
}

bool isLength(const QString& v) {
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,5}%?$"));
    return re.match(v.trimmed()).hasMatch();
}

// CSS declarations of a style attribute that only change the look of text.
QString filterStyle(const QString& style) {
    static const QSet<QString> props = {
        "color",        "background-color", "font-weight",  "font-style",   "text-decoration",
        "text-align",   "vertical-align",   "margin",       "margin-top",   "margin-bottom",
        "margin-left",  "margin-right",     "text-indent",  "font-family",  "white-space",
        "padding",      "font-size",        "font-variant", "border-color", "border-style",
        "border-width", "line-height"};
    static const QSet<QString> relativeSizes = {"xx-small", "x-small", "small",
                                                "medium",   "large",   "x-large",
                                                "xx-large", "smaller", "larger"};
    QStringList out;
    const QStringList decls = style.split(';', Qt::SkipEmptyParts);
    for (const QString& d : decls) {
        const int colon = d.indexOf(':');
        if (colon < 0)
            continue;
        const QString prop = d.left(colon).trimmed().toLower();
        const QString value = d.mid(colon + 1).trimmed();
        if (!props.contains(prop) || value.isEmpty() || !valueIsInert(value))
            continue;
        // Sizes follow the viewer's zoom: only sizes relative to the body font.
        if (prop == "font-size" && !relativeSizes.contains(value.toLower()))
            continue;
        out << prop + ": " + value;
    }
    return out.join("; ");
}

QString escapeAttribute(const QString& v) {
    QString r = v;
    r.replace('"', QStringLiteral("&quot;"));
    r.replace('<', QStringLiteral("&lt;"));
    r.replace('>', QStringLiteral("&gt;"));
    return r;
}

bool isPictureName(const QString& v) {
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_./-]*\\.(png|jpg|jpeg|gif|bmp)$"),
        QRegularExpression::CaseInsensitiveOption);
    if (!re.match(v).hasMatch())
        return false;
    const QStringList segs = v.split('/');
    for (const QString& s : segs)
        if (s.isEmpty() || s == "." || s == "..")
            return false;
    return true;
}

// "media:<disc>/<path>": a picture of one of the base's discs.
const QRegularExpression& discPictureRef() {
    static const QRegularExpression re(QStringLiteral("^media:([1-9])/(.+)$"));
    return re;
}

struct Attr {
    QString name;
    QString value;
};

// Filters the attributes of a kept element; empty string for an <img> that is refused.
bool filterAttributes(const QString& tag, const QList<Attr>& attrs, QString& out) {
    static const QSet<QString> general = {
        "align",       "valign",      "width",   "height",  "color", "bgcolor", "border",
        "cellpadding", "cellspacing", "colspan", "rowspan", "size",  "face",    "dir",
        "type",        "start",       "value",   "nowrap",  "style", "alt"};
    bool hasSrc = false;
    for (const Attr& a : attrs) {
        const QString n = a.name;
        QString v = a.value;
        if (tag == "a" && n == "href") {
            const QString t = v.trimmed();
            if (hotspotKind(t) == HotspotKind::None)
                continue;
            v = t;
        } else if (tag == "a" && n == "name") {
            if (!valueIsInert(v))
                continue;
        } else if (tag == "img" && n == "src") {
            QString t = v.trimmed();
            // The base names its own pictures "media:<disc>/<path>": they live in that
            // disc's folder, which only the topic document knows.
            const QRegularExpressionMatch m = discPictureRef().match(t);
            if (!isPictureName(m.hasMatch() ? m.captured(2) : t))
                return false;
            v = QString::fromLatin1(kPictureScheme) + ':' + t;
            hasSrc = true;
        } else if (general.contains(n)) {
            if (n == "style") {
                v = filterStyle(v);
                if (v.isEmpty())
                    continue;
            } else if (n == "color" || n == "bgcolor") {
                if (!isColour(v))
                    continue;
            } else if (n == "width" || n == "height" || n == "border" || n == "cellpadding" ||
                       n == "cellspacing" || n == "colspan" || n == "rowspan" || n == "start") {
                if (!isLength(v))
                    continue;
            } else if (!valueIsInert(v)) {
                continue;
            }
        } else {
            continue; // event handlers, background pictures, ids, classes ...
        }
        out += ' ' + n + "=\"" + escapeAttribute(v) + '"';
    }
    return tag != "img" || hasSrc;
}

int findCaseInsensitive(const QString& s, const QString& what, int from) {
    return s.indexOf(what, from, Qt::CaseInsensitive);
}

} // namespace

HotspotKind hotspotKind(const QString& href) {
    if (href.startsWith(QLatin1String("qz:"), Qt::CaseInsensitive) ||
        href.startsWith(QLatin1String("qz."), Qt::CaseInsensitive))
        return HotspotKind::Command;
    if (hotspotAddress(href) >= 0)
        return HotspotKind::Context;
    return HotspotKind::None;
}

qint32 hotspotAddress(const QString& href) {
    if (!href.startsWith(QLatin1String("ctx:")))
        return -1;
    // Document numbers above 524287 do not fit an address the program can make.
    const auto address = parseContextString(href.mid(4));
    return address && *address >= 0 ? *address : -1;
}

QString sanitizeTopicMarkup(const QString& in) {
    QString out;
    out.reserve(in.size());
    const int n = in.size();
    int i = 0;
    QString dropping; // element whose content is being skipped
    int dropDepth = 0;
    while (i < n) {
        const QChar c = in.at(i);
        if (c != '<') {
            const int next = in.indexOf('<', i);
            const int end = next < 0 ? n : next;
            if (dropping.isEmpty())
                out += QStringView(in).mid(i, end - i);
            i = end;
            continue;
        }
        // Comments, declarations, processing instructions: dropped.
        if (in.mid(i, 4) == QLatin1String("<!--")) {
            const int e = in.indexOf(QLatin1String("-->"), i + 4);
            i = e < 0 ? n : e + 3;
            continue;
        }
        if (i + 1 < n && (in.at(i + 1) == '!' || in.at(i + 1) == '?')) {
            const int e = in.indexOf('>', i + 2);
            i = e < 0 ? n : e + 1;
            continue;
        }
        const bool closing = i + 1 < n && in.at(i + 1) == '/';
        int p = i + (closing ? 2 : 1);
        if (p >= n || !in.at(p).isLetter()) {
            if (dropping.isEmpty())
                out += QLatin1String("&lt;");
            ++i;
            continue;
        }
        const int nameStart = p;
        while (p < n && (in.at(p).isLetterOrNumber() || in.at(p) == '-' || in.at(p) == ':'))
            ++p;
        const QString name = in.mid(nameStart, p - nameStart).toLower();

        // Attributes (quotes may hide a '>').
        QList<Attr> attrs;
        bool selfClosing = false;
        while (p < n && in.at(p) != '>') {
            const QChar ch = in.at(p);
            if (ch.isSpace()) {
                ++p;
                continue;
            }
            if (ch == '/') {
                selfClosing = true;
                ++p;
                continue;
            }
            const int an = p;
            while (p < n && !in.at(p).isSpace() && in.at(p) != '=' && in.at(p) != '>' &&
                   in.at(p) != '/')
                ++p;
            if (p == an) { // stray character such as a lone quote
                ++p;
                continue;
            }
            Attr a;
            a.name = in.mid(an, p - an).toLower();
            while (p < n && in.at(p).isSpace())
                ++p;
            if (p < n && in.at(p) == '=') {
                ++p;
                while (p < n && in.at(p).isSpace())
                    ++p;
                if (p < n && (in.at(p) == '"' || in.at(p) == '\'')) {
                    const QChar q = in.at(p);
                    const int e = in.indexOf(q, p + 1);
                    const int ve = e < 0 ? n : e;
                    a.value = in.mid(p + 1, ve - p - 1);
                    p = e < 0 ? n : e + 1;
                } else {
                    const int vs = p;
                    while (p < n && !in.at(p).isSpace() && in.at(p) != '>')
                        ++p;
                    a.value = in.mid(vs, p - vs);
                }
            }
            selfClosing = false;
            attrs << a;
        }
        i = p < n ? p + 1 : n;

        if (!dropping.isEmpty()) {
            if (name == dropping && !isVoid(name))
                dropDepth += closing ? -1 : (selfClosing ? 0 : 1);
            if (dropDepth <= 0)
                dropping.clear();
            continue;
        }
        if (closing) {
            if (keptElements().contains(name) && !isVoid(name))
                out += "</" + name + '>';
            continue;
        }
        if (droppedWithContent().contains(name)) {
            if (selfClosing || isVoid(name))
                continue;
            if (isRawText(name)) {
                // Skip to the matching end tag without reading what is inside.
                const int e = findCaseInsensitive(in, "</" + name, i);
                if (e < 0) {
                    i = n;
                } else {
                    const int gt = in.indexOf('>', e);
                    i = gt < 0 ? n : gt + 1;
                }
                continue;
            }
            dropping = name;
            dropDepth = 1;
            continue;
        }
        if (!keptElements().contains(name))
            continue;
        QString filtered;
        if (!filterAttributes(name, attrs, filtered))
            continue;
        out += '<' + name + filtered + (isVoid(name) ? " />" : ">");
    }
    return out;
}

TopicDocument::TopicDocument(QObject* parent) : QTextDocument(parent) {
    // No fallback loader either: what loadResource refuses stays refused.
    setResourceProvider([](const QUrl&) { return QVariant(); });
}

QString TopicDocument::picturePath(const QString& folder, const QString& relative) {
    if (folder.isEmpty() || !isPictureName(relative))
        return QString();
    const QDir root(folder);
    const QString rootPath = QFileInfo(root.absolutePath()).canonicalFilePath();
    const QFileInfo fi(root.absoluteFilePath(relative));
    const QString real = fi.canonicalFilePath(); // "" when missing; links resolved
    if (rootPath.isEmpty() || real.isEmpty() || !fi.isFile())
        return QString();
    if (!real.startsWith(rootPath + '/'))
        return QString();
    return real;
}

QVariant TopicDocument::loadResource(int type, const QUrl& name) {
    // An empty picture in place of anything refused, so no placeholder icon shows either.
    static const QImage blank = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        return img;
    }();
    if (type != QTextDocument::ImageResource)
        return QString(); // style sheets and anything else: empty
    if (name.scheme() != QLatin1String(kPictureScheme))
        return blank;
    QString folder = m_folder;
    QString relative = name.path();
    if (const QRegularExpressionMatch m = discPictureRef().match(relative); m.hasMatch()) {
        const int disc = m.captured(1).toInt();
        if (m_discFolders)
            folder = m_discFolders->value(disc);
        else if (!folder.isEmpty())
            folder = QDir(folder).filePath(QStringLiteral("media/disc%1").arg(disc));
        relative = m.captured(2);
    }
    const QString path = picturePath(folder, relative);
    if (path.isEmpty())
        return blank;
    // A FIFO put in place after the check must not hold the viewer.
    QFile file(path);
    if (!openRegularFile(file))
        return blank;
    QImageReader reader(&file);
    const QSize size = reader.size();
    // A picture of absurd size is refused rather than decoded.
    if (!size.isValid() || size.width() > 8192 || size.height() > 8192)
        return blank;
    QImage img = reader.read();
    if (img.isNull())
        return blank;
    return img;
}

} // namespace outside
