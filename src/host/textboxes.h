#pragma once
// What the program's text boxes share beyond the standard box.
#include <functional>

class QLineEdit;

namespace host {

// A box that selects its whole text when it gets the focus loses that selection to the caret
// of the very click that gave the focus: the press places the caret after the focus came.
// With this, the release of that click selects the whole text again, so that what the reader
// types next replaces it; a drag that selected a part keeps its part. The same holds for the
// first click after the whole text was selected for the reader (the focus came to the box by
// a key or back from another window, or selectWholeText): a click on a text offered whole
// keeps it whole, and only a second click places the caret. A key typed ends the offer.
// onEveryClick, when given, asks at each release whether any click (not only the first)
// selects all. The box keeps its own focus handling (the select-all when the focus comes by a
// key).
void selectAllOnFocusClick(QLineEdit* box, std::function<bool()> onEveryClick = {});

// Selects the box's whole text for the reader, as the focus coming to it does: the next word
// typed, or typed after the next click, replaces it.
void selectWholeText(QLineEdit* box);

} // namespace host
