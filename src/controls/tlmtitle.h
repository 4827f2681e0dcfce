#pragma once
// tlmTitle: a caption label that breaks its text at blanks into as many lines as fit in its
// box and aligns the block of lines horizontally and vertically. When the text needs more
// lines than fit, the last line shown ends with "..." and the control's tool tip shows the
// whole text (plain text). A word wider than a whole line is broken where it stops fitting,
// so that no text is ever dropped without that sign. It can draw a two-colour border and
// reports clicks and double clicks.
#include "controls/tlmcontrol.h"

#include <QFont>
#include <QList>

class tlmTitle : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(uint ShadowColor READ ShadowColor WRITE setShadowColor)
    Q_PROPERTY(int BorderSize READ BorderSize WRITE setBorderSize)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(int CaptionOffsetX READ CaptionOffsetX WRITE setCaptionOffsetX)
    Q_PROPERTY(int CaptionOffsetY READ CaptionOffsetY WRITE setCaptionOffsetY)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int AlignH READ AlignH WRITE setAlignH)
    Q_PROPERTY(int AlignV READ AlignV WRITE setAlignV)

public:
    explicit tlmTitle(QWidget* parent = nullptr);
    ~tlmTitle() override;

    ColorRef BackColor() const { return m_backColor; }
    void setBackColor(ColorRef c);
    ColorRef ForeColor() const { return m_foreColor; }
    void setForeColor(ColorRef c);
    // Bottom and right border lines.
    ColorRef BorderColor() const { return m_borderColor; }
    void setBorderColor(ColorRef c);
    // Left and top border lines.
    ColorRef ShadowColor() const { return m_shadowColor; }
    void setShadowColor(ColorRef c);
    // Greater than 0 draws the border (always one pixel wide).
    int BorderSize() const { return m_borderSize; }
    void setBorderSize(int v);
    // 1 opaque, 0 transparent.
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int v);
    // Left and right inset of the text, in pixels.
    int CaptionOffsetX() const { return m_offsetX; }
    void setCaptionOffsetX(int v);
    // Top and bottom inset of the text, in pixels.
    int CaptionOffsetY() const { return m_offsetY; }
    void setCaptionOffsetY(int v);
    QFont Font() const { return font(); }
    void setFont(const QFont& f);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& s);
    // 0 left, 1 right, 2 centre.
    int AlignH() const { return m_alignH; }
    void setAlignH(int v);
    // 0 top, 1 bottom, 2 centre.
    int AlignV() const { return m_alignV; }
    void setAlignV(int v);

    // How a caption is laid out in the box.
    struct Layout {
        QStringList lines; // the texts drawn, blanks trimmed, "..." on a cut last line
        int needed = 0;    // lines the whole caption needs
        int shown = 0;     // lines that are drawn
        bool cut = false;  // more lines needed than fit
    };
    // The layout of the present caption in the present box and font.
    Layout layoutCaption() const;
    // The line ends of caption broken at blanks into lines at most maxWidth wide: one
    // cumulative character count per line (the first character counts 1).
    static QList<int> breakLines(const QString& caption, const QFontMetricsF& fm, int maxWidth);

    void InitProperties() override;
    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

protected:
    void paintSurface(QPainter& p) override;
    void enabledChanged(bool enabled) override;

    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    int lineHeight() const;

    ColorRef m_backColor = 0xAAAAAA;
    ColorRef m_foreColor = 0;
    ColorRef m_borderColor = 0x444444;
    ColorRef m_shadowColor = 0xEFEFEF;
    int m_borderSize = 0;
    int m_backStyle = 1;
    int m_offsetX = 0;
    int m_offsetY = 0;
    QString m_caption;
    int m_alignH = 0;
    int m_alignV = 2;
    bool m_pressed = false;
};
