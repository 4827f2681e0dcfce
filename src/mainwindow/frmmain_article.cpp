// The main window's article view: the services the document display calls.
#include "mainwindow/frmmain.h"

#include "controls/tlmbmparrow.h"
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "docview/articlecommands.h"
#include "docview/articleextras.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"

void frmMain::GotoHilite(qint32 step) {
    m_articleCommands->GotoHilite(step);
}

void frmMain::SetMvZoom() {
    m_articleCommands->SetMvZoom();
}

bool frmMain::FontZoom() const {
    return m_state.bFontZoom;
}

void frmMain::setFontZoom(bool on) {
    m_articleCommands->setFontZoom(on);
}

void frmMain::DefineSelection() {
    m_articleCommands->DefineSelection();
}

void frmMain::SetDocExtras(const std::shared_ptr<outside::Document>& doc) {
    m_articleExtras->SetDocExtras(doc);
}

void frmMain::Doc_OnScroll() {
    m_articleExtras->Doc_OnScroll();
}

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
