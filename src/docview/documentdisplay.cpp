#include "docview/documentdisplay.h"

#include "controls/tlmtitle.h"
#include "core/globals.h"
#include "host/error.h"
#include "mainwindow/frmmain.h"
#include "outside/library/library.h"

DocumentDisplay::DocumentDisplay(frmMain& window, MainState& state) : w(window), st(state) {}

DocumentDisplay::~DocumentDisplay() = default;

void DocumentDisplay::show(const std::shared_ptr<outside::Document>& doc) {
    if (!doc)
        return;
    host::ignoringErrors([&] {
        st.m_Document = doc;
        st.m_DocAnchor = doc->Context();
        w.setDocumentType(doc->Type());
        w.lblTitle->setCaption(doc->Title());
        if (g_History)
            g_History->Add(doc, doc->Context());
        w.UpdateHistoryButtons();
    });
}
