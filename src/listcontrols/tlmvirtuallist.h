#pragma once
// tlmVirtualList: the entries of a document list as rows of a tree/list grid.
// A list of up to 200 entries goes into the grid whole and the grid scrolls
// itself; a longer one switches to virtual mode: the grid holds only the window
// of rows that fits its height, a scroll bar of the control's own stands at the
// right edge, and each move of it refills the grid by the rows that leave and
// enter the window. The cost of a scroll step depends on the window, never on
// the length of the list.
//
// The control's own arithmetic (its height, the row height) is in twips, as the
// layouts that hold it are written.
#include "host/colors.h"
#include "host/propertybag.h"
#include "outside/tlist/tlist.h"

#include <QFont>
#include <QWidget>
#include <memory>

class QScrollBar;

namespace outside {
class DocumentList;
class Document;
} // namespace outside

class tlmVirtualList : public QWidget {
    Q_OBJECT
public:
    explicit tlmVirtualList(QWidget* parent = nullptr);
    ~tlmVirtualList() override;

    // Lists above this many entries are shown by window.
    static constexpr int kWholeListLimit = 200;

    // 1: clicks raise ItemClickQZ; otherwise GridCellClick and ItemClick.
    qint32 EventMode() const { return m_eventMode; }
    void setEventMode(qint32 mode) { m_eventMode = mode; }

    // The grid itself.
    outside::TList* ListInt() const { return m_grid; }

    qint32 id() const { return m_id; }
    void setId(qint32 value);

    std::shared_ptr<outside::DocumentList> DocList() const { return m_list; }
    // Binds a list (nullptr: none). An error of the library counting the list
    // reaches the caller; errors while filling rows do not.
    void setDocList(std::shared_ptr<outside::DocumentList> list);

    // Index in the bound list of the selected entry, -1 none. Writing scrolls the
    // entry into the window in virtual mode; values outside the list are clamped.
    qint32 ListIndex() const;
    void setListIndex(qint32 index);

    bool Virtual() const { return m_virtual; }
    void setVirtual(bool on);

    QFont Font() const;
    void setFont(const QFont& f);
    host::ColorRef GridColor() const;
    void setGridColor(host::ColorRef c);
    host::ColorRef BackColor() const;
    void setBackColor(host::ColorRef c);
    host::ColorRef ForeColor() const;
    void setForeColor(host::ColorRef c);
    host::ColorRef SelBackColor() const;
    void setSelBackColor(host::ColorRef c);
    host::ColorRef SelForeColor() const;
    void setSelForeColor(host::ColorRef c);

    // Entries of the bound list (not grid rows), 0 when none is bound.
    qint32 ListCount() const;

    // Row height in twips; 0 or less, or the present value, is ignored.
    qint16 RowHeight() const { return m_rowHeight; }
    void setRowHeight(qint16 twips);

    bool HasIcon() const { return m_hasIcon; }
    void setHasIcon(bool on);
    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on);
    host::ColorRef IconMaskColor() const;
    void setIconMaskColor(host::ColorRef c);

    // The selected entry's document; nullptr when no list is bound or nothing is selected.
    std::shared_ptr<outside::Document> SelectedDocument() const;

    qint16 LeftMargin() const;
    void setLeftMargin(qint16 v);
    bool BoldIfContext() const { return m_bold; }
    void setBoldIfContext(bool on);

    // Index in the bound list of the entry in grid row 0 (-1 right after a bind).
    qint32 topIndex() const { return m_top; }
    // Rows of the window for the present grid height (at most the list's count).
    int windowRows() const;
    QScrollBar* vScroll() const { return m_vScroll; }

    // Saved layout: read when the control is loaded, written with its window's layout.
    // A control placed anew (no layout) takes InitProperties.
    void InitProperties();
    void ReadProperties(const host::PropertyBag& bag);
    void WriteProperties(host::PropertyBag& bag) const;
    // Names of the properties changed since the layout was read (a saved layout records them).
    const QStringList& changedProperties() const { return m_changed; }

    // Refills the window so that entry t stands in grid row 0 (clamped to the range).
    void FillFromTop(qint32 t);

signals:
    void GridCellClick(outside::TListCell cell, int button);
    void ItemClick(qint32 row, int flag);
    void ItemClickQZ(qint32 index, qint32 documentId);
    void propertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void PropertyChanged(const QString& name);
    void updateScrollRange();
    void layoutChildren();
    void setRow(qint32 entry, int gridRow);
    void fillRows(qint32 first, int count, int gridRow, qint32 t);
    void syncGridSelection();
    qint32 notAboveTheFirst(qint32 i) const;
    void onGridItemClick(int row, int flag);
    void onGridCellClick(const outside::TListCell& cell, int button);
    void onGridKeyDown(int& key, int shift);
    void onGridRowChanged(int row);
    void onScroll(int value);
    double gridHeightTwips() const;
    int scrollWidth() const;

    outside::TList* m_grid = nullptr;
    QScrollBar* m_vScroll = nullptr;
    std::shared_ptr<outside::DocumentList> m_list;
    bool m_virtual = false;
    qint32 m_top = 0;
    qint16 m_rowHeight = 270;
    bool m_hasIcon = false;
    bool m_autoSelect = true;
    bool m_bold = false;
    qint32 m_eventMode = 1;
    qint32 m_id = 0;
    qint32 m_lastGridHeight = 0;
    // Selected entry, kept while its row is outside the window (virtual mode) or
    // the grid is refilled, so that scrolling away and back keeps the reader's choice.
    qint32 m_selected = -1;
    QStringList m_changed;
};
