#pragma once
// Window size limits: a top-level window that the user cannot make smaller than a
// minimum nor larger than 5000 x 5000 pixels. The main window holds one for its
// lifetime (600 x 400).
//
// Sizes are those of the whole window, frame included, as the layouts give them;
// for a window with a system frame the client limits are derived from its frame.
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

inline constexpr int kMaxTrackSize = 5000;

// Gives window the tracking limits min and max (whole-window sizes). Qt keeps any
// later resize of the window, the user's or the program's, within them.
void applyTrackSizes(QWidget* window, const QSize& min, const QSize& max);

class tlmResize : public QObject {
    Q_OBJECT
public:
    explicit tlmResize(QObject* parent = nullptr);
    // Gives the window back the limits it had before SubClass.
    ~tlmResize() override;

    qint32 SizeXMin() const { return m_sizeXMin; }
    void setSizeXMin(qint32 v);
    qint32 SizeYMin() const { return m_sizeYMin; }
    void setSizeYMin(qint32 v);
    // A least width of the client area itself, whatever the frame: what the window's
    // own content needs to stay in reach (0: none).
    qint32 ClientXMin() const { return m_clientXMin; }
    void setClientXMin(qint32 v);

    // Hooks window, once for the life of this object; null does nothing, and so does
    // a second call.
    void SubClass(QWidget* window);

    // The limits in force: (SizeXMin, SizeYMin) and (5000, 5000).
    QSize minTrackSize() const { return QSize(m_sizeXMin, m_sizeYMin); }
    QSize maxTrackSize() const { return QSize(kMaxTrackSize, kMaxTrackSize); }

    QWidget* hookedWindow() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void UnSubClass();

    qint32 m_sizeXMin = 0;
    qint32 m_sizeYMin = 0;
    qint32 m_clientXMin = 0;
    QPointer<QWidget> m_window;
    bool m_hooked = false;
    QSize m_ownMin, m_ownMax; // the window's limits before the hook
};
