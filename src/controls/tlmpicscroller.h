#pragma once
// tlmPicScroller: a tall picture strip scrolling upwards without end: Picture, then Picture2
// (optional), then Picture again from its top, one pixel per timer tick. It works in twips
// (its own size, the pictures' heights from their HIMETRIC sizes). Only the picture setters
// mark their property changed, and no setter repaints by itself.
#include "controls/tlmcontrol.h"

#include <memory>

class CTimer;

class tlmPicScroller : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(bool Scrolling READ Scrolling WRITE setScrolling)
    Q_PROPERTY(int PixelsPerSecond READ PixelsPerSecond WRITE setPixelsPerSecond)

public:
    // The error a speed of 0 is refused with.
    static constexpr int kErrDivisionByZero = 11;

    explicit tlmPicScroller(QWidget* parent = nullptr);
    ~tlmPicScroller() override;

    // True starts the timer when a Picture is set (a later Picture does not start it);
    // false stops it and shows the strip from its top again.
    bool Scrolling() const { return m_scrolling; }
    void setScrolling(bool on);
    // Scrolling speed. 0 is refused with host::Error 11 (division by zero) and changes
    // nothing.
    int PixelsPerSecond() const { return m_pixelsPerSecond; }
    void setPixelsPerSecond(int v);

    const Picture& picture() const { return m_picture; }
    void setPicture(const Picture& p);
    const Picture& picture2() const { return m_picture2; }
    void setPicture2(const Picture& p);

    // How far the strip has moved up, in twips.
    int offset() const { return m_offset; }
    // Heights of the two pictures in twips (0 without a picture).
    int pictureHeightTwips() const;
    int picture2HeightTwips() const;
    // Interval of the running timer in milliseconds; 0 when there is none.
    int timerInterval() const;

    // One tick of the timer: the strip moves up by one pixel.
    void Tick();

    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

protected:
    void paintSurface(QPainter& p) override;

private:
    static int heightTwips(const Picture& p);
    static int widthTwips(const Picture& p);
    static int intervalFor(int pixelsPerSecond);
    void drawPiece(QPainter& p, const QPixmap& pm, double sourceTop, double height,
                   double targetTop) const;

    Picture m_picture, m_picture2;
    int m_pixelsPerSecond = 10;
    bool m_scrolling = false;
    int m_offset = 0;
    std::unique_ptr<CTimer> m_timer;
};
