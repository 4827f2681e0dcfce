#include "outside/library/htmltext.h"

#include <QHash>

namespace outside {

namespace {

const QHash<QString, char16_t>& namedEntities() {
    static const QHash<QString, char16_t> map = [] {
        QHash<QString, char16_t> m = {
            {QStringLiteral("amp"), u'&'},      {QStringLiteral("lt"), u'<'},
            {QStringLiteral("gt"), u'>'},       {QStringLiteral("quot"), u'"'},
            {QStringLiteral("apos"), u'\''},    {QStringLiteral("nbsp"), u' '},
            {QStringLiteral("rsquo"), 0x2019},  {QStringLiteral("lsquo"), 0x2018},
            {QStringLiteral("ldquo"), 0x201C},  {QStringLiteral("rdquo"), 0x201D},
            {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("ndash"), 0x2013},
            {QStringLiteral("mdash"), 0x2014},  {QStringLiteral("oelig"), 0x0153},
            {QStringLiteral("OElig"), 0x0152},  {QStringLiteral("euro"), 0x20AC},
        };
        // Latin-1 names, 160..255, in code order.
        static const char* const latin1[] = {
            "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
            "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
            "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
            "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
            "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
            "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
            "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
            "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
            "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
            "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
            "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
            "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        for (int i = 1; i < 96; ++i) // nbsp already reads as a plain space
            m.insert(QString::fromLatin1(latin1[i]), static_cast<char16_t>(160 + i));
        return m;
    }();
    return map;
}

bool isBlockTag(const QString& name) {
    static const QStringList blocks = {
        QStringLiteral("p"),  QStringLiteral("div"),        QStringLiteral("h1"),
        QStringLiteral("h2"), QStringLiteral("h3"),         QStringLiteral("h4"),
        QStringLiteral("h5"), QStringLiteral("h6"),         QStringLiteral("li"),
        QStringLiteral("tr"), QStringLiteral("table"),      QStringLiteral("ul"),
        QStringLiteral("ol"), QStringLiteral("blockquote"), QStringLiteral("pre"),
        QStringLiteral("hr"), QStringLiteral("br")};
    return blocks.contains(name);
}

} // namespace

QString plainTextOfHtml(const QString& html) {
    QString out;
    out.reserve(html.size());
    bool pendingSpace = false;
    const int n = static_cast<int>(html.size());
    auto endLine = [&](bool always) {
        pendingSpace = false;
        if (always || (!out.isEmpty() && out.back() != QLatin1Char('\n')))
            out += QLatin1Char('\n');
    };
    auto putChar = [&](QChar c) {
        if (c.isSpace() && c != QChar(0x00A0)) {
            pendingSpace = !out.isEmpty() && out.back() != QLatin1Char('\n');
            return;
        }
        if (c == QChar(0x00A0))
            c = QLatin1Char(' ');
        if (pendingSpace) {
            out += QLatin1Char(' ');
            pendingSpace = false;
        }
        out += c;
    };
    int i = 0;
    while (i < n) {
        const QChar c = html[i];
        if (c == QLatin1Char('<')) {
            if (html.mid(i, 4) == QLatin1String("<!--")) {
                const int end = html.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            const int end = html.indexOf(QLatin1Char('>'), i + 1);
            if (end < 0)
                break;
            QString tag = html.mid(i + 1, end - i - 1).trimmed();
            const bool closing = tag.startsWith(QLatin1Char('/'));
            if (closing)
                tag.remove(0, 1);
            int nameEnd = 0;
            while (nameEnd < tag.size() && tag[nameEnd].isLetterOrNumber())
                ++nameEnd;
            const QString name = tag.left(nameEnd).toLower();
            i = end + 1;
            if (!closing && (name == QLatin1String("script") || name == QLatin1String("style"))) {
                const int close = html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
                const int closeEnd = close < 0 ? -1 : html.indexOf(QLatin1Char('>'), close);
                i = closeEnd < 0 ? n : closeEnd + 1;
                continue;
            }
            if (name == QLatin1String("br"))
                endLine(true);
            else if (isBlockTag(name))
                endLine(false);
            continue;
        }
        if (c == QLatin1Char('&')) {
            // An entity is at most ten characters long: the ';' is looked for no further,
            // so a text of lone '&' costs one pass, not one pass per '&'.
            int semi = -1;
            for (int k = i + 1; k < n && k - i <= 10; ++k)
                if (html[k] == QLatin1Char(';')) {
                    semi = k;
                    break;
                }
            if (semi > i + 1) {
                const QString ent = html.mid(i + 1, semi - i - 1);
                bool ok = false;
                uint code = 0;
                if (ent.startsWith(QLatin1String("#x")) || ent.startsWith(QLatin1String("#X")))
                    code = ent.mid(2).toUInt(&ok, 16);
                else if (ent.startsWith(QLatin1Char('#')))
                    code = ent.mid(1).toUInt(&ok, 10);
                else if (auto it = namedEntities().constFind(ent); it != namedEntities().cend()) {
                    code = it.value();
                    ok = true;
                }
                if (ok && code > 0 && code <= 0x10FFFF) {
                    if (code > 0xFFFF) {
                        const char32_t cp = code;
                        for (QChar part : QString::fromUcs4(&cp, 1))
                            putChar(part);
                    } else {
                        putChar(QChar(static_cast<char16_t>(code)));
                    }
                    i = semi + 1;
                    continue;
                }
            }
        }
        putChar(c);
        ++i;
    }
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

QString titleHeading(const QString& title) {
    return QStringLiteral("<h1>") + title.toHtmlEscaped() + QStringLiteral("</h1>");
}

} // namespace outside
