#pragma once
// A modal window run through the modal runner, after which the window that was active before
// it has the keyboard back on the control that had it: a desktop gives the activation back to
// a window the modal one stood over, but not always the keyboard to the window that asked.
class QWidget;

namespace host {

int runModalGivingTheKeyboardBack(QWidget* dialog);

} // namespace host
