#include "core/mainwindowport.h"

namespace {
MainWindowPort* g_port = nullptr;
}

MainWindowPort* MainWindowPort::current() {
    return g_port;
}

void MainWindowPort::setCurrent(MainWindowPort* port) {
    g_port = port;
}
