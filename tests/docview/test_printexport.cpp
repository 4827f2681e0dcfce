// The main window's printing and export on the real window: which parts are available over
// a base made here, then printed PDFs (read with the poppler tools) and exported RTF files
// (read back with the program's reader) over the sample base and that small base.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmzoom.h"
#include "core/domain.h"
#include "core/globals.h"
#include "docview/articlecommands.h"
#include "docview/printexport.h"
#include "docview/printreadback.h"
#include "host/services.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/archivefolder.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/textengine/medview.h"
#include "panels/frmpanier.h"
#include "support/testing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace printexport_test;
using testing_support::pdfImageCount;
using testing_support::pdfPageCount;
using testing_support::pdfText;

namespace {

namespace doctype = domain::doctype;

using DocPtr = std::shared_ptr<outside::Document>;

// The four archive selectors in the order the archive tests compare them: list, texts, media,
// texts and media.
constexpr PrintPart kArchiveParts[] = {PrintPart::ArchiveList, PrintPart::ArchiveTexts,
                                       PrintPart::ArchiveMedia, PrintPart::ArchiveTextsAndMedia};

// Points the program's printer at a PDF file, as the print setup does once confirmed.
void printTo(const QString& pdf) {
    // The old file is removed first, so page counts and existence checks see only this run's
    // output.
    QFile::remove(pdf);
    host::PdfPrintSetup setup;
    setup.pdfFile = pdf;
    // Configures the program's printer itself, with no parent window and no prompt, so later
    // printing goes to the PDF file.
    setup.setup(nullptr, host::appPrinter());
}

// ---- over a base made here ----

class PrintExportSmall : public mainwindow_test::InitialisedMainWindow {
protected:
    // Document ids of the base built in SetUp; types come from the doctype constants used there.
    enum : qint32 {
        Article = 100, // type 17: text, summary, sources
        Bare17 = 101,  // type 17: text only
        Page19 = 102,  // type 19: text
        NoText0 = 103, // type 0 without text
        Video5 = 104,  // type 5: video and its picture
        Chrono29 = 105,
        Photo11 = 106,     // type 11: picture and thumbnail
        Text0 = 107,       // type 0 with a text
        Illustrated = 108, // type 17: text, summary, role-6 picture and its commentary
        Other11 = 109,     // type 11: a main file of kind 8 and a thumbnail
        Sources = 150,
    };

    void SetUp() override {
        // The base is written into a temporary folder kept by root for the test's lifetime.
        const QString db = root.filePath(QStringLiteral("tlm/talmora.db"));
        {
            outside::BaseWriter w(db);
            w.addDisc(1, QStringLiteral("Disque 1"), QStringLiteral("disc1"));
            mainwindow_test::addHomeAndWorldMap(w);
            // Each document gets a credit line of "Crédit " and its title; with text, it also gets
            // a text topic with the title as heading, a one-line paragraph and a media record.
            const auto doc = [&](qint32 id, int type, const QString& title, bool text) {
                outside::DocumentRecord r = outside::DocumentRecord::of(id, type, title);
                r.credit = QStringLiteral("Crédit ") + title;
                w.addDocument(r);
                if (text) {
                    w.addTopic(id, outside::TopicKind::Text,
                               QStringLiteral("<h1>%1</h1>").arg(title),
                               QStringLiteral("<p>Texte de %1.</p>").arg(title));
                    w.addMedia({id, 1, 1, 0, {}, {}, {}});
                }
            };
            doc(Article, doctype::kArticle, QStringLiteral("Granit"), true);
            doc(Bare17, doctype::kArticle, QStringLiteral("Basalte"), true);
            doc(Page19, doctype::kArticlePage, QStringLiteral("Page"), true);
            doc(NoText0, doctype::kHome, QStringLiteral("Vide"), false);
            doc(Video5, doctype::kVideo, QStringLiteral("Film"), false);
            doc(Chrono29, doctype::kChronologyEntry, QStringLiteral("Chronologie"), false);
            doc(Photo11, doctype::kPhoto, QStringLiteral("Photo"), false);
            doc(Text0, doctype::kHome, QStringLiteral("Accueil bis"), true);
            doc(Illustrated, doctype::kArticle, QStringLiteral("Obsidienne"), true);
            doc(Other11, doctype::kPhoto, QStringLiteral("Autre"), false);
            doc(Sources, doctype::kSources, QStringLiteral("Sources : Granit"), true);
            // Makes the sources text the Article's child; Article is the only document given one.
            w.addChild(Article, Sources);
            w.addMedia({Article, 2, 1, 0, {}, {}, {}});
            w.addTopic(Article, outside::TopicKind::Summary, QStringLiteral("<h2>Plan</h2>"),
                       QStringLiteral("<p>Sommaire du granit.</p>"));
            w.addMedia({Illustrated, 2, 1, 0, {}, {}, {}});
            w.addTopic(Illustrated, outside::TopicKind::Summary, QStringLiteral("<h2>Plan</h2>"),
                       QStringLiteral("<p>Sommaire de l'obsidienne.</p>"));
            // Every picture record points at the same file, created below under media/disc1/img.
            w.addMedia({Illustrated, 6, 2, 1, QStringLiteral("img/granit.png"), {}, {}});
            w.addMedia({Illustrated, 4, 7, 0, {}, {}, {}});
            w.addMedia({Video5, 6, 2, 1, QStringLiteral("img/granit.png"), {}, {}});
            w.addMedia({Video5, 5, 6, 1, QStringLiteral("img/film.avi"), {}, {}});
            w.addMedia({Photo11, 6, 2, 1, QStringLiteral("img/granit.png"), {}, {}});
            w.addMedia({Photo11, 5, 2, 1, QStringLiteral("img/granit.png"), {}, {}});
            w.addMedia({Other11, 6, 2, 1, QStringLiteral("img/granit.png"), {}, {}});
            w.addMedia({Other11, 5, 8, 1, QStringLiteral("img/granit.png"), {}, {}});
            w.finish();
        }
        // Media paths are resolved under tlm/media and the disc folder, so the picture must exist
        // there before the window shows documents.
        QDir().mkpath(root.filePath(QStringLiteral("tlm/media/disc1/img")));
        // A plain 120 by 80 picture is enough for the PDF to hold one image.
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        ASSERT_TRUE(picture.save(root.filePath(QStringLiteral("tlm/media/disc1/img/granit.png"))));
        open(root.filePath(QStringLiteral("tlm")));
        showWindow();
    }

    DocPtr doc(qint32 id) const { return g_ContentBase->GetDocument(id); }
    // The document the commands work on, as far as they are concerned.
    void setShown(qint32 id) { main->state().m_Document = id < 0 ? nullptr : doc(id); }
    std::shared_ptr<outside::ArchiveFolder> archive() const {
        // The archive's root folder as the archive panel holds it; the tests file documents into
        // it directly.
        return frmPanier::instance()->Folder();
    }

    QTemporaryDir root;
    QTemporaryDir out;
};

TEST_F(PrintExportSmall, ShownDocumentPartsByType) {
    struct Case {
        qint32 id;
        // Expected answers for the whole text, the shown medium and the medium with its text.
        bool whole, media, mediaAndText;
    };
    const Case cases[] = {
        {Article, true, false, false}, {Illustrated, true, false, true},
        {Bare17, true, false, false},  {Page19, true, false, false},
        {Text0, true, false, false},   {NoText0, false, false, false},
        {Video5, false, false, false}, {Chrono29, false, false, false},
        {Photo11, false, true, false}, {-1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        setShown(c.id);
        // IsPrintable is read from the document type and its parts alone, since setShown never
        // loads the viewer.
        EXPECT_EQ(main->parts().print.IsPrintable(PrintPart::WholeText), c.whole);
        EXPECT_EQ(main->parts().print.IsPrintable(PrintPart::ShownMedium), c.media);
        EXPECT_EQ(main->parts().print.IsPrintable(PrintPart::MediumAndText), c.mediaAndText);
        // Nothing selected.
        EXPECT_FALSE(main->parts().print.IsPrintable(PrintPart::Selection));
    }
}

// "Média plein écran" prints the main medium when it is a picture; a file the print cannot
// show (kind 8) gives way to the thumbnail.
TEST_F(PrintExportSmall, MediumAlonePrintsTheThumbnailInPlaceOfAFileOfAnotherKind) {
    // Photo11's main file is a picture; Other11's is of kind 8, so its thumbnail is printed in its
    // place.
    for (qint32 id : {qint32(Photo11), qint32(Other11)}) {
        SCOPED_TRACE(id);
        main->showDocument(doc(id));
        // Failure output lists the messages the window showed, joined by bars.
        ASSERT_EQ(main->DocumentID(), id) << messages.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(main->parts().print.IsPrintable(PrintPart::ShownMedium));
        const QString pdf = out.filePath(QStringLiteral("media%1.pdf").arg(id));
        printTo(pdf);
        main->parts().print.PrintExport(PrintPart::ShownMedium, QString());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        // Either way exactly one page with one picture goes out.
        EXPECT_EQ(pdfPageCount(pdf), 1);
        EXPECT_EQ(pdfImageCount(pdf), 1);
    }
}

TEST_F(PrintExportSmall, SelectionCountsInTheTextOnly) {
    main->showDocument(doc(Article));
    ASSERT_EQ(main->DocumentID(), Article)
        << messages.join(QLatin1Char('|')).toStdString() << discRequests;
    // Nothing is selected right after showing the document.
    EXPECT_FALSE(main->parts().print.IsPrintable(PrintPart::Selection));
    mainwindow_test::selectInViewer(main->mvArticle, QStringLiteral("Texte de"));
    EXPECT_TRUE(main->parts().print.IsPrintable(PrintPart::Selection));

    // A selection in the heading alone does not go out.
    outside::MvPane* body = main->mvArticle->ScrollingPane();
    QTextCursor none = body->textCursor();
    none.clearSelection();
    body->setTextCursor(none);
    outside::MvPane* heading = main->mvArticle->NonScrollingPane();
    QTextCursor c(heading->document());
    c.select(QTextCursor::Document);
    heading->setTextCursor(c);
    // The viewer does report a selection, so the false answer below comes from where it lies, in
    // the heading.
    ASSERT_TRUE(main->mvArticle->HasSelection());
    EXPECT_FALSE(main->parts().print.IsPrintable(PrintPart::Selection));

    // A document without a printable text: no selection part.
    mainwindow_test::selectInViewer(main->mvArticle, QStringLiteral("Texte de"));
    // The viewer still holds a selection in the body, but the document the commands see now has no
    // printable text.
    setShown(Photo11);
    EXPECT_FALSE(main->parts().print.IsPrintable(PrintPart::Selection));
}

TEST_F(PrintExportSmall, SourcesAndSummaryFollowTheirButtons) {
    main->showDocument(doc(Article));
    EXPECT_TRUE(main->parts().print.IsPrintable(PrintPart::Sources));
    EXPECT_TRUE(main->parts().print.IsPrintable(PrintPart::Summary));
    EXPECT_TRUE(main->parts().print.IsPrintable(PrintPart::SummaryArticleAndSources));
    // Disabling the sources button and hiding the summary button withdraws all three parts.
    main->cmdSources->setEnabled(false);
    main->cmdSom->hide();
    EXPECT_FALSE(main->parts().print.IsPrintable(PrintPart::Sources));
    EXPECT_FALSE(main->parts().print.IsPrintable(PrintPart::Summary));
    EXPECT_FALSE(main->parts().print.IsPrintable(PrintPart::SummaryArticleAndSources));

    // Bare17 has neither sources nor a summary, so none of the three parts applies even with the
    // buttons restored by showing it.
    main->showDocument(doc(Bare17));
    ASSERT_EQ(main->DocumentID(), Bare17);
    for (PrintPart what :
         {PrintPart::Sources, PrintPart::Summary, PrintPart::SummaryArticleAndSources})
        EXPECT_FALSE(main->parts().print.IsPrintable(what)) << qint32(what);
}

TEST_F(PrintExportSmall, ResultListOfOneTo4999Entries) {
    EXPECT_FALSE(main->parts().print.IsPrintable(PrintPart::ResultList)); // no list
    // The bounds on both sides: 0 and 5000 entries are refused, 1 and 4999 offered.
    for (auto [entries, printable] :
         {std::pair{0, false}, {1, true}, {4999, true}, {5000, false}}) {
        SCOPED_TRACE(entries);
        auto list = g_ContentBase->NewArchiveFolder();
        for (int i = 0; i < entries; ++i)
            list->AddDocument(doc(Bare17), -1);
        main->SetDocList(list, QString(), 0);
        ASSERT_EQ(main->DocList(), list);
        EXPECT_EQ(main->parts().print.IsPrintable(PrintPart::ResultList), printable);
    }
}

// The archive's parts need a document in any folder; its texts, a document that has one.
TEST_F(PrintExportSmall, ArchivePartsNeedADocumentInAnyFolderWithATextOrAMediumAsTheyPrint) {
    const auto root = archive();
    ASSERT_TRUE(root);
    // The four answers in kArchiveParts order, compared as one vector per step.
    const auto archiveParts = [&] {
        std::vector<bool> out;
        for (PrintPart what : kArchiveParts)
            out.push_back(main->parts().print.IsPrintable(what));
        return out;
    };
    // Each step files into the archive as it stands after the steps before; the parts
    // offered then, in the order list, texts, media, texts and media.
    const struct {
        const char* archive;
        std::function<void()> file;
        std::vector<bool> offered;
    } steps[] = {
        {"empty", [] {}, {false, false, false, false}},
        {"an empty folder",
         [&] { root->AddFolder(1, QStringLiteral("Roches")); },
         {false, false, false, false}},
        {"pictures alone, in a sub-folder and at the root",
         [&] {
             root->Folder(0)->AddFolder(6, QStringLiteral("Médias"));
             root->Folder(0)->Folder(0)->AddDocument(doc(Photo11), -1);
             // Pictures alone, one nested two levels deep and one at the root, offer the list and
             // media parts and the combined part, but not the texts part.
             root->AddDocument(doc(Video5), -1);
         },
         {true, false, true, true}},
        {"a text in a sub-folder",
         [&] { root->Folder(0)->Folder(0)->AddDocument(doc(Article), -1); },
         {true, true, true, true}},
        {"a text at the root too",
         [&] { root->AddDocument(doc(Bare17), -1); },
         {true, true, true, true}},
        {"texts alone, in a new archive",
         [&] {
             root->Clear();
             root->AddFolder(0, QStringLiteral("Roches"));
             root->Folder(0)->AddDocument(doc(Article), -1);
             root->AddDocument(doc(Page19), -1);
         },
         {true, true, false, true}},
        {"neither a text nor a medium, in a new archive",
         [&] {
             root->Clear();
             root->AddDocument(doc(NoText0), -1);
             root->AddDocument(doc(Chrono29), -1);
         },
         {true, false, false, false}},
        {"a picture beside them",
         [&] { root->AddDocument(doc(Other11), -1); },
         {true, false, true, true}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.archive);
        step.file();
        EXPECT_EQ(archiveParts(), step.offered);
    }
}

// The name the dialogs propose and the PDF carries: the document's title, the list's
// caption, the archive's title.
TEST_F(PrintExportSmall, WhatGoesOutIsNamedByItsTitle) {
    main->showDocument(doc(Article));
    const QString title = doc(Article)->Title();
    // An empty title would make the checks below pass trivially.
    ASSERT_FALSE(title.isEmpty());
    for (PrintPart what : {PrintPart::Selection, PrintPart::WholeText, PrintPart::ShownMedium,
                           PrintPart::MediumAndText, PrintPart::Sources, PrintPart::Summary,
                           PrintPart::SummaryArticleAndSources})
        EXPECT_EQ(main->parts().print.ProposedName(what), title) << qint32(what);
    auto list = g_ContentBase->NewArchiveFolder();
    list->AddDocument(doc(Bare17), -1);
    list->SetCaption(QStringLiteral("Résultats : lave"));
    main->SetDocList(list, QString(), 0);
    EXPECT_EQ(main->parts().print.ProposedName(PrintPart::ResultList),
              QStringLiteral("Résultats : lave"));
    const auto root = archive();
    root->AddDocument(doc(Article), -1);
    for (PrintPart what : kArchiveParts)
        EXPECT_EQ(main->parts().print.ProposedName(what), frmPanier::kUntitled) << qint32(what);
    root->SaveAs(out.filePath(QStringLiteral("Roches du monde.qz")));
    // Once saved, the archive is named after its file without the extension.
    for (PrintPart what : kArchiveParts)
        EXPECT_EQ(main->parts().print.ProposedName(what), QStringLiteral("Roches du monde"))
            << qint32(what);
}

TEST_F(PrintExportSmall, SelectorsOfNoOptionAreNeverAvailable) {
    main->showDocument(doc(Article));
    archive()->AddDocument(doc(Article), -1);
    // Values on each side of the valid range, 0 and 14, the unused 11 and far-out values are all
    // refused.
    for (qint32 what : {0, 11, 14, -1, 1000})
        EXPECT_FALSE(main->parts().print.IsPrintable(PrintPart(what))) << what;
}

TEST_F(PrintExportSmall, SummaryPrintsWithTheDocumentsPicture) {
    main->showDocument(doc(Illustrated));
    ASSERT_EQ(main->DocumentID(), Illustrated) << messages.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(main->parts().print.IsPrintable(PrintPart::Summary));
    // The viewer's context before printing, to check that the article is put back afterwards.
    const QString context = main->mvArticle->Context();
    const QString pdf = out.filePath(QStringLiteral("sommaire.pdf"));
    printTo(pdf);
    main->parts().print.PrintExport(PrintPart::Summary, QString());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Sommaire de l'obsidienne."))) << text.toStdString();
    // The summary goes out alone, without the article text.
    EXPECT_FALSE(text.contains(QStringLiteral("Texte de Obsidienne"))) << text.toStdString();
    // The one image is the role-6 picture recorded for Illustrated.
    EXPECT_EQ(pdfImageCount(pdf), 1);
    // The article is back on screen.
    EXPECT_EQ(main->mvArticle->Context(), context);
    EXPECT_TRUE(main->mvArticle->ScrollingPane()->toPlainText().contains(
        QStringLiteral("Texte de Obsidienne")));
}

// ---- over the sample base ----

class PrintExportSample : public mainwindow_test::WithSampleMainWindow {
protected:
    enum : qint32 {
        Volcano = 2001,
        Ocean = 2002,
        LavaFlow = 4001,
        Violin = 4004,
        GeologyMap = 320,
        // The types are noted because the archive export treats types 17 and 18 apart from the
        // others.
        Novel = 2004,          // type 18
        Photosynthesis = 2006, // type 20
        VolcanoSources = 2501, // type 24
        Valdorie = 400,        // a country map of five regions
    };

    void show(qint32 id) {
        main->showDocument(main->GetDoc(id));
        // A fatal assertion in this helper only leaves the helper; the calling test goes on after
        // it.
        ASSERT_EQ(main->DocumentID(), id);
    }
    // Prints selector what into a new PDF; its path.
    QString print(PrintPart what, const QString& name = QStringLiteral("out.pdf")) {
        const QString pdf = out.filePath(name);
        printTo(pdf);
        // An empty file name means printing, to the PDF set up by printTo.
        main->parts().print.PrintExport(what, QString());
        return pdf;
    }
    QString exportTo(PrintPart what, const QString& name = QStringLiteral("out.rtf")) {
        const QString file = out.filePath(name);
        // A file name sends the part out as an export to that path instead of printing.
        main->parts().print.PrintExport(what, file);
        return file;
    }
    // Scrolls the article halfway down.
    void scrollHalfway() {
        QScrollBar* bar = main->mvArticle->ScrollingPane()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        // Half of the bar's maximum, so a restored scroll position differs from both the top and
        // the end.
        main->mvArticle->ScrollTo(0, bar->maximum() / 2);
    }
    void expectNoMessage() {
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    }

    QTemporaryDir out;
};

TEST_F(PrintExportSample, WholeArticleWithTitleCreditAndPageNumbers) {
    show(Volcano);
    mainwindow_test::selectInViewer(main->mvArticle, QStringLiteral("Sous nos pieds"));
    const QString pdf = print(PrintPart::WholeText);
    expectNoMessage();
    const int pages = pdfPageCount(pdf);
    ASSERT_GE(pages, 1);
    const QString first = pdfText(pdf, 1, 1);
    // The title as header, the heading, the body from its start to its end.
    EXPECT_TRUE(first.startsWith(QStringLiteral("Volcan"))) << first.toStdString();
    // The title appears both as the header and as the text's heading, so at least twice.
    EXPECT_GE(first.count(QStringLiteral("Volcan")), 2) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Un volcan est un endroit")));
    const QString all = pdfText(pdf);
    EXPECT_TRUE(all.contains(QStringLiteral("Bastien")));
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfText(pdf, page, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Texte : Claire Dumontel")));
        // The page number checked is the page's own, on every page along with the credit line.
        EXPECT_TRUE(text.contains(QString::number(page)));
    }
    // The whole topic went out: the selection was dropped.
    EXPECT_FALSE(main->mvArticle->HasSelection());
}

TEST_F(PrintExportSample, SelectionAlone) {
    show(Volcano);
    mainwindow_test::selectInViewer(main->mvArticle, QStringLiteral("chambre magmatique"));
    const QString pdf = print(PrintPart::Selection);
    expectNoMessage();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("chambre magmatique"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Sous nos pieds"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Un volcan est"))) << text.toStdString();
    // Printed under the document's title and credit line.
    EXPECT_TRUE(text.contains(QStringLiteral("Volcan")));
    EXPECT_TRUE(text.contains(QStringLiteral("Texte : Claire Dumontel")));
    // Unlike the whole text, printing the selection leaves it selected.
    EXPECT_TRUE(main->mvArticle->HasSelection());
}

// A note call printed takes its note along, once, after the text: paper has no pop-up. A
// selection takes the notes of the calls it holds, and only those.
TEST_F(PrintExportSample, APrintedNoteCallHasItsNoteOnce) {
    const QString note = QStringLiteral("Les Romains plaçaient volontiers la forge de Vulcain");
    const struct {
        PrintPart what;
        const char* selected;
        qsizetype notes;
    } cases[] = {
        {PrintPart::WholeText, nullptr, 1},
        {PrintPart::SummaryArticleAndSources, nullptr, 1},
        {PrintPart::Selection, "le dieu romain du feu et de la forge1", 1},
        {PrintPart::Selection, "Sous nos pieds", 0},
    };
    for (const auto& c : cases) {
        // A case without a selection is labelled "whole".
        SCOPED_TRACE(c.selected ? c.selected : "whole");
        show(Volcano);
        if (c.selected)
            mainwindow_test::selectInViewer(main->mvArticle, QString::fromUtf8(c.selected));
        const QString pdf = print(c.what);
        expectNoMessage();
        // Simplified so the note's words, broken over lines in the PDF text, match as one string.
        const QString text = pdfText(pdf).simplified();
        EXPECT_EQ(text.count(note), c.notes) << text.toStdString();
        if (c.notes > 0) {
            // After the text that calls it.
            EXPECT_GT(text.indexOf(note), text.indexOf(QStringLiteral("forge1")))
                << text.toStdString();
        }
    }
}

TEST_F(PrintExportSample, SummaryArticleAndSourcesEachFromANewPage) {
    show(Volcano);
    const QString pdf = print(PrintPart::SummaryArticleAndSources);
    expectNoMessage();
    const int pages = pdfPageCount(pdf);
    // At least one page each for the summary, the article and the sources.
    ASSERT_GE(pages, 3);
    // The first page containing the words, or -1 if no page does, which then fails the checks
    // below.
    const auto pageOf = [&](const QString& words) {
        for (int page = 1; page <= pages; ++page)
            if (pdfText(pdf, page, page).contains(words))
                return page;
        return -1;
    };
    const int summary = pageOf(QStringLiteral("Naissance d'un volcan"));
    const int text = pageOf(QStringLiteral("Un volcan est un endroit"));
    const int sources = pageOf(QStringLiteral("Relevés de l'observatoire"));
    EXPECT_EQ(summary, 1);
    EXPECT_GT(text, summary);
    EXPECT_GT(sources, text);
    // Each starts its page: nothing of the one before shares it.
    EXPECT_FALSE(pdfText(pdf, text, text).contains(QStringLiteral("Volcan : sommaire")));
    EXPECT_FALSE(pdfText(pdf, sources, sources).contains(QStringLiteral("Bastien")));
    EXPECT_EQ(pdfImageCount(pdf), 0);
}

TEST_F(PrintExportSample, SourcesAlone) {
    show(Volcano);
    const QString pdf = print(PrintPart::Sources);
    expectNoMessage();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Relevés de l'observatoire"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Un volcan est")));
    EXPECT_FALSE(text.contains(QStringLiteral("Présentation")));
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_EQ(pdfImageCount(pdf), 0);
}

TEST_F(PrintExportSample, MediumAloneIsOnePicture) {
    // One picture document and one map; both must give one page with one image.
    for (qint32 id : {qint32(LavaFlow), qint32(GeologyMap)}) {
        SCOPED_TRACE(id);
        show(id);
        ASSERT_TRUE(main->parts().print.IsPrintable(PrintPart::ShownMedium));
        const QString pdf = print(PrintPart::ShownMedium, QStringLiteral("media%1.pdf").arg(id));
        expectNoMessage();
        EXPECT_EQ(pdfPageCount(pdf), 1);
        EXPECT_EQ(pdfImageCount(pdf), 1);
        // The hidden viewer had its heading moved into its text for the run only.
        EXPECT_FALSE(main->mvArticle->Option19());
    }
    // The map's movie was loaded to print it, neither looping nor playing.
    EXPECT_FALSE(main->swfAMP->Playing());
}

// The map printed is loaded again whole: afterwards the screen shows it as it was, its
// region lit, at the reader's layer and zoom, the buttons as they were.
TEST_F(PrintExportSample, MediumAloneOfAZoomedMapPutsTheMapBackAsItWas) {
    const DocPtr map = main->GetDoc(Valdorie);
    // Context 3 lights the region whose sprite is "3H".
    map->SetContext(3); // Bréval
    main->showDocument(map);
    ASSERT_EQ(main->DocumentID(), Valdorie);
    outside::FlashPlayer* player = main->swfAMP;
    ASSERT_TRUE(player->SpriteShown(QStringLiteral("3H")));
    // The reader's own layer, then one step of the zoom bar back.
    mainwindow_test::clickShown(main->cmdAtlasFrames[2]);
    // Zoom 200 and then one step back on the zoom bar leave a view smaller than the whole movie.
    player->Zoom(200);
    main->cmdZoom->setValue(2);
    const qint32 frame = player->CurrentFrame();
    const QRectF view = player->ViewRect();
    ASSERT_EQ(frame, 2);
    // A view equal to the whole movie would make the check on the restored view meaningless.
    ASSERT_NE(view, player->MovieRect());
    const auto buttons = [&] {
        // The zoom bar's value followed by T or F for each layer button, so one string compares
        // every button.
        QString out = QString::number(main->cmdZoom->Value());
        for (tlmSimpleButton* b : main->cmdAtlasFrames)
            out += b->Value() ? QLatin1Char('T') : QLatin1Char('F');
        return out;
    };
    const QString before = buttons();

    ASSERT_TRUE(main->parts().print.IsPrintable(PrintPart::ShownMedium));
    const QString pdf = print(PrintPart::ShownMedium);
    expectNoMessage();
    EXPECT_EQ(pdfImageCount(pdf), 1);

    // After the run the player holds the map's media 3 file again, at the same frame and view,
    // with the region still lit.
    EXPECT_EQ(player->Movie(), map->Media(3)->FilePath());
    EXPECT_EQ(player->CurrentFrame(), frame);
    EXPECT_EQ(player->ViewRect(), view);
    EXPECT_TRUE(player->SpriteShown(QStringLiteral("3H")));
    EXPECT_EQ(buttons(), before);
    EXPECT_FALSE(player->Playing());
}

TEST_F(PrintExportSample, MediumAndCaption) {
    // Violin's medium goes out with its caption text.
    show(Violin);
    ASSERT_TRUE(main->parts().print.IsPrintable(PrintPart::MediumAndText));
    const QString pdf = print(PrintPart::MediumAndText);
    expectNoMessage();
    EXPECT_EQ(pdfImageCount(pdf), 1);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Une courte mélodie")));
}

TEST_F(PrintExportSample, ViewerComesBackToTheShownArticleAtItsScroll) {
    for (PrintPart what :
         {PrintPart::Summary, PrintPart::SummaryArticleAndSources, PrintPart::Sources}) {
        SCOPED_TRACE(qint32(what));
        show(Ocean);
        // The scroll position and context are taken on Volcano, each time after Ocean was shown.
        show(Volcano);
        scrollHalfway();
        const QString context = main->mvArticle->Context();
        const qint32 y = main->mvArticle->ScrollY();
        print(what);
        expectNoMessage();
        EXPECT_EQ(main->mvArticle->Context(), context);
        // The scroll offset comes back exactly, not just the article.
        EXPECT_EQ(main->mvArticle->ScrollY(), y);
        EXPECT_TRUE(main->mvArticle->ScrollingPane()->toPlainText().contains(
            QStringLiteral("Un volcan est un endroit")));
        EXPECT_FALSE(main->mvArticle->Option19());
    }
}

TEST_F(PrintExportSample, PrintZoomByTheZoomMenu) {
    show(Volcano);
    // The screen zoom base of the article viewer, from which both the screen and the print zoom
    // are derived.
    const int base = main->state().m_ZoomBase[0];
    double atBase = -1;
    for (int index = 0; index < 5; ++index) {
        const qint32 value = main->ppMvZoom->Value(index);
        SCOPED_TRACE(value);
        main->ppMvZoom->setSelectedIndex(index);
        // Applies the menu choice as its command does, changing the screen zoom to base plus the
        // value.
        main->parts().commands.SetMvZoom();
        const QString pdf = print(PrintPart::Sources, QStringLiteral("zoom%1.pdf").arg(index));
        expectNoMessage();
        // The height of a known word in the PDF measures the print zoom actually used.
        const double height = pdfWordHeight(pdf, QStringLiteral("Relevés"));
        ASSERT_GT(height, 0);
        if (index == 0)
            atBase = height;
        // Heights scale with PrintZoom over base, relative to entry 0; this holds only if entry
        // 0's print zoom equals base, as for values up to 0 in the table below.
        const double expected =
            atBase * PrintExportCommands::PrintZoom(value, base) / static_cast<double>(base);
        // A 4% tolerance absorbs font rounding in the PDF.
        EXPECT_NEAR(height, expected, expected * 0.04);
        // The screen zoom is back.
        EXPECT_EQ(main->mvArticle->Zoom(), base + value);
    }
    // At base 95 values up to 0 give 95, and 15 to 75 give 120.
    const std::pair<qint32, int> table[] = {{-25, 95}, {0, 95}, {15, 120}, {50, 120}, {75, 120}};
    for (auto [value, zoom] : table)
        EXPECT_EQ(PrintExportCommands::PrintZoom(value, 95), zoom) << value;
}

TEST_F(PrintExportSample, InvalidSelectorIsReportedAndNothingGoesOut) {
    show(Volcano);
    bool waitCursorDuringMessage = false;
    // Wraps the fixture's runner so messages are still recorded, noting whether the wait cursor is
    // up while the message shows.
    host::ScriptedModalRunner watch([&](QWidget* w) {
        const QCursor* c = QApplication::overrideCursor();
        waitCursorDuringMessage = c && c->shape() == Qt::WaitCursor;
        // Passes the widget on to the fixture's runner, whose result is returned.
        return runner.run(w);
    });
    host::ServiceOverride<host::ModalRunner> useWatch(watch);
    const QString pdf = out.filePath(QStringLiteral("none.pdf"));
    printTo(pdf);
    main->parts().print.PrintExport(PrintPart(11), QString());
    EXPECT_EQ(messages, QStringList{QStringLiteral("PrintExport : sélecteur invalide [11]")});
    EXPECT_TRUE(waitCursorDuringMessage);
    // Nothing is printed, so the PDF is never created after printTo removed it.
    EXPECT_FALSE(QFile::exists(pdf));
    // The wait cursor is removed once the run ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrintExportSample, MissingSourceIsReportedNotFollowed) {
    show(Volcano);
    const QString pdf = out.filePath(QStringLiteral("none.pdf"));
    for (PrintPart what : {PrintPart::ResultList, PrintPart::Selection, PrintPart::WholeText,
                           PrintPart::ShownMedium, PrintPart::MediumAndText, PrintPart::Sources,
                           PrintPart::Summary, PrintPart::SummaryArticleAndSources}) {
        SCOPED_TRACE(qint32(what));
        messages.clear();
        // Both sources of output are cleared, so every selector, the result list included, has
        // nothing to work from.
        main->state().m_Document = nullptr;
        main->state().m_DocList = nullptr;
        printTo(pdf);
        main->parts().print.PrintExport(what, QString());
        // Each selector reports exactly one message.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("non définie")))
            << messages[0].toStdString();
        // A page count of zero or less: the PDF is absent or holds no page.
        EXPECT_LE(pdfPageCount(pdf), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(PrintExportSample, ExportOfTheWholeArticleHasNoTitleParagraph) {
    show(Volcano);
    mainwindow_test::selectInViewer(main->mvArticle, QStringLiteral("Sous nos pieds"));
    const QString file = exportTo(PrintPart::WholeText);
    expectNoMessage();
    // The paragraphs of the exported text, blank ones dropped.
    const QStringList paragraphs = rtfText(file).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(paragraphs.size(), 3);
    // The heading alone comes first; unlike printing, no separate title paragraph comes before it.
    EXPECT_EQ(paragraphs[0].trimmed(), QStringLiteral("Volcan"));
    EXPECT_TRUE(paragraphs[1].startsWith(QStringLiteral("Un volcan est un endroit")))
        << paragraphs[1].toStdString();
    // The export runs to the end of the article.
    EXPECT_TRUE(paragraphs.last().contains(QStringLiteral("Rioux")));
}

TEST_F(PrintExportSample, ExportOfTheSelectionUnderTheTitle) {
    show(Volcano);
    mainwindow_test::selectInViewer(main->mvArticle, QStringLiteral("chambre magmatique"));
    const QString file = exportTo(PrintPart::Selection);
    expectNoMessage();
    const QStringList paragraphs = rtfText(file).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The selection is exported under the document's title, with nothing else.
    EXPECT_EQ(paragraphs,
              (QStringList{QStringLiteral("Volcan"), QStringLiteral("chambre magmatique")}));
}

TEST_F(PrintExportSample, ArchiveTextsGoIntoOneFileInOrder) {
    show(Ocean);
    const auto root = frmPanier::instance()->Folder();
    ASSERT_TRUE(root);
    // LavaFlow has no text, so only Volcano and Ocean go into the file, in the archive's order.
    for (qint32 id : {qint32(Volcano), qint32(LavaFlow), qint32(Ocean)})
        root->AddDocument(main->GetDoc(id), -1);
    const QString file = exportTo(PrintPart::ArchiveTexts);
    expectNoMessage();
    const QByteArray rtf = fileBytes(file);
    // Two texts are separated by exactly one page break.
    EXPECT_EQ(rtf.count("\\page"), 1) << rtf.toStdString();
    const QString text = rtfText(file);
    const auto volcano = text.indexOf(QStringLiteral("Un volcan est un endroit"));
    const auto ocean = text.indexOf(QStringLiteral("Les océans couvrent"));
    EXPECT_GE(volcano, 0);
    EXPECT_GT(ocean, volcano);
    EXPECT_FALSE(text.contains(QStringLiteral("Coulée de lave")));
    // The shown article is back in the viewer.
    EXPECT_TRUE(main->mvArticle->ScrollingPane()->toPlainText().contains(
        QStringLiteral("Les océans couvrent")));

    // Articles of types 17 and 18 go without a title above their own heading; the others
    // (a type-20 article, a sources text) under their title.
    for (qint32 id : {qint32(Novel), qint32(Photosynthesis), qint32(VolcanoSources)})
        root->AddDocument(main->GetDoc(id), -1);
    const QStringList paragraphs =
        rtfText(exportTo(PrintPart::ArchiveTexts, QStringLiteral("titres.rtf")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    expectNoMessage();
    const auto before = [&](const QString& start) {
        for (qsizetype i = 1; i < paragraphs.size(); ++i)
            if (paragraphs[i].startsWith(start))
                return paragraphs[i - 1].trimmed();
        return QStringLiteral("<absent>");
    };
    // Types 17 and 18 get no title above their heading, so "Volcan" appears once, as its heading.
    EXPECT_EQ(paragraphs.count(QStringLiteral("Volcan")), 1) << paragraphs.join('|').toStdString();
    EXPECT_EQ(paragraphs.count(QStringLiteral("Le roman d'aventures")), 1);
    // Type 20 goes under its title above its own heading, so its name appears twice.
    EXPECT_EQ(paragraphs.count(QStringLiteral("Photosynthèse")), 2);
    // The sources text starts right after its title paragraph.
    EXPECT_EQ(before(QStringLiteral("Relevés de l'observatoire")),
              QStringLiteral("Sources : Volcan"));
}

TEST_F(PrintExportSample, FailedExportLeavesTheOldFile) {
    show(Volcano);
    const QString file = out.filePath(QStringLiteral("ancien.rtf"));
    // 200 bytes, well over the 16-byte limit below, so any attempt to write the file fails.
    const QByteArray old(200, 'x');
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    for (PrintPart what : {PrintPart::WholeText, PrintPart::ResultList}) {
        SCOPED_TRACE(qint32(what));
        messages.clear();
        if (what == PrintPart::ResultList)
            main->SetDocList(g_ContentBase->AuthorList(), QString(), 0);
        {
            // The limit holds only during this export; leaving the scope lifts it.
            testing_support::FileSizeLimit limit(16);
            main->parts().print.PrintExport(what, file);
        }
        EXPECT_EQ(messages.size(), 1);
        // The failed export leaves the earlier file byte for byte.
        EXPECT_EQ(fileBytes(file), old);
    }
}

TEST_F(PrintExportSample, DataErrorInTheRunIsRetriedOnceTheDataIsFound) {
    show(Volcano);
    // The viewer lost its data file: the run locates it again and goes on.
    main->mvArticle->setTitlePath(QString());
    const QString pdf = print(PrintPart::Sources);
    expectNoMessage();
    // The sources come out anyway, with no message shown.
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Relevés de l'observatoire")));
}

TEST_F(PrintExportSample, SummaryArticleAndSourcesReportWithoutRetry) {
    show(Volcano);
    main->mvArticle->setTitlePath(QString());
    const QString pdf = print(PrintPart::SummaryArticleAndSources);
    // With the same lost data file, the combined part shows one message and does not retry.
    ASSERT_EQ(messages.size(), 1);
    // The summary, which would come first, is not in the output.
    EXPECT_FALSE(pdfText(pdf).contains(QStringLiteral("Naissance d'un volcan")));
}

TEST_F(PrintExportSample, RunEndedByAnErrorPutsTheViewBack) {
    show(Volcano);
    scrollHalfway();
    const QString context = main->mvArticle->Context();
    const qint32 y = main->mvArticle->ScrollY();
    frmPanier::instance()->Folder()->AddDocument(main->GetDoc(Ocean), -1);
    // A printer that cannot write its file.
    printTo(out.filePath(QStringLiteral("absent/dossier/sortie.pdf")));
    // The archive run shows another document in the viewer; the error must still put back the
    // article and its scroll.
    main->parts().print.PrintExport(PrintPart::ArchiveTexts, QString());
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(main->mvArticle->Context(), context);
    EXPECT_EQ(main->mvArticle->ScrollY(), y);
    EXPECT_TRUE(main->mvArticle->ScrollingPane()->toPlainText().contains(
        QStringLiteral("Un volcan est un endroit")));
    // The wait cursor is removed even though the run ended by an error.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
