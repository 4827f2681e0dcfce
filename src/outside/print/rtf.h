#pragma once
// The RTF the program writes and reads: {\rtf1\ansi\ansicpg1252\deff0 with a font table
// and a colour table, \b \b0 \i \i0 \ul \ulnone \super \sub \nosupersub \fsN \cfN \par
// \line \tab \page, \uc1 once and \uN? for every character above 127; tables as rows
// (\trowd \cellxN ... \pard\intbl ... \cell ... \row), list items as \pard with a
// {\pntext} mark and a {\*\pn} description, notes as {\footnote}. Texts are escaped so
// that no character of a text becomes a control word or a group.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QVector>
#include <QtGui/qrgb.h>
#include <functional>

class QFont;
class QTextBlock;
class QTextDocument;
class QTextTable;

namespace outside {

// A text as RTF text: \ \{ \} escaped, \uN? above 127 (N negative above 32767, two for
// a character beyond the basic plane), tab as \tab, line breaks as \line, other control
// characters left out.
QByteArray rtfEscape(const QString& text);

// Reads RTF of that subset (also \'hh in code page 1252) into doc: character formatting,
// tables, and bulleted and numbered list items; font, colour and info tables and \*
// destinations are skipped, nesting is bounded. Footnotes are no part of the text: their
// plain text goes to footnotes when given, one entry each in order, paragraphs separated
// by \n. Data that is not RTF is shown as plain text.
void readRtf(const QByteArray& data, QTextDocument& doc, QStringList* footnotes = nullptr);

// Gathers paragraphs (and the colours they use) into one RTF file: the header with its
// font and colour tables can only be written once every text has been seen.
class RtfWriter {
public:
    // The note a link calls (href as the document holds it); empty when it calls none.
    using NoteOfLink = std::function<QTextDocumentFragment(const QString& href)>;

    // fontFamily: the font of the file's only font entry.
    explicit RtfWriter(const QString& fontFamily = QStringLiteral("Arial"));

    // One bold paragraph in the size of font.
    void addBoldParagraph(const QString& text, const QFont& font);
    // The paragraphs of doc between positions from and to (to < 0: its end), with their
    // bold, italic, underline, raised or lowered text, size and colour; tables as tables
    // (a range inside one cell as plain paragraphs), list items as list items; pictures
    // are left out. A link noteOf knows as a note call loses its link's underline and
    // colour, and its note follows it as a footnote. Nothing when the range holds no paragraph.
    void addDocument(const QTextDocument& doc, int from = 0, int to = -1,
                     const NoteOfLink& noteOf = {});
    // The next paragraph starts a new page (none before the first one).
    void addPageBreak() { m_pageBreak = m_started; }
    bool isEmpty() const { return !m_started; }
    // The whole file.
    QByteArray toRtf() const;

private:
    struct Format {
        bool bold = false, italic = false, underline = false;
        int raised = 0;      // 1 superscript, -1 subscript
        int halfPoints = -1; // -1: not written yet
        int colour = 0;      // index in the colour table, 0 the automatic colour
        bool operator==(const Format&) const = default;
    };
    // Ends the paragraph written last and starts block's (an invalid block: a plain one).
    void startParagraph(const QTextBlock& block);
    void writeBlocks(const QTextDocument& doc, int from, int to, bool toEnd,
                     const NoteOfLink& noteOf);
    void writeTable(const QTextTable& table, int from, int to, bool toEnd,
                    const NoteOfLink& noteOf);
    void writeFootnote(const QTextDocumentFragment& note);
    void setFormat(const Format& f);
    int colourIndex(QRgb rgb);

    QByteArray m_fontFamily;
    QByteArray m_body;
    QVector<QRgb> m_colours; // entries 1..n
    QHash<QRgb, int> m_colourIndex;
    Format m_format; // what the body written so far has switched on
    bool m_started = false;
    bool m_pageBreak = false;
    // The paragraph written last was a list item or ended a table row: the next one
    // starts with fresh paragraph properties.
    bool m_pard = false;
    bool m_afterRow = false; // \row ended the last paragraph
    bool m_inCell = false;
    bool m_cellFresh = false; // nothing written in the current cell yet
};

} // namespace outside
