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

private:
    bool m_initialised = false;
};

} // namespace outside
