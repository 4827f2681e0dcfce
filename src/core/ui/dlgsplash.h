#pragma once
// The splash window shown while the reader starts: the program's picture and a
// progress bar that only ever grows and creeps forward between the fixed steps.
#include "host/form.h"

#include <QPixmap>
#include <memory>

class CTimer;

class dlgSplash : public host::Form {
    Q_OBJECT
public:
    explicit dlgSplash(QWidget* parent = nullptr);
    ~dlgSplash() override;

    // The splash while it is loaded, else nullptr; asking never loads it.
    static dlgSplash* loadedInstance();

    // Percentage shown by the bar, 0..100. Using either loads the splash.
    int Progress();
    // Values below 0 count as 0, above 100 as 100; the bar only grows, and the
    // window repaints at once.
    void setProgress(int value);
    // Above every other window (on) or an ordinary window (off), where it is.
    void setFloating(bool on);

    // Full bar width in twips: 1545 twips at 15 twips a pixel, 103 pixels at any resolution.
    int barWidth() const { return m_BarWidth; }
    // The bar itself, for those who look at it.
    QWidget* bar() const { return m_shape; }

    // The picture that fills the window, drawn at 393 x 294 pixels.
    static QPixmap drawPicture();

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, host::UnloadMode mode) override;
    void onUnload(bool& cancel) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void m_Timer_ThatTime();
    void setUp();
    void releaseTimer();

    std::unique_ptr<CTimer> m_Timer;
    int m_BarWidth = 0;      // twips
    QWidget* m_shape;        // Shape1: the bar, its width the only thing that changes
    double m_shapeWidth = 0; // the bar's width in twips, snapped to whole pixels
    QPixmap m_picture;
};
