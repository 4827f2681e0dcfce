#include "host/fonts.h"
#include "support/testing.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

// Every family of the window designs is drawn with one of its mapped families, never with
// whatever wider sans the system would choose.
TEST(DesignFonts, EveryDesignFamilyIsDrawnInItsMappedFamily) {
    for (const auto& [design, installed] : host::designFontFamilies()) {
        QFont f(design);
        f.setPointSizeF(8.25);
        const QString drawn = QFontInfo(f).family();
        bool mapped = false;
        for (const QString& family : installed)
            mapped = mapped || drawn.startsWith(family);
        EXPECT_TRUE(mapped) << design.toStdString() << " is drawn in " << drawn.toStdString();
    }
}

// The 8-point sans of the designs sets a long caption no wider than the design's own
// letters do (about 88 pixels for this one), so that it fits the buttons drawn around it.
TEST(DesignFonts, DesignSansKeepsTheDesignWidths) {
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(8.25);
    const qreal w = QFontMetricsF(sans).horizontalAdvance(QStringLiteral("Préciser la recherche"));
    EXPECT_LE(w, 95.0);
    EXPECT_GE(w, 75.0);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    EXPECT_NEAR(QFontMetricsF(arial).horizontalAdvance(QStringLiteral("Mes archives")), 64.7, 1.0);
}
