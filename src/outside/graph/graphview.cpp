#include "outside/graph/graphview.h"

#include "host/colors.h"
#include "host/error.h"
#include "host/gdi.h"
#include "host/resources.h"
#include "host/services.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"

#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>
#include <QtMath>
#include <algorithm>

namespace outside {

namespace {

constexpr host::ColorRef kGround = 0xFFFFFF;
constexpr host::ColorRef kLines = 0xC29484;
constexpr host::ColorRef kBoxes = 0xFFF5F0;
constexpr host::ColorRef kText = 0x7D4123;

constexpr int kPicture = 16; // the type pictures are 16 x 16
constexpr int kPad = 4;      // inside a box, around the picture and the title
constexpr int kGap = 4;      // between the picture and the title
constexpr int kMargin = 6;   // between the outer ring's boxes and the widget's edges

// The picture of a document type (bitmap 100 + type, its black ground cut out), kept once
// read: every node of a graph asks for one.
QPixmap typePicture(int type) {
    static QHash<int, QPixmap> cache;
    if (type < 0 || type > 0xFFFF)
        return QPixmap();
    auto it = cache.find(type);
    if (it == cache.end()) {
        const QPixmap bitmap = host::resBitmap(100 + type);
        it = cache.insert(type, bitmap.isNull() ? QPixmap() : host::blackTransparent(bitmap));
    }
    return *it;
}

QCursor pointingHand() {
    QCursor hand(Qt::PointingHandCursor);
    host::resCursor(101, &hand);
    return hand;
}

} // namespace

GraphView::GraphView(QWidget* parent) : QWidget(parent) {
    // The ground is painted here, so the widget prints as it shows.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
    m_menu = new QMenu(this);
    connect(m_menu->addAction(QStringLiteral("Liens")), &QAction::triggered, this,
            [this] { m_menuChosen = true; });
}

GraphView::~GraphView() = default;

void GraphView::SetDocument(const std::shared_ptr<outside::Document>& doc) {
    centreOn(doc);
}

QString GraphView::Caption() const {
    return m_nodes.empty() ? QString() : m_nodes.front().title;
}

std::shared_ptr<outside::Document> GraphView::centre() const {
    return m_nodes.empty() ? nullptr : m_nodes.front().doc;
}

std::shared_ptr<outside::Document> GraphView::nodeDocument(int index) const {
    return index >= 0 && index < nodeCount() ? m_nodes[index].doc : nullptr;
}

QRect GraphView::nodeRect(int index) const {
    if (index < 0 || index >= nodeCount())
        return QRect();
    ensureLayout();
    return m_nodes[index].rect;
}

int GraphView::nodeAt(const QPoint& pos) const {
    ensureLayout();
    // The centre is drawn last, the rings from the inside out before it.
    if (!m_nodes.empty() && m_nodes.front().rect.contains(pos))
        return 0;
    for (int i = nodeCount() - 1; i >= 1; --i)
        if (m_nodes[i].rect.contains(pos))
            return i;
    return -1;
}

void GraphView::centreOn(const std::shared_ptr<outside::Document>& doc) {
    // Built aside, so a library failure leaves the graph as it was.
    std::vector<Node> nodes;
    if (doc) {
        auto node = [](std::shared_ptr<outside::Document> d) {
            Node n;
            n.title = d->Title();
            n.picture = typePicture(d->Type());
            n.hasLinks = d->HasLinks();
            n.doc = std::move(d);
            return n;
        };
        nodes.push_back(node(doc));
        const auto links = doc->Links();
        const qint32 count = links->Count();
        nodes.reserve(static_cast<size_t>(count) + 1);
        for (qint32 i = 0; i < count; ++i)
            nodes.push_back(node(links->Item(i)));
    }
    m_nodes = std::move(nodes);
    m_layoutSize = QSize(-1, -1);
    m_pressed = -1;
    m_lastClick.reset();
    update();
}

void GraphView::ensureLayout() const {
    if (m_layoutSize == size() && m_layoutFont == font())
        return;
    m_layoutSize = size();
    m_layoutFont = font();
    if (m_nodes.empty())
        return;

    const QFontMetrics fm = fontMetrics();
    const int boxHeight = std::max(kPicture, fm.height()) + 2 * kPad;
    int widest = 0;
    for (Node& n : m_nodes) {
        n.shown = fm.elidedText(n.title, Qt::ElideRight, kTitleWidth);
        n.rect =
            QRect(0, 0, kPad + kPicture + kGap + fm.horizontalAdvance(n.shown) + kPad, boxHeight);
        widest = std::max(widest, n.rect.width());
    }

    const QPointF middle(width() / 2.0, height() / 2.0);
    const auto placeAt = [](QRect& r, QPointF c) {
        r.moveTo(qRound(c.x() - r.width() / 2.0), qRound(c.y() - r.height() / 2.0));
    };
    placeAt(m_nodes.front().rect, middle);

    // The outer ring keeps its widest box inside the widget; the inner rings share the room
    // evenly, each turned by half a step from the one inside it so their lines do not cover
    // each other.
    const int links = nodeCount() - 1;
    const int rings = (links + kRingSize - 1) / kRingSize;
    const qreal reachX = std::max(0.0, middle.x() - widest / 2.0 - kMargin);
    const qreal reachY = std::max(0.0, middle.y() - boxHeight / 2.0 - kMargin);
    for (int i = 0; i < links; ++i) {
        const int ring = i / kRingSize;
        const int onRing = std::min(kRingSize, links - ring * kRingSize);
        const qreal step = 2 * M_PI / onRing;
        const qreal angle = -M_PI / 2 + step * (i % kRingSize) + (ring % 2 ? step / 2 : 0.0);
        const qreal share = qreal(ring + 1) / rings;
        placeAt(m_nodes[static_cast<size_t>(i) + 1].rect,
                middle +
                    QPointF(reachX * share * std::cos(angle), reachY * share * std::sin(angle)));
    }
}

void GraphView::paintEvent(QPaintEvent*) {
    ensureLayout();
    QPainter p(this);
    p.fillRect(rect(), host::toQColor(kGround));
    if (m_nodes.empty())
        return;

    const QColor lines = host::toQColor(kLines);
    const QColor boxes = host::toQColor(kBoxes);
    const QColor text = host::toQColor(kText);

    p.setPen(lines);
    const QPoint from = m_nodes.front().rect.center();
    for (size_t i = 1; i < m_nodes.size(); ++i)
        p.drawLine(from, m_nodes[i].rect.center());

    const auto drawNode = [&](const Node& n) {
        const QRect& r = n.rect;
        p.fillRect(r, boxes);
        p.setPen(lines);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (n.hasLinks)
            p.drawRect(r.adjusted(1, 1, -2, -2));
        if (!n.picture.isNull())
            p.drawPixmap(r.left() + kPad, r.top() + (r.height() - kPicture) / 2, n.picture);
        const QRect textRect(r.left() + kPad + kPicture + kGap, r.top(),
                             r.width() - (2 * kPad + kPicture + kGap), r.height());
        p.setPen(text);
        // Titles are plain text: whatever markup a title holds is shown as it is written.
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, n.shown);
    };
    for (size_t i = 1; i < m_nodes.size(); ++i)
        drawNode(m_nodes[i]);
    drawNode(m_nodes.front());
}

// ---- mouse ----

void GraphView::mousePressEvent(QMouseEvent* e) {
    e->accept();
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        m_pressed = nodeAt(pos);
        m_lastClick.reset();
    } else if (e->button() == Qt::RightButton) {
        const int index = nodeAt(pos);
        if (index >= 0)
            openMenu(index, pos);
    }
}

void GraphView::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton)
        return;
    const int pressed = m_pressed;
    m_pressed = -1;
    const QPoint pos = e->position().toPoint();
    if (pressed < 0 || nodeAt(pos) != pressed)
        return;
    const std::shared_ptr<outside::Document> doc = m_nodes[static_cast<size_t>(pressed)].doc;
    // The centre is already where a click would put it.
    if (pressed == 0 || !m_nodes[static_cast<size_t>(pressed)].hasLinks)
        return;
    try {
        centreOn(doc);
    } catch (const host::Error&) {
        // Nobody is there to hear a failure: the graph stays on its centre.
        return;
    }
    m_lastClick = doc;
    m_lastClickPos = pos;
    m_lastClickTime = e->timestamp();
    updateCursor(pos);
    emit DocumentChanged(doc);
}

void GraphView::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    m_pressed = -1;
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    // The first click of a double click may have moved its node to the centre: the double
    // click is still on that node.
    std::shared_ptr<outside::Document> doc;
    const QStyleHints* hints = QGuiApplication::styleHints();
    if (m_lastClick &&
        e->timestamp() - m_lastClickTime <=
            static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
        (pos - m_lastClickPos).manhattanLength() <= hints->mouseDoubleClickDistance())
        doc = m_lastClick;
    else
        doc = nodeDocument(nodeAt(pos));
    m_lastClick.reset();
    if (doc)
        emit LinksRequested(doc);
}

void GraphView::mouseMoveEvent(QMouseEvent* e) {
    updateCursor(e->position().toPoint());
}

void GraphView::leaveEvent(QEvent*) {
    unsetCursor();
}

void GraphView::updateCursor(const QPoint& pos) {
    const int index = nodeAt(pos);
    if (index >= 0 && m_nodes[static_cast<size_t>(index)].hasLinks)
        setCursor(pointingHand());
    else
        unsetCursor();
}

void GraphView::openMenu(int index, const QPoint& pos) {
    const std::shared_ptr<outside::Document> doc = m_nodes[static_cast<size_t>(index)].doc;
    m_menuChosen = false;
    const QPointer<GraphView> alive(this);
    m_menu->move(mapToGlobal(pos));
    host::modalRunner().run(m_menu);
    // Raised once the menu is closed: the handler may open a window of its own.
    if (alive && m_menuChosen) {
        m_menuChosen = false;
        emit LinksRequested(doc);
    }
}

} // namespace outside
