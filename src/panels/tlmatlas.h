#pragma once
// The atlas panel of the navigator in "Les pays": the small map of the shown country, a
// box for the first letters of a place name and the choice between every place name and
// those of the shown map. It fills no list itself: its four events tell the main window.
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
public:
    explicit tlmAtlas(QWidget* parent = nullptr);
    ~tlmAtlas() override;

    // Builds the panel's map player and lays it out; called once at start-up.
    void Init();

    // The map document the panel shows, or nullptr. Setting a map (type 3) loads its small
    // map while the panel is shown and refreshes the options for a new map; nullptr empties
    // the map; other documents are ignored.
    std::shared_ptr<outside::Document> Document() const { return m_document; }
    void setDocument(const std::shared_ptr<outside::Document>& doc);

    // 0 "tous les toponymes", 1 "carte affichée".
    qint32 Value() const;
    void setValue(qint32 value);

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

private:
    std::shared_ptr<outside::Document> m_document;
    // The map the options were last refreshed for; -1 once the panel was emptied.
    std::optional<qint32> m_LastID;
    QLineEdit* m_txtAtlas = nullptr;
    tlmRadio* m_optAtlas[2] = {nullptr, nullptr};
    outside::FlashPlayer* m_swfNAV = nullptr;
};
