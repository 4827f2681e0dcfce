#include "outside/print/rtf.h"
#include "outside/textengine/paragraphpiece.h"

#include <QColor>
#include <QFont>
#include <QStringDecoder>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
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

// The table a block belongs to at the top of its document, null outside any.
const QTextTable* outermostTable(const QTextBlock& block) {
    const QTextTable* table = nullptr;
    for (QTextFrame* f = QTextCursor(block).currentFrame(); f; f = f->parentFrame())
        if (const auto* t = qobject_cast<const QTextTable*>(f))
            table = t;
    return table;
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

void RtfWriter::startParagraph(const QTextBlock& block) {
    if (m_inCell) {
        // Lists inside a cell are written as their text: a cell holds plain paragraphs.
        if (!m_cellFresh)
            m_body += "\\par ";
        m_cellFresh = false;
        return;
    }
    const QTextList* list = block.isValid() ? block.textList() : nullptr;
    if (m_started) {
        if (!m_afterRow)
            m_body += "\\par\n";
        if (m_pard || m_afterRow || list)
            m_body += "\\pard ";
        if (m_pageBreak)
            m_body += "\\page\n";
    } else if (list) {
        m_body += "\\pard ";
    }
    m_started = true;
    m_pageBreak = false;
    m_afterRow = false;
    m_pard = list != nullptr;
    if (!list)
        return;
    // The mark in {\pntext} is what a reader that knows no lists shows; the {\*\pn}
    // group lets one that does number or bullet the item itself.
    const QTextListFormat lf = list->format();
    const int indent = 360 * (std::max(1, lf.indent()));
    m_body += "\\fi-360\\li" + QByteArray::number(indent);
    const bool bullet = lf.style() == QTextListFormat::ListDisc ||
                        lf.style() == QTextListFormat::ListCircle ||
                        lf.style() == QTextListFormat::ListSquare;
    if (bullet) {
        m_body += "{\\pntext\\u8226?\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360{\\pntxtb\\u8226?}}";
    } else {
        m_body += "{\\pntext " + rtfEscape(list->itemText(block)) +
                  "\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnindent360{\\pntxta .}}";
    }
}

void RtfWriter::setFormat(const Format& f) {
    if (f.bold != m_format.bold)
        m_body += f.bold ? "\\b " : "\\b0 ";
    if (f.italic != m_format.italic)
        m_body += f.italic ? "\\i " : "\\i0 ";
    if (f.underline != m_format.underline)
        m_body += f.underline ? "\\ul " : "\\ulnone ";
    if (f.raised != m_format.raised)
        m_body += f.raised > 0 ? "\\super " : f.raised < 0 ? "\\sub " : "\\nosupersub ";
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
    startParagraph(QTextBlock());
    Format f;
    f.bold = true;
    f.halfPoints = halfPointsOf(font);
    setFormat(f);
    appendEscaped(m_body, text);
}

void RtfWriter::addDocument(const QTextDocument& doc, int from, int to, const NoteOfLink& noteOf) {
    const int end = doc.characterCount() - 1; // the final paragraph mark is no content
    const bool toEnd = to < 0 || to >= end;
    if (toEnd)
        to = end;
    from = std::clamp(from, 0, end);
    if (from > to)
        return;
    writeBlocks(doc, from, to, toEnd, noteOf);
}

void RtfWriter::writeBlocks(const QTextDocument& doc, int from, int to, bool toEnd,
                            const NoteOfLink& noteOf) {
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
    // The note call being written; its note follows its last character.
    QString callHref;
    QTextDocumentFragment callNote;
    const auto endCall = [&] {
        if (callHref.isEmpty())
            return;
        flush();
        writeFootnote(callNote);
        callHref.clear();
    };

    // A range inside one cell is a piece of text, not a table.
    bool plain = m_inCell;
    if (!plain) {
        const QTextTable* table = outermostTable(doc.findBlock(from));
        plain = table && table == outermostTable(doc.findBlock(to)) &&
                table->cellAt(from) == table->cellAt(to);
    }

    bool first = true;
    for (QTextBlock b = doc.findBlock(from); b.isValid(); b = b.next()) {
        const int start = b.position();
        // A range that ends where a paragraph starts holds nothing of that paragraph.
        if (!first && (start > to || (start == to && !toEnd)))
            break;

        if (!plain) {
            if (const QTextTable* table = outermostTable(b)) {
                writeTable(*table, std::max(from, start), to, toEnd, noteOf);
                first = false;
                b = doc.findBlock(table->lastPosition() + 1).previous();
                if (!b.isValid())
                    break;
                continue;
            }
        }
        // A long paragraph cut for its layout goes out as the one paragraph it is; a
        // table within a cell goes out as the paragraphs of that cell.
        if (first || !b.blockFormat().boolProperty(kContinuesParagraph))
            startParagraph(b);
        first = false;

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

            const QString href = cf.isAnchor() ? cf.anchorHref() : QString();
            if (href != callHref)
                endCall();
            if (!href.isEmpty() && href != callHref && noteOf) {
                QTextDocumentFragment note = noteOf(href);
                if (!note.toPlainText().trimmed().isEmpty()) {
                    callHref = href;
                    callNote = std::move(note);
                }
            }

            Format f;
            const QFont font = cf.font();
            f.bold = font.weight() > QFont::Medium;
            f.italic = font.italic();
            f.underline = cf.fontUnderline();
            f.halfPoints = halfPointsOf(font);
            const auto align = cf.verticalAlignment();
            f.raised = align == QTextCharFormat::AlignSuperScript ? 1
                       : align == QTextCharFormat::AlignSubScript ? -1
                                                                  : 0;
            if (cf.foreground().style() != Qt::NoBrush)
                f.colour = colourIndex(cf.foreground().color().rgb());
            if (!callHref.isEmpty()) {
                // On paper a note call is a mark, not a link.
                f.underline = false;
                f.colour = 0;
            }
            if (!run.isEmpty() && !(f == runFormat))
                flush();
            runFormat = f;
            run += text;
        }
        endCall();
        flush();
    }
}

void RtfWriter::writeTable(const QTextTable& table, int from, int to, bool toEnd,
                           const NoteOfLink& noteOf) {
    // Cells share the width of a page's text evenly, as the article lays them out.
    constexpr int kTableTwips = 9000;
    const int columns = std::max(1, table.columns());
    const bool borders = table.format().border() > 0;
    const QTextDocument& doc = *table.document();
    const auto holds = [&](int first, int last) {
        return last >= from && (first < to || (first == to && toEnd));
    };
    for (int r = 0; r < table.rows(); ++r) {
        bool inRange = false;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() == r && cell.column() == c &&
                holds(cell.firstPosition(), cell.lastPosition()))
                inRange = true;
        }
        if (!inRange)
            continue;
        if (m_started && !m_afterRow)
            m_body += "\\par\n";
        if (m_pageBreak && m_started)
            m_body += "\\pard\\page\\par\n";
        m_started = true;
        m_pageBreak = false;
        m_body += "\\trowd\\trgaph108";
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.column() != c)
                continue; // covered by the cell on its left
            if (cell.rowSpan() > 1)
                m_body += cell.row() == r ? "\\clvmgf" : "\\clvmrg";
            if (borders)
                m_body += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                          "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
            m_body +=
                "\\cellx" + QByteArray::number(kTableTwips * (c + cell.columnSpan()) / columns);
        }
        m_body += '\n';
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.column() != c)
                continue;
            m_body += "\\pard\\intbl ";
            if (cell.row() == r && holds(cell.firstPosition(), cell.lastPosition())) {
                m_inCell = true;
                m_cellFresh = true;
                const int cellTo = std::min(to, cell.lastPosition());
                writeBlocks(doc, std::max(from, cell.firstPosition()), cellTo,
                            cellTo == cell.lastPosition() || toEnd, noteOf);
                m_inCell = false;
            }
            m_body += "\\cell ";
        }
        m_body += "\\row\n";
        m_afterRow = true;
        m_pard = true;
    }
}

void RtfWriter::writeFootnote(const QTextDocumentFragment& note) {
    QTextDocument doc;
    QTextCursor(&doc).insertFragment(note);
    // The note's own paragraphs, in a group of their own: what is switched on inside
    // ends with it.
    const Format outside = m_format;
    const bool started = m_started, pageBreak = m_pageBreak, pard = m_pard, afterRow = m_afterRow,
               inCell = m_inCell, cellFresh = m_cellFresh;
    m_body += "{\\footnote\\pard\\plain ";
    m_format = Format{};
    m_format.halfPoints = 24; // \plain's size
    m_started = m_pageBreak = m_pard = m_afterRow = m_inCell = false;
    // Blank paragraphs around the note (its anchor's, the next one's) are none of it.
    const QString text = doc.toPlainText();
    int from = 0, to = int(text.size());
    while (from < to && text.at(from).isSpace())
        ++from;
    while (to > from && text.at(to - 1).isSpace())
        --to;
    if (to > from)
        writeBlocks(doc, from, to, false, {});
    m_body += "}";
    m_format = outside;
    m_started = started;
    m_pageBreak = pageBreak;
    m_pard = pard;
    m_afterRow = afterRow;
    m_inCell = inCell;
    m_cellFresh = cellFresh;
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
    Super,
    Sub,
    NoSuperSub,
    Plain,
    Footnote,
    ListMark,
    Pard,
    InTable,
    RowStart,
    CellEdge,
    Cell,
    Row,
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
        {"footnote", {Word::Footnote}},
        {"pntext", {Word::ListMark}},
        {"pard", {Word::Pard}},
        {"intbl", {Word::InTable}},
        {"trowd", {Word::RowStart}},
        {"cellx", {Word::CellEdge}},
        {"cell", {Word::Cell}},
        {"row", {Word::Row}},
        {"super", {Word::Super}},
        {"sub", {Word::Sub}},
        {"nosupersub", {Word::NoSuperSub}},
        {"plain", {Word::Plain}},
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
    RtfReader(const QByteArray& data, QTextDocument& doc, QStringList* footnotes)
        : m_data(data), m_cursor(&doc), m_footnotes(footnotes) {}
    void read(qsizetype start);

private:
    enum class Dest : uint8_t { Text, Colours, Skipped, Note, ListMark };
    struct State {
        bool bold = false, italic = false, underline = false;
        int raised = 0;     // 1 superscript, -1 subscript
        int halfPoints = 0; // 0: the document's own size
        int colour = 0;
        int uc = 1;
        Dest dest = Dest::Text;
    };
    struct RunKey {
        bool bold = false, italic = false, underline = false;
        int raised = 0;
        int halfPoints = 0;
        QRgb colour = 0;
        bool hasColour = false;
        bool operator==(const RunKey&) const = default;
    };
    static constexpr size_t kMaxDepth = 256;
    static constexpr int kMaxColours = 4096;
    static constexpr int kMaxColumns = 63; // as many cells as a word processor's row holds
    // Rows beyond it start a new table: each row costs as much as the table it joins.
    static constexpr int kMaxRows = 256;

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
    // Puts the cursor where the paragraph being read goes: its table cell, or after the
    // table when it is in none.
    void place();
    void cell();
    void row();
    void leaveTable();
    // The paragraph being read ends: a list item joins its list.
    void endParagraph();
    // The end of the text; the footnotes go out.
    void finish();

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
    // Paragraph properties: they last from \pard to \pard, whatever the groups.
    bool m_inTable = false;
    bool m_listItem = false;
    QString m_listMark; // the item's mark, as {\pntext} writes it
    QTextList* m_list = nullptr;
    int m_listBlock = -1; // the last item's paragraph
    // The table being read, the cells its current row declares, and where the text goes.
    QTextTable* m_table = nullptr;
    int m_rowCells = 0;
    int m_row = 0, m_column = 0;
    bool m_rowOpen = false;
    bool m_placed = false; // the cursor is in the current cell
    QStringList m_notes;
    QStringList* m_footnotes;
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
                finish();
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
    finish();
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
    if (s.dest == Dest::Colours || s.dest == Dest::Skipped)
        return;
    if (m_ucSkip > 0) {
        --m_ucSkip; // a control word stands for one fallback character
        return;
    }
    const bool on = !hasParam || param != 0;
    const bool text = s.dest == Dest::Text;
    switch (info.word) {
    case Word::Par:
        if (text)
            paragraph();
        else
            put(u'\n');
        break;
    case Word::Line:
        put(0x2028);
        break;
    case Word::Tab:
        put(u'\t');
        break;
    case Word::Page:
        if (text)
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
    case Word::Super:
        s.raised = on ? 1 : 0;
        break;
    case Word::Sub:
        s.raised = on ? -1 : 0;
        break;
    case Word::NoSuperSub:
        s.raised = 0;
        break;
    case Word::Plain:
        s.bold = s.italic = s.underline = false;
        s.raised = 0;
        s.halfPoints = 0;
        s.colour = 0;
        break;
    case Word::Footnote:
        if (text) {
            s.dest = Dest::Note;
            m_notes.append(QString());
        }
        break;
    case Word::ListMark:
        if (text) {
            s.dest = Dest::ListMark;
            m_listItem = true;
            m_listMark.clear();
        }
        break;
    case Word::Pard:
        if (text) {
            m_inTable = false;
            m_listItem = false;
        }
        break;
    case Word::InTable:
        if (text)
            m_inTable = true;
        break;
    case Word::RowStart:
        if (text)
            m_rowCells = 0;
        break;
    case Word::CellEdge:
        if (text)
            m_rowCells = std::min(m_rowCells + 1, kMaxColumns);
        break;
    case Word::Cell:
        if (text)
            cell();
        break;
    case Word::Row:
        if (text)
            row();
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
    if (state().dest == Dest::Skipped)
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
    k.raised = s.raised;
    if (s.colour > 0 && size_t(s.colour) < m_colours.size() && m_colours[s.colour].isValid()) {
        k.hasColour = true;
        k.colour = m_colours[s.colour].rgb();
    }
    return k;
}

void RtfReader::put(char16_t c) {
    if (state().dest == Dest::Note || state().dest == Dest::ListMark) {
        QString& to = state().dest == Dest::Note ? m_notes.last() : m_listMark;
        if (c == 0x2028 || c == u'\t')
            c = u' ';
        if (c == u'\n' || !(isControl(c) || c == QChar::ObjectReplacementCharacter))
            to += QChar(c);
        return;
    }
    if (c != u'\t' && (isControl(c) || c == QChar::ObjectReplacementCharacter))
        return; // shown as nothing, as the writer leaves them out
    place();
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
    if (m_runKey.raised != 0)
        f.setVerticalAlignment(m_runKey.raised > 0 ? QTextCharFormat::AlignSuperScript
                                                   : QTextCharFormat::AlignSubScript);
    if (m_runKey.hasColour)
        f.setForeground(QColor::fromRgb(m_runKey.colour));
    m_cursor.insertText(m_run, f);
    m_run.clear();
}

void RtfReader::paragraph() {
    place();
    flush();
    endParagraph();
    m_cursor.insertBlock(QTextBlockFormat());
}

void RtfReader::endParagraph() {
    if (!m_listItem)
        return;
    m_listItem = false;
    if (m_inTable)
        return; // a cell holds plain paragraphs
    const QTextListFormat::Style style = !m_listMark.isEmpty() && m_listMark.at(0).isDigit()
                                             ? QTextListFormat::ListDecimal
                                             : QTextListFormat::ListDisc;
    QTextBlock block = m_cursor.block();
    if (m_list && m_list->format().style() == style && m_listBlock == block.blockNumber() - 1) {
        m_list->add(block);
    } else {
        QTextListFormat f;
        f.setStyle(style);
        m_list = m_cursor.createList(f);
    }
    m_listBlock = block.blockNumber();
}

void RtfReader::place() {
    if (!m_inTable) {
        if (m_table)
            leaveTable();
        return;
    }
    if (m_placed)
        return;
    flush();
    const int columns = std::max(1, m_rowCells);
    if (m_table && !m_rowOpen && m_table->rows() >= kMaxRows)
        leaveTable();
    if (!m_table) {
        // The paragraph mark before a row only ended the paragraph before it: a table is
        // no paragraph's content, so the empty paragraph that mark began is not kept.
        const QTextBlock here = m_cursor.block();
        const QTextBlock before = here.previous();
        if (here.length() == 1 && before.isValid() && !QTextCursor(before).currentTable() &&
            QTextCursor(before).currentFrame() == m_cursor.currentFrame() && !here.textList() &&
            here.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_Auto)
            m_cursor.deletePreviousChar();
        m_table = m_cursor.insertTable(1, columns);
        m_row = 0;
    } else if (!m_rowOpen) {
        m_table->appendRows(1);
        m_row = m_table->rows() - 1;
        if (columns > m_table->columns())
            m_table->appendColumns(columns - m_table->columns());
    }
    if (!m_rowOpen)
        m_column = 0;
    m_rowOpen = true;
    // Cells beyond those the row declares share its last one.
    m_cursor =
        m_table->cellAt(m_row, std::min(m_column, m_table->columns() - 1)).lastCursorPosition();
    m_placed = true;
}

void RtfReader::cell() {
    m_inTable = true; // a cell ends inside a table, whatever the paragraph said
    place();
    flush();
    ++m_column;
    m_placed = false;
}

void RtfReader::row() {
    if (!m_rowOpen)
        return;
    flush();
    m_rowOpen = false;
    m_placed = false;
}

void RtfReader::leaveTable() {
    flush();
    m_cursor.setPosition(m_table->lastPosition() + 1);
    m_table = nullptr;
    m_rowOpen = false;
    m_placed = false;
}

void RtfReader::finish() {
    flush();
    endParagraph();
    if (m_table)
        leaveTable();
    if (!m_footnotes)
        return;
    for (const QString& note : std::as_const(m_notes)) {
        QStringList lines = note.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = line.trimmed();
        lines.removeAll(QString());
        if (!lines.isEmpty())
            m_footnotes->append(lines.join(QLatin1Char('\n')));
    }
}

void RtfReader::pageBreak() {
    place();
    flush();
    QTextBlockFormat f;
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (m_cursor.block().length() > 1)
        m_cursor.insertBlock(f);
    else
        m_cursor.setBlockFormat(f); // a paragraph just begun: it starts the page
}

} // namespace

void readRtf(const QByteArray& data, QTextDocument& doc, QStringList* footnotes) {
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
    RtfReader(data, doc, footnotes).read(start);
    edit.endEditBlock();
    doc.setUndoRedoEnabled(undo);
}

} // namespace outside
