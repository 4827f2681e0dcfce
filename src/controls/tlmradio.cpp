/*
 * Runs an owner-drawn option button. Each setter stores its value, marks the property changed and
 * repaints. setValue(true) is the one path to selection: it clears the other members of the same
 * control array in this window, moves the tab stop here and writes the group title into the
 * container. Focus arriving, a left click and a Space release all reach it; the click and Space
 * paths then raise Click. paintSurface draws the background, then the mark, the caption and, while
 * focused, an underline. ReadProperties and WriteProperties use the same keys and fallback values.
 */
#include "controls/tlmradio.h"

#include "host/form.h"
#include "host/gdi.h"
#include "host/keys.h"
#include "host/propertybag.h"
#include "host/units.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

tlmRadio::tlmRadio(QWidget* parent) : tlmControl(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Loading from a default-constructed bag gives each property the fallback named in
    // ReadProperties, with the font and back colour taken from the container.
    ReadProperties(host::PropertyBag());
}

tlmRadio::~tlmRadio() = default;

void tlmRadio::setForeColor(ColorRef c) {
    m_foreColor = c;
    PropertyChanged(QStringLiteral("ForeColor"));
    Refresh();
}

void tlmRadio::setDrawShape(int v) {
    m_drawShape = v;
    PropertyChanged(QStringLiteral("DrawShape"));
    Refresh();
}

void tlmRadio::setDisableColor(ColorRef c) {
    m_disableColor = c;
    PropertyChanged(QStringLiteral("DisableColor"));
    Refresh();
}

void tlmRadio::setHiliteColor(ColorRef c) {
    m_hiliteColor = c;
    PropertyChanged(QStringLiteral("HiliteColor"));
    Refresh();
}

void tlmRadio::setCaption(const QString& s) {
    // An unchanged caption returns before PropertyChanged and Refresh, so setting the same text
    // again neither marks nor repaints.
    if (s == m_caption)
        return;
    m_caption = s;
    PropertyChanged(QStringLiteral("Caption"));
    Refresh();
}

void tlmRadio::setBackColor(ColorRef c) {
    m_backColor = c;
    PropertyChanged(QStringLiteral("BackColor"));
    Refresh();
}

void tlmRadio::setFont(const QFont& f) {
    QWidget::setFont(f);
    PropertyChanged(QStringLiteral("Font"));
    Refresh();
}

// Shared by the three layout setters: an equal value returns early, otherwise the value is stored,
// its property name is marked changed and the control repaints.
void tlmRadio::setLayoutInt(int& field, int v, const char* name) {
    if (field == v)
        return;
    field = v;
    PropertyChanged(QLatin1String(name));
    Refresh();
}

void tlmRadio::setMarginH(int v) {
    setLayoutInt(m_marginH, v, "MarginH");
}

void tlmRadio::setBoxSize(int v) {
    // The size is cut to 16 bits before it is stored, as ReadProperties does: 70000 is kept as
    // 4464.
    setLayoutInt(m_boxSize, static_cast<qint16>(v), "BoxSize");
}

void tlmRadio::setAlignV(int v) {
    setLayoutInt(m_alignV, v, "AlignV");
}

void tlmRadio::writeGroupTitle() {
    // Without a parent there is nowhere to write the title.
    QWidget* container = parentWidget();
    if (!container)
        return;
    // A tag text of "Size" and a caption of "Large" give "Size : Large"; a group box shows it as
    // its title, any other container as its window title.
    const QString text = tagText() + QStringLiteral(" : ") + m_caption;
    if (auto* box = qobject_cast<QGroupBox*>(container))
        box->setTitle(text);
    else
        container->setWindowTitle(text);
}

void tlmRadio::setValue(bool on) {
    // The early return also ends the recursion: other->setValue(false) stores false and repaints
    // the other member but never walks the array again.
    if (on == m_value)
        return;
    m_value = on;
    PropertyChanged(QStringLiteral("Value"));
    if (on) {
        writeGroupTitle();
        // The other members of this control array lose their selection and their tab stop;
        // a control of another array is never touched, whatever its index.
        const QString name = objectName();
        QWidget* form = window();
        if (!name.isEmpty() && form) {
            const int own = host::controlIndex(this);
            const QList<QWidget*> members = host::controlArray(form, name);
            for (QWidget* w : members) {
                auto* other = qobject_cast<tlmRadio*>(w);
                if (!other || other == this || host::controlIndex(other) == own)
                    continue;
                other->setValue(false);
                other->setFocusPolicy(Qt::ClickFocus);
            }
        }
        // The selected member is put back to StrongFocus, so Tab enters the group on it.
        setFocusPolicy(Qt::StrongFocus);
    }
    Refresh();
}

void tlmRadio::paintSurface(QPainter& p) {
    const int W = width(), H = height();
    p.fillRect(QRect(0, 0, W, H), host::toQColor(m_backColor));

    const QFont f = font();
    const QFontMetricsF fm(f, this);
    const double th = fm.height();
    const double tw = fm.horizontalAdvance(m_caption);
    const int box = m_boxSize;
    const bool enabled = Enabled();

    int y0 = 0;
    switch (m_alignV) {
    case 0:
        // Top alignment puts the mark's bottom at 11/13 of the text height: text 13 px high and an
        // 8 px mark give y0 = 11 - 8 = 3. Bottom alignment with H 20 gives 20 - 8 - 1 = 11;
        // centred gives (20 - 8) / 2 = 6. Any other AlignV leaves the mark at the top edge.
        y0 = host::roundHalfEven(th * 11.0 / 13.0 - box);
        break;
    case 1:
        y0 = H - box - 1;
        break;
    case 2:
        y0 = host::roundHalfEven((H - box) / 2.0);
        break;
    default:
        break;
    }
    // Disabled, the round mark's outline and its inner dot both take DisableColor; enabled, the
    // outline takes ForeColor and the dot HiliteColor.
    const QColor mark = host::toQColor(enabled ? m_foreColor : m_disableColor);
    const QColor fill = host::toQColor(enabled ? m_hiliteColor : m_disableColor);
    const QColor fore = host::toQColor(m_foreColor);

    p.save();
    // Antialiasing is off so the mark keeps hard pixel edges; save and restore keep its pen and
    // brush away from the caption drawing.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (m_drawShape == 1) {
        const QPointF centre(box / 2.0, y0 + box / 2.0);
        const double r = box / 2.0;
        p.setPen(QPen(mark, 0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, r, r);
        if (m_value) {
            // The dot sits 2 px inside the outline: an 8 px mark gives a dot of radius 2. Marks of
            // 4 px or less would give a radius of 0 or below, so the dot falls back to radius 1.
            double inner = box / 2.0 - 2;
            if (inner <= 0)
                inner = 1;
            p.setBrush(fill);
            p.drawEllipse(centre, inner, inner);
        }
    } else {
        // The square's outline keeps the foreground colour, even when disabled.
        if (m_value)
            host::gdiBox(p, 0, y0, box, y0 + box, fill);
        host::gdiFrame(p, 0, y0, box, y0 + box, fore);
    }
    p.restore();

    double top = 0;
    // Text follows the same alignment values as the mark. Top, and any unknown value, start the
    // caption at y 0.
    switch (m_alignV) {
    case 1:
        top = H - th;
        break;
    case 2:
        top = (H - th) / 2.0;
        break;
    default:
        break;
    }
    // The caption starts right after the mark plus the margin: 8 + 30 = 38 px with the defaults.
    const double left = box + m_marginH;
    const QColor textColor = enabled ? fore : host::toQColor(m_disableColor);
    drawTextAt(p, QPointF(left, top), m_caption, f, textColor);

    if (m_focusFlag) {
        // An underline on the caption's last pixel row.
        const int y1 = host::roundHalfEven(top + th) - 1;
        // The underline starts one pixel right of the caption's start and runs the caption's
        // rounded width.
        const int x1 = box + m_marginH + 1;
        host::gdiLine(p, x1, y1, x1 + host::roundHalfEven(tw), y1, textColor);
    }
}

void tlmRadio::focusInEvent(QFocusEvent* e) {
    // Selection follows the focus the reader moves here (a click, the Tab key). Focus that
    // merely comes back with the window or after a popup closed is no choice of the reader's:
    // it would undo a selection made by the program meanwhile.
    const Qt::FocusReason reason = e->reason();
    // setValue runs before the flag is set, so the member repaints selected and underlined in one
    // pass.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        setValue(true);
    m_focusFlag = true;
    Refresh();
    tlmControl::focusInEvent(e);
}

void tlmRadio::focusOutEvent(QFocusEvent* e) {
    // A key pressed here and let go elsewhere is no press for a later release here.
    m_keys.clear();
    m_focusFlag = false;
    Refresh();
    tlmControl::focusOutEvent(e);
}

void tlmRadio::mousePressEvent(QMouseEvent* e) {
    // Only a left press arms a click; any other button disarms one already armed.
    m_pressed = e->button() == Qt::LeftButton;
    tlmControl::mousePressEvent(e);
}

void tlmRadio::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs the left press to have started here and the release to land inside the
    // control. Disabled, the release selects nothing and raises no Click.
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->pos());
    m_pressed = false;
    if (!click || !Enabled())
        return;
    // The focus selects only as it arrives: a member that kept it while the program
    // selected another is selected by the click itself.
    setValue(true);
    emit Click();
}

void tlmRadio::keyPressEvent(QKeyEvent* e) {
    if (host::virtualKey(e) != host::VK_SPACE) {
        tlmControl::keyPressEvent(e);
        return;
    }
    // Space is consumed here and only recorded; selection waits for its release.
    e->accept();
    m_keys.press(e);
}

void tlmRadio::keyReleaseEvent(QKeyEvent* e) {
    if (host::virtualKey(e) != host::VK_SPACE) {
        tlmControl::keyReleaseEvent(e);
        return;
    }
    e->accept();
    // Space held on from a window that took its press (a message it closed) chooses
    // nothing, and a held Space chooses once.
    if (!m_keys.release(e) || !Enabled())
        return;
    setValue(true);
    emit Click();
}

// Sets the same fallbacks as ReadProperties reads, starting unselected.
void tlmRadio::InitProperties() {
    QWidget::setFont(containerFont());
    m_foreColor = 0;
    m_hiliteColor = 0;
    m_caption = objectName();
    m_alignV = 0;
    m_marginH = 30;
    m_value = false;
    setEnabled(true);
    m_disableColor = 0x555555;
    m_boxSize = 8;
    m_drawShape = 1;
    m_backColor = host::fromQColor(containerBackground());
    invalidateSurface();
}

void tlmRadio::ReadProperties(const host::PropertyBag& bag) {
    // BackColor is never read from the bag, nor written by WriteProperties: each load takes it
    // from the container.
    m_backColor = host::fromQColor(containerBackground());
    m_foreColor = bag.readColor(QStringLiteral("ForeColor"), 0);
    const QFont hostFont = containerFont();
    QWidget::setFont(readFont(bag, QStringLiteral("Font"), hostFont));
    m_alignV = bag.readInt(QStringLiteral("AlignV"), 0);
    m_marginH = bag.readInt(QStringLiteral("MarginH"), 30);
    m_caption = bag.readString(QStringLiteral("Caption"), objectName());
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    m_hiliteColor = bag.readColor(QStringLiteral("HiliteColor"), 0);
    m_disableColor = bag.readColor(QStringLiteral("DisableColor"), 0x555555);
    m_boxSize = static_cast<qint16>(bag.readInt(QStringLiteral("BoxSize"), 8));
    m_drawShape = bag.readInt(QStringLiteral("DrawShape"), 1);
    // Value is not stored, so each load starts with the member unselected.
    m_value = false;
    invalidateSurface();
}

// Each write passes the fallback ReadProperties uses for that key; the font is compared with the
// container's font, the caption with the object name.
void tlmRadio::WriteProperties(host::PropertyBag& bag) const {
    bag.write(QStringLiteral("ForeColor"), m_foreColor, 0u);
    const QFont hostFont = containerFont();
    writeFont(bag, QStringLiteral("Font"), font(), hostFont);
    bag.write(QStringLiteral("AlignV"), m_alignV, 0);
    bag.write(QStringLiteral("MarginH"), m_marginH, 30);
    bag.write(QStringLiteral("Caption"), m_caption, objectName());
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    bag.write(QStringLiteral("DisableColor"), m_disableColor, 0x555555u);
    bag.write(QStringLiteral("HiliteColor"), m_hiliteColor, 0u);
    bag.write(QStringLiteral("BoxSize"), m_boxSize, 8);
    bag.write(QStringLiteral("DrawShape"), m_drawShape, 1);
}
