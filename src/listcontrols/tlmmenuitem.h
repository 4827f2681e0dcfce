#pragma once
// tlmMenuItem: a menu entry skinned with pictures. It paints one of four state pictures
// (normal, pressed, hovered, disabled) at its top-left corner and its caption over it at the
// chosen alignment. It takes no input and raises no events: its owner sets State and Enabled.
#include "controls/tlmcontrol.h"

#include <QFont>
#include <array>

class tlmMenuItem : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int CaptionOffsetX READ CaptionOffsetX WRITE setCaptionOffsetX)
    Q_PROPERTY(int CaptionOffsetY READ CaptionOffsetY WRITE setCaptionOffsetY)
    Q_PROPERTY(int CaptionAlignV READ CaptionAlignV WRITE setCaptionAlignV)
    Q_PROPERTY(int CaptionAlignH READ CaptionAlignH WRITE setCaptionAlignH)

public:
    enum PictureSlot { PicNormal, PicOver, PicDown, PicDisabled, PictureSlotCount };

    explicit tlmMenuItem(QWidget* parent = nullptr);
    ~tlmMenuItem() override;

    QString Caption() const { return m_caption; }
    void setCaption(const QString& s);
    QFont Font() const { return font(); }
    void setFont(const QFont& f);
    ColorRef ForeColor() const { return m_foreColor; }
    void setForeColor(ColorRef c);
    int CaptionOffsetX() const { return m_offsetX; }
    void setCaptionOffsetX(int v);
    int CaptionOffsetY() const { return m_offsetY; }
    void setCaptionOffsetY(int v);
    // 0 top, 1 bottom, 2 centre.
    int CaptionAlignV() const { return m_alignV; }
    void setCaptionAlignV(int v);
    // 0 left, 1 right, 2 centre.
    int CaptionAlignH() const { return m_alignH; }
    void setCaptionAlignH(int v);

    const Picture& picture(PictureSlot slot) const { return m_pictures[slot]; }
    void setPicture(PictureSlot slot, const Picture& p);
    void setPicture(const Picture& p) { setPicture(PicNormal, p); }
    void setPictureOver(const Picture& p) { setPicture(PicOver, p); }
    void setPictureDown(const Picture& p) { setPicture(PicDown, p); }
    void setPictureDisabled(const Picture& p) { setPicture(PicDisabled, p); }

    // The picture painted now.
    const Picture& currentPicture() const { return m_current; }
    void setCurrentPicture(const Picture& p);

    // Applies the state's picture also while disabled.
    void setState(int s) override;
    // The control's index within its control array; 0 when it is in none.
    int Index() const;

    void InitProperties() override;
    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

protected:
    void paintSurface(QPainter& p) override;
    void enabledChanged(bool enabled) override;

private:
    void applyState(int s);
    void setLayoutInt(int& field, int v, const char* name, bool skipSame);

    QString m_caption;
    ColorRef m_foreColor = 0x80000012;
    int m_offsetX = 0, m_offsetY = 0;
    int m_alignV = 2, m_alignH = 2;
    std::array<Picture, PictureSlotCount> m_pictures{};
    Picture m_current;
};
