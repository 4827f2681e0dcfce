#pragma once
// The window designs name the fonts of the system they were drawn on (Arial, MS Sans Serif,
// Verdana, Tahoma...). None of them is installed here, and the fonts the system would pick
// instead are wider: captions then overflow the widths the designs give them. Each design
// family is mapped once, at start, to an installed family of the same metrics.
#include <QFont>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace host {

// The design families and, for each, the installed families to use, best first.
const std::vector<std::pair<QString, QStringList>>& designFontFamilies();

// Makes every font asked by a design family's name come from its mapped family. Safe to call
// more than once.
void installDesignFonts();

// Draws the letters, figures and signs of French text in font, off screen: the font's file,
// its shaping and its glyphs are then ready for the first paint that uses it, which would
// otherwise pay for them on the window's thread. Costs a few milliseconds the first time
// for a font, nothing after. On the window's thread only.
void prepareGlyphs(const QFont& font);
// Whether prepareGlyphs has readied font (the same family, size, weight and style).
bool glyphsPrepared(const QFont& font);

} // namespace host
