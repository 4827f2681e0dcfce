#pragma once
// The graph control of the main window (qzGraph): a type-53 document as a centre with its
// linked documents around it.
#include <QWidget>
#include <memory>

namespace outside {

class Document;

class GraphView : public QWidget {
    Q_OBJECT
public:
    explicit GraphView(QWidget* parent = nullptr);
    ~GraphView() override;

    // Centres the graph on doc, without raising DocumentChanged.
    void SetDocument(const std::shared_ptr<Document>& doc);
    std::shared_ptr<Document> document() const { return m_document; }

signals:
    // The reader centred the graph on another document.
    void DocumentChanged(const std::shared_ptr<outside::Document>& doc);

private:
    std::shared_ptr<Document> m_document;
};

} // namespace outside
