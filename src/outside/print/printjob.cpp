#include "outside/print/printjob.h"

#include "outside/library/errors.h"

namespace outside {

struct PrintJob::Job {};

PrintJob::PrintJob() = default;
PrintJob::~PrintJob() = default;

void PrintJob::BeginJob(QPrinter*, const QString&) {
    raiseNotAvailable(QStringLiteral("PrintJob.BeginJob"));
}
void PrintJob::PrintTopic(MvPane*, MvPane*, const PrintObject&, const QString&, const QString&) {
    raiseNotAvailable(QStringLiteral("PrintJob.PrintTopic"));
}
void PrintJob::NewPage() {
    raiseNotAvailable(QStringLiteral("PrintJob.NewPage"));
}
void PrintJob::EndJob() {
    raiseNotAvailable(QStringLiteral("PrintJob.EndJob"));
}
void PrintJob::PrintDocument(MvPane*, MvPane*, const PrintObject&, QPrinter*, const QString&,
                             const QString&, const QString&) {
    raiseNotAvailable(QStringLiteral("PrintJob.PrintDocument"));
}

} // namespace outside
