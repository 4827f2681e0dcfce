#pragma once
// The atlas panel of the navigator in "Les pays": the small map of the shown country, a
// box for the first letters of a place name and the choice between every place name and
// those of the shown map. It fills no list itself: its four events tell the main window.
//
// Positions are pixels of the panel (SW x SH, BH = BottomHeight): the map player at
// (16, 14), SW - 29 wide, SH - 2 BH - 22 high, framed one pixel around; below it two bands
// of BH each, the place-name box centred in the upper one, the options in the lower one.
#include "controls/tlmcontrol.h"

#include <QString>
#include <memory>
#include <optional>

class QLineEdit;
class tlmRadio;

namespace outside {
class Document;
class FlashPlayer;
} // namespace outside

class tlmAtlas : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(uint BottomColor READ BottomColor WRITE setBottomColor)
    Q_PROPERTY(int BottomHeight READ BottomHeight WRITE setBottomHeight)
    Q_PROPERTY(int Value READ Value WRITE setValue)

public:
    static constexpr ColorRef kDefaultBackColor = 0xFFF5F0;
    static constexpr ColorRef kDefaultForeColor = 0x7D4123;
    static constexpr ColorRef kDefaultBorderColor = 0xC29484;
    static constexpr ColorRef kDefaultBottomColor = 0xEFDED6;
    static constexpr qint32 kDefaultBottomHeight = 26;
    // The short upright line at the left of the bands.
    static constexpr ColorRef kBandLineColor = 0xD5B6A8;

    explicit tlmAtlas(QWidget* parent = nullptr);
    ~tlmAtlas() override;

    // Builds the panel's map player and lays it out; called once at start-up. Before it the
    // panel has no player, and what the document would do to the map is skipped.
    void Init();

    // The map document the panel shows, or nullptr. Setting a map (type 3) loads its small
    // map while the panel is not hidden and refreshes the options for a new map; nullptr
    // empties the map; other documents are ignored. No failure leaves the setter.
    std::shared_ptr<outside::Document> Document() const { return m_document; }
    void setDocument(const std::shared_ptr<outside::Document>& doc);

    // 0 "tous les toponymes", 1 "carte affichée" (read as 1 whenever option 0 is not
    // selected). Setting it selects option value mod 2 without raising an event.
    qint32 Value() const;
    void setValue(qint32 value);

    ColorRef BackColor() const { return m_backColor; }
    void setBackColor(ColorRef c);
    // Also the text colour of both options.
    ColorRef ForeColor() const { return m_foreColor; }
    void setForeColor(ColorRef c);
    ColorRef BorderColor() const { return m_borderColor; }
    void setBorderColor(ColorRef c);
    // The options' back colour and the bands' (read back from option 0).
    ColorRef BottomColor() const;
    void setBottomColor(ColorRef c);
    // The height of each of the two bands, in pixels.
    qint32 BottomHeight() const { return m_bottomHeight; }
    void setBottomHeight(qint32 height);

    void InitProperties() override;
    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

    // The panel's own hide() empties the map; its show() sets the held document again,
    // which reloads the map without refreshing the options.
    void setVisible(bool visible) override;

    // The children, for the window's focus and for tests: the place-name box (the panel's
    // focus proxy), the two options, and the map player (nullptr before Init).
    QLineEdit* txtAtlas() const { return m_txtAtlas; }
    tlmRadio* optAtlas(int index) const { return m_optAtlas[index & 1]; }
    outside::FlashPlayer* swfNAV() const { return m_swfNAV; }

signals:
    // Numbered in this order: an option clicked (or refreshed for a new map), a command of
    // the panel's map, the box's text, Enter in the box (text trimmed).
    void OptionClicked(qint32 index);
    void HotspotClicked(const QString& command);
    void TextChanged(const QString& text);
    void TextValidated(const QString& text);

protected:
    void paintSurface(QPainter& p) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildChildren();
    // Places the map player, the options and the box for the present size and BH.
    void layOut();
    // Enables "carte affichée" for a map whose role-3 medium holds place names.
    void refreshOptions(const std::shared_ptr<outside::Document>& doc);
    void emptyMap();

    std::shared_ptr<outside::Document> m_document;
    // The map the options were last refreshed for; -1 once the panel was emptied.
    std::optional<qint32> m_LastID;
    ColorRef m_backColor = kDefaultBackColor;
    ColorRef m_foreColor = kDefaultForeColor;
    ColorRef m_borderColor = kDefaultBorderColor;
    qint32 m_bottomHeight = kDefaultBottomHeight;
    QLineEdit* m_txtAtlas = nullptr;
    tlmRadio* m_optAtlas[2] = {nullptr, nullptr};
    outside::FlashPlayer* m_swfNAV = nullptr;
};
