#pragma once
// The RTF the program writes and reads: {\rtf1\ansi\ansicpg1252\deff0 with a font table
// and a colour table, \b \b0 \i \i0 \ul \ulnone \fsN \cfN \par \line \tab \page, \uc1 once
// and \uN? for every character above 127. Texts are escaped so that no character of a
// text becomes a control word or a group.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>
#include <QtGui/qrgb.h>

class QFont;
class QTextDocument;

namespace outside {

// A text as RTF text: \ \{ \} escaped, \uN? above 127 (N negative above 32767, two for
// a character beyond the basic plane), tab as \tab, line breaks as \line, other control
// characters left out.
QByteArray rtfEscape(const QString& text);

// Reads RTF of that subset (also \'hh in code page 1252) into doc, formatting only:
// font, colour and info tables and \* destinations are skipped, nesting is bounded.
// Data that is not RTF is shown as plain text.
void readRtf(const QByteArray& data, QTextDocument& doc);

// Gathers paragraphs (and the colours they use) into one RTF file: the header with its
// font and colour tables can only be written once every text has been seen.
class RtfWriter {
public:
    // fontFamily: the font of the file's only font entry.
    explicit RtfWriter(const QString& fontFamily = QStringLiteral("Arial"));

    // One bold paragraph in the size of font.
    void addBoldParagraph(const QString& text, const QFont& font);
    // The paragraphs of doc between positions from and to (to < 0: its end), with their
    // bold, italic, underline, size and colour; pictures are left out, table cells are
    // separated by tabs and each table row is a paragraph. Nothing when the range holds
    // no paragraph.
    void addDocument(const QTextDocument& doc, int from = 0, int to = -1);
    // The next paragraph starts a new page (none before the first one).
    void addPageBreak() { m_pageBreak = m_started; }
    bool isEmpty() const { return !m_started; }
    // The whole file.
    QByteArray toRtf() const;

private:
    struct Format {
        bool bold = false, italic = false, underline = false;
        int halfPoints = -1; // -1: not written yet
        int colour = 0;      // index in the colour table, 0 the automatic colour
        bool operator==(const Format&) const = default;
    };
    enum class Break { Paragraph, Line, Cell };
    void startParagraph(Break kind);
    void setFormat(const Format& f);
    int colourIndex(QRgb rgb);

    QByteArray m_fontFamily;
    QByteArray m_body;
    QVector<QRgb> m_colours; // entries 1..n
    QHash<QRgb, int> m_colourIndex;
    Format m_format; // what the body written so far has switched on
    bool m_started = false;
    bool m_pageBreak = false;
};

} // namespace outside
