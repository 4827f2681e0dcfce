// Markup that would freeze or crash the viewer: deep nesting, huge numbers, huge topics.
// Each case is set into the real viewer and laid out; the bounds are checked on the
// document the layout got, and the time of a size against that of a quarter of it (a
// quadratic fault takes sixteen times as long, linear work four), never against a clock.
#include "outside/library/htmltext.h"
#include "outside/textengine/markup.h"
#include "outside/textengine/medview.h"
#include "support/testing.h"
#include "test_textengine_base.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

using namespace outside;
using textengine_test::OneTopicBase;

namespace {

using testing_support::growthOverAQuarter;
using testing_support::growthOverAQuarterOfPrepared;
using testing_support::kLinearGrowthBound;
using testing_support::processorNs;
using testing_support::quickestProcessorNs;

// Expects work(n) to take linear time: see growthOverAQuarter.
void expectLinear(const std::function<void(int)>& work, int n, const char* what,
                  qint64 largeNs = -1) {
    EXPECT_LT(growthOverAQuarter(work, n, largeNs), kLinearGrowthBound)
        << what << ": the time at " << n << " over that at " << n / 4;
}

// Expects the work prepare(n) gives to take linear time: see growthOverAQuarterOfPrepared.
void expectLinearOnceMade(const std::function<std::function<void()>(int)>& prepare, int n,
                          const char* what, qint64 largeNs = -1) {
    EXPECT_LT(growthOverAQuarterOfPrepared(prepare, n, largeNs), kLinearGrowthBound)
        << what << ": the time at " << n << " over that at " << n / 4;
}

QString nested(const QString& open, const QString& close, int depth, const QString& word) {
    QString s;
    for (int i = 0; i < depth; ++i)
        s += open + word.arg(i) + ' ';
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// Nesting with its text in the innermost level only.
QString nestedEmpty(const QString& open, const QString& close, int depth) {
    return open.repeated(depth) + QStringLiteral("fond") + close.repeated(depth);
}

QString nestedTables(int depth) {
    return nested(QStringLiteral("<table border=\"1\"><tr><td>"),
                  QStringLiteral("</td></tr></table>"), depth, QStringLiteral("t%1"));
}

// How deep tables stand inside tables in a laid-out document (walked without recursion).
int tableDepth(QTextDocument* doc) {
    int deepest = 0;
    std::vector<std::pair<QTextFrame*, int>> todo{{doc->rootFrame(), 0}};
    while (!todo.empty()) {
        auto [frame, depth] = todo.back();
        todo.pop_back();
        if (qobject_cast<QTextTable*>(frame))
            ++depth;
        deepest = std::max(deepest, depth);
        for (QTextFrame* child : frame->childFrames())
            todo.emplace_back(child, depth);
    }
    return deepest;
}

// How deep elements of one name stand inside each other in well-formed markup.
int elementDepth(const QString& markup, const QString& name) {
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-z0-9]+)[^>]*?(/?)>"));
    int depth = 0, deepest = 0;
    for (auto it = tag.globalMatch(markup); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2) != name || !m.captured(3).isEmpty())
            continue;
        depth += m.captured(1).isEmpty() ? 1 : -1;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

qreal largestLineHeight(QTextDocument* doc) {
    qreal h = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        h = std::max(h, b.blockFormat().lineHeight());
    return h;
}

struct LayoutCase {
    const char* what;
    QString body;
    int tables; // table depth the layout gets
    QStringList words;
    // The body's shape at any size, and the size of body: its layout's time grows with it.
    std::function<QString(int)> shape = {};
    int size = 0;
};

// A case whose body is shape at size n.
LayoutCase sized(const char* what, const std::function<QString(int)>& shape, int n, int tables,
                 const QStringList& words) {
    return {what, shape(n), tables, words, shape, n};
}

// A viewer of a small window on the base.
void openIn(Medview& view, const OneTopicBase& base) {
    view.resize(400, 300);
    view.show();
    view.setTitlePath(base.path());
}

// The base's topic shown in the opened viewer; the size of its laid-out document.
QSizeF showTopic(Medview& view) {
    view.ShowContext(QStringLiteral("0x0000A000"));
    const QSizeF size = view.ScrollingPane()->document()->documentLayout()->documentSize();
    QApplication::processEvents();
    return size;
}

// The body in a base of its own and a new viewer opened on it; what it gives lays the body
// out, the work that grows with it: the base and the viewer cost the same at any size.
std::function<void()> layOutOnce(const QString& body) {
    struct Opened {
        OneTopicBase base;
        Medview view;
        explicit Opened(const QString& b) : base(b) { openIn(view, base); }
    };
    auto opened = std::make_shared<Opened>(body);
    return [opened] { showTopic(opened->view); };
}

// Set into the real viewer and laid out: keeps its text in order, gives the layout no more
// depth than the bounds and, for a case of a size, takes no more than linear time in it
// (the faults take minutes or crash).
void expectLaidOutWithItsText(const LayoutCase& c) {
    SCOPED_TRACE(c.what);
    OneTopicBase base(c.body);
    Medview view;
    openIn(view, base);
    const qint64 start = processorNs();
    const QSizeF size = showTopic(view);
    const qint64 processor = processorNs() - start;
    QTextDocument* doc = view.ScrollingPane()->document();
    if (c.shape)
        expectLinearOnceMade([&](int n) { return layOutOnce(c.shape(n)); }, c.size, c.what,
                             processor);
    EXPECT_GT(size.height(), 0);
    EXPECT_EQ(tableDepth(doc), c.tables);
    EXPECT_LE(largestLineHeight(doc), 500);
    const QString shown = doc->toPlainText();
    qsizetype from = 0;
    for (const QString& w : c.words) {
        const qsizetype at = shown.indexOf(QRegularExpression("\\b" + w + "\\b"), from);
        EXPECT_GE(at, from) << w.toStdString();
        from = std::max(from, at);
    }
}

} // namespace

TEST(TextEngineBounds, NestedTablesAndLineHeightAreLaidOutWithTheirText) {
    const LayoutCase cases[] = {
        {"7 nested tables", nestedTables(7), 7, {"t0", "t6"}},
        {"8 nested tables", nestedTables(8), 8, {"t0", "t7"}},
        {"9 nested tables", nestedTables(9), 8, {"t0", "t7", "t8"}},
        sized("3,000 nested tables", nestedTables, 3000, 8, {"t0", "t8", "t1500", "t2999"}),
        sized("100,000 nested cells",
              [](int n) { return nestedEmpty("<table><tr><td>", "</td></tr></table>", n); }, 100000,
              8, {"fond"}),
        {"line height",
         QStringLiteral("<p style=\"line-height: 99999999%\">Texte haut</p>"),
         0,
         {"Texte haut"}},
        // Table parts out of their place, which the viewer's parser nests deeper than
        // they are written unless they are given their row and cell.
        {"30 tables straight in tables",
         nested("<table>", "</table>", 30, QStringLiteral("s%1")),
         8,
         {"s0", "s7", "s29"}},
        {"30 cells without rows", nestedEmpty("<table><td>", "</td></table>", 30), 8, {"fond"}},
        {"30 rows in items of rows",
         nested("<table><tr><li>", "</li></tr></table>", 30, QStringLiteral("r%1")),
         8,
         {"r0", "r29"}},
    };
    for (const LayoutCase& c : cases)
        expectLaidOutWithItsText(c);
}

TEST(TextEngineBounds, DeepBlocksAndEmphasesAreLaidOutWithTheirText) {
    const LayoutCase cases[] = {
        sized("100,000 divisions", [](int n) { return nestedEmpty("<div>", "</div>", n); }, 100000,
              0, {"fond"}),
        sized("100,000 emphases", [](int n) { return nestedEmpty("<b>", "</b>", n); }, 100000, 0,
              {"fond"}),
        sized("3,000 divisions", [](int n) { return nested("<div>", "</div>", n, "d%1"); }, 3000, 0,
              {"d0", "d40", "d2999"}),
        sized("3,000 emphases", [](int n) { return nested("<b>", "</b>", n, "b%1"); }, 3000, 0,
              {"b0", "b2999"}),
        sized("3,000 quotations",
              [](int n) { return nested("<blockquote>", "</blockquote>", n, "q%1"); }, 3000, 0,
              {"q0", "q2999"}),
        sized("3,000 lists", [](int n) { return nested("<ul><li>", "</li></ul>", n, "l%1"); }, 3000,
              0, {"l0", "l2999"}),
    };
    for (const LayoutCase& c : cases)
        expectLaidOutWithItsText(c);
}

// Deeper levels are flattened into their parent: the text stays in order, a flattened block
// or row still ends its line and a cell's text stays apart from the next one.
TEST(TextEngineBounds, DeeperLevelsAreFlattenedIntoTheirParent) {
    const QString divs = sanitizeTopicMarkup(nested("<div>", "</div>", 40, "d%1"));
    EXPECT_EQ(elementDepth(divs, "div"), kMaxBlockDepth);
    const QString inlines = sanitizeTopicMarkup(nested("<i>", "</i>", 40, "i%1"));
    EXPECT_EQ(elementDepth(inlines, "i"), kMaxInlineDepth);
    const QString tables = sanitizeTopicMarkup(nestedTables(12));
    EXPECT_EQ(elementDepth(tables, "table"), kMaxTableDepth);
    EXPECT_EQ(elementDepth(tables, "td"), kMaxTableDepth);

    TopicDocument doc;
    doc.setHtml(divs);
    EXPECT_TRUE(doc.toPlainText().contains(QRegularExpression("d31\\s*\n\\s*d32\\s*\n\\s*d33")))
        << doc.toPlainText().toStdString();
    doc.setHtml(sanitizeTopicMarkup(QStringLiteral("<table><tr><td>a</td></tr></table>") +
                                    nestedTables(9).replace("t8 ", "<table><tr><td>x</td><td>y"
                                                                   "</td></tr><tr><td>z</td>"
                                                                   "</tr></table>")));
    const QString plain = doc.toPlainText();
    EXPECT_TRUE(plain.contains(QRegularExpression("x y\\s+z"))) << plain.toStdString();

    // Sloppy but common markup is not mistaken for nesting: an unclosed paragraph, item or
    // row ends at the next one, as the viewer reads it.
    doc.setHtml(sanitizeTopicMarkup(QStringLiteral("<p>x").repeated(100)));
    EXPECT_EQ(doc.blockCount(), 100);
    doc.setHtml(sanitizeTopicMarkup("<ul>" + QStringLiteral("<li>x").repeated(100) + "</ul>"));
    EXPECT_EQ(doc.blockCount(), 100);
    doc.setHtml(sanitizeTopicMarkup("<table>" + QStringLiteral("<tr><td>x<td>y").repeated(100)));
    QTextTable* table = qobject_cast<QTextTable*>(doc.rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 100);
    EXPECT_EQ(table->columns(), 2);
}

// Every number of a style or an attribute is brought into range; numbers in range and
// everything else stay as written.
TEST(TextEngineBounds, NumbersInStylesAndAttributesAreClamped) {
    const struct {
        const char* markup;
        const char* expected; // in the sanitised markup
    } cases[] = {
        {"<p style=\"line-height: 99999999%\">t</p>", "line-height: 500%"},
        {"<p style=\"line-height: 0%\">t</p>", "line-height: 50%"},
        {"<p style=\"line-height: 150%\">t</p>", "line-height: 150%"},
        {"<p style=\"line-height: 99999px\">t</p>", "line-height: 200px"},
        {"<p style=\"line-height: 99999999999999999999999999999999999999%\">t</p>",
         "line-height: 500%"},
        {"<p style=\"margin-left: 99999999px; text-indent: -99999em\">t</p>",
         "margin-left: 1000px; text-indent: -62.5em"},
        {"<p style=\"margin: 4px 99999pt\">t</p>", "margin: 4px 750pt"},
        {"<p style=\"padding-right: 12px; border-width: 9999px\">t</p>",
         "padding-right: 12px; border-width: 50px"},
        {"<table><tr><td colspan=\"99999\" rowspan=\"99999\">t</td></tr></table>",
         "colspan=\"100\" rowspan=\"1000\""},
        {"<table><tr><td colspan=\"3\">t</td></tr></table>", "colspan=\"3\""},
        {"<table width=\"99999\" border=\"99999\" cellpadding=\"99999\" cellspacing=\"99999\">"
         "<tr><td width=\"250%\">t</td></tr></table>",
         "width=\"4096\" border=\"16\" cellpadding=\"64\" cellspacing=\"64\""},
        {"<table><tr><td width=\"250%\">t</td></tr></table>", "width=\"100%\""},
        {"<p><img src=\"a.png\" width=\"99999\" height=\"20\"></p>",
         "width=\"8192\" height=\"20\""},
        {"<p><font size=\"99999\">t</font><font size=\"+99\">u</font></p>",
         "<font size=\"7\">t</font><font size=\"+6\">u</font>"},
        {"<hr size=\"99999\" width=\"99999\">", "size=\"100\" width=\"4096\""},
        {"<ol start=\"99999\"><li value=\"12\">t</li></ol>", "start=\"99999\""},
    };
    for (const auto& c : cases) {
        const QString out = sanitizeTopicMarkup(QString::fromUtf8(c.markup));
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.expected)))
            << c.markup << " -> " << out.toStdString();
    }
    // A number the viewer cannot read drops its declaration or attribute.
    for (const char* dropped :
         {"<p style=\"line-height: 1e9px\">t</p>", "<p style=\"margin-left: 5furlong\">t</p>",
          "<table><tr><td colspan=\"5%\">t</td></tr></table>",
          "<p><font size=\"huge\">t</font></p>"}) {
        const QString out = sanitizeTopicMarkup(QString::fromUtf8(dropped));
        EXPECT_FALSE(out.contains(QRegularExpression("style|colspan|size"))) << out.toStdString();
    }
    // And the layout gets the clamped number.
    TopicDocument doc;
    doc.setHtml(sanitizeTopicMarkup("<p style=\"line-height: 99999999%\">t</p>"));
    EXPECT_EQ(doc.begin().blockFormat().lineHeight(), 500);
}

// A topic and a table past what any article holds: the markup stops, the text goes on or
// is cut, and the marker shows where.
TEST(TextEngineBounds, TopicAndTableCapsLeaveTheirMarker) {
    const QString marker = QString::fromUtf16(kMarkupCutMarker).trimmed();

    // A table of 30,000 rows: 20,000 laid out as a table, the rest as lines of text.
    QString rows;
    for (int i = 0; i < 30000; ++i)
        rows += QStringLiteral("<tr><td>r%1</td></tr>").arg(i);
    const QString table = sanitizeTopicMarkup("<table>" + rows + "</table><p>fin</p>");
    EXPECT_EQ(table.count("<tr>"), kMaxTableCells);
    EXPECT_EQ(table.count(marker), 1);
    EXPECT_LT(table.indexOf("r19999"), table.indexOf(marker));
    EXPECT_LT(table.indexOf(marker), table.indexOf("r20000"));
    EXPECT_TRUE(table.contains("r20000<br />r20001"));
    EXPECT_TRUE(table.endsWith("<p>fin</p>"));
    // Spans count in the grid the layout makes: rows times the widest row.
    const QString wide =
        sanitizeTopicMarkup("<table><tr><td colspan=\"100\">a</td></tr>" +
                            QStringLiteral("<tr><td>b</td></tr>").repeated(300) + "</table>");
    EXPECT_EQ(wide.count("<tr>"), kMaxTableCells / 100);
    EXPECT_EQ(wide.count(marker), 1);

    // Past the topic's count of elements, the text without its markup.
    const QString many = sanitizeTopicMarkup(QStringLiteral("<b>m</b>").repeated(250000) + "z");
    EXPECT_EQ(many.count("<b>"), kMaxTopicElements);
    EXPECT_EQ(many.count(marker), 1);
    EXPECT_TRUE(many.endsWith("mmmz"));

    // Past the topic's length, nothing more.
    const QString longText = QStringLiteral("<p>") + QString(kMaxTopicLength, 'x') + "</p><p>y</p>";
    const QString cut = sanitizeTopicMarkup(longText);
    EXPECT_LE(cut.size(), kMaxTopicLength + 32);
    EXPECT_TRUE(cut.endsWith(QString::fromUtf16(kMarkupCutMarker) + "</p>"));
    EXPECT_FALSE(cut.contains("y"));
}

// One word of a quarter of a megabyte, without a space: the layout breaks it somewhere on
// every line, and must not rescan the rest of the word for each line (minutes before, for a
// word of a megabyte).
TEST(TextEngineBounds, LongWordIsLaidOutInLinearTimeWithItsText) {
    const auto longWord = [](int length) {
        QString word;
        for (int i = 0; word.size() < length; ++i)
            word += QStringLiteral("mot%1").arg(i, 6, 10, QChar('0'));
        return word + QStringLiteral("&amp;fin");
    };
    const auto paragraph = [](const QString& word) { return "<p>début " + word + " suite</p>"; };
    const int length = 1 << 18;
    const QString word = longWord(length);
    const QString expected = QString(word).replace(QStringLiteral("&amp;"), QStringLiteral("&"));

    OneTopicBase base(paragraph(word));
    Medview view;
    openIn(view, base);
    const qint64 from = processorNs();
    const QSizeF size = showTopic(view);
    const qint64 processor = processorNs() - from;
    QTextDocument* doc = view.ScrollingPane()->document();
    expectLinearOnceMade([&](int n) { return layOutOnce(paragraph(longWord(n))); }, length,
                         "long word", processor);
    // Broken into many lines, not one line wider than the view.
    EXPECT_GT(size.height(), 1000);
    EXPECT_LT(size.width(), 1000);
    // Every character still there, in order, as the reader copies it; what breaks the word
    // is invisible, and the word stays one across the blocks its length cuts it into.
    EXPECT_GT(doc->blockCount(), 1);
    view.Copy(1);
    QString shown = QGuiApplication::clipboard()->text();
    shown.remove(QChar(0x200B));
    EXPECT_TRUE(shown.contains("début " + expected + " suite"));

    // Runs of characters Qt never breaks, and runs cut by inline tags, are broken too.
    for (const QString& run :
         {QString(1000, '-'), QString(1000, ';'), QStringLiteral("&amp").repeated(250),
          QStringLiteral("<b>x</b>").repeated(1000)})
        EXPECT_GE(sanitizeTopicMarkup(run).count(QChar(kWordBreak)), 1000 / kMaxUnbrokenRun - 1)
            << run.left(8).toStdString();

    // A break never falls inside a character reference or between the halves of a pair.
    for (int lead = kMaxUnbrokenRun - 10; lead <= kMaxUnbrokenRun + 2; ++lead) {
        const QString tail = QStringLiteral("&eacute;&#233;\U0001F600").repeated(40);
        QTextDocument plain;
        plain.setHtml(sanitizeTopicMarkup(QString(lead, 'x') + tail));
        QString text = plain.toPlainText();
        EXPECT_GT(text.count(QChar(kWordBreak)), 0) << lead;
        text.remove(QChar(kWordBreak));
        EXPECT_EQ(text, QString(lead, 'x') + QStringLiteral("éé\U0001F600").repeated(40)) << lead;
    }
}

// The sanitiser reads its input once: pathological markup of megabytes takes linear time
// in its size, and no depth of nesting overflows its stack.
TEST(TextEngineBounds, SanitiserIsLinearOnPathologicalMarkup) {
    // Sizes where a pass per element (the faults' cost) would take minutes.
    const int n = 100000;
    const auto deep = [](int k) { return QStringLiteral("<div>").repeated(k); };
    const struct {
        const char* what;
        std::function<QString(int)> markup;
    } cases[] = {
        {"unclosed divisions", deep},
        {"stray end tags under a deep stack",
         [&](int k) { return deep(k) + QStringLiteral("</b></td>").repeated(k); }},
        {"implied ends under a deep stack",
         [&](int k) { return deep(k) + QStringLiteral("<li><td><tr><p>").repeated(k); }},
        {"cells without tables", [](int k) { return QStringLiteral("<td>").repeated(k); }},
        {"lone brackets", [](int k) { return QString(10 * k, '<'); }},
        {"unterminated tags", [](int k) { return QStringLiteral("<a ").repeated(k); }},
        {"unterminated quotes", [](int k) { return QStringLiteral("<a href=\"").repeated(k); }},
    };
    for (const auto& c : cases) {
        const QString markup = c.markup(n);
        QString out;
        const qint64 ns = quickestProcessorNs([&] { out = sanitizeTopicMarkup(markup); }, 1);
        EXPECT_LE(out.size(), kMaxTopicLength + 4096) << c.what;
        // Only the sanitiser timed, its inputs made beforehand.
        const QString quarter = c.markup(n / 4);
        expectLinear([&](int k) { (void)sanitizeTopicMarkup(k == n ? markup : quarter); }, n,
                     c.what, ns);
    }
}

// The text of a topic is read once, whatever it holds.
TEST(HtmlText, LinearOnLoneAmpersandsWithEntitiesStillDecoded) {
    const int n = 500000;
    const QString ampersands(n, '&');
    QString plain;
    const qint64 ns = quickestProcessorNs([&] { plain = plainTextOfHtml(ampersands); }, 1);
    EXPECT_EQ(plain, ampersands);
    // 204 s before.
    const QString quarter(n / 4, '&');
    expectLinear([&](int k) { (void)plainTextOfHtml(k == n ? ampersands : quarter); }, n,
                 "lone ampersands", ns);
    const struct {
        const char* html;
        const char* plain;
    } cases[] = {
        {"a &amp; b", "a & b"},
        {"&eacute;&#233;&#xE9;&#XE9;", "éééé"},
        {"&#128512;", "\xF0\x9F\x98\x80"},
        {"&&amp;&", "&&&"},
        {"&;", "&;"},
        {"&inconnu;", "&inconnu;"},
        {"&#x110000;", "&#x110000;"},
        {"&abcdefghijk; &#1234567890;", "&abcdefghijk; &#1234567890;"},
        {"a & b;", "a & b;"},
        {"fin &amp", "fin &amp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainTextOfHtml(QString::fromUtf8(c.html)), QString::fromUtf8(c.plain)) << c.html;
}

namespace {

// Counts the layouts of the text around a picture: a paragraph laid out asks its pictures
// their size (so does a paint or a cursor on the picture's line).
class LayoutCounter : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override {
        ++layouts;
        return QSizeF(8, 8);
    }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
    int layouts = 0;
};

} // namespace

// A long paragraph costs one layout whatever the road to the screen: filled before the viewer
// is first shown (as the main window does) or while it is shown, its link colour written
// again. Each needless layout of a million characters costs a second.
TEST(TextEngineBounds, ALongParagraphIsLaidOutOnceOnItsWayToTheScreen) {
    QString half;
    for (int i = 0; half.size() < 30000; ++i)
        half += QStringLiteral("la coulée %1 descend vers la mer, ").arg(i);
    // The picture, in the piece of the paragraph shown first, counts the layouts; the link, at
    // its far end, takes the colour of the page's links.
    const QString paragraph = QStringLiteral("<p>") + half.left(2000) +
                              QStringLiteral("<img src=\"media/x.png\"> ") + half.mid(2000) + half +
                              QStringLiteral("<a href=\"qz:cmd?nav=1\">lien</a> fin.</p>");
    OneTopicBase base(paragraph);

    const struct {
        const char* road;
        bool shownFirst;
    } roads[] = {{"filled, then shown", false}, {"shown, then filled", true}};
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        Medview view;
        view.resize(400, 300);
        view.setTitlePath(base.path());
        view.setTextColour41(0x7D4123);
        if (r.shownFirst) {
            view.show();
            QApplication::processEvents();
        }
        LayoutCounter counter;
        MvPane* pane = view.ScrollingPane();
        pane->document()->documentLayout()->registerHandler(QTextFormat::ImageObject, &counter);
        view.ShowContext(QStringLiteral("0x0000A000"));
        view.show();
        QApplication::processEvents();
        view.setTextColour41(0x7D4123); // as a layout of the same scheme writes it again
        pane->viewport()->repaint();
        const int onTheWay = counter.layouts;
        // What one layout costs, at another width.
        view.resize(380, 300);
        QApplication::processEvents();
        const int one = counter.layouts - onTheWay;
        EXPECT_GT(one, 0);
        EXPECT_EQ(onTheWay, one);
        // Laid out to the width in view: no line runs under the scroll bar.
        ASSERT_TRUE(pane->verticalScrollBar()->isVisible());
        EXPECT_LE(pane->document()->textWidth(), pane->viewport()->width());
        EXPECT_GE(pane->document()->textWidth(), pane->viewport()->width() - 2);
    }
}

#include "test_textengine_bounds.moc"
