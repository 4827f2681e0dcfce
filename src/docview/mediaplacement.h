#pragma once
// Where the media area's players go in the main window's client area: the window's
// layout, which sizes everything else around them, answers.
#include <QtGlobal>

class QWidget;

class MediaPlacement {
public:
    // The home page's movie, fitted below the menu row.
    virtual void PlaceFlash() = 0;
    // The interactive piece player, centred below the menu row.
    virtual void PlaceShockwave() = 0;
    // show: control fills the client area less the margins left, top, right, bottom; not
    // show: it is parked outside the client area, hidden.
    virtual void PlaceMediaControl(QWidget* control, bool show, qint32 left, qint32 top,
                                   qint32 right, qint32 bottom) = 0;

protected:
    MediaPlacement() = default;
    ~MediaPlacement() = default;
    MediaPlacement(const MediaPlacement&) = delete;
    MediaPlacement& operator=(const MediaPlacement&) = delete;
};
