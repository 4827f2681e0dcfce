/*
 * Declares MainLinkActions, the LinkActions implementation that binds each link command to the
 * main window. Most calls go to the window port, the navigator and the section menu are reached
 * through Parts, and the rubric, list and chrono controls through the shared control set.
 */
#pragma once
// The link commands' actions on the real main window.
#include "docview/linkcommands.h"

struct MainControls;
class MainWindowPort;
class MenuBar;
class NavigatorPane;

class MainLinkActions : public LinkActions {
public:
    // The window's parts the commands reach: the navigator (open or closed, its result
    // count), and the sections menu whose choice a command makes.
    struct Parts {
        NavigatorPane& navigator;
        MenuBar& menus;
    };

    // Only references are kept, the Parts struct included, so the controls, the navigator, the
    // menu bar and the window port must outlive this object.
    MainLinkActions(const MainControls& controls, const Parts& parts, MainWindowPort& window)
        : c(controls), parts(parts), win(window) {}

    outside::ContentBase& contentBase() override;
    qint32 NavMode() const override;
    void setNavMode(qint32 mode) override;
    bool Navigator() const override;
    void setNavigator(bool show) override;
    void updateResultCount() override;
    void selectSection(qint16 index, const QString& caption, qint32 value) override;
    DocPtr Document() const override;
    void showDocument(const DocPtr& doc) override;
    qint32 DocumentType() const override;
    ListPtr DocList() const override;
    void SetDocList(const ListPtr& dl, const QString& title, qint32 origin) override;
    void ShowLinksInAssistant(const ListPtr& dl, const DocPtr& doc) override;
    void selectResultRow(qint32 row) override;
    QString sectionCaption() const override;
    void showRubricLabel(const QString& caption) override;
    void showRubricMenu(const ListPtr& siblings, qint32 selectedRow,
                        const QString& caption) override;
    void setSubList(const ListPtr& dl, const QString& tag, bool visible) override;
    void showAssistantButton(const QString& command) override;
    void showHelp() override;
    void showOptions() override;
    void showLibraryAssistant() override;
    void showMessage(const QString& text) override;
    void setChronoDate(double date) override;
    void chronoGoToIndex(qint32 index) override;
    void fillTemplate(const QString& templatePath, const QString& pagePath,
                      const QString& params) override;
    void openPage(const QString& path) override;
    void reportError(const host::Error& error) override;

private:
    // The reference to the control set is const, but the controls it points to are still moved,
    // filled and shown through it.
    const MainControls& c;
    // The struct is a copy, yet its members are still references to the caller's panes.
    Parts parts;
    MainWindowPort& win;
};
