#pragma once
// The design of the main window's controls: one record per control, in creation order
// (a container before what it holds).
#include <QRect>
#include <span>

enum class MainControlKind {
    Button,
    BmpArrow,
    Title,
    Zoom,
    Dragger,
    MaskPicture,
    DynMenu,
    VirtualList,
    PicList,
    AutoCompList,
    Picture,
    Classif,
    Atlas,
    Ephemeride,
    Chrono,
    Graph,
    Shockwave,
    Flash,
    Medview,
    MediaPlayer,
    Frame,
    Label,
    TextBox,
    Shape,
    Line,
    Image,
    PictureBox,
};

struct MainControlDesign {
    const char* name;
    int index; // -1 outside a control array
    MainControlKind kind;
    const char* container; // "" for the window itself
    int containerIndex;
    double place[4]; // left, top, width, height in pixels (lines: x1, y1, x2, y2)
    bool hidden;
    bool disabled;
    const char* caption;       // UTF-8, or nullptr
    const char* captionToggle; // caption of a toggle's pressed state, or nullptr
    const char* tip;           // the tool tip, kept in the tag, or nullptr
    // The design place rounded to whole pixels, halves to even.
    QRect designRect() const;
};

std::span<const MainControlDesign> mainControlDesign();
