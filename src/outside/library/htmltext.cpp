/*
 * Decodes named HTML entities and recognises block tag names for walkHtmlText in the header, and
 * builds a topic's plain text by driving that walk with two callbacks. The callbacks share a
 * pendingSpace flag, so a run of blanks becomes one space, written only when a visible character
 * follows on the same line. The entity table is built once, on first use. titleHeading escapes a
 * title into a first-level heading.
 */
#include "outside/library/htmltext.h"

#include <QHash>

namespace outside {

namespace {

// The function-local static is initialised once, on first call; the hand-listed names are merged
// with the Latin-1 table below.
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
        // Starting at 1 keeps the "nbsp" entry already in m instead of overwriting it; for
        // example, i = 9 maps "copy" to 169.
        for (int i = 1; i < 96; ++i) // nbsp already reads as a plain space
            m.insert(QString::fromLatin1(latin1[i]), static_cast<char16_t>(160 + i));
        return m;
    }();
    return map;
}

} // namespace

namespace htmltext_detail {

// Names are compared case-sensitively, so "OElig" and "oelig" are distinct. 0 means "not an
// entity", and the walk's if-initialiser reads it as false.
char16_t namedEntity(const QString& name) {
    return namedEntities().value(name, 0);
}

// The match is exact, so callers pass the name already lowered.
bool isBlockTag(QStringView name) {
    static const QStringView blocks[] = {u"p",  u"div",        u"h1",  u"h2", u"h3",    u"h4",
                                         u"h5", u"h6",         u"li",  u"tr", u"table", u"ul",
                                         u"ol", u"blockquote", u"pre", u"hr", u"br"};
    for (const QStringView b : blocks)
        if (name == b)
            return true;
    return false;
}

} // namespace htmltext_detail

QString plainTextOfHtml(const QString& html) {
    QString out;
    out.reserve(html.size());
    bool pendingSpace = false;
    // always (from <br>) appends "\n" even after another one, so repeated <br> give blank lines. A
    // block appends only after text not already ending a line, so nested blocks give one break.
    // Clearing pendingSpace keeps a line from ending in a blank.
    auto endLine = [&](bool always) {
        pendingSpace = false;
        if (always || (!out.isEmpty() && out.back() != QLatin1Char('\n')))
            out += QLatin1Char('\n');
    };
    auto putChar = [&](QChar c) {
        // The pending flag stays false at the start of the output or of a line, which drops
        // leading blanks. U+00A0 is excluded here so that each one is written as a space:
        // "a&nbsp;&nbsp;b" gives "a  b".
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
    walkHtmlText(html, putChar, endLine);
    // A closing block leaves a final "\n", which would otherwise end the text.
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

// For example, "A & B" gives "<h1>A &amp; B</h1>".
QString titleHeading(const QString& title) {
    return QStringLiteral("<h1>") + title.toHtmlEscaped() + QStringLiteral("</h1>");
}

} // namespace outside
