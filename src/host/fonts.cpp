#include "host/fonts.h"

#include <QFont>

namespace host {

const std::vector<std::pair<QString, QStringList>>& designFontFamilies() {
    static const std::vector<std::pair<QString, QStringList>> families = {
        // Same advance widths, glyph for glyph.
        {QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif")}},
        {QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono")}},
        // A bitmap font whose 8-point cell is 11 pixels of em and whose letters are narrower
        // than Arial's at that size: a narrow grotesque at the same point size sets the
        // design's captions at their width.
        {QStringLiteral("MS Sans Serif"),
         {QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Liberation Sans Narrow"),
          QStringLiteral("DejaVu Sans Condensed")}},
        {QStringLiteral("Arial Narrow"),
         {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Nimbus Sans Narrow")}},
        // The wide screen sans and its narrower sibling.
        {QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans Condensed")}},
        {QStringLiteral("Lucida Console"), {QStringLiteral("DejaVu Sans Mono")}},
    };
    return families;
}

void installDesignFonts() {
    for (const auto& [design, installed] : designFontFamilies()) {
        QFont::removeSubstitutions(design);
        QFont::insertSubstitutions(design, installed);
    }
}

} // namespace host
