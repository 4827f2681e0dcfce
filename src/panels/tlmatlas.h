#pragma once
// The atlas panel of the navigator: the country map's place names and its own map.
#include <QString>
#include <QWidget>
#include <memory>

namespace outside {
class Document;
}

class tlmAtlas : public QWidget {
    Q_OBJECT
public:
    explicit tlmAtlas(QWidget* parent = nullptr);
    ~tlmAtlas() override;

    // Builds the panel's map player and lays it out; called once at start-up.
    void Init();

    // The map document the panel shows, or nullptr.
    std::shared_ptr<outside::Document> Document() const { return m_document; }
    void setDocument(const std::shared_ptr<outside::Document>& doc) { m_document = doc; }

signals:
    // 0 "tous les toponymes", 1 "carte affichée".
    void OptionClicked(qint32 index);
    void HotspotClicked(const QString& command);
    void TextChanged(const QString& text);
    void TextValidated(const QString& text);

private:
    std::shared_ptr<outside::Document> m_document;
};
