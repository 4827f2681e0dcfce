#include "listcontrols/tlmdynmenu.h"

#include "controls/transparentblit.h"
#include "host/error.h"
#include "host/gdi.h"
#include "host/keys.h"
#include "host/propertybag.h"
#include "host/resources.h"
#include "host/services.h"
#include "host/translations.h"
#include "host/units.h"
#include "listcontrols/rowstep.h"
#include "outside/library/documentlist.h"
#include "outside/library/textfold.h"

#include <QApplication>
#include <QCollator>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

using ColorRef = host::ColorRef;
using M = tlmDynMenu;

constexpr ColorRef kDefaults[M::ColorSlotCount] = {
    0x7D4123,   // ForeColor
    0x1000A0FF, // ForeColorDown (the high byte is kept; the text is drawn in the orange below it)
    0xC29484,   // ItemBackColorDown
    0xFFF5F0,   // ItemBackColorCurrent
    0x7D4123,   // BorderColor
    0xD5B6A8,   // ItemBackColor
    0xD5B6A8,   // ItemBorderColor
    0x7D4123,   // ShadowColor
    0xFFFFFF,   // ItemBorderColorDown
    0x7D4123,   // ItemShadowColorDown
    0xD5B6A8,   // ItemShadowColor
    0xFFF5F0,   // BackColor (a menu placed anew has &HC0C0C0)
};

const char* const kKeys[M::ColorSlotCount] = {
    "ForeColor",           "ForeColorDown",       "ItemBackColorDown", "ItemBackColorCurrent",
    "BorderColor",         "ItemBackColor",       "ItemBorderColor",   "ShadowColor",
    "ItemBorderColorDown", "ItemShadowColorDown", "ItemShadowColor",   "BackColor",
};

// The order in which layouts list the colours.
constexpr M::ColorSlot kColorOrder[] = {
    M::BackColorSlot,           M::BorderColorSlot,       M::ShadowColorSlot,
    M::ForeColorSlot,           M::ForeColorDownSlot,     M::ItemBorderColorSlot,
    M::ItemBorderColorDownSlot, M::ItemShadowColorSlot,   M::ItemShadowColorDownSlot,
    M::ItemBackColorSlot,       M::ItemBackColorDownSlot, M::ItemBackColorCurrentSlot,
};

const QString kCrLf = QStringLiteral("\r\n");

// Sorted rows follow French order, case ignored: "Émile" among the E's, not after "Zola".
int compareSortKeys(const QString& a, const QString& b) {
    static const QCollator collator = [] {
        QCollator c{host::frenchLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

// The program's keyboard hook: an application-wide filter that consumes every key event
// while a menu is hooked and hands presses and releases to that menu.
class MenuKeyboardHook : public QObject {
public:
    using QObject::QObject;
    QPointer<tlmDynMenu> menu;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            // Accepted: no shortcut fires; the key press that follows comes here too.
            e->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool keyUp = e->type() == QEvent::KeyRelease;
            if (keyUp && k->isAutoRepeat())
                return true;
            QPointer<tlmDynMenu> target = menu;
            if (!target)
                return true;
            int code = host::virtualKey(k);
            const bool alt =
                (k->modifiers() & Qt::AltModifier) || (!keyUp && k->key() == Qt::Key_Alt);
            host::guarded([&] { target->FilterKeyboard(code, alt, keyUp); },
                          QStringLiteral("tlmDynMenu.FilterKeyboard"));
            return true;
        }
        default:
            return false;
        }
    }
};

// The modifier bit of a key code of Shift, Ctrl or Alt; 0 for any other key.
int modifierBit(int keyCode) {
    switch (keyCode) {
    case host::VK_SHIFT:
        return host::kShiftBit;
    case host::VK_CONTROL:
        return host::kCtrlBit;
    case host::VK_MENU:
        return host::kAltBit;
    default:
        return 0;
    }
}

QPointer<MenuKeyboardHook>& hookObject() {
    static QPointer<MenuKeyboardHook> hook;
    return hook;
}

} // namespace

void SetKeyboardHook(tlmDynMenu* menu, bool on) {
    QPointer<MenuKeyboardHook>& hook = hookObject();
    if (hook) {
        qApp->removeEventFilter(hook);
        hook->menu = nullptr;
    }
    if (!on || !menu || !qApp)
        return;
    if (!hook)
        hook = new MenuKeyboardHook(qApp); // lives as long as the application
    hook->menu = menu;
    qApp->installEventFilter(hook);
}

tlmDynMenu* hookedMenu() {
    const QPointer<MenuKeyboardHook>& hook = hookObject();
    return hook ? hook->menu.data() : nullptr;
}

tlmDynMenu::tlmDynMenu(QWidget* parent) : tlmPopupMenu(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    ReadProperties(host::PropertyBag());
}

tlmDynMenu::~tlmDynMenu() {
    if (hookedMenu() == this)
        SetKeyboardHook(this, false);
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

// ---- rows ----

QString tlmDynMenu::Caption(int index) const {
    return index >= 0 && index < count() ? m_items[index].Caption : QString();
}

qint32 tlmDynMenu::Value(int index) const {
    return index >= 0 && index < count() ? m_items[index].Value : 0;
}

int tlmDynMenu::rowWidth(const QString& caption) const {
    const QFontMetricsF fm(font(), const_cast<tlmDynMenu*>(this));
    return host::roundHalfEven(fm.horizontalAdvance(caption + QLatin1Char(' ')));
}

int tlmDynMenu::AddItem(const QString& text, qint32 value, qint32 stype, bool noRefresh) {
    return AddItemSortKey(text, text, value, stype, noRefresh);
}

int tlmDynMenu::AddItemSortKey(const QString& text, const QString& sortKey, qint32 value,
                               qint32 stype, bool noRefresh) {
    const int n = count();
    QString caption = text;
    const qsizetype p = text.indexOf(kCrLf);
    if (p > 0)
        caption = text.left(p);
    if (m_autosize) {
        const int w = m_itemOffsetX + rowWidth(caption);
        if (w > width())
            resize(w, height());
    }
    int pos = n;
    if (m_sorted) {
        for (int i = 0; i < n; ++i) {
            if (compareSortKeys(m_items[i].SortKey, sortKey) > 0) {
                pos = i;
                break;
            }
        }
    }
    DynMenuItem item;
    item.Caption = caption;
    item.SortKey = sortKey;
    item.Value = value;
    if (m_hasIcon)
        item.STYPE = stype;
    m_items.insert(pos, item);
    recomputeHeight();
    if (!noRefresh)
        Refresh();
    else
        invalidateSurface();
    return pos;
}

void tlmDynMenu::RemoveItem(int index) {
    if (index < 0 || index >= count())
        return;
    if (count() == 1) {
        m_items.clear();
        m_selection = -1;
    } else {
        m_items.remove(index);
        if (m_selection > count() - 1)
            m_selection = count() - 1;
    }
    if (m_autosize) {
        int widest = 0;
        for (const DynMenuItem& item : std::as_const(m_items))
            widest = std::max(widest, rowWidth(item.Caption));
        resize(widest + m_itemOffsetX, height());
    }
    recomputeHeight();
    Refresh();
}

void tlmDynMenu::Clear() {
    m_items.clear();
    m_selection = -1;
    recomputeHeight();
    if (m_autosize)
        resize(m_itemOffsetX + 1, height());
    Refresh();
}

void tlmDynMenu::AddList(const outside::EntryList& list) {
    Clear();
    const qint32 n = list.Count();
    for (qint32 i = 0; i < n; ++i)
        AddItem(list.ItemTextPart(i, 0), list.ItemID(i), -1, false);
    Refresh();
}

bool tlmDynMenu::ItemExists(const QString& text) const {
    const QString t = text.trimmed();
    for (const DynMenuItem& item : m_items) {
        if (item.Caption == t)
            return true;
    }
    return false;
}

QPixmap tlmDynMenu::GetIconFromSTYPE(qint32 stype) {
    if (stype < 0)
        return QPixmap();
    if (m_iconCache.size() <= stype)
        m_iconCache.resize(stype + 1);
    if (m_iconCache[stype].isNull())
        m_iconCache[stype] = host::resBitmap(100 + stype);
    return m_iconCache[stype];
}

void tlmDynMenu::recomputeHeight() {
    resize(width(), static_cast<qint16>(count() * m_itemHeight + m_reservedHeight + 2));
}

// ---- selection ----

void tlmDynMenu::setSelectedIndex(int v) {
    if (v == m_selection || !Enabled())
        return;
    const int n = count();
    // An empty menu has no row to highlight (the wrap would divide by zero).
    if (n == 0)
        return;
    int s = (n + v) % n;
    if (s < 0)
        s += n;
    m_selection = s;
    PropertyChanged(QStringLiteral("SelectedIndex"));
    Refresh();
}

void tlmDynMenu::setCurrentIndexPicture(const Picture& p) {
    m_currentIndexPicture = p;
    PropertyChanged(QStringLiteral("CurrentIndexPicture"));
}

// ---- choosing ----

void tlmDynMenu::chooseSelected(bool paintUnder) {
    const int s = m_selection;
    const QString caption = Caption(s);
    const qint32 value = Value(s);
    QPointer<tlmDynMenu> self(this);
    m_itemChanging = true;
    if (isVisible()) {
        hide();
        // Without it the menu stays painted over the window while the chosen command runs.
        // Only the place it covered is painted: no click reaches the window before the choice.
        if (paintUnder)
            if (QWidget* under = parentWidget())
                under->repaint(geometry());
    }
    if (!self)
        return;
    emit ItemSelect(s, caption, value);
    if (self)
        m_itemChanging = false;
}

// ---- keyboard ----

bool tlmDynMenu::FilterKeyboard(int& keyCode, bool alt, bool keyUp) {
    // A shortcut opens its menu while its modifiers are still held (Ctrl+H at the release of
    // H): their release comes next, and taken for a Ctrl typed in the menu it would close it
    // at the reader's first key. Only a modifier pressed in the menu counts.
    if (const int bit = modifierBit(keyCode)) {
        if (!keyUp) {
            m_modifiersPressedHere |= bit;
        } else if (m_modifiersPressedHere & bit) {
            m_modifiersPressedHere &= ~bit;
        } else {
            return false;
        }
    }
    // Alt, or any key pressed after Ctrl, closes the menu.
    if (!keyUp && Enabled() &&
        ((keyCode == host::VK_MENU && alt) || m_lastKeyCode == host::VK_CONTROL)) {
        m_selection = -1;
        hide();
        return false;
    }
    m_lastKeyCode = keyCode;

    // Key events closer than 80 ms to the last accepted press are dropped, but not the
    // release of a key whose press went through: a quick tap of Enter still chooses. Only a
    // press restarts the 80 ms, so that brisk taps of an arrow each move the highlight.
    const qint64 now = host::tickCount();
    const bool releaseOfAccepted = keyUp && keyCode == m_pressedKeyCode;
    if ((now <= m_keyGateUntil && !releaseOfAccepted) || !Enabled())
        return false;
    if (!keyUp) {
        m_keyGateUntil = now + 80;
        m_pressedKeyCode = keyCode;
    } else if (releaseOfAccepted) {
        m_pressedKeyCode = 0;
    }

    const int n = count();
    const int s = m_selection;
    if (!keyUp) {
        switch (keyCode) {
        case host::VK_ESCAPE:
            m_selection = -1;
            hide();
            return true;
        case host::VK_HOME:
        case host::VK_PRIOR:
            setSelectedIndex(m_reverseOrder ? n - 1 : 0);
            return true;
        case host::VK_END:
        case host::VK_NEXT:
            setSelectedIndex(m_reverseOrder ? 0 : n - 1);
            return true;
        case host::VK_UP:
        case host::VK_DOWN: {
            // From no highlight, an arrow lands on the first row it meets on screen: Up on
            // the bottom row, Down on the top one, whichever end row 0 is drawn at.
            const int step = (keyCode == host::VK_DOWN) == m_reverseOrder ? -1 : 1;
            if (n > 0)
                setSelectedIndex(steppedRow(s, step, n));
            return true;
        }
        case host::VK_SPACE:
        case host::VK_RETURN:
            return true; // chosen on the release
        case host::VK_LEFT:
            emit ChangeMenu(false);
            return true;
        case host::VK_RIGHT:
            emit ChangeMenu(true);
            return true;
        default:
            if (keyCode >= 'A' && keyCode <= 'Z') {
                Find(QString(QChar(keyCode)));
                return true;
            }
            return false;
        }
    }
    if (keyCode != host::VK_RETURN && keyCode != host::VK_SPACE)
        return false;
    if (s == -1)
        return true;
    chooseSelected(true);
    return true;
}

void tlmDynMenu::Find(const QString& text) {
    const int n = count();
    if (text.isEmpty() || n == 0)
        return;
    // Initials compare with accents folded: E reaches « Écrivains ».
    const auto initialOf = [](const QString& s) -> char16_t {
        const QString folded = outside::foldText(QStringView(s).left(1));
        return folded.isEmpty() ? s.at(0).toLower().unicode() : folded.at(0).unicode();
    };
    const char16_t initial = initialOf(text);
    char16_t best = 123; // the character after "z"
    int found = -1;
    const int d = m_reverseOrder ? -1 : 1;
    const int s = m_selection;
    for (int i = 1; i <= n; ++i) {
        const int c = ((2 * n + s + i * d) % n + n) % n;
        const QString& caption = m_items[c].Caption;
        if (caption.isEmpty())
            continue;
        const char16_t h = initialOf(caption);
        if (h == initial) {
            found = c;
            break;
        }
        if (h > initial && h < best) {
            best = h;
            found = c;
        }
    }
    if (found >= 0)
        setSelectedIndex(found);
}

// ---- look ----

void tlmDynMenu::setLook(int& field, int v, const char* name, bool height) {
    v = static_cast<qint16>(v);
    if (field == v)
        return;
    field = v;
    if (height)
        recomputeHeight();
    Refresh();
    PropertyChanged(QLatin1String(name));
}

void tlmDynMenu::setItemHeight(int v) {
    setLook(m_itemHeight, v, "ItemHeight", true);
}
void tlmDynMenu::setReservedHeight(int v) {
    setLook(m_reservedHeight, v, "ReservedHeight", true);
}
void tlmDynMenu::setItemOffsetX(int v) {
    setLook(m_itemOffsetX, v, "ItemOffsetX", false);
}
void tlmDynMenu::setIconOffsetX(int v) {
    setLook(m_iconOffsetX, v, "IconOffsetX", false);
}

void tlmDynMenu::setColor(ColorSlot slot, ColorRef c) {
    if (m_colors[slot] == c)
        return;
    m_colors[slot] = c;
    Refresh();
    PropertyChanged(QLatin1String(kKeys[slot]));
}

void tlmDynMenu::setRememberSelection(bool on) {
    m_rememberSelection = on;
    PropertyChanged(QStringLiteral("RememberSelection"));
}

void tlmDynMenu::setReverseOrder(bool on) {
    m_reverseOrder = on;
    PropertyChanged(QStringLiteral("ReverseOrder"));
}

void tlmDynMenu::setAutosize(bool on) {
    m_autosize = on;
    PropertyChanged(QStringLiteral("Autosize"));
}

void tlmDynMenu::setHasIcon(bool on) {
    if (on == m_hasIcon)
        return;
    m_hasIcon = on;
    PropertyChanged(QStringLiteral("HasIcon"));
    Refresh();
}

void tlmDynMenu::setSorted(bool on) {
    if (on == m_sorted)
        return;
    m_sorted = on;
    PropertyChanged(QStringLiteral("Sorted"));
    if (on && count() > 0) {
        // Every row is added again; its key becomes its caption.
        const QVector<DynMenuItem> rows = m_items;
        Clear();
        for (const DynMenuItem& row : rows)
            AddItem(row.Caption, row.Value, row.STYPE, false);
    }
}

// ---- painting ----

void tlmDynMenu::drawFrame(QPainter& p, int x1, int y1, int x2, int y2, ColorRef fill,
                           ColorRef border) {
    host::gdiFrame(p, x1, y1, x2 - 1, y2 - 1, host::toQColor(border));
    if (x2 - 2 >= x1 + 1 && y2 - 2 >= y1 + 1)
        host::gdiBox(p, x1 + 1, y1 + 1, x2 - 2, y2 - 2, host::toQColor(fill));
}

void tlmDynMenu::drawPictureInItem(QPainter& p, const QPixmap& pic, int x, int t) {
    if (pic.isNull())
        return;
    const QSize s = pictureSizeInPixels(pic);
    const int y = host::roundHalfEven(m_itemHeight / 2.0 + t - s.height() / 2.0);
    DrawTransparentBitmap(p, x, y, s.width(), s.height(), pic);
}

void tlmDynMenu::drawItem(QPainter& p, int i) {
    const int n = count();
    if (i < 0 || i >= n)
        return;
    const int r = m_reverseOrder ? n - 1 - i : i;
    const int t = 1 + m_itemHeight * r;
    const int wr = width() - 1;
    const bool selected = i == m_selection;
    ColorRef text;
    if (selected) {
        text = m_colors[ForeColorDownSlot];
        drawFrame(p, 1, t, wr, t + m_itemHeight, m_colors[ItemBackColorDownSlot],
                  m_colors[ItemBorderColorDownSlot]);
    } else {
        text = m_colors[ForeColorSlot];
        const ColorRef fill =
            i == m_currentIndex ? m_colors[ItemBackColorCurrentSlot] : m_colors[ItemBackColorSlot];
        drawFrame(p, 1, t, wr, t + m_itemHeight, fill, m_colors[ItemBorderColorSlot]);
    }
    if (m_hasIcon)
        drawPictureInItem(p, GetIconFromSTYPE(m_items[i].STYPE), m_iconOffsetX + 5, t);
    const QFontMetricsF fm(font(), this);
    int y = host::roundHalfEven(m_itemHeight / 2.0 + t - fm.height() / 2.0);
    if (selected)
        y -= 1;
    p.setFont(font());
    p.setPen(host::toQColor(text));
    p.drawText(QPointF(m_itemOffsetX, y + fm.ascent()), m_items[i].Caption);
    if (i == m_currentIndex && m_currentIndexPicture)
        drawPictureInItem(p, *m_currentIndexPicture, 5, t);
}

void tlmDynMenu::paintSurface(QPainter& p) {
    drawFrame(p, 0, 0, width(), height(), m_colors[BackColorSlot], m_colors[BorderColorSlot]);
    for (int i = 0; i < count(); ++i)
        drawItem(p, i);
}

// ---- showing and hiding ----

void tlmDynMenu::showEvent(QShowEvent* e) {
    tlmPopupMenu::showEvent(e);
    if (e->spontaneous())
        return;
    host::guarded([&] { setFocus(Qt::PopupFocusReason); });
    if (QWidget::mouseGrabber() != this)
        grabMouse();
    if (!m_rememberSelection)
        m_selection = -1;
    if (isVisible())
        SetKeyboardHook(this, true);
    // A menu closed by a key pressed after Ctrl must not close again at its next opening.
    m_lastKeyCode = 0;
    m_modifiersPressedHere = 0;
    m_moved = false;
    invalidateSurface();
    emit Show();
}

void tlmDynMenu::hideEvent(QHideEvent* e) {
    tlmPopupMenu::hideEvent(e);
    if (e->spontaneous())
        return;
    // Only this menu's own hook: a neighbour shown meanwhile keeps the keyboard.
    if (hookedMenu() == this)
        SetKeyboardHook(this, false);
    if (tlmControl* caller = CallingControl())
        host::guarded([&] { caller->setState(StateNormal); });
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    emit Hide();
}

void tlmDynMenu::changeEvent(QEvent* e) {
    tlmPopupMenu::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        PropertyChanged(QStringLiteral("Font"));
        Refresh();
    }
}

// ---- mouse ----

bool tlmDynMenu::isInside(const QPointF& pos) const {
    return !(pos.x() < 0 || pos.y() < 0 || pos.x() > width() || pos.y() > height());
}

void tlmDynMenu::mousePressEvent(QMouseEvent* e) {
    if (!isInside(e->position()))
        hide();
}

void tlmDynMenu::mouseMoveEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    if (!isInside(pos))
        return;
    m_moved = true;
    const int n = count();
    const double y = pos.y();
    for (int r = 0; r < n; ++r) {
        if (m_itemHeight * r < y && y < m_itemHeight * (r + 1)) {
            setSelectedIndex(m_reverseOrder ? n - 1 - r : r);
            break;
        }
    }
}

void tlmDynMenu::mouseReleaseEvent(QMouseEvent* e) {
    // A choice hides the menu whether the pointer moved in it or not (see the header).
    if (isInside(e->position()) && m_selection >= 0) {
        chooseSelected(false);
        return;
    }
    // Before any movement, this release ends the press that opened the menu: it stays open.
    if (isVisible() && m_moved) {
        hide();
        // Without it the place the menu covered waits for its repaint until the code that
        // opened the menu has run on.
        if (QWidget* under = parentWidget())
            under->repaint(geometry());
    }
}

// ---- layouts ----

void tlmDynMenu::InitProperties() {
    for (int i = 0; i < ColorSlotCount; ++i)
        m_colors[i] = kDefaults[i];
    m_colors[BackColorSlot] = 0xC0C0C0;
    m_currentIndexPicture = QPixmap();
    m_itemHeight = 18;
    m_reservedHeight = m_itemOffsetX = m_iconOffsetX = 0;
    m_rememberSelection = m_autosize = m_hasIcon = m_sorted = false;
    m_reverseOrder = true;
    setEnabled(true);
    recomputeHeight();
    invalidateSurface();
}

void tlmDynMenu::ReadProperties(const host::PropertyBag& bag) {
    for (ColorSlot s : kColorOrder)
        m_colors[s] = bag.readColor(QLatin1String(kKeys[s]), kDefaults[s]);
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    const QFont hostFont = containerFont();
    {
        const QSignalBlocker quiet(this);
        setFont(readFont(bag, QStringLiteral("Font"), hostFont));
    }
    m_rememberSelection = bag.readBool(QStringLiteral("RememberSelection"), false);
    m_itemHeight = static_cast<qint16>(bag.readInt(QStringLiteral("ItemHeight"), 18));
    m_reservedHeight = static_cast<qint16>(bag.readInt(QStringLiteral("ReservedHeight"), 0));
    m_itemOffsetX = static_cast<qint16>(bag.readInt(QStringLiteral("ItemOffsetX"), 0));
    m_iconOffsetX = static_cast<qint16>(bag.readInt(QStringLiteral("IconOffsetX"), 0));
    m_reverseOrder = bag.readBool(QStringLiteral("ReverseOrder"), true);
    m_autosize = bag.readBool(QStringLiteral("Autosize"), false);
    m_hasIcon = bag.readBool(QStringLiteral("HasIcon"), false);
    m_sorted = bag.readBool(QStringLiteral("Sorted"), false);
    m_currentIndexPicture = readPicture(bag, QStringLiteral("CurrentIndexPicture"));
    recomputeHeight();
    invalidateSurface();
}

void tlmDynMenu::WriteProperties(host::PropertyBag& bag) const {
    for (ColorSlot s : kColorOrder)
        bag.write(QLatin1String(kKeys[s]), m_colors[s], kDefaults[s]);
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    const QFont hostFont = containerFont();
    writeFont(bag, QStringLiteral("Font"), font(), hostFont);
    bag.write(QStringLiteral("RememberSelection"), m_rememberSelection, false);
    bag.write(QStringLiteral("ItemHeight"), m_itemHeight, 18);
    bag.write(QStringLiteral("ReservedHeight"), m_reservedHeight, 0);
    bag.write(QStringLiteral("ItemOffsetX"), m_itemOffsetX, 0);
    bag.write(QStringLiteral("IconOffsetX"), m_iconOffsetX, 0);
    bag.write(QStringLiteral("ReverseOrder"), m_reverseOrder, true);
    bag.write(QStringLiteral("Autosize"), m_autosize, false);
    bag.write(QStringLiteral("HasIcon"), m_hasIcon, false);
    bag.write(QStringLiteral("Sorted"), m_sorted, false);
    writePicture(bag, QStringLiteral("CurrentIndexPicture"), m_currentIndexPicture);
}
