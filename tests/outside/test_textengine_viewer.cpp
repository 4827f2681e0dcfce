// The viewer on a small base: addresses, scrolling, zoom, hotspots, hits, safety.
#include "outside/library/contentbase.h"
#include "outside/library/search.h"
#include "outside/textengine/markup.h"
#include "outside/textengine/medview.h"
#include "test_textengine_base.h"

#include "host/error.h"
#include "support/testing.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <gtest/gtest.h>
#include <memory>

using namespace outside;
using textengine_test::SmallBase;

namespace {

class Viewer : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(400, 300);
        view.show();
        view.setTitlePath(base.path());
        ASSERT_EQ(view.TitlePath(), base.path());
    }
    qint32 va(const QString& ctx) { return vaMVConvertContextString(view.TitleHandle(), ctx); }
    qint32 topAddress() {
        qint32 address = 0, a = 0, b = 0;
        MVGetAddress(view.ScrollingPane(), address, a, b);
        return address;
    }
    // Centre of the first occurrence of text in a pane, in viewport coordinates.
    QPoint pointOf(MvPane* pane, const QString& text) {
        const QTextCursor found = pane->document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor c(pane->document());
        c.setPosition(found.selectionStart() + 1);
        return pane->cursorRect(c).center();
    }
    int errorCode(const std::function<void()>& f) {
        try {
            f();
        } catch (const host::Error& e) {
            return e.code();
        }
        return 0;
    }

    SmallBase base;
    Medview view;
};

} // namespace

TEST_F(Viewer, ContextStringsConvertToAddresses) {
    const auto text = [&](const char* s) { return SmallBase::offsetOf(base.articleBody, s); };
    const auto summary = [&](const char* s) { return SmallBase::offsetOf(base.summaryBody, s); };
    const struct {
        const char* context;
        qint32 expected;
    } cases[] = {
        {"0x0000A000", TopicStore::MakeAddress(0, text("Section 0"))},
        {"0x0000A003", TopicStore::MakeAddress(0, text("Section 3"))},
        {"0x0000A200", TopicStore::MakeAddress(0, text("Figure du cratère"))},
        {"0x0000A100", TopicStore::MakeAddress(1, summary("Entrée 0"))}, // part 256: the summary
        {"0x0000a104", TopicStore::MakeAddress(1, summary("Entrée 4"))},
        {"0x0000A400", TopicStore::MakeAddress(2, 0)},
        {"0x0000B000", TopicStore::MakeAddress(0, 0)}, // a text start needs no anchor row
        {"0x0000A005", kAddrNoAnchor},                 // the summary probe stops here
        {"0x0000B100", kAddrNoTopic},                  // no summary for document 11
        {"0x0000C000", kAddrNoTopic},                  // document 12 has no text
        {"0x00063000", kAddrNoDocument},               // document 99 does not exist
        {"0xFFFFF000", kAddrNoDocument},               // a negative document number
        {"0x0000A00", kAddrMalformed},
        {"0x0000A0000", kAddrMalformed},
        {"0x0000A00G", kAddrMalformed},
        {"A000", kAddrMalformed},
        {" 0x0000A000", kAddrMalformed},
        {"", kAddrMalformed},
    };
    for (const auto& c : cases) {
        const QString ctx = QString::fromLatin1(c.context);
        EXPECT_EQ(va(ctx), c.expected) << c.context;
        EXPECT_EQ(addrMVConvertContextString(view.TitleHandle(), ctx), c.expected) << c.context;
    }
    EXPECT_EQ(vaMVConvertContextString(0, "0x0000A000"), kAddrNoTitle);
}

TEST_F(Viewer, ShownPlaceReadsBackAsItsAddress) {
    // Places far enough from the end of their topic to come to the top.
    for (const char* ctx : {"0x0000A001", "0x0000A003", "0x0000A200", "0x0000A100"}) {
        view.ShowContext(ctx);
        EXPECT_EQ(topAddress(), va(ctx)) << ctx;
    }
}

TEST_F(Viewer, AnchorsGrowWithTheirPlaceInTheText) {
    // The anchors of the text in reading order: sections 0, 1, 2, the media, 3, 4.
    const QStringList order = {"0x0000A000", "0x0000A001", "0x0000A002",
                               "0x0000A200", "0x0000A003", "0x0000A004"};
    qint32 previous = -1;
    for (const QString& ctx : order) {
        const qint32 a = va(ctx);
        EXPECT_GT(a, previous) << ctx.toStdString();
        previous = a;
    }
    // Positions in the pane compare with them: scrolling down never goes backwards.
    view.ShowContext("0x0000A000");
    qint32 last = topAddress();
    for (int i = 0; i < 20; ++i) {
        view.ScrollTo(0, view.ScrollY() + 37);
        const qint32 now = topAddress();
        EXPECT_GE(now, last);
        last = now;
    }
    EXPECT_GT(last, va("0x0000A002"));
}

TEST_F(Viewer, ScrollToAnAddressBringsItToTheTop) {
    view.ShowContext("0x0000A000");
    view.ScrollTo(0, 0);
    qint32 error = -1;
    EXPECT_EQ(fMVScrollToAddr(view.ScrollingPane(), va("0x0000A003"), error), 1);
    EXPECT_EQ(error, 0);
    MvPane* pane = view.ScrollingPane();
    const QPoint p = pointOf(pane, "Section 3");
    EXPECT_GE(p.y(), 0);
    EXPECT_LT(p.y(), QFontMetrics(pane->document()->defaultFont()).height() * 2);
    EXPECT_EQ(topAddress(), va("0x0000A003"));
    // An address of another topic kind: the pane does not move.
    const int y = view.ScrollY();
    EXPECT_EQ(fMVScrollToAddr(view.ScrollingPane(), va("0x0000A101"), error), 0);
    EXPECT_EQ(view.ScrollY(), y);
    // The heading pane has nothing to scroll but takes the address of its topic.
    EXPECT_EQ(fMVScrollToAddr(view.NonScrollingPane(), va("0x0000A003"), error), 1);
}

TEST_F(Viewer, MissingTopicRaises2010AndAbsentAnchorShowsTheStart) {
    view.ShowContext("0x0000A003");
    const int before = view.Topic();
    try {
        view.ShowContext("0x0000B100");
        FAIL() << "no error";
    } catch (const host::Error& e) {
        EXPECT_EQ(e.number(), host::makeErrorNumber(2010));
        EXPECT_EQ(e.description(), QStringLiteral("(2010) Rubrique absente du titre : 0x0000B100"));
    }
    EXPECT_EQ(view.Topic(), before); // the topic shown stays
    EXPECT_EQ(errorCode([&] { view.ShowContext("0x00063000"); }), 2010);
    EXPECT_EQ(errorCode([&] { view.ShowContext("0xA000"); }), 103);

    QSignalSpy displayed(&view, &Medview::TopicDisplayed);
    view.ShowContext("0x0000A0FF"); // no such anchor: the text from its start
    EXPECT_EQ(displayed.count(), 1);
    EXPECT_EQ(view.ScrollY(), 0);

    Medview empty;
    EXPECT_EQ(errorCode([&] { empty.ShowContext("0x0000A000"); }), 2001);
}

TEST_F(Viewer, TitlePathAndTopic) {
    EXPECT_GT(view.TitleHandle(), 0);
    view.ShowContext("0x0000A000");
    EXPECT_GT(view.Topic(), 0);
    EXPECT_TRUE(view.HasNonScrollingRegion());
    const QStringList info = view.Info().split('\n');
    ASSERT_EQ(info.size(), 3);
    EXPECT_EQ(info[0], "Titre : " + base.path());
    EXPECT_EQ(info[1], "Rubrique : 0x0000A000");
    EXPECT_TRUE(info[2].startsWith("Adresse : "));

    view.setTopic(0);
    EXPECT_EQ(view.Topic(), 0);
    EXPECT_TRUE(view.ScrollingPane()->document()->toPlainText().isEmpty());

    QFile foreign(base.dir.filePath("autre.db"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("ceci n'est pas une base");
    foreign.close();
    for (const QString& bad : {foreign.fileName(), base.dir.filePath("absent.db")}) {
        view.setTitlePath(bad);
        EXPECT_EQ(view.TitlePath(), QString()) << bad.toStdString();
        EXPECT_EQ(view.TitleHandle(), 0);
    }
    view.setTitlePath(base.path());
    EXPECT_EQ(view.TitlePath(), base.path());
}

TEST_F(Viewer, ZoomChangesTheLaidOutHeight) {
    view.ShowContext("0x0000A000");
    view.setZoom(100);
    const qint32 h100 = view.Option20();
    view.setZoom(150);
    const qint32 h150 = view.Option20();
    view.setZoom(72);
    const qint32 h72 = view.Option20();
    EXPECT_GT(h150, h100 * 13 / 10);
    EXPECT_LT(h72, h100);
    EXPECT_EQ(h100 % 15, 0); // twips of whole pixels
    EXPECT_EQ(view.ScrollingPane()->document()->defaultFont().pointSizeF(), 7.2);
}

TEST_F(Viewer, HeadingInTheScrollingPaneKeepsTheAddresses) {
    view.setOption19(true);
    view.ShowContext("0x0000A003");
    EXPECT_FALSE(view.NonScrollingPane()->isVisible());
    EXPECT_TRUE(view.ScrollingPane()->document()->toPlainText().startsWith("Le volcan"));
    EXPECT_EQ(topAddress(), va("0x0000A003"));
    view.setOption19(false);
    view.ShowContext("0x0000A000");
    EXPECT_TRUE(view.NonScrollingPane()->isVisible());
    EXPECT_FALSE(view.ScrollingPane()->document()->toPlainText().contains("Le volcan\n"));
}

TEST_F(Viewer, HeadingRuleAndCompactStyle) {
    view.ShowContext("0x0000A000");
    ASSERT_TRUE(view.NonScrollingPane()->isVisible());
    const qint32 plain = view.Option20();
    const int headingTop = view.ScrollingPane()->y();
    view.setOption22(true);
    EXPECT_EQ(view.Option20(), plain + 15); // one pixel of rule under the heading
    EXPECT_EQ(view.ScrollingPane()->y(), headingTop + 1);
    view.setOption21(true);
    EXPECT_LT(view.NonScrollingPane()->height(), headingTop);
    EXPECT_LT(view.Option20(), plain + 15);
}

TEST_F(Viewer, CommandHotspotDeliversItsExactText) {
    view.ShowContext("0x0000A000");
    view.ScrollTo(0, 0);
    QStringList commands;
    bool answer = true;
    QObject::connect(&view, &Medview::HotspotClick, &view,
                     [&](int kind, const QString& text, qint32, bool& handled) {
                         if (kind == 0)
                             commands << text;
                         handled = answer;
                     });
    MvPane* pane = view.ScrollingPane();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pointOf(pane, "Sciences"));
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0], "qz:cmd?nav=3&x=1");
    // A click on plain text is no hotspot.
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pointOf(pane, "Voir"));
    EXPECT_EQ(commands.size(), 1);
}

TEST_F(Viewer, ContextHotspotIsFollowedOnlyWhenLeftToTheViewer) {
    view.ShowContext("0x0000A000");
    MvPane* pane = view.ScrollingPane();
    QVector<qint32> addresses;
    bool answer = true;
    QObject::connect(&view, &Medview::HotspotClick, &view,
                     [&](int kind, const QString& text, qint32 address, bool& handled) {
                         EXPECT_EQ(kind, 1);
                         EXPECT_EQ(text, QStringLiteral("0x%1")
                                             .arg(address, 8, 16, QLatin1Char('0'))
                                             .toUpper()
                                             .replace("0X", "0x"));
                         addresses << address;
                         handled = answer;
                     });
    view.ScrollTo(0, 0);
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pointOf(pane, "la section trois"));
    ASSERT_EQ(addresses, QVector<qint32>{0xA003});
    EXPECT_EQ(view.ScrollY(), 0); // handled: the program went there, not the viewer

    answer = false;
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pointOf(pane, "la section trois"));
    EXPECT_EQ(topAddress(), va("0x0000A003"));

    // A note left to the viewer opens in a pop-up with that note only.
    view.ScrollTo(0, 0);
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pointOf(pane, "une note"));
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    const auto* edit = qobject_cast<QTextEdit*>(popup);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->toPlainText().contains("Première note"));
    EXPECT_FALSE(edit->toPlainText().contains("Seconde note"));
    popup->close();
}

TEST_F(Viewer, HitSetCountsStepsAndShows) {
    ContentBase library(base.path());
    view.ShowContext("0x0000A000");
    MvPane* pane = view.ScrollingPane();
    auto search = library.GetSearchObject(pane);
    search->Search("gronde", "");
    const auto hits = search->Hilites();
    ASSERT_NE(hits, nullptr);
    QSignalSpy changed(&view, &Medview::HighlightsChanged);
    EXPECT_EQ(hits->Count(), 60);        // 12 a section, 5 sections
    EXPECT_TRUE(pane->hits().isEmpty()); // nothing painted until shown
    hits->SetVisible(true);
    EXPECT_EQ(pane->hits().size(), 60);

    // Each step brings its hit to the top, in order, and stops at the last.
    qint32 previous = -1;
    for (int i = 0; i < 60; ++i) {
        hits->Move(+1);
        const qint32 top = topAddress();
        const int hit = pane->hits()[i].start;
        // The hit stands on the top line (a line holds far fewer than 200 characters),
        // unless the end of the text is reached.
        EXPECT_LE(offsetOfAddress(top), hit);
        EXPECT_TRUE(hit - offsetOfAddress(top) < 200 ||
                    view.ScrollY() == pane->verticalScrollBar()->maximum())
            << i;
        EXPECT_GE(top, previous);
        previous = top;
    }
    EXPECT_TRUE(hits->AtLast());
    hits->Move(+1);
    EXPECT_EQ(hits->Position(), 59);
    hits->SetPosition(0);
    EXPECT_TRUE(hits->AtFirst());

    // Painted: the hit's background in Colour44, the text in the pane's background.
    view.setColour44(0x008000); // green, dark enough to stand out from the white page
    hits->Move(-1);
    view.ScrollTo(0, 0);
    QApplication::processEvents();
    const QPoint at = pane->viewport()->mapTo(&view, pointOf(pane, "gronde"));
    const auto greenAround = [&] {
        const QImage shot = testing_support::grabImage(&view);
        int green = 0;
        for (int dx = -20; dx <= 20; ++dx)
            if (shot.pixelColor(at.x() + dx, at.y()) == QColor(0, 128, 0))
                ++green;
        return green;
    };
    EXPECT_GT(greenAround(), 5);
    hits->SetVisible(false);
    EXPECT_EQ(greenAround(), 0);
    EXPECT_TRUE(pane->hits().isEmpty());

    // Another topic: no hit there, none painted; back on the text, Refresh finds them.
    hits->SetVisible(true);
    view.ShowContext("0x0000A100");
    EXPECT_TRUE(pane->hits().isEmpty());
    EXPECT_EQ(hits->Count(), 0);
    view.ShowContext("0x0000A001");
    hits->Refresh();
    EXPECT_EQ(hits->Count(), 60);
    EXPECT_EQ(pane->hits().size(), 60);

    // None of these program actions raised HighlightsChanged ...
    EXPECT_EQ(changed.count(), 0);
    // ... the reader's selection over visible hits does, and clears them.
    const QPoint from = pointOf(pane, "Section 1");
    QTest::mousePress(pane->viewport(), Qt::LeftButton, {}, from);
    const QPointF to(from + QPoint(80, 40));
    QMouseEvent move(QEvent::MouseMove, to, pane->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane->viewport(), &move);
    QTest::mouseRelease(pane->viewport(), Qt::LeftButton, {}, to.toPoint());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 0);
    EXPECT_TRUE(pane->hits().isEmpty());
    EXPECT_TRUE(view.HasSelection());
}

TEST_F(Viewer, HitSetOfAGoneViewerCountsNothing) {
    ContentBase library(base.path());
    std::shared_ptr<HiliteSet> hits;
    {
        Medview other;
        other.setTitlePath(base.path());
        other.ShowContext("0x0000A000");
        auto search = library.GetSearchObject(other.ScrollingPane());
        search->Search("volcan", "");
        hits = search->Hilites();
        EXPECT_GT(hits->Count(), 0);
    }
    EXPECT_EQ(hits->Count(), 0);
    hits->Move(+1); // nothing to scroll, nothing fails
}

TEST_F(Viewer, ScriptAndRemotePictureRenderNeither) {
    view.ShowContext("0x0000D000");
    QTextDocument* doc = view.ScrollingPane()->document();
    EXPECT_FALSE(doc->toPlainText().contains("PIRATE"));
    EXPECT_FALSE(doc->toPlainText().contains("document.write"));
    EXPECT_TRUE(doc->toPlainText().contains("Image distante"));
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            EXPECT_FALSE(it.fragment().charFormat().isImageFormat());
}

TEST_F(Viewer, SelectionAndCopy) {
    view.ShowContext("0x0000A000");
    view.Copy(1);
    const QMimeData* whole = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(whole->text().startsWith("Le volcan\n"));
    EXPECT_TRUE(whole->text().contains("Section 4"));
    EXPECT_TRUE(whole->hasHtml());

    EXPECT_FALSE(view.HasSelection());
    MvPane* pane = view.ScrollingPane();
    QTextCursor c = pane->document()->find("Section 0");
    pane->setTextCursor(c);
    EXPECT_TRUE(view.HasSelection());
    EXPECT_EQ(view.SelectedText(), "Section 0");
    view.Copy(2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Section 0");
    qint32 result = 0;
    fMVClearSelection(pane, result);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(view.HasSelection());
}

TEST_F(Viewer, MouseButtonsAndEndOfScroll) {
    view.ShowContext("0x0000A000");
    MvPane* pane = view.ScrollingPane();
    QSignalSpy buttons(&view, &Medview::MouseButton);
    QSignalSpy settled(&view, &Medview::scrollSettled);
    QTest::mouseClick(pane->viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(30, 40));
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons[0][0].toInt(), 2);
    EXPECT_EQ(buttons[0][1].toInt(), 1);

    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_PageDown);
    EXPECT_EQ(settled.count(), 1);
    EXPECT_GT(view.ScrollY(), 0);

    QWheelEvent wheel(QPointF(30, 40), pane->viewport()->mapToGlobal(QPointF(30, 40)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane->viewport(), &wheel);
    EXPECT_EQ(settled.count(), 1); // not before the wheel rests
    EXPECT_TRUE(settled.wait(30000));
    EXPECT_EQ(settled.count(), 2);

    // The handle dragged and let go: one end of scroll.
    QScrollBar* bar = pane->verticalScrollBar();
    bar->setValue(0);
    const QPoint handle = testing_support::scrollBarHandleCentre(bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, handle);
    QTest::mouseMove(bar, handle + QPoint(0, 20));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, handle + QPoint(0, 20));
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(settled.count(), 3);
}

TEST_F(Viewer, ColoursOfPanesAndHotspots) {
    view.setBackColorScrolling(0x7D5214);
    view.setTextColour41(0x0000FF); // red hotspots
    view.ShowContext("0x0000A000");
    MvPane* pane = view.ScrollingPane();
    QApplication::processEvents();
    EXPECT_EQ(testing_support::pixel(&view, 1, view.height() - 3), host::toQColor(0x7D5214));
    const QTextCursor found = pane->document()->find("Sciences");
    QTextCursor c(pane->document());
    c.setPosition(found.selectionStart() + 1);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
    // The hotspot under the mouse takes the hovered colour.
    view.setTextColour40(0x00FF00);
    view.ScrollTo(0, 0);
    QTest::mouseMove(pane->viewport(), pane->cursorRect(c).center());
    const auto sels = pane->extraSelections();
    ASSERT_EQ(sels.size(), 1);
    EXPECT_EQ(sels[0].cursor.selectedText(), "Sciences");
    EXPECT_EQ(sels[0].format.foreground().color(), QColor(0, 255, 0));
    MVSetSelectionColor(pane, -1, 0x7D5214, host::rgb(174, 163, 145));
    EXPECT_EQ(pane->palette().color(QPalette::Highlight), QColor(174, 163, 145));
    EXPECT_EQ(hwndMVGetWindow(pane), pane);
}

// The text keeps no colour of its own from the title: on a dark page it is drawn light, on
// a light one dark, and reads on both (the darkest and lightest pixels of the pane differ by
// 4.5 to 1 at least).
TEST_F(Viewer, TextReadsOnADarkPageAsOnALightOne) {
    view.ShowContext("0x0000A000");
    for (const host::ColorRef back : {0x2D1405u, 0xFFFFFFu, 0xEFDED6u, 0x7D4123u}) {
        SCOPED_TRACE(back);
        view.setBackColorScrolling(back);
        QApplication::processEvents();
        MvPane* pane = view.ScrollingPane();
        const QImage shot = pane->viewport()->grab().toImage();
        const QColor paper = host::toQColor(back);
        double best = 1.0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                best = std::max(best, testing_support::contrastRatio(shot.pixelColor(x, y), paper));
        EXPECT_GE(best, 4.5);
    }
}

TEST_F(Viewer, APlaceShownBeforeTheViewerIsShownStaysInView) {
    // The main window fills its viewers before it first shows them.
    Medview hidden;
    hidden.resize(400, 300);
    hidden.setTitlePath(base.path());
    hidden.ShowContext("0x0000A003");
    hidden.show();
    QCoreApplication::processEvents();
    qint32 address = 0, a = 0, b = 0;
    MVGetAddress(hidden.ScrollingPane(), address, a, b);
    EXPECT_EQ(address, va("0x0000A003"));
}

// An article with thousands of hits: a paint draws the hits it reaches and no others (the
// work follows the view, not the hits), those a Page Down brings into view are drawn then,
// the count stays exact and the arrows reach every hit.
TEST(ViewerHits, ManyHitsAreDrawnWhereTheReaderLooks) {
    QString body;
    for (int i = 0; i < 400; ++i)
        body += QStringLiteral("<p>Cratère %1 : un cratère fume, un cratère dort, le cratère "
                               "gronde et le cratère se tait.</p>")
                    .arg(i);
    const int total = 400 * 5;
    textengine_test::OneTopicBase base(body);
    Medview view;
    view.resize(400, 300);
    view.show();
    view.setTitlePath(base.path());
    view.setColour44(0x008000); // dark green
    view.ShowContext(QStringLiteral("0x0000A000"));
    MvPane* pane = view.ScrollingPane();
    ContentBase library(base.path());
    auto search = library.GetSearchObject(pane);
    search->Search(QStringLiteral("cratère"), QString());
    const auto hits = search->Hilites();
    ASSERT_NE(hits, nullptr);
    hits->SetVisible(true);
    ASSERT_EQ(hits->Count(), total);
    ASSERT_EQ(pane->hits().size(), total);

    // Where hit i stands in the view.
    const auto placeOf = [&](int i) {
        QTextCursor c = pane->hitCursor(i);
        c.setPosition(c.selectionStart() + 1);
        return pane->cursorRect(c).center();
    };
    QImage shot;
    const auto paintView = [&] {
        QApplication::processEvents(); // the layout of the rest of the text goes on meanwhile
        shot = pane->viewport()->grab().toImage();
        return pane->paintedHits();
    };
    // The paint reaches every hit in view, and far fewer than all.
    const auto expectViewDrawn = [&](const char* where) {
        SCOPED_TRACE(where);
        const auto [first, last] = paintView();
        EXPECT_LT(last - first, total / 10);
        EXPECT_TRUE(pane->extraSelections().isEmpty()); // no text decoration a hit
        int inView = 0;
        for (int i = 0; i < total; ++i) {
            if (!pane->viewport()->rect().contains(placeOf(i)))
                continue;
            ++inView;
            EXPECT_TRUE(i >= first && i < last) << i;
        }
        EXPECT_GT(inView, 0);
        // Drawn: the hit's back shows at its place.
        const QPoint at = placeOf(first + (last - first) / 2);
        int green = 0;
        for (int dx = -6; dx <= 6; ++dx)
            if (shot.rect().contains(at + QPoint(dx, 0)) &&
                shot.pixelColor(at + QPoint(dx, 0)) == QColor(0, 128, 0))
                ++green;
        EXPECT_GT(green, 2);
    };
    expectViewDrawn("opened");
    pane->setFocus();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(pane, Qt::Key_PageDown);
    expectViewDrawn("five pages down");
    QApplication::processEvents();
    view.ScrollTo(0, pane->verticalScrollBar()->maximum());
    expectViewDrawn("at the end");

    // The arrows, from the first hit to the last, each hit brought into view and drawn.
    view.ScrollTo(0, 0);
    hits->SetPosition(-1);
    for (int i = 0; i < total; ++i) {
        hits->Move(+1);
        ASSERT_EQ(hits->Position(), i);
        ASSERT_TRUE(pane->viewport()->rect().contains(placeOf(i))) << i;
        if (i % 50 == 0 || i == total - 1) {
            const auto [first, last] = paintView();
            ASSERT_TRUE(i >= first && i < last) << i;
        }
    }
    EXPECT_TRUE(hits->AtLast());
    EXPECT_EQ(hits->Count(), total);
}

// One long paragraph full of hits: a Page Down, the place it reaches and its paint cost what
// the view shows, not the paragraph (each hit in view once laid the whole paragraph's
// characters out again: half a second a page at a hundred thousand hits), and the hits are
// still drawn where they stand. Two lengths, one four times the other, each in its viewer.
TEST(ViewerHits, APageDownInALongParagraphCostsWhatTheViewShows) {
    struct Shown {
        explicit Shown(int units) {
            QString body = QStringLiteral("<p>");
            for (int i = 0; i < units; ++i)
                body += QStringLiteral("la lave coule ici. ");
            base = std::make_unique<textengine_test::OneTopicBase>(body + QStringLiteral("</p>"));
            view.resize(400, 300);
            view.show();
            view.setTitlePath(base->path());
            view.setColour44(0x008000); // dark green
            view.ShowContext(QStringLiteral("0x0000A000"));
            library = std::make_unique<ContentBase>(base->path());
            search = library->GetSearchObject(view.ScrollingPane());
            search->Search(QStringLiteral("lave"), QString());
            hits = search->Hilites();
            hits->SetVisible(true);
            QApplication::processEvents();
        }
        // A Page Down from the paragraph's first third.
        void pageDown() {
            MvPane* pane = view.ScrollingPane();
            pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum() / 3);
            QTest::keyClick(pane, Qt::Key_PageDown);
            QApplication::processEvents();
        }
        // The paints of the page reached, each with the place at its top.
        void paint() {
            MvPane* pane = view.ScrollingPane();
            for (int i = 0; i < 6; ++i) {
                pane->viewport()->repaint();
                (void)view.addressAtTop(pane);
            }
        }
        std::unique_ptr<textengine_test::OneTopicBase> base;
        Medview view;
        std::unique_ptr<ContentBase> library;
        std::shared_ptr<SearchObject> search;
        std::shared_ptr<HiliteSet> hits;
    };
    const int units = 80000; // 1.5 million characters, 80,000 hits
    Shown large(units), small(units / 4);
    ASSERT_EQ(large.hits->Count(), units);
    // Cut into blocks of a paragraph's bound: each laid out whole, as the paragraph once was.
    ASSERT_GT(large.view.ScrollingPane()->document()->blockCount(), 80);
    // Whatever a first paint lays out or keeps is set up, not measured.
    for (Shown* shown : {&large, &small}) {
        shown->pageDown();
        shown->paint();
    }
    const double growth =
        testing_support::growthOverAQuarter([&](int n) { (n == units ? large : small).paint(); },
                                            units, -1, testing_support::kInViewGrowthBound);
    EXPECT_LT(growth, testing_support::kInViewGrowthBound)
        << "the paint after a Page Down at " << units << " hits over one at " << units / 4;

    // Drawn where they stand: the back of the hits in view shows at their places.
    MvPane* pane = large.view.ScrollingPane();
    QApplication::processEvents();
    const QImage shot = pane->viewport()->grab().toImage();
    const auto [first, last] = pane->paintedHits();
    EXPECT_LT(last - first, units / 100);
    int inView = 0;
    for (int i = first; i < last; ++i) {
        QTextCursor c = pane->hitCursor(i);
        c.setPosition(c.selectionStart() + 1);
        const QPoint at = pane->cursorRect(c).center();
        if (!shot.rect().contains(at))
            continue;
        ++inView;
        int green = 0;
        for (int dx = -3; dx <= 3; ++dx)
            if (shot.rect().contains(at + QPoint(dx, 0)) &&
                shot.pixelColor(at + QPoint(dx, 0)) == QColor(0, 128, 0))
                ++green;
        EXPECT_GT(green, 0) << i;
    }
    EXPECT_GT(inView, 20);
}

// The hits are counted in the text the view shows, not in a second reading of the topic:
// here the search's base holds another text under the same topic, and the count, the
// places and the arrows follow the text on screen.
TEST(ViewerHits, HitsAreCountedInTheTextTheViewShows) {
    const textengine_test::OneTopicBase shownBase(
        QStringLiteral("<p>La lave coule. Plus loin, la lave durcit.</p>"));
    const textengine_test::OneTopicBase otherBase(
        QStringLiteral("<p>lave lave lave lave lave lave lave</p>"));
    Medview view;
    view.resize(400, 300);
    view.show();
    view.setTitlePath(shownBase.path());
    view.ShowContext(QStringLiteral("0x0000A000"));
    MvPane* pane = view.ScrollingPane();
    ContentBase library(otherBase.path());
    auto search = library.GetSearchObject(pane);
    search->Search(QStringLiteral("lave"), QString());
    const auto hits = search->Hilites();
    ASSERT_NE(hits, nullptr);
    hits->SetVisible(true);
    EXPECT_EQ(hits->Count(), 2);
    ASSERT_EQ(pane->hits().size(), 2);
    const QString shown = pane->toPlainText();
    for (const TextRange& h : pane->hits())
        EXPECT_EQ(shown.mid(view.positionOfOffset(h.start), h.length).toLower(), "lave");
    hits->Move(+1);
    hits->Move(+1);
    EXPECT_TRUE(hits->AtLast());
}

namespace {

// A viewer on a topic of one body, with a hit set of expression shown in dark green.
struct OneTopicView {
    OneTopicView(const QString& body, const QString& expression) : base(body) {
        view.resize(400, 300);
        view.show();
        view.setTitlePath(base.path());
        view.setColour44(0x008000); // dark green
        view.ShowContext(QStringLiteral("0x0000A000"));
        library = std::make_unique<ContentBase>(base.path());
        search = library->GetSearchObject(view.ScrollingPane());
        search->Search(expression, QString());
        hits = search->Hilites();
        hits->SetVisible(true);
    }
    textengine_test::OneTopicBase base;
    Medview view;
    std::unique_ptr<ContentBase> library;
    std::shared_ptr<SearchObject> search;
    std::shared_ptr<HiliteSet> hits;
};

QString paragraphOf(const QString& unit, int units) {
    return QStringLiteral("<p>") + unit.repeated(units) + QStringLiteral("</p>");
}

} // namespace

// A long paragraph opens laid out as far as the view shows, not whole: the text layout lays
// a paragraph out whole before it shows any of it, seconds for a few megabytes, and the
// text control once asked for its cursor at the text's end when the pane took the keyboard.
// Counted in characters laid out after what an opening does (the text, its hits, the
// keyboard, a paint), at two lengths, one four times the other.
TEST(LongParagraph, OpensLaidOutAsFarAsTheViewShows) {
    const auto laidOutAtOpening = [](int units) {
        OneTopicView shown(paragraphOf(QStringLiteral("la lave coule ici. "), units),
                           QStringLiteral("lave"));
        MvPane* pane = shown.view.ScrollingPane();
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(pane, &in);
        pane->viewport()->repaint();
        EXPECT_GT(shown.hits->Count(), 0);
        qint64 laidOut = 0;
        for (QTextBlock b = pane->document()->begin(); b.isValid(); b = b.next())
            if (b.layout() && b.layout()->lineCount() > 0)
                laidOut += b.length();
        return laidOut;
    };
    const int units = 20000; // 380,000 characters
    const qint64 large = laidOutAtOpening(units), small = laidOutAtOpening(units / 4);
    EXPECT_GT(small, 0);
    EXPECT_LT(large, 2 * small) << "at " << units << " units over " << units / 4;
    EXPECT_LE(large, 4 * kParagraphPiece);
}

// A paragraph cut for its length reads as one: its blocks follow each other as its lines
// do, and a hit, a copy and the place at the top go across a cut as they go inside a block.
// Paragraphs up to the bound stay whole, their margins kept.
TEST(LongParagraph, ACutParagraphReadsAsOne) {
    const QString unit = QStringLiteral("lave coule ici. ");
    const int units = 4000; // 64,000 characters: four blocks
    const QString whole = QStringLiteral("mot ").repeated(kParagraphPiece / 4 - 1) +
                          QStringLiteral("fin."); // the bound
    ASSERT_EQ(whole.size(), kParagraphPiece);
    OneTopicView shown(QStringLiteral("<p>Avant.</p>") + paragraphOf(unit, units) +
                           QStringLiteral("<p>") + whole + QStringLiteral("</p>"),
                       QStringLiteral("\"ici lave\""));
    MvPane* pane = shown.view.ScrollingPane();
    QTextDocument* doc = pane->document();
    ASSERT_EQ(doc->blockCount(), 6);
    ASSERT_EQ(doc->lastBlock().text(), whole);
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const auto gapBefore = [&](const QTextBlock& b) {
        return layout->blockBoundingRect(b).top() -
               layout->blockBoundingRect(b.previous()).bottom();
    };
    const QTextBlock first = doc->begin().next();
    EXPECT_GT(gapBefore(first), 0) << "between paragraphs";
    EXPECT_GT(gapBefore(doc->lastBlock()), 0) << "between paragraphs";
    QString paragraph;
    for (QTextBlock b = first; b != doc->lastBlock(); b = b.next()) {
        if (b != first) {
            EXPECT_EQ(gapBefore(b), 0) << "inside the paragraph, at " << b.position();
        }
        EXPECT_LE(b.length(), kParagraphPiece + 1);
        paragraph += b.text();
    }
    EXPECT_EQ(paragraph.trimmed(), unit.repeated(units).trimmed());

    // Every hit is found, each cut inside one of them, and both sides of a cut hit are drawn.
    EXPECT_EQ(shown.hits->Count(), units - 1);
    const QTextBlock second = first.next();
    int across = -1;
    for (int i = 0; i < pane->hits().size() && across < 0; ++i) {
        const QTextCursor c = pane->hitCursor(i);
        if (c.selectionStart() < second.position() && c.selectionEnd() > second.position())
            across = i;
    }
    ASSERT_GE(across, 0);
    pane->scrollToHit(pane->hits()[across]);
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->value() - 40);
    QApplication::processEvents();
    const QImage shot = pane->viewport()->grab().toImage();
    const QTextCursor hit = pane->hitCursor(across);
    for (const int at : {hit.selectionStart() + 1, hit.selectionEnd() - 1}) {
        QTextCursor c(doc);
        c.setPosition(at);
        const QPoint centre = pane->cursorRect(c).center();
        ASSERT_TRUE(shot.rect().contains(centre)) << at;
        int green = 0;
        for (int dx = -3; dx <= 3; ++dx)
            if (shot.pixelColor(centre + QPoint(dx, 0)) == QColor(0, 128, 0))
                ++green;
        EXPECT_GT(green, 0) << "the hit's side at " << at;
    }

    // The place at the top: the line after a cut reads back as the offset it starts at.
    const TextRange& range = pane->hits()[across];
    const qint32 after = TopicStore::MakeAddress(0, range.start + range.length - 4); // « lave »
    ASSERT_TRUE(shown.view.scrollToAddress(pane, after));
    EXPECT_EQ(shown.view.addressAtTop(pane), after);

    // Copied across a cut, the text has no line end the paragraph does not have.
    QTextCursor selection(doc);
    selection.setPosition(second.position() - 30);
    selection.setPosition(second.position() + 30, QTextCursor::KeepAnchor);
    pane->setTextCursor(selection);
    const QString text = unit.repeated(8);
    const QString selected = shown.view.SelectedText();
    EXPECT_EQ(selected.size(), 59);
    EXPECT_TRUE(text.contains(selected)) << selected.toStdString();
    shown.view.Copy(2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), selected);
    shown.view.Copy(1);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(unit.repeated(units).trimmed()));
}

// A list item cut for its length stays one item: its continuations carry no mark of their
// own, and their lines start where the item's own lines do.
TEST(LongParagraph, ACutListItemStaysOneItem) {
    const QString unit = QStringLiteral("lave coule ici. ");
    OneTopicView shown(QStringLiteral("<ul><li>") + unit.repeated(2500) +
                           QStringLiteral("</li><li>Deux.</li></ul>"),
                       QStringLiteral("lave"));
    MvPane* pane = shown.view.ScrollingPane();
    QTextDocument* doc = pane->document();
    ASSERT_EQ(doc->blockCount(), 4);
    const QTextBlock first = doc->begin();
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(first.textList()->count(), 2);
    EXPECT_EQ(doc->lastBlock().textList(), first.textList());
    const auto lineStartX = [&](const QTextBlock& b, int line) {
        (void)doc->documentLayout()->blockBoundingRect(b); // laid out
        QTextCursor c(doc);
        c.setPosition(b.position() + b.layout()->lineAt(line).textStart());
        return pane->cursorRect(c).left();
    };
    const int itemX = lineStartX(first, 1);
    for (QTextBlock b = first.next(); b != doc->lastBlock(); b = b.next()) {
        EXPECT_EQ(b.textList(), nullptr) << b.position();
        EXPECT_EQ(lineStartX(b, 0), itemX) << b.position();
    }
}
