#pragma once
// The plain text of a topic's HTML, as the viewer shows it. Anchor offsets and search
// hits of the content base count UTF-16 code units in this text, so the base writer
// and the text engine both derive it through this one function.
#include <QString>

namespace outside {

// Tags dropped (script and style with their content), entities decoded (named ones
// of HTML 4 Latin-1 and &#N; / &#xH;), runs of blanks collapsed to one space, a block
// element (p, div, h1..h6, li, tr, table, ul, ol, blockquote, pre, hr) or <br> ends
// the line with "\n"; a non-breaking space reads as a space; no blank at the start or
// the end of a line.
QString plainTextOfHtml(const QString& html);

// The usual heading of a topic: its document's title as a first-level heading. The base
// stores such a heading as '' (the title is in the document's row): the writer and the
// reader make it through this one function.
QString titleHeading(const QString& title);

} // namespace outside
