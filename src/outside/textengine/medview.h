#pragma once
// The article viewer: one topic of an open title in a non-scrolling pane (the
// topic's heading) above a scrolling pane, addressed by context strings.
#include "host/colors.h"
#include "outside/library/search.h"
#include "outside/textengine/paragraphpiece.h"
#include "outside/textengine/title.h"

#include <QFrame>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QVector>
#include <memory>

namespace outside {

class Medview;
class TopicDocument;

// A pane of the viewer; its address is the pane handle of the library functions, and
// the scrolling pane is where hit sets draw.
class MvPane : public QTextEdit, public HitPane {
    Q_OBJECT
public:
    MvPane(Medview* viewer, bool scrolling);
    Medview* viewer() const { return m_viewer; }
    bool isScrolling() const { return m_scrolling; }
    TopicDocument* topicDocument() const { return m_doc; }

    // HitPane: hits are plain-text ranges of the topic shown; the reader's selection
    // over them clears them (HighlightsChanged), another topic drops them.
    QObject* hitPaneObject() override { return this; }
    bool hasTitle() const override;
    bool shownTopic(qint32& docId, int& topicKind) const override;
    void showHits(const QVector<TextRange>& hits, int current) override;
    void scrollToHit(const TextRange& hit) override;
    QString shownPlainText() const override;
    const QVector<TextRange>& hits() const { return m_hits; }

    void setSelectionColours(const QColor& back, const QColor& selection);
    // Rebuilds the hit highlights (after hits, colours or the topic changed).
    void refreshDecorations();
    // The hits the last paint reached: indexes [first, second) of hits().
    std::pair<int, int> paintedHits() const { return {m_paintedFirst, m_paintedLast}; }
    // Hit index of hits() selected in the pane's document.
    QTextCursor hitCursor(int index) const;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class Medview;
    QString hotspotAt(const QPoint& viewportPos, int* start = nullptr, int* end = nullptr) const;
    void setHover(int start, int end);
    void applyDecorations();
    void paintHits(const QRect& area);

    Medview* m_viewer;
    bool m_scrolling;
    TopicDocument* m_doc;
    QVector<TextRange> m_hits;
    QColor m_hitBack, m_hitInk;
    int m_paintedFirst = 0, m_paintedLast = 0;
    int m_hoverStart = -1, m_hoverEnd = -1;
    QString m_pressedHotspot;
    bool m_leftDown = false;
};

class Medview : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString TitlePath READ TitlePath WRITE setTitlePath)
    Q_PROPERTY(int Zoom READ Zoom WRITE setZoom)
public:
    explicit Medview(QWidget* parent = nullptr);
    ~Medview() override;

    // Title.
    QString TitlePath() const;
    void setTitlePath(const QString& path);
    qint32 TitleHandle() const;
    std::shared_ptr<Title> title() const { return m_title; }

    // Shows the topic and place a context string names. Raises 2001 without a
    // title, 103 for a malformed string, 2010 when the title lacks the topic; an
    // absent anchor in a present topic shows the topic from its start.
    void ShowContext(const QString& context);
    // Readies, off screen, what the first topic's paint needs: the fonts the panes' styles
    // give a heading, a paragraph, bold, italic and a link, shaped and their glyphs drawn.
    // Nothing shown changes.
    void PrepareFirstPaint();
    // The context string of the topic shown ("" when none).
    QString Context() const { return m_context; }
    qint32 Topic() const { return m_topicNumber; }
    void setTopic(qint32 topic); // 0 empties both panes
    bool HasNonScrollingRegion() const { return !m_content.heading.trimmed().isEmpty(); }
    QString Info() const;

    MvPane* NonScrollingPane() const { return m_heading; }
    MvPane* ScrollingPane() const { return m_body; }

    // Zoom in percent of a 10-point body font.
    int Zoom() const { return m_zoom; }
    void setZoom(int percent);

    host::ColorRef BackColorScrolling() const { return m_backScrolling; }
    void setBackColorScrolling(host::ColorRef c);
    host::ColorRef BackColorNonScrolling() const { return m_backNonScrolling; }
    void setBackColorNonScrolling(host::ColorRef c);
    host::ColorRef TextColour40() const { return m_hoverColour; } // hovered hotspot
    void setTextColour40(host::ColorRef c);
    host::ColorRef TextColour41() const { return m_hotspotColour; } // hotspot
    void setTextColour41(host::ColorRef c);
    host::ColorRef Colour44() const { return m_hitColour; } // background of hits
    void setColour44(host::ColorRef c);

    qint32 Option18() const { return m_option18; }
    void setOption18(qint32 v) { m_option18 = v; }
    bool Option19() const { return m_option19; } // heading at the top of the scrolling pane
    void setOption19(bool v);
    qint32 Option20() const; // height in twips the topic needs at the current width
    void setOption20(qint32 v) { m_option20 = v; }
    bool Option21() const { return m_option21; } // compact heading
    void setOption21(bool v);
    bool Option22() const { return m_option22; } // rule under the heading
    void setOption22(bool v);

    bool HasSelection() const;
    QString SelectedText() const;
    // 1 the whole topic, 2 the selection: plain text and HTML to the clipboard.
    void Copy(int mode);

    // How far down the viewer (its pixels) its first `lines` lines of text in view reach:
    // the heading, when shown, then that many lines of the scrolling pane, blank ones
    // passed over. The heading's bottom without a topic.
    int FirstLinesBottom(int lines) const;
    // Where the scrolling pane shows text (the viewer's pixels): its view from the top to the
    // bottom of the last line in view; empty without a topic.
    QRect TextInView() const;
    // The place the last context shown went to, when it named a part inside the topic: from
    // its anchor's line to the next anchor (the end of its part) or the topic's end, as far
    // as it shows (the viewer's pixels). Empty when the context named the topic's start,
    // once the reader scrolled on, and out of view.
    QRect PlaceInView() const;

    qint32 ScrollX() const;
    qint32 ScrollY() const;
    void ScrollTo(qint32 x, qint32 y);

    // The C key (whatever the modifiers) copies the whole topic.
    void setCopyOnKeyC(bool on) { m_copyOnKeyC = on; }
    bool copyOnKeyC() const { return m_copyOnKeyC; }

    // The text of the note a link of the shown topic calls (href as the link holds it),
    // as its pop-up shows it; empty when the link calls no note or the note is absent.
    QTextDocumentFragment NoteOf(const QString& href) const;

    // Addresses of the shown topic (used by the library functions).
    bool scrollToAddress(MvPane* pane, qint32 address);
    qint32 addressAtTop(MvPane* pane) const;
    int positionOfOffset(qint32 offset) const;
    qint32 offsetOfPosition(int position) const;

signals:
    // kind 0: text = the command; kind 1: address = the document address, text its
    // context string. Connect directly: a handler that leaves handled false lets a
    // context jump be followed by the viewer itself.
    void HotspotClick(int kind, const QString& text, qint32 address, bool& handled);
    void TopicDisplayed(int x);
    // Only from the reader's own action (a selection made over visible hits).
    void HighlightsChanged(int n);
    // button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; pixels.
    void MouseButton(int button, int shift, int x, int y);
    // The end of a reader's scroll: scroll-bar release, page, home and end keys,
    // 150 ms after the last wheel step.
    void scrollSettled();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class MvPane;
    void closeTitle();
    void clearTopic();
    void render();
    void alignPlainText();
    void applyZoom();
    void applyColours();
    void applyHotspotColour(MvPane* pane);
    void layoutPanes();
    int paneTextWidth(MvPane* pane) const;
    int bodyTextWidth() const;
    // Lays the body out at bodyTextWidth when its width is another.
    void fitBodyWidth() const;
    void hotspotClicked(const QString& href, const QPoint& globalPos);
    void showNote(qint32 docId, int part, const QPoint& globalPos);
    // The note of part among docId's notes: from its anchor to the next anchor.
    QTextDocumentFragment noteOf(qint32 docId, int part) const;
    void selectionStarted();
    void wheelStep();

    std::shared_ptr<Title> m_title;
    MvPane* m_heading;
    MvPane* m_body;
    QFrame* m_rule;
    QTimer m_wheelTimer;

    qint32 m_doc = -1;
    int m_kind = 0;
    QString m_context;
    outside::Topic m_content;
    qint32 m_topicNumber = 0;
    int m_bodyStart = 0;
    QString m_plain;            // the topic's plain text, as the base counts offsets
    QVector<int> m_plainToDoc;  // offset in m_plain -> position after m_bodyStart
    qsizetype m_shownPlain = 0; // how much of m_plain the document shows (a cut topic less)
    // The part the last context went to: body positions, its end -1 for the topic's end;
    // start -1 for none.
    int m_placeStart = -1;
    int m_placeEnd = -1;

    int m_zoom = 100;
    host::ColorRef m_backScrolling = 0xFFFFFF;
    host::ColorRef m_backNonScrolling = 0xFFFFFF;
    host::ColorRef m_hoverColour = 0x0000FF;
    host::ColorRef m_hotspotColour = 0xFF0000;
    host::ColorRef m_hitColour = 0x00FFFF;
    qint32 m_option18 = 0;
    bool m_option19 = false;
    qint32 m_option20 = 0;
    bool m_option21 = false;
    bool m_option22 = false;
    bool m_copyOnKeyC = false;
    QPointer<QWidget> m_notePopup;
};

// The library functions of the text engine. A pane handle is the pane itself.
qint32 vaMVConvertContextString(qint32 titleHandle, const QString& context);
qint32 addrMVConvertContextString(qint32 titleHandle, const QString& context);
qint32 fMVScrollToAddr(MvPane* pane, qint32 address, qint32& errorCode);
void MVGetAddress(MvPane* pane, qint32& address, qint32& a, qint32& b);
QWidget* hwndMVGetWindow(MvPane* pane);
void MVSetSelectionColor(MvPane* pane, qint32 unused, host::ColorRef paneBackground,
                         host::ColorRef selection);
void fMVClearSelection(MvPane* pane, qint32& result);

} // namespace outside
