#pragma once
// The navigator: the pane at the left of the main window that shows the current result
// list in a text view (every entry) and a picture view (its media entries), with its
// header, drag bars, previous/next buttons, history arrows, theme list and rubric menu.
//
// The handlers of the pane's controls are connected here and run guarded: no error leaves
// them. Other pieces of work reach a handler the way the reader does, through the control
// (CallClick), or by raising the control's event (emit cmdNavig->Click(), emit
// tltList->ItemClickQZ(index, 0)).
//
// Re-entrance: applying a list may show its first document, and showing a keyword document
// applies that keyword's list inside the first apply. So nothing here keeps a list or the
// list's origin across a display: lists are held by shared pointer and the window's fields
// are read again after anything that may show a document.
#include "core/domain.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

struct MainControls;
class DocumentDisplay;
class MainWindowPort;
class ResizeLayout;
class TypeLayout;
struct MainState;

namespace outside {
class DocumentList;
} // namespace outside

class NavigatorPane {
public:
    // Articles and text pages (types 17 to 22): a list of these only has nothing to filter.
    static constexpr qint64 kTextTypes = domain::doctype::kTextMask;
    // Width of the navigator in the countries mode: the header's.
    static constexpr int kHeaderWidth = 218;

    // The window (its width bounds the drag bar; a nested event loop may end it) and its
    // controls; forcedNoHilite is the window's hit switch the reader forced off, which a new
    // list forgets. layout gives the left corner that follows the pane; display shows the documents
    // the history arrows bring back.
    NavigatorPane(const MainControls& controls, bool& forcedNoHilite, MainState& state,
                  TypeLayout& layout, DocumentDisplay& display, MainWindowPort& window);
    ~NavigatorPane();

    // The result list becomes the navigator's (nullptr empties it).
    void ApplyDocList(const std::shared_ptr<outside::DocumentList>& dl);
    // The pane is shown (its header's own Visible setting).
    bool Navigator() const;
    void setNavigator(bool show);
    void UpdateResultCount();
    void LayoutNavigator();
    // The navigator's frames and drag bars in front of the document area's controls.
    void RaiseNavigator();
    // The document area beside the open pane (the chronology page, the text's frame, the
    // medium shown): see the definition.
    void FitBesidePane();
    // The right edge of the pane's shown parts, 0 when it is closed.
    int paneRight() const;
    // The window's layout, which places the media players, is made after the pane.
    void attach(ResizeLayout& resizeLayout) { media = &resizeLayout; }
    // The same, before the pane is made: the window's design stacks its controls so.
    static void RaiseNavigator(const MainControls& c);

private:
    // 0 text view, 1 picture view, from the view button.
    int listKind() const;
    void fitChronologyPage();
    void fitTextFrame();
    void connectHandlers();

    // The handlers of the pane's controls.
    void cmdNavig_Click();
    void tltList_ItemClickQZ(qint32 index);
    void plList_PreviewClick();
    void cmdNavList_Click(int index);
    void cmdNavHist_Click(int index);
    void cmdNavShow_Click();
    void imgCourbeG_MouseMove();
    void cmdFiltrer_Click();
    void drgNavig_ChangeSize(int width, int top);
    void classif_FoldingChange();
    void classif_NewDocList(const std::shared_ptr<outside::DocumentList>& dl, bool chosen);
    void aclList_ItemSelected(qint32 index);
    void ppRub_ItemSelect(const QString& caption, qint32 value);
    void cmdRub_Click();

    const MainControls& c;
    bool& hitsForcedOff;
    MainState& st;
    TypeLayout& layout;
    DocumentDisplay& display;
    MainWindowPort& win;
    ResizeLayout* media = nullptr;
    // Receiver of the control connections: they end with the pane, before the window's
    // controls are destroyed.
    QObject m_receiver;
    // The tree's list being applied was sent by an unfolding, not by a node the reader chose.
    bool m_treeListUnchosen = false;
    // The left the open pane pushed the text's frame to, -1 when it pushed it nowhere.
    int m_textPushedTo = -1;
};
