// Printing and export as a reader does them, on the real main window over the sample base:
// a sentence of the article selected with the mouse printed through "Impression" to a PDF,
// the whole article exported through "Exportation" to an RTF file, and a second export that
// fails leaving the first file as it was.
#include "controls/tlmradio.h"
#include "controls/tlmsimplebutton.h"
#include "docview/printdialogs.h"
#include "docview/printexport.h"
#include "docview/printreadback.h"
#include "mainfixture.h"
#include "outside/graph/graphview.h"
#include "support/testing.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

using namespace mainwindow_test;
using namespace printexport_test;
using testing_support::pdfImageCount;
using testing_support::pdfPageCount;
using testing_support::pdfText;
using testing_support::pdfTitle;

namespace {

constexpr qint32 Volcano = 2001;

// The reader's sentence and the paragraph after it.
const QString kSentence = QStringLiteral(
    "Sous nos pieds, à quelques dizaines de kilomètres, la chaleur suffit à fondre une partie "
    "des roches.");
const QString kNextParagraph = QStringLiteral("La plupart des volcans");

class PrintByHand : public WithSampleMainWindow {
protected:
    void search(const QString& text) {
        main->txtSearch->setFocus();
        main->txtSearch->setText(text);
        QTest::keyClick(main->txtSearch, Qt::Key_Return);
    }
    // Drags the mouse over the text from the start of first to the end of last, in the
    // scrolling pane's viewport, as a reader selects.
    void dragOver(const QString& first, const QString& last) {
        outside::MvPane* pane = main->mvArticle->ScrollingPane();
        const QString plain = pane->toPlainText();
        const int from = plain.indexOf(first);
        const int to = plain.indexOf(last, from) + static_cast<int>(last.size());
        ASSERT_GE(from, 0);
        QTextCursor c(pane->document());
        c.setPosition(from);
        pane->setTextCursor(c);
        pane->ensureCursorVisible();
        const auto pointAt = [&](int position) {
            QTextCursor at(pane->document());
            at.setPosition(position);
            const QRect r = pane->cursorRect(at);
            return QPoint(r.left() + 1, r.center().y());
        };
        QWidget* viewport = pane->viewport();
        const QPoint start = pointAt(from);
        const QPoint end = pointAt(to);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, (start + end) / 2);
        QTest::mouseMove(viewport, end);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    }
    static void click(QWidget* w) { mainwindow_test::clickShown(w, w->rect().center()); }
    // "Outils", "Exporter", then "totalité" clicked and "Exporter" with file chosen; false
    // when "totalité" was not offered.
    bool exportWholeByTheMenu(const QString& file) {
        files.saveAnswer = file;
        bool offered = false;
        host::ScriptedModalRunner exporting([&](QWidget* w) {
            if (auto* dialog = qobject_cast<frmExport*>(w)) {
                dialog->show();
                QApplication::setActiveWindow(dialog);
                offered = dialog->optExport[3]->Enabled();
                if (offered) {
                    clickShown(dialog->optExport[3]);
                    clickShown(dialog->cmdExport);
                }
                return 1;
            }
            return runner.run(w);
        });
        host::ServiceOverride<host::ModalRunner> use(exporting);
        chooseMenuRow(main, main->cmdTool, main->ppTool, 1);
        return offered;
    }
    // "Imprimer", then "Imprimer" in the print dialog as it opens, the program's printer
    // pointed at file; messages holds what this print said.
    void printTo(const QString& file) {
        setup.pdfFile = file;
        messages.clear();
        host::ScriptedModalRunner printing([&](QWidget* w) {
            if (auto* dialog = qobject_cast<frmPrint*>(w)) {
                dialog->show();
                QApplication::setActiveWindow(dialog);
                click(dialog->cmdPrint);
                return 1;
            }
            return runner.run(w);
        });
        host::ServiceOverride<host::ModalRunner> use(printing);
        if (main->frmNavig[0]->isVisible())
            QTest::keyClick(main, Qt::Key_F9);
        click(main->cmdPrint);
    }

    QTemporaryDir out;
    host::PdfPrintSetup setup;
    host::ServiceOverride<host::PrintSetup> useSetup{setup};
    host::ScriptedFileDialogs files;
    host::ServiceOverride<host::FileDialogs> useFiles{files};
};

TEST_F(PrintByHand, SelectedSentenceToPdfThenWholeArticleToRtf) {
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    dragOver(QStringLiteral("Sous nos pieds"), QStringLiteral("partie des roches."));
    ASSERT_EQ(main->mvArticle->SelectedText(), kSentence);
    const QString context = main->mvArticle->Context();
    const qint32 y = main->mvArticle->ScrollY();

    // "Imprimer": "Impression" with "Sélection seulement" chosen, printed to a PDF.
    setup.pdfFile = out.filePath(QStringLiteral("selection.pdf"));
    bool preselected = false;
    QString shown;
    host::ScriptedModalRunner printing([&](QWidget* w) {
        shown = w->windowTitle();
        if (auto* dialog = qobject_cast<frmPrint*>(w)) {
            dialog->show();
            QApplication::setActiveWindow(dialog);
            preselected = dialog->optPrint[2]->Value();
            click(dialog->cmdPrint);
        }
        return 1;
    });
    {
        host::ServiceOverride<host::ModalRunner> use(printing);
        // "Imprimer" shares its place with the navigator's header: closed, it shows.
        if (main->frmNavig[0]->isVisible())
            QTest::keyClick(main, Qt::Key_F9);
        click(main->cmdPrint);
    }
    EXPECT_EQ(shown, QStringLiteral("Impression"));
    EXPECT_TRUE(preselected);
    EXPECT_EQ(setup.count, 1);
    const QString printed = pdfText(setup.pdfFile).simplified();
    EXPECT_TRUE(printed.contains(kSentence)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(kNextParagraph)) << printed.toStdString();
    // The article shows where it was.
    EXPECT_EQ(main->DocumentID(), Volcano);
    EXPECT_EQ(main->mvArticle->Context(), context);
    EXPECT_EQ(main->mvArticle->ScrollY(), y);

    // "Exportation" as the tool menu opens it, "totalité", a file chosen.
    const QString file = out.filePath(QStringLiteral("volcan.rtf"));
    files.saveAnswer = file;
    host::ScriptedModalRunner exporting([&](QWidget* w) {
        if (auto* dialog = qobject_cast<frmExport*>(w)) {
            dialog->show();
            QApplication::setActiveWindow(dialog);
            click(dialog->optExport[3]);
            EXPECT_TRUE(dialog->optExport[3]->Value());
            click(dialog->cmdExport);
            return 1;
        }
        return runner.run(w);
    });
    {
        host::ServiceOverride<host::ModalRunner> use(exporting);
        frmExport::Open(&main->parts().print);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const QString exported = rtfText(file);
    EXPECT_TRUE(exported.startsWith(QStringLiteral("Volcan"))) << exported.toStdString();
    for (const QString& part :
         {QStringLiteral("Un volcan est un endroit"), kNextParagraph,
          QStringLiteral("Surveiller les volcans"), QStringLiteral("Bastien")})
        EXPECT_TRUE(exported.contains(part)) << part.toStdString();
    const QByteArray first = fileBytes(file);
    ASSERT_FALSE(first.isEmpty());

    // The same export again, on a disk that is full: the first file stays.
    {
        testing_support::FileSizeLimit full(first.size() / 2);
        host::ServiceOverride<host::ModalRunner> use(exporting);
        frmExport::Open(&main->parts().print);
    }
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(fileBytes(file), first);
}

// « Volcan » exported whole by the tool menu keeps what the page shows: its table as a
// table, its bulleted list as a list, and its note call raised, the note's text with it as
// a footnote.
TEST_F(PrintByHand, TheExportedArticleKeepsItsTableItsListAndItsNote) {
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    const QString file = out.filePath(QStringLiteral("structure.rtf"));
    ASSERT_TRUE(exportWholeByTheMenu(file));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const QByteArray rtf = fileBytes(file);
    const QString note = QStringLiteral(
        "1. Les Romains plaçaient volontiers la forge de Vulcain sous une montagne qui fume : "
        "le feu de la terre était celui de son atelier.");
    EXPECT_EQ(rtf.count("{\\footnote"), 1) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(outside::rtfEscape(QStringLiteral("Les Romains plaçaient"))));

    QTextDocument back;
    QStringList footnotes;
    outside::readRtf(rtf, back, &footnotes);
    QList<QStringList> rows;
    QStringList items;
    const QTextTable* table = nullptr;
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next()) {
        if (const QTextTable* t = QTextCursor(b).currentTable())
            table = table ? table : t;
        if (b.textList() && b.textList()->format().style() == QTextListFormat::ListDisc)
            items << b.text();
    }
    ASSERT_NE(table, nullptr) << back.toPlainText().toStdString();
    for (int r = 0; r < table->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columns(); ++c)
            row << table->cellAt(r, c).firstCursorPosition().block().text();
        rows << row;
    }
    EXPECT_EQ(rows, (QList<QStringList>{{QStringLiteral("Éruption"), QStringLiteral("Lave"),
                                         QStringLiteral("Ce que l'on voit")},
                                        {QStringLiteral("Effusive"), QStringLiteral("fluide"),
                                         QStringLiteral("fontaines et coulées de lave")},
                                        {QStringLiteral("Explosive"), QStringLiteral("visqueuse"),
                                         QStringLiteral("panache de cendres, nuées brûlantes")}}));
    EXPECT_EQ(items, QStringList({QStringLiteral("les sismomètres écoutent les craquements de "
                                                 "la roche ;"),
                                  QStringLiteral("les satellites repèrent les déformations du "
                                                 "relief ;"),
                                  QStringLiteral("les capteurs de gaz suivent le souffle du "
                                                 "volcan.")}));
    // The call right after « forge », raised and not underlined, and its note.
    const QTextCursor call = back.find(QStringLiteral("forge1"));
    ASSERT_FALSE(call.isNull()) << back.toPlainText().toStdString();
    QTextCursor one(&back);
    one.setPosition(call.selectionEnd());
    EXPECT_EQ(one.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_FALSE(one.charFormat().fontUnderline());
    EXPECT_EQ(footnotes, QStringList({note}));
}

// What goes out is named by its title: the print dialog is handed it (a print to a file
// proposes it, and the PDF carries it as its title), and the export's save dialog proposes
// it as the file's name, for the article as for the archive; never « print.pdf » or nothing.
TEST_F(PrintByHand, ThePdfAndTheFilesAreNamedByWhatGoesOut) {
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    printTo(out.filePath(QStringLiteral("article.pdf")));
    EXPECT_EQ(setup.count, 1);
    EXPECT_EQ(setup.docName.toStdString(), "Volcan");
    EXPECT_EQ(pdfTitle(setup.pdfFile).toStdString(), "Volcan");

    // "Exportation", "totalité": the save dialog proposes the title, where the PDF went.
    files.saveAnswer = out.filePath(QStringLiteral("choisi.rtf"));
    const auto exportChoosing = [&](int option) {
        host::ScriptedModalRunner exporting([&](QWidget* w) {
            if (auto* dialog = qobject_cast<frmExport*>(w)) {
                dialog->show();
                QApplication::setActiveWindow(dialog);
                click(dialog->optExport[size_t(option)]);
                click(dialog->cmdExport);
                return 1;
            }
            return runner.run(w);
        });
        host::ServiceOverride<host::ModalRunner> use(exporting);
        frmExport::Open(&main->parts().print);
    };
    exportChoosing(3);
    EXPECT_EQ(files.proposedPath.toStdString(), out.filePath("Volcan.rtf").toStdString());
    EXPECT_TRUE(QFileInfo::exists(files.saveAnswer));

    // The result list, « Liste », to a text file: named by the list's caption, which its
    // first line writes the French way, a space before the colon.
    files.saveAnswer = out.filePath(QStringLiteral("liste.txt"));
    exportChoosing(1);
    const QString caption = main->DocList()->Caption();
    EXPECT_TRUE(
        caption.startsWith(QStringLiteral("Liste des résultats correspondant à la requête : ")))
        << caption.toStdString();
    EXPECT_EQ(files.proposedPath, out.filePath(host::fileNameOf(caption) + QStringLiteral(".txt")));
    EXPECT_FALSE(QFileInfo(files.proposedPath).fileName().contains(QLatin1Char(':')));
    EXPECT_EQ(QString::fromUtf8(fileBytes(files.saveAnswer)).section(QLatin1Char('\n'), 0, 0),
              caption);
}

// Two prints to a file of two documents in one run, through the printer's own dialog: each
// proposes what it prints, where the first went, so that accepting the second writes its
// own file beside the first and never replaces it; the export then starts there too.
TEST_F(PrintByHand, EachPrintToAFileProposesWhatItPrintsWhereTheLastWent) {
    host::PrintSetup real;
    host::ServiceOverride<host::PrintSetup> useReal(real);
    // "Imprimer", "Imprimer" in « Impression », then the printer's dialog: printing to a
    // file, what it proposes read, typed over with typed when there is one, confirmed.
    QString proposed;
    const auto printAccepting = [&](const QString& typed) {
        proposed.clear();
        messages.clear();
        host::ScriptedModalRunner printing([&](QWidget* w) {
            if (auto* dialog = qobject_cast<frmPrint*>(w)) {
                dialog->show();
                QApplication::setActiveWindow(dialog);
                click(dialog->cmdPrint);
                return 1;
            }
            if (auto* printer = qobject_cast<QPrintDialog*>(w)) {
                // Shown, it lists the file among its printers.
                printer->show();
                auto* printers = printer->findChild<QComboBox*>(QStringLiteral("printers"));
                auto* field = printer->findChild<QLineEdit*>(QStringLiteral("filename"));
                if (!printers || !field) {
                    ADD_FAILURE() << "the printer's dialog has no file to print to";
                    return int(QDialog::Rejected);
                }
                // « Imprimer dans un fichier (PDF) », the last printer of the list.
                printers->setCurrentIndex(printers->count() - 1);
                proposed = field->text();
                if (!typed.isEmpty())
                    field->setText(typed);
                printer->accept();
                return printer->result();
            }
            return runner.run(w);
        });
        host::ServiceOverride<host::ModalRunner> use(printing);
        if (main->frmNavig[0]->isVisible())
            QTest::keyClick(main, Qt::Key_F9);
        click(main->cmdPrint);
    };

    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    const QString volcano = out.filePath(QStringLiteral("Volcan.pdf"));
    printAccepting(volcano);
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Volcan.pdf"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(pdfText(volcano).contains(QStringLiteral("Un volcan est un endroit")));

    if (main->frmNavig[0]->isHidden())
        QTest::keyClick(main, Qt::Key_F9);
    clickResultRow(main, QStringLiteral("Coulée de lave"));
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Coulée de lave"));
    printAccepting(QString());
    const QString lava = out.filePath(QStringLiteral("Coulée de lave.pdf"));
    EXPECT_EQ(proposed.toStdString(), lava.toStdString());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pdfImageCount(lava), 1);
    EXPECT_TRUE(pdfText(volcano).contains(QStringLiteral("Un volcan est un endroit")));
    EXPECT_EQ(pdfImageCount(volcano), 0);

    // "Exportation" of the result list, the one part a photograph offers: in that folder.
    files.saveAnswer = out.filePath(QStringLiteral("liste.txt"));
    host::ScriptedModalRunner exporting([&](QWidget* w) {
        if (auto* dialog = qobject_cast<frmExport*>(w)) {
            dialog->show();
            QApplication::setActiveWindow(dialog);
            click(dialog->cmdExport);
            return 1;
        }
        return runner.run(w);
    });
    {
        host::ServiceOverride<host::ModalRunner> use(exporting);
        chooseMenuRow(main, main->cmdTool, main->ppTool, 1);
    }
    EXPECT_EQ(QFileInfo(files.proposedPath).absolutePath(),
              QFileInfo(out.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(files.saveAnswer));
}

// « Coulée de lave » alone in the archive: "Exportation" and "Impression" offer its list and
// not its texts, of which it has none; « Volcan » filed too, they are offered.
TEST_F(PrintByHand, AnArchiveOfAPictureAloneOffersNoTexts) {
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickResultRow(main, QStringLiteral("Coulée de lave"));
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Coulée de lave"));
    // The add button of an article's band or of a medium's.
    const auto clickAdd = [&] {
        tlmSimpleButton* add =
            main->cmdPanierAdd[0]->isVisible() ? main->cmdPanierAdd[0] : main->cmdPanierAdd[1];
        ASSERT_TRUE(add->isVisible() && add->isEnabled());
        clickShown(add, add->rect().center());
    };
    clickAdd();
    // What "Outils" › "Exporter" and "Imprimer" offer of the archive: its list, its texts.
    const auto offered = [&] {
        QList<bool> out;
        host::ScriptedModalRunner looking([&](QWidget* w) {
            if (auto* d = qobject_cast<frmExport*>(w)) {
                d->show();
                out << d->optExport[6]->Enabled() << d->optExport[7]->Enabled();
                clickShown(d->cmdCancel);
                return 1;
            }
            if (auto* d = qobject_cast<frmPrint*>(w)) {
                d->show();
                out << d->optPrint[6]->Enabled() << d->optPrint[7]->Enabled();
                clickShown(d->cmdCancel);
                return 1;
            }
            return runner.run(w);
        });
        host::ServiceOverride<host::ModalRunner> use(looking);
        chooseMenuRow(main, main->cmdTool, main->ppTool, 1);
        if (main->frmNavig[0]->isVisible())
            QTest::keyClick(main, Qt::Key_F9);
        click(main->cmdPrint);
        return out;
    };
    EXPECT_EQ(offered(), (QList<bool>{true, false, true, false}));
    EXPECT_TRUE(files.asked.isEmpty()) << files.asked.join('|').toStdString();

    if (main->frmNavig[0]->isHidden())
        QTest::keyClick(main, Qt::Key_F9);
    clickResultRow(main, QStringLiteral("Volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickAdd();
    EXPECT_EQ(offered(), (QList<bool>{true, true, true, true}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// « Volcan » printed by « Imprimer »: its note call « forge1 » has its note on paper, once,
// after the text.
TEST_F(PrintByHand, ThePrintedArticleHasItsNote) {
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    printTo(out.filePath(QStringLiteral("volcan.pdf")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const QString text = pdfText(setup.pdfFile).simplified();
    const QString note = QStringLiteral(
        "1. Les Romains plaçaient volontiers la forge de Vulcain sous une montagne qui fume : "
        "le feu de la terre était celui de son atelier.");
    EXPECT_EQ(text.count(note), 1) << text.toStdString();
    EXPECT_GT(text.indexOf(note), text.indexOf(QStringLiteral("Surveiller les volcans")))
        << text.toStdString();
}

// "Exportation" put away with Ctrl+W and opened again over a photograph offers what the
// window shows now: the article's "totalité" is no longer there to choose, the result list
// is chosen in its place, and nothing is written in the name of the article shown before.
TEST_F(PrintByHand, AnExportReopenedAfterCtrlWOffersWhatTheWindowShowsNow) {
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    QMap<int, bool> offered;
    // "Outils", "Exporter": what the dialog offers as it comes up, then act in it.
    const auto openExportation = [&](const std::function<void(frmExport*)>& act) {
        host::ScriptedModalRunner exporting([&](QWidget* w) {
            if (auto* d = qobject_cast<frmExport*>(w)) {
                d->show();
                QApplication::setActiveWindow(d);
                offered.clear();
                for (int k : {1, 2, 3, 6, 7, 10})
                    offered[k] = d->optExport[size_t(k)]->Enabled();
                act(d);
                return 1;
            }
            return runner.run(w);
        });
        host::ServiceOverride<host::ModalRunner> use(exporting);
        chooseMenuRow(main, main->cmdTool, main->ppTool, 1);
    };
    openExportation([&](frmExport* d) {
        EXPECT_TRUE(d->optExport[3]->Value());
        QTest::keyClick(d, Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(offered[3]);

    // A photograph, then "Exportation" again: "totalité" clicked, "Exporter".
    search(QStringLiteral("coulée"));
    if (main->Document()->Title() != QStringLiteral("Coulée de lave"))
        clickResultRow(main, QStringLiteral("Coulée de lave"));
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Coulée de lave"));
    const QString file = out.filePath(QStringLiteral("coulee.rtf"));
    files.saveAnswer = file;
    bool chosen = true;
    bool listChosen = false;
    openExportation([&](frmExport* d) {
        clickShown(d->optExport[3]);
        chosen = d->optExport[3]->Value();
        listChosen = d->optExport[1]->Value();
        clickShown(d->cmdCancel);
    });
    EXPECT_EQ(
        offered,
        (QMap<int, bool>{{1, true}, {2, false}, {3, false}, {6, false}, {7, false}, {10, false}}));
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(listChosen);
    EXPECT_TRUE(files.asked.isEmpty()) << files.asked.join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(file)) << rtfText(file).toStdString();
    EXPECT_EQ(main->Document()->Title(), QStringLiteral("Coulée de lave"));
}

// A photograph opened from the result list: "Outils", "Exporter" offers the list alone and
// chooses it, so that "Exporter" is usable and writes the list.
TEST_F(PrintByHand, OnAPhotographExporterWritesTheResultListItOffers) {
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    const QStringList titles = resultTitles(main);
    clickResultRow(main, QStringLiteral("Coulée de lave"));
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Coulée de lave"));
    const QString file = out.filePath(QStringLiteral("liste.txt"));
    files.saveAnswer = file;
    QList<int> offered, chosen;
    bool usable = false;
    bool stayed = true;
    host::ScriptedModalRunner exporting([&](QWidget* w) {
        if (auto* d = qobject_cast<frmExport*>(w)) {
            d->show();
            QApplication::setActiveWindow(d);
            for (int k : {1, 2, 3, 6, 7, 10}) {
                if (d->optExport[size_t(k)]->Enabled())
                    offered << k;
                if (d->optExport[size_t(k)]->Value())
                    chosen << k;
            }
            usable = d->cmdExport->Enabled();
            const QPointer<frmExport> dialog(d);
            clickShown(d->cmdExport);
            stayed = dialog && dialog->isVisible();
            if (stayed)
                clickShown(dialog->cmdCancel);
            return 1;
        }
        return runner.run(w);
    });
    {
        host::ServiceOverride<host::ModalRunner> use(exporting);
        // "Exporter", the second row of "Outils".
        chooseMenuRow(main, main->cmdTool, main->ppTool, 1);
    }
    EXPECT_EQ(offered, QList<int>{1});
    EXPECT_EQ(chosen, QList<int>{1});
    EXPECT_TRUE(usable);
    EXPECT_FALSE(stayed);
    EXPECT_EQ(files.defaultSuffix, QStringLiteral("txt"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString text = QString::fromUtf8(written.readAll());
    for (const QString& title : titles)
        EXPECT_TRUE(text.contains(title)) << title.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Un volcan est un endroit")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// "Imprimer" on a file name where a pipe stands says so once, at once, and never waits for
// a reader; the pipe stays as it was.
TEST_F(PrintByHand, PrintingToAPipeIsSaidAtOnceAndLeavesIt) {
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    const QString pipe = out.filePath(QStringLiteral("tube.pdf"));
    ASSERT_TRUE(testing_support::makeFifo(pipe));
    {
        testing_support::FifoWatchdog watchdog({pipe}, 20000, true);
        printTo(pipe);
        EXPECT_FALSE(watchdog.fired()) << "the print waited on the pipe";
    }
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("(105) Impossible d'écrire le fichier : ") + pipe});
    EXPECT_FALSE(QFileInfo(pipe).isFile());

    // The next print to a file goes through as usual.
    const QString file = out.filePath(QStringLiteral("volcan.pdf"));
    printTo(file);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pdfText(file).contains(QStringLiteral("Volcan")));
    EXPECT_EQ(main->DocumentID(), Volcano);
}

// A print to a file cut short by a full disc says so once and keeps the old file; the next
// print to a file that can be written goes through whole, without a word.
TEST_F(PrintByHand, APrintCutShortByAFullDiscLeavesTheNextOneWhole) {
    search(QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    const QString first = out.filePath(QStringLiteral("volcan.pdf"));
    printTo(first);
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const QByteArray whole = fileBytes(first);
    ASSERT_GT(whole.size(), 1000);
    const QString text = pdfText(first);
    ASSERT_TRUE(text.contains(QStringLiteral("Surveiller les volcans"))) << text.toStdString();

    {
        testing_support::FileSizeLimit full(static_cast<unsigned long long>(whole.size()) / 2);
        printTo(first);
    }
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("(105) Impossible d'écrire le fichier : ") + first});
    EXPECT_EQ(fileBytes(first), whole);

    const QString second = out.filePath(QStringLiteral("encore.pdf"));
    printTo(second);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pdfText(second).toStdString(), text.toStdString());
    EXPECT_EQ(pdfPageCount(second), pdfPageCount(first));
    EXPECT_EQ(main->DocumentID(), Volcano);
}

// The links graph makes a clicked node the current document without showing its text: what
// is printed or exported then is that node's own text under its own title, or the graph
// itself.
TEST_F(PrintByHand, AfterAClickInTheGraphTheNodeIsWhatGoesOut) {
    // From "volcan": the link to the volcanoes' corner, its graph, and a click on "Océan".
    outside::GraphView* graph = main->qzGraph;
    const auto toTheOceanNode = [&] {
        search(QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), Volcano);
        clickArticleLink(main, QStringLiteral("le coin des volcans"));
        ASSERT_EQ(main->Document()->Title(), QStringLiteral("Le coin des volcans"));
        clickMovieZone(main->swfAMP, QStringLiteral("qz:atl?doc=340"));
        ASSERT_EQ(main->Document()->Title(), QStringLiteral("Autour des volcans"));
        int ocean = -1;
        for (int i = 0; i < graph->nodeCount(); ++i)
            if (graph->nodeDocument(i)->Title() == QStringLiteral("Océan"))
                ocean = i;
        ASSERT_GE(ocean, 0);
        clickShown(graph, graph->nodeRect(ocean).center());
        ASSERT_EQ(main->Document()->Title(), QStringLiteral("Océan"));
    };

    // Ctrl+P, then the option `kind` clicked and "Imprimer" in the dialog.
    QMap<int, bool> offered;
    const auto printWith = [&](int kind, const QString& pdf) {
        setup.pdfFile = out.filePath(pdf);
        host::ScriptedModalRunner printing([&](QWidget* w) {
            if (auto* dialog = qobject_cast<frmPrint*>(w)) {
                dialog->show();
                QApplication::setActiveWindow(dialog);
                for (int k : {2, 3, 4})
                    offered[k] = dialog->optPrint[size_t(k)]->Enabled();
                if (dialog->optPrint[size_t(kind)]->Enabled()) {
                    clickShown(dialog->optPrint[size_t(kind)]);
                    clickShown(dialog->cmdPrint);
                }
                return 1;
            }
            return runner.run(w);
        });
        host::ServiceOverride<host::ModalRunner> use(printing);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : main.data();
        QTest::keyPress(focus, Qt::Key_P, Qt::ControlModifier);
        QTest::keyRelease(focus, Qt::Key_P, Qt::ControlModifier);
    };

    // "Outils", "Exporter", then "totalité" clicked and "Exporter" with a file chosen.
    const auto exportWhole = [&](const QString& rtf) {
        offered[3] = exportWholeByTheMenu(out.filePath(rtf));
    };

    // The node's text under its title, printed (with its credit line) and exported alike,
    // each from the road, while the hidden viewer holds the article shown before the graph.
    const struct {
        const char* side;
        std::function<QString()> goOut;
        bool credit;
    } sides[] = {
        {"print",
         [&] {
             printWith(3, QStringLiteral("ocean.pdf"));
             EXPECT_TRUE(offered[4]) << "the graph";
             EXPECT_FALSE(offered[2]);
             EXPECT_EQ(setup.count, 1);
             return pdfText(setup.pdfFile).simplified();
         },
         true},
        {"export",
         [&] {
             exportWhole(QStringLiteral("ocean.rtf"));
             return rtfText(files.saveAnswer).simplified();
         },
         false},
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(side.side);
        toTheOceanNode();
        if (HasFatalFailure())
            return;
        const QString text = side.goOut();
        EXPECT_TRUE(offered[3]);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Océan"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Les océans couvrent"))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Texte : Inès Marchal")), side.credit)
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Un volcan est un endroit")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Claire Dumontel"))) << text.toStdString();
    }

    printWith(4, QStringLiteral("graphe.pdf"));
    ASSERT_EQ(setup.count, 2);
    EXPECT_EQ(pdfImageCount(setup.pdfFile), 1);
    EXPECT_TRUE(pdfText(setup.pdfFile).contains(QStringLiteral("Océan")));

    // The graph page stays as it was, on its node.
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(graph->Caption(), QStringLiteral("Océan"));
    EXPECT_EQ(main->Document()->Title(), QStringLiteral("Océan"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

} // namespace
