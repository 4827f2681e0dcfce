#pragma once
// The main window's keyboard shortcuts: one handler of every key released in the window
// or any of its controls, seen before the focused control does.
//
// Keys are read as virtual-key numbers with the modifier state Shift 1, Ctrl 2, Alt 4;
// only no modifier, Alt, Ctrl and Ctrl+Shift act. A key acts at its release with the
// modifiers held when it went down: a chord let go of in either order is the same chord.
// Buttons are reached through their CallClick and CallPopup, so a shortcut whose button is
// disabled or hidden does nothing.
// A listed key is consumed even when its condition fails, except F12, Alt+F11, Ctrl+Space,
// Ctrl+Shift+J, and Space and Ctrl+C while a text box or a word list has the focus, which
// the focused control still receives. Each step of a shortcut drops its own error.
#include "host/keys.h"

#include <QString>
#include <QtGlobal>
#include <array>

struct MainControls;
class ArticleCommands;
class MainWindowPort;
class MenuBar;
class NavigatorPane;
class QKeyEvent;
class QWidget;
class SearchBar;
class SideWindows;
struct MainState;

class MainKeys {
public:
    // The pieces of work whose choices the shortcuts make as the menus and buttons would.
    struct Parts {
        MenuBar& menus;
        NavigatorPane& navigator;
        ArticleCommands& commands;
        SideWindows& side;
        SearchBar& search;
    };

    MainKeys(const MainControls& controls, MainState& state, const Parts& parts,
             MainWindowPort& window);
    ~MainKeys();

    // True when the key is consumed: the focused control does not see its release.
    bool KeyUp(QKeyEvent* e);
    // Remembers the press for its release. True for the press of a letter of the Alt keys:
    // it acts at its release, and a text box must not type it meanwhile.
    bool KeyDown(QKeyEvent* e);

    // The handler proper: keyCode a virtual-key number, shift the modifier state; keyCode
    // comes back 0 when the key is consumed.
    void KeyUp(int& keyCode, int shift);

    // The text that a shortcut puts into the search box: control characters blanked,
    // blanks trimmed, cut at the box's maximum length.
    static QString searchBoxText(const QString& text, int maxLength);

    // The window sizes of Alt+F12, outer (frame included), in pixels.
    static constexpr int kSmallWidth = 800;
    static constexpr int kSmallHeight = 580;
    static constexpr int kLargeWidth = 1024;
    static constexpr int kLargeHeight = 748;
    // The archive title that lets Alt+F11 switch the home almanac to the quote of the day.
    static inline const QString kQuotePhrase = QStringLiteral("plume vert");
    // The word of Ctrl+Shift+W: the index has results for it.
    static inline const QString kTestWord = QStringLiteral("volcan");

private:
    // The four tables; each answers whether it lists the key.
    bool plainKey(int keyCode);
    bool altKey(int keyCode);
    bool ctrlKey(int keyCode);
    bool ctrlShiftKey(int keyCode);

    void toggleNavigator();
    void openRecentRequests();
    void showHelp();
    void showDocumentInfo();
    void cycleWindowSize();
    void switchAlmanac();
    void copyFromArticle();
    void stepZoom();
    void pasteAndSearch();
    void searchToday();
    void searchFor(const QString& text);
    // The focused control takes typed text: a line edit or a word list.
    bool focusTakesText() const;
    QWidget* focused() const;

    const MainControls& c;
    MainState& st;
    Parts parts;
    MainWindowPort& win;
    host::KeyTracker m_keys;
};
