/*
 * Carries out the link commands' requests on the main window by passing each one on to the window
 * port, the navigator pane, the menu bar, a shared control or a global service. Most methods are
 * single forwards. The rubric area is where the class does its own work: it switches the place
 * between the rubric button and its label, and gives the button one of two roles, a popup of
 * sibling entries or a plain Assistant button. The class keeps no state of its own beyond its
 * references.
 */
#include "mainwindow/mainlinkactions.h"
#include "mainwindow/maincontrols.h"

#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/globals.h"
#include "core/mainwindowport.h"
#include "core/ui/errorhandler.h"
#include "core/ui/frmmessage.h"
#include "core/ui/frmoptions.h"
#include "core/ui/htmlhelp.h"
#include "host/error.h"
#include "host/form.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/menubar.h"
#include "mainwindow/navigator.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/library.h"
#include "panels/frmbiblio.h"

// The global content base is dereferenced without a check, so it has to be set before any command
// asks for it.
outside::ContentBase& MainLinkActions::contentBase() {
    return *g_ContentBase;
}

qint32 MainLinkActions::NavMode() const {
    return win.NavMode();
}

void MainLinkActions::setNavMode(qint32 mode) {
    win.setNavMode(mode);
}

bool MainLinkActions::Navigator() const {
    return parts.navigator.Navigator();
}

void MainLinkActions::setNavigator(bool show) {
    parts.navigator.setNavigator(show);
}

void MainLinkActions::updateResultCount() {
    parts.navigator.UpdateResultCount();
}

// The section menu's handler acts on the value alone; index and caption are the menu's own.
void MainLinkActions::selectSection(qint16 index, const QString& caption, qint32 value) {
    Q_UNUSED(index);
    Q_UNUSED(caption);
    parts.menus.ppNav_ItemSelect(value);
}

LinkActions::DocPtr MainLinkActions::Document() const {
    return win.Document();
}

void MainLinkActions::showDocument(const DocPtr& doc) {
    win.showDocument(doc);
}

qint32 MainLinkActions::DocumentType() const {
    return win.DocumentType();
}

LinkActions::ListPtr MainLinkActions::DocList() const {
    return win.DocList();
}

void MainLinkActions::SetDocList(const ListPtr& dl, const QString& title, qint32 origin) {
    win.SetDocList(dl, title, origin);
}

// The port's third argument is always -1 from here, because the commands' interface has no way to
// pass another.
void MainLinkActions::ShowLinksInAssistant(const ListPtr& dl, const DocPtr& doc) {
    win.ShowLinksInAssistant(dl, doc, -1);
}

void MainLinkActions::selectResultRow(qint32 row) {
    c.tltList->setListIndex(row);
}

QString MainLinkActions::sectionCaption() const {
    return c.cmdSection->Caption();
}

void MainLinkActions::showRubricLabel(const QString& caption) {
    // The button is both hidden and disabled while the label holds the caption; showRubricMenu and
    // showAssistantButton undo both.
    c.cmdRub->hide();
    c.cmdRub->setEnabled(false);
    c.lblRub->setCaption(caption);
    c.lblRub->show();
}

void MainLinkActions::showRubricMenu(const ListPtr& siblings, qint32 selectedRow,
                                     const QString& caption) {
    // The menu is emptied first so that rows from the previous article do not stay. A null list
    // leaves the menu empty, yet the row and the caption are still set.
    c.ppRub->Clear();
    if (siblings)
        c.ppRub->AddList(*siblings);
    c.ppRub->setSelectedIndex(selectedRow);
    // The popup is bound again each time, since showAssistantButton unbinds it.
    c.cmdRub->setPopupMenu(c.ppRub);
    c.cmdRub->setCaption(caption);
    c.cmdRub->setEnabled(true);
    c.cmdRub->show();
    c.lblRub->hide();
}

// A box without a list opens nothing: it stays out of sight, and out of the way of the
// navigator's count strip, until a list comes.
void MainLinkActions::setSubList(const ListPtr& dl, const QString& tag, bool visible) {
    host::setTag(c.aclList, tag);
    c.aclList->setDocList(dl);
    // For example, visible true with a null list keeps the box hidden, while the tag and the empty
    // list are still stored.
    c.aclList->setVisible(visible && dl);
}

// Without a menu the button's click runs its tag as a link command again.
void MainLinkActions::showAssistantButton(const QString& command) {
    c.cmdRub->setCaption(QStringLiteral("Assistant"));
    c.cmdRub->setPopupMenu(nullptr);
    host::setTag(c.cmdRub, command);
    c.cmdRub->setEnabled(true);
    c.cmdRub->show();
}

void MainLinkActions::showHelp() {
    HtmlHelpShow();
}

void MainLinkActions::showOptions() {
    frmOptions::instance()->showModal();
}

void MainLinkActions::showLibraryAssistant() {
    frmBiblio::showAssistant();
}

// The command comes from the content: shown as plain text, never as markup.
void MainLinkActions::showMessage(const QString& text) {
    ShowMessage(text, MsgOk, QStringLiteral("CD-Talmora"));
}

void MainLinkActions::setChronoDate(double date) {
    c.qzChrono->setCurrentDate(date);
}

void MainLinkActions::chronoGoToIndex(qint32 index) {
    c.qzChrono->setGoToIndex(index);
}

void MainLinkActions::fillTemplate(const QString& templatePath, const QString& pagePath,
                                   const QString& params) {
    // Each call works on a new HtmlPage made for it alone.
    outside::HtmlPage().FillTemplate(templatePath, pagePath, params);
}

void MainLinkActions::openPage(const QString& path) {
    outside::HtmlPage().OpenPage(path);
}

void MainLinkActions::reportError(const host::Error& error) {
    HandleDataError(error, nullptr, 0);
}
