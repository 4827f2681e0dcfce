#pragma once
// Layouts are designed at 15 twips a pixel. On a screen with another resolution
// these routines rescale a window's layout once, when it is set up, so that every
// control keeps its designed size and place in pixels.
#include <QList>
#include <QWidget>

// Rescales every control of the form (host::formControls) by tppx / 15 and, with resizeForm, the
// form's inner area too. Does nothing at 15 twips a pixel.
void ScaleFormForDpi(QWidget* form, bool resizeForm);

// Rescales each control of the collection by tppx / 15.
void ScaleControlsForDpi(const QList<QWidget*>& controls);

// Rescales one control: its position always, its size unless it is a picture frame
// (whose size follows its picture), a line's end points, a button's font size.
void ScaleControlForDpi(QWidget* control, double factor);
