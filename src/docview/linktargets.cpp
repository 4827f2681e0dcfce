// The link commands' heads that open documents, lists and pages, and the presentation of
// an item by its document type.
#include "docview/linkcommands.h"

#include "core/domain.h"
#include "host/error.h"
#include "outside/library/library.h"
#include "search/pageparams.h"

#include <functional>

namespace {

using linkcmd::DocPtr;
using linkcmd::ListPtr;

// A value the chronology page can take: "chi" ignores any other, while a number too large
// for the index still reaches the error box.
bool isNumber(const QString& value) {
    try {
        linkcmd::toDouble(value);
        return true;
    } catch (const host::Error& e) {
        if (e.code() == 13)
            return false;
        throw;
    }
}

// Entry n of a list counted from 1; a position below 1 asks for an entry that is not there,
// so the list raises its own range error.
DocPtr entryAt(const ListPtr& dl, qint32 position) {
    return dl->Item(position > 0 ? position - 1 : -1);
}

// The row of the sibling menu that stands for id: sought, because sibling ids may leave gaps.
qint32 rowOf(const ListPtr& siblings, qint32 id) {
    const qint32 n = siblings->Count();
    for (qint32 i = 0; i < n; ++i)
        if (siblings->ItemID(i) == id)
            return i;
    return -1;
}

class SkipScope {
public:
    SkipScope(bool& flag, bool on) : m_flag(flag), m_old(flag) { m_flag = on; }
    ~SkipScope() { m_flag = m_old; }
    SkipScope(const SkipScope&) = delete;
    SkipScope& operator=(const SkipScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// One step of a presentation: under a list head its failure is dropped and the next runs;
// otherwise it ends the command.
void step(bool skipping, const std::function<void()>& fn) {
    if (skipping)
        host::ignoringErrors(fn);
    else
        fn();
}

} // namespace

void LinkCommands::per(QString params) {
    const QString value = linkcmd::GetNextParam(params);
    if (!value.isEmpty())
        a.setChronoDate(linkcmd::toDouble(value));
}

void LinkCommands::chi(QString params) {
    const QString value = linkcmd::GetNextParam(params);
    if (value.isEmpty() || !isNumber(value))
        return;
    a.chronoGoToIndex(linkcmd::toInt32(value));
    outside::ContentBase& base = a.contentBase();
    a.showDocument(base.GetDocument(base.RootDocumentId(domain::doctype::kChronologyEntry)));
}

void LinkCommands::lnk(QString params) {
    const QString value = linkcmd::GetNextParam(params);
    const DocPtr doc = a.contentBase().GetDocument(linkcmd::toInt32(value));
    if (doc->HasLinks())
        a.ShowLinksInAssistant(doc->Links(), doc);
}

void LinkCommands::web(const QString& params) {
    outside::ContentBase& base = a.contentBase();
    const DocPtr shown = a.Document();
    const QString title = shown ? shown->Title() : QString();
    a.fillTemplate(base.TemplateFolder() + QStringLiteral("qzdoc.htp"),
                   base.PageFolder() + QStringLiteral("qzdoc.htm"),
                   qzdocParams(linkcmd::Clean(params), title, base.DataPath()));
}

void LinkCommands::navigate(const QString& head, QString params, const linkcmd::ListPtr& dl) {
    QString name;
    const QString value = linkcmd::GetNextParam(params, &name);

    if (name == QLatin1String("doc")) {
        const DocPtr doc = a.contentBase().GetDocument(linkcmd::toInt32(value));
        doc->SetContext(0);
        a.showDocument(doc);
        return;
    }

    if (name == QLatin1String("chr")) {
        const qint32 n = linkcmd::toInt32(value);
        const DocPtr current = a.Document();
        if (current && current->IsChild())
            a.showDocument(entryAt(current->Parents()->Item(0)->Children(), n));
        // The result list's row counts from 0 here, not from 1 as the sibling did.
        const ListPtr list = a.DocList();
        const DocPtr shown = a.Document();
        if (list && shown && n < list->Count() && list->ItemID(n) == shown->ID())
            a.selectResultRow(n);
        return;
    }

    if (!dl) {
        closing();
        return;
    }

    if (head == QLatin1String("atl")) {
        present(entryAt(dl, linkcmd::toInt32(value)));
        return;
    }

    // The list heads come from movies and maps whose hotspots may name entries the list
    // lacks: nothing they ask for may raise the error box.
    qint32 p = 0;
    host::ignoringErrors([&] {
        const qint32 v = linkcmd::toInt32(value);
        p = v;
        if (const auto spots = std::dynamic_pointer_cast<outside::HotspotList>(dl))
            p = spots->IndexOf(v & 0xFFFF) + 1;
    });
    if (p < 1)
        return;
    DocPtr item;
    host::ignoringErrors([&] { item = dl->Item(p - 1); });
    if (!item) {
        closing();
        return;
    }
    if (head == QLatin1String("nav")) {
        host::ignoringErrors([&] {
            const DocPtr current = a.Document();
            if (current && a.DocumentType() == domain::doctype::kHome)
                a.setNavMode(current->ID() * 10);
        });
    }
    SkipScope scope(skipping, true);
    present(item);
}

void LinkCommands::present(const linkcmd::DocPtr& item) {
    switch (item->Type()) {
    case domain::doctype::kCountryMap:
    case domain::doctype::kVideo:
    case domain::doctype::kAnimationWithPiece:
    case domain::doctype::kAnimation:
    case domain::doctype::kPhoto:
    case domain::doctype::kArticle:
    case domain::doctype::kFirstLinkedTextPage:
    case domain::doctype::kFirstLinkedTextPage + 1:
    case domain::doctype::kLastLinkedTextPage:
    case domain::doctype::kClassificationNode:
    case domain::doctype::kSecondaryHome:
        step(skipping, [&] { a.showDocument(item); });
        return;
    case domain::doctype::kFirstArticlePart:
    case domain::doctype::kLastArticlePart:
    case domain::doctype::kLinksPage:
        step(skipping, [&] { a.ShowLinksInAssistant(item->Links(), item); });
        return;
    // The rubrics' own types: the content knows them by number only.
    case 42:
    case 43:
    case 46:
    case 49:
        rubricWithSubList(item);
        break;
    case 47:
    case 48:
    case domain::doctype::kSectionHome:
        rubricWithLinks(item);
        break;
    default:
        rubricMenu(item);
        break;
    }
    closing();
}

void LinkCommands::rubricWithSubList(const linkcmd::DocPtr& item) {
    step(skipping, [&] { a.showRubricLabel(item->TextPart(0)); });
    ListPtr ch;
    step(skipping, [&] { ch = item->Children(); });
    const QString one = QStringLiteral("1");
    // The result list of a rubric is a comfort: when it cannot be made, the rubric still
    // shows.
    const auto listLinks = [&](const DocPtr& of) {
        host::ignoringErrors([&] {
            a.SetDocList(of->Links(), a.sectionCaption() + QStringLiteral(" - ") + item->Title(),
                         0);
        });
    };
    if (!ch) {
        step(skipping, [&] { a.setSubList(nullptr, one, a.Navigator()); });
        step(skipping, [&] {
            if (item->HasLinks())
                listLinks(item);
        });
        return;
    }
    qint32 count = 0;
    step(skipping, [&] { count = ch->Count(); });
    if (count > 1) {
        step(skipping, [&] { ch->SetCaption(item->TextPart(1)); });
        step(skipping, [&] { a.setSubList(ch, one, a.Navigator()); });
        step(skipping, [&] { a.SetDocList(nullptr, QString(), domain::listorigin::kNone); });
        return;
    }
    step(skipping, [&] { a.setSubList(nullptr, one, a.Navigator()); });
    if (count == 1)
        host::ignoringErrors([&] { listLinks(ch->Item(0)); });
}

void LinkCommands::rubricWithLinks(const linkcmd::DocPtr& item) {
    step(skipping, [&] { a.showRubricLabel(item->Title()); });
    // A links page (type 50) keeps its rubric out of the navigator pane.
    const bool linksPage = item->Type() == domain::doctype::kSectionHome;
    step(skipping, [&] {
        a.setSubList(nullptr, linksPage ? QStringLiteral("0") : QStringLiteral("1"),
                     !linksPage && a.Navigator());
    });
    step(skipping, [&] {
        a.SetDocList(item->Links(), a.sectionCaption() + QStringLiteral(" - ") + item->Title(),
                     a.NavMode());
    });
    step(skipping, [&] {
        if (item->HasMedia(outside::mediarole::kMovie))
            a.showDocument(item);
    });
}

void LinkCommands::rubricMenu(const linkcmd::DocPtr& item) {
    step(skipping, [&] {
        if (item->IsChild()) {
            const ListPtr siblings = item->Parents()->Item(0)->Children();
            a.showRubricMenu(siblings, rowOf(siblings, item->ID()), item->TextPart(0));
        } else {
            a.showRubricLabel(item->TextPart(0));
        }
    });
    step(skipping, [&] {
        const ListPtr ch = item->Children();
        ch->SetCaption(item->TextPart(1));
        a.setSubList(ch, QStringLiteral("1"), a.Navigator());
    });
    step(skipping, [&] { a.SetDocList(nullptr, QString(), domain::listorigin::kNone); });
}

void LinkCommands::closing() {
    step(skipping, [&] { a.setNavigator(true); });
    step(skipping, [&] { a.updateResultCount(); });
}
