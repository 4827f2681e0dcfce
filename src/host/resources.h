#pragma once
// The program's numbered resources: bitmaps, icons, the cursor and the string table,
// loaded by number and kept once loaded (every later call gives the same picture).
// A number without a resource gives a null picture or an empty string, never an error;
// it is looked up again on the next call.
//
// Numbers in use: strings 1001..1006 (disc names), 1500 + navigation mode (section
// names), 2000 + mode for modes 20..110 (section button tips); bitmaps 100 + document type
// (16 x 16, black background), 201/202 (right corner, 134 x 22), 203..205 (left corner,
// 218 x 102), 300..306 and 310..316 (archive folders open / closed, 27 x 25), 404 (media
// placeholder), mode + 1001..1003 (section button normal / over / down, 180 x 21),
// 2000 + window (caption pictures, 16 x 16, black background), 2100 (the dictionary's
// banner, 406 x 79), 3200/3201 (text zoom,
// 16 x 20), 4000..4347 and 4900..4906 (main window button pictures per state, corner
// mask, zoom bar, history arrow; listed in mainwindow/frmmain_looks.cpp), 5200/5201 (the
// almanac's title, 61 x 14, and date band, 217 x 36), 5210/5220/5230 + state (its previous,
// next and links buttons: normal, over, pressed, disabled), 5400..5416 (the library
// assistant's title, side and header pictures, count caption, arrow, toggle boxes, reset
// mark), 5420/5423/5430/5433/5436/5440 + state (its back, help, three choice and refine
// buttons: normal, over, pressed); icons 1 (the
// program), 401 (archive drag), 500 + window type; cursor 101 (pointing hand).
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace host {

// Bitmap resource id at its own size (device pixel ratio 1), or a null pixmap. Bitmaps
// are opaque: where the drawing leaves the surface empty it is black, so that
// blackTransparent() (host/gdi.h) can cut it out.
QPixmap resBitmap(int id);
bool hasResBitmap(int id);

// Icon resource id (16 and 32 pixels), or a null icon.
QIcon resIcon(int id);

// Cursor resource id; false (and *cursor untouched) when there is none.
bool resCursor(int id, QCursor* cursor);

// String resource id, or "" when the table has none.
QString resString(int id);
bool hasResString(int id);

// How many bitmaps, icons and cursors were drawn from their files so far (tests check
// that a second request is served from the cache).
int resourceLoadCount();

} // namespace host
