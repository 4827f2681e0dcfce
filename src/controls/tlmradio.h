#pragma once
// tlmRadio: an owner-drawn option button, a round (or square) mark followed by a caption.
//
// The members of one group form a control array (same object name, different indexes) in
// one window. Selecting a member (Value true) clears the other members, leaves the selected
// one the group's only tab stop and writes the group title (the member's tag text), " : " and
// its caption into its container's window text. Selection follows the focus: tabbing into
// the group or clicking a member selects it; focus that returns with the window or after a
// popup selects nothing. A left click (or Space) on an enabled member selects it as well,
// then raises Click. There is no hover look.
#include "controls/tlmcontrol.h"
#include "host/keys.h"

#include <QFont>

class tlmRadio : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int DrawShape READ DrawShape WRITE setDrawShape)
    Q_PROPERTY(uint DisableColor READ DisableColor WRITE setDisableColor)
    Q_PROPERTY(uint HiliteColor READ HiliteColor WRITE setHiliteColor)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(int MarginH READ MarginH WRITE setMarginH)
    Q_PROPERTY(int BoxSize READ BoxSize WRITE setBoxSize)
    Q_PROPERTY(int AlignV READ AlignV WRITE setAlignV)

public:
    explicit tlmRadio(QWidget* parent = nullptr);
    ~tlmRadio() override;

    ColorRef ForeColor() const { return m_foreColor; }
    void setForeColor(ColorRef c);
    // 1 a round mark, anything else a square one.
    int DrawShape() const { return m_drawShape; }
    void setDrawShape(int v);
    ColorRef DisableColor() const { return m_disableColor; }
    void setDisableColor(ColorRef c);
    ColorRef HiliteColor() const { return m_hiliteColor; }
    void setHiliteColor(ColorRef c);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& s);
    ColorRef BackColor() const { return m_backColor; }
    void setBackColor(ColorRef c);
    QFont Font() const { return font(); }
    void setFont(const QFont& f);

    bool Value() const { return m_value; }
    // Never raises Click.
    void setValue(bool on);

    // Gap between the mark's right edge and the caption, in pixels.
    int MarginH() const { return m_marginH; }
    void setMarginH(int v);
    // Width and height of the mark, in pixels.
    int BoxSize() const { return m_boxSize; }
    void setBoxSize(int v);
    // 0 top, 1 bottom, 2 centred.
    int AlignV() const { return m_alignV; }
    void setAlignV(int v);

    // The focus flag that draws the underline.
    bool hasFocusFlag() const { return m_focusFlag; }

    void InitProperties() override;
    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

protected:
    void paintSurface(QPainter& p) override;

    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void setLayoutInt(int& field, int v, const char* name);
    void writeGroupTitle();

    ColorRef m_foreColor = 0;
    int m_drawShape = 1;
    ColorRef m_disableColor = 0x555555;
    ColorRef m_hiliteColor = 0;
    QString m_caption;
    ColorRef m_backColor = 0;
    bool m_value = false;
    int m_marginH = 30;
    int m_boxSize = 8;
    int m_alignV = 0;
    bool m_focusFlag = false;
    bool m_pressed = false;
    host::KeyTracker m_keys;
};
