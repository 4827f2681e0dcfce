#pragma once
// The secondary document window: the small floating window beside the main window that
// shows one document's text in a viewer of its own (summary, sources, author, legend) or
// a short list of documents (the media of an article, a list of chronology events). The
// main window keeps three of them for the whole run: closing one hides it.
//
// What the window asks of the main window goes up as signals, which the main window
// connects when it takes the window; the two measures it reads back come with them, and so
// does the role its links call (the link commands and the context jumps).
//
// The window type decides the caption, the title-bar buttons, the size, the icons and
// which parts are visible; DisplayDocument derives it from the document's type,
// DisplayList receives it from its caller. All measures are pixels of the window; the
// minimum sizes of the design are twips, converted with the screen's twips per pixel.
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"
#include "host/roleref.h"
#include "panels/panelroles.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class tlmBmpArrow;
class tlmSimpleButton;
class tlmTitle;

namespace host {
class LineShape;
}

namespace outside {
class Document;
class DocumentList;
class HiliteSet;
class Medview;
class TList;
} // namespace outside

class frmSecond : public host::Form {
    Q_OBJECT
public:
    explicit frmSecond(QWidget* parent = nullptr);
    ~frmSecond() override;
    // The main window's role its links call; without one they go nowhere.
    void takeRole(host::RoleRef<NeighbourRole> role) { m_main = std::move(role); }

    // Window types (0 before first use).
    static constexpr qint32 kSummary = 1;
    static constexpr qint32 kSources = 2;
    static constexpr qint32 kAuthor = 4;
    static constexpr qint32 kLegend = 5;
    static constexpr qint32 kMedia = 6;
    static constexpr qint32 kEvents = 16;

    // The hits applied to the next texts the window shows; nullptr drops them. Setting
    // only stores the set.
    void setHilites(const std::shared_ptr<outside::HiliteSet>& hil) { m_Hilites = hil; }
    std::shared_ptr<outside::HiliteSet> Hilites() const { return m_Hilites; }

    // Shows doc's text at the context part (0: its start, not scrolled). nullptr changes
    // nothing, not even the window's visibility. A step that fails on missing data runs
    // again once the data is located; any other failure is reported once and the display
    // ends there.
    void DisplayDocument(const std::shared_ptr<outside::Document>& doc, qint32 context);

    // Shows plist, the list of pdoc, in a window of type wndType (6 media of an article,
    // 16 chronology events) and selects row indexToSelect (-1: none), which comes back
    // corrected for the duplicates the media list drops. nullptr for either changes
    // nothing.
    void DisplayList(const std::shared_ptr<outside::DocumentList>& plist,
                     const std::shared_ptr<outside::Document>& pdoc, qint32 wndType,
                     qint32& indexToSelect);

    // What the window shows: 1 summary, 2 sources, 4 author, 5 legend, 6 media of an
    // article, 16 chronology events; 0 before first use.
    qint32 WindowType() const { return m_WindowType; }
    // The document title shown in the window's title band.
    QString Title() const;

    // The word-count line of a summary: "Cet article comporte n mots", CR LF, and the
    // number of standard pages (500 words each, halves to even).
    static QString WordCountText(qint32 words);

    // The list whose rows are shown and the document they belong to (or shown), for the
    // window's callers and tests.
    std::shared_ptr<outside::DocumentList> List() const { return m_List; }
    std::shared_ptr<outside::Document> Doc() const { return m_Doc; }
    // The part of m_Doc the last DisplayDocument showed (256 for the summary of a type-20
    // or type-23 article, whatever was asked).
    qint32 ShownContext() const { return m_ShownContext; }

    // What the window reads of the main window, handed by the main window when it takes the
    // window: whether the article font is the large one (a legend's text follows it) and
    // the summary rectangle in twips (a hidden summary goes there). Without them, the small
    // font, and a hidden summary stays where it is.
    struct Measures {
        std::function<bool()> largeFont;
        std::function<QRect()> summaryRect;
    };
    void setMeasures(Measures measures) { m_Measures = std::move(measures); }

    // ---- controls (named as in the window's design) ----
    tlmTitle* lblTitle = nullptr;
    tlmSimpleButton* cmdBackDocPic = nullptr;
    host::LineShape* Line1 = nullptr;
    QFrame* frameNavig = nullptr;
    std::array<tlmBmpArrow*, 2> cmdNavList{};
    QFrame* frameLinks = nullptr;
    outside::TList* tlist = nullptr;
    host::LineShape* shapetl = nullptr;
    outside::Medview* mvText = nullptr;
    tlmSimpleButton* cmdPanierAdd = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblArtInfos = nullptr;
    // The custom caption; a member so that it unhooks before the window is torn down.
    tlmTitleBar titleBar;

    // ---- event handlers (connected at construction; public for the tests) ----

    // The list: a click released on a row (button 1 opens the selected row), Enter or
    // Space (consumed).
    void tlist_ItemClick(int row, int button);
    void tlist_KeyPress(int& keyAscii);
    // The events list's arrows: 0 previous, 1 next; the selection wraps at both ends.
    void cmdNavList_Click(int index);
    // The media window's buttons: back to the article at the chosen media, and every
    // media of the article into the personal archives.
    void cmdBackDocPic_Click();
    void cmdPanierAdd_Click();
    // The viewer: a hotspot clicked (handled: the viewer must not follow it itself), and
    // a mouse button released over the text.
    void mvText_HotspotClick(int kind, const QString& text, qint32 address, bool& handled);
    void mvText_MouseButton(int button, int shift, int x, int y);
    // The title bar: a caption button released (1 close), and the height it asks for
    // when the window rolls up or down.
    void titleBar_Click(int nButtonNumber);
    void titleBar_Resize(int width, int height);

signals:
    // The reader closes the window (it only hides), or the program unloads it: the
    // gallery's button is usable again.
    void closing();
    // A row opened doc: the main window shows it.
    void documentChosen(const std::shared_ptr<outside::Document>& doc);
    // The media window's back button: the main window shows the article again at the place
    // of the medium chosen in the gallery, a search's hits notwithstanding.
    void articleResumed(const std::shared_ptr<outside::Document>& article);
    // A row of the gallery opened media, one of article's media (article may be nullptr).
    void mediaChosen(const std::shared_ptr<outside::Document>& media,
                     const std::shared_ptr<outside::Document>& article);
    // The gallery now lists the media of the article whose id is articleId.
    void galleryListed(qint32 articleId);
    // The right button released over the viewer's selection: the article's menu over
    // selected, at the global position at.
    void viewerMenuRequested(const QString& selected, const QPoint& at);

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, host::UnloadMode mode) override;
    void onUnload(bool& cancel) override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // The visible list takes the focus when the window is activated or focused.
    void onActivate() override;

private:
    void createControls();
    // The reader closes the window, whichever way: it hides, and says so.
    void closeByReader();
    void PlaceControls();
    void SetWindowType(qint32 type);
    // A hidden window goes to its place: the summary rectangle, or the mouse pointer.
    void placeWindow();
    void SetTitle(const QString& title);
    void placeTitleBand();
    // The layout of the window's parts for its type (also after every size change).
    void Resize();
    void LayoutLinks(int top, int height);
    // The list's bottom edge when it shows that many rows of 27 pixels.
    int ListBottom(int rows) const;
    // Fills list with dl's entries (a blank and the title; " " and text part 0 for a
    // chronology entry), skipping entries whose document a row already carries when
    // noDuplicates; indexToSelect comes back as the row of the entry it named.
    void FillList(outside::TList* list, const std::shared_ptr<outside::DocumentList>& dl,
                  bool openFirst, bool pictures, bool noDuplicates, qint32& indexToSelect);
    // Opens the list's selected row in the main window (nothing when none is selected).
    void openSelectedRow();

    std::shared_ptr<outside::DocumentList> m_List;
    std::shared_ptr<outside::Document> m_Doc;
    std::shared_ptr<outside::HiliteSet> m_Hilites;
    Measures m_Measures;
    host::RoleRef<NeighbourRole> m_main;
    host::KeyTracker m_keys;
    qint32 m_WindowType = 0;
    qint32 m_ShownContext = 0;
    // The window size the current type gave, pixels.
    qint32 m_TypeWidth = 0;
    qint32 m_TypeHeight = 0;
};
