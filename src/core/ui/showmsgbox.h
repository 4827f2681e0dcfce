#pragma once
// The plain system message box, for the moments when the program's own message box
// cannot be relied on (start-up and its failures).
#include <QString>

// Shows prompt with the given button code (0: a single OK button) and title, after
// making the splash non-topmost so that the box never opens behind it. Goes through
// the modal dialog runner.
void ShowMsgBox(const QString& prompt, int buttons, const QString& title);
