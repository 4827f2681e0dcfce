#pragma once
// How the viewer cuts a long paragraph for its layout, known also to whatever writes a
// viewer's text out (copy, export): it needs no widget.

#include <QTextFormat>

namespace outside {

// The text layout lays a paragraph out whole before it shows any of it: a paragraph of
// megabytes would hold the window for seconds at its opening, where a text of many
// paragraphs is laid out a few at a time, as it is shown. A paragraph past this many
// characters is cut at word breaks into blocks that read as one: no space between them, the
// first line's indent on the first only, all inside the paragraph's list item. Articles keep
// their paragraphs whole: the longest of the sample has some 400 characters, of the
// synthetic corpus some 1,100; an encyclopedia's longest, a few thousand.
inline constexpr int kParagraphPiece = 16384;
// The block property that marks a block continuing the paragraph of the block before it: the
// break between them is no paragraph's end, and neither a copy nor an export has it.
inline constexpr int kContinuesParagraph = QTextFormat::UserProperty + 1;

} // namespace outside
