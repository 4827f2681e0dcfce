#include "listcontrols/tlmautocomplist.h"

#include "controls/tlmarrow.h"
#include "controls/tlmsimplebutton.h"
#include "core/ctimer.h"
#include "core/domain.h"
#include "host/colors.h"
#include "host/error.h"
#include "host/gdi.h"
#include "host/keys.h"
#include "host/textboxes.h"
#include "host/units.h"
#include "listcontrols/tlmvirtuallist.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/tlist/tlist.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace {

constexpr host::ColorRef kSurface = 0xEFDED6;
constexpr host::ColorRef kOpenColor = 0x7D4123;
constexpr host::ColorRef kClosedColor = 0xC29484;

// The arrow inside the button, designed in twips at 15 twips a pixel.
constexpr int kArrowLeftTwips = 30;
constexpr int kArrowWidthTwips = 135;
constexpr int kArrowHeightTwips = 75;

QFont arial825() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    return f;
}

} // namespace

tlmAutoCompList::tlmAutoCompList(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("textBox"));
    m_text->setFrame(false);
    m_text->setFont(arial825());
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, host::toQColor(0xFFFFFF));
    m_text->setPalette(pal);
    m_text->installEventFilter(this);
    // The caption is no text to edit: a click on it selects it whole, as does the click that
    // gives the box the focus.
    host::selectAllOnFocusClick(m_text, [this] {
        return m_committed == -1 && !m_caption.isEmpty() && m_text->text() == m_caption;
    });
    setFocusProxy(m_text);

    m_button = new tlmSimpleButton(this);
    m_button->setObjectName(QStringLiteral("btnContainer"));
    m_button->setBackColor(kSurface);
    m_button->setBackColorOver(kSurface);
    m_button->setBackColorDown(kSurface);
    m_button->setBackColorDisabled(kSurface);
    m_button->setBackColorToggle(kSurface);
    m_button->setBackColorToggleOver(kSurface);
    m_button->setBackColorToggleDown(kSurface);
    m_button->setBackColorToggleDisabled(kSurface);
    m_button->setShadowColor(0);
    m_button->setShadowColorOver(0);
    m_button->setShadowColorDown(0);
    m_button->setShadowColorDisabled(0);
    m_button->setBorderColor(0);
    m_button->setBorderColorOver(0);
    m_button->setBorderColorDown(0xD5B6A8);
    m_button->setBorderColorDisabled(0xD5B6A8);
    m_button->setBorderSize(0);
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(8.25);
    m_button->setFont(sans);
    m_button->setFocusPolicy(Qt::NoFocus);

    m_arrow = new tlmArrow(m_button);
    m_arrow->setObjectName(QStringLiteral("arrowButton"));
    m_arrow->setShapeType(tlmArrow::ShapeDown);
    m_arrow->setShapeColor(0x7D4123);
    m_arrow->setShapeColorDisabled(0xBEBEBE);
    m_arrow->setShapeColorOver(0x00A0FF);
    m_arrow->setShapeColorDown(0x00EAFF);
    // The button's inside is laid out in twips: the designed left is rescaled once.
    const int tppx = host::twipsPerPixelX();
    const double arrowLeftTwips = double(kArrowLeftTwips) * tppx / 15.0;
    m_arrow->setGeometry(host::roundHalfEven(arrowLeftTwips / tppx), 0,
                         host::roundHalfEven(double(kArrowWidthTwips) / tppx),
                         host::roundHalfEven(double(kArrowHeightTwips) / host::twipsPerPixelY()));

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("listFrame"));
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frame->hide();

    m_list = new tlmVirtualList(m_frame);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->move(0, 0);
    m_list->setAutoSelect(false);
    m_list->setVirtual(true);
    m_list->setFont(arial825());
    m_list->setBackColor(0xFFF5F0);
    m_list->setForeColor(0x7D4123);
    m_list->setSelBackColor(0xC29484);
    m_list->setSelForeColor(0xFFF5F0);
    m_list->setGridColor(0xC29484);
    m_list->setLeftMargin(0);
    m_list->setId(302);
    // The list never keeps the keyboard: the text box does.
    m_list->ListInt()->setFocusPolicy(Qt::NoFocus);
    m_list->installEventFilter(this);
    m_list->ListInt()->installEventFilter(this);

    m_timer = new CTimer(this);

    connect(m_timer, &CTimer::ThatTime, this,
            [this] { host::guarded([&] { countdownElapsed(); }); });
    connect(m_list, &tlmVirtualList::ItemClickQZ, this, [this](qint32 index, qint32 docId) {
        host::guarded([&] { onListItemClick(index, docId); });
    });
    connect(m_button, &tlmControl::Click, this, [this] { SetDropped(!m_open); });
    connect(m_arrow, &tlmControl::Click, this, [this] { SetDropped(!m_open); });
    // Any change the reader makes to the text (typed, pasted, cut, deleted) restarts the
    // countdown; the box's own completions and previews do not.
    connect(m_text, &QLineEdit::textEdited, this,
            [this] { host::guarded([&] { restartCountdown(); }); });
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget* old, QWidget* now) { onFocusChanged(old, now); });

    resize(150, m_minSize);
    ApplyMinSize();
    m_changed.clear();
}

tlmAutoCompList::~tlmAutoCompList() {
    // The children are taken apart after this body, the focused text box among them, and
    // the application reports that focus change: what is left of the box must not hear it.
    disconnect(m_focusConnection);
    qApp->removeEventFilter(this);
    // Released with the control: a pending completion step never runs on a dead box.
    delete m_timer;
    m_timer = nullptr;
}

void tlmAutoCompList::PropertyChanged(const QString& name) {
    if (!m_changed.contains(name))
        m_changed.append(name);
    emit propertyChanged(name);
}

// ---------------------------------------------------------------------------
// Properties and layout

void tlmAutoCompList::setId(qint32 value) {
    if (value == m_id)
        return;
    m_id = value;
    PropertyChanged(QStringLiteral("ID"));
    setProperty("controlId", value);
}

void tlmAutoCompList::setMinSize(qint32 px) {
    m_minSize = px;
    PropertyChanged(QStringLiteral("MinSize"));
    ApplyMinSize();
}

void tlmAutoCompList::setListID(qint32 value) {
    if (value == m_listId)
        return;
    m_listId = value;
    PropertyChanged(QStringLiteral("listID"));
    m_list->setId(value);
}

void tlmAutoCompList::InitProperties() {
    m_minSize = 19;
    m_maxSize = 150;
    ApplyMinSize();
    m_listId = -1;
    setListID(0);
    m_id = -1;
    setId(0);
    m_changed.clear();
}

void tlmAutoCompList::ReadProperties(const host::PropertyBag& bag) {
    m_minSize = bag.readInt(QStringLiteral("MinSize"), 19);
    m_maxSize = bag.readInt(QStringLiteral("MaxSize"), 150);
    ApplyMinSize();
    setId(bag.readInt(QStringLiteral("ID"), 0));
    setListID(bag.readInt(QStringLiteral("listID"), 0));
    m_changed.clear();
}

void tlmAutoCompList::WriteProperties(host::PropertyBag& bag) const {
    bag.write(QStringLiteral("MinSize"), m_minSize, 19);
    bag.write(QStringLiteral("MaxSize"), m_maxSize, 150);
    bag.write(QStringLiteral("ID"), m_id, 0);
    bag.write(QStringLiteral("listID"), m_listId, 0);
}

void tlmAutoCompList::ApplyMinSize() {
    layoutChildren();
    update();
}

void tlmAutoCompList::layoutChildren() {
    const int w = width();
    const int m = m_minSize;
    const int big = m_maxSize;
    host::ignoringErrors([&] { m_text->setGeometry(5, 1, std::max(w - 15 - 5, 0), m - 2); });
    host::ignoringErrors([&] { m_button->setGeometry(std::max(w - 14, 0), 1, 13, m - 2); });
    host::ignoringErrors([&] {
        // Centred vertically in the button, computed in twips as the button's inside is.
        const int t = host::twipsPerPixelY();
        const double topTwips = t * ((m_button->height() - double(kArrowHeightTwips) / t + 1) / 2);
        m_arrow->move(m_arrow->x(), host::roundHalfEven(topTwips / t));
    });
    host::ignoringErrors([&] {
        m_frame->setGeometry(1, m + 5, std::max(w - 2, 0), std::max(big - 1 - (m + 5), 0));
    });
    host::ignoringErrors([&] { m_list->setGeometry(0, 0, m_frame->width(), m_frame->height()); });
}

void tlmAutoCompList::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutChildren();
}

void tlmAutoCompList::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Shown at its closed height, the box is closed as well: left open, the keys that
    // open it would find it open already and its list would stay out of sight.
    SetDropped(false);
    resize(width(), m_minSize);
    m_frame->setVisible(m_open);
}

void tlmAutoCompList::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // A box put out of sight completes nothing: its step would show it open and take the
    // keyboard from wherever the reader is.
    stopCountdown();
}

void tlmAutoCompList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width();
    const int m = m_minSize;
    const QColor line = host::toQColor(m_open ? kOpenColor : kClosedColor);
    p.fillRect(rect(), host::toQColor(kSurface));
    // textBorder: an opaque shape (white fill) with its frame.
    const int textWidth = std::max(w - 14, 0);
    if (textWidth > 0 && m > 0) {
        host::gdiBox(p, 0, 0, textWidth - 1, m - 1, host::toQColor(0xFFFFFF));
        host::gdiFrame(p, 0, 0, textWidth - 1, m - 1, line);
    }
    // arrowBorder: a frame round the button.
    const int ax = std::max(w - 15, 0);
    host::gdiFrame(p, ax, 0, ax + 14, m - 1, line);
    if (m_open) {
        const int top = m + 4;
        const int h = std::max(m_maxSize - top, 0);
        if (h > 0 && w > 0)
            host::gdiFrame(p, 0, top, w - 1, top + h - 1, line);
        host::gdiLine(p, w - 1, 0, w - 1, m + 8, line);
        host::gdiLine(p, 0, 0, 0, m + 8, line);
    }
}

// ---------------------------------------------------------------------------
// Binding

std::shared_ptr<outside::DocumentList> tlmAutoCompList::DocList() const {
    return m_list->DocList();
}

void tlmAutoCompList::setDocList(std::shared_ptr<outside::DocumentList> list) {
    // A step pending for the text typed before would complete it in the new list.
    stopCountdown();
    m_text->clear();
    m_list->setDocList(list);
    m_committed = -1;
    SetDropped(false);
    PropertyChanged(QStringLiteral("DocList"));
    if (!list) {
        m_caption.clear();
        m_text->setEnabled(false);
        m_button->setEnabled(false);
        SetDropped(false);
        return;
    }
    m_caption = list->Caption();
    if (m_caption.isEmpty())
        m_caption = QStringLiteral("Choisissez parmi les %1 choix").arg(list->Count());
    ShowText(m_caption);
    m_text->setEnabled(true);
    m_button->setEnabled(true);
}

void tlmAutoCompList::ShowText(const QString& text) {
    m_text->setText(text);
    m_text->setCursorPosition(0);
    m_text->deselect();
}

// The caption is no text to edit: put back while the box keeps the keyboard, it is selected
// whole, so that what is typed next replaces it.
void tlmAutoCompList::putBackCaption() {
    ShowText(m_caption);
    if (m_text->hasFocus())
        m_text->selectAll();
}

std::shared_ptr<outside::Document> tlmAutoCompList::SelectedDocument() const {
    const auto list = m_list->DocList();
    if (m_committed == -1 || !list)
        return nullptr;
    return list->Item(m_committed);
}

// ---------------------------------------------------------------------------
// Drop-down

void tlmAutoCompList::SetDropped(bool open) {
    if (open == m_open)
        return;
    if (open && !m_list->DocList())
        return;
    m_open = open;
    // While the list is open, a press anywhere else in the program closes it: a click on
    // a control that takes no focus (a title, a picture) would leave it open otherwise.
    if (open)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    if (open) {
        m_frame->show();
        resize(width(), m_maxSize);
        raise();
        host::ignoringErrors([&] { m_text->setFocus(); });
    } else {
        resize(width(), m_minSize);
        m_frame->hide();
    }
    update();
}

// ---------------------------------------------------------------------------
// Typing and completion

int tlmAutoCompList::selStart() const {
    return m_text->hasSelectedText() ? m_text->selectionStart() : m_text->cursorPosition();
}

QString tlmAutoCompList::entryText(const outside::DocumentList& list, qint32 index) {
    // An author's row reads surname then first name, and the prefix search matches the
    // surname: the box shows the row as it reads.
    return list.ItemType(index) == domain::doctype::kAuthor
               ? list.ItemTextPart(index, 0) + QLatin1Char(' ') + list.ItemTextPart(index, 1)
               : list.ItemTitle(index);
}

void tlmAutoCompList::restartCountdown() {
    m_timer->setInterval(-1);
    m_timer->setInterval(kCompletionDelay);
}

void tlmAutoCompList::stopCountdown() {
    m_timer->setInterval(0);
}

// The step opens the list and takes the keyboard: after the reader went elsewhere it would
// pull the keys typed there into the box.
void tlmAutoCompList::countdownElapsed() {
    if (!m_text->hasFocus()) {
        stopCountdown();
        return;
    }
    completionStep();
}

void tlmAutoCompList::completionStep() {
    // Each countdown gives one step: the timer stops first, so that a step the library
    // fails is not repeated every 300 ms.
    stopCountdown();
    const auto list = m_list->DocList();
    if (!list)
        return;
    SetDropped(true);
    const QString text = m_text->text();
    if (!text.isEmpty()) {
        // The typed text is only ever data for the library's prefix search.
        qint32 index = -1;
        list->FindPrefix(text, index);
        if (index >= 0) {
            m_list->setListIndex(index);
            const QString head = text.left(selStart());
            // The row's own text: what the reader typed is the start of it.
            const QString title = entryText(*list, index);
            m_text->setText(title);
            if (head.size() < title.size())
                m_text->setSelection(int(head.size()), int(title.size() - head.size()));
        }
    } else {
        m_list->setListIndex(0);
    }
}

void tlmAutoCompList::SelectIndex(qint32 index) {
    host::ignoringErrors([&] { m_list->setListIndex(index); });
    host::ignoringErrors([&] {
        const auto list = m_list->DocList();
        if (list)
            m_text->setText(entryText(*list, m_list->ListIndex()));
    });
    host::ignoringErrors([&] { m_text->selectAll(); });
}

void tlmAutoCompList::commitByEnter() {
    completionStep();
    // Nothing selected (no entry begins with the text, an empty list, the caption
    // still in the box): the text stays and nothing is committed.
    const qint32 index = m_list->ListIndex();
    if (!m_list->DocList() || index < 0)
        return;
    const auto doc = m_list->SelectedDocument();
    if (!doc)
        return;
    // The row's own text, as the completion and a click on the row show it.
    m_text->setText(entryText(*m_list->DocList(), index));
    m_text->selectAll();
    m_committed = index;
    emit ItemSelected(doc->ID(), index);
    SetDropped(false);
}

void tlmAutoCompList::goBackToCommitted() {
    // Typed text that found nothing leaves the list where it was: the box still goes back
    // to what it showed.
    const bool moved = m_list->ListIndex() != m_committed;
    if (moved)
        m_list->setListIndex(m_committed);
    if (m_committed == -1) {
        if (moved || m_text->text() != m_caption)
            putBackCaption();
        return;
    }
    const auto list = m_list->DocList();
    if (!list || !m_list->SelectedDocument())
        return;
    const QString committed = entryText(*list, m_committed);
    if (m_text->text() != committed)
        m_text->setText(committed);
}

void tlmAutoCompList::giveUp() {
    // The reader gave up the typed text: no step may reopen the list for it.
    stopCountdown();
    SetDropped(false);
    goBackToCommitted();
}

bool tlmAutoCompList::textKeyDown(int key) {
    const qint32 k = m_list->ListIndex();
    switch (key) {
    case host::VK_UP:
    case host::VK_DOWN:
        SetDropped(true);
        SelectIndex(key == host::VK_UP ? k - 1 : k + 1);
        return true;
    case host::VK_PRIOR:
    case host::VK_NEXT: {
        SetDropped(true);
        const int s = key == host::VK_NEXT ? 1 : -1;
        const int h = host::roundHalfEven(double(m_list->height()) * host::twipsPerPixelY());
        const int r = m_list->RowHeight();
        SelectIndex(k + (h * s) / std::max(1, r));
        return true;
    }
    case host::VK_RETURN:
        commitByEnter();
        return true;
    case host::VK_ESCAPE:
        giveUp();
        return true;
    default:
        return false;
    }
}

void tlmAutoCompList::onListItemClick(qint32 index, qint32 documentId) {
    stopCountdown();
    const auto list = m_list->DocList();
    if (list) {
        m_text->setText(entryText(*list, m_list->ListIndex()));
        m_text->selectAll();
    }
    SetDropped(false);
    m_committed = index;
    emit ItemSelected(documentId, index);
    if (m_text->isVisible())
        host::ignoringErrors([&] { m_text->setFocus(); });
}

// ---------------------------------------------------------------------------
// Focus and input

void tlmAutoCompList::onFocusChanged(QWidget* old, QWidget* now) {
    const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    if (inside(old) && !inside(now))
        host::guarded([&] { giveUp(); });
}

void tlmAutoCompList::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (p.x() < 0 || p.y() < 0 || p.x() > width() || p.y() > height())
        SetDropped(false);
    QWidget::mousePressEvent(e);
}

bool tlmAutoCompList::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        // A press inside the box that nothing in it takes travels up to the box's parents:
        // still a press in the box, not outside it.
        const auto* me = static_cast<QMouseEvent*>(e);
        const bool inBox = target->isAncestorOf(this) && target->window() == window() &&
                           rect().contains(mapFromGlobal(me->globalPosition().toPoint()));
        if (m_open && target != this && !isAncestorOf(target) && !inBox)
            host::guarded([&] { giveUp(); });
        return false;
    }
    if (watched == m_text) {
        if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            bool consumed = false;
            host::guarded([&] { consumed = textKeyDown(host::virtualKey(ke)); });
            return consumed;
        }
        if (e->type() == QEvent::FocusIn)
            m_text->selectAll();
        return false;
    }
    if ((watched == m_list || watched == m_list->ListInt()) && e->type() == QEvent::FocusIn) {
        if (m_text->isEnabled())
            host::ignoringErrors([&] { m_text->setFocus(); });
        return false;
    }
    return QWidget::eventFilter(watched, e);
}
