#include "docview/articleextras.h"

#include "mainwindow/frmmain.h"
#include "outside/library/library.h"

ArticleExtras::ArticleExtras(frmMain& window, MainState& state) : w(window), st(state) {}

ArticleExtras::~ArticleExtras() = default;

void ArticleExtras::SetDocExtras(const std::shared_ptr<outside::Document>& doc) {
    Q_UNUSED(doc);
}

void ArticleExtras::Doc_OnScroll() {}

void ArticleExtras::installViewHook() {}
