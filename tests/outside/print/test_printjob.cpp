// The print job on a real viewer over a small base, printed to PDF files read back with
// poppler's tools: what a page holds, where pages break, pictures and widgets, errors.
#include "../library/smallbase.h"
#include "../test_textengine_base.h"
#include "outside/graph/graphview.h"
#include "outside/library/errors.h"
#include "outside/print/printjob.h"
#include "outside/textengine/medview.h"
#include "printfixture.h"

#include "host/error.h"
#include "host/services.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <unistd.h>

using namespace outside;
using testing_support::pdfImageCount;
using testing_support::pdfPageCount;
using testing_support::pdfText;
using textengine_test::OneTopicBase;
using textengine_test::SmallBase;

namespace {

const QString kCredit = QStringLiteral("Texte : équipe des volcans");

// The heading pane's "Le volcan", not the body's "Le volcan numéro ...".
const QRegularExpression kHeading(QStringLiteral("Le volcan(?! numéro)"));

// The text of each page of a PDF, in order.
QStringList pagesOf(const QString& pdf) {
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Spaces and line ends as pdftotext happens to place them do not matter.
QString flat(const QString& s) {
    return s.simplified();
}

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(out.dir.isValid());
        view.resize(400, 300);
        view.show();
        view.setTitlePath(base.path());
        view.ShowContext(QStringLiteral("0x0000A000"));
    }
    QString pdf() const { return out.file(); }
    void printShown(const QString& title, const PrintObject& object = {}) {
        PrintJob job;
        job.PrintDocument(view.NonScrollingPane(), view.ScrollingPane(), object, &printer,
                          QString(), title, kCredit);
    }

    print_test::PdfOutput out;
    QPrinter& printer = out.printer;
    SmallBase base;
    Medview view;
};

} // namespace

TEST_F(PrintJobTest, TopicPrintsHeaderHeadingBodyCreditAndPageNumberAsText) {
    printShown(QStringLiteral("Volcan (article)"));
    const QStringList pages = pagesOf(pdf());
    ASSERT_GE(pages.size(), 1);
    const QString first = flat(pages.first());
    const qsizetype title = first.indexOf("Volcan (article)");
    const qsizetype heading = first.indexOf(kHeading);
    const qsizetype body = first.indexOf("Section 0");
    EXPECT_GE(title, 0) << first.toStdString();
    EXPECT_GT(heading, title);
    EXPECT_GT(body, heading);
    EXPECT_TRUE(first.contains("Le volcan numéro 0 gronde sous la plaine, ligne 0."));
    EXPECT_TRUE(first.contains(kCredit));
    EXPECT_TRUE(first.contains("Page 1"));
    // Every page carries the title, the credit line and its own number.
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains("Volcan (article)")) << i;
        EXPECT_TRUE(flat(pages[i]).contains(kCredit)) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1").arg(i + 1))) << i;
    }
    EXPECT_TRUE(
        flat(pages.join(' ')).contains("Le volcan numéro 4 gronde sous la plaine, ligne 11."));
}

TEST_F(PrintJobTest, PrintingLeavesTheViewerAsItWas) {
    view.ShowContext(QStringLiteral("0x0000A003"));
    const int scroll = view.ScrollingPane()->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);
    const int bodyRevision = view.ScrollingPane()->document()->revision();
    const QString bodyText = view.ScrollingPane()->document()->toPlainText();
    const qreal width = view.ScrollingPane()->document()->textWidth();
    printShown(QStringLiteral("Volcan"));
    EXPECT_EQ(view.ScrollingPane()->verticalScrollBar()->value(), scroll);
    EXPECT_EQ(view.ScrollingPane()->document()->revision(), bodyRevision);
    EXPECT_EQ(view.ScrollingPane()->document()->toPlainText(), bodyText);
    EXPECT_EQ(view.ScrollingPane()->document()->textWidth(), width);
    EXPECT_FALSE(view.HasSelection());
}

TEST_F(PrintJobTest, OnlyTheScrollingPanesSelectionIsPrinted) {
    QTextDocument* body = view.ScrollingPane()->document();
    QTextCursor c = body->find(QStringLiteral("Figure du cratère."));
    ASSERT_FALSE(c.isNull());
    view.ScrollingPane()->setTextCursor(c);
    printShown(QStringLiteral("Volcan"));
    const QString text = flat(pdfText(pdf()));
    EXPECT_TRUE(text.contains("Figure du cratère.")) << text.toStdString();
    EXPECT_FALSE(text.contains(kHeading)); // the heading goes with the whole topic only
    EXPECT_FALSE(text.contains("Section"));
    EXPECT_FALSE(text.contains("gronde"));
    EXPECT_TRUE(text.contains(kCredit));
    EXPECT_EQ(pdfPageCount(pdf()), 1);
    // The selection is still the reader's.
    EXPECT_EQ(view.SelectedText(), QStringLiteral("Figure du cratère."));
}

TEST_F(PrintJobTest, NullPanesAreNotPrintedAndNothingMakesNoPage) {
    {
        PrintJob job;
        job.PrintDocument(nullptr, view.ScrollingPane(), {}, &printer, QString(), QString(),
                          kCredit);
    }
    const QString text = flat(pdfText(pdf()));
    EXPECT_TRUE(text.contains("Section 0"));
    EXPECT_FALSE(text.contains(kHeading));

    // No pane, no picture: no job, so not even a blank sheet.
    QFile::remove(pdf());
    PrintJob job;
    job.PrintDocument(nullptr, nullptr, {}, &printer, QString(), QStringLiteral("Titre"), kCredit);
    EXPECT_FALSE(QFile::exists(pdf()));
    // A topic that is empty prints nothing either (document 11's heading pane is empty).
    view.ShowContext(QStringLiteral("0x0000B000"));
    job.PrintDocument(view.NonScrollingPane(), nullptr, {}, &printer, QString(),
                      QStringLiteral("Titre"), kCredit);
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintJobTest, TopicsOfOneJobFollowEachOtherUnlessANewPageComesBetween) {
    const auto printTwo = [&](bool newPage) {
        PrintJob job;
        job.BeginJob(&printer, QStringLiteral("PDF"));
        view.ShowContext(QStringLiteral("0x0000A000"));
        job.PrintTopic(view.NonScrollingPane(), view.ScrollingPane(), {}, QStringLiteral("Volcan"),
                       kCredit);
        if (newPage)
            job.NewPage();
        view.ShowContext(QStringLiteral("0x0000B000"));
        job.PrintTopic(view.NonScrollingPane(), view.ScrollingPane(), {}, QString(), kCredit);
        job.NewPage(); // a break at the very end leaves no blank page
        job.EndJob();
        return pagesOf(pdf());
    };
    const QStringList together = printTwo(false);
    ASSERT_FALSE(together.isEmpty());
    // The first topic's note follows its text, then the second topic.
    EXPECT_TRUE(
        flat(together.last()).contains("ligne 11. Première note. Un autre texte, sans sommaire."))
        << together.last().toStdString();

    const QStringList apart = printTwo(true);
    ASSERT_EQ(apart.size(), together.size() + 1);
    EXPECT_EQ(pdfPageCount(pdf()), apart.size());
    const QString last = flat(apart.last());
    EXPECT_TRUE(last.contains("Un autre texte, sans sommaire."));
    EXPECT_FALSE(last.contains("gronde"));
    EXPECT_FALSE(last.contains("Volcan")); // the second topic has no title header
    EXPECT_TRUE(last.contains(QStringLiteral("Page %1").arg(apart.size())));
    EXPECT_TRUE(flat(apart[apart.size() - 2]).contains("ligne 11."));
}

TEST_F(PrintJobTest, AnOpenJobIsEndedWithItsObject) {
    {
        PrintJob job;
        job.BeginJob(&printer, QString());
        job.PrintTopic(nullptr, view.ScrollingPane(), {}, QStringLiteral("Volcan"), kCredit);
    }
    EXPECT_TRUE(flat(pdfText(pdf())).contains("Section 4"));
}

TEST_F(PrintJobTest, APictureObjectIsOnePictureAboveTheTopic) {
    QImage photo(300, 200, QImage::Format_ARGB32);
    photo.fill(QColor(200, 40, 10, 128)); // half transparent: still one picture on paper
    PrintObject object;
    object.picture = photo;
    printShown(QStringLiteral("Coulée"), object);
    EXPECT_EQ(pdfImageCount(pdf()), 1);
    EXPECT_TRUE(flat(pdfText(pdf())).contains("Section 0"));

    // A picture alone is a page too.
    PrintJob job;
    job.PrintDocument(nullptr, nullptr, object, &printer, QString(), QString(), QString());
    EXPECT_EQ(pdfImageCount(pdf()), 1);
    EXPECT_EQ(pdfPageCount(pdf()), 1);
}

TEST_F(PrintJobTest, AWidgetObjectIsPrintedAsItStands) {
    QLabel label(QStringLiteral("Carte géologique"));
    label.resize(240, 160);
    label.setAutoFillBackground(true);
    QPalette p = label.palette();
    p.setColor(QPalette::Window, Qt::yellow);
    label.setPalette(p);
    GraphView graph;
    graph.resize(320, 200);
    graph.show();
    const struct {
        const char* name;
        QWidget* widget;
    } cases[] = {{"label", &label}, {"graph", &graph}};
    for (const auto& c : cases) {
        PrintObject object;
        object.widget = c.widget;
        printShown(QStringLiteral("Carte"), object);
        EXPECT_EQ(pdfImageCount(pdf()), 1) << c.name;
        EXPECT_TRUE(flat(pdfText(pdf())).contains("Section 0")) << c.name;
    }
}

TEST_F(PrintJobTest, ErrorsAreNumberedAndInFrench) {
    QPrinter nowhere(QPrinter::HighResolution);
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    const QString absent = out.dir.filePath(QStringLiteral("absent/dossier/page.pdf"));
    nowhere.setOutputFileName(absent);
    PrintJob job;
    try {
        job.BeginJob(&nowhere, QStringLiteral("Imprimante PDF"));
        ADD_FAILURE() << "an unopenable printer was opened";
    } catch (const host::Error& e) {
        EXPECT_EQ(e.code(), code::ArchiveFile);
        EXPECT_EQ(e.description(),
                  QStringLiteral("(105) Impossible d'écrire le fichier : ") + absent);
    }
    EXPECT_EQ(smallbase::codeOf([&] {
                  job.PrintDocument(nullptr, view.ScrollingPane(), {}, &nowhere, QString(),
                                    QString(), QString());
              }),
              code::ArchiveFile);
    // No job is open after a failed start.
    EXPECT_EQ(smallbase::codeOf(
                  [&] { job.PrintTopic(nullptr, view.ScrollingPane(), {}, QString(), QString()); }),
              code::InvalidArgument);
    EXPECT_EQ(smallbase::codeOf([&] { job.NewPage(); }), code::InvalidArgument);
    EXPECT_EQ(smallbase::codeOf([&] { job.EndJob(); }), 0);
}

// What stands at the file's name and cannot be replaced by a PDF, or a folder that takes
// no new file, is refused at once, before the printer would open it (a pipe would hold it
// until someone reads), and left as it was.
TEST_F(PrintJobTest, AFileThatCannotBeReplacedIsRefusedAtOnce) {
    const QDir dir(out.dir.path());
    ASSERT_TRUE(testing_support::makeFifo(dir.filePath(QStringLiteral("tube.pdf"))));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("dossier.pdf")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("tube.pdf")),
                            dir.filePath(QStringLiteral("lien-tube.pdf"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("dossier.pdf")),
                            dir.filePath(QStringLiteral("lien-dossier.pdf"))));
    QFile plain(dir.filePath(QStringLiteral("fichier")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(dir.mkdir(QStringLiteral("lecture")));
    QFile::setPermissions(dir.filePath(QStringLiteral("lecture")),
                          QFile::ReadOwner | QFile::ExeOwner);
    QStringList targets{QStringLiteral("tube.pdf"),        QStringLiteral("dossier.pdf"),
                        QStringLiteral("lien-tube.pdf"),   QStringLiteral("lien-dossier.pdf"),
                        QStringLiteral("absent/page.pdf"), QStringLiteral("fichier/page.pdf")};
    if (::geteuid() != 0) // the super-user writes in any folder
        targets << QStringLiteral("lecture/page.pdf");
    const auto before = testing_support::folderSnapshot(dir.path());
    testing_support::FifoWatchdog watchdog({dir.filePath(QStringLiteral("tube.pdf"))}, 20000, true);
    for (const QString& name : targets) {
        const QString path = dir.filePath(name);
        printer.setOutputFileName(path);
        EXPECT_EQ(smallbase::descriptionOf([&] { printShown(QStringLiteral("Volcan")); }),
                  QStringLiteral("(105) Impossible d'écrire le fichier : ") + path)
            << name.toStdString();
        EXPECT_EQ(printer.outputFileName(), path) << name.toStdString();
    }
    EXPECT_FALSE(watchdog.fired()) << "the printer waited on the pipe";
    EXPECT_EQ(testing_support::folderSnapshot(dir.path()), before);
}

// A print cut short by a full disc leaves the old file byte for byte and says so; a whole
// print replaces it and leaves nothing else in the folder; through a link to a regular
// file, the file is printed and the link stays.
TEST_F(PrintJobTest, AFileIsReplacedOnlyByAWholePrint) {
    printShown(QStringLiteral("Volcan"));
    QFile first(pdf());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray old = first.readAll();
    first.close();
    ASSERT_GT(old.size(), 1000);
    const auto before = testing_support::folderSnapshot(out.dir.path());

    QString said;
    {
        testing_support::FileSizeLimit full(old.size() / 2);
        said = smallbase::descriptionOf([&] { printShown(QStringLiteral("Autre titre")); });
    }
    EXPECT_EQ(said, QStringLiteral("(105) Impossible d'écrire le fichier : ") + pdf());
    EXPECT_EQ(testing_support::folderSnapshot(out.dir.path()), before);
    {
        testing_support::FileSizeLimit full(old.size() / 2);
        PrintJob job;
        job.BeginJob(&printer, QString());
        job.PrintTopic(nullptr, view.ScrollingPane(), {}, QStringLiteral("Autre titre"), kCredit);
        EXPECT_EQ(smallbase::codeOf([&] { job.EndJob(); }), code::ArchiveFile);
    }
    EXPECT_EQ(testing_support::folderSnapshot(out.dir.path()), before);

    const QString link = out.dir.filePath(QStringLiteral("lien.pdf"));
    ASSERT_TRUE(QFile::link(pdf(), link));
    printer.setOutputFileName(link);
    printShown(QStringLiteral("Autre titre"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(flat(pdfText(pdf())).contains(QStringLiteral("Autre titre")));
    EXPECT_EQ(
        QDir(out.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral("lien.pdf"), QStringLiteral("page.pdf")}));
    EXPECT_EQ(printer.outputFileName(), link);
}

// The program's one printer, pointed at a file by the print setup as the reader's is: a
// print cut short by a full disc leaves that printer printing the next file whole, on the
// page it was set to, and still naming the file it was pointed at.
TEST_F(PrintJobTest, TheProgramsPrinterPrintsWholeAfterAPrintCutShort) {
    QPrinter& shared = host::appPrinter();
    host::PdfPrintSetup setup;
    setup.landscape = true;
    // Noise does not compress: the printer writes the picture past any buffer, into the
    // full disc.
    QImage noise(400, 400, QImage::Format_RGB32);
    QRandomGenerator random(46);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate());
    const auto printTo = [&](const QString& name) {
        setup.pdfFile = out.dir.filePath(name);
        EXPECT_TRUE(setup.setup(nullptr, shared));
        return smallbase::descriptionOf([&] {
            PrintJob job;
            job.PrintDocument(view.NonScrollingPane(), view.ScrollingPane(), {noise, {}}, &shared,
                              shared.printerName(), QStringLiteral("Volcan"), kCredit);
        });
    };

    ASSERT_EQ(printTo(QStringLiteral("premier.pdf")).toStdString(), "");
    const QString first = out.dir.filePath(QStringLiteral("premier.pdf"));
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    const QSizeF page = testing_support::pdfPageSize(first);
    EXPECT_GT(page.width(), page.height()) << "landscape";
    const auto before = testing_support::folderSnapshot(out.dir.path());
    {
        testing_support::FileSizeLimit full(static_cast<unsigned long long>(old.size()) / 2);
        EXPECT_EQ(printTo(QStringLiteral("premier.pdf")),
                  QStringLiteral("(105) Impossible d'écrire le fichier : ") + first);
    }
    EXPECT_EQ(testing_support::folderSnapshot(out.dir.path()), before);

    ASSERT_EQ(printTo(QStringLiteral("second.pdf")).toStdString(), "");
    const QString second = out.dir.filePath(QStringLiteral("second.pdf"));
    EXPECT_EQ(pdfText(second).toStdString(), pdfText(first).toStdString());
    EXPECT_EQ(pdfImageCount(second), 1);
    EXPECT_EQ(testing_support::pdfPageSize(second), page);
    EXPECT_EQ(shared.outputFileName(), second);
}

// A printer that fails to open is left free: the print setup then points it at a file, and
// the next print goes there whole. A printer Qt failed to open stays busy for good, refusing
// every later setting: each print opens a printer of its own, made like the one given.
TEST_F(PrintJobTest, APrinterThatFailedToOpenPrintsTheNextFileWhole) {
    const QString absent = out.dir.filePath(QStringLiteral("absent/page.pdf"));
    const struct {
        const char* name;
        QString file; // the failing print's; empty: no file and no printer to print on
        QString said;
    } failures[] = {
        {"no printer", QString(), QStringLiteral("(105) Impossible d'ouvrir l'imprimante : ")},
        {"a folder that takes no file", absent,
         QStringLiteral("(105) Impossible d'écrire le fichier : ") + absent},
    };
    const struct {
        const char* name;
        std::function<void(QPrinter&)> print;
    } ways[] = {
        {"one document",
         [&](QPrinter& p) {
             PrintJob job;
             job.PrintDocument(view.NonScrollingPane(), view.ScrollingPane(), {}, &p, QString(),
                               QStringLiteral("Volcan"), kCredit);
         }},
        {"a job of several",
         [&](QPrinter& p) {
             PrintJob job;
             job.BeginJob(&p, QString());
             job.PrintTopic(nullptr, view.ScrollingPane(), {}, QStringLiteral("Volcan"), kCredit);
             job.EndJob();
         }},
    };
    int n = 0;
    for (const auto& failure : failures) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(failure.name) + ", " + way.name);
            QPrinter program(QPrinter::HighResolution);
            program.setOutputFormat(QPrinter::PdfFormat);
            program.setOutputFileName(failure.file);
            EXPECT_EQ(smallbase::descriptionOf([&] { way.print(program); }), failure.said);
            host::PdfPrintSetup setup;
            setup.pdfFile = out.dir.filePath(QStringLiteral("suite%1.pdf").arg(++n));
            ASSERT_TRUE(setup.setup(nullptr, program));
            EXPECT_EQ(program.outputFileName(), setup.pdfFile);
            EXPECT_EQ(smallbase::descriptionOf([&] { way.print(program); }), QString());
            EXPECT_TRUE(flat(pdfText(setup.pdfFile)).contains(QStringLiteral("Volcan")));
        }
    }
}

namespace {

// One long topic shown in a viewer, printed alone to a PDF file.
struct LongTopic {
    explicit LongTopic(const QString& body) : base(body) {
        view.resize(400, 300);
        view.show();
        view.setTitlePath(base.path());
        view.ShowContext(QStringLiteral("0x0000A000"));
    }
    // The text of each page.
    QStringList print() {
        PrintJob job;
        job.PrintDocument(nullptr, view.ScrollingPane(), {}, &out.printer, QString(),
                          QStringLiteral("Sujet"), QString());
        return pagesOf(out.file());
    }
    // The numbers of the matches of pattern's first group, in the order printed.
    QVector<int> numbersOf(const QString& pattern) const {
        QVector<int> seen;
        const QRegularExpression re(pattern);
        for (auto it = re.globalMatch(pdfText(out.file())); it.hasNext();)
            seen << it.next().captured(1).toInt();
        return seen;
    }
    QVector<int> firstNumbers(int n) const {
        QVector<int> v(n);
        std::iota(v.begin(), v.end(), 0);
        return v;
    }

    OneTopicBase base;
    Medview view;
    print_test::PdfOutput out;
};

} // namespace

TEST(PrintJobLong, ALongTopicIsPaginatedWithoutLosingOrRepeatingALine) {
    QString body;
    for (int i = 0; i < 300; ++i)
        body += QStringLiteral("<p>Paragraphe %1 : la lave descend lentement vers la mer.</p>")
                    .arg(i, 3, 10, QLatin1Char('0'));
    LongTopic topic(body);
    const QStringList pages = topic.print();
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(pdfPageCount(topic.out.file()), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1").arg(i + 1))) << i;
    EXPECT_EQ(topic.numbersOf(QStringLiteral("Paragraphe (\\d{3}) : la lave descend")),
              topic.firstNumbers(300));

    // The viewer's zoom is the printed size.
    topic.view.setZoom(200);
    EXPECT_GT(topic.print().size(), pages.size());
    topic.view.setZoom(50);
    EXPECT_LT(topic.print().size(), pages.size());
}

TEST(PrintJobLong, ATableBreaksBetweenItsRows) {
    QString body = QStringLiteral("<table border=\"1\">");
    for (int i = 0; i < 200; ++i)
        body += QStringLiteral("<tr><td>Ligne %1</td><td>coulée<br>de lave</td></tr>")
                    .arg(i, 3, 10, QLatin1Char('0'));
    LongTopic topic(body + QStringLiteral("</table>"));
    ASSERT_GE(topic.print().size(), 2);
    EXPECT_EQ(topic.numbersOf(QStringLiteral("Ligne (\\d{3})")), topic.firstNumbers(200));
    EXPECT_EQ(pdfText(topic.out.file()).count(QStringLiteral("de lave")), 200);
}
