#include "outside/textengine/medview.h"

#include "host/keys.h"

#include "host/error.h"
#include "host/fonts.h"
#include "host/units.h"
#include "outside/library/errors.h"
#include "outside/library/htmltext.h"
#include "outside/textengine/markup.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace outside {
namespace {

constexpr double kBodyPoints = 10.0;
const char* const kFontFamily = "Arial";
const char* const kCompactHeading =
    "h1, h2, h3, h4, h5, h6, p, div { margin-top: 0px; margin-bottom: 2px; }";

// The part of every context anchor of a rendered document, with its position.
struct RenderedAnchor {
    int pos;
    int part;
};
QVector<RenderedAnchor> renderedAnchors(QTextDocument* doc, qint32 docId, int from, int to) {
    QVector<RenderedAnchor> out;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || f.position() < from)
                continue;
            const QStringList names = f.charFormat().anchorNames();
            for (const QString& n : names) {
                const auto a = parseContextString(n);
                if (a && (*a >> 12) == docId)
                    out.push_back({f.position(), *a & 0xFFF});
            }
        }
    }
    return out;
}

// Black or white, whichever stands out more from back.
QColor readableInkOn(const QColor& back) {
    return host::contrastRatio(back, Qt::black) >= host::contrastRatio(back, Qt::white)
               ? QColor(Qt::black)
               : QColor(Qt::white);
}

// A hit stands out when its back differs from the page as a large text differs from its
// paper (3 to 1) and its letters read on that back as body text does (4.5 to 1).
constexpr double kHitFromPage = 3.0;
constexpr double kTextOnPaper = 4.5;

// A paragraph longer than this keeps its shaped text once laid out. The text layout drops it
// after each layout and reads the whole paragraph again at each paint, at each place a
// hit's edges are looked for and at each look for the line at the top: seconds a page on a
// paragraph of megabytes. Shorter paragraphs cost little to read again and keep a page of
// many of them light.
constexpr int kKeptLayoutLength = 2048;

void keepLongParagraphsShaped(QTextDocument* doc) {
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (b.length() > kKeptLayoutLength)
            b.layout()->setCacheEnabled(true);
}

// The first line of a laid-out block whose text ends after position (within the block), found
// without walking a long paragraph's lines: a paint reaches a few of them.
int firstLineEndingAfter(const QTextLayout& layout, int position) {
    int lo = 0, hi = layout.lineCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const QTextLine line = layout.lineAt(mid);
        if (line.textStart() + line.textLength() <= position)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool breaksAfter(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(kWordBreak);
}

// Where the pieces of a paragraph's text start, each but the last at most kParagraphPiece
// long unless a word is longer (the sanitiser breaks every long run).
std::vector<int> paragraphCuts(const QString& text) {
    std::vector<int> cuts;
    const int n = static_cast<int>(text.size());
    int from = 0;
    while (n - from > kParagraphPiece) {
        int at = from + kParagraphPiece;
        while (at > from + 1 && !breaksAfter(text.at(at - 1)))
            --at;
        if (at == from + 1 && !breaksAfter(text.at(from))) {
            at = from + kParagraphPiece;
            while (at < n && !breaksAfter(text.at(at - 1)))
                ++at;
        }
        if (at >= n)
            break;
        cuts.push_back(at);
        from = at;
    }
    return cuts;
}

void cutLongParagraphs(QTextDocument* doc) {
    QTextCursor c(doc);
    c.beginEditBlock();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b.length() <= kParagraphPiece)
            continue;
        const QString text = b.text();
        const std::vector<int> cuts = paragraphCuts(text);
        if (cuts.empty())
            continue;
        const int start = b.position();
        const QTextBlockFormat whole = b.blockFormat();
        QTextBlockFormat piece = whole;
        piece.setTopMargin(0);
        piece.setTextIndent(0);
        piece.setProperty(kContinuesParagraph, true);
        if (const QTextList* list = b.textList()) {
            // One item: its text goes on at the item's indent, with no mark of its own.
            piece.setObjectIndex(-1);
            piece.setIndent(whole.indent() + list->format().indent());
        }
        // From the last cut back, so that the offsets before stay where they were; the text
        // after a cut goes into the new block.
        for (size_t i = cuts.size(); i-- > 0;) {
            piece.setBottomMargin(i + 1 == cuts.size() ? whole.bottomMargin() : 0);
            c.setPosition(start + cuts[i]);
            c.insertBlock(piece, c.charFormat());
        }
        QTextBlockFormat first = whole;
        first.setBottomMargin(0);
        c.setPosition(start);
        c.setBlockFormat(first);
        b = doc->findBlock(start + static_cast<int>(text.size() + cuts.size()) - 1);
    }
    c.endEditBlock();
}

// text: the characters from position from of doc, one for one (a separator may stand as a
// line end); without the breaks that only cut a paragraph.
QString withoutParagraphCuts(const QTextDocument* doc, int from, QString text) {
    const int to = from + static_cast<int>(text.size());
    std::vector<int> at;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next())
        if (b.position() > from && b.blockFormat().boolProperty(kContinuesParagraph))
            at.push_back(b.position() - 1 - from);
    for (auto it = at.rbegin(); it != at.rend(); ++it)
        text.remove(*it, 1);
    return text;
}

// Markup past this length makes more text than a view shows without scrolling.
constexpr qsizetype kShortTopicMarkup = 8192;

} // namespace

// ---------------------------------------------------------------------------------------
// MvPane

MvPane::MvPane(Medview* viewer, bool scrolling)
    : QTextEdit(viewer), m_viewer(viewer), m_scrolling(scrolling), m_doc(new TopicDocument(this)) {
    setDocument(m_doc);
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(scrolling ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (scrolling) {
        verticalScrollBar()->installEventFilter(this);
        // The viewer gives the text its width (Medview::fitBodyWidth): the text control lays
        // it out at no resize of its own.
        setLineWrapMode(QTextEdit::FixedPixelWidth);
    }
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        if (m_leftDown && textCursor().hasSelection())
            m_viewer->selectionStarted();
    });
}

bool MvPane::hasTitle() const {
    return m_viewer->title() != nullptr;
}

bool MvPane::shownTopic(qint32& docId, int& topicKind) const {
    if (m_viewer->Topic() == 0)
        return false;
    docId = m_viewer->m_doc;
    topicKind = m_viewer->m_kind;
    return true;
}

void MvPane::showHits(const QVector<TextRange>& hits, int) {
    // A step through the hits repaints the same set: nothing to rebuild.
    if (hits == m_hits)
        return;
    m_hits = hits;
    refreshDecorations();
}

QString MvPane::shownPlainText() const {
    if (!m_scrolling || m_viewer->Topic() == 0)
        return QString();
    return m_viewer->m_plain.left(m_viewer->m_shownPlain);
}

void MvPane::scrollToHit(const TextRange& hit) {
    m_viewer->scrollToAddress(this, TopicStore::MakeAddress(m_viewer->m_kind, hit.start));
}

void MvPane::showEvent(QShowEvent* e) {
    // At its first show the text control brings its cursor into view; the place the viewer
    // was scrolled to (a context, a hit) is the one the reader must find.
    const int y = verticalScrollBar()->value();
    QTextEdit::showEvent(e);
    verticalScrollBar()->setValue(y);
}

void MvPane::setSelectionColours(const QColor& back, const QColor& selection) {
    QPalette p = palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Highlight, selection);
    // The selected text keeps the pane's text colour.
    p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
    for (auto g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, selection);
        p.setColor(g, QPalette::HighlightedText, p.color(QPalette::Text));
    }
    setPalette(p);
    refreshDecorations(); // hit text is drawn in the pane's background
}

void MvPane::refreshDecorations() {
    // The page's colour on Colour44, as the layouts choose them for their own pages; a page
    // whose layout leaves another type's Colour44 in place gets its hits in reverse (its ink
    // behind, its colour in front) rather than letters lost in the page.
    const QColor page = palette().color(QPalette::Base);
    m_hitBack = host::toQColor(m_viewer->Colour44());
    if (host::contrastRatio(m_hitBack, page) < kHitFromPage)
        m_hitBack = readableInkOn(page);
    m_hitInk =
        host::contrastRatio(page, m_hitBack) >= kTextOnPaper ? page : readableInkOn(m_hitBack);
    viewport()->update();
    applyDecorations();
}

QTextCursor MvPane::hitCursor(int index) const {
    QTextCursor c(m_doc);
    if (index < 0 || index >= m_hits.size())
        return c;
    const int base = m_scrolling ? m_viewer->m_bodyStart : 0;
    const int end = m_doc->characterCount() - 1;
    const TextRange& h = m_hits[index];
    c.setPosition(std::min(end, base + m_viewer->positionOfOffset(h.start)));
    c.setPosition(std::min(end, base + m_viewer->positionOfOffset(h.start + h.length)),
                  QTextCursor::KeepAnchor);
    return c;
}

void MvPane::paintEvent(QPaintEvent* e) {
    QTextEdit::paintEvent(e);
    paintHits(e->rect());
}

// The hits are painted over the text, at each paint, only where the paint reaches: their
// backs, then the text once more in the hits' ink, clipped to them. The cost follows the
// view, not the number of hits (text decorations cost each a pass over the lines in view).
void MvPane::paintHits(const QRect& area) {
    m_paintedFirst = m_paintedLast = 0;
    if (m_hits.isEmpty())
        return;
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF docArea = QRectF(area).translated(scroll);
    QAbstractTextDocumentLayout* layout = m_doc->documentLayout();
    const int end = m_doc->characterCount() - 1;
    const int from = std::max(0, layout->hitTest(docArea.topLeft(), Qt::FuzzyHit));
    int to = layout->hitTest(QPointF(docArea.right() + 1, docArea.bottom() + 1), Qt::FuzzyHit);
    if (to < 0)
        to = end;
    const int base = m_scrolling ? m_viewer->m_bodyStart : 0;
    const qint32 first = m_viewer->offsetOfPosition(std::max(0, from - base));
    const qint32 last = m_viewer->offsetOfPosition(std::max(0, to - base)) + 1;
    const auto firstHit =
        std::lower_bound(m_hits.cbegin(), m_hits.cend(), first,
                         [](const TextRange& r, qint32 o) { return r.start + r.length <= o; });
    QPainterPath region;
    region.setFillRule(Qt::WindingFill);
    // Hits follow each other in a block: its place and layout are found once a paint.
    QTextBlock block;
    const QTextLayout* tl = nullptr;
    QPointF origin;
    auto it = firstHit;
    for (; it != m_hits.cend() && it->start <= last; ++it) {
        const int s = base + m_viewer->positionOfOffset(it->start);
        const int e = std::min(end, base + m_viewer->positionOfOffset(it->start + it->length));
        if (s >= e)
            continue;
        QTextBlock b = block.isValid() && block.contains(s) ? block : m_doc->findBlock(s);
        for (; b.isValid() && b.position() < e; b = b.next()) {
            if (b != block) {
                block = b;
                tl = b.layout();
                if (tl)
                    origin = layout->blockBoundingRect(b).topLeft();
            }
            if (!tl)
                continue;
            const int bs = std::max(s, b.position()) - b.position();
            const int be = std::min(e, b.position() + b.length() - 1) - b.position();
            for (int i = firstLineEndingAfter(*tl, bs); i < tl->lineCount(); ++i) {
                const QTextLine line = tl->lineAt(i);
                const int ls = line.textStart(), le = ls + line.textLength();
                if (ls >= be)
                    break;
                if (le <= bs)
                    continue;
                const qreal x1 = line.cursorToX(std::max(bs, ls));
                const qreal x2 = line.cursorToX(std::min(be, le));
                region.addRect(QRectF(origin.x() + std::min(x1, x2), origin.y() + line.y(),
                                      std::abs(x2 - x1), line.height()));
            }
        }
    }
    m_paintedFirst = static_cast<int>(firstHit - m_hits.cbegin());
    m_paintedLast = static_cast<int>(it - m_hits.cbegin());
    if (region.isEmpty())
        return;
    QPainter p(viewport());
    p.translate(-scroll);
    p.setClipRect(docArea);
    p.fillPath(region, m_hitBack);
    p.setClipPath(region, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, m_hitInk);
    context.clip = docArea;
    layout->draw(&p, context);
}

void MvPane::applyDecorations() {
    QList<QTextEdit::ExtraSelection> sels;
    if (m_hoverStart >= 0 && m_hoverEnd > m_hoverStart) {
        QTextCharFormat f;
        f.setForeground(host::toQColor(m_viewer->TextColour40()));
        QTextCursor c(m_doc);
        c.setPosition(m_hoverStart);
        c.setPosition(m_hoverEnd, QTextCursor::KeepAnchor);
        sels.push_back({c, f});
    }
    setExtraSelections(sels);
}

QString MvPane::hotspotAt(const QPoint& pos, int* start, int* end) const {
    const QPoint docPos =
        pos + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int p = m_doc->documentLayout()->hitTest(docPos, Qt::ExactHit);
    if (p < 0)
        return QString();
    const QTextBlock block = m_doc->findBlock(p);
    QString href;
    int s = -1, e = -1;
    QVector<QTextFragment> frags;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        frags.push_back(it.fragment());
    int hit = -1;
    for (int i = 0; i < frags.size(); ++i) {
        const QTextFragment& f = frags[i];
        if (p >= f.position() && p < f.position() + f.length()) {
            hit = i;
            break;
        }
    }
    if (hit < 0)
        return QString();
    const QTextCharFormat fmt = frags[hit].charFormat();
    // The link's address alone marks it: a named anchor just before a link leaves the link
    // without its anchor flag once the text is laid out (a summary's entries are written so).
    if (fmt.anchorHref().isEmpty())
        return QString();
    href = fmt.anchorHref();
    if (hotspotKind(href) == HotspotKind::None)
        return QString();
    int lo = hit, hi = hit;
    while (lo > 0 && frags[lo - 1].charFormat().anchorHref() == href)
        --lo;
    while (hi + 1 < frags.size() && frags[hi + 1].charFormat().anchorHref() == href)
        ++hi;
    s = frags[lo].position();
    e = frags[hi].position() + frags[hi].length();
    if (start)
        *start = s;
    if (end)
        *end = e;
    return href;
}

void MvPane::setHover(int start, int end) {
    if (start == m_hoverStart && end == m_hoverEnd)
        return;
    m_hoverStart = start;
    m_hoverEnd = end;
    viewport()->setCursor(start >= 0 ? Qt::PointingHandCursor : Qt::IBeamCursor);
    applyDecorations();
}

void MvPane::mousePressEvent(QMouseEvent* e) {
    const QPoint inViewer = m_viewer->mapFromGlobal(e->globalPosition().toPoint());
    host::guarded([&] {
        emit m_viewer->MouseButton(host::vbButton(e->button()), host::shiftState(e->modifiers()),
                                   inViewer.x(), inViewer.y());
    });
    if (e->button() != Qt::LeftButton) {
        e->accept(); // the right button keeps the selection for the program's menu
        return;
    }
    m_pressedHotspot = hotspotAt(e->position().toPoint());
    m_leftDown = true;
    QTextEdit::mousePressEvent(e);
}

void MvPane::mouseMoveEvent(QMouseEvent* e) {
    int s = -1, en = -1;
    if (hotspotAt(e->position().toPoint(), &s, &en).isEmpty())
        s = en = -1;
    setHover(s, en);
    QTextEdit::mouseMoveEvent(e);
}

void MvPane::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    const bool wasDown = m_leftDown;
    m_leftDown = false;
    QTextEdit::mouseReleaseEvent(e);
    const QString pressed = std::exchange(m_pressedHotspot, QString());
    if (!wasDown || pressed.isEmpty() || textCursor().hasSelection())
        return;
    if (hotspotAt(e->position().toPoint()) != pressed)
        return;
    m_viewer->hotspotClicked(pressed, e->globalPosition().toPoint());
}

void MvPane::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click on a hotspot is a second click, not a word selection.
    if (!hotspotAt(e->position().toPoint()).isEmpty()) {
        e->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(e);
}

void MvPane::leaveEvent(QEvent* e) {
    setHover(-1, -1);
    QTextEdit::leaveEvent(e);
}

void MvPane::keyPressEvent(QKeyEvent* e) {
    if (m_viewer->copyOnKeyC() && e->key() == Qt::Key_C)
        host::guarded([&] { m_viewer->Copy(1); });
    QTextEdit::keyPressEvent(e);
    if (m_scrolling) {
        switch (e->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            emit m_viewer->scrollSettled();
            break;
        default:
            break;
        }
    }
}

void MvPane::wheelEvent(QWheelEvent* e) {
    QTextEdit::wheelEvent(e);
    if (m_scrolling)
        m_viewer->wheelStep();
}

void MvPane::contextMenuEvent(QContextMenuEvent* e) {
    e->accept(); // the program opens its own menu on MouseButton
}

bool MvPane::eventFilter(QObject* o, QEvent* e) {
    if (o == verticalScrollBar() && e->type() == QEvent::MouseButtonRelease)
        emit m_viewer->scrollSettled();
    return QTextEdit::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------
// Medview

Medview::Medview(QWidget* parent)
    : QWidget(parent), m_heading(new MvPane(this, false)), m_body(new MvPane(this, true)),
      m_rule(new QFrame(this)) {
    m_rule->setFrameShape(QFrame::HLine);
    m_rule->setFrameShadow(QFrame::Plain);
    m_rule->setFixedHeight(1);
    m_rule->hide();
    m_heading->hide();
    m_wheelTimer.setSingleShot(true);
    m_wheelTimer.setInterval(150);
    // Every release on the scroll bar (the handle's too) comes through the pane's filter:
    // one end of scroll per release.
    connect(&m_wheelTimer, &QTimer::timeout, this, &Medview::scrollSettled);
    // The reader read on: the place a road took him to is his reading's now.
    connect(this, &Medview::scrollSettled, this, [this] { m_placeStart = m_placeEnd = -1; });
    applyZoom();
    applyColours();
}

Medview::~Medview() = default;

QString Medview::TitlePath() const {
    return m_title ? m_title->path() : QString();
}

qint32 Medview::TitleHandle() const {
    return m_title ? m_title->handle() : 0;
}

void Medview::setTitlePath(const QString& path) {
    if (m_title && path == m_title->path())
        return;
    closeTitle();
    if (path.isEmpty())
        return;
    m_title = Title::open(path);
}

void Medview::closeTitle() {
    clearTopic();
    m_title.reset();
}

void Medview::clearTopic() {
    m_doc = -1;
    m_kind = 0;
    m_context.clear();
    m_content = outside::Topic();
    m_plain.clear();
    m_plainToDoc.clear();
    m_shownPlain = 0;
    m_topicNumber = 0;
    m_bodyStart = 0;
    m_placeStart = m_placeEnd = -1;
    for (MvPane* p : {m_heading, m_body}) {
        p->m_hits.clear();
        p->m_hoverStart = p->m_hoverEnd = -1;
        p->m_doc->clear();
        p->refreshDecorations();
    }
    m_heading->hide();
    m_rule->hide();
    layoutPanes();
}

void Medview::setTopic(qint32 topic) {
    if (topic == 0)
        clearTopic();
}

void Medview::ShowContext(const QString& context) {
    if (!m_title)
        outside::raise(code::NoTitleInPane, QStringLiteral("Aucun titre ouvert dans le volet"));
    const auto address = parseContextString(context);
    if (!address)
        outside::raise(code::InvalidArgument,
                       QStringLiteral("Chaîne de contexte invalide : ") + context);
    const qint32 doc = *address >> 12;
    const int part = *address & 0xFFF;
    const int kind = TopicStore::TopicKindOfPart(part);
    TopicStore& store = m_title->store();
    if (doc != m_doc || kind != m_kind || m_topicNumber == 0) {
        std::optional<outside::Topic> content;
        if (doc >= 0)
            content = store.GetTopic(doc, kind);
        if (!content)
            outside::raise(code::TopicMissing, QStringLiteral("Rubrique absente du titre : ") +
                                                   contextStringOf(*address));
        clearTopic();
        m_doc = doc;
        m_kind = kind;
        m_content = std::move(*content);
        m_topicNumber = doc * 4 + kind + 1;
        render();
    }
    m_context = contextStringOf(*address);
    const qint32 offset = store.AnchorOffset(doc, part);
    m_placeStart = m_placeEnd = -1;
    if (offset > 0) {
        // The place is the section that holds the anchor, from its heading: the sections'
        // anchors are the parts below 0x100.
        qint32 from = offset, to = -1;
        for (const Anchor& a : store.Anchors(doc, kind)) {
            if (a.part >= 0x100)
                continue;
            if (a.offset <= offset) {
                from = a.offset;
            } else {
                to = a.offset;
                break;
            }
        }
        const int last = std::max(0, m_body->m_doc->characterCount() - 1);
        const auto positionOf = [&](qint32 at) {
            return std::clamp(m_bodyStart + positionOfOffset(at), 0, last);
        };
        m_placeStart = positionOf(from);
        m_placeEnd = to < 0 ? -1 : positionOf(to);
    }
    if (offset >= 0)
        scrollToAddress(m_body, TopicStore::MakeAddress(kind, offset));
    else
        m_body->verticalScrollBar()->setValue(0);
    host::guarded([&] { emit TopicDisplayed(0); }, QStringLiteral("Medview.TopicDisplayed"));
}

void Medview::PrepareFirstPaint() {
    static const QString kHeading = QStringLiteral("<h1>Éruption du volcan</h1>");
    static const QString kBody = QStringLiteral(
        "<p>Le <b>volcan</b> gronde ; la <i>lave</i> descend vers la mer, voir <a "
        "href=\"qz:lnk?doc=1\">le lien</a>.</p><h2>Histoire</h2><p><b><i>Les géologues</i></b> "
        "mesurent les fumerolles.</p>");
    for (MvPane* pane : {m_heading, m_body}) {
        QTextDocument doc;
        doc.setDefaultFont(pane->m_doc->defaultFont());
        doc.setDefaultStyleSheet(pane->m_doc->defaultStyleSheet());
        doc.setHtml(sanitizeTopicMarkup(pane == m_heading ? kHeading : kBody));
        doc.setTextWidth(400);
        QImage surface(400, static_cast<int>(doc.size().height()) + 1,
                       QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&surface);
        doc.drawContents(&painter);
        // The sample's letters are a few: each font it set gets every letter of French.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                host::prepareGlyphs(it.fragment().charFormat().font().resolve(doc.defaultFont()));
    }
}

void Medview::render() {
    // The body is laid out once, with its link colours, at the width it is shown at: a long
    // paragraph costs a second a layout. Until then its page has no size, which holds the
    // layout back; whatever happens, the body leaves with its width.
    struct BodyLayoutHeld {
        const Medview* viewer;
        explicit BodyLayoutHeld(const Medview* v) : viewer(v) {
            viewer->m_body->m_doc->setPageSize(QSizeF(0, 0));
        }
        ~BodyLayoutHeld() { viewer->fitBodyWidth(); }
    };
    // The text control lays its text out again whenever its view changes width, as when its
    // scroll bar comes: a long text finds the bar there, the others get it if they need it.
    m_body->setVerticalScrollBarPolicy(
        m_content.body.size() > kShortTopicMarkup ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    layoutPanes(); // the body's place and width come before its text
    // A hidden scroll area places its bar and view only when asked: now, not at the text's
    // first size.
    m_body->setViewportMargins(0, 0, 0, 0);
    const BodyLayoutHeld held(this);
    const bool heading = HasNonScrollingRegion();
    const QString folder = m_title ? m_title->folder() : QString();
    const auto discs = m_title ? m_title->store().DiscFolders() : QHash<int, QString>();
    m_heading->m_doc->setPictureFolder(folder, discs);
    m_body->m_doc->setPictureFolder(folder, discs);
    m_heading->m_doc->setDefaultStyleSheet(m_option21 ? QString::fromLatin1(kCompactHeading)
                                                      : QString());
    m_heading->m_doc->setDocumentMargin(m_option21 ? 2 : 4);
    if (heading && !m_option19) {
        m_heading->m_doc->setHtml(sanitizeTopicMarkup(m_content.heading));
        m_body->m_doc->setHtml(sanitizeTopicMarkup(m_content.body));
        m_bodyStart = 0;
        m_heading->show();
    } else if (heading) {
        // The heading leads the scrolling pane; addresses count from the body's start.
        m_heading->m_doc->clear();
        m_body->m_doc->setHtml(sanitizeTopicMarkup(m_content.heading));
        QTextCursor c(m_body->m_doc);
        c.movePosition(QTextCursor::End);
        c.insertBlock();
        m_bodyStart = c.position();
        c.insertFragment(
            QTextDocumentFragment::fromHtml(sanitizeTopicMarkup(m_content.body), m_body->m_doc));
        m_heading->hide();
    } else {
        m_heading->m_doc->clear();
        m_body->m_doc->setHtml(sanitizeTopicMarkup(m_content.body));
        m_bodyStart = 0;
        m_heading->hide();
    }
    m_rule->setVisible(m_option22 && m_heading->isVisibleTo(this));
    cutLongParagraphs(m_body->m_doc);
    // The text control's cursor goes along with the text put in at it: it would stand at the
    // text's end, and the pane taking the keyboard would lay the whole text out to show it.
    for (MvPane* p : {m_heading, m_body})
        p->setTextCursor(QTextCursor(p->m_doc));
    keepLongParagraphsShaped(m_body->m_doc);
    applyHotspotColour(m_heading);
    applyHotspotColour(m_body);
    alignPlainText();
    layoutPanes(); // the body laid out, and the hits of a topic shown again in another form
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void Medview::alignPlainText() {
    // The base counts offsets in its own plain text of the body; the rendered document
    // may place blanks, line ends and pictures differently. Matching the two texts
    // character by character gives every offset its exact position.
    m_plain = m_content.plain.isNull() ? plainTextOfHtml(m_content.body) : m_content.plain;
    const QString shown = m_body->m_doc->toPlainText().mid(m_bodyStart);
    const int n = m_plain.size();
    const int m = shown.size();
    m_plainToDoc.resize(n + 1);
    int j = 0;
    m_shownPlain = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = m_plain.at(i);
        m_plainToDoc[i] = j;
        if (c.isSpace())
            continue;
        // A character missing from the document keeps its place; a short look-ahead
        // passes over what the document has more (pictures, frame marks).
        const int limit = std::min(m, j + 64);
        int k = j;
        while (k < limit && shown.at(k) != c)
            ++k;
        if (k < limit) {
            m_plainToDoc[i] = k;
            j = k + 1;
            m_shownPlain = i + 1;
        }
    }
    m_plainToDoc[n] = std::min(j, m);
}

int Medview::positionOfOffset(qint32 offset) const {
    if (m_plainToDoc.isEmpty())
        return 0;
    return m_plainToDoc[std::clamp<qint32>(offset, 0, m_plainToDoc.size() - 1)];
}

qint32 Medview::offsetOfPosition(int position) const {
    if (m_plainToDoc.isEmpty())
        return 0;
    const auto it = std::upper_bound(m_plainToDoc.begin(), m_plainToDoc.end(), position);
    return std::max<qint32>(0, static_cast<qint32>(it - m_plainToDoc.begin()) - 1);
}

bool Medview::scrollToAddress(MvPane* pane, qint32 address) {
    if (m_topicNumber == 0 || address < 0 || topicKindOfAddress(address) != m_kind)
        return false;
    if (pane != m_body)
        return pane == m_heading; // the heading does not scroll: it is already there
    QTextDocument* d = m_body->m_doc;
    const int pos = std::clamp(m_bodyStart + positionOfOffset(offsetOfAddress(address)), 0,
                               std::max(0, d->characterCount() - 1));
    QTextCursor c(d);
    c.setPosition(pos);
    const QTextBlock block = c.block();
    const QTextLayout* layout = block.layout();
    const QRectF blockRect = d->documentLayout()->blockBoundingRect(block);
    qreal y = blockRect.top();
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(pos - block.position());
        if (line.isValid())
            y += line.y();
    }
    m_body->verticalScrollBar()->setValue(static_cast<int>(std::floor(y)));
    return true;
}

qint32 Medview::addressAtTop(MvPane* pane) const {
    if (m_topicNumber == 0)
        return -1;
    if (pane != m_body)
        return TopicStore::MakeAddress(m_kind, 0);
    QTextDocument* d = m_body->m_doc;
    const QPointF top(d->documentMargin(), m_body->verticalScrollBar()->value());
    int pos = d->documentLayout()->hitTest(top, Qt::FuzzyHit);
    if (pos < 0)
        pos = 0;
    // A block ending where the view starts is above it: the next block, a paragraph's
    // continuation without a margin, stands at the top.
    const QTextBlock block = d->findBlock(pos);
    if (block.next().isValid() && d->documentLayout()->blockBoundingRect(block).bottom() <= top.y())
        pos = block.next().position();
    // The first character of the line that stands at the top.
    QTextCursor c(d);
    c.setPosition(pos);
    c.movePosition(QTextCursor::StartOfLine);
    pos = c.position();
    return TopicStore::MakeAddress(m_kind, offsetOfPosition(std::max(0, pos - m_bodyStart)));
}

QString Medview::Info() const {
    return QStringLiteral("Titre : %1\nRubrique : %2\nAdresse : %3")
        .arg(TitlePath(), m_context)
        .arg(addressAtTop(m_body));
}

void Medview::setZoom(int percent) {
    percent = std::clamp(percent, 10, 1000);
    if (percent == m_zoom)
        return;
    const qint32 top = addressAtTop(m_body);
    m_zoom = percent;
    applyZoom();
    layoutPanes();
    if (top >= 0)
        scrollToAddress(m_body, top);
}

void Medview::applyZoom() {
    QFont f(QString::fromLatin1(kFontFamily));
    f.setPointSizeF(kBodyPoints * m_zoom / 100.0);
    for (MvPane* p : {m_heading, m_body}) {
        p->m_doc->setDefaultFont(f);
        p->setFont(f);
    }
}

void Medview::setBackColorScrolling(host::ColorRef c) {
    m_backScrolling = c;
    applyColours();
}
void Medview::setBackColorNonScrolling(host::ColorRef c) {
    m_backNonScrolling = c;
    applyColours();
}
void Medview::setTextColour40(host::ColorRef c) {
    m_hoverColour = c;
    m_heading->refreshDecorations();
    m_body->refreshDecorations();
}
void Medview::setTextColour41(host::ColorRef c) {
    m_hotspotColour = c;
    applyHotspotColour(m_heading);
    applyHotspotColour(m_body);
}
void Medview::setColour44(host::ColorRef c) {
    m_hitColour = c;
    m_body->refreshDecorations();
}

void Medview::applyColours() {
    const QColor scrolling = host::toQColor(m_backScrolling);
    const QColor nonScrolling = host::toQColor(m_backNonScrolling);
    // The titles' texts carry no colour of their own: they are drawn dark on a light pane
    // and light on a dark one, so that a page on the dark scheme stays readable.
    for (auto [pane, back] : {std::pair{m_heading, nonScrolling}, std::pair{m_body, scrolling}}) {
        QPalette p = pane->palette();
        p.setColor(QPalette::Text, readableInkOn(back));
        pane->setPalette(p);
    }
    m_body->setSelectionColours(scrolling, m_body->palette().color(QPalette::Highlight));
    m_heading->setSelectionColours(nonScrolling, m_heading->palette().color(QPalette::Highlight));
    QPalette p = palette();
    p.setColor(QPalette::Window, scrolling);
    setPalette(p);
    setAutoFillBackground(true);
    m_body->refreshDecorations();
}

void Medview::applyHotspotColour(MvPane* pane) {
    QTextDocument* d = pane->m_doc;
    const QColor colour = host::toQColor(m_hotspotColour);
    QTextCursor c(d);
    c.beginEditBlock(); // one relayout for all the hotspots
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            // A colour written again changes nothing: the text is not laid out again.
            if (hotspotKind(cf.anchorHref()) == HotspotKind::None ||
                (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground() == colour))
                continue;
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            QTextCharFormat paint;
            paint.setForeground(colour);
            c.mergeCharFormat(paint);
        }
    }
    c.endEditBlock();
}

void Medview::setOption19(bool v) {
    if (v == m_option19)
        return;
    m_option19 = v;
    if (m_topicNumber != 0)
        render();
}
void Medview::setOption21(bool v) {
    if (v == m_option21)
        return;
    m_option21 = v;
    if (m_topicNumber != 0)
        render();
}
void Medview::setOption22(bool v) {
    m_option22 = v;
    m_rule->setVisible(m_option22 && m_heading->isVisibleTo(this));
    layoutPanes();
}

int Medview::paneTextWidth(MvPane* pane) const {
    if (pane == m_body)
        return bodyTextWidth();
    int w = pane->width();
    if (pane->verticalScrollBar()->isVisible())
        w -= pane->verticalScrollBar()->width();
    return std::max(1, w);
}

int Medview::bodyTextWidth() const {
    // The body spans the viewer; its text keeps the scroll bar's room whether the bar shows
    // or not, so that the bar coming or going never lays the text out again.
    return std::max(1, width() - m_body->verticalScrollBar()->sizeHint().width());
}

void Medview::fitBodyWidth() const {
    const int w = bodyTextWidth();
    if (m_body->lineWrapColumnOrWidth() != w)
        m_body->setLineWrapColumnOrWidth(w); // one layout, the text control's width kept
    else if (m_body->m_doc->textWidth() != w)
        m_body->m_doc->setTextWidth(w); // one layout
}

qint32 Medview::Option20() const {
    if (m_topicNumber == 0)
        return 0;
    qreal h = 0;
    for (MvPane* p : {m_heading, m_body}) {
        if (p == m_heading && !m_heading->isVisibleTo(this))
            continue;
        QTextDocument* d = p->m_doc;
        if (p == m_body)
            fitBodyWidth();
        else
            d->setTextWidth(paneTextWidth(p));
        h += d->size().height();
    }
    if (m_rule->isVisibleTo(this))
        h += 1;
    return static_cast<qint32>(std::ceil(h)) * host::twipsPerPixelY();
}

int Medview::FirstLinesBottom(int lines) const {
    int bottom = 0;
    if (m_heading->isVisibleTo(this))
        bottom = m_heading->geometry().bottom() + 1;
    if (m_topicNumber == 0 || lines <= 0)
        return bottom;
    const QWidget* port = m_body->viewport();
    const int top = m_body->y() + port->y();
    const qreal scroll = m_body->verticalScrollBar()->value();
    const QAbstractTextDocumentLayout* layout = m_body->m_doc->documentLayout();
    // Lines side by side (the cells of a table's row) are one line to the reader.
    int seen = 0;
    qreal rowBottom = -1;
    // From the block at the top of the view: what lies above it is out of sight.
    for (QTextBlock b = m_body->cursorForPosition(QPoint(0, 0)).block(); b.isValid();
         b = b.next()) {
        const QRectF block = layout->blockBoundingRect(b);
        if (block.top() - scroll >= port->height())
            break;
        const QTextLayout* text = b.layout();
        if (!text || b.text().trimmed().isEmpty())
            continue;
        for (int i = 0; i < text->lineCount(); ++i) {
            // A line counts once the reader sees its middle.
            const QRectF line = text->lineAt(i).rect().translated(0, block.top() - scroll);
            if (line.center().y() <= 0)
                continue;
            if (line.center().y() >= port->height())
                return bottom;
            if (line.top() >= rowBottom - 0.5) {
                if (seen == lines)
                    return bottom;
                ++seen;
            }
            rowBottom = std::max(rowBottom, line.bottom());
            bottom =
                std::max(bottom, top + int(std::ceil(std::min<qreal>(rowBottom, port->height()))));
        }
    }
    return bottom;
}

void Medview::layoutPanes() {
    const int w = width();
    int top = 0;
    if (m_heading->isVisibleTo(this)) {
        m_heading->m_doc->setTextWidth(std::max(1, w));
        const int h = static_cast<int>(std::ceil(m_heading->m_doc->size().height()));
        m_heading->setGeometry(0, 0, w, h);
        top = h;
        if (m_rule->isVisibleTo(this)) {
            m_rule->setGeometry(0, top, w, 1);
            top += 1;
        }
    }
    m_body->setGeometry(0, top, w, std::max(0, height() - top));
    fitBodyWidth();
}

void Medview::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutPanes();
}

void Medview::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    layoutPanes();
}

bool Medview::HasSelection() const {
    return m_body->textCursor().hasSelection() || m_heading->textCursor().hasSelection();
}

QString Medview::SelectedText() const {
    const MvPane* p = m_body->textCursor().hasSelection() ? m_body : m_heading;
    const QTextCursor c = p->textCursor();
    QString t = withoutParagraphCuts(p->m_doc, c.selectionStart(), c.selectedText());
    t.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    t.replace(QChar::Nbsp, QLatin1Char(' '));
    return t;
}

void Medview::Copy(int mode) {
    auto* mime = new QMimeData;
    if (mode == 2) {
        const MvPane* p = m_body->textCursor().hasSelection() ? m_body : m_heading;
        const QTextCursor c = p->textCursor();
        if (!c.hasSelection()) {
            delete mime;
            return;
        }
        const QTextDocumentFragment f = c.selection();
        mime->setText(withoutParagraphCuts(p->m_doc, c.selectionStart(), f.toPlainText()));
        mime->setHtml(f.toHtml());
    } else {
        if (m_topicNumber == 0) {
            delete mime;
            return;
        }
        QString text, html;
        if (m_heading->isVisibleTo(this)) {
            text = m_heading->m_doc->toPlainText() + '\n';
            html = QTextDocumentFragment(m_heading->m_doc).toHtml();
        }
        text += withoutParagraphCuts(m_body->m_doc, 0, m_body->m_doc->toPlainText());
        html += QTextDocumentFragment(m_body->m_doc).toHtml();
        mime->setText(text);
        mime->setHtml(html);
    }
    QGuiApplication::clipboard()->setMimeData(mime);
}

QRect Medview::TextInView() const {
    if (m_topicNumber == 0 || !m_body->isVisibleTo(this))
        return {};
    const QWidget* port = m_body->viewport();
    const qreal scroll = m_body->verticalScrollBar()->value();
    const qreal end = m_body->m_doc->documentLayout()->documentSize().height() - scroll;
    const int height = std::clamp(int(std::ceil(end)), 0, port->height());
    return QRect(m_body->mapTo(this, port->pos()), QSize(port->width(), height));
}

QRect Medview::PlaceInView() const {
    if (m_topicNumber == 0 || m_placeStart < 0 || !m_body->isVisibleTo(this))
        return {};
    QTextDocument* d = m_body->m_doc;
    const qreal scroll = m_body->verticalScrollBar()->value();
    // The top of the line holding position pos, in the view.
    const auto lineTop = [&](int pos) {
        QTextCursor c(d);
        c.setPosition(std::clamp(pos, 0, std::max(0, d->characterCount() - 1)));
        const QTextBlock block = c.block();
        qreal y = d->documentLayout()->blockBoundingRect(block).top();
        if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
            const QTextLine line = layout->lineForTextPosition(c.position() - block.position());
            if (line.isValid())
                y += line.y();
        }
        return y - scroll;
    };
    const qreal top = lineTop(m_placeStart);
    // The part ends above the line of the next part's anchor, its heading.
    const qreal bottom = m_placeEnd < 0 ? d->documentLayout()->documentSize().height() - scroll
                                        : lineTop(m_placeEnd);
    const QRect text = TextInView();
    const QRect place(text.left(), text.top() + int(std::floor(top)), text.width(),
                      int(std::ceil(bottom - top)));
    return place & text;
}

qint32 Medview::ScrollX() const {
    return m_body->horizontalScrollBar()->value();
}
qint32 Medview::ScrollY() const {
    return m_body->verticalScrollBar()->value();
}
void Medview::ScrollTo(qint32 x, qint32 y) {
    m_body->horizontalScrollBar()->setValue(x);
    m_body->verticalScrollBar()->setValue(y);
}

void Medview::hotspotClicked(const QString& href, const QPoint& globalPos) {
    host::guarded(
        [&] {
            bool handled = false;
            if (hotspotKind(href) == HotspotKind::Command) {
                emit HotspotClick(0, href, 0, handled);
                return;
            }
            const qint32 address = hotspotAddress(href);
            const QString context = contextStringOf(address);
            emit HotspotClick(1, context, address, handled);
            if (handled || !m_title)
                return;
            // Left to the viewer: a note opens in a pop-up, any other place is shown
            // when the title has it.
            const int part = address & 0xFFF;
            if (TopicStore::TopicKindOfPart(part) == kNotesTopic) {
                showNote(address >> 12, part, globalPos);
                return;
            }
            if (m_title->convert(context) >= 0)
                ShowContext(context);
        },
        QStringLiteral("Medview.HotspotClick"));
}

void Medview::showNote(qint32 docId, int part, const QPoint& globalPos) {
    const QTextDocumentFragment note = noteOf(docId, part);
    if (note.isEmpty())
        return;
    auto* popup = new QTextEdit(this); // a pop-up window, owned by the viewer
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowFlags(Qt::Popup);
    popup->setReadOnly(true);
    popup->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* shown = new TopicDocument(popup);
    shown->setPictureFolder(m_title->folder(), m_title->store().DiscFolders());
    shown->setDefaultFont(m_body->m_doc->defaultFont());
    QTextCursor(shown).insertFragment(note);
    popup->setDocument(shown);
    popup->setPalette(m_body->palette());
    const int w = std::clamp(width() * 2 / 3, 200, 480);
    shown->setTextWidth(w);
    popup->resize(w + 4, std::min(static_cast<int>(std::ceil(shown->size().height())) + 4, 400));
    popup->move(globalPos);
    if (m_notePopup)
        m_notePopup->close();
    m_notePopup = popup;
    popup->show();
}

QTextDocumentFragment Medview::noteOf(qint32 docId, int part) const {
    if (!m_title)
        return {};
    const auto notes = m_title->store().GetTopic(docId, kNotesTopic);
    if (!notes)
        return {};
    TopicDocument doc;
    doc.setPictureFolder(m_title->folder(), m_title->store().DiscFolders());
    doc.setDefaultFont(m_body->m_doc->defaultFont());
    doc.setHtml(sanitizeTopicMarkup(notes->body));
    // The note runs from its anchor to the next anchor of the notes.
    const auto anchors = renderedAnchors(&doc, docId, 0, doc.characterCount());
    int from = 0, to = doc.characterCount() - 1;
    for (int i = 0; i < anchors.size(); ++i) {
        if (anchors[i].part == part) {
            from = anchors[i].pos;
            for (int j = i + 1; j < anchors.size(); ++j)
                if (anchors[j].pos > from) {
                    to = anchors[j].pos;
                    break;
                }
            break;
        }
    }
    QTextCursor c(&doc);
    c.setPosition(from);
    c.setPosition(std::max(from, to), QTextCursor::KeepAnchor);
    return c.selection();
}

QTextDocumentFragment Medview::NoteOf(const QString& href) const {
    if (hotspotKind(href) != HotspotKind::Context)
        return {};
    const qint32 address = hotspotAddress(href);
    const int part = address & 0xFFF;
    if (address < 0 || TopicStore::TopicKindOfPart(part) != kNotesTopic)
        return {};
    return noteOf(address >> 12, part);
}

void Medview::selectionStarted() {
    // The reader's own selection over the hits clears them.
    if (m_body->m_hits.isEmpty())
        return;
    m_body->showHits({}, -1);
    host::guarded([&] { emit HighlightsChanged(0); }, QStringLiteral("Medview.HighlightsChanged"));
}

void Medview::wheelStep() {
    m_wheelTimer.start();
}

// ---------------------------------------------------------------------------------------
// Library functions

qint32 vaMVConvertContextString(qint32 titleHandle, const QString& context) {
    const auto title = Title::fromHandle(titleHandle);
    return title ? title->convert(context) : kAddrNoTitle;
}

qint32 addrMVConvertContextString(qint32 titleHandle, const QString& context) {
    return vaMVConvertContextString(titleHandle, context);
}

qint32 fMVScrollToAddr(MvPane* pane, qint32 address, qint32& errorCode) {
    errorCode = 0;
    if (!pane) {
        errorCode = code::NoTitleInPane;
        return 0;
    }
    if (!pane->viewer()->scrollToAddress(pane, address)) {
        errorCode = code::TopicMissing;
        return 0;
    }
    return 1;
}

void MVGetAddress(MvPane* pane, qint32& address, qint32& a, qint32& b) {
    a = 0;
    b = 0;
    address = pane ? pane->viewer()->addressAtTop(pane) : -1;
}

QWidget* hwndMVGetWindow(MvPane* pane) {
    return pane;
}

void MVSetSelectionColor(MvPane* pane, qint32, host::ColorRef paneBackground,
                         host::ColorRef selection) {
    if (pane)
        pane->setSelectionColours(host::toQColor(paneBackground), host::toQColor(selection));
}

void fMVClearSelection(MvPane* pane, qint32& result) {
    result = 0;
    if (!pane)
        return;
    QTextCursor c = pane->textCursor();
    c.clearSelection();
    pane->setTextCursor(c);
    result = 1;
}

} // namespace outside
