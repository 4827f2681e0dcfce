#pragma once
// What the main window adds to a shown article: the summary and media anchor tables, the
// author button and its menu, the media strip's list, and the view's hook (scroll tracking,
// the C key copy, the mouse state, the edge throttle); the viewer's events (hotspots, a new
// topic, hits changed by the reader).
#include <QtGlobal>
#include <memory>

class frmMain;
struct MainState;

namespace outside {
class Document;
}

class ArticleExtras {
public:
    ArticleExtras(frmMain& window, MainState& state);
    ~ArticleExtras();

    void SetDocExtras(const std::shared_ptr<outside::Document>& doc);
    // The summary window and the media strip follow the article's current address.
    void Doc_OnScroll();
    // Installs the view's hook once for the window's life.
    void installViewHook();

private:
    frmMain& w;
    MainState& st;
};
