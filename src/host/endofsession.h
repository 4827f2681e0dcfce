#pragma once
// The end of a session, told from outside: SIGTERM and SIGHUP (what a logout, a shutdown or a
// display that goes away sends) and the session manager's request to commit the data at its end.
// Each runs the handler once, on the window thread, in the event loop: nothing of the program runs
// inside the signal itself.
#include <functional>

namespace host {

// Sets the handler the end of a session runs (a later call replaces it; an empty one: none).
// After a signal the handler ran, the process ends by that signal as its sender expects; after
// the session manager's request it goes on, and the handler decides how the program ends.
void setEndOfSessionHandler(std::function<void()> handler);
// True from the moment the end of a session runs the handler: the windows that unload then
// ask nothing.
bool sessionEnding();

} // namespace host
