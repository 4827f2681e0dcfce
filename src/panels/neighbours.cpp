/*
 * Sends each call to the function in its matching slot of the shared Outlets when that slot is
 * filled, and otherwise to its owner: the role or link assistant the caller passed, or the archive
 * window. A filled slot takes the whole call, and the owner is then never reached. The slots live
 * in one function-local static, made on the first call.
 */
#include "panels/neighbours.h"

#include "outside/tlist/tlist.h"
#include "panels/frmonglet.h"
#include "panels/frmpanier.h"

namespace neighbours {

Outlets& outlets() {
    // Built once and kept for the rest of the run, so a slot stays filled until someone empties
    // it.
    static Outlets o;
    return o;
}

bool DoCommandHotspot(NeighbourRole* main, const QString& command, const ListPtr& dl) {
    if (outlets().commandHotspot)
        return outlets().commandHotspot(command, dl);
    // With no slot and no role, the command counts as not handled and the call returns false.
    return main && main->DoCommandHotspot(command, dl);
}

void Doc_GoContext(NeighbourRole* main, qint32 context, bool noScroll) {
    if (outlets().goContext)
        return outlets().goContext(context, noScroll);
    if (main)
        main->Doc_GoContext(context, noScroll);
}

void ShowLinks(frmOnglet* assistant, const ListPtr& dl, const DocPtr& doc, qint32 indexToSelect) {
    if (outlets().showLinks)
        return outlets().showLinks(dl, doc, indexToSelect);
    if (assistant)
        assistant->DisplayList(dl, doc, indexToSelect);
}

void ShowArchives() {
    if (outlets().showArchives)
        return outlets().showArchives();
    frmPanier::instance()->Show();
}

void BeginArchiveUpdate() {
    if (outlets().beginUpdate)
        return outlets().beginUpdate();
    frmPanier::instance()->BeginUpdate();
}

void EndArchiveUpdate() {
    if (outlets().endUpdate)
        return outlets().endUpdate();
    frmPanier::instance()->EndUpdate();
}

qint32 AddArchiveFolder(qint32 folderType, const QString& title) {
    if (outlets().addFolder)
        return outlets().addFolder(folderType, title);
    return frmPanier::instance()->AddFolder(folderType, title);
}

void AddToArchives(const DocPtr& doc, qint32 context, qint32 folderRow) {
    if (outlets().addDocument)
        return outlets().addDocument(doc, context, folderRow);
    frmPanier::instance()->AddDocument(doc, context, folderRow);
}

void CollapseArchiveFolder(qint32 folderRow) {
    if (outlets().collapseFolder)
        return outlets().collapseFolder(folderRow);
    outside::TList* tree = frmPanier::instance()->tlist;
    // Out-of-range rows are ignored rather than handed to the tree. For example, -1 or a row equal
    // to listCount() collapses nothing.
    if (tree && folderRow >= 0 && folderRow < tree->listCount())
        tree->setExpanded(folderRow, false);
}

} // namespace neighbours
