#pragma once
// Small shared routines of the main module that every window and control calls.
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <vector>

// One record of the anchor tables the document view builds for a shown article,
// ordered by address (never descending).
struct AnchorEntry {
    qint32 key = 0;
    qint32 address = 0; // a document address of the text engine
    int n = 0;
};

#include <memory>

namespace host {
class Form;
}
namespace outside {
class Document;
}

// The icon of a document kind: bitmap resource 100 + n with black transparent, loaded
// once and shared by every caller; a null picture when there is no such resource (the
// next call looks again).
QPixmap GetResPicture(int n);

// True when the form is loaded; asking never loads it.
bool IsFormLoaded(const host::Form* form);

// Index of the last record whose address is not above `address`, moved back to
// the first of a run of equal addresses; the first index when the address lies
// before every record; -1 for an empty table.
int FindAnchorIndex(const std::vector<AnchorEntry>& table, qint32 address);

// The text with every control character (code below 32) replaced by a blank.
QString ReplaceControlChars(const QString& text);

// The first direct child of the control's parent whose class name begins with
// `prefix` (case ignored) and whose size is exactly the control's; nullptr when none.
// Finds the inner window of an outside control that does not expose it.
QWidget* FindControlWindow(const QWidget* control, const QString& prefix);

// The printed title of a document: its credit line, or for a musical extract (type 10)
// whose credit line names a picture, what follows the first "Image: ".
QString GetDocDisplayTitle(const std::shared_ptr<outside::Document>& doc);

// Moves `form` to the mouse position, keeping its right and bottom edges inside the
// main window and its top-left corner inside the screen's. w and h are twips; 0 takes
// the form's own width or height, written back to the caller.
void PlaceFormAtCursor(QWidget* form, int& w, int& h);
void PlaceFormAtCursor(QWidget* form);
