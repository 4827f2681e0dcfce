#pragma once
// tlmPicList: a document list shown as a grid of thumbnails. One cell a document: its
// thumbnail (the picture of its role-6 media item) in a frame, its title under it, cut with
// " ..." when too wide, and the small icon of its document type under the title. The grid
// scrolls by whole rows with its own tlmScrollBar (vScroll, along the right edge) and the
// mouse wheel (one page a notch), keeps one document selected (its cell outlined in
// CadreColorSelected), reports a press and a double click on a cell with the document and its
// index, and shows the title under the pointer as its tool tip ("œ" and "Œ" as "OE").
//
// Geometry, pixels: a cell is PicMaxWidth + MarginHPic + 2 wide and PicMaxHeight + TextHeight
// + IconHeight + MarginVPic + 2 high; cells start at (MarginLeft, MarginTop); MarginRight is
// the room kept for the bar. VisibleColumns and VisibleRows are the whole columns and rows
// that fit, never below 1 (the layout is computed from the first moment, so a list bound
// before the grid is ever shown or resized still has one column and one row).
//
// Painting: the grid keeps its own picture of itself (the canvas). Repaints compose cells off
// screen and copy them into the canvas; a scroll redraws only the grid area; the selection
// frame is drawn into the canvas alone. paintEvent only copies the canvas.
//
// Thumbnail cache: one image of MaxPicLoaded equal slots, ten to a row, holding thumbnails
// already scaled, aligned and on BackPicColor; a repaint asks the library for no picture it
// has shown already. When every slot is used, the next thumbnail takes the first slot after
// the one filled last whose document is outside the shown window, else a random one (the
// random source is reseeded at each binding). Thumbnails are scaled by nearest pixel. A
// document without a thumbnail shows its frame, icon and title on BackColor; the "Non
// Disponible" box stands in for cells that cannot be composed (no cache at all).
//
// The control has no keyboard handling of its own: hosts move ListIndex.
#include "controls/tlmcontrol.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QVector>
#include <functional>
#include <memory>

class tlmScrollBar;

namespace outside {
class Document;
class DocumentList;
} // namespace outside

class tlmPicList : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(bool NoFocus READ NoFocus WRITE setNoFocus)
    Q_PROPERTY(int PicMaxWidth READ PicMaxWidth WRITE setPicMaxWidth)
    Q_PROPERTY(int MaxPicLoaded READ MaxPicLoaded WRITE setMaxPicLoaded)
    Q_PROPERTY(int PicMaxHeight READ PicMaxHeight WRITE setPicMaxHeight)
    Q_PROPERTY(int TextHeight READ TextHeight WRITE setTextHeight)
    Q_PROPERTY(int IconHeight READ IconHeight WRITE setIconHeight)
    Q_PROPERTY(int MarginTop READ MarginTop WRITE setMarginTop)
    Q_PROPERTY(int MarginLeft READ MarginLeft WRITE setMarginLeft)
    Q_PROPERTY(int MarginRight READ MarginRight WRITE setMarginRight)
    Q_PROPERTY(int MarginHPic READ MarginHPic WRITE setMarginHPic)
    Q_PROPERTY(int MarginVPic READ MarginVPic WRITE setMarginVPic)
    Q_PROPERTY(int PicAlignH READ PicAlignH WRITE setPicAlignH)
    Q_PROPERTY(int VisibleRows READ VisibleRows)
    Q_PROPERTY(int VisibleColumns READ VisibleColumns)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint BackPicColor READ BackPicColor WRITE setBackPicColor)
    Q_PROPERTY(uint TextColor READ TextColor WRITE setTextColor)
    Q_PROPERTY(uint CadreColor READ CadreColor WRITE setCadreColor)
    Q_PROPERTY(uint CadreColorSelected READ CadreColorSelected WRITE setCadreColorSelected)
    Q_PROPERTY(int ListCount READ ListCount)
    Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex)

public:
    using DocumentPtr = std::shared_ptr<outside::Document>;
    using ListPtr = std::shared_ptr<outside::DocumentList>;

    explicit tlmPicList(QWidget* parent = nullptr);
    ~tlmPicList() override;

    bool NoFocus() const { return m_noFocus; }
    void setNoFocus(bool on);
    int PicMaxWidth() const { return m_picMaxWidth; }
    void setPicMaxWidth(int v);
    int MaxPicLoaded() const { return m_maxPicLoaded; }
    void setMaxPicLoaded(int v);
    int PicMaxHeight() const { return m_picMaxHeight; }
    void setPicMaxHeight(int v);
    int TextHeight() const { return m_textHeight; }
    void setTextHeight(int v);
    int IconHeight() const { return m_iconHeight; }
    void setIconHeight(int v);
    int MarginTop() const { return m_marginTop; }
    void setMarginTop(int v);
    int MarginLeft() const { return m_marginLeft; }
    void setMarginLeft(int v);
    int MarginRight() const { return m_marginRight; }
    void setMarginRight(int v);
    int MarginHPic() const { return m_marginHPic; }
    void setMarginHPic(int v);
    int MarginVPic() const { return m_marginVPic; }
    void setMarginVPic(int v);
    int PicAlignH() const { return m_picAlignH; }
    void setPicAlignH(int v);
    int VisibleRows() const { return m_visibleRows; }
    int VisibleColumns() const { return m_visibleColumns; }
    ColorRef BackColor() const { return m_backColor; }
    void setBackColor(ColorRef c);
    ColorRef BackPicColor() const { return m_backPicColor; }
    void setBackPicColor(ColorRef c);
    ColorRef TextColor() const { return m_textColor; }
    void setTextColor(ColorRef c);
    ColorRef CadreColor() const { return m_cadreColor; }
    void setCadreColor(ColorRef c);
    ColorRef CadreColorSelected() const { return m_cadreColorSelected; }
    void setCadreColorSelected(ColorRef c);

    int ListCount() const;
    const ListPtr& DocList() const { return m_docList; }
    void setDocList(ListPtr list);
    int ListIndex() const { return m_listIndex; }
    void setListIndex(int i);

    // List index of the document in the top-left cell.
    int FirstPic() const { return m_firstPic; }
    QSize cellSize() const { return QSize(cellW(), cellH()); }
    // Top-left corner of cell c (reading order from the top-left cell).
    QPoint CellOrigin(int c) const;
    // The cell under (x, y), -1 for none.
    int PicListHitTest(int x, int y) const;
    tlmScrollBar* scrollBar() const { return m_vScroll; }
    // The title as cell d shows it (cut with " ..." when wider than the box).
    QString titleShown(int d) const;

    // ---- thumbnail cache ----
    // The cache image (null while none is allocated) and its slot table.
    const QImage& cacheImage() const { return m_cache; }
    int cacheRows() const { return m_cacheRows; }
    int slotCount() const { return m_slotCount; }
    int lastSlot() const { return m_lastSlot; }
    // List index held by slot s, -1 for a free slot.
    int slotDocument(int s) const;
    QRect slotRect(int s) const;
    // The slot holding list index d, -1 when none.
    int FindSlot(int d) const;
    // Thumbnails read from the library since the grid was made.
    qint64 thumbnailsRead() const { return m_thumbnailsRead; }
    // Tests limit what the cache may allocate: answers whether an image of that size can be
    // made (empty function: any size Qt can make).
    static void setCacheAllocatorForTests(std::function<bool(QSize)> canAllocate);

    void InitProperties() override;
    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

signals:
    void PreviewClick(const std::shared_ptr<outside::Document>& document, int index);
    void PreviewDblClick(const std::shared_ptr<outside::Document>& document, int index);

protected:
    void paintSurface(QPainter& p) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    // Layout and scrolling.
    void UpdateGridLayout();
    void SetFirstPic(int v);
    void SyncScrollBar();
    void ScrollToBarValue();
    void placeScrollBar();
    int cols() const { return m_visibleColumns > 0 ? m_visibleColumns : 1; }
    int rows() const { return m_visibleRows > 0 ? m_visibleRows : 1; }
    bool setGeometryValue(int& field, int v, const char* name);
    // A cell: the picture box with its margins, title and icon lines, and a frame pixel each side.
    int cellW() const { return m_picMaxWidth + m_marginHPic + 2; }
    int cellH() const { return m_picMaxHeight + m_textHeight + m_iconHeight + m_marginVPic + 2; }

    // Painting into the canvas.
    void ensureCanvas();
    void PaintGrid(const QRegion& limit);
    void repaintGrid();
    void FillGridBackground();
    void DrawCells(int first, const QRegion* limit);
    void DrawCell(int d, int c);
    bool RenderCell(int d, int slot, QImage& cell);
    void DrawSelectionFrame(int d, bool selected);
    void ClearPreviousFrame(int previous);
    void drawNotAvailable(int c);
    QString fittedTitle(const QString& title) const;
    int gridRight() const;
    int scrollLeft() const;

    // Cache.
    void CreateCache();
    void AllocateCache();
    void ClearCache();
    int ChooseSlot();
    int LoadThumbnail(int d);
    void FreeCache();

    tlmScrollBar* m_vScroll = nullptr;
    ListPtr m_docList;
    int m_listIndex = -1;
    int m_firstPic = 0;
    int m_visibleColumns = 0, m_visibleRows = 0;

    bool m_noFocus = false;
    int m_picMaxWidth = 98, m_picMaxHeight = 98;
    int m_maxPicLoaded = 100;
    int m_textHeight = 18, m_iconHeight = 14;
    int m_marginTop = 20, m_marginLeft = 14, m_marginRight = 20;
    int m_marginHPic = 6, m_marginVPic = 8;
    int m_picAlignH = 2;
    ColorRef m_backColor = 0xFFFFFF, m_backPicColor = 0xFFFFFF;
    ColorRef m_textColor = 0, m_cadreColor = 0xDDDDDD, m_cadreColorSelected = 0xFF;
    QFont m_titleFont;
    int m_wheelRest = 0; // wheel angle not yet making a whole notch

    QPixmap m_canvas;

    bool m_cacheCreated = false;
    QImage m_cache;
    int m_cacheRows = 10;
    QVector<qint32> m_slotDoc;
    int m_slotCount = 0;
    int m_lastSlot = -1;
    qint64 m_thumbnailsRead = 0;
};
