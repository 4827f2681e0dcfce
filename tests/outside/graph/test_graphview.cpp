// The graph control: a document at the centre with its links on rings around it, clicks
// that move the centre, double clicks and the node menu that ask for a node's links, its
// looks, and the widget painting itself for the printer.
#include "outside/graph/graphview.h"

#include "host/colors.h"
#include "host/services.h"
#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "support/testing.h"

#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using outside::GraphView;
using testing_support::grabImage;

namespace {

const QColor kGround = Qt::white;
const QColor kLines = host::toQColor(0xC29484);
const QColor kBoxes = host::toQColor(0xFFF5F0);
const QColor kText = host::toQColor(0x7D4123);

QString sampleFolder() {
    const QString db = qEnvironmentVariable("TALMORA_SAMPLE_DB");
    return db.isEmpty() || !QFileInfo::exists(db) ? QString() : QFileInfo(db).absolutePath();
}

// What the graph raised, by document id, while it lives.
struct Heard {
    explicit Heard(GraphView& g) {
        m_changed = QObject::connect(
            &g, &GraphView::DocumentChanged,
            [this](const std::shared_ptr<outside::Document>& d) { changed << (d ? d->ID() : -1); });
        m_links = QObject::connect(
            &g, &GraphView::LinksRequested,
            [this](const std::shared_ptr<outside::Document>& d) { links << (d ? d->ID() : -1); });
    }
    ~Heard() {
        QObject::disconnect(m_changed);
        QObject::disconnect(m_links);
    }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    QList<qint32> changed, links;

private:
    QMetaObject::Connection m_changed, m_links;
};

int indexOf(const GraphView& g, qint32 id) {
    for (int i = 0; i < g.nodeCount(); ++i)
        if (g.nodeDocument(i)->ID() == id)
            return i;
    return -1;
}

QList<qint32> nodeIds(const GraphView& g) {
    QList<qint32> ids;
    for (int i = 0; i < g.nodeCount(); ++i)
        ids << g.nodeDocument(i)->ID();
    return ids;
}

QList<qint32> linkIds(const outside::Document& d) {
    const auto links = d.Links();
    QList<qint32> ids;
    for (qint32 i = 0; i < links->Count(); ++i)
        ids << links->ItemID(i);
    return ids;
}

// A point of the widget that no node covers.
QPoint emptyPoint(const GraphView& g) {
    for (int y = 2; y < g.height(); y += 7)
        for (int x = 2; x < g.width(); x += 7)
            if (g.nodeAt(QPoint(x, y)) < 0)
                return QPoint(x, y);
    ADD_FAILURE() << "no empty point";
    return QPoint();
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               quint64 timestamp) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    e.setTimestamp(timestamp);
    QApplication::sendEvent(w, &e);
}

// What a reader's double click delivers: a click, then the second press as a double click.
void readerDoubleClick(QWidget* w, QPoint pos) {
    static quint64 clock = 1000000;
    clock += 10000;
    sendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, clock);
    sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, clock + 60);
    sendMouse(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, clock + 150);
    sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, clock + 210);
}

// Answers the node menu by choosing the row with this caption ("" closes it unchosen).
host::ScriptedModalRunner chooseRow(const QString& caption, QStringList* rows) {
    return host::ScriptedModalRunner([caption, rows](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return 0;
        for (QAction* a : menu->actions()) {
            *rows << a->text();
            if (a->text() == caption)
                a->trigger();
        }
        return 0;
    });
}

// Pixels of area within tolerance of c on every channel (text is smoothed at its edges).
int countColour(const QImage& img, const QRect& area, const QColor& c, int tolerance = 0) {
    int n = 0;
    const QRect r = area & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            n += std::abs(p.red() - c.red()) <= tolerance &&
                 std::abs(p.green() - c.green()) <= tolerance &&
                 std::abs(p.blue() - c.blue()) <= tolerance;
        }
    return n;
}

// ---- the sample base: "Autour des volcans" and the documents around it ----

constexpr qint32 kGraphPage = 340;
constexpr qint32 kVolcano = 2001;
constexpr qint32 kOcean = 2002;
constexpr qint32 kOtherLinks = 8004; // "Autres liens", a link of "Volcan" with none of its own

class SampleGraph : public ::testing::Test {
public:
    void SetUp() override {
        if (sampleFolder().isEmpty())
            GTEST_SKIP() << "no sample base";
        base = std::make_unique<outside::ContentBase>(sampleFolder());
        graph.resize(1200, 800);
        graph.SetDocument(base->GetDocument(kGraphPage));
    }
    // The middle of the node of document id; -1: a point between the nodes.
    QPoint centreOf(qint32 id) const {
        if (id < 0)
            return emptyPoint(graph);
        const int i = indexOf(graph, id);
        EXPECT_GE(i, 0) << id;
        return graph.nodeRect(i).center();
    }
    std::unique_ptr<outside::ContentBase> base;
    GraphView graph;
};

TEST_F(SampleGraph, TheGraphPageIsTheCentreWithItsSixLinksAroundIt) {
    Heard heard(graph);
    graph.SetDocument(base->GetDocument(kGraphPage));
    EXPECT_EQ(nodeIds(graph), (QList<qint32>{kGraphPage, 2001, 2002, 2006, 4001, 338, 2003}));
    EXPECT_EQ(graph.Caption(), QStringLiteral("Autour des volcans"));
    ASSERT_TRUE(graph.Document());
    EXPECT_EQ(graph.Document()->ID(), kGraphPage);
    EXPECT_EQ(graph.document(), graph.Document());
    EXPECT_TRUE(heard.changed.isEmpty());
    EXPECT_TRUE(heard.links.isEmpty());

    // Every node whole inside the widget, none over another, the centre in the middle.
    const QRect centre = graph.nodeRect(0);
    EXPECT_LE((centre.center() - graph.rect().center()).manhattanLength(), 2);
    for (int i = 0; i < graph.nodeCount(); ++i) {
        EXPECT_TRUE(graph.rect().contains(graph.nodeRect(i))) << i;
        for (int j = i + 1; j < graph.nodeCount(); ++j)
            EXPECT_FALSE(graph.nodeRect(i).intersects(graph.nodeRect(j))) << i << " " << j;
    }
}

TEST_F(SampleGraph, ALeftClickMovesTheCentreOnlyToANodeWithLinks) {
    struct Case {
        const char* what;
        qint32 node; // -1: between the nodes
        qint32 centreAfter;
        QString captionAfter;
        QList<qint32> changed;
    };
    const Case cases[] = {
        {"Océan, with links", kOcean, kOcean, QStringLiteral("Océan"), {kOcean}},
        {"Volcan, with links", kVolcano, kVolcano, QStringLiteral("Volcan"), {kVolcano}},
        {"the centre", kGraphPage, kGraphPage, QStringLiteral("Autour des volcans"), {}},
        {"between the nodes", -1, kGraphPage, QStringLiteral("Autour des volcans"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph.SetDocument(base->GetDocument(kGraphPage));
        Heard heard(graph);
        QTest::mouseClick(&graph, Qt::LeftButton, {}, centreOf(c.node));
        EXPECT_EQ(heard.changed, c.changed);
        EXPECT_TRUE(heard.links.isEmpty());
        EXPECT_EQ(graph.Document()->ID(), c.centreAfter);
        EXPECT_EQ(graph.Caption(), c.captionAfter);
        // The new centre brings its own links, in their order.
        EXPECT_EQ(nodeIds(graph).mid(1), linkIds(*graph.Document()));
    }

    // In Volcan's graph, "Autres liens" has no links: a click on it changes nothing.
    graph.SetDocument(base->GetDocument(kVolcano));
    const QList<qint32> before = nodeIds(graph);
    Heard heard(graph);
    QTest::mouseClick(&graph, Qt::LeftButton, {}, centreOf(kOtherLinks));
    EXPECT_TRUE(heard.changed.isEmpty());
    EXPECT_EQ(nodeIds(graph), before);
    EXPECT_EQ(graph.Caption(), QStringLiteral("Volcan"));
}

TEST_F(SampleGraph, APressAndAReleaseOnDifferentNodesIsNoClick) {
    Heard heard(graph);
    QTest::mousePress(&graph, Qt::LeftButton, {}, centreOf(kOcean));
    QTest::mouseRelease(&graph, Qt::LeftButton, {}, centreOf(kVolcano));
    EXPECT_TRUE(heard.changed.isEmpty());
    EXPECT_EQ(graph.Document()->ID(), kGraphPage);
}

TEST_F(SampleGraph, ADoubleClickAsksForTheLinksOfItsNode) {
    struct Case {
        const char* what;
        qint32 node; // -1: between the nodes
        QList<qint32> links;
    };
    // The double click alone, as a test tool sends it: no click before it.
    for (const Case& c :
         {Case{"Océan", kOcean, {kOcean}}, Case{"the centre", kGraphPage, {kGraphPage}},
          Case{"between the nodes", -1, {}}}) {
        SCOPED_TRACE(c.what);
        graph.SetDocument(base->GetDocument(kGraphPage));
        Heard heard(graph);
        QTest::mouseDClick(&graph, Qt::LeftButton, {}, centreOf(c.node));
        EXPECT_EQ(heard.links, c.links);
        EXPECT_TRUE(heard.changed.isEmpty());
    }

    // A reader's double click: its first click moves Océan to the centre, and the double
    // click still means Océan, not whatever now lies under the pointer.
    graph.SetDocument(base->GetDocument(kGraphPage));
    Heard heard(graph);
    readerDoubleClick(&graph, centreOf(kOcean));
    EXPECT_EQ(heard.changed, QList<qint32>{kOcean});
    EXPECT_EQ(heard.links, QList<qint32>{kOcean});
    EXPECT_EQ(graph.Document()->ID(), kOcean);
}

TEST_F(SampleGraph, TheNodeMenuOffersLiensForThatNode) {
    struct Case {
        const char* what;
        qint32 node; // -1: between the nodes
        QString choice;
        int menus;
        QList<qint32> links;
    };
    const Case cases[] = {
        {"Liens on Océan", kOcean, QStringLiteral("Liens"), 1, {kOcean}},
        {"Liens on the centre", kGraphPage, QStringLiteral("Liens"), 1, {kGraphPage}},
        {"the menu closed unchosen", kOcean, QString(), 1, {}},
        {"no menu between the nodes", -1, QStringLiteral("Liens"), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList rows;
        host::ScriptedModalRunner menu = chooseRow(c.choice, &rows);
        host::ServiceOverride<host::ModalRunner> useMenu(menu);
        Heard heard(graph);
        QTest::mouseClick(&graph, Qt::RightButton, {}, centreOf(c.node));
        EXPECT_EQ(menu.count(), c.menus);
        if (c.menus) {
            EXPECT_EQ(rows, QStringList{QStringLiteral("Liens")});
        }
        EXPECT_EQ(heard.links, c.links);
        EXPECT_TRUE(heard.changed.isEmpty());
        EXPECT_EQ(graph.Document()->ID(), kGraphPage);
    }
}

TEST_F(SampleGraph, AGrabShowsEveryTitleInItsBoxOnAWhiteGround) {
    graph.SetDocument(base->GetDocument(kVolcano)); // nodes with and without links
    const QImage img = grabImage(&graph);
    EXPECT_EQ(img.pixelColor(emptyPoint(graph)), kGround);
    for (int i = 0; i < graph.nodeCount(); ++i) {
        const QRect r = graph.nodeRect(i);
        SCOPED_TRACE(graph.nodeDocument(i)->Title().toStdString());
        // The title is written right of the type picture, in the text colour, on the box.
        const QRect title(r.left() + 24, r.top() + 2, r.width() - 28, r.height() - 4);
        EXPECT_GT(countColour(img, title, kText, 48), 4);
        EXPECT_GT(countColour(img, title, kBoxes), title.width() * title.height() / 3);
        // A bold frame marks the nodes one can move to.
        const bool links = graph.nodeDocument(i)->HasLinks();
        EXPECT_EQ(img.pixelColor(r.left(), r.center().y()), kLines);
        EXPECT_EQ(img.pixelColor(r.left() + 1, r.center().y()), links ? kLines : kBoxes);
        EXPECT_EQ(img.pixelColor(r.right() - 1, r.center().y()), links ? kLines : kBoxes);
    }
    EXPECT_FALSE(graph.nodeDocument(indexOf(graph, kOtherLinks))->HasLinks());

    // A line joins the centre to the node right above it.
    graph.SetDocument(base->GetDocument(kGraphPage));
    const QImage page = grabImage(&graph);
    const QRect top = graph.nodeRect(1);
    const QRect centre = graph.nodeRect(0);
    ASSERT_LT(top.bottom(), centre.top());
    const int y = (top.bottom() + centre.top()) / 2;
    EXPECT_GE(countColour(page, QRect(centre.center().x() - 1, y, 3, 1), kLines), 1);
}

TEST_F(SampleGraph, ThePointingHandShowsOverTheNodesWithLinks) {
    graph.SetDocument(base->GetDocument(kVolcano));
    struct Case {
        const char* what;
        QPoint where;
        bool hand;
    };
    const Case cases[] = {
        {"Océan, with links", centreOf(kOcean), true},
        {"Autres liens, without", centreOf(kOtherLinks), false},
        {"the centre, with links", centreOf(kVolcano), true},
        {"between the nodes", emptyPoint(graph), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sendMouse(&graph, QEvent::MouseMove, c.where, Qt::NoButton, 0);
        EXPECT_EQ(graph.cursor().shape() != Qt::ArrowCursor, c.hand)
            << graph.cursor().shape() << " node " << graph.nodeAt(c.where);
    }
}

// The print job hands the widget to a painter of its own, hidden or not: the titles reach
// the paper as text.
TEST_F(SampleGraph, TheWidgetPaintsItselfOnAPrinterDevice) {
    GraphView hidden;
    hidden.resize(700, 500);
    hidden.SetDocument(base->GetDocument(kGraphPage));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("graphe.pdf"));
    {
        QPdfWriter writer(pdf);
        QPainter p(&writer);
        const qreal scale = writer.width() / qreal(hidden.width());
        p.scale(scale, scale);
        hidden.render(&p);
    }
    const QString text = testing_support::pdfText(pdf);
    for (const char* title : {"Autour des volcans", "Volcan", "Océan", "Photosynthèse",
                              "Coulée de lave", "Le coin des volcans", "Guerre de Cent Ans"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(title)))
            << title << " in " << text.toStdString();

    // The way the print job takes its picture: twice the pixels, on white.
    QImage picture(hidden.size() * 2, QImage::Format_RGB32);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::black);
    hidden.render(&picture);
    const QRect r = hidden.nodeRect(1);
    const QRect scaled(r.topLeft() * 2, r.size() * 2);
    EXPECT_GT(countColour(picture, scaled, kText, 48), 8);
    EXPECT_EQ(picture.pixelColor(2, 2), kGround);
}

// ---- a base of the test's own: many links, titles with markup or too long ----

constexpr qint32 kHub = 1;
constexpr qint32 kFirstLeaf = 100;

// The hub (a graph page) links to one leaf per title; the even leaves link back to it.
std::unique_ptr<outside::ContentBase> hubBase(const QString& dir, const QStringList& titles) {
    {
        outside::BaseWriter w(dir + QStringLiteral("/talmora.db"));
        w.setMeta(QStringLiteral("title"), QStringLiteral("Base du graphe"));
        w.addDocument(outside::DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
        w.addDocument(outside::DocumentRecord::of(kHub, 53, QStringLiteral("Pivot")));
        for (int i = 0; i < titles.size(); ++i) {
            w.addDocument(outside::DocumentRecord::of(kFirstLeaf + i, 17, titles[i]));
            w.addLink(kHub, kFirstLeaf + i);
            if (i % 2 == 0)
                w.addLink(kFirstLeaf + i, kHub);
        }
        w.finish();
    }
    return std::make_unique<outside::ContentBase>(dir);
}

QStringList numbered(int n) {
    QStringList titles;
    for (int i = 0; i < n; ++i)
        titles << QStringLiteral("Nœud %1").arg(i + 1);
    return titles;
}

// Each ring of up to 24 nodes lies nearer the centre than the next one.
TEST(GraphRings, TheLinksFillRingsOfTwentyFourFromTheInsideOut) {
    struct Case {
        int links;
        int rings;
    };
    for (const Case c : {Case{1, 1}, Case{24, 1}, Case{25, 2}, Case{60, 3}}) {
        SCOPED_TRACE(c.links);
        QTemporaryDir dir;
        const auto base = hubBase(dir.path(), numbered(c.links));
        GraphView graph;
        graph.resize(1000, 800);
        graph.SetDocument(base->GetDocument(kHub));
        ASSERT_EQ(graph.nodeCount(), c.links + 1);
        for (int i = 1; i <= c.links; ++i)
            EXPECT_EQ(graph.nodeDocument(i)->ID(), kFirstLeaf + i - 1);

        const QPointF middle = QRectF(graph.rect()).center();
        const auto reach = [&](int i) {
            const QPointF d = QRectF(graph.nodeRect(i)).center() - middle;
            return std::hypot(d.x() / middle.x(), d.y() / middle.y());
        };
        std::vector<double> nearest(c.rings, 10.0), farthest(c.rings, 0.0);
        for (int i = 1; i <= c.links; ++i) {
            EXPECT_TRUE(graph.rect().contains(graph.nodeRect(i))) << i;
            const int ring = (i - 1) / GraphView::kRingSize;
            ASSERT_LT(ring, c.rings);
            nearest[ring] = std::min(nearest[ring], reach(i));
            farthest[ring] = std::max(farthest[ring], reach(i));
        }
        EXPECT_GT(nearest[0], reach(0) + 0.1);
        for (int r = 0; r < c.rings; ++r) {
            EXPECT_LT(farthest[r], nearest[r] * 1.25) << "ring " << r;
            if (r + 1 < c.rings) {
                EXPECT_LT(farthest[r], nearest[r + 1]) << "ring " << r;
            }
        }
    }
}

TEST(GraphRings, AClickOnAnOuterNodeWithLinksMovesTheCentre) {
    QTemporaryDir dir;
    const auto base = hubBase(dir.path(), numbered(60));
    GraphView graph;
    graph.resize(1000, 800);
    graph.SetDocument(base->GetDocument(kHub));
    Heard heard(graph);
    // Leaf 51 (index 50, even) links back to the hub; leaf 52 does not.
    QTest::mouseClick(&graph, Qt::LeftButton, {}, graph.nodeRect(52).center());
    EXPECT_TRUE(heard.changed.isEmpty());
    QTest::mouseClick(&graph, Qt::LeftButton, {}, graph.nodeRect(51).center());
    EXPECT_EQ(heard.changed, QList<qint32>{kFirstLeaf + 50});
    EXPECT_EQ(graph.Caption(), QStringLiteral("Nœud 51"));
    EXPECT_EQ(nodeIds(graph), (QList<qint32>{kFirstLeaf + 50, kHub}));
}

TEST(GraphTitles, TitlesAreShownAsWrittenAndCutAtTheirWidth) {
    const QString markup = QStringLiteral("<b>Lave</b> & co");
    const QString longTitle =
        QStringLiteral("Les grandes éruptions volcaniques de l'Antiquité à nos jours, racontées");
    QTemporaryDir dir;
    const auto base = hubBase(dir.path(), {markup, longTitle});
    GraphView graph;
    graph.resize(700, 500);
    graph.SetDocument(base->GetDocument(kHub));
    ASSERT_EQ(graph.nodeCount(), 3);
    EXPECT_EQ(graph.nodeDocument(1)->Title(), markup);

    const QString pdf = dir.filePath(QStringLiteral("titres.pdf"));
    {
        QPdfWriter writer(pdf);
        QPainter p(&writer);
        const qreal scale = writer.width() / qreal(graph.width());
        p.scale(scale, scale);
        graph.render(&p);
    }
    const QString text = testing_support::pdfText(pdf);
    EXPECT_TRUE(text.contains(markup)) << text.toStdString();
    EXPECT_FALSE(text.contains(longTitle)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Les grandes"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();

    // The cut title's box is no wider than the widest title with the picture and the margins.
    EXPECT_LE(graph.nodeRect(2).width(), GraphView::kTitleWidth + 40);
    EXPECT_GT(graph.nodeRect(2).width(), GraphView::kTitleWidth);
}

TEST(GraphEmpty, NoDocumentShowsAnEmptyGroundAndAnswersNothing) {
    QTemporaryDir dir;
    const auto base = hubBase(dir.path(), numbered(3));
    GraphView graph;
    graph.resize(400, 300);
    graph.SetDocument(base->GetDocument(kHub));
    graph.SetDocument(nullptr);
    EXPECT_EQ(graph.nodeCount(), 0);
    EXPECT_EQ(graph.Caption(), QString());
    EXPECT_FALSE(graph.Document());
    Heard heard(graph);
    QTest::mouseClick(&graph, Qt::LeftButton, {}, graph.rect().center());
    QTest::mouseDClick(&graph, Qt::LeftButton, {}, graph.rect().center());
    EXPECT_TRUE(heard.changed.isEmpty());
    EXPECT_TRUE(heard.links.isEmpty());
    const QImage img = grabImage(&graph);
    EXPECT_EQ(countColour(img, img.rect(), kGround), img.width() * img.height());

    // A leaf without links at the centre: the centre alone.
    graph.SetDocument(base->GetDocument(kFirstLeaf + 1));
    EXPECT_EQ(nodeIds(graph), QList<qint32>{kFirstLeaf + 1});
    EXPECT_EQ(graph.Caption(), QStringLiteral("Nœud 2"));
}

} // namespace
