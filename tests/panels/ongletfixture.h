#pragma once
// The link assistant over a small base of its own, beside the real main window: documents of
// every kind that the tabs sort, a classification five levels deep with a cycle below it,
// Internet links with and without the links page's titles, and the links page template.
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/frmmessage.h"
#include "host/services.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/archivefolder.h"
#include "outside/library/basewriter.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/tlist/tlist.h"
#include "panels/frmonglet.h"
#include "panels/frmpanier.h"
#include "panels/neighbours.h"
#include "support/errorlog.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace onglet_test {

using DocPtr = std::shared_ptr<outside::Document>;
using ListPtr = std::shared_ptr<outside::DocumentList>;

enum : qint32 {
    // A reading suggestion linked to another work, a picture and a keyword.
    Work = 100,
    OtherWork = 101,
    Picture = 102,
    Keyword = 103,
    // An article linked to the work only.
    Author = 110,
    // Links pages: without links, and with an Internet link and its own "autres liens".
    LinksPage = 120,
    LinksPageWithLinks = 121,
    Site = 122,
    OtherLinks = 123,
    // An article whose links are chronology entries only, and the entries.
    ChronoOnly = 130,
    Event1 = 131,
    Event2 = 132,
    // An article with every kind of Internet link title.
    Volcano = 150,
    VolcanoSite = 151,
    VolcanoOther = 152,
    VolcanoMore = 153,
    VolcanoNotOther = 154,
    // A home page of a course.
    CourseHome = 160,
    // The classification: a root and five levels below it.
    ClassRoot = 200,
    History = 201,
    France = 202,
    MiddleAges = 203,
    HundredYears = 204,
    Battles = 205,
    // Theme entries (type 27) linking nodes of the classification.
    ThemeHistory = 210,
    ThemeFrance = 211,
    // Two nodes each other's parent.
    CycleA = 220,
    CycleB = 221,
    // An article linked to the two theme entries, another article and a context.
    War = 140,
    Context = 141,
};

inline const QString kBattlesPath =
    QStringLiteral("Histoire > Histoire de France > Le Moyen Âge > La guerre de Cent Ans > "
                   "Les batailles de la guerre de Cent Ans");

inline DocPtr doc(qint32 id) {
    return g_ContentBase->GetDocument(id);
}

inline ListPtr linksOf(qint32 id) {
    return doc(id)->Links();
}

// The rows of the assistant's list as texts.
inline QStringList rowTexts(const outside::TList* list) {
    QStringList out;
    for (int r = 0; r < list->listCount(); ++r)
        out << list->itemText(r);
    return out;
}

// The captions of the tabs shown, left to right.
inline QStringList shownTabs(const frmOnglet* w) {
    QStringList out;
    for (auto* b : w->cmdOnglet)
        if (!b->isHidden())
            out << b->Caption();
    return out;
}

class LinkAssistant : public mainwindow_test::InitialisedMainWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("tlm/templates")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TALMORA_SOURCE_DIR "/sample/templates/qzlinks.htp"),
                                root.filePath(QStringLiteral("tlm/templates/qzlinks.htp"))));
        writeBase(root.filePath(QStringLiteral("tlm/talmora.db")));
        open(root.filePath(QStringLiteral("tlm")));
        showWindow();
        // As the start routine gives it to the main window.
        wnd = new frmOnglet(main, *main);
        main->m_OngletWnd = wnd;
    }
    void TearDown() override {
        neighbours::outlets() = {};
        if (panier)
            panier->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InitialisedMainWindow::TearDown();
        core_test::userSettings().remove("DataPath");
    }

    static void writeBase(const QString& path) {
        outside::BaseWriter w(path);
        mainwindow_test::addHomeAndWorldMap(w);
        auto add = [&](qint32 id, int type, const QString& title) {
            w.addDocument(outside::DocumentRecord::of(id, type, title));
            w.addTopic(id, outside::TopicKind::Text, QString(),
                       QStringLiteral("<p>%1</p>").arg(title));
            // A text to show in the main window.
            w.addMedia({id, 1, 1, 0, {}, {}, {}});
        };
        add(Work, 18, QStringLiteral("Candide"));
        add(OtherWork, 18, QStringLiteral("Zadig"));
        add(Picture, 5, QStringLiteral("Portrait de Voltaire"));
        add(Keyword, 30, QStringLiteral("Optimisme"));
        for (qint32 to : {qint32(OtherWork), qint32(Picture), qint32(Keyword)})
            w.addLink(Work, to);
        add(Author, 17, QStringLiteral("Voltaire"));
        w.addLink(Author, Work, 7);

        add(LinksPage, 51, QStringLiteral("Liens : volcans du monde"));
        add(LinksPageWithLinks, 51, QStringLiteral("Liens : <b>volcans</b> | docID=1"));
        add(Site, 26, QStringLiteral("Observatoire du Piton"));
        add(OtherLinks, 26, QStringLiteral("Autres liens"));
        w.addLink(LinksPageWithLinks, Site);
        w.addLink(LinksPageWithLinks, OtherLinks);

        add(ChronoOnly, 17, QStringLiteral("Filtre"));
        add(Event1, 29, QStringLiteral("1815"));
        add(Event2, 29, QStringLiteral("1830"));
        w.addLink(ChronoOnly, Event1);
        w.addLink(ChronoOnly, Event2);

        add(Volcano, 17, QStringLiteral("Volcan"));
        add(VolcanoSite, 26, QStringLiteral("Site des volcans"));
        add(VolcanoOther, 26, QStringLiteral("AuTres LiEns"));
        add(VolcanoMore, 26, QStringLiteral("EN SAVOIR PLUS..."));
        add(VolcanoNotOther, 26, QStringLiteral("autres liens "));
        for (qint32 to : {qint32(VolcanoSite), qint32(VolcanoOther), qint32(VolcanoMore),
                          qint32(VolcanoNotOther)})
            w.addLink(Volcano, to);
        w.addLink(Volcano, Author, 3);

        add(CourseHome, 33, QStringLiteral("Le coin des volcans"));

        add(ClassRoot, 28, QStringLiteral("Classification"));
        add(History, 28, QStringLiteral("Histoire"));
        add(France, 28, QStringLiteral("Histoire de France"));
        add(MiddleAges, 28, QStringLiteral("Le Moyen Âge"));
        add(HundredYears, 28, QStringLiteral("La guerre de Cent Ans"));
        add(Battles, 28, QStringLiteral("Les batailles de la guerre de Cent Ans"));
        const qint32 chain[] = {ClassRoot, History, France, MiddleAges, HundredYears, Battles};
        for (int i = 0; i + 1 < 6; ++i)
            w.addChild(chain[i], chain[i + 1]);
        w.setRootDocument(28, ClassRoot);
        add(CycleA, 28, QStringLiteral("Œuvre A"));
        add(CycleB, 28, QStringLiteral("Œuvre B"));
        w.addChild(CycleA, CycleB);
        w.addChild(CycleB, CycleA);

        add(ThemeHistory, 27, QStringLiteral("Thème : histoire"));
        add(ThemeFrance, 27, QStringLiteral("Thème : France"));
        w.addLink(ThemeHistory, Battles);
        w.addLink(ThemeHistory, History);
        w.addLink(ThemeHistory, Author);
        w.addLink(ThemeFrance, France);
        add(War, 17, QStringLiteral("Guerre de Cent Ans"));
        add(Context, 1, QStringLiteral("Le contexte"));
        w.addLink(War, ThemeHistory);
        w.addLink(War, Author, 5);
        w.addLink(War, ThemeFrance);
        w.addLink(War, Context);
        w.finish();
    }

    // The assistant on a document's own links, as ShowLinks gives them.
    void showLinksOf(qint32 id) { main->ShowLinksInAssistant(linksOf(id), doc(id), -1); }

    // The archives window of the run, loaded with its empty archive.
    frmPanier* archives() {
        if (!panier) {
            // A save at shutdown would ask for a file.
            g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, "0");
            panier = frmPanier::instance();
            panier->DefaultFolderLoad();
        }
        return panier;
    }

    QTemporaryDir root;
    QPointer<frmOnglet> wnd;
    QPointer<frmPanier> panier;
};

} // namespace onglet_test
