#pragma once
// A recording stand-in for the main window under a part built from its own controls: every
// call that acts on the window is kept as one line of text ("setNavMode(10)"), and what the
// part reads back is settable. Each pure call of the port (and of the search bar's role) is
// overridden here and nothing else, so a call added to them stops this from building until
// it is recorded.
#include "core/mainwindowport.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "search/searchroles.h"

#include <QStringList>
#include <memory>

namespace porttest {

inline QString idOf(const std::shared_ptr<outside::Document>& doc) {
    return doc ? QString::number(doc->ID()) : QStringLiteral("null");
}
inline QString listOf(const std::shared_ptr<outside::DocumentList>& dl) {
    if (!dl)
        return QStringLiteral("null");
    QStringList ids;
    for (qint32 i = 0; i < dl->Count(); ++i)
        ids << QString::number(dl->ItemID(i));
    return QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
}

class FakePort : public MainWindowPort, public SearchBarRole {
public:
    // Read back by the parts.
    qint32 mode = 0;
    std::shared_ptr<outside::Document> doc;
    std::shared_ptr<outside::DocumentList> list;
    std::shared_ptr<outside::HiliteSet> hits;
    bool navigator = false;
    qint32 docType = -1;
    // What DoCommandHotspot answers: the command was a link command.
    bool commandTaken = true;

    QStringList calls;

    qint32 NavMode() const override { return mode; }
    void setNavMode(qint32 m) override {
        mode = m;
        calls << QStringLiteral("setNavMode(%1)").arg(m);
    }
    std::shared_ptr<outside::Document> Document() const override { return doc; }
    void showDocument(const std::shared_ptr<outside::Document>& d) override {
        calls << QStringLiteral("showDocument(%1)").arg(idOf(d));
    }
    void SetDocList(const std::shared_ptr<outside::DocumentList>& dl, const QString& title,
                    qint32 origin) override {
        list = dl;
        calls << QStringLiteral("SetDocList(%1,%2,%3)").arg(listOf(dl), title).arg(origin);
    }
    std::shared_ptr<outside::HiliteSet> Hilites() const override { return hits; }
    void setHilites(const std::shared_ptr<outside::HiliteSet>& h) override {
        hits = h;
        calls << QStringLiteral("setHilites(%1)").arg(h ? "set" : "null");
    }
    bool DoCommandHotspot(const QString& cmd,
                          const std::shared_ptr<outside::DocumentList>& dl) override {
        calls << QStringLiteral("DoCommandHotspot(%1,%2)").arg(cmd, listOf(dl));
        return commandTaken;
    }
    void setNavigator(bool show) override {
        navigator = show;
        calls << QStringLiteral("setNavigator(%1)").arg(show);
    }
    qint32 DocumentType() const override { return docType; }
    std::shared_ptr<outside::Document> GetDoc(double) const override { return nullptr; }
    std::shared_ptr<outside::DocumentList> DocList() const override { return list; }
    void SetHilitesButtonState(bool& bOn) override {
        calls << QStringLiteral("SetHilitesButtonState(%1)").arg(bOn);
    }
    void cmdSearch_Click() override { calls << QStringLiteral("cmdSearch_Click()"); }
    void Doc_GoContext(qint32 context, bool noScroll) override {
        calls << QStringLiteral("Doc_GoContext(%1,%2)").arg(context).arg(noScroll);
    }
    void ShowLinksInAssistant(const std::shared_ptr<outside::DocumentList>& dl,
                              const std::shared_ptr<outside::Document>& d,
                              qint32 indexToSelect) override {
        calls << QStringLiteral("ShowLinksInAssistant(%1,%2,%3)")
                     .arg(listOf(dl), idOf(d))
                     .arg(indexToSelect);
    }
    void AddHistReq(const QString& text, qint32 kind) override {
        calls << QStringLiteral("AddHistReq(%1,%2)").arg(text).arg(kind);
    }
};

} // namespace porttest
