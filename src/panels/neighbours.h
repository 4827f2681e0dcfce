#pragma once
// What the document view's windows ask of pieces that other windows own: the main
// window's link commands and context jumps (through the role the caller was handed), the
// link assistant and the personal archives. Each call goes to its owner; a test puts a
// function of its own in the matching slot to watch the calls (the slot left empty: the
// owner is called).
#include "host/roleref.h"
#include "panels/panelroles.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class frmOnglet;

namespace outside {
class Document;
class DocumentList;
} // namespace outside

namespace neighbours {

using DocPtr = std::shared_ptr<outside::Document>;
using ListPtr = std::shared_ptr<outside::DocumentList>;

struct Outlets {
    // frmMain::DoCommandHotspot and frmMain::Doc_GoContext.
    std::function<bool(const QString& command, const ListPtr& dl)> commandHotspot;
    std::function<void(qint32 context, bool noScroll)> goContext;
    // frmOnglet::DisplayList of the link assistant.
    std::function<void(const ListPtr& dl, const DocPtr& doc, qint32 indexToSelect)> showLinks;
    // frmPanier: Show, BeginUpdate, EndUpdate, AddFolder, AddDocument, and the folder row
    // of its tree collapsed.
    std::function<void()> showArchives;
    std::function<void()> beginUpdate;
    std::function<void()> endUpdate;
    std::function<qint32(qint32 folderType, const QString& title)> addFolder;
    std::function<void(const DocPtr& doc, qint32 context, qint32 folderRow)> addDocument;
    std::function<void(qint32 folderRow)> collapseFolder;
};

// The slots of the run; tests fill them and empty them again.
Outlets& outlets();

// main is the role the caller was handed, nullptr for none: the link command and the context
// jump then go nowhere.
bool DoCommandHotspot(NeighbourRole* main, const QString& command, const ListPtr& dl);
void Doc_GoContext(NeighbourRole* main, qint32 context, bool noScroll);
// The links go to assistant, nowhere when it is nullptr.
void ShowLinks(frmOnglet* assistant, const ListPtr& dl, const DocPtr& doc, qint32 indexToSelect);
void ShowArchives();
void BeginArchiveUpdate();
void EndArchiveUpdate();
qint32 AddArchiveFolder(qint32 folderType, const QString& title);
void AddToArchives(const DocPtr& doc, qint32 context, qint32 folderRow);
void CollapseArchiveFolder(qint32 folderRow);

} // namespace neighbours
