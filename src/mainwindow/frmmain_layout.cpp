// The main window's layout: the façade's names, handed to the components that do the work.
#include "core/settings.h"
#include "host/error.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/initiallayout.h"
#include "mainwindow/resizelayout.h"
#include "mainwindow/typelayout.h"
#include "outside/library/settingsfile.h"

#include <QWindowStateChangeEvent>

// Each run starts with the article font last chosen in the options.
void frmMain::InitLayout() {
    m_initialLayout->run();
    bool large = false;
    host::ignoringErrors(
        [&] { large = ReadSetting(outside::kUserRoot, kSettingLargeFonts) == QLatin1String("1"); });
    setFontLarge(large);
}

void frmMain::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
    if (m_resizeLayout)
        m_resizeLayout->onResize();
}

// A window restored from the task bar may get no resize at all when its size did not
// change: it is laid out again all the same. Minimising moves nothing.
void frmMain::changeEvent(QEvent* e) {
    host::Form::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !m_resizeLayout)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(e);
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized())
        m_resizeLayout->onResize();
}
