#pragma once
// The document display: the one road by which the main window shows a document. Given
// any document, it decides by the document's type whether it is shown, shown in place of
// another one or handed to another view, commits it as the window's current document,
// updates the window and records it in the history. No error leaves it.
//
// Errors: every single action of the display runs through one runner. A media file on a
// disc that is not at hand (&H800404B6) before the new document is committed ends the
// display silently, the previous document staying on screen; any other error goes to the
// central handler, whose "located again" runs that same action again (a bounded number
// of times) and whose "give up" ends the display where it got to.
#include <QtGlobal>
#include <functional>
#include <memory>

class frmMain;
struct MainState;

namespace outside {
class Document;
}

class DocumentDisplay {
public:
    DocumentDisplay(frmMain& window, MainState& state);
    ~DocumentDisplay();

    // Shows doc (nullptr: nothing at all).
    void show(const std::shared_ptr<outside::Document>& doc);

private:
    struct Request;

    // Runs one action of the display; false when the display must end here.
    bool act(Request& r, const std::function<void()>& action);

    // The phases of one display; each answers false when the display ends there.
    bool dispatch(Request& r);
    bool chooseMediaAndText(Request& r);
    bool updateWindow(Request& r);
    bool followSecondaryWindows(Request& r);
    bool finish(Request& r);

    frmMain& w;
    MainState& st;
};
