#pragma once
// The chronology control of the main window: a timeline of the base's dated events.
#include <QWidget>

namespace outside {

class ChronoView : public QWidget {
    Q_OBJECT
public:
    explicit ChronoView(QWidget* parent = nullptr);

    // Makes the control ready; the main window calls it once, before it is shown.
    void Init();
    bool isInitialised() const { return m_initialised; }

    // Marks the event (a type-29 document id) and brings it into view.
    void SelectEvent(qint32 id) { m_selected = id; }
    qint32 selectedEvent() const { return m_selected; }
    // Shows only the events linked to the filter document; -1 shows every event.
    void SetFilter(qint32 docId) { m_filter = docId < 0 ? -1 : docId; }
    // The filter document's id, -1 while unfiltered.
    qint32 FilterID() const { return m_filter; }

    // The year the timeline shows (a fraction is part of the year). A year outside
    // -32768..32767 raises 103 and leaves the date as it was. Only the value is kept until
    // the timeline moves with it.
    double CurrentDate() const { return m_currentDate; }
    void setCurrentDate(double year);
    // The event the timeline brings into view, in the control's own numbering (the current
    // filter's events from 0). Only the value is kept until the timeline moves with it.
    qint32 GoToIndex() const { return m_goToIndex; }
    void setGoToIndex(qint32 index) { m_goToIndex = index; }

    // A setting of the control whose effect is left open: only its value is kept.
    qint32 Option13() const { return m_option13; }
    void setOption13(qint32 v) { m_option13 = v; }

private:
    bool m_initialised = false;
    qint32 m_selected = -1;
    qint32 m_filter = -1;
    qint32 m_option13 = 0;
    double m_currentDate = 0;
    qint32 m_goToIndex = -1;
};

} // namespace outside
