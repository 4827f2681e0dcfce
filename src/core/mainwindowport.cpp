/*
 * The registered main window as a port; nullptr when none, or not one.
 */
#include "core/mainwindowport.h"

#include "core/globals.h"

MainWindowPort* MainWindowPort::current() {
    return dynamic_cast<MainWindowPort*>(mainWindow());
}
