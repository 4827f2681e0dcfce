#pragma once
// The document display: the one road by which the main window shows a document. Given
// any document, it decides by the document's type whether it is shown, shown in place of
// another one or handed to another view, commits it as the window's current document,
// updates the window and records it in the history. No error leaves it.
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
    frmMain& w;
    MainState& st;
};
