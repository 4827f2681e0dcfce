#pragma once
// What the program's text boxes share beyond the standard box.
#include <functional>

class QLineEdit;

namespace host {

// A box that selects its whole text when it gets the focus loses that selection to the caret
// of the very click that gave the focus: the press places the caret after the focus came.
// With this, the release of that click selects the whole text again, so that what the reader
// types next replaces it; a drag that selected a part keeps its part. onEveryClick, when
// given, asks at each release whether any click (not only the focusing one) selects all.
// The box keeps its own focus handling (the select-all when the focus comes by a key).
void selectAllOnFocusClick(QLineEdit* box, std::function<bool()> onEveryClick = {});

} // namespace host
