// The link commands' dispatcher and the "cmd" head.
#include "docview/linkcommands.h"

#include "core/docaddress.h"
#include "core/domain.h"
#include "host/controls.h"
#include "host/error.h"
#include "host/resources.h"
#include "outside/library/library.h"
#include "search/pageparams.h"

namespace {

// The section names: string 1500 + the navigation mode.
constexpr int kSectionName = 1500;
// Chosen from among the library's fixed documents.
constexpr qint32 kSciencesLinksPage = 48;
// The links pages of a section's course: "web1" and "web2" number them apart from the
// documents themselves.
constexpr qint32 kNewsOffset = 200000;
constexpr qint32 kInternetLinksOffset = 300000;

// The error a missing string of the string table raises (326, "Ressource introuvable").
constexpr qint32 kErrResourceNotFound = 326;

QString sectionName(qint32 id) {
    if (!host::hasResString(id))
        throw host::Error(kErrResourceNotFound,
                          QStringLiteral("Ressource introuvable : chaîne %1").arg(id));
    return host::resString(id);
}

// A command long enough to fill the box is shown by its start.
constexpr qsizetype kShownCommandLength = 120;

// A value the conversions refused (no number, out of range) says nothing to the reader by
// itself: the box names the command of the document that could not be followed instead.
host::Error commandNotFollowed(const host::Error& e, const QString& strCmd) {
    QString shown = strCmd;
    const qsizetype nul = shown.indexOf(QChar(u'\0'));
    if (nul >= 0)
        shown.truncate(nul);
    shown = shown.trimmed();
    if (shown.size() > kShownCommandLength)
        shown = shown.left(kShownCommandLength) + QChar(u'…');
    return host::Error(
        e.number(),
        QStringLiteral("La commande « %1 » de ce document ne peut pas être suivie.").arg(shown),
        e.source());
}

} // namespace

bool LinkCommands::DoCommandHotspot(const QString& strCmd, const linkcmd::ListPtr& dl) {
    const linkcmd::Command c = linkcmd::read(strCmd);
    if (!c.isCommand)
        return false;
    if (c.head.isEmpty())
        return true;
    try {
        const QString& h = c.head;
        if (h == QLatin1String("cmd"))
            cmd(c.params, strCmd);
        else if (h == QLatin1String("per"))
            per(c.params);
        else if (h == QLatin1String("chi"))
            chi(c.params);
        else if (h == QLatin1String("lnk"))
            lnk(c.params);
        else if (h == QLatin1String("web"))
            web(c.params);
        else if (h == QLatin1String("atl") || h == QLatin1String("chr") ||
                 h == QLatin1String("mus") || h == QLatin1String("nav") || h == QLatin1String("me"))
            navigate(h, c.params, dl);
        else
            a.showMessage(c.working);
    } catch (const host::Error& e) {
        if (e.code() == host::kErrTypeMismatch || e.code() == kErrOverflow)
            a.reportError(commandNotFollowed(e, strCmd));
        else
            a.reportError(e);
    }
    return true;
}

void LinkCommands::cmd(QString params, const QString& original) {
    outside::ContentBase& base = a.contentBase();
    QString name;
    const QString value = linkcmd::GetNextParam(params, &name);

    // A links page of the shown document's course: its title without the section's "Accueil ".
    const auto fillLinksPage = [&](const QString& title, qint32 id) {
        a.fillTemplate(base.TemplateFolder() + QStringLiteral("qzlinks.htp"),
                       base.PageFolder() + QStringLiteral("qzlinks.htm"),
                       qzlinksParams(base.DataPath(), title, id));
    };
    const auto courseLinks = [&](const QString& lead, qint32 offset) {
        const linkcmd::DocPtr doc = a.Document();
        if (!doc)
            host::raiseNoObject();
        QString title = doc->Title();
        title.remove(QStringLiteral("Accueil "), Qt::CaseSensitive);
        fillLinksPage(lead + title, doc->ID() + offset);
    };

    if (name == QLatin1String("auteurs")) {
        a.setNavigator(true);
        a.updateResultCount();
    } else if (name == QLatin1String("nav")) {
        const qint16 n = linkcmd::toInt16(value);
        const qint32 mode = 10 * qint32(n);
        a.selectSection(n, sectionName(kSectionName + mode), mode);
    } else if (name == QLatin1String("help")) {
        a.showHelp();
    } else if (name == QLatin1String("options")) {
        a.showOptions();
    } else if (name == QLatin1String("assist")) {
        if (a.NavMode() != domain::navmode::kLibrary)
            a.setNavMode(domain::navmode::kLibrary);
        a.setSubList(nullptr, QStringLiteral("1"), a.Navigator());
        a.showLibraryAssistant();
        // The button runs the command again as it came, not lower-cased.
        a.showAssistantButton(original);
    } else if (name == QLatin1String("web")) {
        a.openPage(base.TemplateFolder() + QStringLiteral("serveur.htm"));
    } else if (name == QLatin1String("web1")) {
        courseLinks(QStringLiteral("Actualités en ligne du parcours "), kNewsOffset);
    } else if (name == QLatin1String("web2")) {
        courseLinks(QStringLiteral("Liens Internet du parcours "), kInternetLinksOffset);
    } else if (name == QLatin1String("websci")) {
        const qint16 n = linkcmd::toInt16(value);
        const auto links = base.GetDocument(base.RootDocumentId(kSciencesLinksPage))->Children();
        fillLinksPage(links->ItemTitle(n), links->ItemID(n));
    } else if (name == QLatin1String("chrono")) {
        a.setNavMode(domain::navmode::kChronology);
        const auto day = base.GetEphemerisDay();
        day->SetDate(-1, -1);
        if (day->Count() > 0)
            a.setChronoDate(static_cast<double>(day->Item(0)->Value(0)));
        a.showDocument(base.GetDocument(base.RootDocumentId(domain::doctype::kChronologyEntry)));
    }
}
