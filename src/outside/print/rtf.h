#pragma once
// The RTF the program writes and reads: {\rtf1\ansi\ansicpg1252\deff0 with a font table
// and a colour table, \b \b0 \i \i0 \ul \ulnone \fsN \cfN \par \line \tab \page, \uc1 once
// and \uN? for every character above 127. Texts are escaped so that no character of a
// text becomes a control word or a group.
#include <QByteArray>
#include <QString>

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

} // namespace outside
