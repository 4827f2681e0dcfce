#pragma once
// The graph control of the main window (qzGraph): a document as a centre with the documents
// of its Links around it, on rings of up to 24 nodes. A click on a node that has links of
// its own moves the centre there; a double click, or "Liens" in a node's menu, asks for the
// node's links. The widget paints itself on any device, so it is its own print object.
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QMenu;

namespace outside {

class Document;

class GraphView : public QWidget {
    Q_OBJECT
public:
    explicit GraphView(QWidget* parent = nullptr);
    ~GraphView() override;

    // Centres the graph on doc, without raising DocumentChanged. Nothing: an empty graph.
    void SetDocument(const std::shared_ptr<outside::Document>& doc);
    // The centre's title ("" without a centre): what the window shows after the reader moved.
    QString Caption() const;
    // The document at the centre (Nothing without one).
    std::shared_ptr<outside::Document> Document() const { return centre(); }
    std::shared_ptr<outside::Document> document() const { return centre(); }

    // Nodes in drawing order: 0 is the centre, then the links in list order (empty without
    // a centre). Rectangles are in widget pixels for the widget's current size.
    int nodeCount() const { return static_cast<int>(m_nodes.size()); }
    std::shared_ptr<outside::Document> nodeDocument(int index) const;
    QRect nodeRect(int index) const;
    // The node under pos (the one drawn on top where boxes overlap), -1 for none.
    int nodeAt(const QPoint& pos) const;

    // Nodes per ring.
    static constexpr int kRingSize = 24;
    // Widest title shown in a node, in pixels.
    static constexpr int kTitleWidth = 160;

signals:
    // The reader centred the graph on another document (Caption and Document tell which).
    void DocumentChanged(const std::shared_ptr<outside::Document>& doc);
    // The reader asked for the links of doc.
    void LinksRequested(const std::shared_ptr<outside::Document>& doc);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    struct Node {
        std::shared_ptr<outside::Document> doc;
        QString title;
        QString shown; // the title cut to its room, for the current font
        QPixmap picture;
        bool hasLinks = false; // read once per centring: every click and paint asks it
        QRect rect;
    };

    std::shared_ptr<outside::Document> centre() const;
    void centreOn(const std::shared_ptr<outside::Document>& doc);
    // Places the nodes for the current size and font when they changed since the last placing.
    void ensureLayout() const;
    void updateCursor(const QPoint& pos);
    void openMenu(int index, const QPoint& pos);

    mutable std::vector<Node> m_nodes;
    mutable QSize m_layoutSize{-1, -1};
    mutable QFont m_layoutFont;
    QMenu* m_menu = nullptr;
    bool m_menuChosen = false;
    // The node a left press went down on (-1 none), and the document of the last click with
    // where and when it was released, when that click moved it to the centre: the double
    // click that follows is still on that node.
    int m_pressed = -1;
    std::shared_ptr<outside::Document> m_lastClick;
    QPoint m_lastClickPos;
    quint64 m_lastClickTime = 0;
};

} // namespace outside
