/*
 * Shows the chronology's events as a row of equal slots, one page at a time, from the base's
 * ChronoData. The event list is read lazily and cached; while a filter is set, m_view maps the
 * control's own positions to indexes in that list, and m_first is the page start in those
 * positions. Every change of page, filter or mark goes through viewChanged, which repaints and
 * queues one report of the navigation state. setContentBase and Init drop the cached events and
 * page texts, so the next read and the next paint use the current base.
 */
#include "outside/chrono/chronoview.h"

#include "host/colors.h"
#include "outside/library/chronodata.h"
#include "outside/library/contentbase.h"
#include "outside/library/errors.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace outside {

namespace {

// Width given to one event: the page holds as many as the width allows, never fewer
// than kMinPage.
constexpr int kSlotWidth = 140;
constexpr qint32 kMinPage = 6;
constexpr host::ColorRef kBack = 0xFFFFFF;
constexpr host::ColorRef kInk = 0x7D4123;
// Fill of the selected event's slot.
constexpr host::ColorRef kMarked = 0xEFDED6;
// The axis runs below the date labels; each event's text hangs under it.
constexpr int kMargin = 6;
constexpr int kAxisY = 46;
constexpr int kDotRadius = 4;

// Shared empty set, so events() can return a reference while there is no chronology data.
const ChronoEvents& noEvents() {
    static const ChronoEvents none;
    return none;
}

} // namespace

ChronoView::ChronoView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("qzChrono"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ChronoView::~ChronoView() = default;

void ChronoView::setContentBase(std::shared_ptr<ContentBase> base) {
    m_base = std::move(base);
    // A missing base leaves m_data null, and the cached events and page ids are dropped so the
    // next read and paint start again.
    m_data = m_base ? m_base->Chronology() : nullptr;
    m_events.reset();
    m_pageIds.clear();
}

// m_events is mutable so const readers can fill the cache. Without data the empty set is returned
// uncached, so a base given later is still read.
const ChronoEvents& ChronoView::events() const {
    if (!m_events) {
        if (!m_data)
            return noEvents();
        try {
            m_events = m_data->events();
        } catch (const host::Error&) {
            // An unreadable base shows an empty timeline rather than failing its caller.
            m_events = std::make_shared<ChronoEvents>();
        }
    }
    return *m_events;
}

const ChronoEvent* ChronoView::eventAt(qint32 index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    const auto& all = events().events;
    // While filtered, m_view turns the view position into an index in the whole list.
    return &all[m_filtered ? m_view[index] : index];
}

qint32 ChronoView::positionInView(qint32 eventIndex) const {
    if (!m_filtered)
        return eventIndex;
    // m_view ascends, so a binary search finds it: with m_view {2,5,9}, event 5 gives 1 and event
    // 6 lands on 9, which differs, giving -1.
    const auto it = std::lower_bound(m_view.cbegin(), m_view.cend(), eventIndex);
    return it != m_view.cend() && *it == eventIndex ? static_cast<qint32>(it - m_view.cbegin())
                                                    : -1;
}

void ChronoView::Init() {
    m_initialised = true;
    m_events.reset();
    m_pageIds.clear();
    applyFilter();
}

void ChronoView::applyFilter() {
    const ChronoEvents& all = events();
    // SetFilter stores -1 for ids below 1, so only a real document id filters.
    m_filtered = m_filter > 0;
    m_view.clear();
    if (m_filtered && m_data) {
        try {
            m_view = m_data->linkedEvents(m_filter);
        } catch (const host::Error&) {
            m_view.clear(); // a filter that cannot be read holds nothing
        }
    }
    m_first = 0;
    // A marked event the filter leaves out gives -1, which is clamped so the page starts at 0.
    const auto marked = all.indexOf.constFind(m_selected);
    if (marked != all.indexOf.cend())
        m_first = std::max<qint32>(0, positionInView(marked.value()));
    viewChanged();
}

void ChronoView::SelectEvent(qint32 id) {
    // Without data the mark cannot be checked; it is kept and repainted, but no report is queued.
    if (!m_data) {
        m_selected = id;
        update();
        return;
    }
    const ChronoEvents& all = events();
    const auto it = all.indexOf.constFind(id);
    if (it == all.indexOf.cend())
        return;
    m_selected = id;
    const qint32 at = positionInView(it.value());
    // The page moves only when the event is off it: with m_first 0 and 6 per page, position 8
    // starts the page there and position 3 leaves it.
    if (at >= 0 && (at < m_first || at >= m_first + PageSize()))
        m_first = at;
    viewChanged();
}

void ChronoView::SetFilter(qint32 docId) {
    m_filter = docId < 1 ? -1 : docId;
    applyFilter();
    emit FilterChanged();
}

void ChronoView::Next() {
    // Only moves when a later page exists: with 14 events and 6 per page, the start goes 0, 6, 12
    // and then stays, as 18 is not below 14.
    if (m_first + PageSize() < Count())
        m_first += PageSize();
    viewChanged();
}

void ChronoView::Previous() {
    m_first = std::max(0, m_first - PageSize());
    viewChanged();
}

double ChronoView::CurrentDate() const {
    const ChronoEvent* e = eventAt(m_first);
    // With an empty view there is no first event, so the year last asked for stands in.
    return e ? static_cast<double>(e->year) : m_askedYear;
}

void ChronoView::setCurrentDate(double year) {
    // Written this way round so that a NaN is refused too.
    if (!(year >= -32768.0 && year <= 32767.0))
        outside::raise(code::InvalidArgument,
                       QStringLiteral("Année hors de la chronologie : %1").arg(year));
    m_askedYear = year;
    const qint32 n = Count();
    // The view is in date order, so its years ascend: the first of year >= year by halves.
    qint32 lo = 0, hi = n;
    // Relies on the view being in date order: with years {1500,1600,1600,1700}, asking 1600 gives
    // position 1.
    while (lo < hi) {
        const qint32 mid = lo + (hi - lo) / 2;
        if (eventAt(mid)->year < year)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Past the last event, lo equals n: with 10 events and 6 per page the start becomes 4, showing
    // the last six.
    m_first = lo < n ? lo : std::max(0, n - PageSize());
    viewChanged();
}

qint32 ChronoView::GoToIndex() const {
    return m_first;
}

void ChronoView::setGoToIndex(qint32 index) {
    // An empty view clamps to 0.
    m_first = std::clamp(index, 0, std::max(0, Count() - 1));
    viewChanged();
}

qint32 ChronoView::PageSize() const {
    // A width of 1000 gives 7 slots; a width of 500 gives 3, raised to 6.
    return std::max(kMinPage, width() / kSlotWidth);
}

qint32 ChronoView::FirstVisible() const {
    return m_first;
}

qint32 ChronoView::Count() const {
    return m_filtered ? static_cast<qint32>(m_view.size())
                      : static_cast<qint32>(events().events.size());
}

QList<qint32> ChronoView::visibleEvents() const {
    QList<qint32> ids;
    // The last page may hold fewer than PageSize events.
    const qint32 end = std::min(Count(), m_first + PageSize());
    for (qint32 i = m_first; i < end; ++i)
        ids.append(eventAt(i)->id);
    return ids;
}

QRect ChronoView::eventRect(qint32 id) const {
    const qint32 slot = static_cast<qint32>(visibleEvents().indexOf(id));
    if (slot < 0)
        return {};
    // Slots share the width evenly, so with width 1000 and 7 per page each is 142 wide, not
    // kSlotWidth.
    const int w = width() / PageSize();
    return QRect(slot * w, 0, w, height());
}

qint32 ChronoView::idAt(const QPoint& pos) const {
    if (!rect().contains(pos))
        return -1;
    // Below PageSize pixels of width the division gives 0; the floor of 1 keeps the next division
    // defined.
    const int w = std::max(1, width() / PageSize());
    const QList<qint32> ids = visibleEvents();
    const int slot = pos.x() / w;
    // A point past the last event of a short page hits no event.
    return slot < ids.size() ? ids[slot] : -1;
}

void ChronoView::viewChanged() {
    update();
    // Reported once the caller is done, with the state of that moment: handlers may call
    // back into the control, and a run of changes gives one report.
    if (m_reportPending)
        return;
    m_reportPending = true;
    QMetaObject::invokeMethod(this, &ChronoView::report, Qt::QueuedConnection);
}

void ChronoView::report() {
    m_reportPending = false;
    // Reads the state at report time, not at the time of the change that queued it.
    const qint32 first = m_first;
    const qint32 n = Count();
    const bool previous = first > 0;
    const bool next = first + PageSize() < n;
    emit PreviousAvailable(previous);
    emit NextAvailable(next);
    // m_reportedYear starts empty, so the first report always sends a year; later ones only when
    // it differs.
    if (const ChronoEvent* e = eventAt(m_first); e && m_reportedYear != e->year) {
        m_reportedYear = e->year;
        emit DateChanged(static_cast<double>(e->year));
    }
}

void ChronoView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Next's availability depends on the page size, so only a change of it is reported.
    if (PageSize() != m_lastPageSize) {
        m_lastPageSize = PageSize();
        viewChanged();
    }
}

void ChronoView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = idAt(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void ChronoView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const qint32 pressed = m_pressed;
        m_pressed = -1;
        // A release over another event, or after the page moved under it, gives no click.
        if (pressed >= 0 && idAt(event->position().toPoint()) == pressed)
            emit EventClicked(pressed);
    }
    QWidget::mouseReleaseEvent(event);
}

void ChronoView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), host::toQColor(kBack));
    const QColor ink = host::toQColor(kInk);
    p.setPen(ink);
    const QList<qint32> ids = visibleEvents();
    if (ids.isEmpty()) {
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Aucun évènement"));
        return;
    }
    // Labels are requested only when the page's ids change, not on every repaint.
    if (ids != m_pageIds) {
        m_pageIds = ids;
        m_pageTitles.clear();
        m_pageTexts.clear();
        QVector<ChronoData::Label> labels;
        try {
            labels = m_data->labels(QVector<qint32>(ids.cbegin(), ids.cend()));
        } catch (const host::Error&) {
            labels.clear(); // drawn without texts rather than failing the paint
        }
        for (qsizetype i = 0; i < ids.size(); ++i) {
            // Missing labels are padded with empty strings so titles and texts stay aligned with
            // ids.
            m_pageTitles << (i < labels.size() ? labels[i].title : QString());
            m_pageTexts << (i < labels.size() ? labels[i].text : QString());
        }
    }
    const int w = width() / PageSize();
    // On a short widget the axis moves up to half the height.
    const int axisY = std::min(kAxisY, height() / 2);
    QFont bold = font();
    bold.setBold(true);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QRect slot(static_cast<int>(i) * w, 0, w, height());
        if (ids[i] == m_selected)
            p.fillRect(slot, host::toQColor(kMarked));
        // Titles sit above the axis, bottom-aligned against the dot; texts hang below it.
        const QRect titleBox(slot.left() + kMargin, kMargin, slot.width() - 2 * kMargin,
                             axisY - kDotRadius - 2 * kMargin);
        p.setFont(bold);
        p.drawText(titleBox, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                   m_pageTitles[i]);
        p.setFont(font());
        const QRect textBox(slot.left() + kMargin, axisY + kDotRadius + kMargin,
                            slot.width() - 2 * kMargin,
                            height() - axisY - kDotRadius - 2 * kMargin);
        p.drawText(textBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_pageTexts[i]);
        p.setBrush(ink);
        p.drawEllipse(QPoint(slot.center().x(), axisY), kDotRadius, kDotRadius);
        p.setBrush(Qt::NoBrush);
    }
    // Drawn last, so the axis runs unbroken over the marked slot's fill.
    p.fillRect(QRect(0, axisY - 1, width(), 2), ink);
}

} // namespace outside
