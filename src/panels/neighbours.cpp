#include "panels/neighbours.h"

#include "outside/tlist/tlist.h"
#include "panels/frmpanier.h"

namespace neighbours {

Outlets& outlets() {
    static Outlets o;
    return o;
}

namespace {
host::RoleRef<NeighbourRole>& mainRole() {
    static host::RoleRef<NeighbourRole> role;
    return role;
}
} // namespace

void setMainWindowRole(host::RoleRef<NeighbourRole> role) {
    mainRole() = std::move(role);
}

bool DoCommandHotspot(const QString& command, const ListPtr& dl) {
    if (outlets().commandHotspot)
        return outlets().commandHotspot(command, dl);
    NeighbourRole* w = mainRole().get();
    return w && w->DoCommandHotspot(command, dl);
}

void Doc_GoContext(qint32 context, bool noScroll) {
    if (outlets().goContext)
        return outlets().goContext(context, noScroll);
    if (NeighbourRole* w = mainRole().get())
        w->Doc_GoContext(context, noScroll);
}

void ShowLinks(const ListPtr& dl, const DocPtr& doc, qint32 indexToSelect) {
    if (outlets().showLinks)
        return outlets().showLinks(dl, doc, indexToSelect);
    if (NeighbourRole* w = mainRole().get())
        w->ShowLinksInAssistant(dl, doc, indexToSelect);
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
    if (tree && folderRow >= 0 && folderRow < tree->listCount())
        tree->setExpanded(folderRow, false);
}

} // namespace neighbours
