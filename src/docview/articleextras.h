#pragma once
// What the main window adds to a shown article: the summary and media anchor tables, the
// author button and its menu, the media strip's list, and the view's hook (scroll tracking,
// the C key copy, the mouse state, the edge throttle); the viewer's events (hotspots, a new
// topic, hits changed by the reader).
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class MainWindowPort;
class QEvent;
class QFrame;
class QLabel;
class QWidget;
class WindowHook;
class frmSecond;
class tlmDynMenu;
class tlmPicList;
class tlmSimpleButton;
struct MainState;

namespace outside {
class Document;
class Medview;
} // namespace outside

// The calls the article's hook makes into the summary window and the scroll tracking
// itself (link commands and context jumps go through panels/neighbours.h). An empty
// member makes the real call; tests put recorders in their place.
struct ArticleOutlets {
    std::function<void(const std::shared_ptr<outside::Document>& doc, qint32 part)> showSummary;
    std::function<void()> scrollTracked;
};

class ArticleExtras {
public:
    // What it drives; the window's palette and font colour and size the author button, and
    // the view's hook is recorded in the window's two fields once installed.
    struct Controls {
        QWidget& window;
        outside::Medview* mvArticle;
        QFrame* frmArticle;
        QLabel* lblAuthor;
        tlmSimpleButton* cmdAuthor;
        tlmDynMenu* ppAuthor;
        tlmPicList* plMedia;
        QPointer<frmSecond>& m_somWnd;
        QPointer<QWidget>& m_MVhWnd;
        WindowHook*& m_MVHook;
    };

    ArticleExtras(const Controls& controls, MainState& state, MainWindowPort& window);
    ~ArticleExtras();

    void SetDocExtras(const std::shared_ptr<outside::Document>& doc);
    // The summary window and the media strip follow the article's current address.
    void Doc_OnScroll();
    // Installs the view's hook once for the window's life.
    void installViewHook();
    // The article paints now, not at the next turn of the event loop: the hooked view, or
    // the viewer's own pane before the hook is installed.
    void RepaintArticle();

    // The viewer's events.
    void mvArticle_HotspotClick(int kind, const QString& text, qint32 data, bool& handled);
    void mvArticle_TopicDisplayed();
    void mvArticle_HighlightsChanged(int n);

    // Shared by every main window of the run (there is one).
    static ArticleOutlets& outlets();

    // Mouse moves along the article's top or bottom edge closer together than this are
    // held back, and delivered again after kEdgeDelayMs.
    static constexpr qint32 kEdgeIntervalMs = 10;
    static constexpr int kEdgeDelayMs = 25;
    static constexpr int kEdgeMargin = 10;

private:
    class ViewHook;

    bool buildExtras(const std::shared_ptr<outside::Document>& doc);
    void setAuthorButton();
    void scrollTracked();
    bool viewEvent(QWidget* window, QEvent* event);

    Controls c;
    MainState& st;
    MainWindowPort& win;
    std::unique_ptr<ViewHook> m_hook;
    bool m_redelivering = false;
};
