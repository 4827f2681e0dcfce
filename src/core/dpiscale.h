#pragma once
// Layouts are designed at 15 twips a pixel. On a screen with another resolution
// these routines rescale a window's layout once, when it is set up, so that every
// control keeps its designed size and place in pixels.
#include <QList>
#include <QWidget>

// Rescales every control of the form by tppx / 15 and, with resizeForm, the form's
// inner area too. Does nothing at 15 twips a pixel.
void ScaleFormForDpi(QWidget* form, bool resizeForm);

// Rescales each control of the collection by tppx / 15.
void ScaleControlsForDpi(const QList<QWidget*>& controls);

// Rescales one control: its position always, its size unless it is a picture frame
// (whose size follows its picture), a line's end points, a button's font size.
void ScaleControlForDpi(QWidget* control, double factor);

// The controls placed on a form, at any depth of plain containers, in creation order;
// the inner parts of a composite control are its own business and are not listed.
QList<QWidget*> FormControls(QWidget* form);
