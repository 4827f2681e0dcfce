#pragma once
// The link assistant "Assistant de Navigation ": the documents linked to one document,
// sorted by kind into six tabs. The reader opens a linked document in the main window by
// clicking its row, and can put every row of a tab into the personal archives. The start
// routine creates one window for the run; the main window reaches it through ShowLinks.
// Closing it only hides it, and it keeps its place between uses.
//
// The design measures are twips (the tab row is laid out in twips, as the design gives
// it) and become pixels of the client area, below the title bar, at the screen's twips
// per pixel. The window (tabs, keys, size, painting) is frmonglet.cpp; the list of a tab
// (its rows, their opening, the theme paths, the adding to the archives) is
// frmonglet_list.cpp.
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"
#include "host/roleref.h"
#include "panels/panelroles.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>

class QPainter;
class QPixmap;
class tlmSimpleButton;
class tlmTitle;

namespace host {
class LineShape;
}

namespace outside {
class ArchiveFolder;
class Document;
class DocumentList;
class TList;
} // namespace outside

// One tab of the assistant: the document types it shows (bit 2^type) and the type of the
// archive folder that its rows go to.
struct LinkTab {
    qint64 Mask = 0;
    qint32 FolderType = 0;
};

class frmOnglet : public host::Form {
    Q_OBJECT
public:
    // role: the part of the main window it calls, none for a window made on its own.
    explicit frmOnglet(QWidget* parent = nullptr, host::RoleRef<PanelRole> role = {});
    ~frmOnglet() override;

    static constexpr int kTabCount = 6;
    // The tabs whose mask decides more than the rows: the themes and the Internet links.
    static constexpr qint64 kThemesMask = 0x8000000;
    static constexpr qint64 kInternetMask = 0x4000000;
    // Item data keys of the list's rows.
    static inline const QString kDocId = QStringLiteral("docid");
    static inline const QString kAbsIndex = QStringLiteral("absindex");
    static inline const QString kFullPath = QStringLiteral("fullpath");
    static inline const QString kSortKey = QStringLiteral("sortkey");
    static inline const QString kCut = QStringLiteral("cut");

    // Shows plist, the links of pdoc, sorted into the tabs, and selects the first tab that
    // applies; shows the window modeless when hidden (centred on the main window the first
    // time), else refills it in place. Nothing at all when either is nullptr. No row is
    // selected after the fill, whatever indexToSelect says. Errors are reported and end it.
    void DisplayList(const std::shared_ptr<outside::DocumentList>& plist,
                     const std::shared_ptr<outside::Document>& pdoc, qint32 indexToSelect);
    // Selects tab index: its rows in the list. Errors reach the caller.
    void cmdOnglet_Click(int index);
    // Shows the window modeless.
    void Display();
    // The shown document's title (the title label's caption).
    QString Title() const;
    // The title label takes text when it differs, visible only with a text.
    void SetTitle(const QString& text);

    // ---- the list (frmonglet_list.cpp) ----

    // Empties the list and adds one row per entry of list (nullptr: none); themes: the
    // entries are themes, shown by their paths and ordered by them. An error does not
    // stop the fill; the last one is reported once at the end.
    void FillLinkList(const std::shared_ptr<outside::DocumentList>& list, bool themes);
    // The titles from the level below the classification root down to doc, joined with
    // " > "; "" for a document that is no child. At most 64 parents are followed.
    static QString ThemePath(const std::shared_ptr<outside::Document>& doc);
    // text := path shortened to the list's width (first and last parts kept, the middle
    // ones replaced by "..."); true when shortened.
    bool FitPath(const QString& path, QString& text) const;
    // The list's click with button: opens the selected row's document in the main window
    // (or the links page of the shown document).
    void OpenRow(int button);
    // The list's mouse move: a shortened theme path under the pointer gives its full path
    // as the list's tool tip.
    void RowToolTip(int button, int shift, int x, int y);
    // Fills the links page of doc and brings it before the reader.
    void OpenLinksPage(const std::shared_ptr<outside::Document>& doc);
    // Puts every row of the selected tab into the archives, in a folder named after the
    // shown document.
    void cmdPanierAdd_Click();

    // ---- state, for the windows that ask and for tests ----
    const std::shared_ptr<outside::DocumentList>& List() const { return m_List; }
    const std::shared_ptr<outside::Document>& Document() const { return m_Document; }
    const std::shared_ptr<outside::ArchiveFolder>& ThemeSet() const { return m_ThemeSet; }
    // The selected tab, -1 when none applies.
    int CurrentTab() const { return m_CurrentTab; }
    const LinkTab& Tab(int index) const { return m_Tabs.at(index); }
    // A tab's left edge in twips from the client area's left, as last placed.
    int TabLeftTwips(int index) const { return m_TabLeft.at(index); }
    // The least size of the unrolled window, pixels.
    int SizeX() const;
    int SizeY() const;

    // The controls.
    std::array<tlmSimpleButton*, kTabCount> cmdOnglet{};
    tlmSimpleButton* cmdPanierAdd = nullptr;
    tlmTitle* lblTitle = nullptr;
    outside::TList* tlist = nullptr;
    host::LineShape* Shapetl = nullptr;
    host::LineShape* Line1 = nullptr;
    tlmTitleBar titleBar;

protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void onActivate() override;

private:
    host::RoleRef<PanelRole> m_role;
    host::KeyTracker m_keys;
    host::RepeatWatch m_repeats;
    void createControls();
    void InitLayout();
    // The window's resize handler: the tab row, the list and the button follow the size.
    void Form_Resize();
    // Places tab index at its left in twips.
    void placeTab(int index, int leftTwips);
    // The largest overlap of neighbouring tabs, twips, at which the caption of every enabled
    // tab still shows whole in the part of it that its neighbour leaves uncovered.
    int mostOverlap() const;
    // The least window width at which the enabled tabs fit with that overlap, pixels.
    int leastWidth() const;
    // Places the enabled tabs across the client width, overlapping no more than they must.
    void fitTabRow();
    // Centres each tab's caption in the part of it left uncovered by the tab stacked over it.
    void padCaptions();
    // A design point in twips of the client area, in window pixels.
    QPoint clientPoint(int xTwips, int yTwips) const;
    // The picture centred vertically on y, its left at x (window pixels).
    void DrawTypeIcon(QPainter& p, const QPixmap& picture, int x, int y) const;
    // The tab's selection by the reader (a click, Ctrl+Tab): errors are reported here.
    void selectTabByReader(int index);
    // The next enabled tab from the selected one, step +1 or -1, wrapping; -1 when the
    // search comes back to the selected one.
    int nextTab(int step) const;
    // No tab applies: nothing of the previous document may stay to be opened or filed.
    void showNoTab();
    // The list's handlers.
    void tlist_Click(int button);
    // The rows' document: a theme by its id, any other by its index in m_List.
    std::shared_ptr<outside::Document> rowDocument(int row) const;
    // The width of text in the window's font, pixels. A path's candidates stay the same
    // whatever the list's width, so each is measured once for the shown document: a resize
    // step then fits every theme row again without measuring.
    int textWidth(const QString& text) const;

    std::shared_ptr<outside::DocumentList> m_List;
    std::shared_ptr<outside::Document> m_Document;
    std::shared_ptr<outside::ArchiveFolder> m_ThemeSet;
    int m_CurrentTab = -1;
    std::array<LinkTab, kTabCount> m_Tabs{};
    std::array<int, kTabCount> m_TabLeft{};
    int m_TwipsPerPixelX = 15;
    int m_TwipsPerPixelY = 15;
    int m_SizeX = 0;
    int m_Overlap = 0; // the tab row's present overlap, twips
    // Shown once already: from then on the window stays where the reader puts it.
    bool m_Placed = false;
    mutable QHash<QString, int> m_TextWidths;
    mutable QString m_TextWidthsFont;
};
