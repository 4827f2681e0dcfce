#include "docview/articlecommands.h"

#include "mainwindow/frmmain.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"

ArticleCommands::ArticleCommands(frmMain& window, MainState& state) : w(window), st(state) {}

ArticleCommands::~ArticleCommands() = default;

void ArticleCommands::GotoHilite(qint32 step) {
    Q_UNUSED(step);
}
void ArticleCommands::cmdHilites_Click(int index) {
    Q_UNUSED(index);
}
void ArticleCommands::cmdHilites_DblClick(int index) {
    Q_UNUSED(index);
}
void ArticleCommands::SetMvZoom() {}
void ArticleCommands::setFontZoom(bool on) {
    Q_UNUSED(on);
}
void ArticleCommands::ppMvZoom_Show() {}
void ArticleCommands::ppMvZoom_ItemSelect() {}
void ArticleCommands::DefineSelection() {}
void ArticleCommands::showViewerMenu(outside::Medview* viewer) {
    Q_UNUSED(viewer);
}
void ArticleCommands::mnuMV_Copy_Click() {}
void ArticleCommands::mnuMV_Define_Click() {}
void ArticleCommands::mnuMV_Search_Click() {}
