#include "outside/print/topicexporter.h"

#include "outside/library/errors.h"

namespace outside {

struct TopicExporter::Files {};

TopicExporter::TopicExporter() = default;
TopicExporter::~TopicExporter() = default;

void TopicExporter::Export(const QString&, const QString&, MvPane*) {
    raiseNotAvailable(QStringLiteral("TopicExporter.Export"));
}
void TopicExporter::Commit() {}

} // namespace outside
