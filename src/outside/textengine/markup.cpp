#include "outside/textengine/markup.h"

#include "outside/library/regularfile.h"
#include "outside/textengine/title.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

namespace outside {
namespace {

enum class Flavour { Topic, Help };

// What an element is to the bounds on structure.
enum class Kind : quint8 {
    Inline,    // b, span, a, font ...
    Block,     // div, headings, lists, quotations
    Paragraph, // p: ended by the next block
    ListItem,  // li: ended by the next li of its list
    DefItem,   // dt, dd: ended by the next of either
    Table,
    Section, // thead, tbody, tfoot
    Row,
    Cell, // td, th
    Caption,
    Void,    // br, hr, img, link
    RawText, // title, style (help pages only)
};

struct Element {
    const char* name;
    Kind kind;
    bool helpOnly = false;
};

// Elements kept with their attributes filtered.
const Element kElements[] = {
    {"h1", Kind::Block},
    {"h2", Kind::Block},
    {"h3", Kind::Block},
    {"h4", Kind::Block},
    {"h5", Kind::Block},
    {"h6", Kind::Block},
    {"p", Kind::Paragraph},
    {"div", Kind::Block},
    {"span", Kind::Inline},
    {"br", Kind::Void},
    {"hr", Kind::Void},
    {"blockquote", Kind::Block},
    {"pre", Kind::Block},
    {"b", Kind::Inline},
    {"strong", Kind::Inline},
    {"i", Kind::Inline},
    {"em", Kind::Inline},
    {"u", Kind::Inline},
    {"s", Kind::Inline},
    {"strike", Kind::Inline},
    {"sub", Kind::Inline},
    {"sup", Kind::Inline},
    {"small", Kind::Inline},
    {"big", Kind::Inline},
    {"tt", Kind::Inline},
    {"code", Kind::Inline},
    {"cite", Kind::Inline},
    {"font", Kind::Inline},
    {"ul", Kind::Block},
    {"ol", Kind::Block},
    {"li", Kind::ListItem},
    {"dl", Kind::Block},
    {"dt", Kind::DefItem},
    {"dd", Kind::DefItem},
    {"table", Kind::Table},
    {"thead", Kind::Section},
    {"tbody", Kind::Section},
    {"tfoot", Kind::Section},
    {"tr", Kind::Row},
    {"td", Kind::Cell},
    {"th", Kind::Cell},
    {"caption", Kind::Caption},
    {"img", Kind::Void},
    {"a", Kind::Inline},
    {"center", Kind::Block},
    {"nobr", Kind::Inline},
    {"q", Kind::Inline},
    {"var", Kind::Inline},
    {"kbd", Kind::Inline},
    {"samp", Kind::Inline},
    {"address", Kind::Block},
    // A help page is a whole page with its own style sheet.
    {"html", Kind::Block, true},
    {"head", Kind::Block, true},
    {"body", Kind::Block, true},
    {"title", Kind::RawText, true},
    {"style", Kind::RawText, true},
    {"link", Kind::Void, true},
};
constexpr int kElementCount = int(std::size(kElements));

int elementIndex(const QString& name) {
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kElementCount; ++i)
            h.insert(QString::fromLatin1(kElements[i].name), i);
        return h;
    }();
    return index.value(name, -1);
}

int idOf(const char* name) {
    return elementIndex(QString::fromLatin1(name));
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

// The range a number of a style property may take, in pixels (lengths), in percent, and
// without a unit. Past these, Qt's layout overflows or takes minutes.
struct CssRange {
    double lo, hi;       // pixels, and plain numbers
    double loPct, hiPct; // percent
};

const CssRange* cssRangeOf(const QString& prop) {
    static const CssRange lineHeight{0, 200, 50, 500};
    static const CssRange margin{-1000, 1000, -100, 100};
    static const CssRange padding{0, 500, 0, 100};
    static const CssRange border{0, 50, 0, 0};
    static const CssRange fontSize{4, 96, 25, 600};
    static const CssRange fontWeight{100, 900, 0, 0};
    if (prop == "line-height")
        return &lineHeight;
    if (prop.startsWith("margin") || prop == "text-indent")
        return &margin;
    if (prop.startsWith("padding"))
        return &padding;
    if (prop == "border-width")
        return &border;
    if (prop == "font-size")
        return &fontSize;
    if (prop == "font-weight")
        return &fontWeight;
    return nullptr;
}

// Every number of a style value brought into the property's range; false when a number has a
// unit the viewer does not read (the declaration is then dropped, as Qt would ignore it).
bool clampCssNumbers(const CssRange& range, QString& value) {
    QString out;
    const int n = int(value.size());
    int i = 0;
    while (i < n) {
        const QChar c = value.at(i);
        const bool starts = c.isDigit() || ((c == '.' || c == '-' || c == '+') && i + 1 < n &&
                                            (value.at(i + 1).isDigit() || value.at(i + 1) == '.'));
        const bool afterWord = i > 0 && (value.at(i - 1).isLetterOrNumber() ||
                                         value.at(i - 1) == '#' || value.at(i - 1) == '-');
        if (!starts || afterWord) {
            out += c;
            ++i;
            continue;
        }
        const int s = i;
        if (c == '-' || c == '+')
            ++i;
        while (i < n && (value.at(i).isDigit() || value.at(i) == '.'))
            ++i;
        const QStringView number = QStringView(value).mid(s, i - s);
        const int u = i;
        while (i < n && (value.at(i).isLetter() || value.at(i) == '%'))
            ++i;
        const QString unit = value.mid(u, i - u).toLower();
        double lo = range.lo, hi = range.hi;
        if (unit == "%") {
            lo = range.loPct;
            hi = range.hiPct;
        } else if (unit == "pt") {
            lo *= 0.75;
            hi *= 0.75;
        } else if (unit == "em") {
            lo /= 16;
            hi /= 16;
        } else if (unit == "ex") {
            lo /= 8;
            hi /= 8;
        } else if (!unit.isEmpty() && unit != "px") {
            return false;
        }
        bool ok = false;
        double v = number.toDouble(&ok);
        if (!ok || !std::isfinite(v)) // a run of digits too long for a double
            v = number.startsWith('-') ? -1e300 : 1e300;
        if (v >= lo && v <= hi)
            out += number;
        else
            out += QString::number(std::clamp(v, lo, hi), 'g', 6);
        out += unit;
    }
    value = out;
    return true;
}

// CSS declarations of a style attribute (or of a help style sheet's rule) that only change
// the look of text, with their numbers in range.
QString filterStyle(const QString& style, Flavour flavour) {
    static const QSet<QString> props = {
        "color",       "background-color", "font-weight",    "font-style",   "text-decoration",
        "text-align",  "vertical-align",   "margin",         "margin-top",   "margin-bottom",
        "margin-left", "margin-right",     "text-indent",    "font-family",  "white-space",
        "padding",     "padding-top",      "padding-bottom", "padding-left", "padding-right",
        "font-size",   "font-variant",     "border-color",   "border-style", "border-width",
        "line-height"};
    static const QSet<QString> relativeSizes = {"xx-small", "x-small", "small",
                                                "medium",   "large",   "x-large",
                                                "xx-large", "smaller", "larger"};
    QStringList out;
    const QStringList decls = style.split(';', Qt::SkipEmptyParts);
    for (const QString& d : decls) {
        const int colon = int(d.indexOf(':'));
        if (colon < 0)
            continue;
        const QString prop = d.left(colon).trimmed().toLower();
        QString value = d.mid(colon + 1).trimmed();
        if (!props.contains(prop) || value.isEmpty() || !valueIsInert(value))
            continue;
        // A topic's sizes follow the viewer's zoom: only sizes relative to the body font.
        // Help pages set theirs.
        if (prop == "font-size" && flavour == Flavour::Topic &&
            !relativeSizes.contains(value.toLower()))
            continue;
        if (const CssRange* range = cssRangeOf(prop); range && !clampCssNumbers(*range, value))
            continue;
        out << prop + ": " + value;
    }
    return out.join("; ");
}

// The number of a numeric attribute brought into its range; nullopt drops the attribute.
std::optional<QString> clampAttributeNumber(const QString& tag, const QString& name,
                                            const QString& value) {
    const QString v = value.trimmed();
    if (name == "size") {
        // Font sizes run 1..7, or -6..+6 relative to the base size; rules are in pixels.
        static const QRegularExpression re(QStringLiteral("^([+-]?)([0-9]{1,5})$"));
        const QRegularExpressionMatch m = re.match(v);
        if (!m.hasMatch())
            return std::nullopt;
        const int number = m.captured(2).toInt();
        if (tag != "font")
            return QString::number(std::clamp(number, 1, 100));
        if (m.captured(1).isEmpty())
            return QString::number(std::clamp(number, 1, 7));
        return m.captured(1) + QString::number(std::min(number, 6));
    }
    if (!isLength(v))
        return std::nullopt;
    const bool percent = v.endsWith('%');
    const int number = (percent ? v.chopped(1) : v).toInt();
    int lo = 0, hi = 0;
    if (name == "width" || name == "height") {
        lo = 0;
        hi = percent ? 100 : (tag == "img" ? 8192 : 4096);
    } else if (percent) {
        return std::nullopt;
    } else if (name == "border") {
        hi = 16;
    } else if (name == "cellpadding" || name == "cellspacing") {
        hi = 64;
    } else if (name == "colspan") {
        lo = 1;
        hi = kMaxColumnSpan;
    } else if (name == "rowspan") {
        lo = 1;
        hi = kMaxRowSpan;
    } else { // start, value: list numbers
        hi = 99999;
    }
    return QString::number(std::clamp(number, lo, hi)) + (percent ? "%" : "");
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

// Filters the attributes of a kept element; false for an <img> that is refused. A help
// page keeps its links and picture names as written: its browser looks every name up in
// the help file and nowhere else.
bool filterAttributes(const QString& tag, const QList<Attr>& attrs, Flavour flavour, QString& out) {
    static const QSet<QString> general = {
        "align",       "valign",      "width",   "height",  "color", "bgcolor", "border",
        "cellpadding", "cellspacing", "colspan", "rowspan", "size",  "face",    "dir",
        "type",        "start",       "value",   "nowrap",  "style", "alt"};
    static const QSet<QString> numeric = {"width",       "height",  "border",  "cellpadding",
                                          "cellspacing", "colspan", "rowspan", "start",
                                          "value",       "size"};
    const bool help = flavour == Flavour::Help;
    bool hasSrc = false;
    for (const Attr& a : attrs) {
        const QString n = a.name;
        QString v = a.value;
        if (tag == "link") {
            if ((n != "href" && n != "rel" && n != "type") || !valueIsInert(v))
                continue;
        } else if (help &&
                   (n == "class" || (n == "href" && tag == "a") || (n == "src" && tag == "img"))) {
            if (!valueIsInert(v))
                continue;
            hasSrc = hasSrc || n == "src";
        } else if (tag == "a" && n == "href") {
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
                v = filterStyle(v, flavour);
                if (v.isEmpty())
                    continue;
            } else if (n == "color" || n == "bgcolor") {
                if (!isColour(v))
                    continue;
            } else if (numeric.contains(n)) {
                const std::optional<QString> clamped = clampAttributeNumber(tag, n, v);
                if (!clamped)
                    continue;
                v = *clamped;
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

// More than any real element has; the rest of a tag's attributes is read and passed over.
constexpr int kMaxAttributes = 32;

// Reads markup once, front to back, keeping a stack of the open elements (never a
// recursion), and writes what the viewer may lay out: the kept subset, nested no deeper
// than the bounds, every element closed.
class Sanitiser {
public:
    Sanitiser(const QString& in, Flavour flavour) : m_in(in), m_flavour(flavour) {
        m_where.resize(kElementCount);
    }

    QString run();

private:
    struct Open {
        int id;
        bool emitted;
        // For a table: its grid so far, as the layout will make it.
        int rows = 0;
        int columns = 0;
        int maxColumns = 0;
    };

    bool kept(int id) const {
        return id >= 0 && (m_flavour == Flavour::Help || !kElements[id].helpOnly);
    }
    static Kind kindOf(int id) { return kElements[id].kind; }
    static const QString& nameOf(int id) {
        static const std::vector<QString> names = [] {
            std::vector<QString> v;
            for (const Element& e : kElements)
                v.push_back(QString::fromLatin1(e.name));
            return v;
        }();
        return names[id];
    }
    static bool isBoundary(Kind k) {
        return k == Kind::Table || k == Kind::Cell || k == Kind::Caption;
    }
    int top(int id) const { return m_where[id].empty() ? -1 : m_where[id].back(); }
    int topBoundary() const { return m_boundaries.empty() ? -1 : m_boundaries.back(); }

    void text(QStringView t);
    QStringView breakLongRuns(QStringView t, QString& buffer);
    void startTag(int id, const QList<Attr>& attrs, bool selfClosing);
    void endTag(int id);
    void rawText(int id, int& i);

    void impliedEnds(int id, Kind k);
    Kind innermostKind() const;
    bool openImplied(int id);
    bool enterCell();
    bool fitsWhereItStands(Kind k);
    bool mayOpen(Kind k, int colspan);
    void push(int id, bool emitted);
    void popTo(int pos);
    void count(Kind k, int delta);
    void capTable(int pos);
    bool spend(qsizetype work);
    void lineBreak();
    void cut();
    bool elementsLeft();

    const QString& m_in;
    const Flavour m_flavour;
    QString m_out;
    std::vector<Open> m_stack;
    std::vector<std::vector<int>> m_where; // per element: its places in the stack
    std::vector<int> m_boundaries;         // places of tables, cells and captions
    std::vector<int> m_emittedAt;          // places of the elements written out
    int m_tables = 0;
    int m_blocks = 0;
    int m_inlines = 0;
    int m_elements = 0;
    qint64 m_tableWork = 0;
    bool m_tablesSpent = false;
    bool m_textSinceBreak = false;
    bool m_cutMarked = false;
    bool m_stopped = false;
    int m_run = 0;    // characters written since the last break opportunity
    int m_entity = 0; // characters of a character reference so far, not to be broken

    const int m_p = idOf("p");
    const int m_li = idOf("li");
    const int m_ul = idOf("ul");
    const int m_ol = idOf("ol");
    const int m_dl = idOf("dl");
    const int m_dt = idOf("dt");
    const int m_dd = idOf("dd");
    const int m_table = idOf("table");
    const int m_tr = idOf("tr");
    const int m_td = idOf("td");
    const int m_th = idOf("th");
    const int m_br = idOf("br");
    const int m_hr = idOf("hr");
};

void Sanitiser::cut() {
    if (m_cutMarked)
        return;
    m_cutMarked = true;
    m_out += QStringView(kMarkupCutMarker);
    m_textSinceBreak = true;
}

// Counts what is laid out inside tables; once too much, every open table ends where it
// stands and no other opens. False when that happened.
bool Sanitiser::spend(qsizetype work) {
    // One level costs about what the same text costs outside a table.
    if (m_tables < 2)
        return true;
    const qint64 cost = qint64(work) << (m_tables - 1);
    if (m_tableWork + cost <= kMaxTableWork) {
        m_tableWork += cost;
        return true;
    }
    m_tablesSpent = true;
    for (int pos : m_where[m_table])
        if (m_stack[pos].emitted) {
            capTable(pos);
            break;
        }
    return false;
}

bool Sanitiser::elementsLeft() {
    if (m_elements < kMaxTopicElements)
        return true;
    cut();
    return false;
}

// A run of text counts on across inline tags, which break no word.
QStringView Sanitiser::breakLongRuns(QStringView t, QString& buffer) {
    qsizetype from = 0;
    for (qsizetype k = 0; k < t.size(); ++k) {
        const QChar c = t[k];
        const bool breaks = c == kWordBreak || (c.isSpace() && c != QChar(0xA0) &&
                                                c != QChar(0x202F) && c != QChar(0x2007));
        if (breaks) {
            m_run = 0;
            m_entity = 0;
            continue;
        }
        // The longest reference has some 30 characters; a longer "&..." is text.
        const bool inReference =
            m_entity > 0 && m_entity <= 40 && (c.isLetterOrNumber() || c == '#' || c == ';');
        const bool inPair = k > 0 && c.isLowSurrogate() && t[k - 1].isHighSurrogate();
        if (m_run >= kMaxUnbrokenRun && !inReference && !inPair) {
            buffer += t.mid(from, k - from);
            buffer += QChar(kWordBreak);
            from = k;
            m_run = 0;
        }
        ++m_run;
        if (c == '&')
            m_entity = 1;
        else if (inReference && c != ';')
            ++m_entity;
        else
            m_entity = 0;
    }
    if (buffer.isEmpty())
        return t;
    buffer += t.mid(from);
    return buffer;
}

void Sanitiser::text(QStringView raw) {
    if (m_stopped || raw.isEmpty())
        return;
    QString buffer;
    const QStringView t = breakLongRuns(raw, buffer);
    const qsizetype room = kMaxTopicLength - m_out.size();
    if (t.size() > room) {
        qsizetype keep = std::max<qsizetype>(room, 0);
        if (keep > 0 && t.at(keep - 1).isHighSurrogate())
            --keep;
        m_out += t.left(keep);
        m_stopped = true;
        cut();
        return;
    }
    const bool visible = std::any_of(t.begin(), t.end(), [](QChar c) { return !c.isSpace(); });
    if (visible)
        enterCell();
    spend(t.size());
    m_out += t;
    m_textSinceBreak = m_textSinceBreak || visible;
}

// A block whose element is flattened still ends its line, once.
void Sanitiser::lineBreak() {
    if (!m_textSinceBreak)
        return;
    m_textSinceBreak = false;
    if (m_elements < kMaxTopicElements) {
        spend(kElementWork);
        m_out += QLatin1String("<br />");
        ++m_elements;
    } else {
        m_out += ' ';
    }
}

void Sanitiser::count(Kind k, int delta) {
    switch (k) {
    case Kind::Table:
        m_tables += delta;
        break;
    case Kind::Block:
    case Kind::Paragraph:
    case Kind::ListItem:
    case Kind::DefItem:
        m_blocks += delta;
        break;
    case Kind::Inline:
        m_inlines += delta;
        break;
    default:
        break;
    }
}

void Sanitiser::push(int id, bool emitted) {
    const int pos = int(m_stack.size());
    m_stack.push_back(Open{id, emitted});
    m_where[id].push_back(pos);
    if (isBoundary(kindOf(id)))
        m_boundaries.push_back(pos);
    if (emitted) {
        m_emittedAt.push_back(pos);
        count(kindOf(id), +1);
    }
}

// Closes the element at pos and everything opened inside it.
void Sanitiser::popTo(int pos) {
    while (int(m_stack.size()) > pos) {
        const Open o = m_stack.back();
        m_stack.pop_back();
        m_where[o.id].pop_back();
        const Kind k = kindOf(o.id);
        if (isBoundary(k))
            m_boundaries.pop_back();
        if (o.emitted) {
            m_emittedAt.pop_back();
            count(k, -1);
            m_out += QLatin1String("</") + nameOf(o.id) + '>';
            if (k != Kind::Inline)
                m_textSinceBreak = false;
        } else if (k != Kind::Inline && k != Kind::Cell) {
            lineBreak();
        }
    }
}

// A table past its size: closed where it stands; the rest of its rows is text.
void Sanitiser::capTable(int pos) {
    for (int j = int(m_stack.size()) - 1; j >= pos; --j) {
        Open& o = m_stack[j];
        if (!o.emitted)
            continue;
        o.emitted = false;
        m_emittedAt.pop_back();
        count(kindOf(o.id), -1);
        m_out += QLatin1String("</") + nameOf(o.id) + '>';
    }
    m_textSinceBreak = false;
    m_out += QStringView(kMarkupCutMarker);
    m_textSinceBreak = true;
}

// The ends HTML implies: a block ends the paragraph it stands in, an item the previous
// item of its list, a row or cell the previous one of its table.
void Sanitiser::impliedEnds(int id, Kind k) {
    auto endAbove = [&](int pos, int limit) {
        if (pos >= 0 && pos > limit)
            popTo(pos);
    };
    if (k == Kind::Block || k == Kind::Paragraph || k == Kind::ListItem || k == Kind::DefItem ||
        k == Kind::Table || id == m_hr)
        endAbove(top(m_p), topBoundary());
    const int table = top(m_table);
    switch (k) {
    case Kind::ListItem:
        endAbove(top(m_li), std::max({top(m_ul), top(m_ol), topBoundary()}));
        break;
    case Kind::DefItem:
        endAbove(std::max(top(m_dt), top(m_dd)), std::max(top(m_dl), topBoundary()));
        break;
    case Kind::Row:
        endAbove(top(m_tr), table);
        break;
    case Kind::Cell:
        endAbove(std::max(top(m_td), top(m_th)), std::max(top(m_tr), table));
        break;
    case Kind::Section:
    case Kind::Caption:
        if (table >= 0 && table + 1 < int(m_stack.size()))
            popTo(table + 1);
        break;
    default:
        break;
    }
}

Kind Sanitiser::innermostKind() const {
    return m_emittedAt.empty() ? Kind::Block : kindOf(m_stack[m_emittedAt.back()].id);
}

bool Sanitiser::openImplied(int id) {
    const Kind k = kindOf(id);
    if (!mayOpen(k, 1))
        return false;
    m_out += '<' + nameOf(id) + '>';
    ++m_elements;
    m_textSinceBreak = false;
    push(id, true);
    return true;
}

// Content of a table outside its cells gets a row and a cell of its own, as HTML gives
// it: written out, so that the viewer nests tables exactly as they were counted here
// (left to itself, its parser nests stray table parts deeper than they were written).
bool Sanitiser::enterCell() {
    Kind k = innermostKind();
    if (k == Kind::Table || k == Kind::Section) {
        if (!openImplied(m_tr))
            return false;
        k = Kind::Row;
    }
    if (k == Kind::Row)
        return openImplied(m_td);
    return true;
}

// Table parts only where a table has room for them; anything else inside a table only
// in a cell or its caption.
bool Sanitiser::fitsWhereItStands(Kind k) {
    switch (k) {
    case Kind::Section:
    case Kind::Caption:
        return innermostKind() == Kind::Table;
    case Kind::Row: {
        const Kind in = innermostKind();
        return in == Kind::Table || in == Kind::Section;
    }
    case Kind::Cell: {
        const Kind in = innermostKind();
        if (in == Kind::Table || in == Kind::Section)
            return openImplied(m_tr);
        return in == Kind::Row;
    }
    default:
        return enterCell();
    }
}

// Whether an element may open in the output: within the nesting bounds, inside a table
// that is laid out, within its table's grid and the topic's count of elements.
bool Sanitiser::mayOpen(Kind k, int colspan) {
    switch (k) {
    case Kind::Table:
        if (m_tables >= kMaxTableDepth || m_tablesSpent)
            return false;
        break;
    case Kind::Section:
    case Kind::Row:
    case Kind::Cell:
    case Kind::Caption: {
        const int pos = top(m_table);
        if (pos < 0 || !m_stack[pos].emitted)
            return false;
        Open& t = m_stack[pos];
        if (k == Kind::Row || k == Kind::Cell) {
            const int rows = k == Kind::Row ? t.rows + 1 : std::max(t.rows, 1);
            const int columns = k == Kind::Row ? 0 : t.columns + colspan;
            if (qint64(rows) * std::max({t.maxColumns, columns, 1}) > kMaxTableCells) {
                capTable(pos);
                return false;
            }
            if (!elementsLeft() || !spend(kElementWork))
                return false;
            t.rows = rows;
            t.columns = columns;
            t.maxColumns = std::max(t.maxColumns, columns);
            return true;
        }
        break;
    }
    case Kind::Block:
    case Kind::Paragraph:
    case Kind::ListItem:
    case Kind::DefItem:
        if (m_blocks >= kMaxBlockDepth)
            return false;
        break;
    case Kind::Inline:
        if (m_inlines >= kMaxInlineDepth)
            return false;
        break;
    default:
        break;
    }
    if (!elementsLeft())
        return false;
    spend(kElementWork);
    // Spending may have ended the tables this element was to open in.
    if (k == Kind::Table)
        return !m_tablesSpent;
    if (k == Kind::Section || k == Kind::Caption)
        return top(m_table) >= 0 && m_stack[top(m_table)].emitted;
    return true;
}

void Sanitiser::startTag(int id, const QList<Attr>& attrs, bool selfClosing) {
    const Kind k = kindOf(id);
    const QString& name = nameOf(id);
    impliedEnds(id, k);
    if (k == Kind::Void) {
        QString filtered;
        if (!filterAttributes(name, attrs, m_flavour, filtered))
            return;
        if (!elementsLeft() || !enterCell()) {
            if (id == m_br || id == m_hr)
                lineBreak();
            return;
        }
        spend(kElementWork);
        m_out += '<' + name + filtered + " />";
        ++m_elements;
        if (id == m_br || id == m_hr)
            m_textSinceBreak = false;
        return;
    }
    int colspan = 1;
    if (k == Kind::Cell)
        for (const Attr& a : attrs)
            if (a.name == "colspan")
                colspan = clampAttributeNumber(name, a.name, a.value).value_or("1").toInt();
    const bool emitted = fitsWhereItStands(k) && mayOpen(k, colspan);
    if (emitted) {
        QString filtered;
        filterAttributes(name, attrs, m_flavour, filtered);
        m_out += '<' + name + filtered + '>';
        ++m_elements;
        if (k != Kind::Inline)
            m_textSinceBreak = false;
    } else if (k == Kind::Cell) {
        if (m_textSinceBreak)
            m_out += ' ';
    } else if (k != Kind::Inline) {
        lineBreak();
    }
    push(id, emitted);
    // "<a name=x/>" is read by the viewer as opened and closed at once.
    if (selfClosing)
        popTo(int(m_stack.size()) - 1);
}

void Sanitiser::endTag(int id) {
    const Kind k = kindOf(id);
    if (k == Kind::Void || k == Kind::RawText)
        return;
    const int pos = top(id);
    if (pos < 0)
        return;
    switch (k) {
    case Kind::Table:
        popTo(pos);
        break;
    case Kind::Section:
    case Kind::Row:
    case Kind::Cell:
    case Kind::Caption:
        // Only inside its own table: an end tag does not close an outer table's cell.
        if (pos > top(m_table))
            popTo(pos);
        break;
    default:
        if (pos > topBoundary())
            popTo(pos);
        break;
    }
}

// A help page's title and style: their text up to the end tag, as text.
void Sanitiser::rawText(int id, int& i) {
    const QString& name = nameOf(id);
    const int n = int(m_in.size());
    const int e = int(m_in.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive));
    const QString content = m_in.mid(i, (e < 0 ? n : e) - i);
    if (e < 0) {
        i = n;
    } else {
        const int gt = int(m_in.indexOf('>', e));
        i = gt < 0 ? n : gt + 1;
    }
    if (!elementsLeft())
        return;
    QString body;
    if (name == QLatin1String("style")) {
        body = sanitizeStyleSheet(content);
    } else {
        body = content;
        body.replace('<', QLatin1String("&lt;"));
    }
    if (m_out.size() + body.size() > kMaxTopicLength)
        return;
    m_out += '<' + name + '>' + body + QLatin1String("</") + name + '>';
    ++m_elements;
}

QString Sanitiser::run() {
    const QString& in = m_in;
    m_out.reserve(std::min<qsizetype>(in.size(), kMaxTopicLength) + 64);
    const int n = int(in.size());
    int i = 0;
    QString dropping; // element whose content is being skipped
    int dropDepth = 0;
    QString name; // the tag's name in lower case, its buffer reused
    while (i < n && !m_stopped) {
        const QChar c = in.at(i);
        if (c != '<') {
            const int next = int(in.indexOf('<', i));
            const int end = next < 0 ? n : next;
            if (dropping.isEmpty())
                text(QStringView(in).mid(i, end - i));
            i = end;
            continue;
        }
        // Comments, declarations, processing instructions: dropped.
        if (QStringView(in).mid(i, 4) == QLatin1String("<!--")) {
            const int e = int(in.indexOf(QLatin1String("-->"), i + 4));
            i = e < 0 ? n : e + 3;
            continue;
        }
        if (i + 1 < n && (in.at(i + 1) == '!' || in.at(i + 1) == '?')) {
            const int e = int(in.indexOf('>', i + 2));
            i = e < 0 ? n : e + 1;
            continue;
        }
        const bool closing = i + 1 < n && in.at(i + 1) == '/';
        int p = i + (closing ? 2 : 1);
        if (p >= n || !in.at(p).isLetter()) {
            if (dropping.isEmpty())
                text(u"&lt;");
            ++i;
            continue;
        }
        const int nameStart = p;
        while (p < n && (in.at(p).isLetterOrNumber() || in.at(p) == '-' || in.at(p) == ':'))
            ++p;
        name.resize(p - nameStart);
        for (int k = 0; k < p - nameStart; ++k)
            name[k] = in.at(nameStart + k).toLower();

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
                    const int e = int(in.indexOf(q, p + 1));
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
            if (attrs.size() < kMaxAttributes)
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
        const int id = elementIndex(name);
        if (kept(id)) {
            if (closing)
                endTag(id);
            else if (kindOf(id) == Kind::RawText)
                rawText(id, i);
            else
                startTag(id, attrs, selfClosing && kindOf(id) != Kind::Void);
            continue;
        }
        if (closing || !droppedWithContent().contains(name) || selfClosing || isVoid(name))
            continue;
        if (isRawText(name)) {
            // Skip to the matching end tag without reading what is inside.
            const int e = int(in.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive));
            if (e < 0) {
                i = n;
            } else {
                const int gt = int(in.indexOf('>', e));
                i = gt < 0 ? n : gt + 1;
            }
            continue;
        }
        dropping = name;
        dropDepth = 1;
    }
    popTo(0);
    return m_out;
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
    return Sanitiser(in, Flavour::Topic).run();
}

QString sanitizeHelpMarkup(const QString& in) {
    return Sanitiser(in, Flavour::Help).run();
}

QString sanitizeStyleSheet(const QString& css) {
    // Comments out first, then rules one after the other; at-rules (imports, media) are
    // dropped whole.
    QString plain;
    plain.reserve(css.size());
    const int n = int(css.size());
    for (int i = 0; i < n;) {
        if (css.at(i) == '/' && i + 1 < n && css.at(i + 1) == '*') {
            const int e = int(css.indexOf(QLatin1String("*/"), i + 2));
            i = e < 0 ? n : e + 2;
            continue;
        }
        plain += css.at(i++);
    }
    QString out;
    const int m = int(plain.size());
    int i = 0;
    while (i < m) {
        const int open = int(plain.indexOf('{', i));
        const int semi = int(plain.indexOf(';', i));
        if (open < 0)
            break;
        const QString selector = plain.mid(i, open - i).trimmed();
        if (selector.startsWith('@') && semi >= 0 && semi < open) { // "@import ...;"
            i = semi + 1;
            continue;
        }
        // The block's end, past any nested block of an at-rule.
        int depth = 0;
        int e = open;
        for (; e < m; ++e) {
            if (plain.at(e) == '{')
                ++depth;
            else if (plain.at(e) == '}' && --depth == 0)
                break;
        }
        const QString body = plain.mid(open + 1, e - open - 1);
        i = e < m ? e + 1 : m;
        if (selector.isEmpty() || selector.startsWith('@') || !valueIsInert(selector) ||
            selector.contains('}') || body.contains('{'))
            continue;
        const QString decls = filterStyle(body, Flavour::Help);
        if (!decls.isEmpty())
            out += selector + QLatin1String(" { ") + decls + QLatin1String(" }\n");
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
