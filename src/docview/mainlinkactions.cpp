/*
 * Carries out the link commands' actions for the main window. contentBase hands back the global
 * content base, which must already be set because it is dereferenced unchecked. Every other member
 * leaves its arguments unused and returns a neutral value: 0, false, an empty pointer or an empty
 * text. So no call changes the window, and a value set through one member is never read back
 * through another.
 */
#include "docview/mainlinkactions.h"

#include "core/globals.h"
#include "host/error.h"
#include "mainwindow/frmmain.h"
#include "outside/library/library.h"

outside::ContentBase& MainLinkActions::contentBase() {
    return *g_ContentBase;
}

// Always mode 0, whatever setNavMode was last given, since no mode is stored.
qint32 MainLinkActions::navMode() const {
    return 0;
}

void MainLinkActions::setNavMode(qint32 mode) {
    Q_UNUSED(mode);
}

bool MainLinkActions::navigator() const {
    return false;
}

void MainLinkActions::setNavigator(bool show) {
    Q_UNUSED(show);
}

void MainLinkActions::updateResultCount() {}

void MainLinkActions::selectSection(qint16 index, const QString& caption, qint32 value) {
    Q_UNUSED(index);
    Q_UNUSED(caption);
    Q_UNUSED(value);
}

// Always an empty pointer, so any caller must check it before use.
LinkActions::DocPtr MainLinkActions::document() const {
    return nullptr;
}

void MainLinkActions::setDocument(const DocPtr& doc) {
    Q_UNUSED(doc);
}

void MainLinkActions::setDocumentFrom(const DocPtr& doc, qint32 origin) {
    Q_UNUSED(doc);
    Q_UNUSED(origin);
}

// Type 0 whatever document was set before.
qint32 MainLinkActions::documentType() const {
    return 0;
}

// No list is kept, so this is always an empty pointer.
LinkActions::ListPtr MainLinkActions::docList() const {
    return nullptr;
}

void MainLinkActions::setDoclist(const ListPtr& dl, const QString& title, qint32 origin) {
    Q_UNUSED(dl);
    Q_UNUSED(title);
    Q_UNUSED(origin);
}

void MainLinkActions::showLinks(const DocPtr& doc, const ListPtr& dl) {
    Q_UNUSED(doc);
    Q_UNUSED(dl);
}

void MainLinkActions::selectResultRow(qint32 row) {
    Q_UNUSED(row);
}

// An empty caption: a title built by putting this in front of " - " starts with the separator.
QString MainLinkActions::sectionCaption() const {
    return QString();
}

void MainLinkActions::showRubricLabel(const QString& caption) {
    Q_UNUSED(caption);
}

void MainLinkActions::showRubricMenu(const ListPtr& siblings, qint32 selectedRow,
                                     const QString& caption) {
    Q_UNUSED(siblings);
    Q_UNUSED(selectedRow);
    Q_UNUSED(caption);
}

void MainLinkActions::setSubList(const ListPtr& dl, const QString& tag, bool visible) {
    Q_UNUSED(dl);
    Q_UNUSED(tag);
    Q_UNUSED(visible);
}

void MainLinkActions::showAssistantButton(const QString& command) {
    Q_UNUSED(command);
}

void MainLinkActions::showHelp() {}

void MainLinkActions::showOptions() {}

void MainLinkActions::showLibraryAssistant() {}

void MainLinkActions::showMessage(const QString& text) {
    Q_UNUSED(text);
}

void MainLinkActions::setChronoDate(double date) {
    Q_UNUSED(date);
}

void MainLinkActions::chronoGoToIndex(qint32 index) {
    Q_UNUSED(index);
}

void MainLinkActions::fillTemplate(const QString& templatePath, const QString& pagePath,
                                   const QString& params) {
    Q_UNUSED(templatePath);
    Q_UNUSED(pagePath);
    Q_UNUSED(params);
}

void MainLinkActions::openPage(const QString& path) {
    Q_UNUSED(path);
}

// An error handed here is dropped: nothing is shown, and the caller goes on as if it had been
// handled.
void MainLinkActions::reportError(const host::Error& error) {
    Q_UNUSED(error);
}
