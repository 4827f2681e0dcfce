#pragma once
// The program's start routine.

enum class StartResult {
    Running,        // the main window is up; the application quits once it unloads
    AlreadyRunning, // another reader runs: ended at once, nothing shown
    Failed,         // the start failed (or the lock could not be taken), said so in one
                    // message, and left no window
};

StartResult Main();
