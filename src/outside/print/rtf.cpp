#include "outside/print/rtf.h"
#include "outside/textengine/paragraphpiece.h"

#include <QColor>
#include <QFont>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace outside {

namespace {

// Sizes beyond what word processors accept (1638 points) are clamped rather than trusted.
constexpr int kMaxHalfPoints = 3276;

constexpr char16_t kReplacement = 0xFFFD;

bool isLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

// C0 and C1 controls and DEL; tab and line breaks are handled before.
bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Twice the size in points, as \fsN counts it.
int halfPointsOf(const QFont& font) {
    qreal points = font.pointSizeF();
    if (points <= 0 && font.pixelSize() > 0)
        points = font.pixelSize() * 0.75;
    return points > 0 ? std::clamp(qRound(points * 2), 1, kMaxHalfPoints) : 24;
}

void appendUnicode(QByteArray& out, char16_t c) {
    out += "\\u";
    out += QByteArray::number(c > 32767 ? int(c) - 65536 : int(c));
    out += '?';
}

void appendEscaped(QByteArray& out, const QString& text) {
    const qsizetype n = text.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (isLineBreak(c)) {
            if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
                ++i;
            out += "\\line ";
        } else if (isControl(c)) {
            continue;
        } else if (c < 0x80) {
            out += char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            appendUnicode(out, c);
            appendUnicode(out, s[++i]);
        } else if (QChar::isSurrogate(c)) {
            // Half a character is no character: a reader would make garbage of it.
            appendUnicode(out, kReplacement);
        } else {
            appendUnicode(out, c);
        }
    }
}

} // namespace

QByteArray rtfEscape(const QString& text) {
    QByteArray out;
    out.reserve(text.size() + 16);
    appendEscaped(out, text);
    return out;
}

// ---------------------------------------------------------------------------------------
// Writer

RtfWriter::RtfWriter(const QString& fontFamily) {
    QString family = fontFamily;
    family.remove(QLatin1Char(';')); // the entry's end in the font table
    m_fontFamily = rtfEscape(family);
}

void RtfWriter::startParagraph(Break kind) {
    if (m_started) {
        if (m_pageBreak)
            m_body += "\\par\n\\page\n";
        else if (kind == Break::Line)
            m_body += "\\line ";
        else if (kind == Break::Cell)
            m_body += "\\tab ";
        else
            m_body += "\\par\n";
    }
    m_started = true;
    m_pageBreak = false;
}

void RtfWriter::setFormat(const Format& f) {
    if (f.bold != m_format.bold)
        m_body += f.bold ? "\\b " : "\\b0 ";
    if (f.italic != m_format.italic)
        m_body += f.italic ? "\\i " : "\\i0 ";
    if (f.underline != m_format.underline)
        m_body += f.underline ? "\\ul " : "\\ulnone ";
    if (f.halfPoints != m_format.halfPoints)
        m_body += "\\fs" + QByteArray::number(f.halfPoints) + ' ';
    if (f.colour != m_format.colour)
        m_body += "\\cf" + QByteArray::number(f.colour) + ' ';
    m_format = f;
}

int RtfWriter::colourIndex(QRgb rgb) {
    rgb = qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); // the table has no alpha
    auto it = m_colourIndex.constFind(rgb);
    if (it != m_colourIndex.constEnd())
        return it.value();
    m_colours.push_back(rgb);
    const int index = int(m_colours.size());
    m_colourIndex.insert(rgb, index);
    return index;
}

void RtfWriter::addBoldParagraph(const QString& text, const QFont& font) {
    startParagraph(Break::Paragraph);
    Format f;
    f.bold = true;
    f.halfPoints = halfPointsOf(font);
    setFormat(f);
    appendEscaped(m_body, text);
}

void RtfWriter::addDocument(const QTextDocument& doc, int from, int to) {
    const int end = doc.characterCount() - 1; // the final paragraph mark is no content
    const bool toEnd = to < 0 || to >= end;
    if (toEnd)
        to = end;
    from = std::clamp(from, 0, end);
    if (from > to)
        return;

    // A run of one format: fragments of equal format are escaped together, so that no
    // character is cut between two of them.
    QString run;
    Format runFormat;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        setFormat(runFormat);
        appendEscaped(m_body, run);
        run.clear();
    };

    bool first = true;
    const QTextTable* prevTable = nullptr;
    int prevRow = -1, prevColumn = -1;
    for (QTextBlock b = doc.findBlock(from); b.isValid(); b = b.next()) {
        const int start = b.position();
        // A range that ends where a paragraph starts holds nothing of that paragraph.
        if (!first && (start > to || (start == to && !toEnd)))
            break;

        const QTextTable* table = QTextCursor(b).currentTable();
        int row = -1, column = -1;
        if (table) {
            const QTextTableCell cell = table->cellAt(start);
            row = cell.row();
            column = cell.column();
        }
        Break kind = Break::Paragraph;
        if (!first && table && table == prevTable && row == prevRow)
            kind = column == prevColumn ? Break::Line : Break::Cell;
        // A long paragraph cut for its layout goes out as the one paragraph it is.
        if (first || !b.blockFormat().boolProperty(kContinuesParagraph))
            startParagraph(kind);
        first = false;
        prevTable = table;
        prevRow = row;
        prevColumn = column;

        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat cf = frag.charFormat();
            if (cf.isImageFormat())
                continue; // pictures are left out
            const int fragStart = frag.position();
            const int a = std::max(fragStart, from);
            const int z = std::min(fragStart + frag.length(), to);
            if (a >= z)
                continue;
            QString text = frag.text().mid(a - fragStart, z - a);
            text.remove(QChar::ObjectReplacementCharacter);
            if (text.isEmpty())
                continue;

            Format f;
            const QFont font = cf.font();
            f.bold = font.weight() > QFont::Medium;
            f.italic = font.italic();
            f.underline = cf.fontUnderline();
            f.halfPoints = halfPointsOf(font);
            if (cf.foreground().style() != Qt::NoBrush)
                f.colour = colourIndex(cf.foreground().color().rgb());
            if (!run.isEmpty() && !(f == runFormat))
                flush();
            runFormat = f;
            run += text;
        }
        flush();
    }
}

QByteArray RtfWriter::toRtf() const {
    QByteArray out;
    out.reserve(m_body.size() + 256 + m_colours.size() * 32);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil " + m_fontFamily + ";}}\n";
    out += "{\\colortbl ;";
    for (QRgb c : m_colours) {
        out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) +
               "\\blue" + QByteArray::number(qBlue(c)) + ';';
    }
    out += "}\n\\uc1\\f0 ";
    out += m_body;
    out += "\n}\n";
    return out;
}

// ---------------------------------------------------------------------------------------
// Reader

namespace {

// Code page 1252 from 0x80 to 0x9F (the five holes map to the C1 controls, left out).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t fromCp1252(uchar b) {
    return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
}

QString decodeCp1252(const QByteArray& data) {
    QString out(data.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < data.size(); ++i)
        o[i] = fromCp1252(uchar(data[i]));
    return out;
}

enum class Word {
    Skip, // a destination whose text is not shown
    ColourTable,
    Red,
    Green,
    Blue,
    Par,
    Line,
    Tab,
    Page,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    FontSize,
    Colour,
    UnicodeSkip,
    Unicode,
    Binary,
};

struct WordInfo {
    Word word;
};

const std::unordered_map<std::string_view, WordInfo>& words() {
    static const std::unordered_map<std::string_view, WordInfo> table = {
        {"fonttbl", {Word::Skip}},
        {"stylesheet", {Word::Skip}},
        {"info", {Word::Skip}},
        {"pict", {Word::Skip}},
        {"object", {Word::Skip}},
        {"header", {Word::Skip}},
        {"headerl", {Word::Skip}},
        {"headerr", {Word::Skip}},
        {"headerf", {Word::Skip}},
        {"footer", {Word::Skip}},
        {"footerl", {Word::Skip}},
        {"footerr", {Word::Skip}},
        {"footerf", {Word::Skip}},
        {"footnote", {Word::Skip}},
        {"listtable", {Word::Skip}},
        {"listoverridetable", {Word::Skip}},
        {"revtbl", {Word::Skip}},
        {"filetbl", {Word::Skip}},
        {"rsidtbl", {Word::Skip}},
        {"fldinst", {Word::Skip}},
        {"colortbl", {Word::ColourTable}},
        {"red", {Word::Red}},
        {"green", {Word::Green}},
        {"blue", {Word::Blue}},
        {"par", {Word::Par}},
        {"line", {Word::Line}},
        {"tab", {Word::Tab}},
        {"page", {Word::Page}},
        {"b", {Word::Bold}},
        {"i", {Word::Italic}},
        {"ul", {Word::Underline}},
        {"ulnone", {Word::UnderlineNone}},
        {"fs", {Word::FontSize}},
        {"cf", {Word::Colour}},
        {"uc", {Word::UnicodeSkip}},
        {"u", {Word::Unicode}},
        {"bin", {Word::Binary}},
    };
    return table;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Groups are kept on an explicit stack, never by recursion; groups nested deeper than
// kMaxDepth are only counted, and their text is dropped.
class RtfReader {
public:
    RtfReader(const QByteArray& data, QTextDocument& doc) : m_data(data), m_cursor(&doc) {}
    void read(qsizetype start);

private:
    enum class Dest : uint8_t { Text, Colours, Skipped };
    struct State {
        bool bold = false, italic = false, underline = false;
        int halfPoints = 0; // 0: the document's own size
        int colour = 0;
        int uc = 1;
        Dest dest = Dest::Text;
    };
    struct RunKey {
        bool bold = false, italic = false, underline = false;
        int halfPoints = 0;
        QRgb colour = 0;
        bool hasColour = false;
        bool operator==(const RunKey&) const = default;
    };
    static constexpr size_t kMaxDepth = 256;
    static constexpr int kMaxColours = 4096;

    State& state() { return m_stack.back(); }
    void openGroup();
    bool closeGroup(); // false once the outermost group is closed
    void controlWord();
    void word(std::string_view name, bool hasParam, qint64 param);
    void textChar(char16_t c);
    void put(char16_t c);
    void paragraph();
    void pageBreak();
    void flush();
    RunKey currentKey() const;

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    std::vector<State> m_stack;
    qint64 m_overflow = 0; // groups opened beyond kMaxDepth and not closed yet
    int m_ucSkip = 0;      // fallback characters still to skip after \u
    std::vector<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;
    QString m_run;
    RunKey m_runKey;
};

void RtfReader::read(qsizetype start) {
    m_pos = start;
    const qsizetype n = m_data.size();
    while (m_pos < n) {
        const char c = m_data[m_pos++];
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            if (!closeGroup()) {
                flush();
                return;
            }
            break;
        case '\\':
            controlWord();
            break;
        case '\r':
        case '\n':
            break;
        default:
            if (!m_stack.empty())
                textChar(fromCp1252(uchar(c)));
        }
    }
    flush();
}

void RtfReader::openGroup() {
    m_ucSkip = 0;
    if (m_overflow > 0 || m_stack.size() >= kMaxDepth) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_stack.empty() ? State{} : m_stack.back());
}

bool RtfReader::closeGroup() {
    m_ucSkip = 0;
    if (m_overflow > 0) {
        --m_overflow;
        return true;
    }
    if (!m_stack.empty())
        m_stack.pop_back();
    return !m_stack.empty();
}

void RtfReader::controlWord() {
    const qsizetype n = m_data.size();
    if (m_pos >= n)
        return;
    const char c = m_data[m_pos];
    if (isLetter(c)) {
        const qsizetype start = m_pos;
        while (m_pos < n && isLetter(m_data[m_pos]))
            ++m_pos;
        const std::string_view name(m_data.constData() + start, size_t(m_pos - start));
        bool negative = false, hasParam = false;
        qint64 param = 0;
        if (m_pos + 1 < n && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < n && isDigit(m_data[m_pos])) {
            hasParam = true;
            if (param < 1000000000) // beyond it a value means nothing here
                param = param * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        if (m_pos < n && m_data[m_pos] == ' ')
            ++m_pos;
        word(name, hasParam, negative ? -param : param);
        return;
    }
    ++m_pos;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        textChar(char16_t(c));
        break;
    case '\'': {
        // Two hex digits; a byte cut short stands for nothing, its digit included.
        int b = 0, digits = 0;
        while (digits < 2 && m_pos < n && hexValue(m_data[m_pos]) >= 0) {
            b = b * 16 + hexValue(m_data[m_pos++]);
            ++digits;
        }
        if (digits == 2)
            textChar(fromCp1252(uchar(b)));
        break;
    }
    case '*':
        if (m_overflow == 0 && !m_stack.empty())
            state().dest = Dest::Skipped;
        break;
    case '~':
        textChar(0x00A0);
        break;
    case '_':
        textChar(0x2011);
        break;
    case '\r':
    case '\n':
        if (m_overflow == 0 && !m_stack.empty())
            paragraph();
        break;
    default:
        break; // \- (optional hyphen) and the unknown symbols show nothing
    }
}

void RtfReader::word(std::string_view name, bool hasParam, qint64 param) {
    const auto& table = words();
    const auto found = table.find(name);
    if (found == table.end())
        return;
    const WordInfo info = found->second;
    if (info.word == Word::Binary) {
        // Raw bytes follow: skipped whole, so that none of them reads as a brace.
        const qint64 left = m_data.size() - m_pos;
        m_pos += qsizetype(std::clamp<qint64>(hasParam ? param : 0, 0, left));
        return;
    }
    if (m_overflow > 0 || m_stack.empty())
        return;
    State& s = state();
    switch (info.word) {
    case Word::Skip:
        s.dest = Dest::Skipped;
        return;
    case Word::ColourTable:
        if (s.dest == Dest::Text) {
            s.dest = Dest::Colours;
            m_colourSet = false;
            m_red = m_green = m_blue = 0;
        }
        return;
    case Word::Red:
    case Word::Green:
    case Word::Blue:
        if (s.dest == Dest::Colours) {
            const int v = int(std::clamp<qint64>(param, 0, 255));
            (info.word == Word::Red ? m_red : info.word == Word::Green ? m_green : m_blue) = v;
            m_colourSet = true;
        }
        return;
    default:
        break;
    }
    if (s.dest != Dest::Text)
        return;
    if (m_ucSkip > 0) {
        --m_ucSkip; // a control word stands for one fallback character
        return;
    }
    const bool on = !hasParam || param != 0;
    switch (info.word) {
    case Word::Par:
        paragraph();
        break;
    case Word::Line:
        put(0x2028);
        break;
    case Word::Tab:
        put(u'\t');
        break;
    case Word::Page:
        pageBreak();
        break;
    case Word::Bold:
        s.bold = on;
        break;
    case Word::Italic:
        s.italic = on;
        break;
    case Word::Underline:
        s.underline = on;
        break;
    case Word::UnderlineNone:
        s.underline = false;
        break;
    case Word::FontSize:
        s.halfPoints = hasParam && param > 0 ? int(std::min<qint64>(param, kMaxHalfPoints)) : 0;
        break;
    case Word::Colour:
        s.colour = int(std::clamp<qint64>(param, 0, kMaxColours));
        break;
    case Word::UnicodeSkip:
        s.uc = int(std::clamp<qint64>(param, 0, 8));
        break;
    case Word::Unicode: {
        qint64 v = param;
        if (v < 0)
            v += 65536;
        put(char16_t(std::clamp<qint64>(v, 0, 0xFFFF)));
        m_ucSkip = s.uc;
        break;
    }
    default:
        break;
    }
}

void RtfReader::textChar(char16_t c) {
    if (m_overflow > 0 || m_stack.empty())
        return;
    if (state().dest == Dest::Colours) {
        if (c == u';' && m_colours.size() < size_t(kMaxColours)) {
            m_colours.push_back(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_colourSet = false;
            m_red = m_green = m_blue = 0;
        }
        return;
    }
    if (state().dest != Dest::Text)
        return;
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    put(c);
}

RtfReader::RunKey RtfReader::currentKey() const {
    const State& s = m_stack.back();
    RunKey k;
    k.bold = s.bold;
    k.italic = s.italic;
    k.underline = s.underline;
    k.halfPoints = s.halfPoints;
    if (s.colour > 0 && size_t(s.colour) < m_colours.size() && m_colours[s.colour].isValid()) {
        k.hasColour = true;
        k.colour = m_colours[s.colour].rgb();
    }
    return k;
}

void RtfReader::put(char16_t c) {
    if (c != u'\t' && (isControl(c) || c == QChar::ObjectReplacementCharacter))
        return; // shown as nothing, as the writer leaves them out
    const RunKey key = currentKey();
    if (!(key == m_runKey)) {
        flush();
        m_runKey = key;
    }
    m_run += QChar(c);
}

void RtfReader::flush() {
    if (m_run.isEmpty())
        return;
    // Half a surrogate pair is no character.
    char16_t* s = reinterpret_cast<char16_t*>(m_run.data());
    const qsizetype n = m_run.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (QChar::isHighSurrogate(s[i]) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
            ++i;
        else if (QChar::isSurrogate(s[i]))
            s[i] = kReplacement;
    }
    QTextCharFormat f;
    f.setFontWeight(m_runKey.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(m_runKey.italic);
    f.setFontUnderline(m_runKey.underline);
    if (m_runKey.halfPoints > 0)
        f.setFontPointSize(m_runKey.halfPoints / 2.0);
    if (m_runKey.hasColour)
        f.setForeground(QColor::fromRgb(m_runKey.colour));
    m_cursor.insertText(m_run, f);
    m_run.clear();
}

void RtfReader::paragraph() {
    flush();
    m_cursor.insertBlock(QTextBlockFormat());
}

void RtfReader::pageBreak() {
    flush();
    QTextBlockFormat f;
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (m_cursor.block().length() > 1)
        m_cursor.insertBlock(f);
    else
        m_cursor.setBlockFormat(f); // a paragraph just begun: it starts the page
}

} // namespace

void readRtf(const QByteArray& data, QTextDocument& doc) {
    qsizetype start = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < data.size() && (data[start] == ' ' || data[start] == '\t' ||
                                   data[start] == '\r' || data[start] == '\n'))
        ++start;
    if (!QByteArrayView(data).sliced(start).startsWith("{\\rtf")) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(data);
        if (utf8.hasError())
            text = decodeCp1252(data);
        // Controls show as nothing here as in RTF: the text is the same either way.
        text.removeIf([](QChar c) {
            const char16_t u = c.unicode();
            return (isControl(u) && u != u'\t' && u != u'\n' && u != u'\r') ||
                   u == QChar::ObjectReplacementCharacter;
        });
        doc.setPlainText(text);
        return;
    }
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    // One edit for the whole text: a document shown in a box is laid out once, not after
    // every run of text.
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    RtfReader(data, doc).read(start);
    edit.endEditBlock();
    doc.setUndoRedoEnabled(undo);
}

} // namespace outside
