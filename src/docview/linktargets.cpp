// The link commands' heads that open documents, lists and pages, and the presentation of
// an item by its document type.
#include "docview/linkcommands.h"

#include "host/error.h"
#include "outside/library/library.h"

void LinkCommands::per(QString params) {
    Q_UNUSED(params);
}

void LinkCommands::chi(QString params) {
    Q_UNUSED(params);
}

void LinkCommands::lnk(QString params) {
    Q_UNUSED(params);
}

void LinkCommands::web(const QString& params) {
    Q_UNUSED(params);
}

void LinkCommands::navigate(const QString& head, QString params, const linkcmd::ListPtr& dl) {
    Q_UNUSED(head);
    Q_UNUSED(params);
    Q_UNUSED(dl);
}

void LinkCommands::present(const linkcmd::DocPtr& item) {
    Q_UNUSED(item);
}

void LinkCommands::rubricWithSubList(const linkcmd::DocPtr& item) {
    Q_UNUSED(item);
}

void LinkCommands::rubricWithLinks(const linkcmd::DocPtr& item) {
    Q_UNUSED(item);
}

void LinkCommands::rubricMenu(const linkcmd::DocPtr& item) {
    Q_UNUSED(item);
}

void LinkCommands::closing() {}
