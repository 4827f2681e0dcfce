#pragma once
// Program-wide state set once by the start routine and read everywhere.
#include <QPointer>
#include <QWidget>
#include <memory>

namespace outside {
class ContentBase;
class HistoryList;
} // namespace outside

// The one content base, from start-up until the main window's unload releases it.
extern std::shared_ptr<outside::ContentBase> g_ContentBase;
// Its document history, asked once at start-up.
extern std::shared_ptr<outside::HistoryList> g_History;
// The screen's twips per pixel as stored at start-up (15 on Qt's logical pixels).
extern int g_TwipsPerPixelX;
extern int g_TwipsPerPixelY;

// The main window as the core's services see it (owner of dialogs, bounds for
// placing them). The main window registers itself when it is created; nullptr
// before that and after it is gone.
QWidget* mainWindowWidget();
void setMainWindowWidget(QWidget* w);

// Stores the screen values of the start routine's first step.
void storeScreenValues();
