// The main window's link commands and context jumps.
#include "mainwindow/frmmain.h"

#include "core/docaddress.h"
#include "docview/articleextras.h"
#include "docview/frmsecond.h"
#include "docview/linkcommands.h"
#include "host/error.h"
#include "mainwindow/mainlinkactions.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"

bool frmMain::DoCommandHotspot(const QString& cmd,
                               const std::shared_ptr<outside::DocumentList>& dl) {
    MainLinkActions actions(
        *this, MainLinkActions::Parts{.navigator = *m_navigator, .menus = *m_menuBar}, *this);
    return LinkCommands(actions).DoCommandHotspot(cmd, dl);
}

qint32 frmMain::DocIDFromCtx(qint32 lctx) {
    return (lctx & 0x7FFFF000) / 4096;
}

void frmMain::Doc_GoContext(qint32 context, bool noScroll) {
    const qint32 id = DocIDFromCtx(context);
    const qint32 part = context & 0xFFF;

    if (id == DocumentID()) {
        // Only the viewer moves. A place it cannot show leaves the reader where he was;
        // each step is tried on its own, as the jump has no one to report to.
        host::ignoringErrors([&] { mvArticle->ShowContext(ContextStringFromAddress(context)); });
        if (!noScroll)
            host::ignoringErrors([&] { m_articleExtras->Doc_OnScroll(); });
        return;
    }

    if (!m_state.m_Tlm)
        outside::raise(outside::code::BaseUnusable,
                       QStringLiteral("La base documentaire n'est pas ouverte."));
    // A document the base lacks raises here: the caller decides what the reader sees.
    const std::shared_ptr<outside::Document> doc = m_state.m_Tlm->GetDocument(id);
    if (doc->Type() == domain::doctype::kAuthor) {
        // An author's notice stands beside the article, which stays as it is.
        if (m_secondWnd)
            m_secondWnd->DisplayDocument(doc, 0);
        return;
    }
    doc->SetContext(part);
    showDocument(doc);
}
