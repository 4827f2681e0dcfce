#pragma once
// The link commands: the short texts ("qz:cmd?nav=2", "qz:atl?doc=1234") that articles, the
// animations, the atlas map and the rubric button hand to the reader to make it act.
//
// Reading a command is pure text work (the free functions of linkcmd), done in one pass
// within the text; nothing in a command is ever run, only looked up in the tables of the
// heads. The actions reach the main window through LinkActions, a narrow interface of the
// members they use, so that tests record them.
#include <QString>
#include <QtGlobal>
#include <memory>

namespace host {
class Error;
}

namespace outside {
class ContentBase;
class Document;
class DocumentList;
} // namespace outside

namespace linkcmd {

using DocPtr = std::shared_ptr<outside::Document>;
using ListPtr = std::shared_ptr<outside::DocumentList>;

// Takes the first item off a parameter list: separated by the first "&", or by the first
// blank when no "&" remains; text becomes the rest, trimmed. An item "name=value" (the "="
// at its second character or later) gives value and sets *name; any other item is a bare
// word: *name = the item, value "". An empty text gives "" and leaves *name alone.
QString GetNextParam(QString& text, QString* name = nullptr);

// s cut before its first NUL, trailing blanks removed.
QString Clean(const QString& s);

// Numbers of the values: read up to the first NUL, blanks trimmed, decimal in the C locale,
// halves to even. A text that is no number raises 13 "Incompatibilité de type"; one out of
// range raises 6 "Dépassement de capacité".
qint16 toInt16(const QString& value);
qint32 toInt32(const QString& value);
double toDouble(const QString& value);

// A command read: whether it is one ("qz:" or "qz." prefix), its head and parameters (lower
// case, the text cut at its first NUL), and the working text shown for an unknown head.
struct Command {
    bool isCommand = false;
    QString head;
    QString params;
    QString working;
};
Command read(const QString& strCmd);

} // namespace linkcmd

// What the commands do to the main window and its neighbours.
class LinkActions {
public:
    using DocPtr = linkcmd::DocPtr;
    using ListPtr = linkcmd::ListPtr;

    virtual ~LinkActions() = default;

    // The content base the commands read (documents, root ids, folders, days).
    virtual outside::ContentBase& contentBase() = 0;

    // The main window.
    virtual qint32 NavMode() const = 0;
    virtual void setNavMode(qint32 mode) = 0;
    virtual bool Navigator() const = 0;
    virtual void setNavigator(bool show) = 0;
    virtual void updateResultCount() = 0;
    // The section menu's choice (ppNav's ItemSelect).
    virtual void selectSection(qint16 index, const QString& caption, qint32 value) = 0;
    virtual DocPtr Document() const = 0;
    // frmMain::Document = doc.
    virtual void showDocument(const DocPtr& doc) = 0;
    virtual qint32 DocumentType() const = 0;
    virtual ListPtr DocList() const = 0;
    virtual void SetDocList(const ListPtr& dl, const QString& title, qint32 origin) = 0;
    // The link assistant on dl, the links of doc, no row chosen (the port's
    // ShowLinksInAssistant).
    virtual void ShowLinksInAssistant(const ListPtr& dl, const DocPtr& doc) = 0;
    // The result list's text view selects row.
    virtual void selectResultRow(qint32 row) = 0;
    // The section button's caption.
    virtual QString sectionCaption() const = 0;

    // The rubric area. A label: cmdRub hidden and disabled, lblRub with caption, shown.
    virtual void showRubricLabel(const QString& caption) = 0;
    // A menu of the siblings: ppRub filled with them, row selectedRow marked, bound to
    // cmdRub, which shows caption, visible and enabled; lblRub hidden.
    virtual void showRubricMenu(const ListPtr& siblings, qint32 selectedRow,
                                const QString& caption) = 0;
    // The sub-list box aclList: its list (nullptr empties it), its tag ("1": part of the
    // navigator pane, "0": not) and visibility.
    virtual void setSubList(const ListPtr& dl, const QString& tag, bool visible) = 0;
    // cmdRub as "Assistant": visible, enabled, no menu, holding command as its tag.
    virtual void showAssistantButton(const QString& command) = 0;

    // Windows: the help at its default topic, the options (modal), the library assistant
    // (modeless), and the box of an unknown head (plain text, captioned "CD-Talmora").
    virtual void showHelp() = 0;
    virtual void showOptions() = 0;
    virtual void showLibraryAssistant() = 0;
    virtual void showMessage(const QString& text) = 0;

    // The chronology control.
    virtual void setChronoDate(double date) = 0;
    virtual void chronoGoToIndex(qint32 index) = 0;

    // Pages: a template filled into a page and shown; a page or file shown unchanged.
    virtual void fillTemplate(const QString& templatePath, const QString& pagePath,
                              const QString& params) = 0;
    virtual void openPage(const QString& path) = 0;

    // A failing step ends the command: the central handler (no viewer, document 0).
    virtual void reportError(const host::Error& error) = 0;
};

// The interpreter. One object per command is fine: it keeps no state between calls.
class LinkCommands {
public:
    explicit LinkCommands(LinkActions& actions) : a(actions) {}

    // False when strCmd is no link command (nothing happens then); true otherwise, also
    // when its head is unknown or its action failed. A value that is no number or out of
    // range is reported as the command that could not be followed, keeping its error number.
    bool DoCommandHotspot(const QString& strCmd, const linkcmd::ListPtr& dl);

private:
    // The "cmd" head and its table; original is the command as received (the assistant
    // keeps it).
    void cmd(QString params, const QString& original);
    // The heads that open documents, lists and pages.
    void per(QString params);
    void chi(QString params);
    void lnk(QString params);
    void web(const QString& params);
    void navigate(const QString& head, QString params, const linkcmd::ListPtr& dl);
    // An item presented by its document type; steps A, B, C of the rubrics; the closing
    // step (navigator shown, result count refreshed).
    void present(const linkcmd::DocPtr& item);
    void rubricWithSubList(const linkcmd::DocPtr& item);
    void rubricWithLinks(const linkcmd::DocPtr& item);
    void rubricMenu(const linkcmd::DocPtr& item);
    void closing();

    friend class LinkTargetsTest;

    LinkActions& a;
    // Set while a list head ("chr", "mus", "nav", "me") presents its item: a failing step
    // of the presentation is then dropped and the next one runs.
    bool skipping = false;
};
