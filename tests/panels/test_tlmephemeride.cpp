// The almanac panel on a small base of chronology entries: its layout and stored colours,
// the day changed by the date label, the entries stepped through, the media picture and
// legend, the quote of the day, and its look.
#include "controls/tlmsimplebutton.h"
#include "core/docaddress.h"
#include "core/mainmodule.h"
#include "host/colors.h"
#include "host/form.h"
#include "host/propertybag.h"
#include "host/units.h"
#include "listcontrols/tlmpicture.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/textengine/medview.h"
#include "panels/ephemeridefixture.h"
#include "panels/tlmephemeride.h"
#include "support/errorlog.h"
#include "support/testing.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QtMath>
#include <gtest/gtest.h>
#include <utility>

using namespace ephem_test;

namespace {

class Almanac : public EphemerideBase {
protected:
    // A panel of the main window's size, shown.
    std::unique_ptr<tlmEphemeride> makePanel(int height = 542) {
        auto panel = std::make_unique<tlmEphemeride>();
        panel->resize(218, height);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel;
    }
    static qint32 shownId(const tlmEphemeride& p) { return p.Document() ? p.Document()->ID() : -1; }
};

QString dayText(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("d/M/yyyy")) : QStringLiteral("none");
}

} // namespace

// The five stored properties read back at their defaults, and written back as nothing.
TEST_F(Almanac, StartsAsAStoredLayoutWithoutValuesReadsIt) {
    tlmEphemeride panel;
    EXPECT_EQ(panel.UsefulHeight(), 540);
    EXPECT_EQ(panel.FillColor(), 0x593302u);
    EXPECT_EQ(panel.BackColor(), 0x7D5214u);
    EXPECT_EQ(panel.ForeColor(), 0xEFDED6u);
    EXPECT_EQ(panel.BorderColor(), 0xC29484u);
    EXPECT_EQ(panel.lblDate->palette().color(QPalette::WindowText), host::toQColor(0xEFDED6));
    EXPECT_EQ(panel.mvText->BackColorScrolling(), 0x7D5214u);
    EXPECT_EQ(panel.mvText->TextColour41(), 0xEFDED6u);
    EXPECT_EQ(panel.cmdLinks->BackColorDisabled(), 0x7D5214u);
    EXPECT_EQ(panel.picMedia->BackColor(), 0x7D5214u);
    host::PropertyBag written;
    panel.WriteProperties(written);
    EXPECT_TRUE(written.isEmpty()) << written.toText().toStdString();

    host::PropertyBag stored;
    stored.write(QStringLiteral("UsefulHeight"), 600);
    stored.write(QStringLiteral("ForeColor"), QVariant::fromValue<quint32>(0x00FFFF));
    stored.write(QStringLiteral("BorderColor"), QVariant::fromValue<quint32>(0x0000FF));
    panel.resize(218, 620);
    panel.ReadProperties(stored);
    EXPECT_EQ(panel.UsefulHeight(), 600);
    EXPECT_EQ(panel.mvText->height(), 600 - 155 - 208);
    EXPECT_EQ(panel.lblLegend->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    host::PropertyBag again;
    panel.WriteProperties(again);
    EXPECT_EQ(again, stored);
}

TEST_F(Almanac, ConstituentsSitAtTheirPlaces) {
    auto panel = makePanel();
    const int dateTop = 139 + (32 - panel->lblDate->height()) / 2;
    const struct {
        const char* name;
        QWidget* w;
        QRect rect;
    } cases[] = {
        {"picEphemeride", panel->picEphemeride, QRect(12, 119, 61, 14)},
        {"frmFond", panel->frmFond, QRect(0, 172, 217, 36)},
        {"picFond", panel->picFond, QRect(0, 0, 217, 36)},
        {"cmdPrevious", panel->cmdPrevious, QRect(10, 6, 18, 16)},
        {"cmdNext", panel->cmdNext, QRect(189, 6, 18, 16)},
        {"cmdLinks", panel->cmdLinks, QRect(193, 146, 18, 19)},
        {"mvText", panel->mvText, QRect(3, 208, 212, 177)},
        {"picMedia", panel->picMedia, QRect(39, 404, 140, 96)},
        {"frmFortune", panel->frmFortune, QRect(0, 174, 217, 366)},
        {"lblFortune", panel->lblFortune, QRect(3, 0, 213, 366)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.w->geometry(), c.rect) << c.name;
    EXPECT_NEAR(panel->lblDate->y(), dateTop, 1);
    EXPECT_EQ(panel->lblDate->x(), 12);
    EXPECT_EQ(panel->picType->size(), QSize(16, 16));
    EXPECT_EQ(panel->picType->y(), 520);
    EXPECT_EQ(panel->lblDate->textFormat(), Qt::PlainText);
    EXPECT_EQ(panel->lblLegend->textFormat(), Qt::PlainText);
    EXPECT_EQ(panel->lblFortune->textFormat(), Qt::PlainText);
    EXPECT_FALSE(panel->picMedia->menu());
    EXPECT_TRUE(panel->picMedia->Stretch());

    // The same height again lays nothing out; another one does.
    panel->mvText->resize(50, 50);
    panel->setUsefulHeight(540);
    EXPECT_EQ(panel->mvText->size(), QSize(50, 50));
    panel->setUsefulHeight(500);
    EXPECT_EQ(panel->mvText->size(), QSize(212, 500 - 155 - 208));
    EXPECT_EQ(panel->picMedia->y(), 500 - 88 - 48);
}

// Today's first entry, through the viewer's first relocation, without a message.
TEST_F(Almanac, ShowsTodaysFirstEntryWithoutAMessage) {
    auto panel = makePanel();
    EXPECT_EQ(panel->Date(), QDate(2000, 7, 14));
    EXPECT_EQ(shownId(*panel), Bastille);
    EXPECT_EQ(panel->Index(), 0);
    EXPECT_EQ(panel->lblDate->text(), QStringLiteral("14 juillet 1789"));
    EXPECT_EQ(panel->mvText->Context(), DocContextString(Bastille, 0));
    EXPECT_EQ(panel->mvText->TitlePath(), g_ContentBase->TitlePath());
    EXPECT_TRUE(panel->cmdLinks->Enabled());
    ASSERT_NE(panel->Media(), nullptr);
    EXPECT_EQ(panel->Media()->ID(), Picture);
    ASSERT_TRUE(panel->picMedia->picture().has_value());
    EXPECT_EQ(panel->picMedia->picture()->toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(panel->lblLegend->text(), QStringLiteral("Prise de la Bastille"));
    EXPECT_EQ(host::toolTipText(panel->lblLegend), QStringLiteral("Prise de la Bastille"));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join('|').toStdString();
    EXPECT_EQ(shown.runner.count(), 0);
}

// A press on the date label changes the day, in the calendar of 2000.
TEST_F(Almanac, TheDateLabelStepsThroughTheDaysOf2000) {
    const struct {
        QDate from; // invalid: no day loaded yet
        Qt::MouseButton button;
        QDate to;
        qint32 id;
    } cases[] = {
        {QDate(2000, 12, 31), Qt::LeftButton, QDate(2000, 1, 1), NewYear},
        {QDate(2000, 1, 1), Qt::RightButton, QDate(2000, 12, 31), NewYearsEve},
        {QDate(2000, 2, 28), Qt::LeftButton, QDate(2000, 2, 29), Feb29},
        {QDate(2000, 2, 29), Qt::RightButton, QDate(2000, 2, 28), Feb28},
        {QDate(2000, 7, 14), Qt::MiddleButton, QDate(2000, 1, 1), NewYear},
        {QDate(2000, 3, 12), Qt::MiddleButton, QDate(2000, 1, 1), NewYear},
        {QDate(), Qt::LeftButton, QDate(2000, 1, 1), NewYear},
        {QDate(), Qt::RightButton, QDate(2000, 1, 1), NewYear},
        {QDate(), Qt::MiddleButton, QDate(2000, 1, 1), NewYear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            (dayText(c.from) + QStringLiteral(" button %1").arg(int(c.button))).toStdString());
        std::unique_ptr<tlmEphemeride> panel;
        if (c.from.isValid()) {
            panel = makePanel();
            panel->SetDate(c.from.day(), c.from.month());
            ASSERT_EQ(panel->Date(), c.from);
        } else {
            // Made while no base was open: no day yet.
            const auto base = std::exchange(g_ContentBase, nullptr);
            panel = makePanel();
            g_ContentBase = base;
            ASSERT_FALSE(panel->Date().isValid());
        }
        QTest::mousePress(panel->lblDate, c.button, {}, QPoint(2, 2));
        QTest::mouseRelease(panel->lblDate, c.button, {}, QPoint(2, 2));
        EXPECT_EQ(panel->Date(), c.to);
        EXPECT_EQ(shownId(*panel), c.id);
        EXPECT_EQ(panel->lblDate->text(), panel->Document()->Title());
    }
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join('|').toStdString();
}

TEST_F(Almanac, EntryButtonsFollowThePlaceInTheDay) {
    auto panel = makePanel();
    const struct {
        const char* step;
        tlmSimpleButton* click; // nullptr: SetDate(day, month)
        int day, month;
        qint32 id;
        bool previous, next;
    } steps[] = {
        {"today", nullptr, 14, 7, Bastille, false, true},
        {"next", panel->cmdNext, 0, 0, Federation, true, true},
        {"next", panel->cmdNext, 0, 0, July1880, true, false},
        {"previous", panel->cmdPrevious, 0, 0, Federation, true, true},
        {"single entry", nullptr, 1, 1, NewYear, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.click)
            QTest::mouseClick(s.click, Qt::LeftButton, {}, QPoint(9, 8));
        else
            panel->SetDate(s.day, s.month);
        EXPECT_EQ(shownId(*panel), s.id);
        EXPECT_EQ(panel->mvText->Context(), DocContextString(s.id, 0));
        EXPECT_EQ(panel->cmdPrevious->Enabled(), s.previous);
        EXPECT_EQ(panel->cmdNext->Enabled(), s.next);
    }
    // Out of range, nothing changes.
    for (qint32 i : {-1, 1, 5}) {
        panel->SetDocument(i);
        EXPECT_EQ(shownId(*panel), NewYear);
    }
    tlmEphemeride unloaded;
    EXPECT_NO_THROW(unloaded.SetDocument(0));
}

// Mode 1: the date without its year, no entry buttons, the quote of the day; a new mode
// reloads the default day.
TEST_F(Almanac, QuoteModeShowsTheDayWithoutItsYear) {
    clock.setNow(QDateTime(QDate(2001, 3, 12), QTime(9, 0)));
    auto panel = makePanel();
    panel->SetDate(1, 1);
    panel->setMode(1);
    EXPECT_EQ(panel->Date(), QDate(2000, 3, 12));
    EXPECT_EQ(shownId(*panel), March12a);
    EXPECT_EQ(panel->lblDate->text(), QStringLiteral("12 mars "));
    EXPECT_FALSE(panel->cmdPrevious->Enabled());
    EXPECT_FALSE(panel->cmdNext->Enabled());
    for (QWidget* w :
         {static_cast<QWidget*>(panel->mvText), static_cast<QWidget*>(panel->picMedia),
          static_cast<QWidget*>(panel->cmdLinks), static_cast<QWidget*>(panel->lblLegend),
          static_cast<QWidget*>(panel->picType)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(panel->frmFortune->isHidden());
    EXPECT_FALSE(panel->lblFortune->isHidden());

    panel->SetDate(31, 12);
    panel->setMode(0);
    EXPECT_EQ(panel->Date(), QDate(2000, 3, 12));
    EXPECT_EQ(panel->lblDate->text(), QStringLiteral("12 mars 1945"));
    EXPECT_TRUE(panel->cmdNext->Enabled());
    EXPECT_FALSE(panel->mvText->isHidden());
    EXPECT_TRUE(panel->frmFortune->isHidden());
}

// The quote of 1 March is the quote root + 60; "#" breaks the line; a day without a quote
// leaves the quote shown; the quote is the day's, whether its entry has media or not.
TEST_F(Almanac, QuoteOfTheDayComesFromTheRootPlusTheDayOfTheYear) {
    clock.setNow(QDateTime(QDate(2001, 3, 1), QTime(9, 0)));
    auto panel = makePanel();
    panel->setMode(1);
    EXPECT_EQ(shownId(*panel), March1);
    EXPECT_EQ(panel->lblFortune->text(), QStringLiteral("Première ligne\nSeconde ligne"));
    EXPECT_FALSE(panel->lblFortune->text().contains(QLatin1Char('#')));
    panel->SetDate(14, 7); // no quote for that day
    EXPECT_EQ(shownId(*panel), Bastille);
    EXPECT_EQ(panel->lblFortune->text(), QStringLiteral("Première ligne\nSeconde ligne"));
    panel->SetDate(1, 1);
    EXPECT_EQ(panel->lblFortune->text(), QStringLiteral("Premier jour\nde l'an"));
    panel->SetDate(28, 2); // an entry without media
    EXPECT_EQ(shownId(*panel), Feb28);
    EXPECT_EQ(panel->lblFortune->text(), QStringLiteral("Veille de mars"));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join('|').toStdString();
}

// An entry without media shows no picture and no legend, and nothing opens where they were.
TEST_F(Almanac, AnEntryWithoutMediaShowsNoPictureNorLegend) {
    auto panel = makePanel();
    QList<qint32> opened, links;
    QObject::connect(panel.get(), &tlmEphemeride::GoDocument,
                     [&](const std::shared_ptr<outside::Document>& d) { opened << d->ID(); });
    QObject::connect(panel.get(), &tlmEphemeride::LinksClicked,
                     [&](const std::shared_ptr<outside::Document>& d) { links << d->ID(); });
    const auto clickAll = [&] {
        QTest::mouseDClick(panel->picMedia, Qt::LeftButton, {}, QPoint(70, 48));
        QTest::mouseClick(panel->lblLegend, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseClick(panel->picType, Qt::LeftButton, {}, QPoint(8, 8));
        QTest::mouseClick(panel->cmdLinks, Qt::LeftButton, {}, QPoint(9, 9));
    };
    clickAll();
    EXPECT_EQ(opened, (QList<qint32>{Picture, Picture, Picture}));
    EXPECT_EQ(links, (QList<qint32>{Bastille}));

    opened.clear();
    links.clear();
    QTest::mouseClick(panel->cmdNext, Qt::LeftButton, {}, QPoint(9, 8));
    ASSERT_EQ(shownId(*panel), Federation);
    EXPECT_EQ(panel->Media(), nullptr);
    EXPECT_FALSE(panel->picMedia->picture().has_value());
    EXPECT_EQ(panel->lblLegend->text(), QString());
    EXPECT_EQ(host::toolTipText(panel->lblLegend), QString());
    clickAll();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(links, (QList<qint32>{Federation}));

    // A media document without a thumbnail: no picture, its own legend.
    QTest::mouseClick(panel->cmdNext, Qt::LeftButton, {}, QPoint(9, 8));
    ASSERT_EQ(shownId(*panel), July1880);
    EXPECT_FALSE(panel->picMedia->picture().has_value());
    EXPECT_EQ(panel->lblLegend->text(), QStringLiteral("Fête nationale (film)"));
    opened.clear();
    QTest::mouseClick(panel->lblLegend, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(panel->lblLegend, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(opened, (QList<qint32>{Video}));
}

// A failure in what the links button starts is reported once, under the button's name and
// event as every handler of the window names its own, and the panel stays.
TEST_F(Almanac, AFailureBehindTheLinksButtonIsReportedUnderItsName) {
    auto panel = makePanel();
    testing_support::ErrorLog log;
    QObject::connect(panel.get(), &tlmEphemeride::LinksClicked,
                     [](const std::shared_ptr<outside::Document>&) {
                         throw host::Error(host::makeErrorNumber(29001), QStringLiteral("absent"));
                     });
    QTest::mouseClick(panel->cmdLinks, Qt::LeftButton, {}, QPoint(9, 9));
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_EQ(log.errors[0].source(), QStringLiteral("cmdLinks.Click"));
    EXPECT_TRUE(panel->isVisible());
}

// A legend that fits is whole and centred with its icon; a longer one is cut to the room
// and ends in "...", its tool tip keeping the whole title.
TEST_F(Almanac, FitLegendCutsAndCentresTheLegend) {
    auto panel = makePanel();
    const QFontMetrics fm(panel->lblLegend->font());
    const int room = 218 - 6 - 16 - 1;
    const struct {
        int day, month;
        QString title;
        bool cut;
    } cases[] = {
        {14, 7, QStringLiteral("Prise de la Bastille"), false},
        {1, 3, kLongTitle, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        panel->SetDate(c.day, c.month);
        const QString text = panel->lblLegend->text();
        EXPECT_EQ(host::toolTipText(panel->lblLegend), c.title);
        if (c.cut) {
            ASSERT_TRUE(text.endsWith(QStringLiteral("...")));
            const QString kept = text.chopped(3);
            EXPECT_TRUE(c.title.startsWith(kept));
            EXPECT_LT(fm.horizontalAdvance(kept),
                      room - fm.horizontalAdvance(QStringLiteral("...")));
            // One more character would not have been dropped.
            EXPECT_GE(fm.horizontalAdvance(c.title.left(kept.size() + 1)),
                      room - fm.horizontalAdvance(QStringLiteral("...")));
        } else {
            EXPECT_EQ(text, c.title);
        }
        const int left = host::roundHalfEven((218 - (fm.horizontalAdvance(text) + 16)) / 2.0);
        EXPECT_EQ(panel->picType->x(), left);
        EXPECT_EQ(panel->lblLegend->x(), left + 17);
    }
}

// A date too long for its cell is written smaller and shows whole, centred in its band;
// a date that fits keeps the design size, and the next one of a day comes back to it.
TEST_F(Almanac, ALongDateShowsWholeInItsCell) {
    auto panel = makePanel();
    const QRect cell(0, 139, 218 - 32, 32); // left of the links button, in the date band
    const struct {
        int day, month;
        QString date;
        bool smaller;
    } cases[] = {
        {14, 7, QStringLiteral("14 juillet 1789"), false},
        {14, 12, QStringLiteral("14 décembre 2451 av. J.-C."), true},
        {31, 12, QStringLiteral("31 décembre 1999"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toStdString());
        panel->SetDate(c.day, c.month);
        QLabel* date = panel->lblDate;
        ASSERT_EQ(date->text(), c.date);
        const QFontMetricsF fm(date->font(), date);
        const QRect drawn(date->pos(),
                          QSize(qCeil(fm.horizontalAdvance(c.date)), qCeil(fm.height())));
        EXPECT_TRUE(cell.contains(drawn))
            << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
        EXPECT_LE(fm.horizontalAdvance(c.date), date->width());
        EXPECT_EQ(date->font().pointSizeF() < 12, c.smaller) << date->font().pointSizeF();
        EXPECT_GE(date->font().pointSizeF(), 7);
        EXPECT_TRUE(date->font().bold());
        EXPECT_NEAR(date->y() + date->height() / 2.0, 139 + 16, 1);
    }
}

// A day without entries (a base without dated entries) empties the viewer, the date and
// the legend and disables the links button.
TEST_F(Almanac, AnEmptyDayEmptiesTheTextDateAndLegend) {
    auto panel = makePanel();
    ASSERT_EQ(shownId(*panel), Bastille);
    QTemporaryDir undated;
    buildUndatedBase(undated.path());
    g_ContentBase = std::make_shared<outside::ContentBase>(undated.path());
    panel->SetDate(14, 7);
    EXPECT_EQ(panel->Date(), QDate(2000, 7, 14));
    ASSERT_NE(panel->Day(), nullptr);
    EXPECT_EQ(panel->Day()->Count(), 0);
    EXPECT_EQ(panel->mvText->Topic(), 0);
    EXPECT_EQ(panel->lblDate->text(), QString());
    EXPECT_EQ(panel->lblLegend->text(), QString());
    EXPECT_EQ(host::toolTipText(panel->lblLegend), QString());
    EXPECT_FALSE(panel->cmdLinks->Enabled());
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join('|').toStdString();

    // Without a base nothing happens.
    g_ContentBase.reset();
    panel->SetDate(1, 1);
    EXPECT_EQ(panel->Date(), QDate(2000, 7, 14));
}

// An entry whose text the base lacks: one message, and the method stops at that step.
TEST_F(Almanac, AStepThatStillFailsEndsTheMethod) {
    auto panel = makePanel();
    panel->SetDate(20, 8);
    EXPECT_EQ(panel->Date(), QDate(2000, 8, 20));
    EXPECT_EQ(shownId(*panel), NoText);
    EXPECT_EQ(shown.runner.count(), 1);
    EXPECT_EQ(panel->lblDate->text(), QStringLiteral("14 juillet 1789")); // never reached
    EXPECT_EQ(panel->Media()->ID(), Picture);
}

TEST_F(Almanac, ViewerZoomFollowsTheScreensTwipsPerPixel) {
    const struct {
        int twips;
        int zoom;
    } cases[] = {{15, 75}, {12, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twips);
        host::TwipsPerPixelOverride tpp(c.twips, c.twips);
        tlmEphemeride panel;
        EXPECT_EQ(shownId(panel), Bastille);
        EXPECT_EQ(panel.mvText->Zoom(), c.zoom);
        EXPECT_FALSE(panel.mvText->Option21());
        EXPECT_FALSE(panel.mvText->Option22());
    }
}

// The bands and rules of the almanac, the fill below the useful height and the type icon.
TEST_F(Almanac, PaintsItsBandsAndRules) {
    auto panel = makePanel(600);
    const QImage img = testing_support::grabImage(panel.get());
    const QColor fill = host::toQColor(0x593302);
    const QColor border = host::toQColor(0xC29484);
    const QColor back = host::toQColor(0x7D5214);
    const QColor red = host::toQColor(0xFF);
    const struct {
        int x, y;
        QColor colour;
        const char* what;
    } cases[] = {
        {100, 60, fill, "title band"},
        {100, 0, red, "top of the red box"},
        {0, 60, red, "left of the red box"},
        {217, 60, border, "right edge of the title band"},
        {100, 139, border, "top of the frame"},
        {0, 300, border, "left of the frame"},
        {217, 300, border, "right of the frame"},
        {100, 540, border, "bottom of the frame"},
        {100, 171, border, "under the date band"},
        {186, 150, border, "separator before the links button"},
        {1, 150, back, "date band"},
        {100, 516, border, "above the legend row"},
        {5, 388, border, "above the picture band"},
        {5, 395, back, "picture band"},
        {100, 570, fill, "below the useful height"},
        {217, 599, fill, "last corner of the fill"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(img.pixelColor(c.x, c.y), c.colour) << c.what;
    // The picture's type icon, black left out.
    const QImage icon = GetResPicture(11).toImage();
    const QPoint at = panel->picType->pos();
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (icon.pixelColor(x, y).alpha() == 255 && icon.pixelColor(x, y) != Qt::black) {
                EXPECT_EQ(img.pixelColor(at.x() + x, at.y() + y), icon.pixelColor(x, y));
                ++drawn;
            } else if (icon.pixelColor(x, y).alpha() == 0) {
                EXPECT_EQ(img.pixelColor(at.x() + x, at.y() + y), back);
            }
    EXPECT_GT(drawn, 0);

    // In the quote mode: the separator in the back colour, no rules below.
    panel->setMode(1);
    const QImage quote = testing_support::grabImage(panel.get());
    EXPECT_EQ(quote.pixelColor(186, 150), back);
    EXPECT_EQ(quote.pixelColor(100, 171), border);
    EXPECT_EQ(quote.pixelColor(100, 570), back);
}
