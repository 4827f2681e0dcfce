#pragma once
// Program-wide state set once by the start routine and read everywhere.
#include <QPointer>
#include <QWidget>
#include <QtGlobal>
#include <functional>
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

// The one registration of the main window: it registers itself when it is created and
// withdraws when it goes (nullptr before and after). The core's services see in it the
// owner of their dialogs and the bounds for placing them; the error handler asks it the
// navigation mode it locates a title's data for (0 without a main window).
QWidget* mainWindow();
qint32 mainWindowNavMode();
void setMainWindow(QWidget* window, std::function<qint32()> navMode = {});

// Stores the screen values of the start routine's first step.
void storeScreenValues();
