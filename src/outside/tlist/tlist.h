#pragma once
// The tree/list control of the program's windows: rows of text (a tab splits
// columns) with two pictures, bold cells, colours, item data under text keys, a
// tree of levels that opens and closes, a selected row, an optional header, drag
// support and the events the windows handle. Rows are numbered in pre-order over
// all rows, the children of closed rows included. Only the rows in view are
// drawn, so the cost of a paint does not grow with the number of rows.
//
// Coordinates in events and hit tests are pixels of the control's own area.
// Mouse buttons are 1 left, 2 right, 4 middle; Shift 1, Ctrl 2, Alt 4.
#include "host/colors.h"
#include "host/keys.h"
#include "outside/tlist/tlistrows.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QMetaType>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <map>

namespace outside {

// A cell as the click events report it: gridRow counts from 1 for the first row
// (0 is the header), column from 0.
struct TListCell {
    int gridRow = 0;
    int column = 0;
    int row() const { return gridRow - 1; } // the list row, -1 for the header
};

class TList : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TList(QWidget* parent = nullptr);
    ~TList() override;

    // --- Rows -----------------------------------------------------------------
    void clear();
    // Appends a row as the last child of parent (-1: a level-0 row at the end);
    // with path mode 2 it goes under the row that the insert path names instead.
    int addItem(const QString& text, int parent = -1);
    // Inserts a row before row, at its level; row not a row: appended at level 0.
    int insertItem(const QString& text, int row);
    // Removes row and its descendants; nothing for a row that does not exist.
    void removeItem(int row);
    int newIndex() const { return m_newIndex; }
    int listCount() const { return m_rows.count(); }

    // Selected row, -1 none. Setting a row that does not exist raises error 102;
    // -1 clears. A selected row inside closed rows opens its ancestors (raising
    // expand for each, outermost first).
    int listIndex() const { return m_rows.current(); }
    void setListIndex(int row);

    QString itemText(int row) const;
    void setItemText(int row, const QString& text);
    // Cell col of row (the part of its text between tabs).
    QString cellValue(int row, int col) const;
    void setCellValue(int row, int col, const QString& value);

    QPixmap itemPicture(int row, int slot) const; // slot 1 or 2
    void setItemPicture(int row, int slot, const QPixmap& picture);
    bool itemBold(int row) const;
    void setItemBold(int row, bool bold);
    bool cellBold(int row, int col) const;
    void setCellBold(int row, int col, bool bold);
    // Back colour of one row; clearItemBackColor gives it the list's again.
    host::ColorRef itemBackColor(int row) const;
    void setItemBackColor(int row, host::ColorRef color);
    void clearItemBackColor(int row);
    qint32 rowData(int row) const;
    void setRowData(int row, qint32 value);

    QVariant itemData(const QString& key, int row) const;
    void setItemData(const QString& key, int row, const QVariant& value);
    bool itemDataExists(const QString& key, int row) const;
    // First row in first..last (last -1: to the end) whose item data under key
    // equals value; -1 when none.
    int findItemData(const QString& key, const QVariant& value, int first = 0, int last = -1) const;
    // First row from first whose whole text is text, a leading blank ignored; -1 none.
    int findText(const QString& text, int first = 0) const;

    int itemLevel(int row) const;
    int parentIndex(int row) const;
    bool expanded(int row) const;
    // Opens or closes a row; raises no collapse or expand event (those follow the user's
    // clicks), only expandedChanged.
    void setExpanded(int row, bool on);
    int rowStyle(int row) const;
    void setRowStyle(int row, int style);
    // 1 draws a small mark at the right of the row (the node has children of its own).
    int rowFlag(int row) const;
    void setRowFlag(int row, int flag);

    // 2 keeps siblings ordered by their item data "sortkey" (French collation,
    // case ignored), sorting at once; 0 keeps the order of addition.
    int sortMode() const { return m_sortMode; }
    void setSortMode(int mode);
    void sort();
    // 2: addItem puts rows under the row reached by the texts of insertPath
    // ("\A\B\"); 0: addItem uses its parent argument.
    int pathMode() const { return m_pathMode; }
    void setPathMode(int mode) { m_pathMode = mode; }
    QString insertPath() const { return m_insertPath; }
    void setInsertPath(const QString& path) { m_insertPath = path; }

    // --- View -----------------------------------------------------------------
    // False suspends painting until it is set True again.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);
    // 0 none, 2 vertical.
    int scrollBars() const { return m_scrollBars; }
    void setScrollBars(int mode);
    // Row drawn at the top (a hidden row: its nearest shown ancestor).
    int topRow() const;
    void setTopRow(int row);
    void ensureVisible(int row);
    // Height of every row, pixels (the row pitch).
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int px);
    int headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(int px);
    QString columnHeader(int col) const { return m_headers.value(col); }
    void setColumnHeader(int col, const QString& text);
    // Unset widths: column 0 takes what the others leave, the others 100 pixels.
    int columnWidth(int col) const;
    void setColumnWidth(int col, int px);
    // Rows in view whole, at least 1.
    int visibleRows() const;
    // Row under a point of the control, -1 none (header, below the rows).
    int rowAtPoint(const QPoint& p) const;
    int rowAtPoint(int y, int x) const { return rowAtPoint(QPoint(x, y)); }
    // Indentation of one tree level, pixels.
    int indent() const { return m_indent; }
    void setIndent(int px);

    // Colours (&HBBGGRR, system colours allowed), read back as set.
    host::ColorRef backColor() const { return m_backColor; }
    void setBackColor(host::ColorRef c);
    host::ColorRef foreColor() const { return m_foreColor; }
    void setForeColor(host::ColorRef c);
    host::ColorRef selBackColor() const { return m_selBackColor; }
    void setSelBackColor(host::ColorRef c);
    host::ColorRef selForeColor() const { return m_selForeColor; }
    void setSelForeColor(host::ColorRef c);
    host::ColorRef gridColor() const { return m_gridColor; }
    void setGridColor(host::ColorRef c);
    host::ColorRef gridBackColor() const { return m_gridBackColor; }
    void setGridBackColor(host::ColorRef c) { m_gridBackColor = c; }
    // Pictures drawn with every pixel of the mask colour transparent, when used.
    host::ColorRef maskColor() const { return m_maskColor; }
    void setMaskColor(host::ColorRef c);
    bool useMaskColor() const { return m_useMask; }
    void setUseMaskColor(bool on);

    // Settings kept for the windows that set them; they change no drawing.
    bool appendFlag() const { return m_appendFlag; }
    void setAppendFlag(bool on) { m_appendFlag = on; }
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double v) { m_leftMargin = v; }
    int styleSetting(int which) const { return m_styleSettings.value(which); }
    void setStyleSetting(int which, int value) { m_styleSettings.insert(which, value); }

    // --- Drag and drop --------------------------------------------------------
    // A copy of row with its descendants, kept until released; returns its handle.
    int copyRow(int row);
    void releaseCopy(int handle);
    // Puts the copied rows before row at its level; returns the first new row (-1
    // for an unknown handle). NewIndex is that row.
    int insertCopy(int handle, int beforeRow);
    QPixmap dragIcon() const { return m_dragIcon; }
    void setDragIcon(const QPixmap& icon) { m_dragIcon = icon; }
    // 1 starts a drag of the selected row with the drag icon.
    void drag(int action);
    // Shows where a drop at x, y would land (state 1: the drag left, nothing shown).
    void dragOverFeedback(int x, int y, int state);
    // Makes the row under x, y the drop target (-1 none).
    void dropHitTest(int x, int y);
    int dropTarget() const { return m_dropTarget; }
    // Row marked by the drag-over feedback, -1 none.
    int dropIndicatorRow() const { return m_dropIndicator; }
    // What drag(1) runs; the default runs a Qt drag. Tests put their own.
    using DragStarter = std::function<void(TList*)>;
    void setDragStarter(DragStarter starter) { m_dragStarter = std::move(starter); }

    // Shown rows (no closed ancestor), for the windows that walk what is on screen.
    int shownCount() const { return m_rows.shownCount(); }
    int shownRow(int k) const { return m_rows.shownRow(k); }

    void setToolTipText(const QString& text);

    // While keyDown is raised: whether that press is a repeat of a key held down rather than
    // a press of its own.
    bool keyRepeats() const { return m_keyRepeats; }

    // Read access for tests and for windows that inspect whole rows.
    const TListRows& rows() const { return m_rows; }

signals:
    // Key events carry the key by reference: setting it to 0 consumes the key.
    void keyDown(int& keyCode, int shift);
    void keyUp(int& keyCode, int shift);
    void keyPress(int& keyAscii);
    // A click released on the row it was pressed on (-1 below the rows).
    void itemClick(int row, int button);
    // A click on the header.
    void cellClick(outside::TListCell cell, int button);
    void cellDblClick(outside::TListCell cell);
    void dblClick();
    // The user closed or opened a row (or a selection opened it).
    void collapse(int row);
    void expand(int row);
    // A row opened or closed, whatever did it (the user, a selection, the program): for a
    // window whose rows look open or closed.
    void expandedChanged(int row);
    // The selection moved by the mouse or the keyboard (not by setListIndex).
    void currentRowChanged(int row);
    void mouseDown(int button, int shift, int x, int y);
    void mouseMove(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    // state: 0 entering, 1 leaving, 2 moving over.
    void dragOver(int x, int y, int state);
    void dragDrop(int x, int y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void changeEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void changed();     // structure changed: new scroll range and a repaint
    void repaintRows(); // only the look changed
    void updateScrollRange();
    int pathParent() const;
    int columnAt(int x) const;
    int columnLeft(int col) const;
    int contentLeft(int row) const; // x where the row's picture (or text) starts
    QRect expandBox(int row) const; // the +/- box of a row with children
    QPoint toControl(const QPoint& viewportPos) const;
    void moveCurrentTo(int row, bool byUser);
    void toggle(int row, bool open);
    QPixmap shownPicture(const QPixmap& p) const;
    void startQtDrag();

    TListRows m_rows;
    int m_newIndex = -1;
    int m_sortMode = 0;
    int m_pathMode = 0;
    QString m_insertPath;

    bool m_redraw = true;
    bool m_keyRepeats = false;
    host::RepeatWatch m_repeats;
    int m_scrollBars = 2;
    int m_rowHeight = 0;
    bool m_rowHeightSet = false;
    int m_headerHeight = 0;
    QHash<int, QString> m_headers;
    QHash<int, int> m_colWidths;
    int m_indent = 16;

    host::ColorRef m_backColor = 0x80000005;
    host::ColorRef m_foreColor = 0x80000008;
    host::ColorRef m_selBackColor = 0x8000000D;
    host::ColorRef m_selForeColor = 0x8000000E;
    host::ColorRef m_gridColor = 0xC0C0C0;
    host::ColorRef m_gridBackColor = 0x80000005;
    host::ColorRef m_maskColor = 0;
    bool m_useMask = false;
    mutable QHash<qint64, QPixmap> m_maskedCache;

    bool m_appendFlag = true;
    double m_leftMargin = 0;
    QHash<int, int> m_styleSettings;

    std::map<int, std::vector<TListRow>> m_copies;
    int m_lastCopy = 0;
    QPixmap m_dragIcon;
    DragStarter m_dragStarter;
    int m_dropTarget = -1;
    int m_dropIndicator = -1;
    bool m_dropIndicatorOn = false;

    int m_pressRow = -2; // row of the press awaiting its release, -2 none
    bool m_afterDoubleClick = false;
};

} // namespace outside

Q_DECLARE_METATYPE(outside::TListCell)
