#pragma once
// tlmDynMenu: the owner-drawn popup menu. Text rows (with an optional type icon, one row
// marked as the current choice) inside a one-pixel frame, opened by a button of its window
// (the button's PopupMenu), walked with the mouse or the keys, reporting the chosen row with
// its caption and the caller's value.
//
// The menu is a child control of its window, shown and hidden through its visibility. While
// shown it holds the focus, the mouse, and every key of the program: an application-wide
// filter (SetKeyboardHook) hands each key press and release to FilterKeyboard and lets none
// through to any window (shortcuts included). Hiding gives them back and puts the calling
// control's State back to 0.
//
// A choice (a mouse release inside the menu while a row is highlighted, or Enter or Space
// released on the highlighted row):
//   ItemChanging becomes true; the menu hides itself (Hide is raised); ItemSelect(index,
//   caption, value) is raised, the caption and value read before hiding; ItemChanging
//   becomes false. So ItemSelect always comes after the menu is hidden, and ItemChanging is
//   true during the Hide and the ItemSelect of a choice, whether made with the mouse or the
//   keyboard. A Hide that is not part of a choice (Esc, a press outside, the host) comes with
//   ItemChanging false.
// Why always hidden first: handlers of ItemSelect open dialogs, windows and neighbouring
//   menus, which they cannot do while this menu still holds the mouse and every key. Why
//   ItemChanging for both inputs: a host's Hide handler can then tell a closing that a choice
//   follows, and leave what comes after it (resuming what the opening paused) to its
//   ItemSelect handler, which does it once, for the keys as for the mouse.
// Movement of the pointer in the menu matters only for a release that chooses nothing: before
// any movement it is the end of the press that opened the menu, and the menu stays open;
// after movement it closes the menu. A release inside with a row highlighted (by the keys,
// or kept by RememberSelection) chooses that row even when the pointer has not moved.
#include "controls/tlmpopupmenu.h"

#include <QFont>
#include <QString>
#include <QVector>
#include <array>
#include <limits>

namespace outside {
class EntryList;
}

// One row of the menu.
struct DynMenuItem {
    QString Caption; // the added text up to its first CR LF
    QString SortKey; // what Sorted orders by
    qint32 Value = 0;
    qint32 STYPE = 0; // icon type (bitmap 100 + STYPE), kept only while HasIcon is on
};

class tlmDynMenu : public tlmPopupMenu {
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)
    Q_PROPERTY(int ReservedHeight READ ReservedHeight WRITE setReservedHeight)
    Q_PROPERTY(int ItemOffsetX READ ItemOffsetX WRITE setItemOffsetX)
    Q_PROPERTY(int IconOffsetX READ IconOffsetX WRITE setIconOffsetX)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint ForeColorDown READ ForeColorDown WRITE setForeColorDown)
    Q_PROPERTY(uint ItemBackColorDown READ ItemBackColorDown WRITE setItemBackColorDown)
    Q_PROPERTY(uint ItemBackColorCurrent READ ItemBackColorCurrent WRITE setItemBackColorCurrent)
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(uint ItemBackColor READ ItemBackColor WRITE setItemBackColor)
    Q_PROPERTY(uint ItemBorderColor READ ItemBorderColor WRITE setItemBorderColor)
    Q_PROPERTY(uint ShadowColor READ ShadowColor WRITE setShadowColor)
    Q_PROPERTY(uint ItemBorderColorDown READ ItemBorderColorDown WRITE setItemBorderColorDown)
    Q_PROPERTY(uint ItemShadowColorDown READ ItemShadowColorDown WRITE setItemShadowColorDown)
    Q_PROPERTY(uint ItemShadowColor READ ItemShadowColor WRITE setItemShadowColor)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(bool RememberSelection READ RememberSelection WRITE setRememberSelection)
    Q_PROPERTY(bool ReverseOrder READ ReverseOrder WRITE setReverseOrder)
    Q_PROPERTY(bool Autosize READ Autosize WRITE setAutosize)
    Q_PROPERTY(bool HasIcon READ HasIcon WRITE setHasIcon)
    Q_PROPERTY(bool Sorted READ Sorted WRITE setSorted)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE setSelectedIndex)
    Q_PROPERTY(int CurrentIndex READ CurrentIndex WRITE setCurrentIndex)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(bool ItemChanging READ ItemChanging)
    Q_PROPERTY(int count READ count)

public:
    enum ColorSlot {
        ForeColorSlot,
        ForeColorDownSlot,
        ItemBackColorDownSlot,
        ItemBackColorCurrentSlot,
        BorderColorSlot,
        ItemBackColorSlot,
        ItemBorderColorSlot,
        ShadowColorSlot,
        ItemBorderColorDownSlot,
        ItemShadowColorDownSlot,
        ItemShadowColorSlot,
        BackColorSlot,
        ColorSlotCount
    };

    explicit tlmDynMenu(QWidget* parent = nullptr);
    ~tlmDynMenu() override;

    // ---- rows ----
    int count() const { return static_cast<int>(m_items.size()); }
    // Caption and value of a row; "" and 0 for an index outside the rows.
    QString Caption(int index) const;
    qint32 Value(int index) const;
    const QVector<DynMenuItem>& items() const { return m_items; }

    // Adds a row and answers its index. The caption is the text up to its first CR LF (a
    // text beginning with CR LF is shown whole); with Sorted on the row goes before the first
    // row whose key is greater in French order, case ignored (after its equals); noRefresh
    // skips the repaint.
    int AddItem(const QString& text, qint32 value = 0, qint32 stype = -1, bool noRefresh = false);
    int AddItemSortKey(const QString& text, const QString& sortKey, qint32 value = 0,
                       qint32 stype = -1, bool noRefresh = false);
    void RemoveItem(int index);
    void Clear();
    // Empties the menu and adds one row per entry of a library list: caption = text part 0,
    // value = document id, no icon. The library's errors reach the caller.
    void AddList(const outside::EntryList& list);
    // True when a row's caption equals the trimmed text exactly.
    bool ItemExists(const QString& text) const;
    // The icon of a document type (bitmap 100 + STYPE, cached), or a null picture.
    QPixmap GetIconFromSTYPE(qint32 stype);

    // ---- selection ----
    int SelectedIndex() const { return m_selection; }
    // Highlights row (count + v) mod count; nothing when v is the present selection, the
    // menu is disabled or has no rows.
    void setSelectedIndex(int v);
    int CurrentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int v) { m_currentIndex = v; }
    const Picture& CurrentIndexPicture() const { return m_currentIndexPicture; }
    void setCurrentIndexPicture(const Picture& p);
    bool ItemChanging() const { return m_itemChanging; }

    // ---- keyboard ----
    // Handles one key event while the menu holds the keyboard (virtual-key code, the Alt
    // flag, release or press); true when the key was used.
    bool FilterKeyboard(int& keyCode, bool alt, bool keyUp);
    // Type-ahead on the first letter of text, from the row after the selection.
    void Find(const QString& text);

    // ---- look ----
    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int v);
    int ReservedHeight() const { return m_reservedHeight; }
    void setReservedHeight(int v);
    int ItemOffsetX() const { return m_itemOffsetX; }
    void setItemOffsetX(int v);
    int IconOffsetX() const { return m_iconOffsetX; }
    void setIconOffsetX(int v);

    ColorRef color(ColorSlot slot) const { return m_colors[slot]; }
    void setColor(ColorSlot slot, ColorRef c);
    TLM_COLOR_ACCESSORS(ForeColor, ForeColorSlot)
    TLM_COLOR_ACCESSORS(ForeColorDown, ForeColorDownSlot)
    TLM_COLOR_ACCESSORS(ItemBackColorDown, ItemBackColorDownSlot)
    TLM_COLOR_ACCESSORS(ItemBackColorCurrent, ItemBackColorCurrentSlot)
    TLM_COLOR_ACCESSORS(BorderColor, BorderColorSlot)
    TLM_COLOR_ACCESSORS(ItemBackColor, ItemBackColorSlot)
    TLM_COLOR_ACCESSORS(ItemBorderColor, ItemBorderColorSlot)
    TLM_COLOR_ACCESSORS(ShadowColor, ShadowColorSlot)
    TLM_COLOR_ACCESSORS(ItemBorderColorDown, ItemBorderColorDownSlot)
    TLM_COLOR_ACCESSORS(ItemShadowColorDown, ItemShadowColorDownSlot)
    TLM_COLOR_ACCESSORS(ItemShadowColor, ItemShadowColorSlot)
    TLM_COLOR_ACCESSORS(BackColor, BackColorSlot)

    bool RememberSelection() const { return m_rememberSelection; }
    void setRememberSelection(bool on);
    bool ReverseOrder() const { return m_reverseOrder; }
    void setReverseOrder(bool on);
    bool Autosize() const { return m_autosize; }
    void setAutosize(bool on);
    bool HasIcon() const { return m_hasIcon; }
    void setHasIcon(bool on);
    bool Sorted() const { return m_sorted; }
    void setSorted(bool on);

    void InitProperties() override;
    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

signals:
    void ItemSelect(int index, const QString& caption, qint32 value);
    void ChangeMenu(bool goNext);
    void Show();
    void Hide();

protected:
    void paintSurface(QPainter& p) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void recomputeHeight();
    int rowWidth(const QString& caption) const;
    void drawItem(QPainter& p, int i);
    void drawFrame(QPainter& p, int x1, int y1, int x2, int y2, ColorRef fill, ColorRef border);
    void drawPictureInItem(QPainter& p, const QPixmap& pic, int x, int t);
    void chooseSelected(bool paintUnder);
    bool isInside(const QPointF& pos) const;
    void setLook(int& field, int v, const char* name, bool height);

    QVector<DynMenuItem> m_items;
    int m_selection = -1;
    int m_currentIndex = -1;
    bool m_moved = false;
    bool m_itemChanging = false;
    Picture m_currentIndexPicture;
    QVector<QPixmap> m_iconCache;
    int m_itemHeight = 18, m_reservedHeight = 0, m_itemOffsetX = 0, m_iconOffsetX = 0;
    std::array<ColorRef, ColorSlotCount> m_colors{};
    bool m_rememberSelection = false, m_reverseOrder = true, m_autosize = false;
    bool m_hasIcon = false, m_sorted = false;
    // Keyboard memory: the last accepted key event's time plus the 80 ms gate, on the
    // monotonic tick count; and the code of the last key event not closed by Alt/Ctrl.
    qint64 m_keyGateUntil = std::numeric_limits<qint64>::min(); // no key accepted yet
    int m_lastKeyCode = 0;
    int m_pressedKeyCode = 0; // the key whose press was accepted last, until its release
    // Shift, Ctrl and Alt pressed since the menu was shown, as modifier bits (Shift 1, Ctrl 2,
    // Alt 4): the release of one held from before is no key typed in the menu.
    int m_modifiersPressedHere = 0;
};

// The program's keyboard hook: on, the menu receives every key of the program (moved from
// any menu hooked before); off, no menu is hooked. Hiding any menu turns it off.
void SetKeyboardHook(tlmDynMenu* menu, bool on);
// The menu now hooked, or nullptr.
tlmDynMenu* hookedMenu();
