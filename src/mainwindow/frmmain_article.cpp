// The main window's article view: what the document display asks of the window.
#include "mainwindow/frmmain.h"

#include "controls/tlmbmparrow.h"
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"

// The article paints now, not at the next turn of the event loop.
void frmMain::RepaintArticle() {
    QWidget* w = m_MVhWnd ? m_MVhWnd.data() : mvArticle->ScrollingPane()->viewport();
    if (w)
        w->repaint();
}

void frmMain::UpdateHistoryButtons() {
    const std::shared_ptr<outside::HistoryList> history = g_History;
    cmdNavHist[0]->setEnabled(history && history->CanGoBack());
    cmdNavHist[1]->setEnabled(history && history->CanGoForward());
    cmdHist->setEnabled(m_state.m_Document != nullptr);
}
