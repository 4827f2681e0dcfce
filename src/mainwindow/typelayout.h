#pragma once
// The main window's layout and colour scheme per document type: which controls a type
// shows, the light or dark skin, the media buttons and the left corner picture.
#include <QtGlobal>

class frmMain;
struct MainState;

class TypeLayout {
public:
    TypeLayout(frmMain& window, MainState& state);
    ~TypeLayout();

    // Applies the layout of document type t (the DocumentType write).
    void apply(qint32 t);
    void ResetMediaButtons(qint32 t);
    void UpdateLeftCorner();

private:
    frmMain& w;
    MainState& st;
};
