#pragma once
// The window designs name the fonts of the system they were drawn on (Arial, MS Sans Serif,
// Verdana, Tahoma...). None of them is installed here, and the fonts the system would pick
// instead are wider: captions then overflow the widths the designs give them. Each design
// family is mapped once, at start, to an installed family of the same metrics.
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

} // namespace host
