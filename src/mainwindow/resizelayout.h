#pragma once
// The main window's layout at every size: the tool-row chains from the right edge, the
// archive buttons, the document area, the media players and the navigator.
//
// Only the Lefts of the top band's controls and the sizes of the stretched ones change
// here; their Tops, Heights, button widths and visibility come from the initial layout
// and the layout per document type. Every member of a chain is placed, shown or not, so
// that a button the next document shows is already where it belongs. Nothing is kept
// between runs: each one recomputes every place from the client size, the controls'
// widths and the document shown.
#include "docview/mediaplacement.h"

#include <QtGlobal>
#include <array>

struct MainControls;
class MainWindowPort;
class NavigatorPane;
class QWidget;
struct MainState;

class ResizeLayout : public MediaPlacement {
public:
    // navigator is laid out again after the document area.
    ResizeLayout(const MainControls& controls, MainState& state, NavigatorPane& navigator,
                 MainWindowPort& window);
    ~ResizeLayout();

    // The window's resize handler. Nothing moves before the window is loaded nor while it is
    // minimised. The first error ends the run; it is reported once the resize is over,
    // never inside it.
    void onResize();

    // The home page's movie, as large as the area below the menu row allows at the ratio
    // 1024:727, against the right edge. A client area with no height below the menu row
    // (a window not sized yet) changes nothing.
    void PlaceFlash() override;
    // The interactive piece player: a width between 800 and 954 at the ratio 954:508 for
    // type 7, else 784 x 514; centred below y 96, never left of 0 nor above 96. Raises
    // the library's invalid-argument error when no document is shown.
    void PlaceShockwave() override;
    // show: control fills the client area less the four margins (a size the margins leave
    // no room for is kept) and is shown. Not show: it is parked just outside the client
    // area, at (W + 1, H + 1), hidden, its size kept.
    void PlaceMediaControl(QWidget* control, bool show, qint32 left, qint32 top, qint32 right,
                           qint32 bottom) override;

    // The media players again, for the result list just opened, closed or widened: while
    // the list is open every medium lies right of it (see mediaLeft). Nothing moves before
    // the window is loaded nor while it is minimised; a failure leaves the players where
    // they are until the next resize.
    void PlaceMediaBesidePane();

private:
    void layOut();
    void placeTopBand(int W);
    void placeArchiveButtons(int W);
    void stretchDocumentArea(int W, int H);
    void placeMediaPlayers(int W, int H);
    // The left edge of the media area, margin from the window's left edge: right of the open
    // result list while it reaches further.
    int mediaLeft(int margin) const;

    const MainControls& c;
    MainState& st;
    NavigatorPane& nav;
    MainWindowPort& win;
};
