/*
 * A fake LinkActions for the link command tests. Each getter returns a public field that the test
 * sets before the call. Each action appends its name and arguments, joined by commas without
 * spaces, to calls. Some actions also update the field that the matching getter reads, so a later
 * read inside the same command sees the change. The content base is only referenced, so it must
 * outlive the fake.
 */
#pragma once
// A recording stand-in for the main window under the link commands: every action is kept
// as one line of text ("setNavMode(30)"), and what the commands read back is settable.
#include "docview/linkcommands.h"
#include "host/error.h"
#include "outside/library/library.h"
#include "support/fakeport.h"

#include <QStringList>

namespace linktest {

// The same text for a document and a list as the fake port writes.
using porttest::idOf;
using porttest::listOf;

class RecordingActions : public LinkActions {
public:
    // Holds the base by reference; nothing here opens or owns it.
    explicit RecordingActions(outside::ContentBase& base) : m_base(base) {}

    // Read by the commands.
    qint32 mode = 10;
    bool nav = false;
    DocPtr doc;
    qint32 docType = -1; // -1: the shown document's type, if any
    ListPtr list;
    QString section = QStringLiteral("Encyclopédie");

    // One entry per action, in call order, so a test can compare the whole sequence against an
    // expected list.
    QStringList calls;
    // Holds the full error objects, while calls keeps only their codes.
    QList<host::Error> errors;

    outside::ContentBase& contentBase() override { return m_base; }
    qint32 NavMode() const override { return mode; }
    // Stores the new mode, so a following NavMode() returns it, and logs the call.
    void setNavMode(qint32 m) override {
        mode = m;
        calls << QStringLiteral("setNavMode(%1)").arg(m);
    }
    bool Navigator() const override { return nav; }
    void setNavigator(bool show) override {
        nav = show;
        calls << QStringLiteral("setNavigator(%1)").arg(show);
    }
    void updateResultCount() override { calls << QStringLiteral("updateResultCount()"); }
    // Stores the value, not the index, as the mode: selectSection(2,"X",30) makes NavMode() return
    // 30 and logs "selectSection(2,X,30)".
    void selectSection(qint16 index, const QString& caption, qint32 value) override {
        mode = value;
        calls << QStringLiteral("selectSection(%1,%2,%3)").arg(index).arg(caption).arg(value);
    }
    DocPtr Document() const override { return doc; }
    // A null document leaves the shown one in place but is still logged, with context -1.
    void showDocument(const DocPtr& d) override {
        if (d)
            doc = d;
        calls << QStringLiteral("showDocument(%1@%2)").arg(idOf(d)).arg(d ? d->Context() : -1);
    }
    // An explicit docType wins over the shown document's type; with neither set, the result is -1.
    qint32 DocumentType() const override {
        return docType != -1 ? docType : doc ? doc->Type() : -1;
    }
    ListPtr DocList() const override { return list; }
    // Replaces the list even with null, so DocList() afterwards returns exactly what was passed.
    void SetDocList(const ListPtr& dl, const QString& title, qint32 origin) override {
        list = dl;
        calls << QStringLiteral("SetDocList(%1,%2,%3)").arg(listOf(dl), title).arg(origin);
    }
    // Only logged: the list read by DocList() does not change.
    void ShowLinksInAssistant(const ListPtr& dl, const DocPtr& d) override {
        calls << QStringLiteral("ShowLinksInAssistant(%1,%2)").arg(listOf(dl), idOf(d));
    }
    void selectResultRow(qint32 row) override {
        calls << QStringLiteral("selectResultRow(%1)").arg(row);
    }
    QString sectionCaption() const override { return section; }
    void showRubricLabel(const QString& caption) override {
        calls << QStringLiteral("showRubricLabel(%1)").arg(caption);
    }
    void showRubricMenu(const ListPtr& siblings, qint32 selectedRow,
                        const QString& caption) override {
        calls << QStringLiteral("showRubricMenu(%1,%2,%3)")
                     .arg(listOf(siblings))
                     .arg(selectedRow)
                     .arg(caption);
    }
    void setSubList(const ListPtr& dl, const QString& tag, bool visible) override {
        calls << QStringLiteral("setSubList(%1,%2,%3)").arg(listOf(dl), tag).arg(visible);
    }
    void showAssistantButton(const QString& command) override {
        calls << QStringLiteral("showAssistantButton(%1)").arg(command);
    }
    void showHelp() override { calls << QStringLiteral("showHelp()"); }
    void showOptions() override { calls << QStringLiteral("showOptions()"); }
    void showLibraryAssistant() override { calls << QStringLiteral("showLibraryAssistant()"); }
    void showMessage(const QString& text) override {
        calls << QStringLiteral("showMessage(%1)").arg(text);
    }
    void setChronoDate(double date) override {
        calls << QStringLiteral("setChronoDate(%1)").arg(date);
    }
    void chronoGoToIndex(qint32 index) override {
        calls << QStringLiteral("chronoGoToIndex(%1)").arg(index);
    }
    void fillTemplate(const QString& templatePath, const QString& pagePath,
                      const QString& params) override {
        calls << QStringLiteral("fillTemplate(%1,%2,%3)").arg(templatePath, pagePath, params);
    }
    void openPage(const QString& path) override {
        calls << QStringLiteral("openPage(%1)").arg(path);
    }
    // Keeps the whole error for inspection and logs only its code.
    void reportError(const host::Error& error) override {
        errors << error;
        calls << QStringLiteral("reportError(%1)").arg(error.code());
    }

private:
    outside::ContentBase& m_base;
};

} // namespace linktest
