#pragma once
// The chronology control of the main window: a timeline of the base's dated events
// (type-29 entries), a page at a time, all of them or those a filter document links.
#include <QList>
#include <QRect>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <memory>
#include <optional>

namespace outside {

class ChronoData;
class ContentBase;
struct ChronoEvent;
struct ChronoEvents;

class ChronoView : public QWidget {
    Q_OBJECT
public:
    explicit ChronoView(QWidget* parent = nullptr);
    ~ChronoView() override;

    // The base the events come from; the main window hands it over at its load.
    void setContentBase(std::shared_ptr<ContentBase> base);

    // Reads the events once; never raises (no base: an empty timeline).
    void Init();
    bool isInitialised() const { return m_initialised; }

    // Marks the event (a type-29 document id) and brings it into view when the filter holds
    // it and it is off the page; an id that is no event of the base changes nothing (a
    // control without a base cannot tell, and keeps the mark).
    void SelectEvent(qint32 id);
    qint32 selectedEvent() const { return m_selected; }
    // Shows only the events linked to the filter document; an id below 1 shows every event.
    void SetFilter(qint32 docId);
    // The filter document's id, -1 while unfiltered.
    qint32 FilterID() const { return m_filter; }

    // One page forward or back.
    void Next();
    void Previous();

    // The year in view (that of the first event of the page; with none in view, the year
    // last asked for). Setting it brings the first event of that year or later to the
    // start of the page (past the last event: the last page); a year outside
    // -32768..32767 (or NaN) raises 103 and moves nothing.
    double CurrentDate() const;
    void setCurrentDate(double year);
    // The first event in view, in the control's own numbering (the current filter's events
    // from 0); setting it (clamped) starts the view there.
    qint32 GoToIndex() const;
    void setGoToIndex(qint32 index);

    // Events per page (from the width, at least 6), the index of the first one in view,
    // and the number of events of the current filter.
    qint32 PageSize() const;
    qint32 FirstVisible() const;
    qint32 Count() const;
    // The ids of the events in view, in date order, and where each is drawn (an empty
    // rectangle when it is not in view).
    QList<qint32> visibleEvents() const;
    QRect eventRect(qint32 id) const;

    // A setting of the control whose effect is left open: only its value is kept.
    qint32 Option13() const { return m_option13; }
    void setOption13(qint32 v) { m_option13 = v; }

signals:
    // Posted after a change of view, one report per event-loop turn, with the state then.
    void PreviousAvailable(bool enabled);
    void NextAvailable(bool enabled);
    // The year in view changed.
    void DateChanged(double year);
    // A left click released on the event it was pressed on.
    void EventClicked(qint32 id);
    // After SetFilter (nothing handles it).
    void FilterChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The events, read from the base the first time they are needed.
    const ChronoEvents& events() const;
    const ChronoEvent* eventAt(qint32 index) const;
    // Where event (an index in the whole timeline) stands in the current filter; -1 when
    // the filter leaves it out.
    qint32 positionInView(qint32 eventIndex) const;
    // The view of the current filter, starting at the marked event when it holds it.
    void applyFilter();
    qint32 idAt(const QPoint& pos) const;
    void viewChanged();
    void report();

    std::shared_ptr<ContentBase> m_base;
    std::shared_ptr<ChronoData> m_data;
    mutable std::shared_ptr<const ChronoEvents> m_events;
    bool m_filtered = false;
    QVector<qint32> m_view; // while filtered: indexes in m_events, ascending
    qint32 m_first = 0;
    bool m_initialised = false;
    qint32 m_selected = -1;
    qint32 m_filter = -1;
    qint32 m_option13 = 0;
    double m_askedYear = 0;
    qint32 m_lastPageSize = 0;
    bool m_reportPending = false;
    std::optional<int> m_reportedYear;
    qint32 m_pressed = -1;
    // The page's texts, read when the page changes.
    QList<qint32> m_pageIds;
    QStringList m_pageTitles;
    QStringList m_pageTexts;
};

} // namespace outside
