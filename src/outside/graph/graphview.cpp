#include "outside/graph/graphview.h"

#include "outside/library/document.h"

namespace outside {

GraphView::GraphView(QWidget* parent) : QWidget(parent) {}

GraphView::~GraphView() = default;

void GraphView::SetDocument(const std::shared_ptr<Document>& doc) {
    m_document = doc;
}

} // namespace outside
