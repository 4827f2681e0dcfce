#include "core/globals.h"

#include "host/units.h"

std::shared_ptr<outside::ContentBase> g_ContentBase;
std::shared_ptr<outside::HistoryList> g_History;
int g_TwipsPerPixelX = 15;
int g_TwipsPerPixelY = 15;

namespace {
QPointer<QWidget>& mainWindowPointer() {
    static QPointer<QWidget> p;
    return p;
}
} // namespace

QWidget* mainWindowWidget() {
    return mainWindowPointer().data();
}
void setMainWindowWidget(QWidget* w) {
    mainWindowPointer() = w;
}

void storeScreenValues() {
    g_TwipsPerPixelX = host::twipsPerPixelX();
    g_TwipsPerPixelY = host::twipsPerPixelY();
}
