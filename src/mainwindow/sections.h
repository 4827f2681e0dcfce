#pragma once
// The navigation modes: the home page (0) and the eleven sections (10 encyclopedia ... 110
// chronology). The mode decides which search and navigation controls the top band and the
// navigator offer, and the section button opens the current section's home page.
//
// Resources per mode m: string 1500 + m (the section's name), string 2000 + m (the section
// button's tip) and bitmaps m + 1001..1003 (the button's normal, hovered and pressed
// pictures). Modes 0 and 10 have no tip and no pictures: their button is hidden and keeps
// what the previous section gave it.
#include <QObject>
#include <QPointer>
#include <QtGlobal>
#include <array>

struct MainControls;
class MainWindowPort;
class MediaArea;
class NavigatorPane;
class tlmAtlas;
class tlmVirtualList;
struct MainState;

class SectionModes {
public:
    // A switch stops the media and closes and lays out the navigator.
    SectionModes(const MainControls& controls, MainState& state, NavigatorPane& navigator,
                 MediaArea& media, MainWindowPort& window);
    ~SectionModes();

    // Switches the mode and resets the window's lists and panes; the current mode again
    // does nothing at all (lists, hits and panes stay).
    void setNavMode(qint32 mode);

    // The section button's Click: the home page of the current section, the document
    // numbered mode / 10.
    void cmdSection_Click();

    // Any mode but 0, 10, 80, 90 and 110.
    static bool isThematic(qint32 mode);

    // The text list's place for mode, inside the list frame: its top just below the atlas
    // panel in mode 80, else one pixel down; its bottom edge stays where it was (the height
    // never below 0).
    static void placeTextList(tlmVirtualList& list, const tlmAtlas& atlas, qint32 mode);

    // The section button's picture, name and tip for mode. Each resource that does not
    // exist leaves what the button had; the tip reaches the tool tip only while the
    // button shows tips.
    void showSectionButton(qint32 mode);

private:
    const MainControls& c;
    MainState& st;
    NavigatorPane& nav;
    MediaArea& media;
    MainWindowPort& win;
    // Receives the section button's click; going first, it takes the connection with it.
    QObject m_receiver;
};
