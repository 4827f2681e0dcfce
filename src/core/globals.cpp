/*
 * Defines the program-wide globals and keeps the main window's registration, with its mode
 * callback, in a function-local slot.
 */
#include "core/globals.h"

#include "host/units.h"

std::shared_ptr<outside::ContentBase> g_ContentBase;
std::shared_ptr<outside::HistoryList> g_History;
int g_TwipsPerPixelX = 15;
int g_TwipsPerPixelY = 15;

namespace {
struct MainWindowSlot {
    // QPointer turns null when the window is destroyed, so mainWindow and mainWindowNavMode then
    // answer as if none were registered.
    QPointer<QWidget> window;
    std::function<qint32()> navMode;
};
MainWindowSlot& mainWindowSlot() {
    static MainWindowSlot slot;
    return slot;
}
} // namespace

QWidget* mainWindow() {
    return mainWindowSlot().window.data();
}
qint32 mainWindowNavMode() {
    const MainWindowSlot& slot = mainWindowSlot();
    return slot.window && slot.navMode ? slot.navMode() : 0;
}
void setMainWindow(QWidget* window, std::function<qint32()> navMode) {
    mainWindowSlot() = {window, window ? std::move(navMode) : std::function<qint32()>()};
}

void storeScreenValues() {
    g_TwipsPerPixelX = host::twipsPerPixelX();
    g_TwipsPerPixelY = host::twipsPerPixelY();
}
