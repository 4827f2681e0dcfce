#include "host/fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSet>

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

namespace {

QSet<QString>& preparedFonts() {
    static QSet<QString> prepared;
    return prepared;
}

} // namespace

bool glyphsPrepared(const QFont& font) {
    return preparedFonts().contains(font.key());
}

void prepareGlyphs(const QFont& font) {
    if (glyphsPrepared(font))
        return;
    preparedFonts().insert(font.key());
    static const QStringList kSample = {
        QStringLiteral("abcdefghijklmnopqrstuvwxyz 0123456789"),
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ .,;:!?«»()[]"),
        QStringLiteral("àâäçéèêëîïôöùûüÿœæ '’\"-–—/%°+=*&…"),
        QStringLiteral("ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ"),
    };
    const QFontMetrics metrics(font);
    // Wide enough for each piece whole: glyphs off the surface might be skipped. The format
    // is the one the window's back store paints in, where the glyphs are cached alike.
    QImage surface(1024, metrics.height() + 2, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&surface);
    p.setFont(font);
    for (const QString& piece : kSample)
        p.drawText(QPointF(0, metrics.ascent()), piece);
}

} // namespace host
