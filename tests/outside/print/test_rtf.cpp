// The RTF writer and reader: escaping, formatting both ways, the reader on foreign and
// hostile input.
#include "outside/print/rtf.h"
#include "support/testing.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

using outside::readRtf;
using outside::rtfEscape;
using outside::RtfWriter;

namespace {

QString readBack(const QByteArray& rtf) {
    QTextDocument doc;
    readRtf(rtf, doc);
    return doc.toPlainText();
}

QByteArray wrapped(const QByteArray& body) {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1 " + body + "}";
}

QStringList paragraphs(const QTextDocument& doc) {
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// The paragraphs that are in no table, blank ones left out.
QStringList outsideTables(const QTextDocument& doc) {
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (!QTextCursor(b).currentTable() && !b.text().isEmpty())
            out << b.text();
    return out;
}

const QTextTable* firstTable(const QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (const QTextTable* t = QTextCursor(b).currentTable())
            return t;
    return nullptr;
}

// Each cell's paragraphs, one line each, row by row.
QList<QStringList> tableCells(const QTextTable& table) {
    QList<QStringList> rows;
    for (int r = 0; r < table.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            QStringList lines;
            for (auto it = cell.begin(); !it.atEnd(); ++it)
                lines << it.currentBlock().text();
            row << lines.join(QLatin1Char('\n'));
        }
        rows << row;
    }
    return rows;
}

} // namespace

// Each character that could become a control word or a group, each character above 127
// and the white space the subset knows: its exact RTF, and the same text read back.
TEST(RtfEscape, GivesTheSubsetsFormAndReadsBackEqual) {
    const struct {
        QString text;
        QByteArray rtf;
        QString back; // what a reader shows (line breaks as the document shows them)
    } cases[] = {
        {"a\\b", "a\\\\b", "a\\b"},
        {"{x}", "\\{x\\}", "{x}"},
        {"caf\u00e9", "caf\\u233?", "caf\u00e9"},
        {"\u20ac", "\\u8364?", "\u20ac"},
        {"\u00a0", "\\u160?", " "},      // the document shows a no-break space as a space
        {"\uffeb", "\\u-21?", "\uffeb"}, // above 32767: negative
        {"\U0001F30B", "\\u-10180?\\u-8437?", "\U0001F30B"}, // its two surrogates
        {"a\tb", "a\\tab b", "a\tb"},
        {"a\nb", "a\\line b", "a\nb"},
        {"a\r\nb", "a\\line b", "a\nb"},
        {"a\u2028b", "a\\line b", "a\nb"},
        {QString("a") + QChar(0) + "\x01\x1f\x7f\u0085b", "ab", "ab"}, // other controls
        {QString("x") + QChar(0xD83C) + "y", "x\\u-3?y", "x\ufffdy"},  // half a character
        {"tabac", "tabac", "tabac"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(rtfEscape(c.text), c.rtf);
        // Followed by letters and digits, which must not lengthen a control word.
        EXPECT_EQ(readBack(wrapped(rtfEscape(c.text + "x1"))), c.back + "x1");
    }
}

// Bold, italic, underline, size and colour of each run survive writer then reader.
TEST(RtfWriter, FormattingComesBackThroughTheReader) {
    struct Run {
        QString text;
        bool bold, italic, underline;
        qreal points;
        QColor colour; // invalid: none of its own
    };
    const Run runs[] = {
        {"simple ", false, false, false, 10, QColor()},
        {"gras ", true, false, false, 10, QColor()},
        {"italique ", false, true, false, 10, QColor()},
        {"souligné ", false, false, true, 10, QColor()},
        {"grand ", false, false, false, 14.5, QColor()},
        {"rouge ", false, false, false, 10, QColor(255, 0, 0)},
        {"tout ", true, true, true, 8, QColor(0, 128, 0)},
        {"encore rouge", false, false, false, 10, QColor(255, 0, 0)},
    };
    QTextDocument doc;
    QFont base("Arial");
    base.setPointSizeF(10);
    doc.setDefaultFont(base);
    QTextCursor c(&doc);
    for (const Run& r : runs) {
        QTextCharFormat f;
        f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(r.italic);
        f.setFontUnderline(r.underline);
        if (r.points != 10)
            f.setFontPointSize(r.points);
        if (r.colour.isValid())
            f.setForeground(r.colour);
        c.insertText(r.text, f);
    }
    RtfWriter w;
    w.addDocument(doc);
    const QByteArray rtf = w.toRtf();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"));
    // One colour entry per colour, the first one the automatic colour.
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"));
    EXPECT_EQ(rtf.count("\\uc1"), 1);
    EXPECT_TRUE(rtf.contains("\\b gras \\b0 \\i italique \\i0 \\ul soulign\\u233? \\ulnone "
                             "\\fs29 grand \\fs20 \\cf1 rouge \\b \\i \\ul \\fs16 \\cf2 tout "))
        << rtf.constData();

    QTextDocument back;
    readRtf(rtf, back);
    ASSERT_EQ(back.toPlainText(), doc.toPlainText());
    int pos = 0;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.text.toStdString());
        QTextCursor at(&back);
        at.setPosition(pos + 1); // the format of the character at pos
        const QTextCharFormat f = at.charFormat();
        EXPECT_EQ(f.font().weight() > QFont::Medium, r.bold);
        EXPECT_EQ(f.fontItalic(), r.italic);
        EXPECT_EQ(f.fontUnderline(), r.underline);
        EXPECT_EQ(f.fontPointSize(), r.points);
        if (r.colour.isValid())
            EXPECT_EQ(f.foreground().color(), r.colour);
        else
            EXPECT_EQ(f.foreground().style(), Qt::NoBrush);
        pos += r.text.size();
    }
}

// A table goes out as a table, row by row, and comes back as one, each cell with its
// paragraphs; pictures leave no trace; a page break starts the next paragraph on a new page.
TEST(RtfWriter, TablesPicturesAndPageBreaks) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("avant");
    c.insertImage("photo.png");
    QTextTable* t = c.insertTable(2, 3);
    const char* cells[2][3] = {{"année", "coulée", ""}, {"1902", "grande", "x"}};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 3; ++k)
            t->cellAt(r, k).firstCursorPosition().insertText(QString::fromUtf8(cells[r][k]));
    t->cellAt(1, 1).lastCursorPosition().insertBlock(); // two paragraphs in one cell
    t->cellAt(1, 1).lastCursorPosition().insertText("coulée");
    c.movePosition(QTextCursor::End);
    c.insertText("après");

    QTextDocument second;
    second.setPlainText("page deux");

    RtfWriter w;
    w.addDocument(doc);
    w.addPageBreak();
    w.addDocument(second);
    const QByteArray rtf = w.toRtf();
    EXPECT_FALSE(rtf.contains("\\u-4?")) << "the picture's placeholder";
    EXPECT_EQ(rtf.count("\\page"), 1);
    EXPECT_EQ(rtf.count("\\trowd"), 2) << rtf.toStdString();
    EXPECT_EQ(rtf.count("\\cell "), 6) << rtf.toStdString();
    EXPECT_EQ(rtf.count("\\row"), 2) << rtf.toStdString();

    QTextDocument back;
    readRtf(rtf, back);
    EXPECT_EQ(outsideTables(back), QStringList({"avant", "après", "page deux"}));
    const QTextTable* table = firstTable(back);
    ASSERT_NE(table, nullptr) << rtf.toStdString();
    EXPECT_EQ(tableCells(*table),
              (QList<QStringList>{{"année", "coulée", ""}, {"1902", "grande\ncoulée", "x"}}));
    EXPECT_EQ(back.lastBlock().blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(back.lastBlock().previous().blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_Auto);
}

// A range inside one cell is a piece of text; a range over two rows takes those rows whole,
// each cell cut to the range.
TEST(RtfWriter, RangesOfATable) {
    QTextDocument doc;
    doc.setHtml("<p>avant</p><table><tr><td>a1</td><td>b1</td></tr>"
                "<tr><td>a2</td><td>b2</td></tr><tr><td>a3</td><td>b3</td></tr></table>"
                "<p>après</p>");
    const QString plain = doc.toPlainText();
    const auto range = [&](const QString& first, const QString& last) {
        RtfWriter w;
        w.addDocument(doc, int(plain.indexOf(first)), int(plain.indexOf(last) + last.size()));
        return w.toRtf();
    };
    const QByteArray inside = range("b2", "b2");
    EXPECT_FALSE(inside.contains("\\trowd")) << inside.toStdString();
    EXPECT_EQ(readBack(inside), "b2");

    QTextDocument back;
    readRtf(range("1", "a2"), back);
    const QTextTable* table = firstTable(back);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(tableCells(*table), (QList<QStringList>{{"1", "b1"}, {"a2", ""}}));
}

// A list item goes out with its mark and comes back as an item of its list; a note call
// is raised and carries its note as a footnote.
TEST(RtfWriter, ListsAndNotes) {
    QTextDocument doc;
    doc.setHtml("<p>Texte<a href=\"ctx:note\"><sup>1</sup></a> et "
                "<a href=\"ctx:lien\">lien</a>.</p>"
                "<ul><li>un</li><li>deux</li></ul><ol><li>premier</li></ol><p>fin</p>");
    QTextDocument notes;
    notes.setHtml("<p>1. La <i>note</i> {\\par}.</p>");
    QStringList asked;
    RtfWriter w;
    w.addDocument(doc, 0, -1, [&](const QString& href) {
        asked << href;
        return href == "ctx:note" ? QTextDocumentFragment(&notes) : QTextDocumentFragment();
    });
    const QByteArray rtf = w.toRtf();
    EXPECT_EQ(asked, QStringList({"ctx:note", "ctx:lien"}));
    EXPECT_EQ(rtf.count("{\\footnote"), 1) << rtf.toStdString();
    EXPECT_EQ(rtf.count("{\\pntext"), 3) << rtf.toStdString();

    QTextDocument back;
    QStringList footnotes;
    readRtf(rtf, back, &footnotes);
    EXPECT_EQ(paragraphs(back), QStringList({"Texte1 et lien.", "un", "deux", "premier", "fin"}));
    EXPECT_EQ(footnotes, QStringList({"1. La note {\\par}."}));
    QTextBlock b = back.begin();
    const QTextCharFormat call = QTextCursor(back.find("1")).charFormat();
    EXPECT_EQ(call.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_FALSE(call.fontUnderline());
    b = b.next();
    ASSERT_NE(b.textList(), nullptr);
    EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(b.next().textList(), b.textList());
    ASSERT_NE(b.next().next().textList(), nullptr);
    EXPECT_EQ(b.next().next().textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(b.next().next().next().textList(), nullptr) << "after the list";
    EXPECT_EQ(back.lastBlock().textList(), nullptr);
}

TEST(RtfReader, ReadsCodePageBytesAndSkipsTablesAndDestinations) {
    const struct {
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"{\\rtf1\\ansi caf\\'e9 \\'80 \\'E0}", "café € à"},
        {"{\\rtf1\\ansi caf\xe9}", "café"}, // a raw byte of the code page
        {"{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times;}}{\\colortbl;\\red1\\green2\\blue3;}"
         "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Titre}{\\author Auteur}}"
         "{\\*\\generator G\\'e9n;}Texte}",
         "Texte"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt lien}} suite}", "lien suite"},
        {"{\\rtf1 a{\\*\\unknown {\\b caché}\\par}b}", "ab"},
        {"{\\rtf1 {\\pict\\pngblip 89504e47}image\\bin4 {}\\\\ fin}", "image fin"},
        {"{\\rtf1\\uc2 \\u233\\'e9\\'e9 x\\uc0\\u8364 y}", "é x€y"},
        {"{\\rtf1 un\\par deux\\line trois\\tab quatre\\~cinq}", "un\ndeux\ntrois\tquatre cinq"},
        {"{\\rtf1 a}b c", "a"},                           // nothing after the outermost group
        {"{\\rtf1 a}}}}", "a"},                           // closings without an opening
        {"{\\rtf1 a\\", "a"},                             // cut short
        {"{\\rtf1 a\\'e", "a"},                           // cut in a byte
        {"{\\rtf1 a\\u", "a"},                            // a word without its number
        {"{\\rtf1 a\\u-99999999999999999999? b}", "a b"}, // numbers out of range
        {"{\\rtf1 a\\u0? b}", "a b"},                     // a control character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf.toStdString());
        EXPECT_EQ(readBack(c.rtf), c.text);
    }
}

TEST(RtfReader, ShowsOtherDataAsPlainText) {
    const struct {
        QByteArray data;
        QString text;
    } cases[] = {
        {"Pas du RTF : {\\b gras}\n\\par", "Pas du RTF : {\\b gras}\n\\par"},
        {"caf\xc3\xa9", "café"},    // UTF-8
        {"caf\xe9 \x80", "café €"}, // not UTF-8: the code page
        {"{\\rtf", ""},             // the start of RTF and nothing more
        {"", ""},
        {"  \r\n{\\rtf1 espaces devant}", "espaces devant"},
        {QByteArray("a\0b\x90\tc\r\nd", 9), "ab\tc\nd"}, // controls show as nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        EXPECT_EQ(readBack(c.data), c.text);
    }
}

// Rows from other writers or broken ones: cells beyond those a row declares share its last
// one, a cell or a row out of any table loses no text, columns and rows per table are
// bounded, and a footnote within a footnote is part of it.
TEST(RtfReader, TablesAndNotesFromOtherWriters) {
    QTextDocument doc;
    readRtf("{\\rtf1 a\\par\\trowd\\cellx1000\\pard\\intbl b\\cell c\\cell\\row\\pard d}", doc);
    const QTextTable* table = firstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(tableCells(*table), (QList<QStringList>{{"bc"}}));
    EXPECT_EQ(outsideTables(doc), QStringList({"a", "d"}));

    for (const QByteArray rtf :
         {QByteArray("{\\rtf1 a\\cell b\\row c}"), QByteArray("{\\rtf1 a\\row b\\intbl c}")}) {
        SCOPED_TRACE(rtf.toStdString());
        EXPECT_EQ(readBack(rtf).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')), "abc");
    }

    QByteArray wide = "{\\rtf1\\trowd";
    for (int c = 0; c < 100; ++c)
        wide += "\\cellx" + QByteArray::number(100 * (c + 1));
    wide += "\\pard\\intbl ";
    for (int c = 0; c < 100; ++c)
        wide += QByteArray::number(c) + "\\cell ";
    wide += "\\row}";
    readRtf(wide, doc);
    table = firstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 63);
    EXPECT_TRUE(table->cellAt(0, 62).firstCursorPosition().block().text().endsWith("9899"));

    QByteArray tall = "{\\rtf1 ";
    for (int r = 0; r < 300; ++r)
        tall += "\\trowd\\cellx100\\pard\\intbl " + QByteArray::number(r) + "\\cell\\row ";
    tall += "}";
    readRtf(tall, doc);
    QList<int> rows;
    int cells = 0;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) {
            rows << t->rows();
            cells += t->rows() * t->columns();
        }
    EXPECT_EQ(rows, QList<int>({256, 44}));
    EXPECT_EQ(cells, 300);

    QStringList notes;
    readRtf("{\\rtf1 a{\\footnote\\pard\\plain x{\\footnote y}\\par z}b{\\footnote}}", doc, &notes);
    EXPECT_EQ(doc.toPlainText(), "ab");
    EXPECT_EQ(notes, QStringList({"xy\nz"}));
}

// Groups nested 100,000 deep, closed or not: read in linear time, without a deep call
// stack, the text of the groups within the bound kept with its formatting.
TEST(RtfReader, DeepNestingIsBoundedAndQuick) {
    const int depth = 100000;
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed);
        const auto nested = [closed](int d) {
            QByteArray rtf = "{\\rtf1 {{{\\b gras}}} ";
            rtf += QByteArray(d, '{') + "profond";
            if (closed)
                rtf += QByteArray(d, '}') + " fin}";
            return rtf;
        };
        const QByteArray rtf = nested(depth), quarter = nested(depth / 4);
        QTextDocument doc;
        const qint64 from = testing_support::processorNs();
        readRtf(rtf, doc);
        const qint64 processor = testing_support::processorNs() - from;
        EXPECT_LT(testing_support::growthOverAQuarter(
                      [&](int d) {
                          QTextDocument again;
                          readRtf(d == depth ? rtf : quarter, again);
                      },
                      depth, processor),
                  testing_support::kLinearGrowthBound);
        EXPECT_EQ(doc.toPlainText(), closed ? "gras  fin" : "gras ");
        QTextCursor c(&doc);
        c.setPosition(1);
        EXPECT_TRUE(c.charFormat().font().bold());
        // The formatting of the text after the groups is the one before them.
        c.movePosition(QTextCursor::End);
        EXPECT_FALSE(c.charFormat().font().bold());
    }
}
